/*
 * Feeds fixed server texts to the news and link parser and checks the two links, the news flag and
 * the news lines that come out. One test goes through FetchNewsAndLinks instead, handing it a
 * callable that returns raw bytes or nothing, so no network is involved. The tests share no state,
 * and each builds its own input.
 */
#include <gtest/gtest.h>

#include "app/news.h"

using vellory::ParseNewsAndLinks;

TEST(NewsAndLinks, ReadsTheThreeKeysAnywhere) {
  // The news record comes after a junk line and the store link last, so a parser tied to the start
  // of the text or to a fixed key order would fail. The text after the final # must not leak into
  // the store link.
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
  // Each row checks every output, so a key that is absent must leave its own field empty without
  // disturbing the others.
  for (const Case& c : cases) {
    const auto n = ParseNewsAndLinks(QString::fromUtf8(c.text));
    EXPECT_EQ(n.StoreLink, c.store) << c.text;
    EXPECT_EQ(n.ApkLink, c.apk) << c.text;
    EXPECT_EQ(n.NewsFlag, c.flag) << c.text;
    EXPECT_EQ(n.NewsLines[0], c.line1) << c.text;
  }
}

TEST(NewsAndLinks, FetchReadsUtf8AndClearsEverythingOnFailure) {
  // The Cyrillic line is sent as UTF-8 bytes, so decoding with any single-byte code page would
  // show up as a wrong first line.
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

// What a hostile or broken server can put in a news line: each line stays one
// line of at most kMaxNewsLine characters, and markup stays text.
TEST(NewsAndLinks, NewsLinesAreOneBoundedLineOfText) {
  using vellory::kMaxNewsLine;
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
  struct Case {
    const char* name;
    QString field, expected;
  };
  // The cap counts UTF-16 units. With cap - 1 letters the emoji would end at cap + 1, so both
  // halves go; with cap - 2 it ends exactly at the cap and stays. In the last row each control
  // character turns into one blank, the trailing one included.
  const Case cases[] = {
      {"markup is kept as text", "<img src='file:///dev/zero'>", "<img src='file:///dev/zero'>"},
      {"a line at the cap stays whole", QString(kMaxNewsLine, 'a'), QString(kMaxNewsLine, 'a')},
      {"a long line is cut at the cap", QString(200000, 'b'), QString(kMaxNewsLine, 'b')},
      {"a pair across the cap goes whole", QString(kMaxNewsLine - 1, 'c') + emoji + "tail",
       QString(kMaxNewsLine - 1, 'c')},
      {"a pair before the cap stays", QString(kMaxNewsLine - 2, 'd') + emoji + "tail",
       QString(kMaxNewsLine - 2, 'd') + emoji},
      {"line breaks and escapes become blanks", QString("one\ntwo\rthree\x1b[2Jfour\x7f"),
       QString("one two three [2Jfour ")},
  };
  for (const Case& c : cases) {
    // The same field stands first and third around a plain one, which shows that cutting or
    // cleaning a line does not shift its neighbours.
    const auto n = ParseNewsAndLinks("NewsVellory2.1#Y#" + c.field + "#second#" + c.field + "#0#");
    EXPECT_EQ(n.NewsLines[0], c.expected) << c.name;
    EXPECT_EQ(n.NewsLines[1], "second") << c.name;
    EXPECT_EQ(n.NewsLines[2], c.expected) << c.name;
  }
}
