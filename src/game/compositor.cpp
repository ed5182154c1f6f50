/*
 * Each frame is composed layer by layer on frame_, and Show then copies the finished image to
 * picture_, the one the player sees. Score and clock are drawn afterwards, directly on picture_,
 * so Sample, which reads frame_, doesn't see them. Frame and layer numbers count from 1 while the
 * sprite vectors count from 0, and a target, layer or explosion number outside its vector draws
 * nothing.
 */
#include "game/compositor.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cstring>

#include "ui/draw.h"
#include "game/rules.h"

namespace vellory {
namespace {

// The outline's pen: half of it lies outside the letters.
constexpr double kPointsOutlineWidth = 4.0;

// The font of the points texts: Arial, 36 pixels high, bold.
QFont PointsFont() {
  QFont font("Arial");
  font.setPixelSize(31);  // a 36-pixel character cell
  font.setBold(true);
  return font;
}

// Copies raw bytes, so size, format and stride must agree; if they don't, the destination keeps
// its old contents.
void CopyImage(const QImage& from, QImage& to) {
  if (from.size() == to.size() && from.format() == to.format() && from.bytesPerLine() == to.bytesPerLine())
    std::memcpy(to.bits(), from.constBits(), static_cast<size_t>(from.sizeInBytes()));
}

}  // namespace

// Keeps only a reference to the assets, so they must outlive the compositor.
SceneCompositor::SceneCompositor(const GameAssets& assets)
    : assets_(assets),
      frame_(kSceneWidth, kSceneHeight, QImage::Format_ARGB32_Premultiplied),
      picture_(kSceneWidth, kSceneHeight, QImage::Format_ARGB32_Premultiplied) {
  frame_.fill(Qt::black);
  picture_.fill(Qt::black);
}

void SceneCompositor::DrawBackground() { CopyImage(assets_.Background, frame_); }

void SceneCompositor::DrawTarget(int kind, int frame, int x, int y) {
  const auto& frames = assets_.Targets[kind];
  if (frame >= 1 && frame <= static_cast<int>(frames.size())) frames[frame - 1].DrawOn(frame_, x, y);
}

void SceneCompositor::DrawForest() { assets_.Forest.DrawOn(frame_, 0, 0); }

void SceneCompositor::DrawLayer(int index) {
  if (index >= 1 && index <= static_cast<int>(assets_.Layer.size())) assets_.Layer[index - 1].DrawOn(frame_, 0, 0);
}

void SceneCompositor::DrawForeground() { assets_.Foreground.DrawOn(frame_, 0, 340); }

void SceneCompositor::DrawExplosion(int frame, int x, int y) {
  if (frame >= 1 && frame <= static_cast<int>(assets_.Explosion.size()))
    assets_.Explosion[frame - 1].DrawOn(frame_, x, y);
}

QImage DrawPointsText(int points) {
  const QFont font = PointsFont();
  const QFontMetrics metrics(font);
  const QString text = QString::number(points);
  const int m = kPointsTextMargin;
  // The margin on both sides holds the outline, whose 4-pixel pen reaches 2 pixels beyond the
  // letters; the extra 2 leaves room for the shadow. Text 40 pixels wide gives an image of 40 + 2
  // + 6 = 48.
  QImage img(metrics.horizontalAdvance(text) + 2 + 2 * m, metrics.height() + 2 + 2 * m,
             QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The outline goes round the letters and their shadow alike.
  QPainterPath letters;
  // A path places text by its baseline, hence the ascent added to the top margin.
  letters.addText(m, m + metrics.ascent(), font, text);
  letters.addPath(letters.translated(1, 1));
  p.setPen(QPen(QColor::fromRgb(kPointsOutline), kPointsOutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor::fromRgb(kPointsOutline));
  p.drawPath(letters);
  p.setFont(font);
  // Drawn last, so the coloured letters lie on top of the outline.
  DrawShadowText(text, m, 0, m, p, kPointsColour, 'l');
  return img;
}

// Renders a number on its first use and keeps it. Map entries don't move when others are added, so
// the returned reference stays valid.
const Sprite& SceneCompositor::PointsText(int points) {
  auto it = pointsTexts_.find(points);
  if (it != pointsTexts_.end()) return it->second;
  return pointsTexts_.emplace(points, Sprite(DrawPointsText(points))).first->second;
}

void SceneCompositor::DrawPoints(int points, int x, int y) {
  // Shifting by the margin puts the text itself, not the image's corner, at (x, y).
  PointsText(points).DrawOn(frame_, x - kPointsTextMargin, y - kPointsTextMargin);
}

void SceneCompositor::DrawCartridges(int count) {
  for (int i = 1; i <= count; ++i) assets_.Cartridge.DrawOn(frame_, 10 + 25 * (i - 1), 10);
}

uint32_t SceneCompositor::Sample(int x, int y) {
  if (x < 0 || y < 0 || x >= frame_.width() || y >= frame_.height()) return kNoColour;
  // Dropping the alpha byte keeps a real pixel from ever equalling kNoColour.
  return reinterpret_cast<const QRgb*>(frame_.constScanLine(y))[x] & 0x00FFFFFFu;
}

void SceneCompositor::Show() { CopyImage(frame_, picture_); }

// Must follow Show, which overwrites the whole picture.
void SceneCompositor::DrawScoreAndTime(int score, int timeLeft) {
  for (const DigitPlace& d : ScoreDigits(score)) {
    const Sprite& s = d.digit == '-' ? assets_.ScoreMinus : assets_.ScoreDigit[d.digit - '0'];
    s.DrawOn(picture_, d.x, kDigitY);
  }
  for (const DigitPlace& d : TimeDigits(timeLeft)) assets_.TimeDigit[d.digit - '0'].DrawOn(picture_, d.x, kDigitY);
}

}  // namespace vellory
