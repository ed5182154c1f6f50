/*
 * Looks up pictures and other embedded data by name: how frame names are put together, how lookup
 * treats case and missing names, and how a redirect puts a file in place of an embedded entry.
 * Redirects are state of the whole process, so the tests that set one also end it with an empty
 * path and check that the embedded data is back.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/assets/resources.h"

using namespace vellory::platform;

TEST(FrameNames, NumbersWithoutLeadingZeros) {
  struct Case { const char* stem; int frame; const char* name; };
  const Case cases[] = {
      {"GPtiz3", 12, "GPtiz312"}, {"GPtiz3", 1, "GPtiz31"}, {"GFish1", 10, "GFish110"},
      {"GNumberS", 0, "GNumberS0"}, {"GBax", 29, "GBax29"},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameName(c.stem, c.frame), c.name);
}

// Frame 7 becomes "07" here, where FrameName would add a bare "7".
TEST(FrameNames, AnimatedLayerAlwaysTwoDigits) {
  EXPECT_EQ(LayerFrameName("Gbg002", 7), "Gbg00207");
  EXPECT_EQ(LayerFrameName("Gbg002", 25), "Gbg00225");
  EXPECT_EQ(LayerFrameName("Gbg002", 1), "Gbg00201");
}

TEST(Resources, LookupIgnoresCase) {
  const QByteArray exact = ResourceBytes("GPtiz312");
  ASSERT_FALSE(exact.isEmpty());
  EXPECT_EQ(ResourceBytes("GPTIZ312"), exact);
  EXPECT_EQ(ResourceBytes("gptiz312"), exact);
  EXPECT_TRUE(HasResource("gbg00207"));
  EXPECT_TRUE(HasResource(LayerFrameName("Gbg002", 7)));
}

TEST(Resources, MissingNameGivesNothing) {
  // "Gbg0027" lacks the zero of the two-digit form, and "GBG000.gif" carries an extension, which
  // is not part of a name.
  for (const char* name : {"GPtiz327", "Gbg0027", "", "NoSuchThing", "GBG000.gif"}) {
    EXPECT_FALSE(HasResource(name)) << name;
    EXPECT_TRUE(ResourceBytes(name).isEmpty()) << name;
    EXPECT_TRUE(LoadImageResource(name).isNull()) << name;
  }
}

TEST(Resources, PicturesDecode) {
  const QImage bg = LoadImageResource("bgmenu");
  EXPECT_EQ(bg.size(), QSize(960, 540));
  EXPECT_EQ(LoadImageResource("GFree").size(), QSize(10, 10));
}

TEST(Resources, ARedirectedNameReadsItsFileUntilTheRedirectEnds) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/stand-in.png";
  QImage stand(7, 5, QImage::Format_RGB32);
  stand.fill(Qt::magenta);
  ASSERT_TRUE(stand.save(path));
  // The size before the redirect is the measure for its end; it must not be empty, or the last
  // check would prove nothing.
  const QSize real = LoadImageResource("BGMenu").size();
  ASSERT_FALSE(real.isEmpty());

  RedirectResource("bgmenu", path);  // names ignore case here too
  EXPECT_EQ(LoadImageResource("BGMENU").size(), QSize(7, 5));
  EXPECT_EQ(LoadImageResource("GFree").size(), QSize(10, 10));  // other names untouched
  RedirectResource("BGMenu", {});
  EXPECT_EQ(LoadImageResource("BGMenu").size(), real);
}

TEST(Resources, EmbeddedBytesAreReadWhereTheyLieAndRedirectsFromTheirFile) {
  const QByteArray gif = ResourceBytes("GHunter1");
  ASSERT_FALSE(gif.isEmpty());
  QFile resource(ResourcePath("GHunter1"));
  ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
  EXPECT_EQ(gif, resource.readAll());
  const std::span<const unsigned char> bundle = EmbeddedAssetData();
  const auto* at = reinterpret_cast<const unsigned char*>(gif.constData());
  // The bytes must lie inside the bundle's own memory, which shows that the lookup made no copy.
  EXPECT_TRUE(at >= bundle.data() && at + gif.size() <= bundle.data() + bundle.size());
  // A caller that changes its bytes changes its own copy only.
  QByteArray changed = gif;
  // Writing through a QByteArray detaches it first, so the X goes into a private copy; the lookup
  // below must still begin with "GIF".
  changed[0] = 'X';
  EXPECT_EQ(ResourceBytes("GHunter1").left(3), QByteArray("GIF"));

  QTemporaryDir dir;
  const QString path = dir.path() + "/stand-in.bin";
  QFile standIn(path);
  ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
  standIn.write("not the bundle");
  standIn.close();
  RedirectResource("GHunter1", path);
  EXPECT_EQ(ResourceBytes("ghunter1"), QByteArray("not the bundle"));
  RedirectResource("GHunter1", {});
  // gif was taken before the redirect and still points at embedded data, so it can serve as the
  // reference.
  EXPECT_EQ(ResourceBytes("GHunter1"), gif);
}
