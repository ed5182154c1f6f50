// The rated-game sequences, the transfer between members and the tournament
// reward, each against a server that answers a script in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "club/currency.h"
#include "club/gamerecord.h"
#include "club_test_support.h"

using namespace vellory;
using namespace vellory::club;
using namespace vellory::testing;
using platform::HttpClient;

namespace {

Reply Ok(const std::string& body) { return Answer(200, body); }
// A 500 stands for an exchange that failed outright. An answer such as Ok("error") is the other
// kind of failure: the server replied, but not with the "ok" that a save needs.
Reply Broken() { return Answer(500, "oops"); }

// A logged-in member "Ann" and a server that answers `script` in turn.
class ClubSequenceTest : public ClubTest {
 protected:
  // Replaces the server, so the addresses are taken again from the new port. Only the state, nick
  // and password of the session are set; balance, record and flags stay as they were, which is why
  // the loops below call ResetClubSession first. A test that needs kRatedArmed must set it after
  // this call, because this sets kLoggedIn.
  void Serve(std::vector<Reply> script) {
    server_ = std::make_unique<TinyHttpServer>(InTurn{std::move(script)});
    addresses_ = AddressesAt(server_->port());
    ClubSessionState& s = ClubSession();
    s.ClubState = kLoggedIn;
    s.QuzUser.Nick = "Ann";
    s.QuzUser.Pw = "pw";
  }
  // The bodies in the order they arrived, for the current server only; each Serve starts the list
  // afresh.
  std::vector<std::string> Bodies() const {
    std::vector<std::string> bodies;
    for (const ReceivedRequest& r : server_->Received()) bodies.push_back(r.Body());
    return bodies;
  }

  HttpClient client_;
  std::unique_ptr<TinyHttpServer> server_;
  ClubAddresses addresses_;
};

}  // namespace

// The end raises the rating by the score divided by the number of games: 1 + 1500 / 1 = 1501 in
// the first case and 885 + 1600 / 5 = 1205 in the second. The best score changes only when beaten,
// so 0 becomes 1500 while 1600 stays.
TEST_F(ClubSequenceTest, RatedGamesChargeTheStartAndAddTheScoreAtTheEnd) {
  struct Case {
    const char* read;  // the record as the server holds it at each read
    int32_t kon;
    double rating;
    const char* startSave;
    // Holds what startSave stored, since the end reads the record again before it adds the score.
    const char* readAtEnd;
    int32_t score;
    double ratingAtEnd;
    const char* endSave;
  };
  const Case cases[] = {
      {"$0 0 0 0 #$", 1, 1, "anyvlkon=1&anyvlbest=0&anyvlrating=1&", "$1 0 1 0 #$", 1500, 1501,
       "anyvlkon=1&anyvlbest=1500&anyvlrating=1501&"},
      {"$4 1600 1104 0 #$", 5, 885, "anyvlkon=5&anyvlbest=1600&anyvlrating=885&", "$5 1600 885 0 #$", 1600, 1205,
       "anyvlkon=5&anyvlbest=1600&anyvlrating=1205&"},
  };
  for (const Case& c : cases) {
    ResetClubSession();
    // Start and end are a read followed by a save each, so requests 1 and 3 are the saves.
    Serve({Ok(c.read), Ok("ok"), Ok(c.readAtEnd), Ok("ok")});
    ClubSession().ClubState = kRatedArmed;
    ASSERT_TRUE(StartRatedGame(client_, addresses_)) << c.read;
    EXPECT_TRUE(ClubSession().RatedGame);
    EXPECT_EQ(ClubSession().QuzGame.Kon, c.kon);
    EXPECT_DOUBLE_EQ(ClubSession().QuzGame.Rating, c.rating);

    // The callback is the question whether to try again. It would say yes four times, so a count
    // of 0 shows that a first try that works asks nothing.
    int asked = 0;
    EXPECT_TRUE(EndRatedGame(client_, addresses_, c.score, [&] { return ++asked < 5; })) << c.read;
    EXPECT_EQ(asked, 0);
    EXPECT_DOUBLE_EQ(ClubSession().QuzGame.Rating, c.ratingAtEnd);
    EXPECT_FALSE(ClubSession().RatedGame);
    EXPECT_EQ(ClubSession().ClubState, kRatedArmed);  // the reward still needs it
    const auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 4u);
    // The record's last field is "#", which has to travel percent-encoded as %23 in the form body.
    EXPECT_EQ(bodies[1], std::string("nick=Ann&pw=pw&") + c.startSave + "anyvlR1=0&anyvlR2=%23");
    EXPECT_EQ(bodies[3], std::string("nick=Ann&pw=pw&") + c.endSave + "anyvlR1=0&anyvlR2=%23");
  }
}

TEST_F(ClubSequenceTest, AStartThatCannotBeSavedLeavesTheGameUnratedAndLogsOut) {
  for (const Reply& save : {Ok("error"), Broken()}) {
    ResetClubSession();
    Serve({Ok("$4 1600 1104 0 #$"), save});
    ClubSession().ClubState = kRatedArmed;
    EXPECT_FALSE(StartRatedGame(client_, addresses_));
    EXPECT_FALSE(ClubSession().RatedGame);
    EXPECT_EQ(ClubSession().ClubState, kLoggedOut);
    // These are the values as read, not the charged 5 and 885 that the failed save would have
    // stored.
    EXPECT_EQ(ClubSession().QuzGame.Kon, 4);
    EXPECT_DOUBLE_EQ(ClubSession().QuzGame.Rating, 1104);
  }
  // Without a rated game armed the server is not asked.
  Serve({});
  // Serve has left the state at kLoggedIn, which is not enough for a rated start.
  EXPECT_FALSE(StartRatedGame(client_, addresses_));
  EXPECT_EQ(server_->Requests(), 0);
}

// The first try fails on its read, the second on its save, and the third works: 1 + 2 + 2 = 5
// requests with two questions between them. Each try reads the record anew, so the score counts
// once and the rating ends at 885 + 1600 / 5 = 1205.
TEST_F(ClubSequenceTest, TheEndRepeatsWhileThePlayerSaysYes) {
  Serve({Broken(), Ok("$5 1600 885 0 #$"), Ok("no"), Ok("$5 1600 885 0 #$"), Ok("ok")});
  ClubSession().ClubState = kRatedArmed;
  ClubSession().RatedGame = true;
  int asked = 0;
  EXPECT_TRUE(EndRatedGame(client_, addresses_, 1600, [&] { return ++asked < 10; }));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(server_->Requests(), 5);
  EXPECT_DOUBLE_EQ(ClubSession().QuzGame.Rating, 1205);

  Serve({Ok("$5 1600 885 0 #$"), Ok("no")});
  ClubSession().ClubState = kRatedArmed;
  ClubSession().RatedGame = true;
  asked = 0;
  // The first question makes asked 1, and 1 > 1 is false, so the player declines at once and only
  // one read and one save are sent.
  EXPECT_FALSE(EndRatedGame(client_, addresses_, 1700, [&] { return ++asked > 1; }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(server_->Requests(), 2);
  EXPECT_EQ(ClubSession().QuzGame.Best, 1600);  // put back after the failed save
  EXPECT_DOUBLE_EQ(ClubSession().QuzGame.Rating, 885);
  // Giving up ends the rated game just as a successful save does.
  EXPECT_FALSE(ClubSession().RatedGame);
}

// A record that holds no game at the end was never charged: another try
// would read the same, so the player is not asked to repeat.
TEST_F(ClubSequenceTest, TheEndOfAnUnchargedGameIsNotRepeated) {
  Serve({Ok("$0 0 0 0 #$")});
  ClubSession().ClubState = kRatedArmed;
  ClubSession().RatedGame = true;
  EXPECT_EQ(SaveRatedScore(client_, addresses_, 1600), RatedSave::NotCharged);
  EXPECT_EQ(server_->Requests(), 1);  // read only, nothing saved

  Serve({Ok("$0 0 0 0 #$")});
  ClubSession().ClubState = kRatedArmed;
  int asked = 0;
  // The callback would agree to repeat, so a count of 0 means that it was not consulted.
  EXPECT_FALSE(EndRatedGame(client_, addresses_, 1600, [&] { return ++asked < 10; }));
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(ClubSession().RatedGame);

  // A failed read is worth another try.
  Serve({Broken()});
  ClubSession().ClubState = kRatedArmed;
  ClubSession().RatedGame = true;
  EXPECT_EQ(SaveRatedScore(client_, addresses_, 1600), RatedSave::Failed);
}

// A transfer checks the amount and asks for confirmation before it sends anything, then reads the
// balance, credits the recipient, debits the sender and reads again. Because the credit comes
// first, an unknown recipient costs the sender nothing.
TEST_F(ClubSequenceTest, TransferOutcomes) {
  struct Case {
    const char* name;
    int32_t balance, amount;
    bool confirm;
    std::vector<Reply> script;
    TransferOutcome outcome;
    // What must have been sent, in order; an empty list means that the server was not contacted.
    std::vector<std::string> bodies;
    int32_t balanceAfter;
  };
  const std::string read = "nick=Ann&labelquzread=0";
  // R04 carries the change and not the new balance: 30 for the recipient, -30 for the sender.
  const std::string credit = "nick=Bob&labelquzsave=0&R04=30";
  const std::string debit = "nick=Ann&labelquzsave=0&R04=-30";
  const Case cases[] = {
      {"not enough", 20, 30, true, {}, TransferOutcome::NotEnough, {}, 20},
      {"empty", 20, 0, true, {}, TransferOutcome::Empty, {}, 20},
      {"declined", 100, 30, false, {}, TransferOutcome::Cancelled, {}, 100},
      {"done", 100, 30, true, {Ok("$100$"), Ok("ok"), Ok("ok"), Ok("$70$")}, TransferOutcome::Done,
       {read, credit, debit, read}, 70},
      {"unknown recipient", 100, 30, true, {Ok("$100$"), Ok("no such member")}, TransferOutcome::NoMember,
       {read, credit}, 100},
      {"debit fails", 100, 30, true, {Ok("$100$"), Ok("ok"), Broken(), Ok("$130$")}, TransferOutcome::NoConnect,
       {read, credit, debit, read}, 130},
      {"balance unreadable", 100, 30, true, {Broken()}, TransferOutcome::NoConnect, {read}, 100},
      {"spent meanwhile", 100, 30, true, {Ok("$10$")}, TransferOutcome::NotEnough, {read}, 10},
  };
  for (const Case& c : cases) {
    ResetClubSession();
    Serve(c.script);
    ClubSession().QuzUser.R04 = c.balance;
    int asked = 0;
    const auto confirm = [&](const std::string& to, int32_t amount) {
      ++asked;
      EXPECT_EQ(to, "Bob");
      EXPECT_EQ(amount, c.amount);
      return c.confirm;
    };
    EXPECT_EQ(TransferQuzs(client_, addresses_, c.amount, "Bob", confirm), c.outcome) << c.name;
    EXPECT_EQ(Bodies(), c.bodies) << c.name;
    // The balance follows the last successful read, even if the transfer failed: 130 after the
    // failed debit, 10 when the money was spent meanwhile.
    EXPECT_EQ(ClubSession().QuzUser.R04, c.balanceAfter) << c.name;
    // The question comes once the local balance covers a positive amount. In "spent meanwhile" it
    // is asked, as 100 covers 30, and only the read of 10 stops the transfer.
    EXPECT_EQ(asked, c.balance >= c.amount && c.amount > 0 ? 1 : 0) << c.name;
  }
}

TEST_F(ClubSequenceTest, TournamentRewardOnlyForPlacesOneToTenOfAnArmedMember) {
  const std::pair<int32_t, int32_t> places[] = {{1, 25}, {2, 10}, {10, 10}, {11, 0}, {-1, 0}, {0, 0}};
  for (const auto& [place, reward] : places) {
    ResetClubSession();
    // One reply for the credit and one for the read after it; places without a reward leave both
    // unused.
    Serve({Ok("ok"), Ok("$125$")});
    ClubSession().ClubState = kRatedArmed;
    ClubSession().QuzUser.R04 = 100;
    EXPECT_EQ(RewardWorldPlace(client_, addresses_, place), reward) << place;
    if (reward) {
      EXPECT_EQ(Bodies(), (std::vector<std::string>{"nick=Ann&labelquzsave=0&R04=" + std::to_string(reward),
                                                    "nick=Ann&labelquzread=0"}));
      // The balance is the one read back, not a local sum: place 2 earns 10 on top of 100 and
      // still shows the scripted 125.
      EXPECT_EQ(ClubSession().QuzUser.R04, 125);
    } else {
      EXPECT_EQ(server_->Requests(), 0) << place;
    }
  }
  // Logged in without a rated game: nothing; a credit that fails: nothing to show.
  Serve({Ok("ok")});
  EXPECT_EQ(RewardWorldPlace(client_, addresses_, 1), 0);
  EXPECT_EQ(server_->Requests(), 0);
  Serve({Broken()});
  ClubSession().ClubState = kRatedArmed;
  EXPECT_EQ(RewardWorldPlace(client_, addresses_, 1), 0);
  // After a failed credit the balance is not read again.
  EXPECT_EQ(server_->Requests(), 1);
}
