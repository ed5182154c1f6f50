/*
 * Paints the intro into an image that the caller keeps between ticks. DrawIntro0 comes first: it
 * paints the still background and puts the animation state back to its start. Each DrawIntro1 then
 * paints letters and sprites over what is already there and advances the state for the next tick.
 * Letter layout and font sizing are worked out apart from the state, from the name and the wanted
 * cell height.
 */
#include "app/intro.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

#include "platform/assets/resources.h"

namespace vellory {
namespace {

// Red is the low byte and blue the high one, so 0x0000FF is red.
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kVersionColour = 0x646400;

// Start x by the name's number of letters; 0 where the table has no entry.
constexpr std::array<int, 15> kStartX = {0,   462, 443, 424, 405, 386, 367, 348,
                                         329, 308, 298, 0,   0,   0,   298};

// The four sprites (image list entries 0..3), decoded once: the animation
// draws them a hundred times a second.
const std::array<QImage, 4>& IntroSprites() {
  static const std::array<QImage, 4> sprites = [] {
    std::array<QImage, 4> loaded;
    for (int i = 0; i < 4; ++i)
      loaded[i] = platform::LoadImageResource(platform::FrameName("GIntro", i + 1))
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return loaded;
  }();
  return sprites;
}

// Tries each pixel size from half the cell height up to the full height, 23 to 46 for a cell of
// 46, and keeps the one whose measured height is nearest. The lower limit of 1 is needed because
// Qt takes only pixel sizes above 0.
int PixelSizeForCell(const QString& family, int cellHeight, bool bold) {
  // Only a handful of heights occur; the search runs once for each.
  static std::map<std::tuple<QString, int, bool>, int> cache;
  const auto key = std::make_tuple(family, cellHeight, bold);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  int best = std::max(1, cellHeight);
  int bestError = -1;
  for (int px = std::max(1, cellHeight / 2); px <= std::max(1, cellHeight); ++px) {
    QFont font(family);
    font.setBold(bold);
    font.setPixelSize(px);
    const int error = std::abs(QFontMetrics(font).height() - cellHeight);
    // A negative bestError means nothing has been measured yet; on a tie the smaller size stays.
    if (bestError < 0 || error < bestError) {
      best = px;
      bestError = error;
    }
  }
  cache.emplace(key, best);
  return best;
}

enum class Edge { Top, Right, Bottom, Left };

// Tests the edges in the given order, each on the position the earlier tests
// left, so that a sprite reaching a corner turns in the same tick.
void StepClockwise(int& x, int& y, const std::array<Edge, 4>& order) {
  // The tests are for equality, so they rely on steps of one pixel. With Top before Right, a
  // sprite at (781, 102) goes to (782, 102) and on to (782, 103) in one tick.
  for (Edge edge : order) {
    switch (edge) {
      case Edge::Top:
        if (y == kIntroSpriteTop) ++x;
        break;
      case Edge::Right:
        if (x == kIntroSpriteRight) ++y;
        break;
      case Edge::Bottom:
        if (y == kIntroSpriteBottom) --x;
        break;
      case Edge::Left:
        if (x == kIntroSpriteLeft) --y;
        break;
    }
  }
}

void DrawLetters(QPainter& canvas, const IntroState& state, const QString& name) {
  const std::vector<int> xs = IntroLetterX(name);
  if (xs.empty()) return;
  canvas.setFont(IntroLetterFont(static_cast<int>(xs.size())));
  // drawText places the baseline, so the ascent is added to the top of the cell.
  const int ascent = QFontMetrics(canvas.font()).ascent();
  // The layout allows 14 letters at most, so the colour index runs from 13 down to 0 and stays
  // inside the ring.
  for (size_t i = 0; i < xs.size(); ++i) {
    // Letter i (from 1) takes entry 15 - i, index 14 - i.
    canvas.setPen(ToQColor(state.IntroLetterColours[13 - i]));
    canvas.drawText(xs[i], kIntroLetterTop + ascent, QString(name[static_cast<qsizetype>(i)]));
  }
}

void DrawSprites(QPainter& canvas, const IntroState& state) {
  const std::array<QPoint, 4> at = {QPoint(state.x1, state.y1), QPoint(state.x2, state.y2),
                                    QPoint(state.x3, state.y3), QPoint(state.x4, state.y4)};
  const auto& sprites = IntroSprites();
  for (int i = 0; i < 4; ++i) {
    // The silver square wipes the trail of the last tick's position.
    canvas.fillRect(QRect(at[i], QSize(kIntroSpriteSize, kIntroSpriteSize)), ToQColor(kSilver));
    canvas.drawImage(at[i], sprites[i]);
  }
}

}  // namespace

IntroState& Intro() {
  static IntroState state;
  return state;
}

QFont FontWithCellHeight(const QString& family, int cellHeight, bool bold) {
  QFont font(family);
  font.setBold(bold);
  font.setPixelSize(PixelSizeForCell(family, cellHeight, bold));
  return font;
}

QFont IntroLetterFont(int letters) {
  QFont font = FontWithCellHeight("Arial", letters == 5 ? 52 : 46, true);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

std::vector<int> IntroLetterX(const QString& name) {
  const qsizetype n = name.size();
  // The length is checked before it indexes the table, and a 0 entry means no layout.
  if (n < 1 || n >= static_cast<qsizetype>(kStartX.size()) || kStartX[n] == 0) return {};
  const int spacing = n == 5 ? 38 : 37;
  int start = kStartX[n];
  std::vector<int> offset(n, 0);
  for (qsizetype j = 0; j < n; ++j) {
    int shift = 0;
    if (name[j] == u'W') {
      shift = 8;
      start -= 5;
    } else if (name[j] == u'I') {
      shift = -12;
      start += 5;
    }
    for (qsizetype k = j + 1; k < n; ++k) offset[k] += shift;
  }
  std::vector<int> xs(n);
  for (qsizetype i = 0; i < n; ++i) xs[i] = start + static_cast<int>(i) * (spacing + 2) + offset[i];
  return xs;
}

void TurnRing(IntroState& state) {
  // The test comes before the count: from 0, ten calls bring the tick to 10, the eleventh turns
  // the ring and leaves it at 1, and the next turn is at call 21. Each turn hands a letter's
  // colour to the letter on its right.
  if (state.colourTick == 10) {
    auto& ring = state.IntroLetterColours;
    std::rotate(ring.begin(), ring.begin() + 1, ring.end());
    state.colourTick = 0;
  }
  ++state.colourTick;
}

void MoveSprites(IntroState& state) {
  using enum Edge;
  // Each order tests the edge a sprite leaves its starting corner by before the edge that leads
  // into that corner. If sprite 2 tested Top before Right, it would step to x = 783 and never
  // match the right edge again.
  StepClockwise(state.x1, state.y1, {Top, Bottom, Left, Right});
  StepClockwise(state.x2, state.y2, {Right, Bottom, Top, Left});
  StepClockwise(state.x3, state.y3, {Left, Bottom, Top, Right});
  StepClockwise(state.x4, state.y4, {Bottom, Left, Top, Right});
}

void DrawIntro0(QImage& image, IntroState& state, const QString& date, const QString& credit,
                const QString& version) {
  // A null image has another size too, so it is replaced here.
  if (image.size() != QSize(kIntroWidth, kIntroHeight))
    image = QImage(kIntroWidth, kIntroHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter canvas(&image);
    DrawBevelFrame(100, 85, 860, 455, canvas);
    DrawBevelFrame(190, 175, 770, 365, canvas);
    canvas.setFont(FontWithCellHeight("Arial", 24));
    const struct { const QString& text; TColor colour; int top; } lines[] = {
        {date, kRed, 265}, {credit, kBlue, 295}, {version, kVersionColour, 325}};
    for (const auto& line : lines) {
      canvas.setPen(ToQColor(line.colour));
      DrawCentredText(line.text, 100, 860, canvas, line.top);
    }
    const QImage logo = platform::LoadImageResource("Logo");
    canvas.drawImage(220, 275, logo);
    canvas.drawImage(675, 275, logo);
  }
  state = IntroState{};
}

void DrawIntro1(QImage& image, IntroState& state, const QString& name) {
  // A null image cannot be painted on, but the ring still turns so that the colours keep their
  // pace.
  if (!image.isNull()) {
    QPainter canvas(&image);
    DrawLetters(canvas, state, name);
    // The letters are already drawn, so a turned ring shows from the next tick.
    TurnRing(state);
    DrawSprites(canvas, state);
  } else {
    TurnRing(state);
  }
  // Moving comes last, so the first tick after a reset shows the sprites in their starting
  // corners.
  MoveSprites(state);
}

}  // namespace vellory
