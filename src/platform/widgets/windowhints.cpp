#include "platform/widgets/windowhints.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace vellory::platform {

namespace {

// Bits of the property, as every window manager that reads it defines them.
constexpr uint32_t kHintsFunctions = 1u << 0, kHintsDecorations = 1u << 1;
constexpr uint32_t kFunctionMove = 1u << 2, kFunctionMinimise = 1u << 3, kFunctionClose = 1u << 5;
constexpr uint32_t kDecorBorder = 1u << 1, kDecorTitle = 1u << 3, kDecorMenu = 1u << 4,
                   kDecorMinimise = 1u << 5;

xcb_connection_t* X11Connection() {
  // Only on the xcb platform: the offscreen one answers the X11 interface too,
  // without a usable connection.
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// Watches the window manager's close messages for the windows it was given.
class BlockedCloseFilter : public QAbstractNativeEventFilter {
 public:
  explicit BlockedCloseFilter(xcb_connection_t* connection)
      : protocols_(Atom(connection, "WM_PROTOCOLS")), deleteWindow_(Atom(connection, "WM_DELETE_WINDOW")) {}

  void Add(QWidget* window) { windows_.emplace_back(window); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (m->format != 32 || m->type != protocols_ || m->data.data32[0] != deleteWindow_) return false;
    // Unblocked, Qt delivers the close itself.
    if (!QApplication::activeModalWidget()) return false;
    for (const QPointer<QWidget>& w : windows_) {
      if (!w || !w->isVisible() || w->internalWinId() != m->window) continue;
      QMetaObject::invokeMethod(w, [w] { w->close(); }, Qt::QueuedConnection);
      return true;
    }
    return false;
  }

 private:
  xcb_atom_t protocols_, deleteWindow_;
  std::vector<QPointer<QWidget>> windows_;
};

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
  xcb_connection_t* connection = X11Connection();
  if (!connection || !window || !window->isWindow()) return;
  const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
  if (atom == XCB_ATOM_NONE) return;
  const MotifHints hints = MotifHintsFor(buttons);
  const auto id = static_cast<xcb_window_t>(window->winId());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, atom, 32, 5, &hints);
  xcb_flush(connection);
}

void CloseEvenWhenBlocked(QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection || !window) return;
  // One filter for the run, made with the application's connection.
  static BlockedCloseFilter* filter = [connection] {
    auto* f = new BlockedCloseFilter(connection);
    qApp->installNativeEventFilter(f);
    return f;
  }();
  filter->Add(window);
}

}  // namespace vellory::platform
