/*
 * Holds the one configuration of the process and converts it from and to "name = value" text. A
 * single table, kFields, ties each setting's name to its member and its kind of value; the reader
 * and the writer both go through it, so they agree on the names. LoadConfigFile checks and reads a
 * file, then hands its text to LoadConfigText, which applies the lines one by one. A bad line is
 * reported and skipped, while the good lines around it still take effect.
 */
#include "club/protocol/appconfig.h"

#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <type_traits>

namespace vellory {
namespace {

// Stripping "\r" as well lets files with Windows line ends load like others.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Reads the whole text or fails, leaving out as it was. "0x10" gives 16 and "10" gives 10; a bare
// "0x" is too short for the prefix, is tried as decimal and fails at the "x". Signs are refused
// too.
bool ParseU16(const std::string& text, uint16_t& out) {
  int base = 10;
  std::string_view digits = text;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  // Wider than the result, so that 70000 is seen as too large instead of wrapping to 4464.
  unsigned value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (ec != std::errc() || end != digits.data() + digits.size() || value > 0xFFFF) return false;
  out = static_cast<uint16_t>(value);
  return true;
}

// An address, enciphered or plain: non-empty, without blanks or control
// characters.
bool ParseText(const std::string& text, std::string& out) {
  if (text.empty()) return false;
  // The cast keeps bytes from 0x80 up from counting as negative, and so as control characters,
  // where char is signed.
  for (char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  out = text;
  return true;
}

}  // namespace

const AppConfig& Config() { return MutableConfig(); }

AppConfig& MutableConfig() {
  // Built on the first call, so code that runs during static initialization can use it too.
  // Config() returns this same object, and a change made here shows there at once.
  static AppConfig config;
  return config;
}

namespace {

// A setting that takes one of a few words; a value whose name is nullptr is
// reached only by leaving the setting out.
struct Choice {
  // The choice members have different enum types, which one pointer-to-member type cannot cover;
  // these two functions carry the value as an int. That int is also the index into names, so names
  // must follow the order of the enum's values.
  int (*get)(const AppConfig&);
  void (*set)(AppConfig&, int);
  std::array<const char*, 3> names;
};

template <auto Member>
int GetChoice(const AppConfig& cfg) {
  return static_cast<int>(cfg.*Member);
}
template <auto Member>
void SetChoice(AppConfig& cfg, int value) {
  cfg.*Member = static_cast<std::remove_reference_t<decltype(cfg.*Member)>>(value);
}

constexpr Choice kFtpLogin{&GetChoice<&AppConfig::FtpLogin>, &SetChoice<&AppConfig::FtpLogin>,
                           {"member", "fixed", nullptr}};
// kByHost is value 0, so the empty first place belongs to it.
constexpr Choice kFtpTls{&GetChoice<&AppConfig::FtpTls>, &SetChoice<&AppConfig::FtpTls>, {nullptr, "off", "required"}};

bool ParseChoice(const std::string& text, const Choice& choice, AppConfig& cfg) {
  for (std::size_t i = 0; i < choice.names.size(); ++i)
    if (choice.names[i] && text == choice.names[i]) {
      choice.set(cfg, static_cast<int>(i));
      return true;
    }
  return false;
}

// Exactly one of number, text and choice is set in an entry. The reader takes the entry for a
// choice when the other two are null and follows the pointer without a test.
struct Field {
  const char* name;
  uint16_t AppConfig::*number = nullptr;
  std::string AppConfig::*text = nullptr;
  const Choice* choice = nullptr;
};

// ConfigText writes the settings in this order. A new member of AppConfig is neither read nor
// written until it has an entry here.
constexpr Field kFields[] = {
    {"ClubKey", &AppConfig::ClubKey},
    {"SettingsKey", &AppConfig::SettingsKey},
    {"CipherM", &AppConfig::CipherM},
    {"CipherA", &AppConfig::CipherA},
    {"NewsKey", &AppConfig::NewsKey},
    {"WorldTopTenAddress", nullptr, &AppConfig::WorldTopTenAddress},
    {"StatisticsAddress", nullptr, &AppConfig::StatisticsAddress},
    {"PathsFileAddress", nullptr, &AppConfig::PathsFileAddress},
    {"ClubAddress", nullptr, &AppConfig::ClubAddress},
    {"NewsAddress", nullptr, &AppConfig::NewsAddress},
    {"PhotoAddress", nullptr, &AppConfig::PhotoAddress},
    {"FtpHost", nullptr, &AppConfig::FtpHost},
    {"FtpPort", &AppConfig::FtpPort},
    {"FtpUser", nullptr, &AppConfig::FtpUser},
    {"FtpPassword", nullptr, &AppConfig::FtpPassword},
    {"FtpFolder", nullptr, &AppConfig::FtpFolder},
    {"FtpLogin", nullptr, nullptr, &kFtpLogin},
    {"FtpTls", nullptr, nullptr, &kFtpTls},
    {"PaymentAddress", nullptr, &AppConfig::PaymentAddress},
    {"ClientId", nullptr, &AppConfig::ClientId},
    {"HelpAddress1", nullptr, &AppConfig::HelpAddress1},
    {"HelpAddress2", nullptr, &AppConfig::HelpAddress2},
};

// A name that is safe to print on a terminal and short enough to read.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

// Messages are added to the end of *error, which is not cleared first. When a name occurs twice,
// the later good line wins.
void LoadConfigText(std::string_view text, const std::string& source, AppConfig& cfg, std::string* error) {
  int problems = 0;
  auto report = [&](int number, const std::string& problem) {
    if (error && ++problems <= kMaxConfigProblems)
      *error += source + ":" + std::to_string(number) + ": " + problem + "\n";
  };
  int number = 0;
  while (!text.empty()) {
    ++number;
    const auto end = text.find('\n');
    std::string line(text.substr(0, end));
    // The last line may lack its "\n"; then the rest of the text is dropped whole, which ends the
    // loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The comment is cut off before the "=" is looked for, so a value cannot contain "#".
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto eq = line.find('=');
    const std::string name = Trim(line.substr(0, eq));
    if (!IsPlainName(name)) {
      report(number, "not a setting");
      continue;
    }
    const Field* field = nullptr;
    for (const Field& f : kFields)
      if (name == f.name) field = &f;
    if (!field) {
      // A word alone on its line may be a value that lost its name (a
      // password on the line after "FtpPassword ="): it is never printed.
      report(number, eq == std::string::npos ? "not a setting" : "unknown setting \"" + name + "\"");
      continue;
    }
    // A known name without "=" gets an empty value, which all three parsers refuse, so it is
    // reported as a bad value.
    const std::string value = eq == std::string::npos ? "" : Trim(line.substr(eq + 1));
    const bool good = field->number ? ParseU16(value, cfg.*(field->number))
                      : field->text ? ParseText(value, cfg.*(field->text))
                                    : ParseChoice(value, *field->choice, cfg);
    if (!good) report(number, "bad value for " + name);
  }
  if (error && problems > kMaxConfigProblems)
    *error += source + ": and " + std::to_string(problems - kMaxConfigProblems) + " more\n";
}

bool LoadConfigFile(const std::string& path, AppConfig& cfg, std::string* error) {
  // With an error code the status call does not throw; a path that cannot be examined then counts
  // as missing.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return false;
  // A FIFO would block the start and a device would never end.
  if (!std::filesystem::is_regular_file(status)) {
    if (error) *error += path + ": not a regular file, not read\n";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The extra byte shows that a file is over the limit without asking for its size, which could
  // change before the read.
  std::string text(kMaxConfigBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxConfigBytes) {
    if (error) *error += path + ": larger than " + std::to_string(kMaxConfigBytes) + " bytes, not read\n";
    return false;
  }
  LoadConfigText(text, path, cfg, error);
  return true;
}

std::string ConfigText(const AppConfig& cfg) {
  std::string text;
  for (const Field& f : kFields) {
    if (f.choice) {
      // The value doubles as the index into names. A null name is left out of the text, and
      // reading that text into a default configuration gives the same value.
      const char* value = f.choice->names[static_cast<std::size_t>(f.choice->get(cfg))];
      if (value) text += std::string(f.name) + " = " + value + "\n";
      continue;
    }
    text += std::string(f.name) + " = " + (f.number ? std::to_string(cfg.*(f.number)) : cfg.*(f.text)) + "\n";
  }
  return text;
}

}  // namespace vellory
