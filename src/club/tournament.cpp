/*
 * Reads a World Top Ten table, asks for its game count and sends a result, all by posts to the
 * same address. The field names tell the requests apart: "gid" alone asks for rows, "rgid" for the
 * count, and "gid" with a player's fields delivers a score.
 */
#include "club/tournament.h"

#include "club/protocol/codec.h"

namespace vellory::club {

using namespace std::chrono_literals;

bool ReadWorldTopTen(platform::HttpClient& client, const ClubAddresses& addresses, int32_t table,
                     std::array<TQuzRecord, 10>& rows) {
  // Default rows go in before the post, so a failure leaves placeholders with the right table
  // number and not an earlier table's rows.
  rows = WorldRowsBeforeRead(table);
  client.SetReadTimeout(3000ms);
  const auto answer = PostFieldList(client, addresses.WorldTopTen, {"gid=" + std::to_string(table)});
  return answer && ReadWorldAnswer(*answer, table, rows);
}

std::optional<int32_t> ReadWorldGameCount(platform::HttpClient& client, const ClubAddresses& addresses,
                                          int32_t table) {
  // A failed post passes through DollarCount as nothing, so no test is needed here.
  return DollarCount(PostFieldList(client, addresses.WorldTopTen, {"rgid=" + std::to_string(table)}));
}

std::optional<int32_t> SendWorldResult(platform::HttpClient& client, const ClubAddresses& addresses,
                                       const std::string& nick, const std::string& city, const std::string& country,
                                       const std::string& sex, int32_t score) {
  const Fields fields{{"gid", std::to_string(kWindowsTable)},
                      {"nick", nick},
                      {"city", city},
                      {"country", country},
                      {"score", std::to_string(score)},
                      {"R7", sex},
                      {"R8", "2.2"},  // the program's version
                      {"R9", "#"},
                      {"R10", "#"}};
  // The server reads the result up to the "*" after the last value.
  return DollarCount(PostFormText(client, addresses.WorldTopTen, EncodeTextBody(fields) + "*"));
}

}  // namespace vellory::club
