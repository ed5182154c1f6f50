/*
 * Shows an embossed, optionally rotated and gradient-filled caption and reports left clicks on it.
 * The property setters ignore an unchanged value and otherwise go through Changed, which refits
 * the widget and schedules a repaint. Each paint calls RenderText, which draws three offset copies
 * of the text on a transparent layer and then recolours the covered pixels one by one. ApplySize
 * and RenderText must measure with the same CanvasFont, or the text would not fit its box.
 */
#include "controls/quzlabel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <optional>

namespace vellory {

TQuzLabel::TQuzLabel(QWidget* parent) : QWidget(parent) {
  // "Comic Sans MS" size 30: 40 pixels at the 96 dots per inch the windows
  // are laid out for.
  QFont f(QStringLiteral("Comic Sans MS"));
  f.setPixelSize(40);
  setFont(f);
  SetFontColor(QColor(0x80, 0x80, 0x80));
  // Stored directly: with angle 0 and AutoSize off nothing would be refitted, so the size set
  // below stands.
  FCaption = QStringLiteral("Quz Label");
  resize(150, 50);
}

void TQuzLabel::Changed() {
  ApplySize();
  update();
}

void TQuzLabel::SetAlign(TAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  Changed();
}

void TQuzLabel::SetAngle(int value) {
  // Clamped, not wrapped: 270 becomes 180, not -90.
  value = std::clamp(value, -180, 180);
  if (value == FAngle) return;
  FAngle = value;
  Changed();
}

void TQuzLabel::SetAngleGrad(int value) {
  // 90, -90, 180 and -180 are accepted, but RenderText then leaves the text without a gradient.
  value = std::clamp(value, -180, 180);
  if (value == FAngleGrad) return;
  FAngleGrad = value;
  Changed();
}

void TQuzLabel::SetColorTo(const QColor& value) {
  if (value == FColorTo) return;
  FColorTo = value;
  Changed();
}

void TQuzLabel::SetDown(bool value) {
  if (value == FDown) return;
  FDown = value;
  Changed();
}

void TQuzLabel::SetGrad(bool value) {
  if (value == FGrad) return;
  FGrad = value;
  Changed();
}

void TQuzLabel::SetCaption(const QString& value) {
  if (value == FCaption) return;
  FCaption = value;
  Changed();
}

void TQuzLabel::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  Changed();
}

QColor TQuzLabel::FontColor() const { return palette().color(QPalette::WindowText); }

void TQuzLabel::SetFontColor(const QColor& colour) {
  QPalette pal = palette();
  // All three groups are set so the colour stays the same in an inactive window or a disabled
  // label.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    pal.setColor(group, QPalette::WindowText, colour);
  setPalette(pal);
  update();
}

QFont TQuzLabel::CanvasFont() const {
  const QFont& own = font();
  QFont f(own.family());
  // pixelSize() is -1 for a font set in points, so the size is copied in whichever unit it has.
  // Bold, italic and other styles are dropped.
  if (own.pixelSize() > 0) f.setPixelSize(own.pixelSize());
  else f.setPointSizeF(own.pointSizeF());
  return f;
}

void TQuzLabel::ApplySize() {
  const QFontMetrics fm(CanvasFont());
  const int w = fm.horizontalAdvance(FCaption) + 4, h = fm.height() + 4;
  // Going back to angle 0 without AutoSize runs neither branch, so the label keeps the size of its
  // last rotated box.
  if (FAngle != 0) resize(RotatedBoxSize(FAngle, w, h));
  else if (FAutoSize) resize(w, h);
}

QImage TQuzLabel::RenderText() const {
  const QFont f = CanvasFont();
  const QFontMetrics fm(f);
  const int textWidth = fm.horizontalAdvance(FCaption);
  const int w = textWidth + 4, h = fm.height() + 4;
  const QPoint origin = TextOrigin(FAngle, FAlign, size(), textWidth, w, h);

  const QRgb colour = FontColor().rgb();
  // Light at the upper left looks raised, and Down swaps the two. The default grey 0x80 gives 230
  // for light and 64 for dark.
  const QRgb upperLeft = FDown ? EmbossDark(colour) : EmbossLight(colour);
  const QRgb lowerRight = FDown ? EmbossLight(colour) : EmbossDark(colour);
  struct Copy {
    QPoint at;
    QRgb colour;
  };
  // The plain copy comes last so that it covers the middle of the other two.
  const Copy copies[3] = {{origin - QPoint(1, 1), upperLeft},
                          {origin + QPoint(1, 1), lowerRight},
                          {origin, colour}};

  // Each copy's text cell has its top-left corner at the copy's point and
  // turns about it, counter-clockwise by the angle.
  auto placement = [&](const Copy& c) {
    QTransform t;
    t.translate(c.at.x(), c.at.y());
    // Qt turns clockwise for positive angles because y runs down, hence the minus sign.
    // Translating first makes the copy's own point the pivot.
    t.rotate(-FAngle);
    return t;
  };
  // drawText takes the baseline, so the ascent puts the cell's top at the copy's point.
  const QPointF baseline(0, fm.ascent());

  QImage layer(size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  // A label with no width or height gives a null image, which cannot be painted on.
  if (layer.isNull()) return layer;
  QPainter p(&layer);
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  p.setFont(f);
  auto drawCopies = [&] {
    for (const Copy& c : copies) {
      p.setTransform(placement(c));
      p.setPen(QColor(c.colour));
      p.drawText(baseline, FCaption);
    }
    // The outline is already in layer coordinates, so setClipPath must not see the last copy's
    // transform.
    p.resetTransform();
  };
  drawCopies();

  // The outlines of the three copies, as one winding-filled path: the
  // embossed text is drawn again inside it, and only pixels inside it take
  // the gradient.
  QPainterPath outline;
  for (const Copy& c : copies) {
    QPainterPath text;
    text.addText(baseline, f, FCaption);
    outline.addPath(placement(c).map(text));
  }
  // With the odd-even rule, places where two copies overlap would become holes.
  outline.setFillRule(Qt::WindingFill);
  p.setClipPath(outline);
  drawCopies();
  p.end();

  const std::optional<AngledGradientStart> angled = AngledStartFor(FAngleGrad);
  // At angle 0 there is no corner either, but the vertical gradient still applies.
  if (!FGrad || (FAngleGrad != 0 && !angled)) return layer;

  // Holds how much of each pixel the outline covers, 0..255. Its painter lives in its own block so
  // that it has finished before the mask is read.
  QImage inside(size(), QImage::Format_Alpha8);
  inside.fill(0);
  {
    QPainter m(&inside);
    m.setRenderHint(QPainter::Antialiasing);
    m.fillPath(outline, Qt::black);
  }
  const QRgb end = FColorTo.rgb();
  const int W = layer.width(), H = layer.height();
  std::optional<AngledGradient> bands;
  if (angled) bands.emplace(W, H, angled->corner, angled->theta);
  for (int y = 0; y < H; ++y) {
    auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
    const uchar* cover = inside.constScanLine(y);
    for (int x = 0; x < W; ++x) {
      if (cover[x] == 0 || qAlpha(line[x]) == 0) continue;
      // The mix needs true channel values, so the premultiplied pixel is converted here and back
      // at the end. It starts from the pixel's own colour, so the light and dark copies stay
      // distinct near the gradient's start.
      const QRgb v = qUnpremultiply(line[x]);
      const QRgb g = bands ? bands->BandColour(v, end, bands->BandOf(x, y))
                           : VerticalGradientColour(v, end, y, H);
      QRgb out = g;
      if (cover[x] < 255) {  // an edge pixel takes the gradient by its share
        // With v = 128, g = 229 and cover 51 the channel becomes 128 + 101 * 51 / 255 = 148.
        auto mix = [&](int a, int b) { return a + (b - a) * cover[x] / 255; };
        out = qRgba(mix(qRed(v), qRed(g)), mix(qGreen(v), qGreen(g)), mix(qBlue(v), qBlue(g)),
                    qAlpha(v));
      }
      line[x] = qPremultiply(out);
    }
  }
  return layer;
}

void TQuzLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, RenderText());
}

void TQuzLabel::mousePressEvent(QMouseEvent* event) {
  // Pressing another button while the left one is held clears the flag, so that click is dropped.
  FPressed = event->button() == Qt::LeftButton;
  event->accept();
}

void TQuzLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = FPressed && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
  FPressed = false;
  event->accept();
  // Emitted last, so that slots find the press already cleared.
  if (click) Q_EMIT clicked();
}

void TQuzLabel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A new font changes the text's measurements and needs a refit; a new palette only needs a
  // repaint.
  if (event->type() == QEvent::FontChange) Changed();
  if (event->type() == QEvent::PaletteChange) update();
}

}  // namespace vellory
