/*
 * Fills and paints a two-column grid of usage counters and sends the player's like. The
 * constructor lays out the widgets without texts; FormShow puts in the texts, blanks the old
 * values and then asks the club for new ones. What the grid holds goes through SetCell and is
 * painted by StatCellDelegate, and both measure texts with the same font and the same room.
 * Button2Click sends the like and then corrects two cells in place instead of reading the counters
 * again. The Liked setting ties the two together: the click sets and saves it, and FormShow
 * disables the button by it.
 */
#include "clubui/statisticswindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>

#include "club/protocol/codec.h"
#include "club/statistics.h"
#include "clubui/clubdraw.h"
#include "clubui/clubrequests.h"
#include "clubui/clubtext.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "shell/settings.h"
#include "shell/words.h"
#include "ui/draw.h"
#include "ui/windowlook.h"

namespace vellory {

namespace {

constexpr int kColumnWidth = 198;
// Kept free at both sides of a text: a cell of 198 + 4 - 1 = 201 pixels leaves 191 for it. SetCell
// and the delegate must come to the same room, or a value could be cut without getting its
// tooltip.
constexpr int kCellMargin = 5;
// A cell's picture reaches 4 pixels into its left neighbour and keeps its
// last column for the grid's line.
constexpr int kCellWidth = kColumnWidth + 4 - 1;
constexpr int kRowHeight = 25;
// The nick with which a like is not sent straight away: Button2Click first asks for another.
constexpr char kIncognito[] = "Incognito";

// The order is that of the values FormShow lists, and kLikesRow and kLastLikeRow below point into
// it, so the three change together.
const WordPair* const kRowNames[TFStat::kRows] = {&wNumberOfStarts, &wNumberOfUniqueStarts, &wLikes,
                                                  &wLastLike,       &wStatPlayedGames,      &wStatPlayedGoodGames};
constexpr int kLikesRow = 2;
constexpr int kLastLikeRow = 3;

}  // namespace

// Two rows share a colour: 0 and 1, 2 and 3, and everything from 4 on.
QColor StatRowColour(int row) {
  if (row <= 1) return QColor(0xFF, 0xCC, 0xCC);
  if (row <= 3) return QColor(0xCC, 0xFF, 0xCC);
  return QColor(0xCC, 0xCC, 0xFF);
}

// Paints outline, gradient and text itself and never calls the base class, so selection or focus
// marks do not appear. The painter is shared with the view's other cells, hence the save and
// restore around the changes of font, pen and brush.
void StatCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  painter->setFont(option.font);
  // The cell keeps its last column and row of pixels for the grid's line,
  // reaches 4 pixels into its left neighbour, and is outlined one pixel
  // outside.
  QRect cell = option.rect.adjusted(0, 0, -1, -1);
  cell.setLeft(cell.left() - 4);
  painter->setPen(QColor(80, 80, 80));
  painter->setBrush(Qt::NoBrush);
  // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height, so
  // moving the top left corner out by one puts a line on all four sides. The second column,
  // starting at 198, has a cell from 194 to 394 and lines at 193 and 395.
  painter->drawRect(cell.adjusted(-1, -1, 0, 0));
  FillVerticalGradient(*painter, cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1,
                       StatRowColour(index.row()), Qt::white);
  painter->setPen(option.palette.color(QPalette::WindowText));
  const QString text = index.data(Qt::DisplayRole).toString();
  const int top = cell.top() + 5;
  // Texts keep 5 pixels from either edge: a row's name is made smaller to
  // fit, a value from the club is cut short (its tooltip has all of it).
  const int room = cell.width() - 2 * kCellMargin;
  if (index.column() == 0) {
    painter->setFont(FitFontToWidth(option.font, text, room));
    painter->drawText(cell.left() + kCellMargin, top + painter->fontMetrics().ascent(), text);
  } else {
    // QRect's right() is the last pixel inside the cell, so one is added to get the edge that the
    // margin is counted from.
    DrawRightText(ElideToWidth(option.font, text, room), cell.right() + 1 - kCellMargin, top, *painter);
  }
  painter->restore();
}

TFStat::TFStat(const QImage& menuBackground, QWidget* parent) : TModalForm(parent, QSize(410, 345)) {
  SetPlayClick([] { PlayClubClick(); });
  SetBackdrop(StretchedBackdrop(menuBackground, size()));
  Image1 = new TImageBox(this, QRect(5, 1, 48, 48));
  Image2 = new TImageBox(this, QRect(55, 5, 300, 40));

  SG = new QTableWidget(kRows, 2, this);
  SG->horizontalHeader()->hide();
  SG->verticalHeader()->hide();
  // The cells draw the grid's lines themselves (their outlines), so that a
  // cell reaching into its neighbour covers the neighbour's line.
  SG->setShowGrid(false);
  SG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SG->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SG->setSelectionMode(QAbstractItemView::NoSelection);
  SG->setFocusPolicy(Qt::NoFocus);
  // A view does not own its delegate; the grid is passed as parent so that the delegate is deleted
  // with it.
  SG->setItemDelegate(new StatCellDelegate(SG));
  for (int column = 0; column < 2; ++column) SG->setColumnWidth(column, kColumnWidth);
  for (int row = 0; row < kRows; ++row) SG->setRowHeight(row, kRowHeight);
  const int frame = SG->frameWidth();
  // The grid's width grows by one pixel at creation.
  SG->setGeometry(5, 50, 2 * kColumnWidth + 2 * frame + 1, kRows * kRowHeight + 2 * frame);

  Label1 = new QLabel(this);
  Label1->setGeometry(5, 210, 400, 25);
  Label1->setAlignment(Qt::AlignCenter);
  SetTextColour(Label1, Qt::white);
  Button2 = MakeSkinnedButton(this, QRect(5, 245, 400, 45), CellHeightFont(QStringLiteral("Arial"), 24, true), {},
                              true);
  Button2->SetGrayDis(true);
  connect(Button2, &QAbstractButton::clicked, this, &TFStat::Button2Click);
  Button1 = MakeOkButton(this, QRect(5, 295, 400, 45));
  CloseOnClick(Button1);
}

// The item is made at the first use of a cell and belongs to the table from then on; later calls
// change it. Names in column 0 are shrunk to fit rather than cut, so they get no tooltip, and a
// value that fits clears the tooltip of a longer one before it.
void TFStat::SetCell(int row, int column, const QString& text) {
  QTableWidgetItem* item = SG->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    SG->setItem(row, column, item);
  }
  item->setText(text);
  const bool cut = column == 1 && ElideToWidth(SG->font(), text, kCellWidth - 2 * kCellMargin) != text;
  item->setToolTip(cut ? text : QString());
}

// A cell that was never set reads as an empty string.
QString TFStat::Cell(int row, int column) const {
  const QTableWidgetItem* item = SG->item(row, column);
  return item ? item->text() : QString();
}

void TFStat::FormShow() {
  // The font comes before the cells, because SetCell measures with it to decide about the
  // tooltips.
  QFont gridFont = SG->font();
  gridFont.setFamily(QStringLiteral("Arial"));
  SG->setFont(gridFont);
  QFont labelFont = CellHeightFont(QStringLiteral("Arial"), 20, true);
  Label1->setFont(FitFontToWidth(labelFont, Text(wStatisticSinceVersion), Label1->width()));

  setWindowTitle(Text(wStatistics));
  Label1->setText(Text(wStatisticSinceVersion));
  Button2->setText(Text(wILikeThisGame));
  for (int row = 0; row < kRows; ++row) {
    SetCell(row, 0, Text(*kRowNames[row]) + QLatin1Char(':'));
    // Blanked before the request, so that numbers from an earlier showing do not stay beside a
    // failed read.
    SetCell(row, 1, {});
  }

  club::TQuzStat stat;
  const bool read = ClubRequest([&] { return club::ReadStatistics(ClubClient(), ClubAddressesNow(), stat); });
  if (read) {
    const QString values[kRows] = {QString::number(stat.Stat1),
                                   QString::number(stat.Stat2),
                                   QString::number(stat.Stat3),
                                   FromClub(stat.Stat4),
                                   QString::number(stat.StatX[0]),
                                   QString::number(stat.StatX[1])};
    for (int row = 0; row < kRows; ++row) SetCell(row, 1, values[row]);
  } else {
    // A failed read is told once, in the first row; the other values stay blank.
    SetCell(0, 1, QString::fromLatin1(kNoConnect));
  }
  Button2->setEnabled(!Settings().Liked);

  QImage title = BackdropUnder(Image2);
  QPainter canvas(&title);
  canvas.setFont(CellHeightFont(QStringLiteral("Arial"), 40, false));
  DrawShadowText(QStringLiteral("WORLD STATS"), 0, 300, 1, canvas, kClubYellow, 'c');
  // The painter is ended before the image is handed on as a finished picture.
  canvas.end();
  Image2->SetPicture(title);
  Image1->SetPicture(BackdropUnder(Image1, platform::LoadImageResource("GStat48")));
}

// Settles the nick, sends the like, and changes window and settings after the club has taken it.
void TFStat::Button2Click() {
  PlayClubClick();
  SettingsState& settings = Settings();
  if (settings.Nick == kIncognito) {
    const QString current = FromClub(settings.Nick);
    std::string entry;
    do {
      // A cancelled question counts as the present nick, which has to pass the same check as a
      // typed one; a rejected entry brings the question back.
      const QString typed = ClubAskText(this, Text(wTourNick), Text(wTourNick), current).value_or(current);
      entry = ToClub(typed);
    } while (club::CheckInput(entry, club::InputMode::Nick) == club::InputCheck::Rejected);
    settings.Nick = entry.substr(0, kNickLength);
  }
  // A copy, so that the nick sent and the nick shown as the last like are the same.
  const std::string nick = settings.Nick;
  const bool ok = ClubRequest([&] { return club::SendLike(ClubClient(), ClubAddressesNow(), nick); });
  // A failure leaves the button enabled and Liked unset, so the player can click again.
  if (!ok) return;
  Button2->setEnabled(false);
  // After "No Connect" the row holds no number to count on.
  bool number = false;
  // toInt reports failure for "No Connect" and for a blank cell, and the row is then left as it
  // is. A shown 41 becomes 42, which leaves out likes that others sent since the window was
  // filled.
  const int likes = Cell(kLikesRow, 1).toInt(&number);
  if (number) SetCell(kLikesRow, 1, QString::number(likes + 1));
  SetCell(kLastLikeRow, 1, FromClub(nick));
  settings.Liked = true;
  // Written at once, so the button also stays disabled in later runs that load this file.
  WriteSettingsFile(ClubProgramFolder() + QString::fromLatin1(kSettingsFileName));
}

}  // namespace vellory
