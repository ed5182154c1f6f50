// The game's usage counters on the club server (game identifier 1).
#pragma once

#include <cstdint>
#include <string>

#include "club/protocol/records.h"
#include "club/transport.h"

namespace vellory::club {

// Reads the counters (an answer without a record gives all zeros). Sets the
// client's read time-out to 3 s first, which stays in force.
bool ReadStatistics(platform::HttpClient& client, const ClubAddresses& addresses, TQuzStat& stat);
// A program start; `unique` for the first start of an installation.
bool ReportStart(platform::HttpClient& client, const ClubAddresses& addresses, bool unique);
bool SendLike(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick);
// A finished game; 1600 or more counts as a good score.
bool ReportGame(platform::HttpClient& client, const ClubAddresses& addresses, int32_t score);

}  // namespace vellory::club
