#include "club/protocol/appconfig.h"

#include <charconv>
#include <fstream>

namespace vellory {
namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool ParseU16(const std::string& text, uint16_t& out) {
  int base = 10;
  std::string_view digits = text;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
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
  for (char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  out = text;
  return true;
}

}  // namespace

const AppConfig& Config() { return MutableConfig(); }

AppConfig& MutableConfig() {
  static AppConfig config;
  return config;
}

bool LoadConfigFile(const std::string& path, AppConfig& cfg, std::string* error) {
  std::ifstream in(path);
  if (!in) return false;
  struct Field {
    const char* name;
    uint16_t AppConfig::*number = nullptr;
    std::string AppConfig::*text = nullptr;
  };
  static const Field fields[] = {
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
      {"PaymentAddress", nullptr, &AppConfig::PaymentAddress},
      {"ClientId", nullptr, &AppConfig::ClientId},
      {"HelpAddress1", nullptr, &AppConfig::HelpAddress1},
      {"HelpAddress2", nullptr, &AppConfig::HelpAddress2},
  };
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto eq = line.find('=');
    const std::string name = eq == std::string::npos ? line : Trim(line.substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : Trim(line.substr(eq + 1));
    const Field* field = nullptr;
    for (const Field& f : fields)
      if (name == f.name) field = &f;
    std::string problem;
    if (!field) problem = "unknown setting \"" + name + "\"";
    else if (field->number ? !ParseU16(value, cfg.*(field->number)) : !ParseText(value, cfg.*(field->text)))
      problem = "bad value for " + name;
    if (!problem.empty() && error) *error += path + ":" + std::to_string(number) + ": " + problem + "\n";
  }
  return true;
}

}  // namespace vellory
