#include "textcontrast.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace vellory::contrast {

namespace {

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int ChannelDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

// Drawn by the window: the same in both drawings (a little slack for
// rounding in scaled pictures).
constexpr int kSameWithin = 2;
// Backdrop: the stand-in moves every channel by 128; a text edge that covers
// even a little of a pixel moves it less, and is left out of the samples.
constexpr int kBackdropBeyond = 120;
// How far from a text pixel the backdrop counts as under the text.
constexpr int kReach = 2;
// Readings with fewer samples are specks, not text over the backdrop.
constexpr int kFewestSamples = 20;

// The text colour a pixel is drawn in: 0 for a label's (any) pixel, the
// matching colour for a picture's; nullopt when it is not text.
std::optional<QRgb> TextColourOf(QRgb pixel, const QList<QRgb>& colours) {
  if (colours.isEmpty()) return 0u;
  for (QRgb c : colours)
    if (ChannelDistance(pixel, c) <= kSameWithin) return c;
  return std::nullopt;
}

struct Accumulator {
  std::vector<double> ratios;
  QHash<QRgb, int> colourCounts;
  QRect box;
};

}  // namespace

double Luminance(QRgb colour) {
  return 0.2126 * Linear(qRed(colour)) + 0.7152 * Linear(qGreen(colour)) +
         0.0722 * Linear(qBlue(colour));
}

double ContrastRatio(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage StandInBackdrop(const QImage& backdrop) {
  QImage out = backdrop.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = line[x];
      line[x] = qRgb((qRed(p) + 128) & 0xFF, (qGreen(p) + 128) & 0xFF, (qBlue(p) + 128) & 0xFF);
    }
  }
  return out;
}

std::vector<TextReading> MeasureTexts(const QImage& overBackdrop, const QImage& overStandIn,
                                      const std::vector<TextArea>& areas) {
  std::vector<TextReading> readings;
  if (overBackdrop.size() != overStandIn.size()) return readings;
  const QImage a = overBackdrop.convertToFormat(QImage::Format_RGB32);
  const QImage b = overStandIn.convertToFormat(QImage::Format_RGB32);
  const QRect whole = a.rect();
  auto isBackdrop = [&](int x, int y) { return ChannelDistance(a.pixel(x, y), b.pixel(x, y)) >= kBackdropBeyond; };
  auto isSurround = [&](int x, int y, const QList<QRgb>& surround) {
    if (surround.isEmpty() || ChannelDistance(a.pixel(x, y), b.pixel(x, y)) > kSameWithin) return false;
    return std::any_of(surround.begin(), surround.end(),
                       [&](QRgb c) { return ChannelDistance(a.pixel(x, y), c) <= kSameWithin; });
  };

  for (const TextArea& area : areas) {
    const QRect rect = area.rect.intersected(whole);
    // Pictures get one reading per text colour; labels one in all.
    QHash<QRgb, Accumulator> byColour;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) {
        const QRgb pixel = a.pixel(x, y);
        if (ChannelDistance(pixel, b.pixel(x, y)) > kSameWithin) continue;
        const std::optional<QRgb> key = TextColourOf(pixel, area.colours);
        if (!key) continue;
        Accumulator& acc = byColour[*key];
        bool nearBackdrop = false;
        for (int dy = -kReach; dy <= kReach; ++dy)
          for (int dx = -kReach; dx <= kReach; ++dx) {
            const int sx = x + dx, sy = y + dy;
            if (!whole.contains(sx, sy) || !(isBackdrop(sx, sy) || isSurround(sx, sy, area.surround))) continue;
            acc.ratios.push_back(ContrastRatio(pixel, a.pixel(sx, sy)));
            nearBackdrop = true;
          }
        if (!nearBackdrop) continue;
        acc.colourCounts[pixel & 0xFFFFFF]++;
        acc.box |= QRect(x, y, 1, 1);
      }
    for (auto it = byColour.begin(); it != byColour.end(); ++it) {
      Accumulator& acc = it.value();
      if (static_cast<int>(acc.ratios.size()) < kFewestSamples) continue;
      TextReading r;
      r.name = area.name;
      r.box = acc.box;
      r.samples = static_cast<int>(acc.ratios.size());
      const auto tenth = acc.ratios.begin() + static_cast<std::ptrdiff_t>(acc.ratios.size() / 10);
      std::nth_element(acc.ratios.begin(), tenth, acc.ratios.end());
      r.ratio = *tenth;
      int most = 0;
      for (auto c = acc.colourCounts.begin(); c != acc.colourCounts.end(); ++c)
        if (c.value() > most) {
          most = c.value();
          r.colour = c.key() | 0xFF000000u;
        }
      readings.push_back(r);
    }
  }
  return readings;
}

}  // namespace vellory::contrast
