// The member's record for this game, the game's top ten and the rated-game
// sequences that the main window runs around a game.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "club/protocol/records.h"
#include "club/transport.h"

namespace vellory::club {

// Both readers write the request's defaults first and keep them for the
// fields the answer does not carry; false on any failure.
bool ReadGame(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick,
              const std::string& pw, TQuzGame& game);
bool ReadGameFull(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick,
                  const std::string& pw, TQuzGame& game);
bool SaveGame(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick,
              const std::string& pw, const TQuzGame& game);
// The place of a rating in the game's ranking; nothing stands for -1.
std::optional<int32_t> ReadPlace(platform::HttpClient& client, const ClubAddresses& addresses, double rating);
bool ReadTopTen(platform::HttpClient& client, const ClubAddresses& addresses, std::array<TQuzTop10, 10>& rows);

// "New Game" with a rated game armed (ClubState 3): charges the game to the
// member's record in ClubSession() as a game of score 0. Sets RatedGame; a
// game that cannot be charged drops ClubState to 1, and the window says so.
bool StartRatedGame(platform::HttpClient& client, const ClubAddresses& addresses);

// What one attempt to add a rated result came to.
enum class RatedSave {
  Stored,
  Failed,      // a request failed or the club refused the save: worth another try
  NotCharged,  // the record holds no game, so the start was never counted: a
               // repeat would find the same
};

// One attempt to add `score` to the rated record (ClubState 3 with a
// charged game): read, add by the rating rule, save. RatedGame stays.
RatedSave SaveRatedScore(platform::HttpClient& client, const ClubAddresses& addresses, int32_t score);
// The end of a rated game: adds `score` to the record, asking `repeat`
// ("Could not connect to server! Repeat?") after each failure while it says
// yes (not after NotCharged). Clears RatedGame; true when the score was stored. ClubState stays: the
// caller drops 3 to 2 once the whole end-of-game chain has run.
bool EndRatedGame(platform::HttpClient& client, const ClubAddresses& addresses, int32_t score,
                  const std::function<bool()>& repeat);

}  // namespace vellory::club
