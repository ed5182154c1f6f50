// The families the windows name resolve to the Debian packages' faces, and
// each of those faces holds every text of the word table in both languages,
// in every style the windows use: no text falls back letter by letter to
// another face.
#include "platform/assets/fonts.h"

#include <gtest/gtest.h>

#include <QFont>

#include "shell/words.h"
#include "support/font_faces.h"

namespace vellory::testing {
namespace {

struct Substitute {
  const char* family;  // as the windows name it
  const char* face;    // what draws it
  const char* package;
};

constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans", "fonts-liberation2"},
    {"Arial Narrow", "Liberation Sans Narrow", "fonts-liberation"},
    {"Comic Sans MS", platform::kRoundedFace, "fonts-eurofurence"},
    {"Tahoma", "DejaVu Sans", "fonts-dejavu"},
};

TEST(FontSubstitutes, EachFaceHoldsEveryTextOfTheWordTable) {
  for (const Substitute& s : kSubstitutes) {
    SCOPED_TRACE(s.family);
    // Plain, bold, and bold italic (the profile editor's edits).
    for (const int style : {0, 1, 2}) {
      QFont font(QString::fromLatin1(s.family));
      font.setPixelSize(20);
      font.setBold(style >= 1);
      font.setItalic(style == 2);
      ASSERT_EQ(FamilyOf(font).compare(QString::fromLatin1(s.face), Qt::CaseInsensitive), 0)
          << FamilyOf(font).toStdString() << ": install " << s.package;
      for (const WordPair* pair : WordTable())
        for (const char* text : pair->text) EXPECT_TRUE(InOneFace(QString::fromUtf8(text), font));
    }
  }
}

}  // namespace
}  // namespace vellory::testing
