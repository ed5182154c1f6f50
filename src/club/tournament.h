// The World Top Ten tournament's requests (the windows live elsewhere).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "club/protocol/records.h"
#include "club/transport.h"

namespace vellory::club {

inline constexpr int32_t kWindowsTable = 1;
inline constexpr int32_t kAndroidTable = 101;

// The ten best results of a table. Sets the client's read time-out to 3 s
// first, which then stays in force for every later request on it.
bool ReadWorldTopTen(platform::HttpClient& client, const ClubAddresses& addresses, int32_t table,
                     std::array<TQuzRecord, 10>& rows);
std::optional<int32_t> ReadWorldGameCount(platform::HttpClient& client, const ClubAddresses& addresses,
                                          int32_t table);
// Sends a result to table 1; the place it takes, or nothing (place -1).
std::optional<int32_t> SendWorldResult(platform::HttpClient& client, const ClubAddresses& addresses,
                                       const std::string& nick, const std::string& city, const std::string& country,
                                       const std::string& sex, int32_t score);

}  // namespace vellory::club
