/*
 * Builds two of the club window's tabs, the member's own results and the top ten, each painted as
 * one picture from the shared club session. A page's DrawPage starts with TitledPicture, which
 * also forgets the previous drawing's texts and tips, fills the cells through DrawText, and ends
 * with ShowPicture, which hands over the picture and the collected tips together. The refresh
 * buttons write new values into the session through ClubRequest and then call DrawPage, so drawing
 * itself reads only what the session already holds.
 */
#include "clubui/resultspages.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

#include "club/gamerecord.h"
#include "club/protocol/codec.h"
#include "club/session.h"
#include "clubui/clubdraw.h"
#include "clubui/clubreads.h"
#include "clubui/clubrequests.h"
#include "clubui/clubtext.h"
#include "clubui/flags.h"
#include "controls/quzsuperbutton.h"
#include "shell/words.h"
#include "ui/draw.h"
#include "ui/windowlook.h"
#include "ui/windowwidgets.h"

namespace vellory {

namespace {

constexpr QSize kPicture(702, 452);
const QColor kMaroon(128, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kPink(255, 100, 100);
const QColor kLemon(255, 255, 100);
const QColor kMint(100, 255, 100);


// A circular arrow, open at the top right, its head pointing clockwise.
QPixmap RefreshSymbol() {
  QPixmap symbol(28, 28);
  // A new QPixmap has undefined contents, so it is cleared before anything is painted.
  symbol.fill(Qt::transparent);
  QPainter p(&symbol);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF ring(5, 5, 18, 18);
  QPainterPath arc;
  arc.arcMoveTo(ring, 60);
  arc.arcTo(ring, 60, 270);
  // The head sits at the arc's open end (30 degrees), pointing along it.
  const double a = 30 * M_PI / 180;
  const QPointF tip(14 + 9 * std::cos(a), 14 - 9 * std::sin(a));
  const QPointF along(-std::sin(a), -std::cos(a));  // clockwise tangent on screen
  const QPointF across(std::cos(a), -std::sin(a));
  QPolygonF head;
  head << tip + along * 6 << tip - across * 5 - along * 1 << tip + across * 5 - along * 1;
  // Two passes over the same shape: the dark one is 6 wide and the yellow one 3, which leaves a
  // dark rim of 1.5 pixels on both sides of the arc.
  for (const auto& [colour, width] : {std::pair{QColor(90, 0, 0), 6.0}, std::pair{QColor(255, 255, 0), 3.0}}) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setBrush(colour);
    // The head is filled, so its pen only widens it: 3 in the dark pass, 0 in the yellow one.
    // Width 0 is Qt's cosmetic pen, still one pixel wide, not an absent outline.
    p.setPen(QPen(colour, width - 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(head);
  }
  return symbol;
}

// A band of a table: its gradient, then the outlines of its cells, each one
// pixel wider and higher than the cell so that neighbours share their edges.
template <size_t N>
void DrawTableRow(QPainter& p, const std::array<int, N>& edges, int top, int bottom, const QColor& colour) {
  FillVerticalGradient(p, edges.front(), top, edges.back(), bottom, colour, kWhite);
  p.setPen(QPen(kMaroon, 1));
  p.setBrush(Qt::NoBrush);
  // N edges bound N - 1 cells: the top ten's seven edges give six columns.
  for (size_t c = 0; c + 1 < N; ++c) p.drawRect(QRect(edges[c], top, edges[c + 1] - edges[c], bottom - top));
}

}  // namespace

TQuzSuperButton* MakeRefreshButton(QWidget* parent, QPoint at, const std::function<void()>& click) {
  TQuzSuperButton* button =
      MakeSkinnedButton(parent, QRect(at, QSize(54, 45)), ClubPageFont(20), QString(), false);
  button->SetGlyph(RefreshSymbol());
  // Centred: the caption is empty.
  button->SetLayout(TButtonLayout::blGlyphBottom);
  // The handler is captured by value because the caller's function object may be gone by the time
  // of a click. With the parent as context, the connection ends when the parent is destroyed, so a
  // handler that captured the page is not called after it.
  QObject::connect(button, &QAbstractButton::clicked, parent, [click] {
    PlayClubClick();
    click();
  });
  return button;
}

QString NoConnectText() { return QString::fromLatin1(kNoConnect); }

QString UnreadText(const ClubPage& page) {
  static constexpr WordPair kLoading{{"Loading…", "Загрузка…"}};
  // While the window is still loading, a missing value is not yet a failure; only afterwards is it
  // reported as no connection.
  return page.Window().Loading() ? Text(kLoading) : NoConnectText();
}

QImage TablePage::TitledPicture(const QString& title) {
  // Must run before the first DrawText of a drawing, or that text and its tip would be lost here.
  drawnTexts_ = {title};
  tips_.clear();
  QImage picture(kPicture, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&picture);
  FillPageGradient(p, kPicture.width(), kPicture.height());
  p.setFont(ClubPageFont(36));
  DrawShadowText(title, 10, 692, 10, p, kClubYellow, 'c');
  return picture;
}

void TablePage::DrawText(QPainter& canvas, const QString& text, int left, int right, int top, char alignment) {
  // The shadow takes a pixel to the right; centred texts keep clear of both outlines.
  const int room = right - left - (alignment == 'c' ? 4 : 2);
  // Measured with the canvas's current font, so the caller sets the font first. A left-aligned
  // nick from 55 to 250 has 193 pixels; a longer one is shortened and its full text becomes a tip
  // over the cell.
  const QString shown = ElideToWidth(canvas.font(), text, room);
  if (shown != text) tips_.push_back({QRect(left, top, right - left, QFontMetrics(canvas.font()).height()), text});
  drawnTexts_.push_back(shown);
  DrawShadowText(shown, left, right, top, canvas, kClubRed, alignment);
}

void TablePage::ShowPicture(const QImage& picture) {
  picture_->SetPicture(picture);
  picture_->SetTipAreas(tips_);
}

// --- own results -------------------------------------------------------------

ResultsPage::ResultsPage(TFAcc1& window) : TablePage(window) {
  ButtonRef2 = MakeRefreshButton(this, QPoint(325, 400), [this] { ButtonRef2Click(); });
}

void ResultsPage::ButtonRef2Click() {
  // Without a login nothing is requested, but the page is still redrawn.
  if (club::ClubSession().ClubState >= club::kLoggedIn) ClubRequest([] { ReadOwnGameAndPlace(); });
  DrawPage();
}

void ResultsPage::DrawPage() {
  const club::ClubSessionState& s = club::ClubSession();
  QImage picture = TitledPicture(Text(wInformationAboutGames));
  QPainter p(&picture);

  const std::array<int, 3> edges = {10, 350, 692};
  const WordPair* labels[6] = {&wGame, &wPlayer, &wRating, &wPlace, &wResultsPlayedGames, &wMyBestScore};
  // The record's values count only with a nick, a finished read and a login; otherwise the zeros
  // of an unread record could pass for results.
  const bool haveValues = !s.QuzUser.Nick.empty() && s.GameRecordRead && s.ClubState >= club::kLoggedIn;
  const QString values[6] = {Text(wProductName),
                             FromClub(s.QuzUser.Nick),
                             FormatRating(s.QuzGame.Rating),
                             QString::number(s.QuzGame.Place),
                             QString::number(s.QuzGame.Kon),
                             QString::number(s.QuzGame.Best)};
  p.setFont(ClubPageFont(30));
  for (int i = 0; i < 6; ++i) {
    // Six rows of 55 pixels run from 60 to 390 and end above the refresh button at 400.
    const int top = 60 + 55 * i;
    DrawTableRow(p, edges, top, top + 55, i % 2 == 1 ? kPink : kLemon);
    // The longest Russian label needs a little less than the font gives.
    p.setFont(FitFontToWidth(ClubPageFont(30), Text(*labels[i]) + ":", 350 - 20 - 6));
    DrawText(p, Text(*labels[i]) + ":", 20, 350, top + 12, 'l');
    // The label may have shrunk the font, so the full size is set again for the value.
    p.setFont(ClubPageFont(30));
    // The game's name needs no session data. When the record was read but the member is no longer
    // logged in, neither branch applies and the cell stays blank.
    if (i == 0 || haveValues) {
      DrawText(p, values[i], 355, 682, top + 12, 'r');
    } else if (!s.GameRecordRead) {
      DrawText(p, UnreadText(*this), 350, 692, top + 12, 'c');
    }
  }
  DrawPlatformBadges(p);
  p.end();
  ShowPicture(picture);
}

// --- top ten -----------------------------------------------------------------

TopTenPage::TopTenPage(TFAcc1& window) : TablePage(window) {
  ButtonRef3 = MakeRefreshButton(this, QPoint(325, 400), [this] { ButtonRef3Click(); });
}

void TopTenPage::ButtonRef3Click() {
  // Only the table: the chairman's profile and photo stay as opened.
  ClubRequest([] {
    club::ClubSessionState& s = club::ClubSession();
    // The result decides what DrawPage shows: when it is false, all ten rows carry the unread
    // text, whatever TopTen holds. The chairman tab takes its nick, city and sex from TopTen[0],
    // so these follow this read too.
    s.TopTenRead = club::ReadTopTen(ClubClient(), ClubAddressesNow(), s.TopTen);
  });
  DrawPage();
}

void TopTenPage::DrawPage() {
  const club::ClubSessionState& s = club::ClubSession();
  QImage picture = TitledPicture(Text(wTopTenBestRated));
  QPainter p(&picture);

  const std::array<int, 7> edges = {10, 50, 250, 300, 350, 550, 692};
  const QFont font = ClubPageFont(20);
  p.setFont(font);
  // Band 0 is the header and 1 to 10 are the members; the last one ends at 60 + 30 * 11 = 390.
  for (int i = 0; i <= 10; ++i) {
    const int top = 60 + 30 * i;
    DrawTableRow(p, edges, top, top + 30, i == 0 ? kPink : i % 2 == 1 ? kMint : kLemon);
  }
  const QString header[6] = {QStringLiteral("№"),  Text(wAccountNick), QStringLiteral("C"),
                             Text(wAccountSex), Text(wAccountCity), Text(wRating)};
  for (int c = 0; c < 6; ++c) DrawText(p, header[c], edges[c], edges[c + 1], 65, 'c');

  for (int i = 1; i <= 10; ++i) {
    // Five pixels below the top of band i: row 1 has its band at 90 and its text at 95.
    const int top = 65 + 30 * i;
    if (!s.TopTenRead) {
      DrawText(p, UnreadText(*this), 50, 250, top, 'c');
      continue;
    }
    const club::TQuzTop10& row = s.TopTen[static_cast<size_t>(i - 1)];
    // An empty nick marks an unfilled place. It is skipped without ending the loop, so later
    // places keep their own numbers.
    if (row.Nick.empty()) continue;
    DrawText(p, QString::number(i) + ".", 10, 50, top, 'c');
    DrawText(p, FromClub(row.Nick), 55, 250, top, 'l');
    // A country that is no code draws no flag: the cell stays empty.
    DrawCountryFlag(row.Country, 268, 70 + 30 * i, p);
    DrawSexIcon(FromClub(row.Sex), 318, 68 + 30 * i, p);
    DrawText(p, FromClub(row.City), 355, 550, top, 'l');
    DrawText(p, FormatRating(row.Rating), 555, 687, top, 'r');
  }
  DrawPlatformBadges(p);
  // Painting ends before the picture is handed over, so no painter is still active on it.
  p.end();
  ShowPicture(picture);
}

}  // namespace vellory
