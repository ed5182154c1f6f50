// The country catalogue's flags and the pair of lists a window lets the
// player choose a country from: continent, then country with its flag.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QStyledItemDelegate>
#include <string>
#include <string_view>

class QPainter;

namespace vellory {

// The 14 x 12 flag of an entry; a null picture for an entry that has none.
QImage FlagPicture(int continent, int index);

// Draws the flag of a code with its top-left corner at (x, y); a code that is
// not valid draws nothing.
void DrawCountryFlag(std::string_view code, int x, int y, QPainter& canvas);

// A flag as a list item shows it: pure red (255, 0, 0) lets the background
// through.
QImage FlagOnBackground(const QImage& flag, const QColor& background);

// Choosing a continent: its digit and index "000". Choosing a country: the
// code's continent with that index. Both give what the code becomes.
std::string CodeForContinent(int continent);
std::string CodeForIndex(std::string_view code, int index);

// Draws a country item: the background, the flag at (left + 2, top + 2) with
// its red showing the background, the name at (left + flag width + 8, top).
class CountryItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  static constexpr int kItemHeight = 18;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Fills the two lists for a code: the continents in the current language, the
// continent's countries by English name with their flags, and the code's
// country selected. An invalid code shows the default country.
void FillCountryLists(QComboBox& continents, QComboBox& countries, std::string_view code);

}  // namespace vellory
