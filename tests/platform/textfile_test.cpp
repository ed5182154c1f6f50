// The local text files' lines: where a line ends, and the CR LF writer.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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
    const QString path = dir.filePath("f.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    file.close();
    const auto lines = ReadTextLines(path, c.maxLines);
    ASSERT_TRUE(lines.has_value()) << c.name;
    EXPECT_EQ(*lines, c.lines) << c.name;
  }
  EXPECT_FALSE(ReadTextLines(dir.filePath("missing.txt")).has_value());
  EXPECT_FALSE(ReadTextLines(dir.path()).has_value());  // a folder is no file
}

TEST(TextFile, WritesEveryLineWithCrLf) {
  EXPECT_EQ(CrLfText({}), QByteArray());
  EXPECT_EQ(CrLfText({"a", "", "\xC8"}), QByteArray("a\r\n\r\n\xC8\r\n"));
}
