/*
 * Checks the page of the club window that shows a member's Quzs, leads to buying more and
 * transfers them to another member. Tests set a balance on the fixture's server or directly in the
 * session's R04, open the window on this tab and work its controls, then look at the controls, the
 * balances and the recorded questions, messages and addresses. The two balances may differ, and
 * some tests set them apart to show which one a step relies on. The prepared amount and nick live
 * in QuzsTransfer(), outside the window, so the fixture clears them before and after each test.
 */
#include "clubui/quzspage.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "club/currency.h"
#include "club/tournament.h"
#include "club/protocol/cipher.h"
#include "clubui_fixture.h"
#include "controls/quzsuperbutton.h"
#include "platform/widgets/gifplayer.h"

namespace vellory::testing {
namespace {

// Tab indices start at 0, so TabSheet4 has index 3.
constexpr int kQuzsTab = 3;

TEST(BalanceTextSizeTest, MoreDigitsTakeASmallerFontLowerDown) {
  struct Case {
    int32_t balance;
    BalanceTextSize size;
  };
  // Each further digit takes 4 off the first value and adds 2 to the second, from {48, 35} for one
  // digit to {24, 47} for seven. Longer numbers keep the last size, and a negative balance is
  // treated like a single digit.
  const Case cases[] = {
      {-5, {48, 35}},       {0, {48, 35}},         {9, {48, 35}},          {10, {44, 37}},
      {99, {44, 37}},       {100, {40, 39}},       {999, {40, 39}},        {1000, {36, 41}},
      {9999, {36, 41}},     {10000, {32, 43}},     {12345, {32, 43}},      {99999, {32, 43}},
      {100000, {28, 45}},   {999999, {28, 45}},    {1000000, {24, 47}},    {INT32_MAX, {24, 47}},
  };
  for (const Case& c : cases) EXPECT_EQ(BalanceTextSizeFor(c.balance), c.size) << c.balance;
}

class QuzsPageTest : public ClubWindowTest {
 protected:
  void SetUp() override {
    ClubWindowTest::SetUp();
    QuzsTransfer() = {};
  }
  void TearDown() override {
    QuzsTransfer() = {};
    ClubWindowTest::TearDown();
  }

  // Ann logged in with 25 Quzs on the server, earned with a first place in
  // the World Top Ten by a rated game; Bob a member with none.
  void AnnWithQuzsAndBob() {
    // A failed ASSERT inside a helper leaves only that helper; the wrapper makes this method stop
    // as well. Tests wrap their call of this method for the same reason.
    ASSERT_NO_FATAL_FAILURE(Join("Ann"));
    ASSERT_NO_FATAL_FAILURE(Join("Bob"));
    ASSERT_NO_FATAL_FAILURE(BecomeMember("Ann", club::kRatedArmed));
    ASSERT_NO_FATAL_FAILURE(PlayRated(*client_, "Ann", {1900}));
    const club::TQuzUser& u = club::ClubSession().QuzUser;
    // The place is an optional. The ASSERT on 1 also proves that it has a value before *place is
    // read below.
    const auto place = club::SendWorldResult(*client_, addresses_, u.Nick, u.City, u.Country2, u.Sex, 1900);
    ASSERT_EQ(place, 1);
    ASSERT_EQ(club::RewardWorldPlace(*client_, addresses_, *place), 25);
    club::ClubSession().ClubState = club::kLoggedIn;
    // The reward must have reached the session as well as the server, because the page takes the
    // balance it shows from R04.
    ASSERT_EQ(club::ClubSession().QuzUser.R04, 25);
  }

  int32_t Balance(const std::string& nick) {
    platform::HttpClient other;
    // A failed read gives -1, which cannot be mistaken for the valid balance 0.
    return club::ReadQuzs(other, addresses_, nick).value_or(-1);
  }

  // The window on the Quzs tab, with an amount and a recipient typed in.
  std::unique_ptr<TFAcc1> OpenWithTransfer(int amount, const QString& nick) {
    // R04 must be set before this call: a positive balance becomes the spin box's maximum, and
    // setValue clamps to it.
    auto w = std::make_unique<TFAcc1>(false);
    w->ReadOpeningData();
    w->PageControl1->setCurrentIndex(kQuzsTab);
    w->TabSheet4->SpinQuzsAddUs->setValue(amount);
    w->TabSheet4->EditQuzsAddUs->setText(nick);
    return w;
  }
};

TEST_F(QuzsPageTest, ControlsFollowStateBalanceAndRecipient) {
  ASSERT_NO_FATAL_FAILURE(Join("Ann"));
  struct State {
    const char* name;
    int clubState;
    int32_t balance;
    bool canBuy, canSpend;
  };
  const State states[] = {{"logged out", club::kLoggedOut, 0, false, false},
                          {"nothing to spend", club::kLoggedIn, 0, true, false},
                          {"Quzs to spend", club::kLoggedIn, 30, true, true}};
  // Declared outside the loop because the checks after it use the last window, the one with 30
  // Quzs.
  std::unique_ptr<TFAcc1> w;
  for (const State& st : states) {
    SCOPED_TRACE(st.name);
    if (st.clubState >= club::kLoggedIn) {
      ASSERT_NO_FATAL_FAILURE(BecomeMember("Ann", st.clubState));
    }
    club::ClubSession().QuzUser.R04 = st.balance;
    w = OpenWithTransfer(5, "Bob");
    const QuzsPage& q = *w->TabSheet4;
    EXPECT_EQ(q.ButtonQuzsAddMe->isEnabled(), st.canBuy);
    EXPECT_EQ(q.SpinQuzsAddUs->isEnabled(), st.canSpend);
    EXPECT_EQ(q.EditQuzsAddUs->isEnabled(), st.canSpend);
    EXPECT_EQ(q.ButtonQuzsAddUs->isEnabled(), st.canSpend);
    EXPECT_TRUE(q.RxGIFAnD->IsRunning());
    EXPECT_EQ(q.ButtonQuzsAddMe->text(), "Add Quzs to Your account");
    EXPECT_EQ(q.ButtonQuzsAddUs->text(), "Transfer Quzs");
  }
  // With Quzs the transfer needs an amount and somebody else's nick.
  QuzsPage& q = *w->TabSheet4;
  struct Case {
    int amount;
    const char* nick;
    bool enabled;
  };
  // The member's own nick is compared with regard to case, so "ann" counts as somebody else. An
  // amount of 31 leaves the button enabled because the spin box has already cut it to 30.
  const Case cases[] = {{5, "", false}, {0, "Bob", false}, {5, "Ann", false},
                        {5, "ann", true}, {5, "Bob", true},  {31, "Bob", true}};
  for (const Case& c : cases) {
    q.EditQuzsAddUs->setText(c.nick);
    q.SpinQuzsAddUs->setValue(c.amount);
    EXPECT_EQ(q.ButtonQuzsAddUs->isEnabled(), c.enabled) << c.amount << " " << c.nick;
  }
  // Typing and spinning store the transfer as it is prepared.
  q.EditQuzsAddUs->clear();
  q.EditQuzsAddUs->insert("Cid");  // as typed
  EXPECT_EQ(QuzsTransfer().TransferNick, "Cid");
  EXPECT_EQ(QuzsTransfer().TransferAmount, 30);  // 31 was clamped to the balance
}

TEST_F(QuzsPageTest, RefreshWithALowerBalanceClampsAndStoresTheAmount) {
  ASSERT_NO_FATAL_FAILURE(AnnWithQuzsAndBob());
  club::ClubSession().QuzUser.R04 = 100;  // as shown before the refresh
  auto w = OpenWithTransfer(60, "Bob");
  QuzsPage& q = *w->TabSheet4;
  EXPECT_EQ(QuzsTransfer().TransferAmount, 60);
  // The server holds 25, so the maximum falls from 100 to 25 and takes the amount of 60 with it.
  // The stored transfer must follow although nobody touched the spin box.
  q.ButtonRef4->click();
  EXPECT_EQ(club::ClubSession().QuzUser.R04, 25);
  EXPECT_EQ(q.SpinQuzsAddUs->maximum(), 25);
  EXPECT_EQ(q.SpinQuzsAddUs->value(), 25);
  EXPECT_EQ(QuzsTransfer().TransferAmount, 25);
  EXPECT_EQ(clicks_, 1);
  // With a balance of 0 there is no maximum: the prepared amount stays.
  club::ClubSession().QuzUser.R04 = 0;
  q.DrawQuzsPage();
  EXPECT_EQ(QuzsTransfer().TransferAmount, 25);
  EXPECT_FALSE(q.ButtonQuzsAddUs->isEnabled());
}

TEST_F(QuzsPageTest, ABalanceOfFiveDigitsFitsInThePurse) {
  ASSERT_NO_FATAL_FAILURE(Join("Ann"));
  ASSERT_NO_FATAL_FAILURE(BecomeMember("Ann"));
  club::ClubSession().QuzUser.R04 = 12345;
  TFAcc1 w(false);
  w.ReadOpeningData();
  w.PageControl1->setCurrentIndex(kQuzsTab);
  const QImage page = w.TabSheet4->Picture()->Picture();
  // Yellow digits inside the purse's 128 pixels, none spilling beside it.
  int inside = 0, outside = 0;
  // The scan covers the purse's columns 287 to 414 and 27 more on either side, where digits that
  // are too wide would show. The minimum inside keeps a missing number from passing.
  for (int y = 5; y < 133; ++y)
    for (int x = 260; x < 442; ++x) {
      if (page.pixelColor(x, y) != QColor(255, 255, 0)) continue;
      (x >= 287 && x < 415 ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

TEST_F(QuzsPageTest, TransferBetweenMembersMovesTheQuzs) {
  ASSERT_NO_FATAL_FAILURE(AnnWithQuzsAndBob());
  auto w = OpenWithTransfer(10, "Bob");
  QuzsPage& q = *w->TabSheet4;
  // The answer is queued before the click because the question is asked while the click is being
  // handled.
  answers_ = {true};
  q.ButtonQuzsAddUs->click();
  EXPECT_EQ(questions_, QStringList{"Do you really want to transfer to a club member \"Bob\" 10 Quzs?"});
  EXPECT_EQ(messages_, QStringList{"Transfer is successful!"});
  // 25 - 10 = 15 must hold on the server and in the session, and the spin box's maximum follows
  // without a refresh by the test.
  EXPECT_EQ(Balance("Ann"), 15);
  EXPECT_EQ(Balance("Bob"), 10);
  EXPECT_EQ(club::ClubSession().QuzUser.R04, 15);
  EXPECT_EQ(q.SpinQuzsAddUs->maximum(), 15);
}

TEST_F(QuzsPageTest, TransfersThatMoveNothing) {
  ASSERT_NO_FATAL_FAILURE(AnnWithQuzsAndBob());
  struct Case {
    const char* name;
    int amount;
    const char* nick;
    std::deque<bool> answers;
    int32_t shownBalance;  // R04 before the click
    QStringList messages;
    int questions;
  };
  // The cases show the order of the checks: an empty amount is refused before the question, an
  // unknown nick only after Yes. In the last case 50 passes against the shown 100 and then fails
  // against the server's 25.
  const Case cases[] = {
      {"answered no", 10, "Bob", {false}, 25, {}, 1},
      {"empty", 0, "Bob", {}, 25, {"I can not make an empty transfer!"}, 0},
      {"unknown nick", 10, "Nobody", {true}, 25, {"There is no club member with that nick!"}, 1},
      // The shown balance is stale: the fresh read after Yes finds too little.
      {"fresh balance too low", 50, "Bob", {true}, 100, {"You do not have enough Quzs to transfer!"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    questions_.clear();
    answers_ = c.answers;
    // Set in each pass, as an earlier pass may have read the balance afresh, and before the window
    // opens, as the spin box takes its maximum from it.
    club::ClubSession().QuzUser.R04 = c.shownBalance;
    auto w = OpenWithTransfer(c.amount, c.nick);
    // The handler is called directly because the button is disabled for an amount of 0, and
    // click() would then do nothing.
    w->TabSheet4->ButtonQuzsAddUsClick();
    EXPECT_EQ(messages_, c.messages);
    EXPECT_EQ(questions_.size(), c.questions);
    EXPECT_EQ(Balance("Ann"), 25);
    EXPECT_EQ(Balance("Bob"), 0);
  }
}

TEST_F(QuzsPageTest, AmountAboveTheBalanceIsRefusedWithoutAQuestion) {
  ASSERT_NO_FATAL_FAILURE(AnnWithQuzsAndBob());
  auto w = OpenWithTransfer(20, "Bob");
  // The balance drops under the prepared amount without a redraw.
  club::ClubSession().QuzUser.R04 = 5;
  // The session's balance alone decides here: the server still has 25, which would be enough for
  // 20.
  w->TabSheet4->ButtonQuzsAddUsClick();
  EXPECT_EQ(messages_, QStringList{"You do not have enough Quzs to transfer!"});
  EXPECT_TRUE(questions_.isEmpty());
  // The page is drawn again: the amount is clamped to the balance.
  EXPECT_EQ(QuzsTransfer().TransferAmount, 5);
}

TEST_F(QuzsPageTest, ServerDownAfterYesSaysNoConnect) {
  ASSERT_NO_FATAL_FAILURE(AnnWithQuzsAndBob());
  auto w = OpenWithTransfer(10, "Bob");
  // Replaced only after the window has opened, so the opening reads still reach the server and
  // just the later calls fail.
  ClubWindowsUi().Addresses = [] { return AddressesAt(1); };
  answers_ = {true};
  w->TabSheet4->ButtonQuzsAddUsClick();
  EXPECT_EQ(messages_, QStringList{"No Connect!"});
  // A failed transfer must not take the 10 off the shown balance in advance.
  EXPECT_EQ(club::ClubSession().QuzUser.R04, 25);
  // A failed refresh keeps the balance and says nothing.
  w->TabSheet4->ButtonRef4Click();
  EXPECT_EQ(club::ClubSession().QuzUser.R04, 25);
  EXPECT_EQ(messages_.size(), 1);
}

TEST_F(QuzsPageTest, AddQuzsCopiesTheCommentAndExplains) {
  ASSERT_NO_FATAL_FAILURE(Join("Ann"));
  ASSERT_NO_FATAL_FAILURE(BecomeMember("Ann"));
  // Both passes add to the same recorders, so the lists checked below hold the English result
  // first and the Russian one second.
  for (const uint8_t language : {0, 1}) {
    Words().LanguageIndex = language;
    TFAcc1 w(false);
    w.ReadOpeningData();
    w.PageControl1->setCurrentIndex(kQuzsTab);
    w.TabSheet4->ButtonQuzsAddMe->click();
  }
  EXPECT_EQ(clipboard_, (QStringList{"Ann#Refill", QString::fromUtf8("Ann#Пополнение счёта")}));
  ASSERT_EQ(messages_.size(), 2);
  EXPECT_EQ(messages_[0],
            "Add a comment when you pay, simply by inserting it from the clipboard!|"
            "In case of payment, Quzs will be credited to the account within 24 hours.");
  // The payment page, deciphered, with the amount appended.
  const QString page = QString::fromStdString(DecodeText(Config().PaymentAddress, Config().SettingsKey)) + "100";
  EXPECT_EQ(opened_, (QStringList{page, page}));
  // The expected address itself comes from DecodeText, so this checks separately that it was
  // deciphered to a web address.
  EXPECT_TRUE(page.startsWith("https://"));
  EXPECT_EQ(clicks_, 2);
}

TEST_F(QuzsPageTest, PreparedTransferOutlivesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(Join("Ann"));
  ASSERT_NO_FATAL_FAILURE(BecomeMember("Ann"));
  club::ClubSession().QuzUser.R04 = 40;
  {
    // This window is destroyed at the end of the block, so the second one can get the values only
    // from what outlives it.
    auto w = OpenWithTransfer(0, "");
    w->TabSheet4->EditQuzsAddUs->insert("Bob");
    w->TabSheet4->SpinQuzsAddUs->setValue(17);
  }
  TFAcc1 again(false);
  again.ReadOpeningData();
  again.PageControl1->setCurrentIndex(kQuzsTab);
  EXPECT_EQ(again.TabSheet4->SpinQuzsAddUs->value(), 17);
  EXPECT_EQ(again.TabSheet4->EditQuzsAddUs->text(), "Bob");
  // Restored values must enable the button just as typed ones do: 17 of 40 Quzs, for somebody
  // other than Ann.
  EXPECT_TRUE(again.TabSheet4->ButtonQuzsAddUs->isEnabled());
}

}  // namespace
}  // namespace vellory::testing
