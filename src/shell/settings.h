// The settings file "Vellory.ini" beside the executable and the server paths
// file fetched from the club server after a complete read. Pure logic and file
// access: no widgets.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/httpclient.h"

namespace vellory {

inline constexpr char kSettingsFileName[] = "Vellory.ini";
// Sixteen lines: eight markers, each followed by its value.
inline constexpr int kSettingsLines = 16;

// Longest stored forms of the tournament identity; longer input is cut.
inline constexpr std::size_t kNickLength = 12;
inline constexpr std::size_t kCountryCodeLength = 15;
inline constexpr std::size_t kCityLength = 10;
// The name window takes no more; a longer one in the file is cut too.
inline constexpr std::size_t kPlayerNameLength = 12;

// The longest plain address we take: 2048 bytes is what browsers, proxies and
// servers all accept in a request line, so no working address is longer.
inline constexpr std::size_t kMaxAddressLength = 2048;
// The same address enciphered: the cipher text spends four characters on
// three bytes.
inline constexpr std::size_t kMaxEncipheredAddressLength = (kMaxAddressLength + 2) / 3 * 4;
// The most a settings file needs: sixteen lines, none longer than an
// enciphered address, each with its CR LF.
inline constexpr std::size_t kSettingsFileBytes = kSettingsLines * (kMaxEncipheredAddressLength + 2);

// Program-wide settings. The language lives in Words().LanguageIndex (the
// reader sets it there). CartridgeKind is the main window's program-wide
// cartridge kind: the main window and the game read and change it here, so
// that the settings file keeps it.
//
// Single-byte texts (nick, country code, city, sex, enciphered addresses) hold
// code page 1251 bytes, as in the file; the player name and the plain
// addresses are Unicode. Plain addresses are ready for requests.
struct SettingsState {
  // Set: the start-up statistics report a plain start; clear: a unique start.
  bool UniqueStart = true;
  // Set once "I like this game!" has been sent successfully.
  bool Liked = true;
  // 1 Ordinary, 2 Teflon, 3 Penetrating, 4 Super cartridges.
  uint8_t CartridgeKind = 1;
  // The frame loop shows each frame's duration in the caption. Only the file
  // sets it, and it is never written as set: it lasts one run.
  bool FrameTimeDisplay = false;
  // The name last entered for the champions table.
  QString PlayerName;
  // World Top Ten address: enciphered with the settings key, and plain.
  std::string WorldTopTenPath;
  QString WorldTopTenPathPlain;
  // The player's identity in the World Top Ten tournament.
  std::string Nick = "Incognito";
  std::string CountryCode = "1-001";
  std::string City = "Moscow";
  std::string Sex = "M";
  // Statistics address: enciphered with the settings key, and plain.
  std::string StatPath;
  QString StatPathPlain;
  // Club account address, enciphered with the club key; each club request
  // deciphers it. Never written to any file.
  std::string ClubPath;
  // The menu's World Top Ten icon opens the tournament when set.
  bool WorldTopTenAvailable = false;
};

// The values before reading: the defaults above with the built-in enciphered
// World Top Ten and statistics addresses of Config().
SettingsState DefaultSettings();

// The settings in force. Starts as DefaultSettings(); tests reset it with
// Settings() = DefaultSettings().
SettingsState& Settings();

// One fetch of the server paths file: its body, or nothing when it failed.
using PathsFetch = std::function<std::optional<QByteArray>()>;

// The fetch of the built-in server paths address (Config().PathsFileAddress,
// settings key) over HTTP, with `client` (which can abort it) or a fresh
// client for each fetch.
PathsFetch DefaultPathsFetch(std::shared_ptr<platform::HttpClient> client = nullptr);

// Reads the settings file at `path` into Settings() and Words().LanguageIndex.
// Everything starts from DefaultSettings() and language 0; reading stops at
// the first line that breaks the format's rules, and every setting not yet
// taken from the file keeps its value before reading. Only a regular file is
// read, and no more of it than sixteen lines of kSettingsFileBytes in all
// (more counts as no file). Control characters of the texts read become
// blanks; an address line longer than kMaxEncipheredAddressLength is passed
// over (the built-in address stays). After a complete read
// (all sixteen lines) the server paths file is queried three times through
// `fetch`. After an incomplete one (or none) the plain addresses are made from
// the enciphered ones in force and the club account address from its built-in
// default, so the club is still reachable. Returns true for a complete read.
bool ReadSettingsFile(const QString& path, const PathsFetch& fetch = DefaultPathsFetch());

// The whole file for the current settings and language: sixteen lines in code
// page 1251, each ended by CR LF, that ReadSettingsFile reads back whole and
// equal (but for the frame-time display, which is never written as set).
// Control characters become blanks, so no value can end its line early;
// texts are cut to their lengths; a value the reader would stop on or pass
// over (empty, or an address too long) is written as its value before
// reading.
QByteArray SettingsFileBytes();

// Rewrites the file at `path` with SettingsFileBytes(), atomically: a failure
// or crash leaves the old file whole. Returns false when it could not be
// written (callers ignore this: a failed write is silent).
bool WriteSettingsFile(const QString& path);

// The flags line: "0####" with character 1 "1" for Russian, 2 "R" for the
// unique-start flag, 3 "L" for the liked flag, 4 the first digit of the
// cartridge kind; character 5 stays "#".
std::string SettingsFlagsLine(uint8_t languageIndex, bool uniqueStart, bool liked, int cartridgeKind);

// The settings for the file shipped with a new installation: the values
// before reading, but with the unique-start and liked flags clear, so that the
// first start counts as a unique start and the player may send a like.
SettingsState ShippedSettings();

// ---- The server paths file ----

// The body as text: UTF-8 with every CR LF and lone CR made a line feed.
QString PathsFileText(const QByteArray& body);

// The value of an entry: the first occurrence of `key` anywhere in the text,
// exactly one separator character of any kind, then the value up to the next
// "#" (not included) or the end of the text. Nothing when the key is absent.
std::optional<QString> PathsEntry(const QString& text, const QString& key);

// The World Top Ten answer of a fetched text (nothing: the fetch failed).
struct WorldTopTenAnswer {
  enum Kind { Old, Pause, NewAddress };
  Kind kind = Old;
  QString address;  // NewAddress only: enciphered with the settings key
  bool operator==(const WorldTopTenAnswer&) const = default;
};
// True for a server paths value that may become an address: not empty, no
// control character (a line break in it would break the settings file) and
// no longer than kMaxEncipheredAddressLength. Other values are refused and
// the address in force stays.
bool IsAcceptableAddressValue(const QString& value);

// "WTGamesPause" anywhere pauses the tournament; otherwise an acceptable
// "WTGamesPatt" value is the new address; anything else keeps the old one.
WorldTopTenAnswer QueryWorldTopTen(const std::optional<QString>& text);
// The "StatPath" value, or empty when the fetch failed, the key is absent or
// the value is not acceptable.
QString QueryStatPath(const std::optional<QString>& text);
// The "AccPath" value, or empty as for QueryStatPath.
QString QueryAccPath(const std::optional<QString>& text);

// Runs the three queries in order, each with its own fetch, and applies the
// answers to Settings(): the World Top Ten answer sets or clears
// WorldTopTenAvailable and may replace its address; a non-empty statistics
// answer replaces the statistics address; the club account address becomes
// its built-in default, replaced by a non-empty account answer.
void ApplyServerPaths(const PathsFetch& fetch);
// The same with the three answers fetched already (nothing: that fetch
// failed), in the order the queries ask them.
using ServerPathsAnswers = std::array<std::optional<QByteArray>, 3>;
void ApplyServerPaths(const ServerPathsAnswers& answers);

}  // namespace vellory
