// The start-up and end-of-game chains, step by step, over recording ports:
// every branch in its order, and the offline defaults of the club's steps.
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "app/endgamechain.h"
#include "app/startupchain.h"

using namespace vellory;

namespace {

// Joins the recorded steps with single spaces, so one string comparison checks which steps ran,
// how often and in what order.
std::string Joined(const std::vector<std::string>& steps) {
  std::string out;
  for (const std::string& s : steps) out += (out.empty() ? "" : " ") + s;
  return out;
}

// ---- Start-up ----

// The window's own steps, recorded; the club's stay offline unless scripted.
class OfflineStartup : public StartupPort {
 public:
  bool championsOk = true;
  bool makers = false;
  std::vector<std::string> steps;

  bool CheckChampions() override { return Step("check", championsOk); }
  void ApplyLanguage() override { steps.push_back("language"); }
  void ShowNews(const std::array<QString, 3>& lines) override {
    steps.push_back("news:" + (lines[0] + "/" + lines[1] + "/" + lines[2]).toStdString());
  }
  // Answers without recording, so the traces say nothing of when or how often the chain asks.
  bool MakersCopy() override { return makers; }
  void WriteSettings() override { steps.push_back("write"); }
  void OpenMusic() override { steps.push_back("music"); }

 protected:
  // Records the step before handing back the scripted answer, so a refused step still shows: with
  // championsOk false the trace is "check".
  bool Step(const std::string& name, bool result) {
    steps.push_back(name);
    return result;
  }
};

// Adds scripted answers for the two club steps that OfflineStartup leaves to StartupPort's own
// defaults, and puts both into the trace.
class ClubStartup : public OfflineStartup {
 public:
  bool reportAnswer = true;
  bool loginAnswer = true;
  // The two names let a trace tell a start that is still to be counted from a plain one.
  bool ReportStart(bool unique) override { return Step(unique ? "report-unique" : "report", reportAnswer); }
  bool AutoLogin() override { return Step("login", loginAnswer); }
};

// One row of the table below: the inputs from championsOk to loginAnswer, then the expected trace,
// UniqueStart and ClubState after the run. Rows are filled by position, so swapping two
// neighbouring bools still compiles but changes what the rows mean.
struct StartupCase {
  const char* name;
  bool championsOk, makers, newsFlag, uniqueStartBefore, reportAnswer, loginAnswer;
  const char* steps;
  bool uniqueStartAfter;
  int clubState;
};

// GoogleTest finds this by argument-dependent lookup and names the case in its messages; without
// it the struct would be dumped as raw bytes.
void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

class StartupChainTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupChainTest, RunsItsStepsInOrder) {
  const StartupCase& c = GetParam();
  ClubStartup port;
  port.championsOk = c.championsOk;
  port.makers = c.makers;
  port.reportAnswer = c.reportAnswer;
  port.loginAnswer = c.loginAnswer;
  MainState main;
  club::ClubSessionState club;
  club.ClubState = 3;  // whatever it was: the start-up decides
  main.NewsFlag = c.newsFlag;
  main.NewsLines = {"a", "b", "c"};
  SettingsState settings;
  settings.UniqueStart = c.uniqueStartBefore;

  EXPECT_EQ(RunFirstPaintSteps(port, main, settings, club), c.championsOk);
  EXPECT_EQ(Joined(port.steps), c.steps);
  EXPECT_EQ(settings.UniqueStart, c.uniqueStartAfter);
  // Starting from 3 tells the ends apart: 2 after a login that worked, 1 after one that failed,
  // and 3 where the chain stopped before the login.
  EXPECT_EQ(club.ClubState, c.clubState);
}

// UniqueStart turns true when "report-unique" is answered with true: FirstStartCounted goes from
// false to true, while UniqueStartFailsAndStaysDue gets a false answer and stays false. The write
// comes after the report, when the flag is already decided. The lambda names each test after its
// row, so row names have to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Branches, StartupChainTest,
    ::testing::Values(
        // A missing or altered table stops everything after the check.
        StartupCase{"BadTable", false, false, true, false, true, true, "check", false, 3},
        StartupCase{"FirstStartCounted", true, false, false, false, true, true,
                    "check language report-unique write login music", true, 2},
        StartupCase{"UniqueStartFailsAndStaysDue", true, false, false, false, false, false,
                    "check language report-unique write login music", false, 1},
        // Once counted, a plain start is reported and its answer changes nothing.
        StartupCase{"LaterStart", true, false, false, true, false, true,
                    "check language report write login music", true, 2},
        StartupCase{"NewsShownBeforeTheReport", true, false, true, true, true, false,
                    "check language news:a/b/c report write login music", true, 1},
        // The maker's copies neither report nor rewrite the settings.
        StartupCase{"MakersCopy", true, true, true, false, true, true, "check language news:a/b/c login music",
                    false, 2}),
    [](const auto& param) { return std::string(param.param.name); });

// Neither ReportStart nor AutoLogin is overridden here, so the port's defaults answer and leave no
// entry in the trace. They count as failures, yet the settings are still written and the music
// still opens.
TEST(StartupChain, OfflineClubStepsLeaveTheStartDueAndNobodyLoggedIn) {
  OfflineStartup port;
  MainState main;
  club::ClubSessionState club;
  SettingsState settings;
  settings.UniqueStart = false;
  EXPECT_TRUE(RunFirstPaintSteps(port, main, settings, club));
  EXPECT_EQ(Joined(port.steps), "check language write music");
  EXPECT_FALSE(settings.UniqueStart);
  EXPECT_EQ(club.ClubState, 1);
}

// ---- End of a game ----

class OfflineEnd : public EndGamePort {
 public:
  bool championsOk = true;
  // The score a result has to reach, not beat, to enter the table: 1010 becomes a champion and
  // 1000 does not. An empty value stands for a table that gives no score.
  std::optional<int> lowest = 1010;
  std::deque<bool> repeatAnswers;
  std::vector<std::string> steps;
  // Not owned. It has to be set before the chain runs, because ShowMenu reads through it.
  MainState* main = nullptr;

  // Writes the result as the state holds it at this moment, so "menu:1500" also proves that
  // LastResult was stored before the menu came up.
  void ShowMenu() override {
    // The menu is up before any window of the chain opens.
    steps.push_back("menu:" + std::to_string(main->LastResult));
  }
  void ShowCartridgeReward() override { steps.push_back("reward"); }
  void PlayJingle() override { steps.push_back("jingle"); }
  // Takes the answers in turn and says no once they run out, so a chain that keeps asking comes to
  // an end instead of looping.
  bool AskRepeat() override {
    const bool yes = !repeatAnswers.empty() && repeatAnswers.front();
    if (!repeatAnswers.empty()) repeatAnswers.pop_front();
    steps.push_back(yes ? "repeat:yes" : "repeat:no");
    return yes;
  }
  bool CheckChampions() override {
    steps.push_back("check");
    return championsOk;
  }
  std::optional<int> LowestChampionScore() override { return lowest; }
  void EnterChampion(int score) override { steps.push_back("champion:" + std::to_string(score)); }
  void ShowQuzsReward(int amount) override { steps.push_back("you-get:" + std::to_string(amount)); }
  void ShowNotCharged() override { steps.push_back("not-rated"); }
  void ShowWorldTopTenRatedOnly() override { steps.push_back("wtt-rated-only"); }
};

class ClubEnd : public OfflineEnd {
 public:
  std::deque<club::RatedSave> recordAnswers;
  int place = -1;
  bool creditAnswer = true;

  // Strings the counters together without separators, which stays readable while each is a single
  // digit. A game of 1599 gives 100000000000 and one of 1600 gives 110000000000, so the second
  // counter marks a good game.
  void ReportGame(const GameCounters& c) override {
    std::string s = "report:";
    for (int v : c) s += std::to_string(v);
    steps.push_back(s);
  }
  club::RatedSave RecordRatedResult(int score) override {
    // With no scripted answer left the save fails, which sends the chain to AskRepeat. Each retry
    // takes the next answer, so {kFail, kFail, kOk} yields ":failed", ":failed" and ":ok".
    const club::RatedSave saved = recordAnswers.empty() ? club::RatedSave::Failed : recordAnswers.front();
    if (!recordAnswers.empty()) recordAnswers.pop_front();
    const char* outcome = saved == club::RatedSave::Stored ? ":ok" : saved == club::RatedSave::Failed ? ":failed" : ":no-game";
    steps.push_back("record:" + std::to_string(score) + outcome);
    return saved;
  }
  int SubmitWorldTopTen(int score) override {
    steps.push_back("wtt:" + std::to_string(score));
    return place;
  }
  // Records the amount before answering, so a refused credit still shows as "credit:10", but
  // without the "you-get" and "balance" that follow an accepted one.
  bool AddQuzs(int amount) override {
    steps.push_back("credit:" + std::to_string(amount));
    return creditAnswer;
  }
  void ReadBalance() override { steps.push_back("balance"); }
};

// One row for the end of a game: the starting state, the port's scripted answers, then the
// expected trace and state. Answers the chain does not ask for stay unused, as in
// Score1599IsNoGoodGame, where place 1 would earn a prize if the score were submitted.
struct EndCase {
  const char* name;
  int score;
  int cartridgeBefore;
  int clubState;
  bool rated;
  std::deque<club::RatedSave> recordAnswers;
  std::deque<bool> repeatAnswers;
  int place;
  bool creditAnswer;
  bool championsOk;
  const char* steps;
  int cartridgeAfter;
  int clubStateAfter;
};

constexpr club::RatedSave kOk = club::RatedSave::Stored;
constexpr club::RatedSave kFail = club::RatedSave::Failed;
constexpr club::RatedSave kNoGame = club::RatedSave::NotCharged;

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndGameChainTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndGameChainTest, RunsItsStepsInOrder) {
  const EndCase& c = GetParam();
  MainState main;
  club::ClubSessionState club;
  club.ClubState = c.clubState;
  club.RatedGame = c.rated;
  SettingsState settings;
  settings.CartridgeKind = static_cast<uint8_t>(c.cartridgeBefore);
  ClubEnd port;
  port.main = &main;
  port.recordAnswers = c.recordAnswers;
  port.repeatAnswers = c.repeatAnswers;
  port.place = c.place;
  port.creditAnswer = c.creditAnswer;
  port.championsOk = c.championsOk;

  RunEndOfGame(port, main, settings, club, c.score);
  EXPECT_EQ(Joined(port.steps), c.steps);
  EXPECT_EQ(main.LastResult, c.score);
  EXPECT_EQ(settings.CartridgeKind, c.cartridgeAfter);
  EXPECT_EQ(club.ClubState, c.clubStateAfter);
  // Holds even for the row that a bad table stops, so the flag is cleared no later than the check.
  // ClubState is lowered after it, since that row still ends with 3.
  EXPECT_FALSE(club.RatedGame);
}

// Rows that start with cartridge 4 get no reward window, even at 1700, which keeps "reward" out of
// traces about other steps. Limits are tried from both sides: 1599 and 1600 for a good game,
// places 10 and 11 for a prize. In FirstPlaceEarns25 the record is stored, the check passes, 1700
// enters the champions and the submission returns 1, so 25 is credited, shown and followed by a
// balance read.
INSTANTIATE_TEST_SUITE_P(
    Branches, EndGameChainTest,
    ::testing::Values(
        EndCase{"NoShotNoReward", 1000, 1, 1, false, {}, {}, -1, true, true,
                "menu:1000 report:100000000000 check", 1, 1},
        // One step of cartridges a game, and the jingle once, after the reward window.
        EndCase{"RewardAndChampionJingleOnce", 1500, 1, 1, false, {}, {}, -1, true, true,
                "menu:1500 reward jingle report:100000000000 check champion:1500", 2, 1},
        EndCase{"ChampionWithoutRewardPlaysTheJingle", 1010, 4, 2, false, {}, {}, -1, true, true,
                "menu:1010 report:100000000000 check jingle champion:1010", 4, 2},
        // The club takes only results of rated games it ended: an unrated
        // good game is told so instead of opening the submission window.
        EndCase{"UnratedGoodScoreCountsButIsToldOnlyRatedGamesEnter", 1600, 4, 2, false, {}, {}, 3, true, true,
                "menu:1600 report:110000000000 check jingle champion:1600 wtt-rated-only", 4, 2},
        EndCase{"RatedGoodScoreGoesToTheTournament", 1600, 4, 3, true, {kOk}, {}, 11, true, true,
                "menu:1600 report:110000000000 record:1600:ok check jingle champion:1600 wtt:1600", 4, 2},
        EndCase{"Score1599IsNoGoodGame", 1599, 4, 3, true, {kOk}, {}, 1, true, true,
                "menu:1599 report:100000000000 record:1599:ok check jingle champion:1599", 4, 2},
        EndCase{"UnratedScore1599SaysNothingOfTheTournament", 1599, 4, 1, false, {}, {}, 1, true, true,
                "menu:1599 report:100000000000 check jingle champion:1599", 4, 1},
        // A rated end the club did not store was not timed by it either.
        EndCase{"GoodScoreWhoseRatedRecordWasGivenUp", 1700, 4, 3, true, {kFail}, {false}, 1, true, true,
                "menu:1700 report:110000000000 record:1700:failed repeat:no check jingle champion:1700 "
                "wtt-rated-only",
                4, 2},
        EndCase{"GoodScoreWithoutAStartedGame", 1700, 4, 3, true, {kNoGame}, {}, 1, true, true,
                "menu:1700 report:110000000000 record:1700:no-game not-rated check jingle champion:1700 "
                "wtt-rated-only",
                4, 2},
        EndCase{"RatedGameRecorded", 1200, 4, 3, true, {kOk}, {}, -1, true, true,
                "menu:1200 report:100000000000 record:1200:ok check jingle champion:1200", 4, 2},
        EndCase{"RatedRecordRepeatedUntilItWorks", 1200, 4, 3, true, {kFail, kFail, kOk}, {true, true}, -1,
                true, true,
                "menu:1200 report:100000000000 record:1200:failed repeat:yes record:1200:failed repeat:yes "
                "record:1200:ok check jingle champion:1200",
                4, 2},
        EndCase{"RatedRecordGivenUp", 1200, 4, 3, true, {kFail}, {false}, -1, true, true,
                "menu:1200 report:100000000000 record:1200:failed repeat:no check jingle champion:1200", 4, 2},
        // A record that holds no game was never charged: asking to repeat
        // would find the same, so the player is told what happened.
        EndCase{"RatedRecordWithoutAStartedGame", 1200, 4, 3, true, {kNoGame}, {true}, -1, true, true,
                "menu:1200 report:100000000000 record:1200:no-game not-rated check jingle champion:1200", 4, 2},
        // Armed but the start could not charge it: not rated, nothing recorded.
        EndCase{"ArmedButUnrated", 1200, 4, 3, false, {}, {}, -1, true, true,
                "menu:1200 report:100000000000 check jingle champion:1200", 4, 2},
        EndCase{"FirstPlaceEarns25", 1700, 4, 3, true, {kOk}, {}, 1, true, true,
                "menu:1700 report:110000000000 record:1700:ok check jingle champion:1700 wtt:1700 credit:25 "
                "you-get:25 balance",
                4, 2},
        EndCase{"TenthPlaceEarns10", 1700, 4, 3, true, {kOk}, {}, 10, true, true,
                "menu:1700 report:110000000000 record:1700:ok check jingle champion:1700 wtt:1700 credit:10 "
                "you-get:10 balance",
                4, 2},
        EndCase{"EleventhPlaceEarnsNothing", 1700, 4, 3, true, {kOk}, {}, 11, true, true,
                "menu:1700 report:110000000000 record:1700:ok check jingle champion:1700 wtt:1700", 4, 2},
        EndCase{"RefusedCreditShowsNothing", 1700, 4, 3, true, {kOk}, {}, 2, false, true,
                "menu:1700 report:110000000000 record:1700:ok check jingle champion:1700 wtt:1700 credit:10", 4, 2},
        // Only an armed member's rated game goes to the tournament.
        EndCase{"LoggedInButUnarmedIsToldOnlyRatedGamesEnter", 1700, 4, 2, false, {}, {}, 1, true, true,
                "menu:1700 report:110000000000 check jingle champion:1700 wtt-rated-only", 4, 2},
        EndCase{"ArmedButUnratedGoodScoreIsToldOnlyRatedGamesEnter", 1700, 4, 3, false, {}, {}, 1, true, true,
                "menu:1700 report:110000000000 check jingle champion:1700 wtt-rated-only", 4, 2},
        // A bad table closes the window: nothing after the check runs.
        EndCase{"BadTableStopsTheChain", 1700, 4, 3, true, {kOk}, {}, 1, true, false,
                "menu:1700 report:110000000000 record:1700:ok check", 4, 3}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(EndGameChain, OfflineClubStepsRecordNothingAndEarnNothing) {
  MainState main;
  club::ClubSessionState club;
  club.ClubState = 3;
  club.RatedGame = true;
  SettingsState settings;
  settings.CartridgeKind = 4;
  OfflineEnd port;
  port.main = &main;
  // The default record step fails both times: the yes brings a second try and the no ends it. This
  // port does not record the tries, so just the questions show.
  port.repeatAnswers = {true, false};
  RunEndOfGame(port, main, settings, club, 1650);
  // The offline record fails: the player is asked, and a No gives up.
  EXPECT_EQ(Joined(port.steps), "menu:1650 repeat:yes repeat:no check jingle champion:1650 wtt-rated-only");
  // Giving up the record still takes the session from 3 to 2, as a stored one does.
  EXPECT_EQ(club.ClubState, 2);
}

TEST(EndGameChain, UnreadableTableEntersNothing) {
  MainState main;
  club::ClubSessionState club;
  SettingsState settings;
  OfflineEnd port;
  port.main = &main;
  // The check passes but there is no lowest score to compare with, so 1300 is not entered although
  // it is above the port's usual 1010. The one jingle belongs to the reward window, which comes
  // before the check.
  port.lowest.reset();
  RunEndOfGame(port, main, settings, club, 1300);
  EXPECT_EQ(Joined(port.steps), "menu:1300 reward jingle check");
}

}  // namespace
