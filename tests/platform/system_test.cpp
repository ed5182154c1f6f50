/*
 * Tests the platform's file, folder and link helpers on a real file system, with scratch folders,
 * changed environment variables and a local web server in place of anything outside. Most tests
 * follow one pattern: set up a state with plain system calls, call one helper, then check its
 * result together with the contents, the permissions and the full listing of the folder. The
 * listing matters most where a write or a download fails, since it shows leftovers. The later
 * tests choose the folder for the player's data and find the shipped files that fill it.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include "platform/core/system.h"
#include "platform/net/httpclient.h"
#include "platform/widgets/desktop.h"
#include "support/tiny_http_server.h"
#include "support/disk_full.h"

using namespace vellory::platform;

namespace {

// The marker keeps a file that cannot be opened apart from an empty one, which some tests expect.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes in place with plain QFile, so a test's starting state does not depend on the atomic
// writer it checks. The assertions need a function returning void, and a failed one leaves only
// this helper, not the calling test.
void WriteRaw(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Returns the permission bits with the set-id and sticky bits. 0xFFFF stands for a failed stat and
// cannot be a real result, since the mask ends at 07777.
unsigned ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

// Each test works in a folder of its own, so tests may run in parallel; the
// folder's listing shows any temporary file left behind.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // Hidden entries are included, so a temporary file whose name begins with a dot would show as
  // well.
  QStringList Listing() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  QTemporaryDir dir_;
};

}  // namespace

TEST(Folders, EndWithSlash) {
  // No application object exists in this test, so the executable's link is read.
  EXPECT_EQ(ProgramFolder(), QStringLiteral(VELLORY_TEST_BINARY_DIR "/"));
  const QString temp = TempFolder();
  EXPECT_TRUE(temp.endsWith('/'));
  EXPECT_TRUE(QDir(temp).exists());
}

TEST(Folders, TempFolderFollowsTmpdir) {
  QTemporaryDir own;
  ASSERT_TRUE(own.isValid());
  // A null value means that the variable was not set, which differs from set but empty; the end of
  // the test puts back whichever it was.
  const QByteArray saved = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(own.path()));
  EXPECT_EQ(TempFolder(), own.path() + "/");
  if (saved.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", saved);
}

// The user's own temporary folder, with the shared one and the runtime
// folder set as each case needs; what another account left under the name.
TEST(Folders, UserTempFolderIsPrivateWhateverHoldsItsName) {
  QTemporaryDir shared, runtime;
  ASSERT_TRUE(shared.isValid() && runtime.isValid());
  const QByteArray savedTmp = qgetenv("TMPDIR"), savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", QFile::encodeName(shared.path()));
  // The expected name holds the user's number, so two accounts sharing one temporary folder do not
  // ask for the same name.
  const QString named = shared.path() + "/vellory-" + QString::number(::getuid());
  // lstat does not follow links, so a link to a private folder fails the S_ISDIR test. The mask
  // 077 demands that neither the group nor others have a single right.
  auto privateFolder = [](const QString& folder) {
    struct stat st {};
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
  };

  // The runtime folder, when there is one of ours.
  ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  EXPECT_EQ(UserTempFolder(), runtime.path() + "/vellory/");
  EXPECT_TRUE(privateFolder(runtime.path() + "/vellory"));
  // One that others may enter is not taken.
  ::chmod(QFile::encodeName(runtime.path()).constData(), 0755);
  // With mode 0755 the runtime folder is passed over, although "vellory" was already made in it,
  // and the named folder under TMPDIR is used.
  EXPECT_EQ(UserTempFolder(), named + "/");
  qunsetenv("XDG_RUNTIME_DIR");

  // Taken again while it stays ours.
  EXPECT_EQ(UserTempFolder(), named + "/");
  // The two calls before this gave the same path, so a folder that is already ours and private is
  // reused rather than replaced by a fresh one.
  EXPECT_TRUE(privateFolder(named));

  // A file, an open folder or a link in its place: a fresh folder instead.
  struct Squat {
    // One way in which the expected name can be taken before the call, with a function that
    // creates it.
    const char* what;
    std::function<void()> make;
  };
  const Squat squats[] = {
      {"file", [&] { QFile f(named); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }},
      {"open folder", [&] { QDir().mkdir(named); ::chmod(QFile::encodeName(named).constData(), 0777); }},
      {"link", [&] { QFile::link(shared.path(), named); }},
  };
  for (const Squat& squat : squats) {
    // The name may hold a folder or a file from the round before, and each of these two calls
    // clears one of the kinds.
    QDir(named).removeRecursively();
    QFile::remove(named);
    squat.make();
    const QString folder = UserTempFolder();
    // The fresh folder has the expected name, a dash and a further part, so it lies beside the
    // squatter, which is left in place.
    EXPECT_TRUE(folder.startsWith(named + "-")) << squat.what << ": " << folder.toStdString();
    EXPECT_TRUE(privateFolder(folder)) << squat.what;
    // The fresh folder is removed here because its name is known only within the round.
    QDir().rmdir(folder);
  }
  // The last squatter is a link to the shared folder itself; QFile::remove takes away the link and
  // leaves its target.
  QFile::remove(named);

  qputenv("TMPDIR", savedTmp);
  if (savedRuntime.isNull()) qunsetenv("XDG_RUNTIME_DIR");
  else qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

TEST(WebAddress, AcceptsOnlyHttpAndHttps) {
  struct Case {
    const char* url;
    bool accepted;
  };
  const Case cases[] = {
      {"http://example.com", true},
      {"https://example.com/", true},
      {"https://example.com/path/page.html?q=1&x=%20y#top", true},
      {"HTTP://EXAMPLE.COM/", true},
      {"Https://example.com", true},
      {"http://127.0.0.1:8080/file.apk", true},
      {"https://user@example.com/", true},
      {"https://пример.рф/страница", true},
      {"", false},
      {"example.com", false},
      {"www.example.com/page", false},
      {"/relative/path", false},
      {"page.html", false},
      {"//example.com/x", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript://example.com/%0Aalert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"ftp://example.com/file", false},
      {"mailto:someone@example.com", false},
      {"httpx://example.com", false},
      {"http:example.com", false},
      {"http:/example.com", false},
      {"http://", false},
      {"https://", false},
      {"http:///path", false},
      {" http://example.com", false},
      {"http://example.com ", false},
      {"http://exa mple.com", false},
      {"http://example.com/a b", false},
      {"http://example.com/\nSet-Cookie: x", false},
      {"http://example.com/\r", false},
      {"http://example.com/\t", false},
      {"http://example.com/\x7f", false},
      {"http://example.com/\xc2\xa0", false},  // a no-break space
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(QString::fromUtf8(c.url)), c.accepted) << c.url;
}

TEST(MailTo, EncodesTheAddressAndRefusesHeaders) {
  struct Case {
    const char* address;
    const char* mailto;  // empty: refused
  };
  // Letters, digits, the marks - . _ ~ and the @ stay as they are; other characters become the hex
  // of their UTF-8 bytes. So "+" turns into %2B, and the first Cyrillic letter, two bytes long,
  // into %D0%B8. A question mark would start mail headers and a line break would add one, so these
  // are refused and not encoded.
  const Case cases[] = {
      {"user@example.com", "mailto:user@example.com"},
      {"first.last-1_x~@example.com", "mailto:first.last-1_x~@example.com"},
      {"a b@example.com", "mailto:a%20b@example.com"},
      {"a+b&c%d#e@example.com", "mailto:a%2Bb%26c%25d%23e@example.com"},
      {"иван@почта.рф", "mailto:%D0%B8%D0%B2%D0%B0%D0%BD@%D0%BF%D0%BE%D1%87%D1%82%D0%B0.%D1%80%D1%84"},
      {"", ""},
      {"x@example.com?subject=hi", ""},
      {"x@example.com\r\nBcc: y@example.com", ""},
      {"x@example.com\nBcc: y@example.com", ""},
      {"x@example.com\r", ""},
      {"x@exa\tmple.com", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MailToAddress(QString::fromUtf8(c.address)), QByteArray(c.mailto)) << c.address;
}

// Both addresses are of a kind that the tests above accept, so the refusal comes from the missing
// application and not from their form.
TEST(OpenLinks, RefusedWithoutAnApplication) {
  // Nothing may be launched from a program without a GUI.
  EXPECT_FALSE(OpenWebAddress("https://example.com/"));
  EXPECT_FALSE(OpenMailTo("user@example.com"));
}

// ---- Atomic rewrite ----

using WriteFileAtomicTest = FileTest;

TEST_F(WriteFileAtomicTest, CreatesAndReplacesWholeFiles) {
  const QString path = Path("Vellory.clb");
  EXPECT_TRUE(WriteFileAtomic(path, "first\r\n"));
  EXPECT_EQ(ReadAll(path), "first\r\n");
  // The sizes go from 7 bytes to 300000 and then to none, so both a short write and an old tail
  // left behind would show.
  const QByteArray big(300000, 'x');
  EXPECT_TRUE(WriteFileAtomic(path, big));
  EXPECT_EQ(ReadAll(path), big);
  EXPECT_TRUE(WriteFileAtomic(path, QByteArray()));
  EXPECT_EQ(ReadAll(path), QByteArray());
  EXPECT_EQ(Listing(), QStringList{"Vellory.clb"});
}

// A rewrite cut short by a crash or a kill leaves its temporary file; the
// next start removes those, but only ours and only old ones.
TEST_F(WriteFileAtomicTest, StaleTemporariesAreRemovedAndNothingElse) {
  // A file to create, its pretended age and whether the cleaning must take it.
  struct Case {
    const char* name;
    int age;  // seconds since it last changed
    bool removed;
  };
  // The pattern is a target's name, ".tmp-" and exactly eight small letters or digits at the end.
  // The rows of 10 s and 120 s put the age limit somewhere between them.
  const Case cases[] = {
      {"Vellory.ini.tmp-a1b2c3d4", 120, true},
      {"Vellory.clb.tmp-zzzzzzzz", 3600 * 24, true},
      {"Vellory.ini.tmp-00000000", 10, false},    // may be another copy writing now
      {"Vellory.ini.tmp-a1b2c3d", 120, false},    // seven letters: not ours
      {"Vellory.ini.tmp-a1b2c3d4e", 120, false},  // nine
      {"Vellory.ini.tmp-A1B2C3D4", 120, false},   // capitals: not ours
      {".tmp-a1b2c3d4", 120, false},              // no target's name
      {"Vellory.ini", 120, false},
      {"notes.tmp-abcdefgh.txt", 120, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFileAtomic(Path(c.name), "x"));
    // The entries are the access and the modification time; setting them back makes a new file
    // look old without waiting.
    const timespec times[2] = {{::time(nullptr) - c.age, 0}, {::time(nullptr) - c.age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path(c.name)).constData(), times, 0), 0);
  }
  // A link or a folder of our pattern is not a file of ours.
  ASSERT_EQ(::symlink("Vellory.ini", QFile::encodeName(Path("link.tmp-abcdefgh")).constData()), 0);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.tmp-abcdefgh"));

  // Adding up the flags gives 2 for this table, and the count returned must match it.
  int expected = 0;
  for (const Case& c : cases) expected += c.removed;
  EXPECT_EQ(RemoveStaleTemporaries(dir_.path()), expected);
  const QStringList left = Listing();
  for (const Case& c : cases) EXPECT_EQ(left.contains(c.name), !c.removed) << c.name;
  // Followed, this link would lead to "Vellory.ini", a regular file 120 s old, so its survival
  // shows that the link itself was judged.
  EXPECT_TRUE(left.contains("link.tmp-abcdefgh"));
  EXPECT_TRUE(left.contains("folder.tmp-abcdefgh"));
  // A second run finds nothing more to remove, and a folder that does not exist counts as nothing
  // and not as an error.
  EXPECT_EQ(RemoveStaleTemporaries(dir_.path()), 0);
  EXPECT_EQ(RemoveStaleTemporaries(Path("missing")), 0);
}

TEST_F(WriteFileAtomicTest, KeepsPermissionsOrSetsTheGivenMode) {
  const QString kept = Path("settings.ini");
  WriteRaw(kept, "old");
  ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
  EXPECT_TRUE(WriteFileAtomic(kept, "new"));
  // The new contents arrive without a mode argument, so the 0640 must have been taken over from
  // the file being replaced.
  EXPECT_EQ(ModeOf(kept), 0640u);

  const QString secret = Path("QuzUser.quz");
  EXPECT_TRUE(WriteFileAtomic(secret, "password", 0600));
  EXPECT_EQ(ModeOf(secret), 0600u);
  WriteRaw(kept, "old");
  EXPECT_TRUE(WriteFileAtomic(kept, "new", 0600));
  // WriteRaw only cut the file short, so it still had 0640 before this call: a mode that is given
  // wins over the one the old file had.
  EXPECT_EQ(ModeOf(kept), 0600u);
  EXPECT_EQ(ReadAll(kept), "new");

  // A new file without a mode gets the usual permissions of a new file.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  // umask can be read only by setting it, hence the two calls above: the first fetches the value,
  // the second puts it back.
  const QString fresh = Path("fresh.txt");
  EXPECT_TRUE(WriteFileAtomic(fresh, "x"));
  // With a mask of 022, for example, 0666 & ~022 gives 0644.
  EXPECT_EQ(ModeOf(fresh), 0666u & ~static_cast<unsigned>(mask));
}

TEST_F(WriteFileAtomicTest, FailureKeepsTheOldFileAndLeavesNoTemporary) {
  const QString target = Path("table.clb");
  WriteRaw(target, "old contents");
  WriteRaw(Path("plain"), "a file, not a folder");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("taken"));
  // The file inside makes the folder one that a rename cannot replace, and its contents show later
  // that nothing was harmed.
  WriteRaw(Path("taken/inside"), "kept");
  // Taken once the setup is complete, so any difference in the loop comes from the failed writes.
  const QStringList before = Listing();

  struct Case {
    const char* what;
    QString path;
  };
  const Case cases[] = {
      {"the parent is a regular file", Path("plain/table.clb")},
      {"a folder is in the way", Path("taken")},
      {"the folder does not exist", Path("missing/table.clb")},
      {"no file name", QString()},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(WriteFileAtomic(c.path, "new contents")) << c.what;
    EXPECT_EQ(Listing(), before) << c.what;
  }
  EXPECT_EQ(ReadAll(target), "old contents");
  EXPECT_EQ(ReadAll(Path("taken/inside")), "kept");
  // The top listing does not look into "taken", so this checks that no temporary file was left
  // inside it.
  EXPECT_EQ(QDir(Path("taken")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"inside"});
}

// A rename needs write permission on the folder and not on the file, so replacing this file would
// succeed if the writer did not look at the file's own permission first.
TEST_F(WriteFileAtomicTest, ReadOnlyFileIsNotReplaced) {
  const QString target = Path("Vellory.clb");
  WriteRaw(target, "old");
  ASSERT_TRUE(SetReadOnly(target, true));
  EXPECT_FALSE(WriteFileAtomic(target, "new"));
  EXPECT_EQ(ReadAll(target), "old");
  EXPECT_TRUE(IsReadOnly(target));
  EXPECT_EQ(Listing(), QStringList{"Vellory.clb"});
}

TEST_F(WriteFileAtomicTest, WriteErrorMidwayKeepsTheOldFile) {
  // A file-size limit makes the kernel refuse the write after 1 KiB, the way
  // a full disk would, whoever runs the test.
  const QString target = Path("Vellory.ini");
  WriteRaw(target, "old contents");
  // Declared outside the block because it is checked after the limit has ended; it starts as true,
  // so only a real refusal makes it false.
  bool written = true;
  {
    // The limit lasts as long as this object. The inner block ends it before the checks, so they
    // and the test's own output run under normal conditions.
    vellory::testing_support::DiskFullAfter full(1024);
    ASSERT_TRUE(full.ok());
    // 64 KiB against a limit of 1 KiB: the write begins and breaks off partway, which leaves a
    // temporary file to be cleaned up.
    written = WriteFileAtomic(target, QByteArray(64 * 1024, 'n'));
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadAll(target), "old contents");
  EXPECT_EQ(Listing(), QStringList{"Vellory.ini"});
}

TEST_F(WriteFileAtomicTest, ReadOnlyFolderRefusesWithoutHarm) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const QString folder = Path("locked");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("locked"));
  WriteRaw(folder + "/table.clb", "old");
  // 0555 allows reading and entering but no new names, so even the temporary file cannot be
  // created. The last line of the test restores 0755, without which the scratch folder could not
  // be emptied afterwards.
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
  EXPECT_FALSE(WriteFileAtomic(folder + "/table.clb", "new"));
  EXPECT_EQ(ReadAll(folder + "/table.clb"), "old");
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"table.clb"});
  ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// ---- Read-only attribute ----

using ReadOnlyTest = FileTest;

TEST_F(ReadOnlyTest, RoundTrip) {
  const QString path = Path("Vellory.clb");
  WriteRaw(path, "x");
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
  EXPECT_FALSE(IsReadOnly(path));

  EXPECT_TRUE(SetReadOnly(path, true));
  EXPECT_TRUE(IsReadOnly(path));
  // Setting the attribute clears the three write bits: 0664 without 0222 is 0444.
  EXPECT_EQ(ModeOf(path), 0444u);  // nobody may write, reading is untouched

  EXPECT_TRUE(SetReadOnly(path, true));  // again: no change
  EXPECT_EQ(ModeOf(path), 0444u);

  EXPECT_TRUE(SetReadOnly(path, false));
  EXPECT_FALSE(IsReadOnly(path));
  // Clearing it gives back the owner's write bit only, 0444 | 0200 = 0644. The group's write bit
  // from the original 0664 is not remembered, so the round trip does not restore the mode exactly.
  EXPECT_EQ(ModeOf(path), 0644u);
  EXPECT_EQ(ReadAll(path), "x");
}

// With 0466 the group and others may write but the owner may not, which counts as read-only. With
// 0200 the owner may write and nobody may read, which does not.
TEST_F(ReadOnlyTest, OwnerWriteBitAloneDecides) {
  const QString path = Path("f");
  WriteRaw(path, "x");
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0466), 0);
  EXPECT_TRUE(IsReadOnly(path));
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
  EXPECT_FALSE(IsReadOnly(path));
}

// A missing file is not read-only, yet neither setting nor clearing can succeed on it, and the
// empty listing shows that the attempt creates nothing.
TEST_F(ReadOnlyTest, MissingFile) {
  EXPECT_FALSE(IsReadOnly(Path("none")));
  EXPECT_FALSE(SetReadOnly(Path("none"), true));
  EXPECT_FALSE(SetReadOnly(Path("none"), false));
  EXPECT_TRUE(Listing().isEmpty());
}

// ---- Downloads ----

namespace {

using vellory::testing::Answer;
using vellory::testing::Reply;
using vellory::testing::TinyHttpServer;

std::string Pattern(size_t size) {
  std::string s(size, '\0');
  // The i / 977 term breaks the repetition every 256 bytes, so a block at the wrong place shows.
  // Byte 977 is (127987 + 1) & 0xFF = 244, where the product alone would give 243.
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
  return s;
}

// A download as the menu's package link makes it: a fresh client, files of
// any size, and the limits given.
bool DownloadToFile(const QString& url, const QString& path, HttpLimits limits = {},
                    std::chrono::milliseconds readTimeout = {}) {
  // Replaces whatever size cap the caller passed with 1 GiB, so in these tests only the time
  // limits of the argument count.
  limits.maxBytes = std::size_t{1} << 30;
  HttpClient client;
  // The default of zero means that no read time-out was asked for, and the client is left as it
  // was made.
  if (readTimeout.count() > 0) client.SetReadTimeout(readTimeout);
  // The kind of error is reduced to success or failure here.
  return client.Download(url.toStdString(), path.toStdString(), limits).ok();
}

}  // namespace

using DownloadTest = FileTest;

TEST_F(DownloadTest, WritesTheBodyAndFollowsRedirects) {
  const std::string body = Pattern(700000);
  TinyHttpServer server({
      {"/Vellory.apk", Answer(200, body, "Content-Type: application/octet-stream\r\n")},
      {"/old/link", Answer(302, "", "Location: /Vellory.apk\r\n")},
      {"/empty", Answer(200, "")},
  });
  ASSERT_GT(server.port(), 0);

  const QString path = Path("Vellory.apk");
  // ASSERT, since comparing the contents makes sense only once the file has arrived.
  ASSERT_TRUE(DownloadToFile(server.Url("/Vellory.apk"), path));
  EXPECT_EQ(ReadAll(path).toStdString(), body);

  const QString moved = Path("moved.apk");
  // The Location is a bare path, so the client has to complete it with the server's address before
  // it goes on.
  ASSERT_TRUE(DownloadToFile(server.Url("/old/link"), moved));
  EXPECT_EQ(ReadAll(moved).toStdString(), body);

  // A download replaces an earlier file.
  ASSERT_TRUE(DownloadToFile(server.Url("/empty"), path));
  // An empty answer is a success as well: the 700000 bytes of the earlier file must give way to an
  // empty one.
  EXPECT_EQ(ReadAll(path), QByteArray());
  EXPECT_EQ(Listing(), (QStringList{"Vellory.apk", "moved.apk"}));
}

TEST_F(DownloadTest, HttpErrorsCreateNothingAndKeepTheOldFile) {
  TinyHttpServer server({
      {"/broken", Answer(500, "server error page")},
      {"/to-file", Answer(302, "", "Location: file:///etc/hostname\r\n")},
  });
  ASSERT_GT(server.port(), 0);

  // "/missing.apk" is not in the server's table, "/broken" answers with an error page and
  // "/to-file" points to a local file, which must not be copied in.
  for (const char* page : {"/missing.apk", "/broken", "/to-file"}) {
    EXPECT_FALSE(DownloadToFile(server.Url(page), Path("new.apk"))) << page;
    EXPECT_TRUE(Listing().isEmpty()) << page;
  }

  const QString old = Path("kept.apk");
  WriteRaw(old, "earlier download");
  EXPECT_FALSE(DownloadToFile(server.Url("/missing.apk"), old));
  EXPECT_EQ(ReadAll(old), "earlier download");
  EXPECT_EQ(Listing(), QStringList{"kept.apk"});
  // Three requests in the loop and one for the kept file. The redirect adds none, since its target
  // is not on the server, and a failed download is not tried again.
  EXPECT_EQ(server.Requests(), 4);
}

TEST_F(DownloadTest, ServerThatGoesSilentFailsAndLeavesNoPart) {
  Reply stalled;
  // The promise of 100000 bytes with 5000 sent leaves a part on the client's side when the silence
  // begins.
  stalled.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n" + std::string(5000, 'x');
  stalled.stallAfterMs = 20000;
  TinyHttpServer server({{"/slow", stalled}});
  ASSERT_GT(server.port(), 0);

  const QString path = Path("slow.apk");
  WriteRaw(path, "earlier");
  // The limits are the defaults, and the read time-out of 1 s is what should end the wait, well
  // before the server's 20 s of silence are over.
  EXPECT_FALSE(DownloadToFile(server.Url("/slow"), path, {}, std::chrono::seconds(1)));
  EXPECT_EQ(ReadAll(path), "earlier");
  EXPECT_EQ(Listing(), QStringList{"slow.apk"});
}

TEST_F(DownloadTest, UnreachableServerFailsAtOnce) {
  // A port bound but not listening refuses every connection.
  const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(holder, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port field is still zero, so the kernel picks a free port; getsockname then reads its
  // number into the same structure.
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &len), 0);

  // Generous limits, so that a quick failure cannot come from one of them.
  HttpLimits patient;
  patient.connect = std::chrono::seconds(60);
  patient.total = std::chrono::seconds(60);
  const auto start = std::chrono::steady_clock::now();
  // The socket stays open until the download has returned, which keeps another program from taking
  // the port and answering on it.
  EXPECT_FALSE(DownloadToFile(QString("http://127.0.0.1:%1/x.apk").arg(ntohs(addr.sin_port)), Path("x.apk"), patient));
  // A refused connection is an answer, not a time-out: far below the limits.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(Listing().isEmpty());
  ::close(holder);
}

TEST_F(DownloadTest, RefusesWhatIsNotAWebAddressOrHasNoPlace) {
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "", "127.0.0.1/x", "http://"})
    EXPECT_FALSE(DownloadToFile(url, Path("x"))) << url;
  EXPECT_FALSE(DownloadToFile("http://127.0.0.1:9/x", Path("missing/x")));
  EXPECT_FALSE(DownloadToFile("http://127.0.0.1:9/x", QString()));
  // One check for all the attempts above, as none of them may leave a file.
  EXPECT_TRUE(Listing().isEmpty());
}

// A program folder with the shipped files, a scratch home and a data home;
// which folders count as writable is the test's to say.
class DataFolderTest : public ::testing::Test {
 protected:
  // The data home is only named here and not created, so a test can tell whether the code under
  // test made it. The program folder gets two of the three files that Choose asks for.
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    // The slash at the end matters: the predicate in Choose recognises this folder by comparing
    // the whole string.
    program_ = root_.path() + "/program/";
    home_ = root_.path() + "/home";
    dataHome_ = root_.path() + "/data";
    ASSERT_TRUE(QDir().mkpath(program_));
    ASSERT_TRUE(QDir().mkpath(home_));
    for (const char* name : {"Vellory.ini", "Vellory.clb"}) Write(program_ + name, QByteArray("shipped ") + name);
  }
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The answer for the program folder is made up, since a scratch folder is writable in fact;
  // other folders are really tried. "Vellory.cur" is asked for but was not put in the program
  // folder.
  QString Choose(const QString& dataHome, bool programWritable) {
    return vellory::platform::ChooseDataFolder(
        program_, dataHome, home_, {"Vellory.ini", "Vellory.clb", "Vellory.cur"},
        [&](const QString& folder) { return folder == program_ ? programWritable : vellory::platform::CanWriteIn(folder); });
  }

  QTemporaryDir root_;
  QString program_, home_, dataHome_;
};

TEST_F(DataFolderTest, AWritableProgramFolderKeepsEverything) {
  EXPECT_EQ(Choose(dataHome_, true), program_);
  // Nothing is created in the data home when it is not needed.
  EXPECT_FALSE(QFileInfo::exists(dataHome_ + "/vellory"));
}

TEST_F(DataFolderTest, AReadOnlyProgramGetsThePlayersFolderWithTheShippedFiles) {
  const QString data = dataHome_ + "/vellory/";
  ASSERT_EQ(Choose(dataHome_, false), data);
  EXPECT_EQ(Read(data + "Vellory.ini"), "shipped Vellory.ini");
  EXPECT_EQ(Read(data + "Vellory.clb"), "shipped Vellory.clb");
  EXPECT_FALSE(QFileInfo::exists(data + "Vellory.cur"));  // not shipped here: not made up
  // The copy must be writable even where the shipped file is not, because the player's games are
  // saved into it.
  EXPECT_TRUE(QFileInfo(data + "Vellory.ini").isWritable());

  // Later starts keep what the player's games wrote.
  Write(data + "Vellory.clb", "the player's table");
  // The second call finds the files in place and must not copy the shipped ones over them.
  ASSERT_EQ(Choose(dataHome_, false), data);
  EXPECT_EQ(Read(data + "Vellory.clb"), "the player's table");
}

TEST_F(DataFolderTest, AnUnsetOrRelativeDataHomeMeansTheHomesLocalShare) {
  // Both values lead to the same folder under home_; a relative path is ignored and not resolved
  // against the current folder.
  for (const QString& dataHome : {QString(), QString("relative/data")}) {
    SCOPED_TRACE(dataHome.toStdString());
    EXPECT_EQ(Choose(dataHome, false), home_ + "/.local/share/vellory/");
  }
}

TEST_F(DataFolderTest, WithoutAPlayersFolderTheProgramFolderStays) {
  // With a regular file at this path, no folder can be made below it, so the choice falls back to
  // the program folder although that was reported as not writable.
  Write(dataHome_, "a file where the folder should be");
  EXPECT_EQ(Choose(dataHome_, false), program_);
}

// An installed program, "<prefix>/bin" beside "<prefix>/share/vellory", keeps
// its files in the player's data folder, filled from the share folder, even
// where it may write its own folder (a prefix of the player's, or root).
TEST_F(DataFolderTest, AnInstalledProgramFillsThePlayersFolderFromItsShareFolder) {
  struct Case {
    const char* binFolder;  // the program's folder under the prefix
    bool binWritable;
    QStringList inBin, inShare;
    QStringList expected;  // "name=where it came from"; a missing name is not copied
  };
  // In the third row "Vellory.ini" lies in both folders, and the copy has to come from "bin". The
  // last row guards against a test on the end of the path: "robin" ends in "bin" but has another
  // name, so its share folder is ignored and nothing is copied.
  const Case cases[] = {
      {"bin", false, {}, {"Vellory.ini", "Vellory.clb", "Vellory.cur"},
       {"Vellory.ini=share", "Vellory.clb=share", "Vellory.cur=share"}},
      {"bin", true, {}, {"Vellory.ini", "Vellory.clb"}, {"Vellory.ini=share", "Vellory.clb=share"}},
      // A file beside the program comes first; the rest from the share folder.
      {"bin", false, {"Vellory.ini"}, {"Vellory.ini", "Vellory.clb"}, {"Vellory.ini=bin", "Vellory.clb=share"}},
      // Only a folder named "bin" has a share folder beside it.
      {"games", false, {"Vellory.cur"}, {"Vellory.ini", "Vellory.clb"}, {"Vellory.cur=games"}},
      {"robin", false, {}, {"Vellory.ini"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.binFolder) + (c.binWritable ? " writable" : " read-only"));
    // A fresh root for each row, because files copied in one round would be kept in the next and
    // hide where they came from.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = root.path() + "/prefix/";
    const QString program = prefix + c.binFolder + "/";
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QDir().mkpath(prefix + "share/vellory"));
    // The text of a file records its name and folder, so the copies can later tell their source.
    for (const QString& name : c.inBin) Write(program + name, (name + "=" + c.binFolder).toUtf8());
    for (const QString& name : c.inShare) Write(prefix + "share/vellory/" + name, (name + "=share").toUtf8());

    const QString data = root.path() + "/data/vellory/";
    ASSERT_EQ(vellory::platform::ChooseDataFolder(
                  program, root.path() + "/data", home_, {"Vellory.ini", "Vellory.clb", "Vellory.cur"},
                  [&](const QString& folder) {
                    // A row that is not writable refuses everything under the prefix, the share
                    // folder included. The data folder lies outside it and is really tried.
                    return (c.binWritable || !folder.startsWith(prefix)) && vellory::platform::CanWriteIn(folder);
                  }),
              data);
    // Contents are collected rather than names, so one comparison covers both which files were
    // copied and from where. Both lists are sorted, as the table is not written in sorted order.
    QStringList copied;
    for (const QString& name : QDir(data).entryList(QDir::Files, QDir::Name)) {
      copied << QString::fromUtf8(Read(data + name));
      EXPECT_TRUE(QFileInfo(data + name).isWritable()) << name.toStdString();
    }
    copied.sort();
    QStringList expected = c.expected;
    expected.sort();
    EXPECT_EQ(copied, expected);
  }
}

// A copy of the program in a writable folder named "bin" keeps its files
// beside itself when no share folder of ours lies beside that folder.
TEST_F(DataFolderTest, AWritableBinFolderWithoutAShareFolderKeepsEverything) {
  const QString bin = root_.path() + "/copy/bin/";
  ASSERT_TRUE(QDir().mkpath(bin));
  // A share folder exists beside "bin" but belongs to something else; only "share/vellory" marks
  // an installed program.
  ASSERT_TRUE(QDir().mkpath(root_.path() + "/copy/share/other"));
  EXPECT_EQ(vellory::platform::ChooseDataFolder(bin, dataHome_, home_, {"Vellory.ini"}, vellory::platform::CanWriteIn),
            bin);
  EXPECT_FALSE(QFileInfo::exists(dataHome_ + "/vellory"));
}

TEST(ShippedFolders, AProgramInABinFolderAlsoLooksInItsPrefixsShareFolder) {
  // The last part of the path has to be exactly "bin": "cabin" and a folder below "bin" get no
  // second entry. Paths are tidied first, so a missing slash is added and "bin/../bin" shrinks to
  // "bin". Directly under the root the prefix is empty, which gives "/share/vellory/".
  const std::pair<QString, QStringList> cases[] = {
      {"/usr/bin/", {"/usr/bin/", "/usr/share/vellory/"}},
      {"/opt/v 2/bin", {"/opt/v 2/bin/", "/opt/v 2/share/vellory/"}},
      {"/opt/v/bin/../bin/", {"/opt/v/bin/", "/opt/v/share/vellory/"}},
      {"/bin/", {"/bin/", "/share/vellory/"}},
      {"/home/ann/Vellory/", {"/home/ann/Vellory/"}},
      {"/home/ann/cabin/", {"/home/ann/cabin/"}},
      {"/usr/bin/vellory/", {"/usr/bin/vellory/"}},
  };
  for (const auto& [program, expected] : cases)
    EXPECT_EQ(vellory::platform::ShippedFolders(program), expected) << program.toStdString();
}

TEST(ShippedFile, TheFirstFolderHoldingTheFileWins) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  // The folder is called "bin" so that the share folder beside it is searched as well.
  const QString bin = root.path() + "/bin/", share = root.path() + "/share/vellory/";
  ASSERT_TRUE(QDir().mkpath(bin));
  ASSERT_TRUE(QDir().mkpath(share + "folder.conf"));  // a folder of that name is no file
  for (const QString& path : {bin + "both.conf", share + "both.conf", share + "shared.conf"}) WriteRaw(path, "x");
  // The order is the program's folder, then the share folder. When neither holds a regular file of
  // that name, the result is the path in the program's folder, so the caller gets a full path to
  // report or try.
  const std::pair<QString, QString> cases[] = {
      {"both.conf", bin + "both.conf"},
      {"shared.conf", share + "shared.conf"},
      {"folder.conf", bin + "folder.conf"},
      {"missing.conf", bin + "missing.conf"},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(vellory::platform::ShippedFile(bin, name), expected) << name.toStdString();
}

TEST(CanWriteIn, TriesTheFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_TRUE(vellory::platform::CanWriteIn(dir.path()));
  // Hidden files are listed too, since a probe could be one.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());  // the probe is gone
  EXPECT_FALSE(vellory::platform::CanWriteIn(dir.path() + "/missing"));
}
