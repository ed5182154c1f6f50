// Settings that are not the player's: cipher keys and constants and the
// built-in server addresses (later also the upload login). Compiled-in
// defaults, overridable by the configuration file "vellory.conf" beside the
// executable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellory {

// Whose login the photo upload uses: the logged-in member's nick and password
// (the club's own FTP server checks them), or the fixed FtpUser/FtpPassword
// for a photo host that is someone else's.
enum class FtpLoginMode : uint8_t { kMember, kFixed };
// TLS for the photo upload. kByHost, the default, has no name in the file:
// it is what leaving FtpTls out means (TLS to any host but this machine).
enum class FtpTlsMode : uint8_t { kByHost, kOff, kRequired };

struct AppConfig {
  // Key of the club's stored texts: account address, photo paths, password.
  uint16_t ClubKey = 29417;
  // Key of the settings file's and the paths file's addresses.
  uint16_t SettingsKey = 51283;
  // The stored-text cipher's keystream multiplier and addend.
  uint16_t CipherM = 40503;
  uint16_t CipherA = 13849;
  // Key of the news and links file's address.
  uint16_t NewsKey = 40127;

  // Built-in club server addresses, held enciphered and deciphered just before
  // use. The defaults point at the reference club server on this machine,
  // http://127.0.0.1:8765/ followed by "wtt", "stat", "paths" and "club".
  // The World Top Ten requests (settings key).
  std::string WorldTopTenAddress = "giykzC9Xp+A4ALAGyNYXOhjA/GQ3thyW3C";
  // The statistics requests (settings key).
  std::string StatisticsAddress = "giykzC9Xp+A4ALAGyNYXOhjA/GQ3txy0N3O";
  // The server paths file, which can move the addresses (settings key).
  std::string PathsFileAddress = "giykzC9Xp+A4ALAGyNYXOhjA/GQ3t9y4rsWs";
  // Every club account request (club key).
  std::string ClubAddress = "aEbLEPN2lRU6iAhIRDQwv3cYqbUUq2VE1ZM";
  // The news and links file read at start-up (news key): ".../news".
  std::string NewsAddress = "0Xu0JKxc9xZYhiGEb6kQwEKAF+su6C1lB3N";

  // The address prefix of members' photos, GET as prefix + nick + ".jpg"
  // (club key): "http://127.0.0.1:8765/photo/".
  std::string PhotoAddress = "aEbLEPN2lRU6iAhIRDQwv3cYqbUUq60XHlPlTA";
  // The photo upload server: host, user, password and remote folder (club
  // key). The defaults are the local FTP server the run script starts; user
  // and password are used only with FtpLogin = fixed.
  std::string FtpHost = "D5y+Dxt1NsRL";
  uint16_t FtpPort = 2121;
  std::string FtpUser = "EgUtjliZtC";
  std::string FtpPassword = "CgZBHBxyeGdxCDADzGumz3qdGOMoKC";
  std::string FtpFolder = "dB";
  FtpLoginMode FtpLogin = FtpLoginMode::kMember;
  FtpTlsMode FtpTls = FtpTlsMode::kByHost;
  // The club's payment page (settings key); the Quzs tab appends the amount "100".
  std::string PaymentAddress = "giykzmJSl7FcZbQLAewqVhU9A9I7Whb/+vzbIeuPhmpfXPM";
  // The client identification every club request sends.
  std::string ClientId = "Vellory/2.2";

  // The menu's help page: one of the two, picked at random. Plain addresses.
  std::string HelpAddress1 = "https://vellory.example/help";
  std::string HelpAddress2 = "https://vellory.example/help/faq";

  bool operator==(const AppConfig&) const = default;
};

// The configuration in force. Tests may change it through MutableConfig().
const AppConfig& Config();
AppConfig& MutableConfig();

// The largest configuration file read: a few dozen settings take a few KB,
// so this leaves ample room for comments.
inline constexpr std::size_t kMaxConfigBytes = 1 << 20;
// Problems reported one by one; the rest are only counted, so a broken file
// cannot flood the terminal.
inline constexpr int kMaxConfigProblems = 5;

// Reads "name = value" lines ("#" starts a comment) into cfg: numbers for the
// keys and constants (decimal or 0x...), enciphered texts for the addresses
// (non-empty, no blank inside), one of the named values for FtpLogin and
// FtpTls. Unknown names and bad values leave the value
// as it was and are reported in *error as "SOURCE:LINE: ..." lines. A report
// never repeats a value or a line, which may hold a secret: only the line's
// number and the setting's name, when that is a plain name (letters, digits,
// "_"). After kMaxConfigProblems reports one last line counts the rest.
void LoadConfigText(std::string_view text, const std::string& source, AppConfig& cfg, std::string* error);

// The same from the file at `path`, which must be a regular file of at most
// kMaxConfigBytes. Returns false when it cannot be read (the reason, but for a
// missing file, goes to *error); a missing file is not an error for the
// caller that only wants the defaults.
bool LoadConfigFile(const std::string& path, AppConfig& cfg, std::string* error);

// Every setting of cfg as "name = value" lines that LoadConfigText reads back
// to the same configuration (FtpTls only when it is not the default, which is
// its absence).
std::string ConfigText(const AppConfig& cfg);

}  // namespace vellory
