// The local user file and the start-up login from it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "club/account.h"
#include "club_test_support.h"

using namespace vellory;
using namespace vellory::club;
using namespace vellory::testing;

namespace {

// A login answer: fields parted by blanks between two '$'. The tests below find "Oslo" in City and
// 250 in R04.
const std::string kLogin = "$Oslo Norway 1-035 W a@b 14.12.2019 xxx xxx xxx 250 0 0$";

// A program folder "games/vellory/" in a fresh folder, so the user file is
// "games/QuzUser.quz".
class UserFileTest : public ClubTest {
 protected:
  // Makes the program folder but no user file, so each test starts without a stored login.
  // program_ ends in '/', the form most calls here use.
  void SetUp() override {
    ClubTest::SetUp();
    ASSERT_TRUE(root_.isValid());
    QDir(root_.path()).mkpath("games/vellory");
    program_ = root_.path() + "/games/vellory/";
    file_ = root_.path() + "/games/QuzUser.quz";
  }
  // Opened without text mode, so the "\r\n" in the bytes reach the disk unchanged.
  void Put(const QByteArray& bytes) {
    QFile f(file_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Gives an empty array for a missing file as well as for an empty one.
  QByteArray Bytes() const {
    QFile f(file_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir root_;
  QString program_, file_;
};

}  // namespace

TEST_F(UserFileTest, ThreeLinesInCrLfForTheOwnerOnly) {
  EXPECT_EQ(UserFilePath(program_), file_);
  EXPECT_EQ(UserFilePath(root_.path() + "/games/vellory"), file_);  // without the trailing '/'
  const std::string pwc = EncodeText("s3cret", Config().ClubKey);
  ASSERT_TRUE(WriteUserFile(program_, "Ann", pwc));
  EXPECT_EQ(Bytes(), QByteArray::fromStdString("Quz User File\r\nAnn\r\n" + pwc + "\r\n"));
  EXPECT_FALSE(Bytes().contains("s3cret"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(file_).constData(), &st), 0);
  // The mask drops the file type bits that st_mode also holds; 0600 leaves reading and writing to
  // the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const auto stored = ReadUserFile(program_);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Nick, "Ann");
  EXPECT_EQ(stored->PwC, pwc);

  EXPECT_TRUE(DeleteUserFile(program_));
  EXPECT_FALSE(QFile::exists(file_));
  EXPECT_TRUE(DeleteUserFile(program_));  // nothing left is what counts
  EXPECT_FALSE(ReadUserFile(program_));
}

// The header is compared with its case, so "user" for "User" is refused. A file that stops after
// the nick is still accepted, with an empty cipher.
TEST_F(UserFileTest, OnlyTheExactFirstLineIsAccepted) {
  Put("Quz user file\r\nAnn\r\nabc\r\n");
  EXPECT_FALSE(ReadUserFile(program_));
  Put("Quz User File\r\nAnn");
  const auto two = ReadUserFile(program_);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->Nick, "Ann");
  EXPECT_EQ(two->PwC, "");
}

TEST_F(UserFileTest, AFolderThatCannotBeWrittenGivesWayToThePlayersDataFolder) {
  // A "folder above" that is a plain file cannot take the user file, even for root.
  Put("");
  QTemporaryDir data;
  // A null array means the variable was unset and an empty one that it was set to nothing; the end
  // of the test restores whichever it was.
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  // The folder above this program folder is the plain file just written, so nothing can be created
  // in it.
  const QString program = file_ + "/vellory/";
  EXPECT_EQ(UserFilePath(program), data.path() + "/vellory/QuzUser.quz");
  // Only the temporary folder exists so far; its "vellory" folder has to come into being along the
  // way.
  EXPECT_TRUE(WriteUserFile(program, "Ann", "abc"));
  EXPECT_TRUE(QFile::exists(data.path() + "/vellory/QuzUser.quz"));
  EXPECT_TRUE(ReadUserFile(program));
  if (saved.isNull()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", saved);
}

TEST_F(UserFileTest, FilesKeptInThePlayersDataFolderKeepTheUserFileThere) {
  // An installed copy keeps its files in $XDG_DATA_HOME/vellory; the folder
  // above that is the one every program shares.
  QTemporaryDir data;
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  for (const QString& folder : {data.path() + "/vellory/", data.path() + "/vellory"}) {
    SCOPED_TRACE(folder.toStdString());
    EXPECT_EQ(UserFilePath(folder), data.path() + "/vellory/QuzUser.quz");
  }
  EXPECT_TRUE(WriteUserFile(data.path() + "/vellory/", "Ann", "abc"));
  // The usual rule would put the file one level above the program folder, which here is the shared
  // data folder.
  EXPECT_FALSE(QFile::exists(data.path() + "/QuzUser.quz"));
  EXPECT_TRUE(ReadUserFile(data.path() + "/vellory/"));
  if (saved.isNull()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", saved);
}

// Blank, '#' and '$' each turn into '-', so "a b#c$d" is sent as "a-b-c-d". PwC is then the cipher
// of that scrubbed text, not the one read from the file.
TEST_F(UserFileTest, AutoLoginSendsTheScrubbedPasswordAndKeepsOnlyItsCipher) {
  ASSERT_TRUE(WriteUserFile(program_, "Ann", EncodeText("a b#c$d", Config().ClubKey)));
  TinyHttpServer server(InTurn{{Answer(200, kLogin)}});
  platform::HttpClient client;
  ASSERT_TRUE(AutoLogin(client, AddressesAt(server.port()), program_));
  EXPECT_EQ(server.Last().Body(), "nick=Ann&pw=a-b-c-d&label0=0");
  const ClubSessionState& s = ClubSession();
  EXPECT_EQ(s.ClubState, kLoggedIn);
  EXPECT_TRUE(s.UserFileStored);
  EXPECT_EQ(s.QuzUser.City, "Oslo");
  EXPECT_EQ(s.QuzUser.R04, 250);
  EXPECT_EQ(s.QuzUser.Pw, "a-b-c-d");
  EXPECT_EQ(s.QuzUser.PwC, EncodeText("a-b-c-d", Config().ClubKey));
}

TEST_F(UserFileTest, AutoLoginRefusedOrWithoutAFileRunsLoggedOut) {
  Put("Quz User File\r\nAnn\r\n");
  TinyHttpServer server(InTurn{{Answer(200, "no")}});
  platform::HttpClient client;
  // Starts from the opposite state, so kLoggedOut below must come from the call itself.
  ClubSession().ClubState = kLoggedIn;
  EXPECT_FALSE(AutoLogin(client, AddressesAt(server.port()), program_));
  EXPECT_EQ(server.Last().Body(), "nick=Ann&pw=&label0=0");  // two lines: an empty password
  const ClubSessionState& s = ClubSession();
  EXPECT_EQ(s.ClubState, kLoggedOut);
  // A refused login still leaves the file in place, so the flag stays true.
  EXPECT_TRUE(s.UserFileStored);
  EXPECT_EQ(s.QuzUser.Nick, "Ann");
  EXPECT_EQ(s.QuzUser.City, "#");

  ASSERT_TRUE(DeleteUserFile(program_));
  // Set against the facts on purpose: AutoLogin has to clear it when it finds no file.
  ClubSession().UserFileStored = true;
  EXPECT_FALSE(AutoLogin(client, AddressesAt(server.port()), program_));
  EXPECT_FALSE(ClubSession().UserFileStored);
  // Still the one request of the refused login; without a file nothing is sent.
  EXPECT_EQ(server.Requests(), 1);
}
