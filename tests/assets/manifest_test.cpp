// The built asset set against the manifest: every entry present, of its kind,
// size and frame count, and nothing else embedded.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <set>

#include "club/protocol/countries.h"
#include "manifest.h"
#include "platform/assets/resources.h"

using namespace vellory::assets;
using vellory::platform::ResourceBytes;

namespace {

// Gives the name QImageReader reports for a picture kind. Kinds that are not pictures give an
// empty name, which no readable picture matches.
const char* QtFormatOf(AssetKind kind) {
  switch (kind) {
    case AssetKind::Png: return "png";
    case AssetKind::Gif: return "gif";
    case AssetKind::Jpeg: return "jpeg";
    case AssetKind::Cursor: return "cur";
    default: return "";
  }
}

// Format, size and frame count are asked before read(), which then decodes the first frame and so
// catches data that is damaged behind a good header.
void CheckPicture(const ManifestEntry& e, const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  EXPECT_EQ(reader.format(), QByteArray(QtFormatOf(e.kind))) << e.name;
  EXPECT_EQ(reader.size(), QSize(e.width, e.height)) << e.name;
  if (e.kind == AssetKind::Gif) {
    EXPECT_EQ(reader.imageCount(), e.frames) << e.name;
    if (e.frames > 1) {
      // Qt reports -1 for an animation that repeats forever and 0 for one that plays once. A
      // single-frame GIF is left out, as looping means nothing there.
      EXPECT_EQ(reader.loopCount(), e.loop ? -1 : 0) << e.name;
    }
  }
  EXPECT_FALSE(reader.read().isNull()) << e.name;
}

}  // namespace

// Two names differing only in case would fold to the same upper-case key, and the second insert
// would report false.
TEST(Manifest, NamesAreUniqueWithoutRegardToCase) {
  std::set<std::string> seen;
  for (const ManifestEntry& e : Manifest()) {
    std::string upper = e.name;
    for (char& c : upper) c = char(toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.insert(upper).second) << e.name;
  }
}

TEST(Manifest, EveryEntryIsBuiltAsDeclared) {
  for (const ManifestEntry& e : Manifest()) {
    if (!IsEmbedded(e)) continue;
    const QByteArray bytes = ResourceBytes(e.name);
    // Stops the test here, because the checks below index into the bytes.
    ASSERT_FALSE(bytes.isEmpty()) << e.name;
    switch (e.kind) {
      case AssetKind::Mp3:
        // An MP3 opens with an ID3 tag or directly with a frame, whose first eleven bits are all
        // set: 0xFF, then the top three bits of the next byte.
        EXPECT_TRUE(bytes.startsWith("ID3") || (uchar(bytes[0]) == 0xFF && (uchar(bytes[1]) & 0xE0) == 0xE0)) << e.name;
        break;
      case AssetKind::Wav:
        // The four bytes between the two tags hold the RIFF size, hence the offset of 8.
        EXPECT_TRUE(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE") << e.name;
        break;
      default:
        CheckPicture(e, bytes);
    }
  }
}

// Comparing whole sets catches both directions: a declared file that was not built in and a
// built-in file that nobody declared.
TEST(Manifest, NothingElseIsEmbedded) {
  std::set<QString> expected;
  for (const ManifestEntry& e : Manifest())
    if (IsEmbedded(e)) expected.insert(QString::fromStdString(FileNameOf(e)));
  std::set<QString> found;
  QDirIterator it(":/assets", QDir::Files);
  while (it.hasNext()) found.insert(QFileInfo(it.next()).fileName());
  EXPECT_EQ(found, expected);
}

TEST(Manifest, CursorFileShipsBesideTheProgram) {
  QFile f(VELLORY_PROGRAM_DIR "/Vellory.cur");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // Covers the 6-byte header and one 16-byte directory entry, so the type byte read below exists.
  ASSERT_GE(bytes.size(), 22);
  EXPECT_EQ(uchar(bytes[2]), 2);  // cursor, not icon
  const QImage image = QImage::fromData(bytes, "CUR");
  EXPECT_EQ(image.size(), QSize(32, 32));
}

TEST(Manifest, OneFlagPerCatalogueEntry) {
  // Flags are numbered from 0, so the index equal to the size must have no picture; a surplus flag
  // is caught there.
  for (int c = 1; c <= 6; ++c) {
    const int size = vellory::ContinentSize(c);
    ASSERT_GT(size, 0);
    for (int i = 0; i < size; ++i) EXPECT_TRUE(vellory::platform::HasResource(FlagName(c, i))) << c << " " << i;
    EXPECT_FALSE(vellory::platform::HasResource(FlagName(c, size))) << c;
  }
}
