#include "app/fullscreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/widgets/windowhints.h"

namespace vellory {

PictureFit FitPicture(QSize picture, QSize window, double ratio) {
  PictureFit fit;
  fit.picture = picture;
  fit.ratio = ratio;
  if (picture.isEmpty()) return fit;
  const int width = static_cast<int>(std::lround(window.width() * ratio));
  const int height = static_cast<int>(std::lround(window.height() * ratio));
  QSize size;
  const int whole = std::min(width / picture.width(), height / picture.height());
  if (whole >= 2) {
    size = picture * whole;
  } else {
    // The picture's aspect in whole numbers, e.g. 16:9, as many times as fits.
    const int common = std::gcd(picture.width(), picture.height());
    const int unitW = picture.width() / common, unitH = picture.height() / common;
    const int units = std::min(width / unitW, height / unitH);
    size = QSize(unitW * units, unitH * units);
  }
  fit.factor = size.width() % picture.width() == 0 ? size.width() / picture.width() : 0;
  fit.target = QRect((width - size.width()) / 2, (height - size.height()) / 2, size.width(), size.height());
  return fit;
}

std::optional<QPoint> PicturePixelAt(const PictureFit& fit, QPointF window) {
  if (fit.target.isEmpty()) return std::nullopt;
  // The device pixel under the point; the small margin keeps a whole device
  // coordinate that came back through the ratio from rounding down a pixel.
  const auto device = [&](double v) { return static_cast<long long>(std::floor(v * fit.ratio + 1e-6)); };
  const long long dx = device(window.x()) - fit.target.x(), dy = device(window.y()) - fit.target.y();
  if (dx < 0 || dy < 0 || dx >= fit.target.width() || dy >= fit.target.height()) return std::nullopt;
  return QPoint(static_cast<int>(dx * fit.picture.width() / fit.target.width()),
                static_cast<int>(dy * fit.picture.height() / fit.target.height()));
}

QCursor ScaledCursor(const QCursor& cursor, const PictureFit& fit) {
  const QPixmap pixmap = cursor.pixmap();
  if (pixmap.isNull() || fit.target.isEmpty()) return cursor;
  const double scale = static_cast<double>(fit.target.width()) / fit.picture.width();  // device pixels
  QPixmap scaled = pixmap.scaled(pixmap.size() * scale, Qt::KeepAspectRatio,
                                 fit.factor ? Qt::FastTransformation : Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(fit.ratio);
  const double hot = scale / fit.ratio;
  return QCursor(scaled, static_cast<int>(std::lround(cursor.hotSpot().x() * hot)),
                 static_cast<int>(std::lround(cursor.hotSpot().y() * hot)));
}

FullscreenView::FullscreenView(QWidget* content) : content_(content) {
  setScene(new QGraphicsScene(this));
  setFrameShape(QFrame::NoFrame);
  setOptimizationFlags(QGraphicsView::DontSavePainterState | QGraphicsView::DontAdjustForAntialiasing);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
  setMouseTracking(true);
  platform::CloseEvenWhenBlocked(this);  // as the main window's close box
}

FullscreenView::~FullscreenView() {
  // The proxy would take the content down with it.
  if (!proxy_) return;
  qApp->removeEventFilter(this);
  proxy_->setWidget(nullptr);
  delete proxy_;
}

void FullscreenView::Enter() {
  if (proxy_) return;
  setWindowTitle(content_->windowTitle());
  setWindowIcon(content_->windowIcon());
  windowPlace_ = content_->pos();
  // The scene clears it, and without it the program would outlive the
  // window's close after full screen.
  quitOnClose_ = content_->testAttribute(Qt::WA_QuitOnClose);
  content_->hide();
  // Windows the content opens (its dialogs, their lists and menus) stay real
  // windows over this one rather than being drawn into the picture, where a
  // modal one would not even wait for its answer; the flag holds for every
  // window below the content.
  content_->overrideWindowFlags(content_->windowFlags() | Qt::BypassGraphicsProxyWidget);
  qApp->installEventFilter(this);
  proxy_ = scene()->addWidget(content_);
  content_->show();  // in the scene now, not on the screen
  Refit();
  showFullScreen();
  activateWindow();
  setFocus();
  proxy_->setFocus();
}

void FullscreenView::Leave() {
  if (!proxy_) return;
  qApp->removeEventFilter(this);
  proxy_->setWidget(nullptr);
  delete proxy_;
  proxy_ = nullptr;
  // Still marked shown from the scene: hidden first, or showing does nothing.
  content_->hide();
  content_->overrideWindowFlags(content_->windowFlags() & ~Qt::BypassGraphicsProxyWidget);
  content_->setAttribute(Qt::WA_QuitOnClose, quitOnClose_);
  hide();
  content_->move(windowPlace_);
  content_->show();
  content_->activateWindow();
}

void FullscreenView::Refit() {
  const QSize size = content_->size();
  fit_ = FitPicture(size, viewport()->size(), devicePixelRatioF());
  setRenderHint(QPainter::SmoothPixmapTransform, fit_.factor == 0);
  scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(viewport()->size())));
  if (!proxy_) return;
  const double scale = fit_.target.width() / (size.width() * fit_.ratio);
  proxy_->setScale(scale);
  proxy_->setPos(fit_.target.x() / fit_.ratio, fit_.target.y() / fit_.ratio);
  if (onRefit) onRefit();
}

void FullscreenView::RepaintNow(QWidget* child) {
  if (!proxy_) return;
  const QRectF inContent(child->mapTo(content_, QPoint(0, 0)), child->size());
  viewport()->repaint(mapFromScene(proxy_->mapRectToScene(inContent)).boundingRect().adjusted(-1, -1, 1, 1));
}

void FullscreenView::drawBackground(QPainter* painter, const QRectF& rect) {
  // Black only around the picture: under it, every frame would be filled
  // twice over the whole screen.
  QRegion black(rect.toAlignedRect());
  if (proxy_) black -= proxy_->sceneBoundingRect().toAlignedRect().adjusted(1, 1, -1, -1);
  for (const QRect& part : black) painter->fillRect(part, Qt::black);
}

void FullscreenView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  Refit();
}

void FullscreenView::mousePressEvent(QMouseEvent* event) {
  lastPress_ = PicturePixelAt(fit_, event->position());
  QGraphicsView::mousePressEvent(event);
}

void FullscreenView::mouseDoubleClickEvent(QMouseEvent* event) {
  lastPress_ = PicturePixelAt(fit_, event->position());
  QGraphicsView::mouseDoubleClickEvent(event);
}

void FullscreenView::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (onClose) onClose();
}

bool FullscreenView::eventFilter(QObject* watched, QEvent* event) {
  // The content's windows belong over this one, not over the content's own
  // window, which is not on the screen meanwhile.
  if (event->type() == QEvent::Show) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->isWindow() && widget != this && widget->windowHandle() && windowHandle()) {
      bool ours = false;
      for (QWidget* w = widget->parentWidget(); w && !ours; w = w->parentWidget()) ours = w == content_;
      if (ours && widget->windowHandle()->transientParent() != windowHandle())
        widget->windowHandle()->setTransientParent(windowHandle());
      // A window centred over the content was centred over where the content
      // lies in the scene, the screen's corner: it goes over the picture.
      if (widget->parentWidget() && widget->parentWidget()->window() == content_) {
        QRect frame = widget->frameGeometry();
        frame.moveCenter(geometry().center());
        widget->move(frame.topLeft());
      }
    }
  }
  return QGraphicsView::eventFilter(watched, event);
}

}  // namespace vellory
