/*
 * Keeps the member's game record on the club server and runs a rated game through it.
 * StartRatedGame counts the game before it is played, and EndRatedGame adds the score afterwards
 * through SaveRatedScore. Both steps read the record, change it and save it whole, and share
 * ClubState, RatedGame and QuzGame in the session. A score is accepted only while ClubState is
 * kRatedArmed and RatedGame is set, so the start must have succeeded first.
 */
#include "club/gamerecord.h"

#include <algorithm>

#include "club/protocol/codec.h"
#include "club/session.h"

namespace vellory::club {

namespace {

// The name may already carry its value, as in "best=0", because PostFieldList takes finished
// "name=value" texts while Fields takes pairs.
std::string Tagged(std::string_view name) { return std::string(GameId) + std::string(name); }

// Resets the record before asking, so a failed request does not leave old figures in it. Best is
// not reset: without an answer it keeps the caller's value.
std::optional<std::string> PostGameRead(platform::HttpClient& client, const ClubAddresses& addresses,
                                        const std::string& nick, const std::string& pw, TQuzGame& game) {
  game.Kon = game.Score = game.Sessions = 0;
  game.Rating = 0;
  game.PlayNow = "N";
  game.R1 = 0;
  game.R2 = "#";
  return PostFieldList(client, ClubAddressPlain(addresses), {"nick=" + nick, "pw=" + pw, Tagged("best=0")});
}

}  // namespace

bool ReadGame(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick,
              const std::string& pw, TQuzGame& game) {
  const auto answer = PostGameRead(client, addresses, nick, pw, game);
  return answer && ReadGameAnswer(*answer, game);
}

bool ReadGameFull(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick,
                  const std::string& pw, TQuzGame& game) {
  const auto answer = PostGameRead(client, addresses, nick, pw, game);
  return answer && ReadGameFullAnswer(*answer, game);
}

bool SaveGame(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick,
              const std::string& pw, const TQuzGame& game) {
  const Fields fields{{"nick", nick},
                      {"pw", pw},
                      {Tagged("kon"), std::to_string(game.Kon)},
                      {Tagged("best"), std::to_string(game.Best)},
                      {Tagged("rating"), FormatReal(game.Rating)},
                      {Tagged("R1"), std::to_string(game.R1)},
                      {Tagged("R2"), game.R2}};
  const auto answer = PostFormText(client, ClubAddressPlain(addresses), EncodeTextBody(fields));
  return answer && AnswerHas(*answer, "ok");
}

std::optional<int32_t> ReadPlace(platform::HttpClient& client, const ClubAddresses& addresses, double rating) {
  return DollarCount(
      PostFormText(client, ClubAddressPlain(addresses), EncodeTextBody({{Tagged("rating"), FormatReal(rating)}})));
}

bool ReadTopTen(platform::HttpClient& client, const ClubAddresses& addresses, std::array<TQuzTop10, 10>& rows) {
  // Cleared first, so that a request without an answer leaves ten default rows and not an earlier
  // table.
  rows.fill(TQuzTop10{});
  const auto answer = PostFieldList(client, ClubAddressPlain(addresses), {Tagged("kon=0")});
  return answer && ReadTopTenAnswer(*answer, rows);
}

bool StartRatedGame(platform::HttpClient& client, const ClubAddresses& addresses) {
  ClubSessionState& s = ClubSession();
  s.RatedGame = false;
  if (s.ClubState != kRatedArmed) return false;
  TQuzGame game;
  if (ReadGame(client, addresses, s.QuzUser.Nick, s.QuzUser.Pw, game)) {
    // Kept to undo the count and rating if the save fails, so the session does not show a game the
    // server has not confirmed.
    const TQuzGame kept = game;
    // Raised first, because the rating is worked out with the new game included: a record with 4
    // games passes 5.
    game.Kon += 1;
    game.Rating = RatingAddGame(game.Kon, 1, 0, game.Rating, 1);
    s.RatedGame = SaveGame(client, addresses, s.QuzUser.Nick, s.QuzUser.Pw, game);
    if (!s.RatedGame) {
      game.Kon = kept.Kon;
      game.Rating = kept.Rating;
    }
  }
  s.QuzGame = game;
  // A failed start also disarms the session, so SaveRatedScore and RewardWorldPlace then do
  // nothing.
  if (!s.RatedGame) s.ClubState = kLoggedOut;
  return s.RatedGame;
}

RatedSave SaveRatedScore(platform::HttpClient& client, const ClubAddresses& addresses, int32_t score) {
  ClubSessionState& s = ClubSession();
  if (s.ClubState != kRatedArmed || !s.RatedGame) return RatedSave::Failed;
  TQuzGame game;
  bool stored = false;
  // Read afresh, so the score is added to the server's current record and not to the copy from the
  // start.
  const bool read = ReadGame(client, addresses, s.QuzUser.Nick, s.QuzUser.Pw, game);
  // A record without games cannot average a score (the start charged none),
  // so it is only stored when the start counted it.
  if (read && game.Kon > 0) {
    const TQuzGame kept = game;
    game.Rating = RatingAddScore(game.Kon, score, 0, game.Rating, 1);
    // A best of 80 stays 80 after a score of 60.
    game.Best = std::max(game.Best, score);
    stored = SaveGame(client, addresses, s.QuzUser.Nick, s.QuzUser.Pw, game);
    if (!stored) {
      game.Best = kept.Best;
      game.Rating = kept.Rating;
    }
  }
  s.QuzGame = game;
  if (stored) return RatedSave::Stored;
  // NotCharged means the record was read but counts no games, which another try would not change.
  // Other misses are Failed, the one result EndRatedGame offers to repeat.
  return read && game.Kon <= 0 ? RatedSave::NotCharged : RatedSave::Failed;
}

bool EndRatedGame(platform::HttpClient& client, const ClubAddresses& addresses, int32_t score,
                  const std::function<bool()>& repeat) {
  ClubSessionState& s = ClubSession();
  bool stored = false;
  if (s.ClubState == kRatedArmed && s.RatedGame) {
    RatedSave saved;
    // repeat is asked only after a failed try, and each new try reads the record again. An unset
    // repeat means a single try.
    while ((saved = SaveRatedScore(client, addresses, score)) == RatedSave::Failed && repeat && repeat()) {
    }
    stored = saved == RatedSave::Stored;
  }
  // Cleared only after the loop, since SaveRatedScore refuses without it. ClubState stays armed,
  // so RewardWorldPlace can still credit a place.
  s.RatedGame = false;
  return stored;
}

}  // namespace vellory::club
