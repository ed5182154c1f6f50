#include "clubui/profilepages.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

#include "club/protocol/codec.h"
#include "club/session.h"
#include "clubui/clubdraw.h"
#include "clubui/clubreads.h"
#include "clubui/clubrequests.h"
#include "clubui/clubtext.h"
#include "clubui/profileeditor.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "shell/words.h"
#include "ui/draw.h"
#include "ui/windowlook.h"

namespace vellory {

namespace {

constexpr QSize kPicture(702, 452);
constexpr int kBandLeft = 260;
constexpr int kBandRight = 700;
// The chairman's rows start 30 pixels lower than the own ones (the title
// is above them) and leave out the two names.
constexpr int kChairmanShift = 30;
constexpr int kChairmanFirstField = 2;
constexpr int kChairmanRows = 12;
constexpr int kChairmanTop = 40;
constexpr int kRowHeight = 31;


// The photo (or the default picture) with the frame 20 pixels up and left.
void DrawFramedPhoto(QPainter& canvas, const QImage& photo, int left, int top) {
  canvas.drawImage(left, top, photo);
  canvas.drawImage(left - 20, top - 20, platform::LoadImageResource("GAcFrame"));
}

// Rows of profile fields from `firstField` on: a band per row, yellow or red
// to white in turn, the field's icon at 27 x 27 and, when `info` is given,
// the field's text in red. Row i's band starts at 31 * i - 21 + shift.
void DrawFieldRows(QPainter& canvas, int firstField, int rows, int shift, const club::TInfo14* info) {
  canvas.setFont(ClubPageFont(22));
  for (int i = 1; i <= rows; ++i) {
    const ProfileField& field = ProfileFields()[static_cast<size_t>(firstField + i - 1)];
    const int y = kRowHeight * i + shift;
    const QColor top = i % 2 == 1 ? QColor(255, 255, 100) : QColor(255, 100, 100);
    FillVerticalGradient(canvas, kBandLeft, y - 21, kBandRight, y + 10, top, QColor(255, 255, 255));
    QImage icon = platform::LoadImageResource(field.icon);
    if (ResizePng(icon, 27, 27)) canvas.drawImage(265, y - 19, icon);
    if (info == nullptr) continue;
    const QString text = FromClub(info->*field.text);
    if (text.isEmpty()) continue;
    // Long texts (up to 60 letters) get a smaller font rather than run off the band.
    canvas.save();
    canvas.setFont(FitFontToWidth(canvas.font(), text, kBandRight - 300 - 4));
    DrawShadowText(text, 300, 0, y - 17, canvas, kClubRed, 'l');
    canvas.restore();
  }
}

QImage BlankPage() {
  QImage page(kPicture, QImage::Format_ARGB32_Premultiplied);
  QPainter canvas(&page);
  FillPageGradient(canvas, page.width(), page.height());
  return page;
}

void DrawCentredRed(QPainter& canvas, const QString& text, int top) {
  canvas.save();
  canvas.setFont(FitFontToWidth(canvas.font(), text, 240));
  DrawShadowText(text, 10, 250, top, canvas, kClubRed, 'c');
  canvas.restore();
}

}  // namespace

AboutMePage::AboutMePage(TFAcc1& window) : ClubPage(window) {
  ButtonAva1 = MakeSkinnedButton(this, QRect(10, 364, 240, 45), ClubPageFont(22), QString(), false);
  ButtonAva1->SetGrayDis(true);
  connect(ButtonAva1, &QAbstractButton::clicked, this, &AboutMePage::ButtonAva1Click);
}

void AboutMePage::DrawPage() {
  const club::ClubSessionState& s = club::ClubSession();
  const bool loggedIn = s.ClubState >= club::kLoggedIn;
  ButtonAva1->setEnabled(loggedIn);
  ButtonAva1->setText(Text(wRefresh));
  QImage page = BlankPage();
  QPainter canvas(&page);
  DrawFramedPhoto(canvas, ProfilePhoto(s.OwnPhotoLoaded, s.OwnPhoto, s.QuzUser.Sex), 30, 50);
  DrawFieldRows(canvas, 0, 14, 0, loggedIn ? &s.QuzUser.Info : nullptr);
  canvas.end();
  picture_->SetPicture(page);
}

void AboutMePage::ButtonAva1Click() {
  PlayClubClick();
  {
    TFAcc2 editor(&window_);
    editor.exec();
  }
  // The chairman may be the member who has just changed the profile.
  ClubRequest([] { ReadChairman(); });
  DrawPage();
}

int ChairmanRowAt(QPoint point) {
  if (point.x() < kBandLeft || point.x() > kBandRight) return 0;
  for (int k = 1; k <= kChairmanRows; ++k) {
    const int top = kChairmanTop + kRowHeight * (k - 1);
    if (point.y() > top && point.y() < top + kRowHeight) return k;
  }
  return 0;
}

QString WebAddressToOpen(const QString& text) {
  static const QRegularExpression blank(QStringLiteral("\\s"));
  static const QRegularExpression scheme(QStringLiteral("^https?://"),
                                         QRegularExpression::CaseInsensitiveOption);
  // Labels of letters, digits and hyphens; a top-level name of two letters or more.
  static const QRegularExpression host(QStringLiteral("^(?:[\\p{L}\\p{N}-]+\\.)+\\p{L}{2,}$"));
  const QString t = text.trimmed();
  if (t.isEmpty() || t.contains(blank)) return {};
  const bool hasScheme = scheme.match(t).hasMatch();
  const QString address = hasScheme ? t : QStringLiteral("https://") + t;
  const QUrl url(address, QUrl::StrictMode);
  // A user part ("name@mail.org") is an e-mail address, not a page.
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return {};
  if (!hasScheme && !host.match(url.host()).hasMatch()) return {};
  return address;
}

ChairmanPage::ChairmanPage(TFAcc1& window) : ClubPage(window) {
  picture_->setMouseTracking(true);
  picture_->installEventFilter(this);
}

void ChairmanPage::DrawPage() {
  const club::ClubSessionState& s = club::ClubSession();
  const club::TQuzTop10& chairman = s.TopTen[0];
  QImage page = BlankPage();
  QPainter canvas(&page);
  const QString title = Text(wClubChairmanOfGame) + " \"" + Text(wProductName) + "\"";
  canvas.setFont(FitFontToWidth(ClubPageFont(24), title, 700));
  DrawShadowText(title, 0, 700, 10, canvas, kClubYellow, 'c');
  DrawFramedPhoto(canvas, ProfilePhoto(s.ChairmanPhotoLoaded, s.ChairmanPhoto, chairman.Sex), 30, 60);
  canvas.setFont(ClubPageFont(22));
  DrawCentredRed(canvas, FromClub(s.ChairmanInfo.Name1), 331);
  DrawCentredRed(canvas, FromClub(s.ChairmanInfo.Name2), 351);
  DrawCentredRed(canvas, FromClub(chairman.Nick), 371);
  DrawCentredRed(canvas, FromClub(chairman.City), 391);
  DrawFieldRows(canvas, kChairmanFirstField, kChairmanRows, kChairmanShift, &s.ChairmanInfo);
  canvas.end();
  picture_->SetPicture(page);
}

void ChairmanPage::ImageN6MouseMove(QPoint point) {
  const bool overRows = point.x() >= kBandLeft && point.x() <= kBandRight && point.y() >= kChairmanTop &&
                        point.y() <= kChairmanTop + kRowHeight * kChairmanRows;
  if (overRows)
    picture_->setCursor(Qt::PointingHandCursor);
  else
    picture_->unsetCursor();
}

void ChairmanPage::ImageN6MouseUp(QPoint point) {
  const int row = ChairmanRowAt(point);
  if (row == 0) return;
  // About, telephone, e-mail, Skype and Telegram are copied; the rest are pages.
  static constexpr bool kCopied[kChairmanRows] = {true,  true,  true,  false, true,  false,
                                                  false, true,  false, false, false, false};
  const ProfileField& field = ProfileFields()[static_cast<size_t>(kChairmanFirstField + row - 1)];
  const QString text = FromClub(club::ClubSession().ChairmanInfo.*field.text);
  PlayClubClick();
  if (kCopied[row - 1]) {
    ClubCopyToClipboard(text);
    ClubMessage(this, Text(wCopiedToClipboard));
    return;
  }
  // Failing to open is not reported.
  const QString address = WebAddressToOpen(text);
  if (!address.isEmpty()) ClubOpenWebAddress(address);
}

bool ChairmanPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_) {
    if (event->type() == QEvent::MouseMove)
      ImageN6MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    else if (event->type() == QEvent::MouseButtonRelease)
      ImageN6MouseUp(static_cast<QMouseEvent*>(event)->position().toPoint());
  }
  return ClubPage::eventFilter(watched, event);
}

}  // namespace vellory
