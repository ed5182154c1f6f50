#include "platform/widgets/windowhints.h"

#include <gtest/gtest.h>

namespace vellory::platform {
namespace {

// Bits as window managers read them.
constexpr uint32_t kFuncAll = 1, kFuncResize = 2, kFuncMove = 4, kFuncMinimise = 8, kFuncMaximise = 16,
                   kFuncClose = 32;
constexpr uint32_t kDecorAll = 1, kDecorResizeHandle = 4, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimise = 32,
                   kDecorMaximise = 64;

TEST(FrameButtons, EachWindowGetsExactlyItsButtons) {
  struct Case {
    FrameButtons buttons;
    bool close, minimise;
  };
  for (const Case& c : {Case{FrameButtons::None, false, false}, Case{FrameButtons::Close, true, false},
                        Case{FrameButtons::MinimiseAndClose, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    const MotifHints h = MotifHintsFor(c.buttons);
    // Both fields are given, so the window manager takes them as they are.
    EXPECT_EQ(h.flags, 3u);
    // The "all" bit would turn the list into the functions NOT wanted.
    EXPECT_EQ(h.functions & kFuncAll, 0u);
    EXPECT_EQ(h.decorations & kDecorAll, 0u);
    // Fixed-size windows: never resized or maximised from the frame.
    EXPECT_EQ(h.functions & (kFuncResize | kFuncMaximise), 0u);
    EXPECT_EQ(h.decorations & (kDecorResizeHandle | kDecorMaximise), 0u);
    // Always a title bar that moves the window.
    EXPECT_NE(h.functions & kFuncMove, 0u);
    EXPECT_NE(h.decorations & kDecorTitle, 0u);
    EXPECT_EQ((h.functions & kFuncClose) != 0, c.close);
    EXPECT_EQ((h.decorations & kDecorMenu) != 0, c.close);
    EXPECT_EQ((h.functions & kFuncMinimise) != 0, c.minimise);
    EXPECT_EQ((h.decorations & kDecorMinimise) != 0, c.minimise);
  }
}

}  // namespace
}  // namespace vellory::platform
