/*
 * Moves a member's profile and photo between the program and the club's servers. The profile
 * travels as form requests to the club address, and the answer text decides the result. The photo
 * is read over HTTP from the photo prefix and written over FTP, with the same JPEG test and size
 * limit on both ways. Server addresses and fixed logins stay enciphered in the configuration and
 * are deciphered only where a request is built.
 */
#include "club/profile.h"

#include <fstream>

#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "club/protocol/codec.h"
#include "platform/net/ftpupload.h"

namespace vellory::club {

namespace {

constexpr std::size_t kLargestPhoto = 2 * 1024 * 1024;

std::string Plain(const std::string& enciphered) { return DecodeText(enciphered, Config().ClubKey); }

}  // namespace

bool ReadInfo(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick, TInfo14& info) {
  const auto answer = PostFieldList(client, ClubAddressPlain(addresses), {"nick=" + nick, "labelinforead=0"});
  // Without an answer the test stops here and info keeps its contents; the reader runs only on
  // text that arrived.
  return answer && ReadInfoAnswer(*answer, info);
}

std::string BlankRecordMarks(std::string text) {
  for (char& c : text)
    if (c == '$' || c == '~') c = ' ';
  return text;
}

bool SaveInfo(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick,
              const TInfo14& info) {
  TInfo14 copy = info;
  Fields fields{{"nick", nick}, {"labelinfosave", "0"}};
  // The pairs hold pointers to the texts inside copy, so copy has to live until the loop ends. The
  // marks are blanked before encoding, because the server would get them back from their %XX form.
  for (const auto& [name, value] : InfoWireFields(copy)) fields.emplace_back(name, BlankRecordMarks(*value));
  const auto answer = PostFormText(client, ClubAddressPlain(addresses), EncodeTextBody(fields));
  return answer && AnswerHas(*answer, "ok");
}

// Looks at the three leading bytes only, so a damaged picture can still pass and the decoder must
// be ready for it.
bool IsJpeg(const std::string& bytes) { return bytes.size() >= 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0; }

std::optional<std::string> ReadPhoto(const ClubAddresses& addresses, const std::string& nick) {
  platform::HttpClient client;  // not the shared one: no club identification, no cookies
  platform::HttpLimits limits = ClubLimits();
  limits.maxBytes = kLargestPhoto;
  platform::HttpResult result = client.Get(Plain(addresses.Photo) + PercentEncode(nick, false) + ".jpg", limits);
  // A successful request may still bring a page instead of a picture, hence the look at the bytes.
  if (!result.ok() || !IsJpeg(result.body)) return std::nullopt;
  return std::move(result.body);
}

PhotoUploadServer PhotoUploadServerFromConfig() {
  const AppConfig& c = Config();
  return {c.FtpHost, c.FtpUser, c.FtpPassword, c.FtpFolder, c.FtpPort, c.FtpLogin, c.FtpTls};
}

platform::FtpSecurity PhotoUploadSecurity(FtpTlsMode tls, const std::string& host) {
  switch (tls) {
    case FtpTlsMode::kOff:
      return platform::FtpSecurity::kPlain;
    case FtpTlsMode::kRequired:
      return platform::FtpSecurity::kTls;
    case FtpTlsMode::kByHost:
      break;
  }
  // The platform refuses plain FTP to another host, should the two ever
  // disagree on what this machine is.
  return platform::IsLoopbackHost(host) ? platform::FtpSecurity::kPlainToLoopback : platform::FtpSecurity::kTls;
}

bool UploadPhoto(const std::string& filePath, const std::string& nick, const std::string& password,
                 const PhotoUploadServer& server) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) return false;
  std::string bytes(kLargestPhoto + 1, '\0');  // one byte more tells a file that is too large
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // A file shorter than the buffer ends the read with the fail and end-of-file flags set, which is
  // normal here; only bad() means a real read error.
  if (in.bad() || !IsJpeg(bytes) || bytes.size() > kLargestPhoto) return false;
  const bool member = server.Login == FtpLoginMode::kMember;
  const std::string host = Plain(server.Host);
  const platform::FtpTarget target{host,
                                   server.Port,
                                   member ? nick : Plain(server.User),
                                   member ? password : Plain(server.Password),
                                   Plain(server.Folder),
                                   PhotoUploadSecurity(server.Tls, host),
                                   {}};
  platform::HttpLimits limits;
  limits.total = std::chrono::seconds(60);
  return platform::FtpUpload(target, nick + ".jpg", bytes, limits);
}

}  // namespace vellory::club
