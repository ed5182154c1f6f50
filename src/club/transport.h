// How every club request reaches the server: the addresses by role and the
// two ways a body is posted through an HTTP client. Answers come back as the
// code page 1251 bytes the server sent; a failure of any kind is "nothing".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/httpclient.h"

namespace vellory::club {

// The club's addresses as the caller holds them. The account address and the
// photo prefix stay enciphered (club key) until the moment of each request.
struct ClubAddresses {
  std::string Club;         // enciphered with the club key
  std::string WorldTopTen;  // plain
  std::string Statistics;   // plain
  std::string Photo;        // enciphered with the club key
};

// The built-in addresses of Config(), in the form above.
ClubAddresses DefaultClubAddresses();

// The plain account address, deciphered for one request.
std::string ClubAddressPlain(const ClubAddresses& addresses);

// Limits of a club request: club answers are a few hundred bytes.
platform::HttpLimits ClubLimits();

// Posts the lines ("name=value") as a field-list body.
std::optional<std::string> PostFieldList(platform::HttpClient& client, const std::string& address,
                                         const std::vector<std::string>& lines);
// Posts a ready text body (see EncodeTextBody).
std::optional<std::string> PostFormText(platform::HttpClient& client, const std::string& address,
                                        const std::string& body);

// The answer's last "$" number as a count or place, when it fits the club's
// 32-bit numbers.
std::optional<int32_t> DollarCount(const std::optional<std::string>& answer);

}  // namespace vellory::club
