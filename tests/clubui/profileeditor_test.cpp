/*
 * Drives the profile editor against a running club server, with an FTP server over the same photo
 * folder where photos are sent. Texts go from the edits through ButtonOkI to the club and into the
 * session's Info. A photo goes from the file picked on Image1 through ButtonOKF to the FTP server,
 * and is then read back through the club's photo address into OwnPhoto. Each button is enabled
 * only while there is something to send, and stays enabled when sending fails. The base fixture's
 * hooks supply the chosen file and collect the messages.
 */
#include <gtest/gtest.h>

#include "clubui_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <fstream>
#include <functional>
#include <memory>

#include "club/club_test_support.h"
#include "club/profile.h"
#include "clubui/profileeditor.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "support/ftp_server.h"

namespace vellory::testing {

// profilepages_test.cpp
bool ShowsPhoto(const QImage& picture, QPoint at, const QImage& photo);
// These are declared outside the unnamed namespace on purpose: inside it they would be different
// functions, local to this file, and the program would not link.
void SendClick(QWidget* widget);
void TypeText(QWidget* widget, const QString& text);

namespace {

// Every test starts with Ann joined and logged in as the program's member, using the password
// "Ann-pw".
class ProfileEditorTest : public ClubWindowTest {
 protected:
  void SetUp() override {
    ClubWindowTest::SetUp();
    // The account has to exist before BecomeMember can log in with it.
    Join("Ann");
    BecomeMember("Ann");
  }

  // The editor as the player first sees it.
  std::unique_ptr<TFAcc2> ShowEditor() {
    // Showing only queues part of the work, so the pending events are run before a test looks at
    // the window.
    auto editor = std::make_unique<TFAcc2>();
    editor->show();
    QApplication::processEvents();
    return editor;
  }

  // Writes a one-colour picture and returns its path. The format argument decides the encoding,
  // not the ending of the name, so a PNG can be stored under a .jpg name.
  QString SavePicture(const QString& name, QSize size, const char* format, QColor colour = QColor(0, 128, 0)) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = files_.filePath(name);
    EXPECT_TRUE(picture.save(path, format, 100)) << name.toStdString();
    return path;
  }

  // The FTP server behind the photo folder of the club server, which lets in
  // the member with its own nick and password (`password`).
  void StartPhotoServer(const std::string& password = "Ann-pw") {
    ASSERT_TRUE(PyFtpServer::Available()) << PyFtpServer::kPython << " cannot import pyftpdlib";
    // A second call replaces the running server: the new one is created first, then the old one is
    // destroyed, and uploads are pointed at the new port.
    ftp_ = std::make_unique<PyFtpServer>((server_->dir() / "photos").string(), "Ann", password);
    ASSERT_TRUE(ftp_->Running());
    PointPhotoUploadsAt(ftp_->port());
  }

  // The photo is drawn at 20, 20 inside its frame and is 200x250, so its centre is at 20 + 100, 20
  // + 125.
  static QColor PhotoCentre(const TFAcc2& editor) { return editor.Image1->Picture().pixelColor(120, 145); }

  // Pictures to choose from live apart from the server's photo folder, so a file found there can
  // only have come from an upload.
  QTemporaryDir files_;
  std::unique_ptr<PyFtpServer> ftp_;
};

TEST_F(ProfileEditorTest, SetUpFillsTheFieldsAndLeavesBothActionButtonsDisabled) {
  club::ClubSessionState& s = club::ClubSession();
  s.QuzUser.Info.Name1 = "Ann";
  // The session keeps texts as code page 1251 bytes, while the edits show Unicode.
  s.QuzUser.Info.About = "\xEF\xF0\xE8\xE2\xE5\xF2";  // "привет" in code page 1251
  s.QuzUser.Info.YouTube = "yt/ann";
  Words().LanguageIndex = 1;
  auto editor = ShowEditor();
  EXPECT_EQ(editor->size(), QSize(745, 450));
  EXPECT_EQ(editor->windowTitle(), "Мой аккаунт");
  EXPECT_EQ(editor->Edits[0]->text(), "Ann");
  EXPECT_EQ(editor->Edits[2]->text(), "привет");
  EXPECT_EQ(editor->Edits[13]->text(), "yt/ann");
  EXPECT_EQ(editor->Edits[13]->objectName(), "EditYouTube");
  EXPECT_EQ(editor->Edits[10]->toolTip(), "Ваш страничка в FaceBook`е");
  EXPECT_EQ(editor->Edits[7]->geometry(), QRect(290, 5, 200, 32));
  EXPECT_EQ(editor->Icons[6]->geometry(), QRect(5, 215, 32, 32));
  EXPECT_EQ(editor->ButtonCancel->text(), "Закрыть");
  EXPECT_EQ(editor->ButtonOkI->text(), "Обновить информацию");
  EXPECT_EQ(editor->Label1->text(), "Эта информация может быть видна другим членам клуба");
  // A woman without a photo.
  EXPECT_TRUE(ShowsPhoto(editor->Image1->Picture(), {20, 20}, platform::LoadImageResource("GAcNoF")));
  // Filling the fields from the session must not count as an edit by the player.
  EXPECT_FALSE(editor->ButtonOkI->isEnabled());
  EXPECT_FALSE(editor->ButtonOKF->isEnabled());
  // Later paints and shows keep the set-up (and what the player typed).
  editor->hide();
  // A second show must not run the set-up again in a way that enables a button or gives a message.
  editor->show();
  editor->repaint();
  EXPECT_FALSE(editor->ButtonOkI->isEnabled());
  EXPECT_FALSE(editor->ButtonOKF->isEnabled());
  EXPECT_EQ(messages_, QStringList());
  editor->ButtonCancel->click();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_FALSE(editor->ButtonOkI->isEnabled());
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(club::ClubSession().QuzUser.Info.Name1, "Ann");
}

TEST_F(ProfileEditorTest, EditsTakeUpToTheirMaximumLength) {
  auto editor = ShowEditor();
  TypeText(editor->Edits[0], QString(25, 'a'));
  EXPECT_EQ(editor->Edits[0]->text(), QString(20, 'a'));
  TypeText(editor->Edits[10], QString(65, 'f'));
  EXPECT_EQ(editor->Edits[10]->text(), QString(60, 'f'));
  EXPECT_TRUE(editor->ButtonOkI->isEnabled());
  // The limits in the order of Edits; the two typed above, 20 and 60, are entries 0 and 10.
  const int lengths[14] = {20, 20, 50, 20, 50, 50, 50, 50, 50, 50, 60, 50, 50, 50};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(editor->Edits[i]->maxLength(), lengths[i]) << i;
}

TEST_F(ProfileEditorTest, PhotosOtherThanA200By250JpegAreRefused) {
  auto editor = ShowEditor();
  const QImage before = editor->Image1->Picture();
  QFile text(files_.filePath("notes.jpg"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture at all");
  text.close();
  // In order: one pixel too tall, width and height swapped, the right size but PNG, PNG data under
  // a .jpg name, and plain text under a .jpg name. The last two show that the content is checked
  // and not just the name.
  const QString refused[] = {
      SavePicture("tall.jpg", {200, 251}, "JPEG"),
      SavePicture("wide.jpg", {250, 200}, "JPEG"),
      SavePicture("right-size.png", {200, 250}, "PNG"),
      SavePicture("png-named.jpg", {200, 250}, "PNG"),
      text.fileName(),
  };
  for (const QString& file : refused) {
    SCOPED_TRACE(file.toStdString());
    // Cleared for each file, so the comparison proves exactly one message per refusal.
    messages_.clear();
    chosenFile_ = file;
    editor->Image1Click();
    EXPECT_EQ(messages_, QStringList{"The photo must be in jpg format 200x250 pixels in size!"});
    EXPECT_FALSE(editor->ButtonOKF->isEnabled());
    EXPECT_EQ(editor->Image1->Picture(), before);
  }
  // A cancelled dialog says nothing.
  messages_.clear();
  // An empty path is how the dialog hook reports a cancel.
  chosenFile_.clear();
  editor->Image1Click();
  EXPECT_EQ(messages_, QStringList());
}

TEST_F(ProfileEditorTest, AGoodPhotoIsUploadedByteForByteAndShown) {
  StartPhotoServer();
  auto editor = ShowEditor();
  const QString good = SavePicture("me.jpg", {200, 250}, "JPEG", QColor(0, 0, 200));
  chosenFile_ = good;
  SendClick(editor->Image1);
  EXPECT_TRUE(editor->ButtonOKF->isEnabled());
  // JPEG is lossy, so the colour may be a few steps off the 200 it was saved with.
  EXPECT_NEAR(PhotoCentre(*editor).blue(), 200, 3);
  // A later refused choice keeps the good one for the upload.
  chosenFile_ = SavePicture("wide.jpg", {250, 200}, "JPEG");
  editor->Image1Click();
  EXPECT_TRUE(editor->ButtonOKF->isEnabled());
  EXPECT_EQ(editor->ChosenPhoto(), good);
  messages_.clear();

  // The shown picture is wiped first, so a blue centre after the upload proves that the editor
  // drew the photo anew.
  editor->Image1->SetPicture(QImage());
  editor->ButtonOKF->click();
  QFile file(good);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The club's photo file is named after the member's nick. Comparing whole files would catch a
  // picture that was encoded again on the way.
  QFile stored(QString::fromStdString((server_->dir() / "photos" / "Ann.jpg").string()));
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_EQ(stored.readAll(), bytes);
  const club::ClubSessionState& s = club::ClubSession();
  EXPECT_TRUE(s.OwnPhotoLoaded);
  EXPECT_EQ(QByteArray::fromStdString(s.OwnPhoto), bytes);
  // Shown again from the download, in its frame.
  EXPECT_NEAR(PhotoCentre(*editor).blue(), 200, 3);
  // Pixel 5, 5 lies outside the photo, which begins at 20, 20, so it must come from the frame.
  EXPECT_EQ(editor->Image1->Picture().pixelColor(5, 5), platform::LoadImageResource("GAcFrame").pixelColor(5, 5));
  EXPECT_FALSE(editor->ButtonOKF->isEnabled());
  EXPECT_EQ(messages_, QStringList());
}

// The club holds the file just sent: when reading it back fails, the editor
// keeps showing that photo rather than the default picture.
TEST_F(ProfileEditorTest, AGoodUploadWhoseReadBackFailsKeepsTheSentPhoto) {
  StartPhotoServer();
  auto editor = ShowEditor();
  const QString good = SavePicture("me.jpg", {200, 250}, "JPEG", QColor(0, 0, 200));
  chosenFile_ = good;
  SendClick(editor->Image1);
  RefusingPort refusing;
  club::ClubAddresses noPhotos = addresses_;
  // Only the address photos are read from is changed, to a port that refuses connections. The
  // upload goes to the FTP server and still succeeds.
  noPhotos.Photo = EncodeText(refusing.Address("/photo/"), Config().ClubKey);
  ClubWindowsUi().Addresses = [&] { return noPhotos; };
  editor->ButtonOKF->click();
  QFile file(good);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const club::ClubSessionState& s = club::ClubSession();
  EXPECT_TRUE(s.OwnPhotoLoaded);
  // With no download to take them from, the bytes in the session must be those of the chosen file.
  EXPECT_EQ(QByteArray::fromStdString(s.OwnPhoto), file.readAll());
  EXPECT_NEAR(PhotoCentre(*editor).blue(), 200, 3);
  EXPECT_FALSE(editor->ButtonOKF->isEnabled());
  EXPECT_EQ(messages_, QStringList());
}

TEST_F(ProfileEditorTest, AFailedUploadSaysSoAndKeepsTheButton) {
  const struct {
    const char* why;
    std::function<void()> prepare;
  } failures[] = {
      {"the photo server is down", [&] { ftp_.reset(); }},
      // The editor logs in as the member: a server that knows another
      // password for Ann refuses it.
      {"the member's password is refused", [&] { StartPhotoServer("other-pw"); }},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.why);
    // Each case begins with a working server and a chosen photo; prepare then breaks the server
    // just before the upload.
    StartPhotoServer();
    auto editor = ShowEditor();
    chosenFile_ = SavePicture("me.jpg", {200, 250}, "JPEG");
    editor->Image1Click();
    f.prepare();
    // The language changes after the editor was opened, so the Russian message shows that its text
    // is looked up when it is given.
    Words().LanguageIndex = 1;
    messages_.clear();
    editor->ButtonOKF->click();
    EXPECT_EQ(messages_, QStringList{"Не удалось загрузить фото на сервер!"});
    EXPECT_TRUE(editor->ButtonOKF->isEnabled());
    EXPECT_FALSE(club::ClubSession().OwnPhotoLoaded);
    EXPECT_FALSE(std::filesystem::exists(server_->dir() / "photos" / "Ann.jpg"));
  }
}

TEST_F(ProfileEditorTest, SavedTextsHaveRecordMarksBlankedAndAreReadBack) {
  auto editor = ShowEditor();
  // The marks "$" and "~" each become one space. Here the two blanks and the space already typed
  // make three between "50" and "&".
  TypeText(editor->Edits[2], "50$~ & more");
  editor->Edits[0]->setText("Анна");
  editor->Edits[5]->setText("~site$");
  ASSERT_TRUE(editor->ButtonOkI->isEnabled());
  editor->ButtonOkI->click();
  EXPECT_FALSE(editor->ButtonOkI->isEnabled());
  const club::TInfo14& info = club::ClubSession().QuzUser.Info;
  EXPECT_EQ(info.About, "50   & more");
  // "Анна" in code page 1251, one byte per letter.
  EXPECT_EQ(info.Name1, "\xC0\xED\xED\xE0");
  EXPECT_EQ(info.WebSite, " site ");
  // What the club keeps.
  club::TInfo14 stored;
  // Read directly from the club, so the check does not rest on the editor's own copy in the
  // session.
  ASSERT_TRUE(club::ReadInfo(*client_, addresses_, "Ann", stored));
  EXPECT_EQ(stored, info);
  EXPECT_EQ(messages_, QStringList());
}

TEST_F(ProfileEditorTest, AFailedSaveSaysNothingAndKeepsTheButton) {
  club::ClubSession().QuzUser.Info.Name1 = "Ann";
  auto editor = ShowEditor();
  TypeText(editor->Edits[0], "e");
  RefusingPort dead;
  ASSERT_GT(dead.port(), 0);
  // The address hook returns this member at each call, so changing it now redirects an editor that
  // is already open.
  addresses_ = AddressesAt(dead.port());
  editor->ButtonOkI->click();
  EXPECT_TRUE(editor->ButtonOkI->isEnabled());
  EXPECT_EQ(messages_, QStringList());
  // A failed save must leave the session's profile as it was, without the typed letter.
  EXPECT_EQ(club::ClubSession().QuzUser.Info.Name1, "Ann");
}

}  // namespace
}  // namespace vellory::testing
