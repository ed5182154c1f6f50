/*
 * Carries one finished game's score through the port's windows and club calls. The score goes into
 * main.LastResult first, and the later steps read it there. Two local flags link the steps: a
 * jingle played for the cartridge is not repeated for a champion, and a stored rated result
 * decides between the submission window and the notice.
 */
#include "app/endgamechain.h"

#include "game/rules.h"

namespace vellory {

void RunEndOfGame(EndGamePort& port, MainState& main, SettingsState& settings, club::ClubSessionState& club,
                  int score) {
  main.LastResult = score;
  port.ShowMenu();

  // At most one step of cartridges a game.
  bool jinglePlayed = false;
  const int kind = CartridgeReward(main.LastResult, settings.CartridgeKind);
  if (kind != settings.CartridgeKind) {
    settings.CartridgeKind = static_cast<uint8_t>(kind);
    port.ShowCartridgeReward();
    port.PlayJingle();
    jinglePlayed = true;
  }

  GameCounters counters{};
  counters[0] = 1;
  counters[1] = main.LastResult >= kGoodScore ? 1 : 0;
  port.ReportGame(counters);

  bool ratedEnded = false;
  if (club.ClubState == club::kRatedArmed && club.RatedGame) {
    club::RatedSave saved;
    // The work is in the condition: the question comes only after Failed, and a refusal leaves the
    // game unrated below.
    while ((saved = port.RecordRatedResult(main.LastResult)) == club::RatedSave::Failed && port.AskRepeat()) {
    }
    if (saved == club::RatedSave::NotCharged) port.ShowNotCharged();
    ratedEnded = saved == club::RatedSave::Stored;
  }
  club.RatedGame = false;

  if (!port.CheckChampions()) return;
  const std::optional<int> lowest = port.LowestChampionScore();
  // A tie with the lowest champion is enough to enter.
  if (lowest && main.LastResult >= *lowest) {
    if (!jinglePlayed) port.PlayJingle();
    port.EnterChampion(main.LastResult);
  }

  if (main.LastResult >= kGoodScore && !ratedEnded) port.ShowWorldTopTenRatedOnly();
  if (main.LastResult >= kGoodScore && ratedEnded) {
    const int place = port.SubmitWorldTopTen(main.LastResult);
    // A place of -1 fails this range; place 1 earns 25 and place 7 earns 10.
    if (club.ClubState == club::kRatedArmed && place >= 1 && place <= 10) {
      const int reward = place == 1 ? kWorldFirstPlaceReward : kWorldTopTenReward;
      if (port.AddQuzs(reward)) {
        port.ShowQuzsReward(reward);
        port.ReadBalance();
      }
    }
  }
  // A rated game is armed for one game only.
  if (club.ClubState == club::kRatedArmed) club.ClubState = club::kLoggedIn;
}

}  // namespace vellory
