/*
 * Lets the player edit the texts of the club profile and replace its photo. One table ties each
 * record member to its icon, edit box, hint and length limit, and set-up, display and saving all
 * walk it by the same index. Texts and photo are sent separately, each by its own button, which a
 * change enables and a successful send disables. Sending and reading back go through ClubRequest,
 * so the window keeps painting meanwhile.
 */
#include "clubui/profileeditor.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "club/profile.h"
#include "club/protocol/codec.h"
#include "club/session.h"
#include "clubui/clubreads.h"
#include "clubui/clubrequests.h"
#include "clubui/clubtext.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "ui/windowlook.h"

namespace vellory {

namespace {

constexpr QSize kClient(745, 450);
// The exact size a chosen photo must have. ShowPhoto's 240 x 290 picture leaves 20 pixels around
// it on each side.
constexpr QSize kPhoto(200, 250);
// The caption of the closing button is Russian in both languages.
constexpr WordPair kCloseEditor{{"Закрыть", "Закрыть"}};


QFont EditorFont(int height, bool bold) {
  QFont font = CellHeightFont(QStringLiteral("Comic Sans MS"), height, bold);
  font.setItalic(true);
  return font;
}

}  // namespace

// The order is the layout: the first seven entries fill the left column, the rest the right. Entry
// i belongs to Icons[i] and Edits[i]. The member pointer lets the same row read the record for
// display and write it for saving; the last number is the most characters the edit box takes.
const std::array<ProfileField, 14>& ProfileFields() {
  static const std::array<ProfileField, 14> fields = {{
      {&club::TInfo14::Name1, "GAcName1", "ImName1", "EditName1", &wYourName, 20},
      {&club::TInfo14::Name2, "GAcName2", "ImName2", "EditName2", &wYourLastName, 20},
      {&club::TInfo14::About, "GAcAbout", "ImAbout", "EditAbout", &wBriefInformation, 50},
      {&club::TInfo14::Telephone, "GAcTelephone", "ImTelephone", "EditTelephone", &wYourPhone, 20},
      {&club::TInfo14::EMailO, "GAcEMail", "ImEMail", "EditEMail", &wYourEMail, 50},
      {&club::TInfo14::WebSite, "GAcWebSite", "ImWebSite", "EditWebSite", &wYourWebSite, 50},
      {&club::TInfo14::Skype, "GAcSkype", "ImSkype", "EditSkype", &wYourSkype, 50},
      {&club::TInfo14::OK, "GAcOK", "ImOK", "EditOK", &wYourOK, 50},
      {&club::TInfo14::VK, "GAcVK", "ImVK", "EditVK", &wYourVK, 50},
      {&club::TInfo14::Telegram, "GAcTelegram", "ImTelegram", "EditTelegram", &wYourTelegram, 50},
      {&club::TInfo14::FaceBook, "GAcFaceBook", "ImFaceBook", "EditFaceBook", &wYourFacebook, 60},
      {&club::TInfo14::Twitter, "GAcTwitter", "ImTwitter", "EditTwitter", &wYourTwitter, 50},
      {&club::TInfo14::Instagramm, "GAcInstagramm", "ImInstagramm", "EditInstagramm", &wYourInstagram, 50},
      {&club::TInfo14::YouTube, "GAcYouTube", "ImYouTube", "EditYouTube", &wYourYouTube, 50},
  }};
  return fields;
}

TFAcc2::TFAcc2(QWidget* parent) : TModalForm(parent, kClient) {
  SetPlayClick(PlayClubClick);
  const QFont editFont = EditorFont(16, true);
  for (size_t i = 0; i < ProfileFields().size(); ++i) {
    const ProfileField& field = ProfileFields()[i];
    // Two columns of seven, 35 pixels apart.
    const int left = i < 7 ? 5 : 255;
    // Entry 9 lands at left 255, top 5 + 35 * 2 = 75. Entry 6, the lowest on the left, ends at 215
    // + 32 = 247, just above the label at 255.
    const int top = 5 + 35 * static_cast<int>(i % 7);
    Icons[i] = new TImageBox(this, QRect(left, top, 32, 32));
    Icons[i]->setObjectName(field.iconControl);
    // The change handler connected below uses ButtonOkI, which is made only after this loop, so no
    // text may be set on the edits here.
    Edits[i] = new QLineEdit(this);
    Edits[i]->setObjectName(field.editControl);
    Edits[i]->setGeometry(left + 35, top, 200, 32);
    Edits[i]->setFont(editFont);
    Edits[i]->setMaxLength(field.maxLength);
    // EditName1Change ... EditYouTubeChange.
    connect(Edits[i], &QLineEdit::textChanged, this, [this] { ButtonOkI->setEnabled(true); });
  }
  Image1 = new TImageBox(this, QRect(500, 5, 240, 290));
  Image1->setCursor(Qt::PointingHandCursor);
  connect(Image1, &TImageBox::clicked, this, &TFAcc2::Image1Click);
  Label1 = new QLabel(this);
  Label1->setGeometry(5, 255, 485, 40);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  const QFont buttonFont = CellHeightFont(QStringLiteral("Comic Sans MS"), 16, false);
  // Each button is 45 high, so tops 305, 350 and 395 stack without a gap and end at 440 of the
  // form's 450.
  auto button = [&](int top) {
    TQuzSuperButton* b = MakeSkinnedButton(this, QRect(5, top, 735, 45), buttonFont, QString(), false);
    b->SetGrayDis(true);
    return b;
  };
  ButtonOkI = button(305);
  ButtonOKF = button(350);
  ButtonCancel = button(395);
  connect(ButtonOkI, &QAbstractButton::clicked, this, &TFAcc2::ButtonOkIClick);
  connect(ButtonOKF, &QAbstractButton::clicked, this, &TFAcc2::ButtonOKFClick);
  CloseOnClick(ButtonCancel);
}

void TFAcc2::FormShow() {
  // Set up once, before the first paint; later shows keep what the player typed.
  if (firstPaint_) FormPaintSetUp();
}

// Covers a paint that comes before FormShow; whichever is first does the set-up.
void TFAcc2::paintEvent(QPaintEvent* event) {
  if (firstPaint_) FormPaintSetUp();
  TModalForm::paintEvent(event);
}

void TFAcc2::FormPaintSetUp() {
  // Cleared before the rest, so that a show or paint during the set-up does not start it again.
  firstPaint_ = false;
  const club::ClubSessionState& s = club::ClubSession();
  setWindowTitle(Text(wMyAccount));
  // The font is fitted to the label's size, so the constructor must have set the geometry already.
  Label1->setFont(FitFontToWrappedBox(EditorFont(13, true), Text(wInformationVisible), Label1->size()));
  Label1->setText(Text(wInformationVisible));
  ButtonOKF->setText(Text(wRefreshPhoto));
  ButtonOkI->setText(Text(wUpdateInfo));
  ButtonCancel->setText(Text(kCloseEditor));
  const QColor face = palette().color(QPalette::Window);
  for (size_t i = 0; i < ProfileFields().size(); ++i) {
    const ProfileField& field = ProfileFields()[i];
    QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
    // The window's colour shows through the transparent parts of the icon.
    icon.fill(face);
    QPainter(&icon).drawImage(0, 0, platform::LoadImageResource(field.icon));
    Icons[i]->SetPicture(icon);
    Edits[i]->setToolTip(Text(*field.hint));
    Edits[i]->setPlaceholderText(Text(*field.hint));
    Edits[i]->setText(FromClub(s.QuzUser.Info.*field.text));
    // setText leaves the cursor at the end, which would scroll a long text away from its
    // beginning.
    Edits[i]->setCursorPosition(0);
  }
  ShowPhoto(ProfilePhoto(s.OwnPhotoLoaded, s.OwnPhoto, s.QuzUser.Sex));
  // Filling the edits has enabled the save button.
  ButtonOkI->setEnabled(false);
  // Stays off until Image1Click has accepted a file, since the upload needs chosenPhoto_.
  ButtonOKF->setEnabled(false);
}

void TFAcc2::ShowPhoto(const QImage& photo) {
  QImage picture(240, 290, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter canvas(&picture);
  canvas.drawImage(20, 20, photo);
  // Drawn after the photo, so the frame lies over its edges.
  canvas.drawImage(0, 0, platform::LoadImageResource("GAcFrame"));
  // The painter has to let go of the picture before it is handed on.
  canvas.end();
  Image1->SetPicture(picture);
}

void TFAcc2::Image1Click() {
  PlayClick();
  const QString file = ClubChoosePhotoFile(this);
  // Cancelling keeps the photo shown and any file chosen earlier.
  if (file.isEmpty()) return;
  // Only a JPEG decodes here, whatever the file's name says.
  QImage photo;
  if (!photo.load(file, "JPEG") || photo.size() != kPhoto) {
    ClubMessage(this, Text(wPhotoFormat));
    return;
  }
  // Only the path is kept, not the decoded picture: the upload is given the path, so the file must
  // still be there when the button is pressed.
  chosenPhoto_ = file;
  ShowPhoto(photo);
  ButtonOKF->setEnabled(true);
}

void TFAcc2::ButtonOKFClick() {
  PlayClick();
  club::ClubSessionState& s = club::ClubSession();
  const std::string file = QFile::encodeName(chosenPhoto_).toStdString();
  const club::PhotoUploadServer server = club::PhotoUploadServerFromConfig();
  // Capturing by reference works because ClubRequest returns only when the work is done.
  const bool uploaded = ClubRequest([&] { return club::UploadPhoto(file, s.QuzUser.Nick, s.QuzUser.Pw, server); });
  // On failure the button stays enabled and chosenPhoto_ is kept, so the same file can be sent
  // again.
  if (!uploaded) {
    ClubMessage(this, Text(wPhotoUploadFailed));
    return;
  }
  std::optional<std::string> photo =
      ClubRequest([&] { return club::ReadPhoto(ClubAddressesNow(), s.QuzUser.Nick); });
  // The club now holds the file just sent: when reading it back fails, that
  // file is the photo, not the default picture.
  if (!photo) {
    QFile sent(chosenPhoto_);
    if (sent.open(QIODevice::ReadOnly)) photo = sent.readAll().toStdString();
  }
  // With no photo from either source the flag turns false while OwnPhoto keeps its old bytes, so
  // the flag must be checked before the bytes are used.
  s.OwnPhotoLoaded = photo.has_value();
  if (photo) s.OwnPhoto = std::move(*photo);
  ShowPhoto(ProfilePhoto(s.OwnPhotoLoaded, s.OwnPhoto, s.QuzUser.Sex));
  ButtonOKF->setEnabled(false);
}

void TFAcc2::ButtonOkIClick() {
  PlayClick();
  club::ClubSessionState& s = club::ClubSession();
  // Filled from every edit box, changed or not, so the whole record is sent each time. ToClub
  // comes first because BlankRecordMarks works on the converted bytes.
  club::TInfo14 info;
  for (size_t i = 0; i < ProfileFields().size(); ++i)
    info.*ProfileFields()[i].text = club::BlankRecordMarks(ToClub(Edits[i]->text()));
  const bool saved =
      ClubRequest([&] { return club::SaveInfo(ClubClient(), ClubAddressesNow(), s.QuzUser.Nick, info); });
  // A failed save says nothing: the button stays for another try.
  if (!saved) return;
  // The next change in an edit box enables it again.
  ButtonOkI->setEnabled(false);
  club::TInfo14 read;
  ClubRequest([&] { club::ReadInfo(ClubClient(), ClubAddressesNow(), s.QuzUser.Nick, read); });
  s.QuzUser.Info = read;
}

}  // namespace vellory
