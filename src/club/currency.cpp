/*
 * Reads and changes Quzs balances on the club server, with the session's R04 as the local copy.
 * AddQuzs is the one call that changes a balance; transfers and rewards are built on it and then
 * read the balance back through RefreshBalance. A failed read leaves R04 at its last known value.
 */
#include "club/currency.h"

#include "club/protocol/codec.h"
#include "club/session.h"

namespace vellory::club {

namespace {

// R04 follows the server's balance whenever it could be read.
bool RefreshBalance(platform::HttpClient& client, const ClubAddresses& addresses) {
  TQuzUser& user = ClubSession().QuzUser;
  const auto balance = ReadQuzs(client, addresses, user.Nick);
  if (balance) user.R04 = *balance;
  return balance.has_value();
}

}  // namespace

std::optional<int32_t> ReadQuzs(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick) {
  const auto answer = PostFieldList(client, ClubAddressPlain(addresses), {"nick=" + nick, "labelquzread=0"});
  if (!answer || AnswerRefuses(*answer)) return std::nullopt;
  const auto record = FirstDollarRecord(*answer, '$');
  if (!record) return std::nullopt;
  return ParseInt(*record);
}

bool AddQuzs(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick, int32_t amount) {
  const Fields fields{{"nick", nick}, {"labelquzsave", "0"}, {"R04", std::to_string(amount)}};
  const auto answer = PostFormText(client, ClubAddressPlain(addresses), EncodeTextBody(fields));
  return answer && AnswerHas(*answer, "ok");
}

// The first checks use the local R04 and cost no request. After the player's yes the balance is
// read again and checked once more, as it may have changed on the server since.
TransferOutcome TransferQuzs(platform::HttpClient& client, const ClubAddresses& addresses, int32_t amount,
                             const std::string& recipient,
                             const std::function<bool(const std::string& recipient, int32_t amount)>& confirm) {
  TQuzUser& user = ClubSession().QuzUser;
  if (user.R04 < amount) return TransferOutcome::NotEnough;
  // Negative amounts stop here too, as they would take Quzs from the recipient and credit the
  // sender.
  if (amount <= 0) return TransferOutcome::Empty;
  if (!confirm || !confirm(recipient, amount)) return TransferOutcome::Cancelled;

  if (!RefreshBalance(client, addresses)) return TransferOutcome::NoConnect;
  if (user.R04 < amount) return TransferOutcome::NotEnough;
  if (!AddQuzs(client, addresses, recipient, amount)) return TransferOutcome::NoMember;
  const bool debited = AddQuzs(client, addresses, user.Nick, -amount);
  // Only brings R04 up to date; the outcome depends on the debit alone.
  RefreshBalance(client, addresses);
  return debited ? TransferOutcome::Done : TransferOutcome::NoConnect;
}

int32_t TournamentReward(int32_t place) {
  if (place == 1) return 25;
  return place >= 2 && place <= 10 ? 10 : 0;
}

// Place 3 with a rated game armed credits 10 and returns 10, even if the balance cannot be read
// back. Place 11 earns 0 and sends nothing.
int32_t RewardWorldPlace(platform::HttpClient& client, const ClubAddresses& addresses, int32_t place) {
  const int32_t reward = TournamentReward(place);
  if (ClubSession().ClubState != kRatedArmed || reward == 0) return 0;
  if (!AddQuzs(client, addresses, ClubSession().QuzUser.Nick, reward)) return 0;
  RefreshBalance(client, addresses);
  return reward;
}

}  // namespace vellory::club
