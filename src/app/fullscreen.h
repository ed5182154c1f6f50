// Full screen: the main window's 960x540 picture scaled to the screen and
// centred on black, and the exact way back from a screen point to a pixel of
// the picture, so that a shot lands on the same pixel at any scale.
#pragma once

#include <QCursor>
#include <QGraphicsView>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QGraphicsProxyWidget;

namespace vellory {

// Where the picture lands on a screen, in device pixels.
struct PictureFit {
  QSize picture;
  QRect target;        // device pixels of the window
  int factor = 0;      // the whole scale factor; 0 when the scale is not whole
  double ratio = 1.0;  // the window's device pixel ratio
};

// The largest whole factor of 2 or more whose picture fits the window,
// centred; when none fits, the largest size of exactly the picture's aspect
// (a whole multiple of its reduced width and height), which is larger than
// the picture itself wherever the window is. `window` is in the window's own
// (logical) pixels.
PictureFit FitPicture(QSize picture, QSize window, double ratio);

// The picture's pixel under a point of the window (logical, possibly
// fractional at a device pixel ratio above 1), or nothing outside the picture.
std::optional<QPoint> PicturePixelAt(const PictureFit& fit, QPointF window);

// A cursor drawn at the picture's scale, so that what it points with lies
// where the same point of the picture lies.
QCursor ScaledCursor(const QCursor& cursor, const PictureFit& fit);

// The full-screen window: shows a widget of the picture's size (taken out of
// its own window while shown) scaled by FitPicture.
class FullscreenView : public QGraphicsView {
 public:
  explicit FullscreenView(QWidget* content);
  ~FullscreenView() override;

  // Takes the content in and shows full screen / gives it back as a window.
  void Enter();
  void Leave();
  const PictureFit& Fit() const { return fit_; }
  // Draws the part of the screen that shows `child` (a widget of the
  // content) now, as a window's own repaint would.
  void RepaintNow(QWidget* child);
  // The picture pixel of the last mouse press on this window.
  std::optional<QPoint> LastPress() const { return lastPress_; }
  // Called when the player closes this window, and when the fit changes.
  std::function<void()> onClose, onRefit;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void drawBackground(QPainter* painter, const QRectF& rect) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refit();

  QWidget* content_;
  QGraphicsProxyWidget* proxy_ = nullptr;
  PictureFit fit_;
  std::optional<QPoint> lastPress_;
  QPoint windowPlace_;  // the content's own window's place, for the way back
  bool quitOnClose_ = true;  // the content's, for the way back
};

}  // namespace vellory
