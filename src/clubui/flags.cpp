/*
 * Finds flag pictures by continent and index, draws them, and fills the two lists a country is
 * chosen from. A country code is split into both numbers, which form the resource name; the
 * picture then goes onto a canvas or into a list item's decoration data. The item delegate takes
 * it from there when it paints a row.
 */
#include "clubui/flags.h"

#include <QPainter>
#include <cstdio>

#include "club/protocol/countries.h"
#include "platform/assets/resources.h"
#include "shell/words.h"

namespace vellory {

QImage FlagPicture(int continent, int index) {
  if (index < 0 || index >= ContinentSize(continent)) return {};
  char name[32];
  // Continent 1 with index 7 gives "Flag1_007".
  std::snprintf(name, sizeof name, "Flag%d_%03d", continent, index);
  return platform::LoadImageResource(name);
}

void DrawCountryFlag(std::string_view code, int x, int y, QPainter& canvas) {
  const auto parts = SplitCountryCode(code);
  if (!parts) return;
  const QImage flag = FlagPicture(parts->continent, parts->index);
  if (!flag.isNull()) canvas.drawImage(x, y, flag);
}

QImage FlagOnBackground(const QImage& flag, const QColor& background) {
  // Brings the pixels to 32 bits, not premultiplied, so that a row can be read as QRgb. A null
  // flag has no rows and comes back null.
  QImage out = flag.convertToFormat(QImage::Format_ARGB32);
  const QRgb red = qRgb(255, 0, 0);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    // Only opaque pure red is replaced: 0xFFFF0000 matches, 0x80FF0000 fails the alpha test and
    // 0xFFFE0000 the colour test.
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] | 0xFF000000u) == red && qAlpha(line[x]) == 255) line[x] = background.rgb();
  }
  return out;
}

std::string CodeForContinent(int continent) { return MakeCountryCode(continent, 0); }

std::string CodeForIndex(std::string_view code, int index) {
  const auto parts = SplitCountryCode(code);
  // A code that does not split, or an index that gives no code, leaves the old code as it was.
  const std::string made = parts ? MakeCountryCode(parts->continent, index) : std::string();
  return made.empty() ? std::string(code) : made;
}

void CountryItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const QRect r = option.rect;
  const QColor background = option.state & QStyle::State_Selected ? option.palette.highlight().color()
                                                                   : option.palette.base().color();
  const QColor text = option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                             : option.palette.text().color();
  painter->save();
  painter->fillRect(r, background);
  const QImage flag = index.data(Qt::DecorationRole).value<QImage>();
  int textLeft = r.left();
  if (!flag.isNull()) {
    painter->drawImage(r.left() + 2, r.top() + 2, FlagOnBackground(flag, background));
    // With a flag 14 wide the name starts 22 pixels in; without a flag it starts at the row's
    // edge.
    textLeft += flag.width() + 8;
  }
  painter->setPen(text);
  painter->drawText(QRect(textLeft, r.top(), r.right() - textLeft, r.height()), Qt::AlignLeft | Qt::AlignTop,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize CountryItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
}

void FillCountryLists(QComboBox& continents, QComboBox& countries, std::string_view code) {
  static const WordPair* const kContinents[kContinentCount] = {&wEurope,       &wAsia,    &wNorthAmerica,
                                                               &wSouthAmerica, &wOceania, &wAfrica};
  // value_or evaluates its argument every time, so the default code has to be valid even when
  // `code` is.
  const auto parts = SplitCountryCode(code).value_or(*SplitCountryCode(kDefaultCountryCode));
  // Clearing and refilling would otherwise emit index changes that look like the player's choice.
  const QSignalBlocker blockContinents(&continents), blockCountries(&countries);
  continents.clear();
  for (const WordPair* w : kContinents) continents.addItem(Text(*w));
  // Continents count from 1 and rows from 0, so kContinents must keep the order of the numbers:
  // continent 3 selects row 2, North America.
  continents.setCurrentIndex(parts.continent - 1);
  if (!dynamic_cast<CountryItemDelegate*>(countries.itemDelegate()))
    countries.setItemDelegate(new CountryItemDelegate(&countries));
  countries.clear();
  // Rows follow the catalogue index, which is why parts.index can select the row directly.
  for (int i = 0; i < ContinentSize(parts.continent); ++i) {
    const Country country = CountryOf(static_cast<char>('0' + parts.continent), i);
    countries.addItem(QString::fromStdString(country.name));
    countries.setItemData(i, FlagPicture(parts.continent, i), Qt::DecorationRole);
  }
  countries.setCurrentIndex(parts.index);
}

}  // namespace vellory
