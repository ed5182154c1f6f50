/*
 * Draws one of two top-ten tables, with its icons, rows and game count, into a single picture and
 * switches tables by clicks on that picture. The choice lives in WorldTopTenList(), outside the
 * window, and DrawTable reads it to pick the table and the frame. A click travels in two steps:
 * eventFilter notes where the mouse was pressed or released, then the clicked signal passes that
 * point to Image2Click, which flips the choice and draws again. A drawing makes two club requests,
 * one for the rows and one for the count, and either may fail without the other.
 */
#include "clubui/worldtoptenwindow.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <array>

#include "club/protocol/codec.h"
#include "club/tournament.h"
#include "clubui/clubdraw.h"
#include "clubui/clubrequests.h"
#include "clubui/clubtext.h"
#include "clubui/flags.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "shell/words.h"
#include "ui/draw.h"
#include "ui/windowlook.h"

namespace vellory {

namespace {

constexpr int kPictureWidth = 700;
// The least room between a row's texts.
constexpr int kColumnGap = 10;


// Takes the top of the text, whereas drawText wants the baseline, which lies one ascent lower.
void PlainTextAt(QPainter& canvas, int x, int top, const QString& text) {
  canvas.drawText(x, top + QFontMetrics(canvas.font()).ascent(), text);
}

// A missing picture is returned as a null image. For one of another size ResizePng is tried first,
// and Qt's smooth scaling steps in when it reports failure.
QImage IconOfSize48(const char* name) {
  QImage icon = platform::LoadImageResource(name);
  if (!icon.isNull() && icon.size() != QSize(48, 48) && !ResizePng(icon, 48, 48))
    icon = icon.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return icon;
}

// A font given by its letter size in points, as the picture's rows are.
QFont PointFont(int points, bool bold) {
  QFont font(QStringLiteral("Arial"));
  // Points become pixels at 96 to the inch, so 18 points give 24 pixels whatever the screen's own
  // resolution.
  font.setPixelSize(points * 96 / 72);
  font.setBold(bold);
  return font;
}

}  // namespace

WorldTopTenListState& WorldTopTenList() {
  static WorldTopTenListState state;
  return state;
}

// In the coordinates of Image2's picture. The corners must match the places where DrawTable draws
// the icons, or clicks would miss them.
const QRect TFormServerRead::kWindowsIcon(22, 380, 49, 49);
const QRect TFormServerRead::kAndroidIcon(630, 380, 49, 49);

TFormServerRead::TFormServerRead(const QImage& menuBackground, QWidget* parent)
    : TModalForm(parent, QSize(710, 520)) {
  SetPlayClick([] { PlayClubClick(); });
  // The menu background at its own size.
  SetBackdrop(menuBackground);
  Image2 = new TImageBox(this, QRect(5, 5, kPictureWidth, 460));
  // Without tracking, moves are reported just while a button is held, and the cursor would not
  // change over an icon.
  Image2->setMouseTracking(true);
  Image2->installEventFilter(this);
  // The connection takes no position from the signal, so the point noted by eventFilter is used.
  connect(Image2, &TImageBox::clicked, this, [this] { Image2Click(clickAt_); });
  Button1 = MakeOkButton(this, QRect(130, 470, 450, 45));
  CloseOnClick(Button1);
}

void TFormServerRead::FormShow() {
  setWindowTitle(QStringLiteral("World Top Ten"));
  DrawTable();
}

void TFormServerRead::DrawTable() {
  const bool windows = WorldTopTenList().PlatformWindows;
  const int32_t table = windows ? club::kWindowsTable : club::kAndroidTable;

  QImage picture = BackdropUnder(Image2);
  QPainter canvas(&picture);
  canvas.drawImage(0, 0, platform::LoadImageResource("SvitokBg"));
  canvas.setFont(CellHeightFont(QStringLiteral("Arial"), 48, true));
  DrawShadowText(QStringLiteral("WORLD TOP TEN"), 0, kPictureWidth, 30, canvas, kClubYellow, 'c');
  canvas.drawImage(620, 30, platform::LoadImageResource("Earth48"));
  canvas.drawImage(22, 380, IconOfSize48("Windows"));
  canvas.drawImage(630, 380, IconOfSize48("Android"));
  canvas.save();
  canvas.setPen(QPen(QColor(255, 0, 0), 2));
  canvas.setBrush(Qt::NoBrush);
  // The frame from (20, 378) to (72, 430) or from (628, 378) to (680, 430).
  canvas.drawRoundedRect(QRect(windows ? 21 : 629, 379, 50, 50), 3.5, 3.5);
  canvas.restore();

  canvas.setFont(PointFont(18, true));
  canvas.setPen(Qt::white);
  std::array<club::TQuzRecord, 10> rows;
  const bool read = ClubRequest([&] { return club::ReadWorldTopTen(ClubClient(), ClubAddressesNow(), table, rows); });
  QList<TImageBox::TipArea> tips;
  // The club's texts stop a gap short of what follows them (the nick: the
  // city's column; the city: the score), cut short when longer, with the
  // whole text in the tooltip.
  auto cellText = [&](int x, int y, int end, const QString& text) {
    // A nick starting at 145 before the city's column at 340 has 340 - 10 - 145 = 185 pixels.
    const QString shown = ElideToWidth(canvas.font(), text, end - kColumnGap - x);
    if (shown != text) tips.push_back({QRect(x, y, end - x, QFontMetrics(canvas.font()).height()), text});
    PlainTextAt(canvas, x, y, shown);
  };
  if (read) {
    for (int n = 1; n <= 10; ++n) {
      const club::TQuzRecord& row = rows[n - 1];
      // A row with this nick is left blank; the rows after it keep their places.
      if (row.Nick == "#") continue;
      // Rows lie 28 pixels apart, from 88 for the first to 340 for the tenth, which ends above the
      // icons at 380.
      const int y = 28 * n + 60;
      PlainTextAt(canvas, 50, y, QString::number(row.Place) + QLatin1Char('.'));
      // Windows rows show the country as a flag; Android rows have it written after the city
      // instead.
      if (windows) DrawCountryFlag(row.Country, 95, y + 8, canvas);
      DrawSexIcon(FromClub(row.R07), 120, y + 6, canvas);
      const QString score = QString::number(row.Score);
      cellText(145, y, 340, FromClub(row.Nick));
      // The score ends at 650, so its width decides where the city must stop: a score 60 pixels
      // wide moves the end to 590 and leaves the city 590 - 10 - 340 = 240 pixels.
      cellText(340, y, 650 - QFontMetrics(canvas.font()).horizontalAdvance(score),
               windows ? FromClub(row.City) : FromClub(row.City) + QStringLiteral(", ") + FromClub(row.Country));
      DrawRightText(score, 650, y, canvas);
    }
  } else {
    DrawCentredText(QString::fromLatin1(kNoConnect), 0, kPictureWidth, canvas, 250);
  }

  canvas.setPen(ToQColor(kClubYellow));
  const std::optional<int32_t> games =
      ClubRequest([&] { return club::ReadWorldGameCount(ClubClient(), ClubAddressesNow(), table); });
  // When the count cannot be read its line is left out, without a message.
  if (games) DrawCentredText(Text(wAllGames) + QLatin1Char(' ') + QString::number(*games), 0, kPictureWidth, canvas, 380);
  canvas.end();
  Image2->SetPicture(picture);
  // Also set when the list is empty, so that tips of the table shown before do not linger.
  Image2->SetTipAreas(tips);
}

// The icon of the table on show does not count, so a click on it does nothing.
bool TFormServerRead::OnOtherTableIcon(const QPoint& at) const {
  return WorldTopTenList().PlatformWindows ? kAndroidIcon.contains(at) : kWindowsIcon.contains(at);
}

void TFormServerRead::Image2Click(const QPoint& at) {
  if (!OnOtherTableIcon(at)) return;
  PlayClubClick();
  WorldTopTenList().PlatformWindows = !WorldTopTenList().PlatformWindows;
  DrawTable();
  // The mouse now rests on the icon of the table on show, which no longer switches, and no move
  // event has come to change the cursor.
  Image2->setCursor(Qt::ArrowCursor);
}

bool TFormServerRead::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image2) {
    switch (event->type()) {
      case QEvent::MouseMove:
        Image2->setCursor(OnOtherTableIcon(static_cast<QMouseEvent*>(event)->position().toPoint())
                              ? Qt::PointingHandCursor
                              : Qt::ArrowCursor);
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        // Filters run before the widget's own handling, so the point is already noted when Image2
        // emits clicked. The event is then passed on, as the click depends on it.
        clickAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        break;
      default:
        break;
    }
  }
  return TModalForm::eventFilter(watched, event);
}

}  // namespace vellory
