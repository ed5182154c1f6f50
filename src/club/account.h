// Club accounts: creating one, logging in, the member count, and the local
// user file that remembers a member between runs.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "club/protocol/records.h"
#include "club/transport.h"

namespace vellory::club {

enum CreateResult : int { kCreated = 0, kNickTaken = 1, kCreateFailed = 2 };

// Posts the filled record as a new account.
int CreateUser(platform::HttpClient& client, const ClubAddresses& addresses, const TQuzUser& user);

// The login: writes the request's defaults into `user` (PwC and Info stay),
// then what the answer carries. False when refused or failed.
bool ReadUser(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick,
              const std::string& pw, TQuzUser& user);

// A login as every caller runs it: ReadUser into a fresh record, whose PwC
// is then enciphered again from its password. Refused, the record holds the
// nick, the password and ReadUser's defaults; each caller decides whether
// the session takes it.
struct Login {
  bool LoggedIn = false;
  TQuzUser User;
};
Login LogIn(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick,
            const std::string& pw);

std::optional<int32_t> ReadMemberCount(platform::HttpClient& client, const ClubAddresses& addresses);

// ---- Local user file "QuzUser.quz" ----

// The folder above `programFolder` (the folder of the executable), or the
// player's data folder when that one cannot be written to.
QString UserFilePath(const QString& programFolder);

struct StoredUser {
  std::string Nick;
  std::string PwC;  // enciphered with the club key
};

std::optional<StoredUser> ReadUserFile(const QString& programFolder);
// Only the enciphered password is ever written.
bool WriteUserFile(const QString& programFolder, const std::string& nick, const std::string& pwc);
// True when no file remains.
bool DeleteUserFile(const QString& programFolder);

// The start-up login from the user file into ClubSession(). True when the
// member is logged in.
bool AutoLogin(platform::HttpClient& client, const ClubAddresses& addresses, const QString& programFolder);

}  // namespace vellory::club
