// The generated button pieces against the body colour columns: the caps and
// the strip tiles must fit together without a seam.
#include <gtest/gtest.h>

#include <vector>

#include "controls/buttonskin.h"
#include "platform/assets/resources.h"

using namespace vellory;

namespace {

QImage Load(THeightSB h, Piece piece, bool lit) {
  const QString name = PieceName(h, piece, lit);
  QImage img = platform::LoadImageResource(name.toStdString());
  EXPECT_FALSE(img.isNull()) << name.toStdString();
  return img.convertToFormat(QImage::Format_ARGB32);
}

struct Look {
  THeightSB height;
  bool lit;
};

class ButtonPieces : public testing::TestWithParam<Look> {};

// What one column of the button shows from row 0 to H - 2 where the body is
// straight: the top tile, the body lines, the bottom tile.
std::vector<QRgb> StraightColumn(THeightSB h, bool lit) {
  const int H = HeightOf(h);
  std::vector<QRgb> rows;
  rows.push_back(Load(h, Piece::TopTile, lit).pixel(0, 0));
  for (uint32_t c : BodyColumn(h, lit)) rows.push_back(0xFF000000u | c);
  const QImage bottom = Load(h, Piece::BottomTile, lit);
  for (int y = 0; y < bottom.height(); ++y) rows.push_back(bottom.pixel(0, y));
  EXPECT_EQ(static_cast<int>(rows.size()), H - 1);
  return rows;
}

}  // namespace

TEST_P(ButtonPieces, SizesFollowTheClass) {
  const auto [h, lit] = GetParam();
  const QSize cap(CapWidth(h), HeightOf(h) - 1);
  EXPECT_EQ(Load(h, Piece::Left, lit).size(), cap);
  EXPECT_EQ(Load(h, Piece::Right, lit).size(), cap);
  EXPECT_EQ(Load(h, Piece::TopTile, lit).size(), QSize(2, 1));
  EXPECT_EQ(Load(h, Piece::BottomTile, lit).size(), lit ? QSize(2, 1) : QSize(2, 2));
}

TEST_P(ButtonPieces, CapsMeetTheBodyLinesAndStripsExactly) {
  const auto [h, lit] = GetParam();
  const std::vector<QRgb> column = StraightColumn(h, lit);
  const QImage left = Load(h, Piece::Left, lit);
  const QImage right = Load(h, Piece::Right, lit);
  for (int y = 0; y < left.height(); ++y) {
    EXPECT_EQ(left.pixel(left.width() - 1, y), column[y]) << "left cap, row " << y;
    EXPECT_EQ(right.pixel(0, y), column[y]) << "right cap, row " << y;
  }
}

TEST_P(ButtonPieces, StripTilesAreOpaqueAndEven) {
  // Tiles may overlap the right cap by a column or two; opaque tiles make
  // that invisible.
  const auto [h, lit] = GetParam();
  for (Piece p : {Piece::TopTile, Piece::BottomTile}) {
    const QImage tile = Load(h, p, lit);
    for (int y = 0; y < tile.height(); ++y) {
      EXPECT_EQ(qAlpha(tile.pixel(0, y)), 255);
      EXPECT_EQ(tile.pixel(0, y), tile.pixel(1, y));
    }
  }
}

TEST_P(ButtonPieces, CapsAreRoundedWithSoftEdges) {
  const auto [h, lit] = GetParam();
  for (Piece p : {Piece::Left, Piece::Right}) {
    const QImage cap = Load(h, p, lit);
    const int outer = p == Piece::Left ? 0 : cap.width() - 1;
    // Transparent outside the rounded corners.
    EXPECT_EQ(qAlpha(cap.pixel(outer, 0)), 0);
    EXPECT_EQ(qAlpha(cap.pixel(outer, cap.height() - 1)), 0);
    // Anti-aliased along the curve: partly covered pixels around each corner.
    int partial = 0;
    for (int y = 0; y < cap.height(); ++y)
      for (int x = 0; x < cap.width(); ++x) {
        const int a = qAlpha(cap.pixel(x, y));
        if (a > 0 && a < 255) ++partial;
      }
    EXPECT_GE(partial, 8);
    // Across the middle, from the outside in: a dark outline in the plain
    // look, a pale glow in the lit one, then the body.
    const int mid = cap.height() / 2;
    const int step = p == Piece::Left ? 1 : -1;
    int x = outer;
    while (qAlpha(cap.pixel(x, mid)) < 255) x += step;
    const QRgb first = cap.pixel(x, mid);
    if (lit) {
      EXPECT_GE(qGreen(first), 0x80) << std::hex << first;
    } else {
      EXPECT_LE(std::max({qRed(first), qGreen(first), qBlue(first)}), 0x60) << std::hex << first;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllLooks, ButtonPieces,
                         testing::Values(Look{Q30, false}, Look{Q30, true}, Look{Q45, false},
                                         Look{Q45, true}, Look{Q60, false}, Look{Q60, true}),
                         [](const testing::TestParamInfo<Look>& p) {
                           return "H" + std::to_string(HeightOf(p.param.height)) +
                                  (p.param.lit ? "Lit" : "Plain");
                         });
