// What happens to a result when the game's clock runs out: the menu comes
// back, then the cartridge reward, the game statistics, the rated record, the
// local champions table and the World Top Ten with its reward, in this order.
// The club takes a World Top Ten result only from a rated game it ended, so
// the submission window opens only after one.
// The window supplies each step through one port; the club's steps default to
// what happens when the club server cannot be reached.
#pragma once

#include <array>
#include <optional>

#include "app/mainstate.h"
#include "club/gamerecord.h"
#include "club/session.h"
#include "shell/settings.h"

namespace vellory {

// The game statistics' twelve counters: games played, games with a good
// score, and ten that a game report leaves at 0.
using GameCounters = std::array<int, 12>;

// World Top Ten rewards in Quzs: place 1, and places 2 to 10.
inline constexpr int kWorldFirstPlaceReward = 25;
inline constexpr int kWorldTopTenReward = 10;

class EndGamePort {
 public:
  virtual ~EndGamePort() = default;

  // Stops the game and shows the menu with the last result.
  virtual void ShowMenu() = 0;
  // The cartridge reward window, after the kind has grown.
  virtual void ShowCartridgeReward() = 0;
  virtual void PlayJingle() = 0;
  virtual void ReportGame(const GameCounters& counters) { (void)counters; }
  // Reads the rated game record, adds the result and saves it.
  virtual club::RatedSave RecordRatedResult(int score) {
    (void)score;
    return club::RatedSave::Failed;
  }
  // Asks whether to try the rated record again after a failure.
  virtual bool AskRepeat() = 0;
  // Says that the record held no started game, so the result is not rated.
  virtual void ShowNotCharged() = 0;
  // Loads and checks the champions table. False when it is missing or
  // altered: the port has reported it and closes the window.
  virtual bool CheckChampions() = 0;
  // The lowest score of the table, or nothing when it cannot be read.
  virtual std::optional<int> LowestChampionScore() = 0;
  // The name window, then the entry of the result.
  virtual void EnterChampion(int score) = 0;
  // Says that only rated games enter the World Top Ten, in place of the
  // submission window after a good game the club did not time.
  virtual void ShowWorldTopTenRatedOnly() = 0;
  // The World Top Ten submission window: the place it was given, -1 for none.
  virtual int SubmitWorldTopTen(int score) {
    (void)score;
    return -1;
  }
  // Credits the reward; true when the server took it.
  virtual bool AddQuzs(int amount) {
    (void)amount;
    return false;
  }
  virtual void ShowQuzsReward(int amount) = 0;
  // Reads the member's balance after a reward.
  virtual void ReadBalance() {}
};

// Runs the chain for a game that ended with `score`.
void RunEndOfGame(EndGamePort& port, MainState& main, SettingsState& settings, club::ClubSessionState& club,
                  int score);

}  // namespace vellory
