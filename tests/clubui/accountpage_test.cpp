/*
 * Drives the account page of the club window through its edits, boxes and buttons, and checks what
 * it shows, what the shared club session holds and what reaches the server. A test prepares the
 * session first and then calls Open, because opening fills the form from the session and may clear
 * parts of it. Lamps are recognised by the colour of a single pixel in the painted picture. The
 * parameterised suites run one body over a table of fields, typed keys, login paths or server
 * states.
 */
#include "clubui/accountpage.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <memory>

#include "club/account.h"
#include "club/protocol/codec.h"
#include "clubui/clubwindow.h"
#include "clubui/flags.h"
#include "clubui_fixture.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"

namespace vellory::testing {
namespace {

// Top left corners of the lamps in the page's picture; LampAt adds the offset to their middle.
const QPoint kNickLamp(180, 91), kCityLamp(410, 91), kPasswordLamp(180, 165), kEMailLamp(410, 165);

class AccountPageTest : public ClubWindowTest {
 protected:
  void SetUp() override {
    ClubWindowTest::SetUp();
    // The window only reads and writes files below or beside this folder, so it has to exist
    // before a test stores a user file.
    ASSERT_TRUE(QDir().mkpath(ClubProgramFolder()));
  }

  // Set up the session and any server change before this call, since the opening data is read
  // here, ahead of show. The returned page belongs to window_: another Open or the end of the test
  // destroys it.
  AccountPage& Open(bool openedForNewGame = false) {
    window_ = std::make_unique<TFAcc1>(openedForNewGame);
    window_->ReadOpeningData();
    window_->show();
    return *window_->TabSheet1;
  }

  // Types as the keyboard does: a key press with the character's text for
  // each character (QTest's typing cannot send letters beyond Latin-1).
  static void Type(QWidget* edit, const QString& text) {
    for (const QChar c : text) {
      // The line edit knows backspace by its key code, while other characters are taken from the
      // event's text, so an unknown key is enough for them.
      const int key = c == '\b' ? Qt::Key_Backspace : Qt::Key_unknown;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(edit, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(edit, &release);
    }
  }

  // Sends the event straight to the widget with no button held. The real pointer does not move, so
  // the result does not depend on where it stands.
  static void MoveMouseOver(QWidget* widget) {
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), widget->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
  }

  // The lamp (1 red, 2 yellow, 3 green) whose middle shows at `place` of a
  // picture; 0 for none.
  static int LampAt(const QImage& picture, QPoint place) {
    // The order fixes the result: the index plus one gives 1 for red, 2 for yellow and 3 for
    // green.
    static const char* const lamps[] = {"LampR24", "LampY24", "LampG24"};
    // The middle of a 24 pixel lamp: for the nick lamp at (180, 91) this reads (192, 103). The
    // colours must match exactly, so the picture has to be painted unscaled.
    const QRgb shown = picture.pixel(place + QPoint(12, 12));
    for (int i = 0; i < 3; ++i)
      if (platform::LoadImageResource(lamps[i]).pixel(12, 12) == shown) return i + 1;
    return 0;
  }
  int PageLamp(QPoint place) const { return LampAt(window_->TabSheet1->Picture()->Picture(), place); }
  // The status lamp starts 24 pixels from the left edge of the icon's picture.
  int StatusLamp() const { return LampAt(window_->ImageIco->Picture(), QPoint(24, 0)); }

  // A form every rule accepts.
  void FillValidForm(AccountPage& page, const QString& nick = "hunter") {
    // Country and sex are not touched, because opening already leaves a valid choice in them.
    // Tests rely on these very values later, such as "hunter" and "secret1" in the login request.
    page.Edit1->setText(nick);
    page.Edit2->setText("secret1");
    page.Edit4->setText("Paris");
    page.Edit5->setText("ann@x.no");
  }

  QString UserFile() const { return club::UserFilePath(ClubProgramFolder()); }

  std::unique_ptr<TFAcc1> window_;
};

// ---- Fields, lamps and the buttons they allow ----

struct FieldCase {
  const char* name;
  int edit;  // 1 nick, 2 password, 4 city, 5 e-mail
  const char* text;
  int lamp;
  // Creating needs all the fields to pass, logging in only the nick and the password, so the two
  // flags differ for a bad city or e-mail.
  bool canCreate;
  bool canLogIn;
};
// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class AccountFieldTest : public AccountPageTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(AccountFieldTest, LampAndButtons) {
  const FieldCase& c = GetParam();
  AccountPage& page = Open();
  FillValidForm(page);
  // From a form known to be valid, any button that goes off does so because of the one field
  // changed next.
  ASSERT_TRUE(page.Button1->isEnabled());
  // Both arrays are indexed by the number in the edit's name, so the unused places 0 and 3 are
  // padded. Edit3 shows the country and is no case here.
  QLineEdit* const edits[] = {nullptr, page.Edit1, page.Edit2, nullptr, page.Edit4, page.Edit5};
  const QPoint lamps[] = {{}, kNickLamp, kPasswordLamp, {}, kCityLamp, kEMailLamp};
  // setText does not pass through key presses, so texts that typing would filter can still be
  // judged by the lamp.
  edits[c.edit]->setText(QString::fromUtf8(c.text));
  EXPECT_EQ(PageLamp(lamps[c.edit]), c.lamp);
  EXPECT_EQ(page.Button1->isEnabled(), c.canCreate);
  EXPECT_EQ(page.Button2->isEnabled(), c.canLogIn);
}

// Red blocks a button and yellow does not: the Cyrillic city gives lamp 2 and leaves both usable.
// A bad nick or password turns both buttons off, a bad city or e-mail only the one that creates.
// The e-mail needs an '@' with something on either side, so "a@b" passes while "@ab" and "ab@"
// fail.
INSTANTIATE_TEST_SUITE_P(
    Edges, AccountFieldTest,
    ::testing::Values(FieldCase{"NickOfOneCharacter", 1, "h", 1, false, false},
                      FieldCase{"NickOfTwelve", 1, "abcdefghijkl", 3, true, true},
                      FieldCase{"CyrillicNick", 1, "охотник", 1, false, false},
                      FieldCase{"NickWithBlank", 1, "big ben", 1, false, false},
                      FieldCase{"EmptyNick", 1, "", 1, false, false},
                      FieldCase{"CyrillicCity", 4, "Москва", 2, true, true},
                      FieldCase{"CityOfOneCharacter", 4, "X", 1, false, true},
                      FieldCase{"PasswordOfThree", 2, "abc", 1, false, false},
                      FieldCase{"PasswordOfFour", 2, "ab12", 3, true, true},
                      FieldCase{"PasswordOfTwelve", 2, "abcdef123456", 3, true, true},
                      FieldCase{"ThreeLetterEMail", 5, "a@b", 3, true, true},
                      FieldCase{"EMailStartingWithAt", 5, "@ab", 1, false, true},
                      FieldCase{"EMailEndingWithAt", 5, "ab@", 1, false, true},
                      FieldCase{"EMailWithoutAt", 5, "abc", 1, false, true},
                      // No code page 1251 form: it would travel as "?".
                      FieldCase{"CityInChinese", 4, "北京", 1, false, true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(AccountPageTest, FieldChangesReachTheRecordInTheRecordsCodePage) {
  AccountPage& page = Open();
  FillValidForm(page);
  page.Edit4->setText("Москва");
  const club::TQuzUser& u = club::ClubSession().QuzUser;
  EXPECT_EQ(u.Nick, "hunter");
  EXPECT_EQ(u.Pw, "secret1");
  // The cipher follows the password with each change, so a later save of the user file finds it up
  // to date.
  EXPECT_EQ(DecodeText(u.PwC, Config().ClubKey), "secret1");
  // The edit holds Unicode, but the record keeps the city in code page 1251.
  EXPECT_EQ(u.City, club::Utf8ToCp1251("Москва"));
  EXPECT_EQ(u.EMail, "ann@x.no");
}

struct TypingCase {
  const char* name;
  int edit;
  const char* typed;
  // What is left in the edit after the filter; the lamp is judged on this text, not on what was
  // typed.
  const char* shown;
  int lamp;
};
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class AccountTypingTest : public AccountPageTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(AccountTypingTest, Filter) {
  const TypingCase& c = GetParam();
  AccountPage& page = Open();
  QLineEdit* const edits[] = {nullptr, page.Edit1, page.Edit2, nullptr, page.Edit4, page.Edit5};
  const QPoint lamps[] = {{}, kNickLamp, kPasswordLamp, {}, kCityLamp, kEMailLamp};
  // Opening may have put a text into the edit, which would mix with the typed one.
  edits[c.edit]->clear();
  Type(edits[c.edit], QString::fromUtf8(c.typed));
  EXPECT_EQ(edits[c.edit]->text(), QString::fromUtf8(c.shown));
  EXPECT_EQ(PageLamp(lamps[c.edit]), c.lamp);
}

// Password and e-mail drop Cyrillic letters, so "ab1дж2" leaves "ab12". The nick lets them in and
// shows red instead, and the city accepts them with yellow. The literal "ab\x16" ends before "cd"
// because c and d are hex digits and would otherwise become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Keys, AccountTypingTest,
    ::testing::Values(TypingCase{"CyrillicIntoPassword", 2, "ab1дж2", "ab12", 3},
                      TypingCase{"CyrillicIntoEMail", 5, "a@яb", "a@b", 3},
                      TypingCase{"CyrillicIntoNick", 1, "huntж", "huntж", 1},
                      TypingCase{"CyrillicIntoCity", 4, "Омск", "Омск", 2},
                      TypingCase{"BlankAndHashIntoNick", 1, "ab #cd", "abcd", 3},
                      TypingCase{"ControlCharacterIntoNick", 1, "ab\x16" "cd", "abcd", 3},
                      TypingCase{"BackspacePasses", 1, "abcx\b", "abc", 3},
                      TypingCase{"CharacterWithoutCodePageForm", 4, "Rome北", "Rome", 3}),
    [](const auto& c) { return std::string(c.param.name); });

// Text from an input method arrives as a commit string and not as key presses, so a filter on keys
// alone would miss it. The e-mail must refuse the letter and the city must take it, as when
// typing.
TEST_F(AccountPageTest, ComposedCharactersPassTheSameFilter) {
  AccountPage& page = Open();
  page.Edit5->setText("a@b");
  page.Edit4->setText("Lyon");
  for (QLineEdit* edit : {page.Edit5, page.Edit4}) {
    QInputMethodEvent composed;
    composed.setCommitString("ё");
    QCoreApplication::sendEvent(edit, &composed);
  }
  EXPECT_EQ(page.Edit5->text(), "a@b");
  EXPECT_EQ(page.Edit4->text(), "Lyonё");
}

TEST_F(AccountPageTest, HidePasswordMasksWithHashes) {
  AccountPage& page = Open();
  page.Edit2->setText("abcd");
  EXPECT_TRUE(page.CheckBox1->isChecked());
  // displayText gives what the edit shows, while text() would return the password whether masked
  // or not.
  EXPECT_EQ(page.Edit2->displayText(), "####");
  page.CheckBox1->click();
  EXPECT_EQ(page.Edit2->displayText(), "abcd");
}

// ---- Opening ----

TEST_F(AccountPageTest, OpeningLoggedOutKeepsOnlyNickAndPasswordOfTheRecord) {
  // What a refused start-up login could leave: only the nick and password
  // came from the user file.
  club::TQuzUser& u = club::ClubSession().QuzUser;
  // u refers to the session's own record, so the checks after Open see what the page did to it.
  u = ValidMember("stored", "kept1");
  AccountPage& page = Open();
  EXPECT_EQ(u.Nick, "stored");
  EXPECT_EQ(u.Pw, "kept1");
  EXPECT_EQ(u.City, "");
  EXPECT_EQ(u.EMail, "");
  // The code is the continent, a dash and the place in its country list with three digits; "1-001"
  // is entry 1 of continent 1.
  EXPECT_EQ(u.Country2, "1-001");
  EXPECT_EQ(u.Country1, "Russia");
  EXPECT_EQ(u.Sex, "M");
  EXPECT_EQ(page.Edit1->text(), "stored");
  EXPECT_EQ(page.Edit3->text(), "Russia");
  // This date stands for a member without a registration date.
  EXPECT_EQ(page.Edit6->text(), "00.00.0000");
  EXPECT_EQ(page.ComboBox2->currentText(), "Russia");
  EXPECT_FALSE(page.Edit3->isEnabled());
  EXPECT_FALSE(page.CheckBox2->isEnabled());
  EXPECT_EQ(page.Button2->text(), "Login to account");
  EXPECT_FALSE(page.Button3->isEnabled());
  EXPECT_FALSE(page.Button4->isEnabled());
  EXPECT_EQ(StatusLamp(), 1);
  EXPECT_EQ(PageLamp(kNickLamp), 3);
  EXPECT_EQ(PageLamp(kPasswordLamp), 3);
  EXPECT_EQ(PageLamp(kCityLamp), 1);
  EXPECT_EQ(PageLamp(kEMailLamp), 1);
}

// The member count line: red text centred below the frame, only when the
// count was read.
class AccountMemberCountTest : public AccountPageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AccountMemberCountTest, ShownOnlyWhenRead) {
  const bool serverUp = GetParam();
  // The count is read while the window opens, so the server has to be gone before Open.
  if (!serverUp) {
    ASSERT_EQ(server_->Stop(), "");
  }
  AccountPage& page = Open();
  EXPECT_EQ(club::ClubSession().MemberCountRead, serverUp);
  const QImage picture = page.Picture()->Picture();
  int red = 0;
  // Counts the pixels of pure red in a band 500 wide and 24 high where the line is drawn. Smoothed
  // edges of letters do not match, so the test asks for more than 20 and not for an exact number.
  for (int y = 420; y < 444; ++y)
    for (int x = 100; x < 600; ++x) red += picture.pixel(x, y) == qRgb(255, 0, 0);
  // Compares two truth values: with the server down, the band must stay at 20 or below.
  EXPECT_EQ(red > 20, serverUp) << red;
}

INSTANTIATE_TEST_SUITE_P(Server, AccountMemberCountTest, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "Up" : "Down"; });

// FormFilling is set by opening and lifted by the first mouse move over the picture. Until then
// any change counts as the page filling itself, even the typed "x". Afterwards Save reacts to the
// nick or password but not to the city, which the user file does not hold.
TEST_F(AccountPageTest, ProgrammaticFillingDoesNotEnableSaveButTypingAfterAMouseMoveDoes) {
  club::ClubSession().QuzUser.Nick = "stored";
  club::ClubSession().QuzUser.Pw = "kept1";
  AccountPage& page = Open();
  ASSERT_EQ(page.Edit1->text(), "stored");
  EXPECT_TRUE(page.FormFilling());
  Type(page.Edit1, "x");
  EXPECT_FALSE(page.Button3->isEnabled()) << "nobody has moved the mouse yet";

  MoveMouseOver(page.Picture());
  EXPECT_FALSE(page.FormFilling());
  Type(page.Edit4, "Rome");
  EXPECT_FALSE(page.Button3->isEnabled()) << "the city is not part of the user file";
  Type(page.Edit2, "2");
  EXPECT_TRUE(page.Button3->isEnabled());
}

// ---- Country, continent, sex ----

TEST_F(AccountPageTest, ContinentChangeResetsTheCountryToUnknown) {
  AccountPage& page = Open();
  // Index 2 is the third continent, so the country code begins with 3.
  page.ComboBox1->setCurrentIndex(2);
  // The handlers are called by hand in this test, because setCurrentIndex does not send the signal
  // Qt keeps for a choice made by the user.
  page.ComboBox1Change();
  const club::TQuzUser& u = club::ClubSession().QuzUser;
  EXPECT_EQ(u.Country2, "3-000");
  EXPECT_EQ(u.Country1, "Unknown");
  EXPECT_EQ(page.Edit3->text(), "Unknown");
  // "Unknown" at place 0 is counted too, so the countries of this continent run from 1 to 35.
  EXPECT_EQ(page.ComboBox2->count(), 36);
  EXPECT_EQ(page.ComboBox2->currentIndex(), 0);

  page.ComboBox2->setCurrentIndex(31);
  page.ComboBox2Change();
  // Place 31 is padded to three digits after the continent: "3-031".
  EXPECT_EQ(u.Country2, "3-031");
  EXPECT_EQ(u.Country1, "S.V._Grenadines");
  EXPECT_EQ(page.Edit3->text(), "S.V._Grenadines");

  page.ComboBox3->setCurrentIndex(1);
  page.ComboBox3Change();
  EXPECT_EQ(u.Sex, "W");
}

TEST_F(AccountPageTest, CountryListCarriesTheContinentsFlags) {
  // Without a login, opening would reset the country to "1-001" and the list would be that of
  // another continent.
  club::ClubSession().ClubState = club::kLoggedIn;
  club::ClubSession().QuzUser.Country2 = "6-054";
  AccountPage& page = Open();
  // Places 0 to 54 make 55 entries, so code "6-054" is the last one.
  ASSERT_EQ(page.ComboBox2->count(), 55);
  EXPECT_EQ(page.ComboBox2->currentText(), "Zimbabwe");
  const QImage flag = page.ComboBox2->itemData(54, Qt::DecorationRole).value<QImage>();
  ASSERT_EQ(flag.size(), QSize(14, 12));
  const QImage expected = FlagPicture(6, 54);
  // Two points in different parts of the flag tell it from another flag better than one would.
  for (QPoint p : {QPoint(3, 3), QPoint(10, 8)}) EXPECT_EQ(flag.pixel(p), expected.pixel(p));
}

// ---- Creating an account ----

TEST_F(AccountPageTest, CreatingAnAccountLogsTheNewMemberIn) {
  AccountPage& page = Open();
  FillValidForm(page, "newbie");
  page.Edit4->setText("Москва");
  page.Button1->click();
  // Later checks make sense only after a success, so any other message ends the test here.
  ASSERT_EQ(messages_, QStringList{"Your account has been successfully created!"});
  const club::ClubSessionState& s = club::ClubSession();
  EXPECT_EQ(s.ClubState, club::kLoggedIn);
  EXPECT_EQ(s.QuzUser.DateR, QDate::currentDate().toString("dd.MM.yyyy").toStdString());
  EXPECT_EQ(s.QuzUser.City, club::Utf8ToCp1251("Москва")) << "read back from the club";
  EXPECT_EQ(s.QuzUser.R01, "xxx");
  // The login that follows creation replaces the record, so this shows that the password's cipher
  // outlives the replacement.
  EXPECT_EQ(DecodeText(s.QuzUser.PwC, Config().ClubKey), "secret1");
  EXPECT_TRUE(s.MemberCountRead);
  EXPECT_GE(s.MemberCount, 1);
  EXPECT_TRUE(s.GameRecordRead);
  EXPECT_FALSE(s.OwnPhotoLoaded);
  EXPECT_FALSE(page.Edit1->isEnabled());
  EXPECT_FALSE(page.Button1->isEnabled());
  EXPECT_EQ(page.Button2->text(), "Sign out");
  EXPECT_EQ(page.Edit6->text(), QDate::currentDate().toString("dd.MM.yyyy"));
  // 2 is yellow, the lamp of a member who is logged in without a rated game armed.
  EXPECT_EQ(StatusLamp(), 2);

  // The club knows the member now.
  club::TQuzUser read;
  // A separate read with nick and password, independent of what the page put into the session.
  EXPECT_TRUE(club::ReadUser(*client_, addresses_, "newbie", "secret1", read));
}

TEST_F(AccountPageTest, CreatingATakenNickStaysLoggedOut) {
  Join("taken");
  AccountPage& page = Open();
  FillValidForm(page, "taken");
  page.Button1->click();
  EXPECT_EQ(messages_, QStringList{"The club already has a player with the same Nick!"});
  EXPECT_EQ(club::ClubSession().ClubState, club::kLoggedOut);
  // A refused creation must not leave today's date in the record, as that would look like a
  // registered member.
  EXPECT_EQ(club::ClubSession().QuzUser.DateR, "00.00.0000");
  EXPECT_TRUE(page.Button1->isEnabled());
}

TEST_F(AccountPageTest, CreatingWithTheServerDownFails) {
  AccountPage& page = Open();
  FillValidForm(page);
  // Stopped only after opening, so the creation itself is what fails.
  ASSERT_EQ(server_->Stop(), "");
  page.Button1->click();
  EXPECT_EQ(messages_, QStringList{"Could not create account!"});
  EXPECT_EQ(club::ClubSession().ClubState, club::kLoggedOut);
  EXPECT_EQ(club::ClubSession().QuzUser.DateR, "00.00.0000");
  EXPECT_EQ(page.Edit1->text(), "hunter") << "the form keeps what was entered";
}

// ---- Logging in and out ----

TEST_F(AccountPageTest, LoggingInReadsTheMembersRecords) {
  Join("ann");
  AccountPage& page = Open();
  page.Edit1->setText("ann");
  // The password belonging to a member made with Join: the nick followed by "-pw".
  page.Edit2->setText("ann-pw");
  page.Button2->click();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
  const club::ClubSessionState& s = club::ClubSession();
  EXPECT_EQ(s.ClubState, club::kLoggedIn);
  EXPECT_EQ(s.QuzUser.City, "Oslo");
  // Entry 35 of continent 1, which the page shows as "Norway" in both the edit and the list.
  EXPECT_EQ(s.QuzUser.Country2, "1-035");
  EXPECT_EQ(DecodeText(s.QuzUser.PwC, Config().ClubKey), "ann-pw");
  EXPECT_TRUE(s.GameRecordRead);
  EXPECT_TRUE(s.MemberCountRead);
  EXPECT_EQ(page.Edit3->text(), "Norway");
  EXPECT_EQ(page.ComboBox2->currentText(), "Norway");
  // Index 1 is "W", the sex in this member's record.
  EXPECT_EQ(page.ComboBox3->currentIndex(), 1);
  EXPECT_EQ(page.Edit6->text(), "14.12.2019");
  EXPECT_EQ(page.Button2->text(), "Sign out");
  EXPECT_EQ(StatusLamp(), 2);
}

struct LoginFailureCase {
  const char* name;
  bool serverDown;
};
void PrintTo(const LoginFailureCase& c, std::ostream* os) { *os << c.name; }

class AccountLoginFailureTest : public AccountPageTest, public ::testing::WithParamInterface<LoginFailureCase> {};

TEST_P(AccountLoginFailureTest, SaysSoAndStaysLoggedOut) {
  Join("ann");
  AccountPage& page = Open();
  // Set to true beforehand, so the false below proves that a failed login clears it.
  club::ClubSession().MemberCountRead = true;
  page.Edit1->setText("ann");
  page.Edit2->setText("wrong-pw");
  if (GetParam().serverDown) {
    ASSERT_EQ(server_->Stop(), "");
  }
  page.Button2->click();
  // A refusal and a dead server give the player the same message.
  EXPECT_EQ(messages_, QStringList{"Login failed!"});
  EXPECT_EQ(club::ClubSession().ClubState, club::kLoggedOut);
  EXPECT_FALSE(club::ClubSession().MemberCountRead);
  EXPECT_FALSE(club::ClubSession().GameRecordRead);
  EXPECT_TRUE(page.Edit1->isEnabled());
  // The nick stays in the record, so the player can correct the password and try again.
  EXPECT_EQ(club::ClubSession().QuzUser.Nick, "ann");
}

INSTANTIATE_TEST_SUITE_P(Login, AccountLoginFailureTest,
                         ::testing::Values(LoginFailureCase{"WrongPassword", false},
                                           LoginFailureCase{"ServerDown", true}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- One login for the start-up, the log-in button and a new account ----

enum class LoginPath { kStartUp, kLogInButton, kCreateButton };

// One way to log in and its outcome; the same login request must come out of each.
struct SharedLoginCase {
  const char* name;
  LoginPath path;
  bool accepted;
  // For a creation these are two, the creation itself and the member count, so the login is
  // request number 2 counted from 0.
  std::vector<std::string> before;  // the answers to the requests before the login
  int state;
  const char* city;  // what the session's record holds afterwards
  const char* message;
};
void PrintTo(const SharedLoginCase& c, std::ostream* os) { *os << c.name; }

class AccountSharedLoginTest : public AccountPageTest, public ::testing::WithParamInterface<SharedLoginCase> {};

TEST_P(AccountSharedLoginTest, SendsTheSameLoginAndKeepsOnlyTheCipherOfItsPassword) {
  const SharedLoginCase& c = GetParam();
  const std::string key = "secret1";
  // The start-up login takes nick and password from the user file and needs no window. The other
  // two paths take them from the form.
  if (c.path == LoginPath::kStartUp) {
    ASSERT_TRUE(club::WriteUserFile(ClubProgramFolder(), "hunter", EncodeText(key, Config().ClubKey)));
  } else {
    // Opened while the fixture's server is still the one addressed, so the reads of the opening
    // use up none of the scripted answers.
    FillValidForm(Open());  // nick "hunter", city "Paris"
  }
  InTurn script;
  for (const std::string& answer : c.before) script.replies.push_back(Answer(200, answer));
  script.replies.push_back(
      Answer(200, c.accepted ? "$Oslo Norway 1-035 W a@b 14.12.2019 xxx xxx xxx 250 0 0$" : "no"));
  TinyHttpServer server(script);
  addresses_ = AddressesAt(server.port());  // the reads after the login fail: nothing answers them

  switch (c.path) {
    case LoginPath::kStartUp:
      EXPECT_EQ(club::AutoLogin(*client_, addresses_, ClubProgramFolder()), c.accepted);
      // A start-up login is a single request, with no reads of other records after it.
      EXPECT_EQ(server.Requests(), 1);
      break;
    case LoginPath::kLogInButton:
      window_->TabSheet1->Button2->click();
      break;
    case LoginPath::kCreateButton:
      window_->TabSheet1->Button1->click();
      break;
  }

  const std::vector<ReceivedRequest> received = server.Received();
  // Guards the index below: without a login request there would be no element at that place.
  ASSERT_GT(received.size(), c.before.size());
  const ReceivedRequest& login = received[c.before.size()];
  EXPECT_EQ(PathOf(login), "/club");
  EXPECT_EQ(login.Body(), "nick=hunter&pw=" + key + "&label0=0");
  EXPECT_EQ(messages_, c.message ? QStringList{c.message} : QStringList{});
  const club::ClubSessionState& s = club::ClubSession();
  EXPECT_EQ(s.ClubState, c.state);
  EXPECT_EQ(s.QuzUser.Nick, "hunter");
  // The server's answer carries no password, so the session has to keep the one that was sent.
  EXPECT_EQ(s.QuzUser.Pw, key);
  EXPECT_EQ(s.QuzUser.PwC, EncodeText(key, Config().ClubKey));
  EXPECT_EQ(s.QuzUser.City, c.city);
}

// A refused login from the button leaves the form's "Paris" in the record, while the start-up has
// no form and ends with "#". After a creation the member counts as logged in even if the login
// that follows is refused, because the account does exist by then; the record keeps the entered
// city.
INSTANTIATE_TEST_SUITE_P(
    Paths, AccountSharedLoginTest,
    ::testing::Values(
        SharedLoginCase{"StartUp", LoginPath::kStartUp, true, {}, club::kLoggedIn, "Oslo", nullptr},
        // Refused at start-up, the session holds the login's defaults.
        SharedLoginCase{"StartUpRefused", LoginPath::kStartUp, false, {}, club::kLoggedOut, "#", nullptr},
        SharedLoginCase{"LogInButton", LoginPath::kLogInButton, true, {}, club::kLoggedIn, "Oslo", nullptr},
        SharedLoginCase{"LogInButtonRefused", LoginPath::kLogInButton, false, {}, club::kLoggedOut, "Paris",
                        "Login failed!"},
        // Created, then the member count, then the login.
        SharedLoginCase{"CreateButton", LoginPath::kCreateButton, true, {"ok", "$7$"}, club::kLoggedIn, "Oslo",
                        "Your account has been successfully created!"},
        SharedLoginCase{"CreateButtonRefused", LoginPath::kCreateButton, false, {"ok", "$7$"}, club::kLoggedIn,
                        "Paris", "Your account has been successfully created!"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(AccountPageTest, LoggingOutSendsNothingAndKeepsTheUserFile) {
  Join("leaver");
  BecomeMember("leaver", club::kRatedArmed);
  club::ClubSessionState& s = club::ClubSession();
  s.QuzUser.R04 = 250;
  ASSERT_TRUE(club::WriteUserFile(ClubProgramFolder(), "leaver", s.QuzUser.PwC));
  s.UserFileStored = true;
  AccountPage& page = Open(true);
  int requests = 0;
  // Sending needs the addresses, so counting how often they are asked for shows whether anything
  // was sent. Replaced after Open, since opening itself makes requests.
  ClubWindowsUi().Addresses = [this, &requests] {
    ++requests;
    return addresses_;
  };
  page.Button2->click();
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(s.ClubState, club::kLoggedOut);
  // The 250 set above must not remain visible for whoever logs in next.
  EXPECT_EQ(s.QuzUser.R04, 0);
  // Logging out ends the session only; the stored login stays until it is deleted with its own
  // button.
  EXPECT_TRUE(s.UserFileStored);
  EXPECT_TRUE(QFile::exists(UserFile()));
  EXPECT_TRUE(page.Edit1->isEnabled());
  EXPECT_FALSE(page.CheckBox2->isEnabled());
  EXPECT_FALSE(page.CheckBox2->isChecked());
  EXPECT_EQ(page.Button2->text(), "Login to account");
  EXPECT_EQ(StatusLamp(), 1);
}

// ---- The rating box ----

class AccountRatingBoxTest : public AccountPageTest, public ::testing::WithParamInterface<bool> {};

// The box switches between kLoggedIn and kRatedArmed, and the status lamp follows with 2 and 3.
TEST_P(AccountRatingBoxTest, UsableOnlyWhenOpenedForANewGame) {
  const bool forNewGame = GetParam();
  Join("rater");
  BecomeMember("rater");
  AccountPage& page = Open(forNewGame);
  EXPECT_FALSE(page.CheckBox2->isChecked());
  ASSERT_EQ(page.CheckBox2->isEnabled(), forNewGame);
  // A disabled box takes no clicks, so there is nothing further to check.
  if (!forNewGame) return;
  page.CheckBox2->click();
  EXPECT_EQ(club::ClubSession().ClubState, club::kRatedArmed);
  EXPECT_EQ(StatusLamp(), 3);
  page.CheckBox2->click();
  EXPECT_EQ(club::ClubSession().ClubState, club::kLoggedIn);
  EXPECT_EQ(StatusLamp(), 2);
}

INSTANTIATE_TEST_SUITE_P(Opening, AccountRatingBoxTest, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "NewGame" : "AccountIcon"; });

// Opening ticks the box from the state. Doing so must not run the click's effect, which would
// switch the rated game off again.
TEST_F(AccountPageTest, ArmedRatedGameShowsTickedOnOpening) {
  Join("armed");
  BecomeMember("armed", club::kRatedArmed);
  AccountPage& page = Open(true);
  EXPECT_TRUE(page.CheckBox2->isChecked());
  EXPECT_EQ(club::ClubSession().ClubState, club::kRatedArmed);
  EXPECT_EQ(StatusLamp(), 3);
}

// ---- The user file ----

TEST_F(AccountPageTest, SaveWritesTheEncipheredPasswordOnlyAndDeleteRemovesIt) {
  Join("keeper");
  BecomeMember("keeper");
  AccountPage& page = Open();
  // A member who is logged in without a stored file may save at once, with no mouse move or typing
  // needed.
  ASSERT_TRUE(page.Button3->isEnabled());
  ASSERT_FALSE(page.Button4->isEnabled());

  page.Button3->click();
  QFile file(UserFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray content = file.readAll();
  file.close();
  const QString pwc = QString::fromStdString(EncodeText("keeper-pw", Config().ClubKey));
  // Header, nick and cipher, each ended by "\r\n", as the start-up login reads them.
  EXPECT_EQ(content, ("Quz User File\r\nkeeper\r\n" + pwc + "\r\n").toLatin1());
  EXPECT_FALSE(content.contains("keeper-pw"));
  // No read or write right may be left for the group or others.
  EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
  EXPECT_TRUE(club::ClubSession().UserFileStored);
  EXPECT_FALSE(page.Button3->isEnabled());
  EXPECT_TRUE(page.Button4->isEnabled());

  page.Button4->click();
  EXPECT_FALSE(QFile::exists(UserFile()));
  EXPECT_FALSE(club::ClubSession().UserFileStored);
  EXPECT_TRUE(page.Button3->isEnabled());
  EXPECT_FALSE(page.Button4->isEnabled());
  // One click for Save and one for Delete.
  EXPECT_EQ(clicks_, 2);
}

TEST_F(AccountPageTest, StoredUserFileEnablesOnlyDelete) {
  Join("stored");
  BecomeMember("stored");
  // Only the flag is set and no file is written, so the buttons are seen to follow the flag and
  // not the disk.
  club::ClubSession().UserFileStored = true;
  AccountPage& page = Open();
  EXPECT_FALSE(page.Button3->isEnabled());
  EXPECT_TRUE(page.Button4->isEnabled());
  // Deleting a file that is already gone still leaves none.
  page.Button4->click();
  EXPECT_FALSE(club::ClubSession().UserFileStored);
  EXPECT_TRUE(page.Button3->isEnabled());
}

}  // namespace
}  // namespace vellory::testing
