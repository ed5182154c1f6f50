/*
 * Carries the club's posts and reduces their outcome to a text or nothing. PostFieldList encodes
 * its lines and hands them to PostFormText, the one place that calls the HTTP client.
 */
#include "club/transport.h"

#include <climits>

#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "club/protocol/codec.h"

namespace vellory::club {

using namespace std::chrono_literals;

ClubAddresses DefaultClubAddresses() {
  const AppConfig& c = Config();
  // The two table addresses are deciphered here with the settings key; the account address and
  // photo prefix are passed on as stored.
  return {c.ClubAddress, DecodeText(c.WorldTopTenAddress, c.SettingsKey), DecodeText(c.StatisticsAddress, c.SettingsKey),
          c.PhotoAddress};
}

std::string ClubAddressPlain(const ClubAddresses& addresses) { return DecodeText(addresses.Club, Config().ClubKey); }

platform::HttpLimits ClubLimits() { return {.connect = 10s, .total = 30s, .maxBytes = 256 * 1024}; }

std::optional<std::string> PostFormText(platform::HttpClient& client, const std::string& address,
                                        const std::string& body) {
  // Set again before each post, so the request does not depend on what the client was used for
  // earlier.
  client.SetUserAgent(Config().ClientId);
  platform::HttpResult result = client.Post(address, body, std::string(kFormContentType), ClubLimits());
  if (!result.ok()) return std::nullopt;
  return std::move(result.body);
}

std::optional<std::string> PostFieldList(platform::HttpClient& client, const std::string& address,
                                         const std::vector<std::string>& lines) {
  return PostFormText(client, address, EncodeFieldList(lines));
}

std::optional<int32_t> DollarCount(const std::optional<std::string>& answer) {
  if (!answer) return std::nullopt;
  const auto number = LastDollarNumber(*answer);
  // The bound keeps the cast in range: 2147483647 passes, 2147483648 gives nothing.
  if (!number || *number > static_cast<uint32_t>(INT32_MAX)) return std::nullopt;
  return static_cast<int32_t>(*number);
}

}  // namespace vellory::club
