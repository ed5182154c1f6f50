/*
 * Checks the bilingual word table: pairs of an English entry (`text[0]`) and a Russian one
 * (`text[1]`), in UTF-8. The first tests walk the table for its size, order, uniqueness and
 * encoding, and the next ones pin single texts whose blanks, line breaks or spelling are easy to
 * lose. The last tests go through `Text`, which picks the entry by the language index in
 * `Words()`. That index is state shared by the tests, so the fixture resets it around each one.
 */
#include <gtest/gtest.h>

#include <QString>

#include <cstring>
#include <set>
#include <string>

#include "shell/words.h"

using namespace vellory;

namespace {

// Starts and ends every test in English, whatever a test left behind.
class WordsTest : public ::testing::Test {
 protected:
  void SetUp() override { Words() = {}; }
  void TearDown() override { Words() = {}; }
};

// The cast matters where char is signed: there a UTF-8 lead byte such as 0xD0 is negative and
// would pass as below 0x80. An empty string counts as ASCII.
bool IsAscii(const char* s) {
  for (; *s; ++s)
    if (static_cast<unsigned char>(*s) >= 0x80) return false;
  return true;
}

// One letter from the block U+0400 to U+04FF is enough, so an entry that mixes in Latin names
// still passes.
bool HasCyrillic(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
  return false;
}

}  // namespace

// A new pair changes the number here, in the order test and in the sum of 139 below.
TEST_F(WordsTest, TableHas137PairsAndTwoExtras) {
  EXPECT_EQ(WordTable().size(), 137u);
  EXPECT_EQ(ExtraWords().size(), 2u);
}

TEST_F(WordsTest, TableIsInDeclarationOrder) {
  // Stops the test on a shorter table, before the fixed positions below would read past its end.
  ASSERT_EQ(WordTable().size(), 137u);
  EXPECT_EQ(WordTable().front(), &wGameTitle);
  EXPECT_EQ(WordTable()[1], &wProductName);
  EXPECT_EQ(WordTable()[36], &wOn);
  EXPECT_EQ(WordTable()[83], &wClubMembers);
  EXPECT_EQ(WordTable().back(), &wRefreshPhoto);
  EXPECT_EQ(ExtraWords()[0], &wReleaseDate);
  EXPECT_EQ(ExtraWords()[1], &wAuthorCredit);
}

// Pairs are told apart by address, since two of them may share a text. One set serves both lists,
// so an extra may not stand in the table too: 137 + 2 = 139.
TEST_F(WordsTest, EveryPairIsListedOnce) {
  std::set<const WordPair*> seen;
  for (const WordPair* p : WordTable()) EXPECT_TRUE(seen.insert(p).second);
  for (const WordPair* p : ExtraWords()) EXPECT_TRUE(seen.insert(p).second);
  EXPECT_EQ(seen.size(), 139u);
}

TEST_F(WordsTest, NoPairHasAnEmptyEntry) {
  // A failed ASSERT leaves only this lambda, so strlen never gets a null and the loops go on to
  // the next pair.
  auto check = [](const WordPair* p) {
    ASSERT_NE(p->text[0], nullptr);
    ASSERT_NE(p->text[1], nullptr);
    EXPECT_GT(std::strlen(p->text[0]), 0u);
    EXPECT_GT(std::strlen(p->text[1]), 0u) << p->text[0];
  };
  for (const WordPair* p : WordTable()) check(p);
  for (const WordPair* p : ExtraWords()) check(p);
}

// Catches swapped columns: English is plain ASCII, every Russian entry has
// Cyrillic letters (and decodes as UTF-8 without replacement characters).
TEST_F(WordsTest, EnglishIsAsciiAndRussianIsCyrillic) {
  for (const WordPair* p : WordTable()) {
    EXPECT_TRUE(IsAscii(p->text[0])) << p->text[0];
    const QString ru = QString::fromUtf8(p->text[1]);
    EXPECT_TRUE(HasCyrillic(ru)) << p->text[1];
    EXPECT_FALSE(ru.contains(QChar::ReplacementCharacter)) << p->text[1];
  }
}

// Callers join these texts directly, so a trimmed blank would run words together: "Vellory" + " on
// " + "Google Play!".
TEST_F(WordsTest, BlanksAreKept) {
  EXPECT_STREQ(wOn.text[0], " on ");
  EXPECT_STREQ(wOn.text[1], " на ");
  EXPECT_STREQ(wClubMembers.text[0], "Club members: ");
  EXPECT_STREQ(wClubMembers.text[1], "Членов клуба: ");
  // The Russian about text has double blanks between its first words.
  EXPECT_TRUE(QString::fromUtf8(wThanksToAuthors.text[1]).startsWith(QStringLiteral("В  программе  было  использовано ")));
}

TEST_F(WordsTest, InvalidAttributesHoldsLineFeedThenCarriageReturn) {
  EXPECT_STREQ(wHasInvalidAttributes.text[0],
               "has invalid attributes!\n\rThe work of the programm would be incorrect!");
  EXPECT_STREQ(wHasInvalidAttributes.text[1], "имеет неверные атрибуты!\n\rРабота программы будет некорректной!");
  for (const char* s : wHasInvalidAttributes.text) {
    EXPECT_EQ(std::string(s).find("\r\n"), std::string::npos);
    EXPECT_EQ(QString::fromUtf8(s).count(QChar('\n')), 1);
    EXPECT_EQ(QString::fromUtf8(s).count(QChar('\r')), 1);
  }
  // No other pair holds a line break.
  for (const WordPair* p : WordTable()) {
    // Skipped by address, as strpbrk finds either character alone and would report this pair's own
    // break.
    if (p == &wHasInvalidAttributes) continue;
    for (const char* s : p->text) EXPECT_EQ(std::strpbrk(s, "\r\n"), nullptr) << s;
  }
}

TEST_F(WordsTest, TrickyRows) {
  EXPECT_STREQ(wClubTitle.text[0], "CLUB \"ZANDOR GAMES\"");
  EXPECT_STREQ(wClubTitle.text[1], "КЛУБ \"ЗАНДОР ИГР\"");
  EXPECT_STREQ(wClubChairmanOfGame.text[0], "Chairman of the club \"ZANDOR OF GAMES\" on the game");
  EXPECT_STREQ(wCantWriteFile.text[0], "Can`t write file!");
  EXPECT_STREQ(wCantFindFile.text[0], "Can`t find file");
  EXPECT_STREQ(wYourFacebook.text[1], "Ваш страничка в FaceBook`е");
  EXPECT_STREQ(wYourScore.text[1], "Ваш счёт:");
  // Same English text, different pairs.
  EXPECT_STREQ(wYouGetCartridges.text[0], wYouEarned.text[0]);
  // The Russian texts differ, so the two pairs cannot be merged.
  EXPECT_STREQ(wYouGetCartridges.text[1], "Вы получаете");
  EXPECT_STREQ(wYouEarned.text[1], "Вы заработали");
  EXPECT_STREQ(wStatPlayedGames.text[1], "Сыгранных игр");
  EXPECT_STREQ(wResultsPlayedGames.text[1], "Сыграно конов");
  EXPECT_STREQ(wReleaseDate.text[0], "9 May, 2020");
  EXPECT_STREQ(wReleaseDate.text[1], "9 Мая, 2020");
}

TEST_F(WordsTest, SourceIsReadAsUtf8) {
  // Spelled with code points, independent of the source file's encoding.
  EXPECT_EQ(QString::fromUtf8(wProductName.text[1]), QString::fromUtf16(u"\u0412\u0435\u043B\u0440\u0438"));
  // Counts UTF-16 units: 3 + 1 + 4 + 1 = 9. A ё stored as е plus a combining mark would give 10.
  EXPECT_EQ(QString::fromUtf8(wYourScore.text[1]).size(), 9);  // "Ваш счёт:" with its ё
}

TEST_F(WordsTest, LanguageIndexStartsInEnglish) {
  EXPECT_EQ(WordsState{}.LanguageIndex, 0);
  EXPECT_EQ(Words().LanguageIndex, 0);
  EXPECT_EQ(Text(wNewGame), QStringLiteral("New Game"));
}

// The index is read at each call, so the same pair gives another text right after the assignment.
TEST_F(WordsTest, LookupFollowsLanguageIndex) {
  Words().LanguageIndex = 1;
  EXPECT_EQ(Text(wNewGame), QStringLiteral("Новая игра"));
  EXPECT_EQ(Text(wOn), QStringLiteral(" на "));
  Words().LanguageIndex = 0;
  EXPECT_EQ(Text(wNewGame), QStringLiteral("New Game"));
  EXPECT_EQ(Text(wOn), QStringLiteral(" on "));
}

TEST_F(WordsTest, LookupOfACompositeText) {
  // ApplyLanguage's Google Play hint.
  EXPECT_EQ(Text(wProductName) + Text(wOn) + "Google Play!", QStringLiteral("Vellory on Google Play!"));
  Words().LanguageIndex = 1;
  EXPECT_EQ(Text(wProductName) + Text(wOn) + "Google Play!", QStringLiteral("Велри на Google Play!"));
}

TEST_F(WordsTest, ToggleSwitchesAndTwoTogglesReturn) {
  EXPECT_EQ(ToggleLanguageIndex(), 1);
  EXPECT_EQ(Words().LanguageIndex, 1);
  EXPECT_EQ(Text(wOptions), QStringLiteral("Настройки"));
  EXPECT_EQ(ToggleLanguageIndex(), 0);
  EXPECT_EQ(Text(wOptions), QStringLiteral("Options"));

  // The same round trip from the other end: 1, 0, 1.
  Words().LanguageIndex = 1;
  ToggleLanguageIndex();
  ToggleLanguageIndex();
  EXPECT_EQ(Words().LanguageIndex, 1);
}

TEST_F(WordsTest, ToggleStepWraps) {
  EXPECT_EQ(NextLanguageIndex(0), 1);
  EXPECT_EQ(NextLanguageIndex(1), 0);
  // "If it is then 2 or more, set it to 0."
  EXPECT_EQ(NextLanguageIndex(2), 0);
  EXPECT_EQ(NextLanguageIndex(255), 0);
  // Evaluated by the compiler, so the function has to stay constexpr.
  static_assert(NextLanguageIndex(NextLanguageIndex(0)) == 0);
}
