/*
 * Loads the settings into one shared state, renews its server addresses and turns the state back
 * into file bytes. ReadSettingsFile resets the state, applies the file line by line and, only
 * after a complete read, lets ApplyServerPaths put fetched addresses over those from the file.
 * SettingsFileBytes stores the World Top Ten and statistics addresses then in force, so a fetched
 * one outlasts the run once the file is written. Reader and writer share the line order, the
 * length limits and the flag letters, so a change on one side needs its match on the other.
 */
#include "shell/settings.h"

#include <QFile>

#include <vector>

#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "club/protocol/countries.h"
#include "club/protocol/keyedtext.h"
#include "platform/core/codepage.h"
#include "platform/net/httpclient.h"
#include "platform/core/system.h"
#include "platform/core/textfile.h"
#include "shell/words.h"

namespace vellory {
namespace {

// Marker lines, written before each value and ignored on reading.
constexpr const char* kMarkers[kSettingsLines / 2] = {
    "<# Any>",
    "<# Player>",
    "<# Server: Path>",
    "<# Server: Nick>",
    "<# Server: Country>",
    "<# Server: City>",
    "<# Server: Sex>",
    "<# Server: Stat>",
};

QString Decipher(const std::string& enciphered) {
  return platform::FromCp1251(DecodeText(enciphered, Config().SettingsKey));
}

// The lines of the file, or nothing when it cannot be read (two attempts).
std::optional<std::vector<std::string>> ReadLines(const QString& path) {
  auto lines = platform::ReadTextLines(path, kSettingsLines, kSettingsFileBytes);
  // The second attempt follows any failure of the first, with the same limits on lines and bytes.
  return lines ? lines : platform::ReadTextLines(path, kSettingsLines, kSettingsFileBytes);
}

// The limit is (2048 + 2) / 3 * 4 = 2732 characters, counted on the enciphered form.
bool FitsAddress(const std::string& enciphered) { return enciphered.size() <= kMaxEncipheredAddressLength; }

// Applies lines 2 to 16 in the file's order, stopping at the first that breaks
// its rule. Returns true when all of them were applied.
bool ApplyLines(const std::vector<std::string>& lines) {
  SettingsState& s = Settings();
  // line(n) is line n of the file, counted from 1, its control characters
  // blanked as the writer would store them.
  auto line = [&lines](int n) { return platform::BlankControls(lines[static_cast<size_t>(n - 1)]); };

  const std::string flags = line(2);
  if (flags.size() < 3) return false;
  // Only three characters are certain here. A missing fourth or fifth reads as '\0', which matches
  // no case below, so a three-character line is still accepted.
  auto at = [&flags](size_t i) { return i < flags.size() ? flags[i] : '\0'; };
  Words().LanguageIndex = at(0) == '1' ? 1 : 0;
  s.UniqueStart = at(1) == 'R';
  s.Liked = at(2) == 'L';
  // Kind 1 needs no case: ReadSettingsFile has just reset the state, so anything outside '2' to
  // '4' leaves the default 1.
  if (at(3) >= '2' && at(3) <= '4') s.CartridgeKind = static_cast<uint8_t>(at(3) - '0');
  s.FrameTimeDisplay = at(4) == '1';

  // Unlike the other values, an empty name does not stop the reading.
  s.PlayerName = platform::FromCp1251(line(4).substr(0, kPlayerNameLength));

  if (line(6).empty()) return false;
  // An address that is too long is passed over without ending the read, so the lines after it
  // still count.
  if (FitsAddress(line(6))) {
    s.WorldTopTenPath = line(6);
    s.WorldTopTenPathPlain = Decipher(s.WorldTopTenPath);
  }

  if (line(8).empty()) return false;
  s.Nick = line(8).substr(0, kNickLength);

  // A malformed code stops the reading; a well-formed one that names no
  // country is skipped.
  if (line(10).size() != 5) return false;
  if (IsValidCountryCode(line(10))) s.CountryCode = line(10);

  if (line(12).empty()) return false;
  s.City = line(12).substr(0, kCityLength);

  if (line(14).empty()) return false;
  // Only "M" and "W" exist; anything else is taken as "M".
  s.Sex = std::string(1, line(14).front() == 'W' ? 'W' : 'M');

  if (line(16).empty()) return false;
  if (FitsAddress(line(16))) {
    s.StatPath = line(16);
    s.StatPathPlain = Decipher(s.StatPath);
  }
  return true;
}

// A text as stored: control characters blanked, cut to `length`, and
// `otherwise` where the reader would stop on an empty line.
std::string StoredText(const std::string& value, std::size_t length, const std::string& otherwise) {
  const std::string text = platform::BlankControls(value.substr(0, length));
  return text.empty() ? otherwise : text;
}

std::string StoredAddress(const std::string& value, const std::string& otherwise) {
  return FitsAddress(value) ? StoredText(value, std::string::npos, otherwise) : otherwise;
}

}  // namespace

SettingsState DefaultSettings() {
  // The plain addresses stay empty here. Whoever puts these values in force must decipher them, as
  // ReadSettingsFile does.
  SettingsState s;
  s.WorldTopTenPath = Config().WorldTopTenAddress;
  s.StatPath = Config().StatisticsAddress;
  return s;
}

SettingsState& Settings() {
  static SettingsState settings = DefaultSettings();
  return settings;
}

PathsFetch DefaultPathsFetch(std::shared_ptr<platform::HttpClient> client) {
  // The address is deciphered at each call, not when the function is made. The captured pointer
  // keeps the client alive as long as the function exists.
  return [client]() -> std::optional<QByteArray> {
    const auto body = platform::FetchSmallFile(client, Decipher(Config().PathsFileAddress).toStdString());
    if (!body) return std::nullopt;
    return QByteArray::fromStdString(*body);
  };
}

bool ReadSettingsFile(const QString& path, const PathsFetch& fetch) {
  Settings() = DefaultSettings();
  Words().LanguageIndex = 0;
  // An address line the reader passes over leaves the built-in address, which
  // needs its plain form too.
  SettingsState& s = Settings();
  s.WorldTopTenPathPlain = Decipher(s.WorldTopTenPath);
  s.StatPathPlain = Decipher(s.StatPath);
  const auto lines = ReadLines(path);
  // A short file applies nothing, not even the flags.
  const bool complete = lines && lines->size() >= static_cast<size_t>(kSettingsLines) && ApplyLines(*lines);
  if (complete) {
    ApplyServerPaths(fetch);
  } else {
    // DefaultSettings leaves ClubPath empty, so this branch must fill it; the other one does so
    // through ApplyServerPaths.
    s.ClubPath = Config().ClubAddress;
  }
  return complete;
}

std::string SettingsFlagsLine(uint8_t languageIndex, bool uniqueStart, bool liked, int cartridgeKind) {
  // Language 1, a set unique-start flag, a clear liked flag and kind 2 give "1R#2#". The last "#"
  // is what makes the frame-time display read back as off.
  std::string flags = "0####";
  if (languageIndex == 1) flags[0] = '1';
  if (uniqueStart) flags[1] = 'R';
  if (liked) flags[2] = 'L';
  // Taking one digit keeps the line at five characters whatever the number.
  flags[3] = std::to_string(cartridgeKind).front();
  return flags;
}

QByteArray SettingsFileBytes() {
  const SettingsState& s = Settings();
  const SettingsState before = DefaultSettings();
  const std::string values[kSettingsLines / 2] = {
      SettingsFlagsLine(Words().LanguageIndex, s.UniqueStart, s.Liked, s.CartridgeKind),
      platform::BlankControls(platform::ToCp1251(platform::BlankControls(s.PlayerName)).substr(0, kPlayerNameLength)),
      StoredAddress(s.WorldTopTenPath, before.WorldTopTenPath),
      StoredText(s.Nick, kNickLength, before.Nick),
      IsValidCountryCode(s.CountryCode) ? s.CountryCode : before.CountryCode,
      StoredText(s.City, kCityLength, before.City),
      s.Sex.starts_with('W') ? "W" : "M",
      StoredAddress(s.StatPath, before.StatPath),
  };
  std::vector<std::string> lines;
  for (int i = 0; i < kSettingsLines / 2; ++i) {
    lines.emplace_back(kMarkers[i]);
    lines.push_back(values[i]);
  }
  return platform::CrLfText(lines);
}

bool WriteSettingsFile(const QString& path) { return platform::WriteFileAtomic(path, SettingsFileBytes()); }

SettingsState ShippedSettings() {
  // This is a separate copy. SettingsFileBytes writes what Settings() holds, so these values must
  // be assigned there before they can be written.
  SettingsState s = DefaultSettings();
  s.UniqueStart = false;
  s.Liked = false;
  return s;
}

QString PathsFileText(const QByteArray& body) {
  QString text = QString::fromUtf8(body);
  // The pairs must go first; otherwise each CR LF would end up as two line feeds.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

std::optional<QString> PathsEntry(const QString& text, const QString& key) {
  const auto fields = KeyedFields(text.toStdString(), key.toStdString(), 1);
  if (!fields) return std::nullopt;
  return QString::fromStdString((*fields)[0]);
}

bool IsAcceptableAddressValue(const QString& value) {
  // The length is measured in code page 1251 because that is the form ApplyServerPaths stores and
  // FitsAddress measures.
  return !value.isEmpty() && platform::BlankControls(value) == value &&
         platform::ToCp1251(value).size() <= kMaxEncipheredAddressLength;
}

namespace {

// The entry's value when it may become an address, else empty.
QString AddressEntry(const std::optional<QString>& text, const QString& key) {
  if (!text) return {};
  const auto value = PathsEntry(*text, key);
  return value && IsAcceptableAddressValue(*value) ? *value : QString();
}

}  // namespace

WorldTopTenAnswer QueryWorldTopTen(const std::optional<QString>& text) {
  if (!text) return {};
  // The pause is tested first, so it wins even when the same text also carries a new address.
  if (text->contains(QLatin1String("WTGamesPause"))) return {WorldTopTenAnswer::Pause, {}};
  const QString value = AddressEntry(text, QStringLiteral("WTGamesPatt"));
  if (value.isEmpty()) return {};
  return {WorldTopTenAnswer::NewAddress, value};
}

QString QueryStatPath(const std::optional<QString>& text) { return AddressEntry(text, QStringLiteral("StatPath")); }

QString QueryAccPath(const std::optional<QString>& text) { return AddressEntry(text, QStringLiteral("AccPath")); }

void ApplyServerPaths(const PathsFetch& fetch) {
  ServerPathsAnswers answers;
  // Each answer comes from a separate call, so one may fail while the others apply. An empty
  // `fetch` counts as three failures.
  for (auto& answer : answers) answer = fetch ? fetch() : std::nullopt;
  ApplyServerPaths(answers);
}

void ApplyServerPaths(const ServerPathsAnswers& answers) {
  auto text = [&answers](int i) -> std::optional<QString> {
    if (!answers[static_cast<size_t>(i)]) return std::nullopt;
    return PathsFileText(*answers[static_cast<size_t>(i)]);
  };
  SettingsState& s = Settings();

  const WorldTopTenAnswer tournament = QueryWorldTopTen(text(0));
  // Only an explicit pause clears the flag. A failed fetch gives Old, so the tournament opens with
  // the address already in force.
  s.WorldTopTenAvailable = tournament.kind != WorldTopTenAnswer::Pause;
  if (tournament.kind == WorldTopTenAnswer::NewAddress) {
    s.WorldTopTenPath = platform::ToCp1251(tournament.address);
    // The enciphered and plain forms must change together: the file stores the first and requests
    // use the second.
    s.WorldTopTenPathPlain = Decipher(s.WorldTopTenPath);
  }

  const QString stat = QueryStatPath(text(1));
  if (!stat.isEmpty()) {
    s.StatPath = platform::ToCp1251(stat);
    s.StatPathPlain = Decipher(s.StatPath);
  }

  // The default is set before the answer is looked at, so a failed query also drops an account
  // address taken from an earlier one.
  s.ClubPath = Config().ClubAddress;
  const QString account = QueryAccPath(text(2));
  if (!account.isEmpty()) s.ClubPath = platform::ToCp1251(account);
}

}  // namespace vellory
