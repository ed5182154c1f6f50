#include "platform/widgets/windowhints.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

namespace vellory::platform {

namespace {

// Bits of the property, as every window manager that reads it defines them.
constexpr uint32_t kHintsFunctions = 1u << 0, kHintsDecorations = 1u << 1;
constexpr uint32_t kFunctionMove = 1u << 2, kFunctionMinimise = 1u << 3, kFunctionClose = 1u << 5;
constexpr uint32_t kDecorBorder = 1u << 1, kDecorTitle = 1u << 3, kDecorMenu = 1u << 4,
                   kDecorMinimise = 1u << 5;

}  // namespace

MotifHints MotifHintsFor(FrameButtons buttons) {
  MotifHints h;
  h.flags = kHintsFunctions | kHintsDecorations;
  // Never the resize or maximise function: every such window has a fixed size.
  h.functions = kFunctionMove;
  h.decorations = kDecorBorder | kDecorTitle;
  if (buttons != FrameButtons::None) {
    h.functions |= kFunctionClose;
    h.decorations |= kDecorMenu;
  }
  if (buttons == FrameButtons::MinimiseAndClose) {
    h.functions |= kFunctionMinimise;
    h.decorations |= kDecorMinimise;
  }
  return h;
}

void SetFrameButtons(QWidget* window, FrameButtons buttons) {
  // Only on the xcb platform: the offscreen one answers the X11 interface too,
  // without a usable connection.
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !window || !window->isWindow()) return;
  xcb_connection_t* connection = x11->connection();
  if (!connection) return;
  const char name[] = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
  if (!atom) return;
  const MotifHints hints = MotifHintsFor(buttons);
  const auto id = static_cast<xcb_window_t>(window->winId());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom->atom, atom->atom, 32, 5, &hints);
  xcb_flush(connection);
  free(atom);
}

}  // namespace vellory::platform
