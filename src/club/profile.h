// Members' public profiles and photos.
#pragma once

#include <optional>
#include <string>

#include "club/protocol/appconfig.h"
#include "club/protocol/records.h"
#include "club/transport.h"
#include "platform/net/ftpupload.h"

namespace vellory::club {

// Fills `info` from the member's profile; a refusal or failure leaves what
// was there (or what was read before the failure).
bool ReadInfo(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick, TInfo14& info);
// Stores the profile, with "$" and "~" blanked (BlankRecordMarks).
bool SaveInfo(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick,
              const TInfo14& info);
// "$" and "~" as blanks: they would cut the server's answer records.
std::string BlankRecordMarks(std::string text);

// The member's photo from the photo prefix, through a client of its own: the
// JPEG bytes (at most 2 MB), or nothing. The caller decodes them.
std::optional<std::string> ReadPhoto(const ClubAddresses& addresses, const std::string& nick);
bool IsJpeg(const std::string& bytes);

// The photo file server, each text enciphered with the club key; User and
// Password only for the fixed login.
struct PhotoUploadServer {
  std::string Host, User, Password, Folder;
  int Port = 21;
  FtpLoginMode Login = FtpLoginMode::kMember;
  FtpTlsMode Tls = FtpTlsMode::kByHost;
};
PhotoUploadServer PhotoUploadServerFromConfig();

// How the upload to `host` travels: TLS unless the host is this machine, or
// as the setting says. A login never crosses the network in the clear
// unless the setting is off.
platform::FtpSecurity PhotoUploadSecurity(FtpTlsMode tls, const std::string& host);

// Stores the JPEG file unchanged as Folder/nick.jpg, logged in as the member
// (nick and its plain password, the nick in the same code page 1251 bytes as
// the file name) or with the server's fixed login; false for a file that is
// not a JPEG picture (before any connection) and for any failure.
bool UploadPhoto(const std::string& filePath, const std::string& nick, const std::string& password,
                 const PhotoUploadServer& server);

}  // namespace vellory::club
