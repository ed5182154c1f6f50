// The buttons a window manager gives a fixed-size window's frame. Qt's own
// hints leave a window without a close box every function (so window
// managers add minimise, maximise and close), and any fixed-size window the
// resize and maximise functions; these set exactly the ones asked for.
#pragma once

#include <cstdint>

class QWidget;

namespace vellory::platform {

enum class FrameButtons {
  None,              // title bar only: cannot be closed, minimised or maximised from the frame
  Close,             // the system menu and the close box
  MinimiseAndClose,  // plus the minimise box
};

// The frame hints shared by X11 window managers (the "_MOTIF_WM_HINTS" property).
struct MotifHints {
  uint32_t flags = 0;
  uint32_t functions = 0;
  uint32_t decorations = 0;
  int32_t inputMode = 0;
  uint32_t status = 0;
};

MotifHints MotifHintsFor(FrameButtons buttons);

// Asks the window manager for those buttons on a top-level window. Call it
// before the window is shown (from its showEvent); a no-op away from X11.
void SetFrameButtons(QWidget* window, FrameButtons buttons);

// The close box of `window` works while a modal window blocks it: Qt drops
// the window manager's close of a blocked window, and for a window whose
// close ends the program (and whatever is open over it) that would leave the
// player no way out. The close then reaches `window` as close() would. X11
// only; a no-op elsewhere. Call it once per window.
void CloseEvenWhenBlocked(QWidget* window);

}  // namespace vellory::platform
