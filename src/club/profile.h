// Members' public profiles and photos.
#pragma once

#include <optional>
#include <string>

#include "club/protocol/records.h"
#include "club/transport.h"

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

// The photo file server, each text enciphered with the club key.
struct PhotoUploadServer {
  std::string Host, User, Password, Folder;
  int Port = 21;
};
PhotoUploadServer PhotoUploadServerFromConfig();

// Stores the JPEG file unchanged as Folder/nick.jpg; false for a file that is
// not a JPEG picture (before any connection) and for any failure.
bool UploadPhoto(const std::string& filePath, const std::string& nick, const PhotoUploadServer& server);

}  // namespace vellory::club
