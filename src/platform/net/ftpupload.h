// Uploads to an FTP server (the club's file drop), over libcurl.
#pragma once

#include <string>

#include "platform/net/httpclient.h"

namespace vellory::platform {

// How the login and the file travel. The default sends them in the clear
// only to this machine; kTls is explicit FTPS on the control and the data
// connection with the certificate and host name verified; kPlain is plain
// FTP to any host, chosen on purpose.
enum class FtpSecurity { kPlainToLoopback, kTls, kPlain };

struct FtpTarget {
  std::string host;
  int port = 21;
  std::string user, password, folder;  // folder: relative to the login folder, "" for that folder itself
  FtpSecurity security = FtpSecurity::kPlainToLoopback;
  // For tests: a CA certificate file trusted in place of the system's.
  std::string caFile;
};

// True for 127.0.0.0/8, ::1 (also IPv4-mapped) and "localhost": hosts whose
// traffic never leaves this machine. Any other name is not, whatever it
// resolves to.
bool IsLoopbackHost(const std::string& host);

// Uploads `bytes` as folder/remoteName in passive mode. Missing folders are
// not created. False on any failure (also a remoteName that is empty or holds
// a '/'); limits.total is the deadline of the whole upload. A kPlainToLoopback
// target to another host is refused before any connection, with one line on
// standard error; nothing else is ever logged, the password least of all.
bool FtpUpload(const FtpTarget& target, const std::string& remoteName, const std::string& bytes,
               const HttpLimits& limits = {});

}  // namespace vellory::platform
