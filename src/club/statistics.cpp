/*
 * Reads the usage counters of game 1 and reports starts, likes and finished games to them. The
 * reports share Report, which posts the fields as a text body and judges the answer with
 * StatisticsOk, while reading posts a field list and parses a record.
 */
#include "club/statistics.h"

#include "club/protocol/codec.h"

namespace vellory::club {

using namespace std::chrono_literals;

namespace {

constexpr int32_t kGoodScore = 1600;

bool Report(platform::HttpClient& client, const ClubAddresses& addresses, Fields fields) {
  fields.insert(fields.begin(), {"gid", "1"});
  const auto answer = PostFormText(client, addresses.Statistics, EncodeTextBody(fields));
  return answer && StatisticsOk(*answer);
}

}  // namespace

bool ReadStatistics(platform::HttpClient& client, const ClubAddresses& addresses, TQuzStat& stat) {
  // Cleared before the request, so a failed post leaves zeros and not old counters.
  stat = TQuzStat{};
  client.SetReadTimeout(3000ms);
  const auto answer = PostFieldList(client, addresses.Statistics, {"gid=1"});
  return answer && ReadStatAnswer(*answer, stat);
}

bool ReportStart(platform::HttpClient& client, const ClubAddresses& addresses, bool unique) {
  return Report(client, addresses, {{"stat1", "1"}, {"stat2", unique ? "1" : "0"}});
}

bool SendLike(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick) {
  return Report(client, addresses, {{"stat3", "1"}, {"stat4", nick}});
}

bool ReportGame(platform::HttpClient& client, const ClubAddresses& addresses, int32_t score) {
  // A score of 1600 sends R2 as "1" and 1599 sends "0"; R3 to R12 go out as "0".
  Fields fields{{"R1", "1"}, {"R2", score >= kGoodScore ? "1" : "0"}};
  for (int i = 3; i <= 12; ++i) fields.emplace_back("R" + std::to_string(i), "0");
  return Report(client, addresses, std::move(fields));
}

}  // namespace vellory::club
