// Cursor files: the picture with the hot spot Qt's reader leaves out, and
// nothing for a file that is missing or is no cursor.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/assets/cursorfile.h"

using vellory::platform::LoadCursorFile;

namespace {

void Put16(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void Put32(QByteArray& b, int v) {
  Put16(b, v & 0xFFFF);
  Put16(b, (v >> 16) & 0xFFFF);
}

// A 4x4 cursor of 32-bit pixels with its hot spot at (x, y).
QByteArray CursorFile(int hotX, int hotY) {
  QByteArray b;
  Put16(b, 0), Put16(b, 2), Put16(b, 1);  // a cursor file with one image
  const int pixels = 4 * 4 * 4, mask = 4 * 4;
  b.append(char(4)).append(char(4)).append(char(0)).append(char(0));
  Put16(b, hotX), Put16(b, hotY);
  Put32(b, 40 + pixels + mask), Put32(b, 22);
  Put32(b, 40), Put32(b, 4), Put32(b, 8), Put16(b, 1), Put16(b, 32);  // the picture's header
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (int i = 0; i < 16; ++i) b.append("\x20\x40\xC0\xFF", 4);  // opaque orange
  b.append(QByteArray(mask, '\0'));
  return b;
}

}  // namespace

TEST(CursorFile, ReadsThePictureAndItsHotSpot) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    QByteArray bytes;
    bool loads;
    int hotX, hotY;
  };
  const Case cases[] = {
      {"corner.cur", CursorFile(0, 0), true, 0, 0},
      {"centre.cur", CursorFile(2, 3), true, 2, 3},
      {"short.cur", CursorFile(2, 3).left(13), false, 0, 0},
      {"text.cur", "not a cursor at all", false, 0, 0},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(c.name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    const auto cursor = LoadCursorFile(path);
    ASSERT_EQ(cursor.has_value(), c.loads) << c.name;
    if (!cursor) continue;
    EXPECT_EQ(cursor->hotSpot(), QPoint(c.hotX, c.hotY)) << c.name;
    EXPECT_EQ(cursor->pixmap().size(), QSize(4, 4)) << c.name;
  }
  EXPECT_FALSE(LoadCursorFile(dir.filePath("missing.cur")).has_value());
}

// Only a regular file of a cursor's size is read: a FIFO would hang the
// start, a link to /dev/zero would never end.
TEST(CursorFile, OnlyABoundedRegularFileIsRead) {
  using vellory::platform::kMaxCursorFileBytes;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray cursor = CursorFile(1, 2);
  const auto write = [&dir](const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  write("full.cur", cursor + QByteArray(kMaxCursorFileBytes - cursor.size(), '\0'));
  write("over.cur", cursor + QByteArray(kMaxCursorFileBytes - cursor.size() + 1, '\0'));
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.cur")).constData(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(dir.filePath("zero.cur")).constData()), 0);
  ASSERT_EQ(::symlink("full.cur", QFile::encodeName(dir.filePath("link.cur")).constData()), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.cur"));

  const struct {
    const char* name;
    bool loads;
  } cases[] = {{"full.cur", true},  {"link.cur", true},   {"over.cur", false},
               {"fifo.cur", false}, {"zero.cur", false}, {"folder.cur", false}};
  for (const auto& c : cases) {
    const auto loaded = LoadCursorFile(dir.filePath(c.name));
    ASSERT_EQ(loaded.has_value(), c.loads) << c.name;
    if (loaded) {
      EXPECT_EQ(loaded->hotSpot(), QPoint(1, 2)) << c.name;
    }
  }
}
