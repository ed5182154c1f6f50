// Uploads to an FTP server (the club's file drop), over libcurl.
#pragma once

#include <string>

#include "platform/net/httpclient.h"

namespace vellory::platform {

struct FtpTarget {
  std::string host;
  int port = 21;
  std::string user, password, folder;  // folder: relative to the login folder, "" for that folder itself
};

// Uploads `bytes` as folder/remoteName in passive mode. Missing folders are
// not created. False on any failure (also a remoteName that is empty or holds
// a '/'); limits.total is the deadline of the whole upload. Never logs
// anything, the password least of all.
bool FtpUpload(const FtpTarget& target, const std::string& remoteName, const std::string& bytes,
               const HttpLimits& limits = {});

}  // namespace vellory::platform
