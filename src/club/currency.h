// The club currency, the Quzs: balances, transfers between members and the
// tournament reward.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "club/transport.h"

namespace vellory::club {

// The member's balance; nothing when refused or failed.
std::optional<int32_t> ReadQuzs(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick);
// Adds a signed amount to the member's balance.
bool AddQuzs(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick, int32_t amount);

// What a transfer came to; each names the text the currency tab shows.
enum class TransferOutcome {
  NotEnough,  // "You do not have enough Quzs to transfer!"
  Empty,      // "I can not make an empty transfer!"
  Cancelled,  // the player said no: nothing to show
  Done,       // "Transfer is successful!"
  NoMember,   // "There is no club member with that nick!"
  NoConnect,  // "No Connect!"
};

// Moves `amount` from the logged-in member of ClubSession() to `recipient`
// after `confirm`(recipient, amount) says yes. The recipient is credited
// first: the server answers "ok" only for a member, which is how an unknown
// nick shows. R04 follows each balance read.
TransferOutcome TransferQuzs(platform::HttpClient& client, const ClubAddresses& addresses, int32_t amount,
                             const std::string& recipient,
                             const std::function<bool(const std::string& recipient, int32_t amount)>& confirm);

// The Quzs a World Top Ten place earns: 25 for 1, 10 for 2 to 10, else 0.
int32_t TournamentReward(int32_t place);

// After a submission: with a rated game armed (ClubState 3) credits the
// place's reward and re-reads the balance. The amount to announce ("You get N
// Quzs!!!"), or 0 for nothing to show.
int32_t RewardWorldPlace(platform::HttpClient& client, const ClubAddresses& addresses, int32_t place);

}  // namespace vellory::club
