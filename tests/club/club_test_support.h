// What the club's tests share: the addresses of a test server and a clean
// club state for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "club/session.h"
#include "club/transport.h"
#include "support/tiny_http_server.h"

namespace vellory::testing {

// Every role on its own path of one port, enciphered where the program keeps
// them enciphered.
inline club::ClubAddresses AddressesAt(int port) {
  const uint16_t key = Config().ClubKey;
  return {EncodeText(LocalUrl(port, "/club"), key), LocalUrl(port, "/wtt"), LocalUrl(port, "/stat"),
          EncodeText(LocalUrl(port, "/photo/"), key)};
}

// Photo uploads go to an FTP server on this machine at `port`, into its login
// folder.
inline void PointPhotoUploadsAt(int port) {
  const uint16_t key = Config().ClubKey;
  AppConfig& c = MutableConfig();
  c.FtpHost = EncodeText("127.0.0.1", key);
  c.FtpPort = static_cast<uint16_t>(port);
  c.FtpFolder = EncodeText("", key);
}

// An account record the club server accepts.
inline club::TQuzUser ValidMember(const std::string& nick, const std::string& pw) {
  club::TQuzUser u;
  u.Nick = nick;
  u.Pw = pw;
  u.City = "Oslo";
  u.Country1 = "Norway";
  u.Country2 = "1-035";
  u.Sex = "W";
  u.EMail = "ann@x.no";
  u.DateR = "14.12.2019";
  u.R01 = u.R02 = u.R03 = "xxx";
  return u;
}

// The path of a recorded request ("/club").
inline std::string PathOf(const ReceivedRequest& r) {
  const size_t start = r.raw.find(' ') + 1;
  return r.raw.substr(start, r.raw.find(' ', start) - start);
}

class ClubTest : public ::testing::Test {
 protected:
  void SetUp() override { club::ResetClubSession(); }
  void TearDown() override { club::ResetClubSession(); }
};

}  // namespace vellory::testing
