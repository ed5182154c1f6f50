// The texts and pictures of the cartridge and options windows, by kind and
// language.
#include "game/cartridgetexts.h"

#include <gtest/gtest.h>

using namespace vellory;

namespace {

// Words() is state shared by the whole test program, so it is reset on both sides of each test:
// before, so a test starts from the default language, and after, so a Russian setting does not
// leak into later tests.
class CartridgeTextsTest : public testing::Test {
 protected:
  void SetUp() override { Words() = {}; }
  void TearDown() override { Words() = {}; }
};

// One row of the table below; language goes into Words().LanguageIndex, 0 for English and 1 for
// Russian, and both texts are UTF-8.
struct KindCase {
  int kind;
  uint8_t language;
  const char* name;
  const char* rewardLine;
};

class CartridgeKindTest : public testing::TestWithParam<KindCase> {
 protected:
  void SetUp() override { Words() = {}; }
  void TearDown() override { Words() = {}; }
};

TEST_P(CartridgeKindTest, NameAndRewardLine) {
  const KindCase& c = GetParam();
  // Must come before the calls below, whose expected texts depend on it.
  Words().LanguageIndex = c.language;
  EXPECT_EQ(Text(CartridgeName(c.kind)), QString::fromUtf8(c.name));
  EXPECT_EQ(RewardLine(c.kind), QString::fromUtf8(c.rewardLine));
  // The resource name ignores the language: kind 3 gives "GBullet3" in both of its rows.
  EXPECT_EQ(CartridgeResource(c.kind), "GBullet" + std::to_string(c.kind));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CartridgeKindTest,
    testing::Values(KindCase{1, 0, "Ordinary cartridges", "You get Ordinary cartridges!!!"},
                    KindCase{2, 0, "Teflon cartridges", "You get Teflon cartridges!!!"},
                    KindCase{3, 0, "Penetrating cartridges", "You get Penetrating cartridges!!!"},
                    KindCase{4, 0, "Super cartridges", "You get Super cartridges!!!"},
                    KindCase{1, 1, "Обычные патроны", "Вы получаете Обычные патроны!!!"},
                    KindCase{2, 1, "Тефлоновые патроны", "Вы получаете Тефлоновые патроны!!!"},
                    KindCase{3, 1, "Проникающие патроны", "Вы получаете Проникающие патроны!!!"},
                    KindCase{4, 1, "Супер патроны", "Вы получаете Супер патроны!!!"}));

TEST_F(CartridgeTextsTest, FlagAndHintFollowTheLanguage) {
  EXPECT_STREQ(FlagResource(), "FlagE");
  EXPECT_EQ(LanguageHint(), "Language: English");
  // Switching mid-test shows that flag and hint are looked up at each call, not kept from the
  // first.
  Words().LanguageIndex = 1;
  EXPECT_STREQ(FlagResource(), "FlagR");
  EXPECT_EQ(LanguageHint(), QString::fromUtf8("Язык: Русский"));
}

}  // namespace
