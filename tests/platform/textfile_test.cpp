// The local text files' lines: where a line ends, and the CR LF writer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/core/textfile.h"

using namespace vellory::platform;
using Lines = std::vector<std::string>;

TEST(TextFile, LinesEndAtLineFeedsWithTheirCarriageReturn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    QByteArray bytes;
    std::size_t maxLines;
    Lines lines;
  };
  const Case cases[] = {
      {"crlf", "one\r\ntwo\r\n", 99, {"one", "two"}},
      {"lf", "one\ntwo", 99, {"one", "two"}},  // a last line without its end counts
      {"lone cr stays", "a\rb\r\n", 99, {"a\rb"}},
      {"empty lines", "\r\n\r\nx", 99, {"", "", "x"}},
      {"cp1251 bytes", "\xC8\xE2\xE0\xED\r\n", 99, {"\xC8\xE2\xE0\xED"}},
      {"capped", "1\r\n2\r\n3\r\n", 2, {"1", "2"}},
      {"empty file", "", 99, {}},
  };
  for (const Case& c : cases) {
    // Each case reuses this one path, so Truncate is needed to drop the bytes of the case before.
    const QString path = dir.filePath("f.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    // Closing flushes QFile's buffer; ReadTextLines opens the path itself and could otherwise miss
    // the bytes.
    file.close();
    const auto lines = ReadTextLines(path, c.maxLines);
    ASSERT_TRUE(lines.has_value()) << c.name;
    EXPECT_EQ(*lines, c.lines) << c.name;
  }
  // A failed read gives nullopt, unlike the empty file above, which gives a list without lines.
  EXPECT_FALSE(ReadTextLines(dir.filePath("missing.txt")).has_value());
  EXPECT_FALSE(ReadTextLines(dir.path()).has_value());  // a folder is no file
}

TEST(TextFile, WritesEveryLineWithCrLf) {
  EXPECT_EQ(CrLfText({}), QByteArray());
  // The last line gets its CR LF too, an empty line becomes a bare CR LF, and a byte above 0x7F
  // passes unchanged.
  EXPECT_EQ(CrLfText({"a", "", "\xC8"}), QByteArray("a\r\n\r\n\xC8\r\n"));
}

// A settings or champions file may be anything a user or another program put
// in its place; only a regular file is read, and no more of it than the lines
// asked for within the byte limit.
TEST(TextFile, ReadsOnlyRegularFilesAndNoMoreThanItsLimits) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("f.txt");
  const std::string native = QFile::encodeName(path).toStdString();
  // The QFile closes on return, so the bytes are on disk before the read; a short write counts as
  // failure.
  auto write = [&path](const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
  };
  struct Case {
    const char* name;
    // Run in the loop rather than while the table is built, because all cases make their entry at
    // the same path.
    std::function<bool()> make;
    std::size_t maxLines, maxBytes;
    std::optional<Lines> lines;  // nothing: refused
  };
  const Case cases[] = {
      // Opening a FIFO without a writer would wait forever.
      {"fifo", [&] { return ::mkfifo(native.c_str(), 0600) == 0; }, 16, 4096, std::nullopt},
      {"link to an endless device", [&] { return ::symlink("/dev/zero", native.c_str()) == 0; }, 16, 4096,
       std::nullopt},
      {"folder", [&] { return ::mkdir(native.c_str(), 0700) == 0; }, 16, 4096, std::nullopt},
      {"link to a regular file",
       [&] {
         QFile target(dir.filePath("target"));
         return target.open(QIODevice::WriteOnly) && target.write("a\r\n") == 3 &&
                ::symlink(QFile::encodeName(dir.filePath("target")).constData(), native.c_str()) == 0;
       },
       16, 4096, Lines{"a"}},
      {"one line longer than the limit", [&] { return write(QByteArray(5000, 'x')); }, 16, 4096, std::nullopt},
      {"lines within the limit, the rest beyond it",
       [&] { return write("1\r\n2\r\n" + QByteArray(10000, 'x')); }, 2, 4096, Lines{"1", "2"}},
      {"last line ends on the limit", [&] { return write("12\r\n" + QByteArray(10, 'y')); }, 1, 4, Lines{"12"}},
      {"last line ends one byte past the limit", [&] { return write("123\r\nz"); }, 1, 4, std::nullopt},
      {"whole file exactly the limit", [&] { return write("ab\r\ncd"); }, 16, 6, Lines{"ab", "cd"}},
      {"ten megabytes of line feeds", [&] { return write(QByteArray(10 << 20, '\n')); }, 16, 4096, Lines(16)},
  };
  for (const Case& c : cases) {
    // mkfifo, symlink and mkdir fail on a name already taken, and a leftover link would send the
    // next write to its target. remove() takes away files, links and FIFOs, rmdir() the folder;
    // whichever does not apply fails harmlessly.
    QFile::remove(path);
    ::rmdir(native.c_str());
    ASSERT_TRUE(c.make()) << c.name;
    // Compares optionals, so a refusal matches only nullopt, never an empty list.
    EXPECT_EQ(ReadTextLines(path, c.maxLines, c.maxBytes), c.lines) << c.name;
  }
}

TEST(TextFile, SplitsBytesInMemoryAsItReadsFiles) {
  EXPECT_EQ(SplitTextLines("a\r\nb\rc\nd", 99), (Lines{"a", "b\rc", "d"}));
  EXPECT_EQ(SplitTextLines("a\nb\nc", 2), (Lines{"a", "b"}));
  // Only the one CR directly before the LF belongs to the line end; the first stays as text.
  EXPECT_EQ(SplitTextLines("\r\r\n", 99), Lines{"\r"});
}

TEST(TextFile, ControlCharactersBecomeBlanks) {
  // One blank for each control: CR, tab, 0x01 and 0x7F give four in a row. 0xC8 is no control and
  // stays.
  EXPECT_EQ(BlankControls(std::string("Ab\nCd\r\t\x01\x7F\xC8 ok")), "Ab Cd    \xC8 ok");
  // The length is given because a plain literal would end at the NUL and make an empty string.
  EXPECT_EQ(BlankControls(std::string("\0", 1)), " ");
  // In UTF-16 text U+0085 and the separators U+2028 and U+2029 count as well: with U+007F and the
  // tab, five blanks.
  EXPECT_EQ(BlankControls(QStringLiteral("Ab\nCd\u0085\u2028\u2029\u007F\t\u0416")),
            QStringLiteral("Ab Cd     \u0416"));
}
