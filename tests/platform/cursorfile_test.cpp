// Cursor files: the picture with the hot spot Qt's reader leaves out, and
// nothing for a file that is missing or is no cursor.
#include <gtest/gtest.h>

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
