// The account form's lamps, typed characters and buttons.
#include <gtest/gtest.h>

#include <string>

#include "club/protocol/codec.h"
#include "clubui/accountrules.h"
#include "clubui/clubtext.h"

using namespace vellory;

namespace {
std::string Cp(const char* utf8) { return club::Utf8ToCp1251(utf8); }
}  // namespace

TEST(AccountRules, LampOfEachField) {
  using F = AccountField;
  struct Case {
    std::string text;
    AccountField kind;
    Lamp lamp;
  };
  const Case cases[] = {
      {"", F::Nick, Lamp::Red},
      {"A", F::Nick, Lamp::Red},  // one character
      {"Ab", F::Nick, Lamp::Green},
      {Cp("Анна"), F::Nick, Lamp::Red},  // Cyrillic: yellow only for the city
      {"abcdefghijkl", F::Nick, Lamp::Green},
      {"abcdefghijklm", F::Nick, Lamp::Red},
      {"Ann Lee", F::Nick, Lamp::Red},
      {Cp("Москва"), F::City, Lamp::Yellow},
      {"Sosnovy_Bor", F::City, Lamp::Green},
      {"abcdefghijklmno", F::City, Lamp::Green},
      {"abcdefghijklmnop", F::City, Lamp::Red},
      {"abc", F::Password, Lamp::Red},  // fewer than 4
      {"abc1", F::Password, Lamp::Green},
      {"abcdefghij12", F::Password, Lamp::Green},
      {"abcdefghij123", F::Password, Lamp::Red},
      {Cp("пароль"), F::Password, Lamp::Red},
      {"a@b", F::EMail, Lamp::Green},
      {"@ab", F::EMail, Lamp::Red},
      {"ab@", F::EMail, Lamp::Red},
      {"abc", F::EMail, Lamp::Red},
      {"@a@b", F::EMail, Lamp::Red},  // the first "@" is the one tested
      {std::string(26, 'a') + "@b.c", F::EMail, Lamp::Green},
      {std::string(27, 'a') + "@b.c", F::EMail, Lamp::Red},
      {Cp("ж"), F::TypedCharacter, Lamp::Yellow},
      {"&", F::TypedCharacter, Lamp::Red},
      {"a", F::TypedCharacter, Lamp::Green},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckAccountField(c.text, c.kind), c.lamp) << c.text << " kind " << static_cast<int>(c.kind);
}

TEST(AccountRules, TypedCharactersReachTheirFields) {
  const char cyrillic = Cp("ж")[0];
  EXPECT_TRUE(AcceptsTypedCharacter(AccountField::Nick, cyrillic));  // taken, the lamp turns red
  EXPECT_TRUE(AcceptsTypedCharacter(AccountField::City, cyrillic));
  EXPECT_FALSE(AcceptsTypedCharacter(AccountField::Password, cyrillic));
  EXPECT_FALSE(AcceptsTypedCharacter(AccountField::EMail, cyrillic));
  for (AccountField f : {AccountField::Nick, AccountField::City, AccountField::Password, AccountField::EMail}) {
    EXPECT_FALSE(AcceptsTypedCharacter(f, ' '));
    EXPECT_FALSE(AcceptsTypedCharacter(f, '\t'));
    EXPECT_TRUE(AcceptsTypedCharacter(f, '\b'));
    EXPECT_TRUE(AcceptsTypedCharacter(f, '@'));
  }
}

TEST(AccountRules, CreateAndLogInButtons) {
  const AccountLamps allGreen{Lamp::Green, Lamp::Green, Lamp::Green, Lamp::Green};
  AccountLamps yellowCity = allGreen;
  yellowCity.city = Lamp::Yellow;
  AccountLamps redNick = allGreen;
  redNick.nick = Lamp::Red;
  AccountLamps redEmail = allGreen;
  redEmail.email = Lamp::Red;
  EXPECT_TRUE(CanCreateAccount(1, allGreen));
  EXPECT_TRUE(CanCreateAccount(1, yellowCity));
  EXPECT_FALSE(CanCreateAccount(1, redNick));
  EXPECT_FALSE(CanCreateAccount(1, redEmail));
  EXPECT_FALSE(CanCreateAccount(2, allGreen));  // logged in already
  EXPECT_TRUE(CanLogInOrOut(1, redEmail));      // the e-mail plays no part in a login
  EXPECT_FALSE(CanLogInOrOut(1, redNick));
  EXPECT_TRUE(CanLogInOrOut(2, redNick));  // logging out
  EXPECT_TRUE(CanLogInOrOut(3, redNick));
}

// The windows' one conversion of record text: every byte a record may hold,
// 0x98 (which code page 1251 leaves undefined) included, comes back from the
// box unchanged, so editing one field never alters another's bytes.
TEST(ClubText, EveryRecordByteSurvivesTheBox) {
  std::string all;
  for (int c = 1; c < 0x100; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(ToClub(FromClub(all)), all);
  EXPECT_TRUE(HasClubForm(FromClub(all)));
  EXPECT_EQ(FromClub(Cp("Жё")), QString::fromUtf8("Жё"));
}

TEST(ClubText, CharactersWithoutAFormBecomeQuestionMarksAndAreSeen) {
  struct Case {
    const char* utf8;
    const char* cp1251;
  };
  const Case cases[] = {{"é", "?"}, {"a😀b", "a?b"}, {"日本", "??"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ToClub(QString::fromUtf8(c.utf8)), c.cp1251) << c.utf8;
    EXPECT_FALSE(HasClubForm(QString::fromUtf8(c.utf8))) << c.utf8;
  }
  EXPECT_TRUE(HasClubForm(QStringLiteral("?")));
}
