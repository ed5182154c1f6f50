#include <gtest/gtest.h>

#include "app/news.h"

using vellory::ParseNewsAndLinks;

TEST(NewsAndLinks, ReadsTheThreeKeysAnywhere) {
  const auto n = ParseNewsAndLinks(
      "junk\r\nNewsVellory2.1#Y#First line#Second line#Third line#7#\r\n"
      "DownLoad_Link_Vellory#https://example.org/get/game.apk#\r\n"
      "Google_Play_Link_Vellory#https://store.example.org/vellory#trailing");
  EXPECT_EQ(n.StoreLink, "https://store.example.org/vellory");
  EXPECT_EQ(n.ApkLink, "https://example.org/get/game.apk");
  EXPECT_TRUE(n.NewsFlag);
  EXPECT_EQ(n.NewsLines[0], "First line");
  EXPECT_EQ(n.NewsLines[2], "Third line");
}

TEST(NewsAndLinks, EdgeCases) {
  struct Case { const char* text; const char* store; const char* apk; bool flag; const char* line1; };
  const Case cases[] = {
      {"", "", "", false, ""},                                                      // nothing fetched
      {"NewsVellory2.1#N#a#b#c#0#DownLoad_Link_Vellory#x#", "", "x", false, "a"},  // links, no news
      {"Google_Play_Link_Vellory#https://s.example.org", "https://s.example.org", "", false, ""},  // runs to the end
      {"Google_Play_Link_Vellory:abc#", "abc", "", false, ""},  // any separator
      {"NewsVellory2.1#Y#only", "", "", true, "only"},           // missing fields are empty
  };
  for (const Case& c : cases) {
    const auto n = ParseNewsAndLinks(QString::fromUtf8(c.text));
    EXPECT_EQ(n.StoreLink, c.store) << c.text;
    EXPECT_EQ(n.ApkLink, c.apk) << c.text;
    EXPECT_EQ(n.NewsFlag, c.flag) << c.text;
    EXPECT_EQ(n.NewsLines[0], c.line1) << c.text;
  }
}

TEST(NewsAndLinks, FetchReadsUtf8AndClearsEverythingOnFailure) {
  const auto fetched = vellory::FetchNewsAndLinks([] {
    return std::optional<QByteArray>(
        QString("NewsVellory2.1#Y#Новости#Line two#Line three#0#\r\nDownLoad_Link_Vellory#https://a.example/v.apk#")
            .toUtf8());
  });
  EXPECT_TRUE(fetched.NewsFlag);
  EXPECT_EQ(fetched.NewsLines[0], "Новости");
  EXPECT_EQ(fetched.ApkLink, "https://a.example/v.apk");

  const auto failed = vellory::FetchNewsAndLinks([] { return std::optional<QByteArray>(); });
  EXPECT_FALSE(failed.NewsFlag);
  EXPECT_TRUE(failed.ApkLink.isEmpty());
  EXPECT_TRUE(failed.StoreLink.isEmpty());
  EXPECT_TRUE(failed.NewsLines[0].isEmpty());
}
