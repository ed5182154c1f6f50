// Settings that are not the player's: cipher keys and constants (later also
// server addresses and the upload login). Compiled-in defaults, overridable by
// the configuration file "vellory.conf" beside the executable.
#pragma once

#include <cstdint>
#include <string>

namespace vellory {

struct AppConfig {
  // Key of the club's stored texts: account address, photo paths, password.
  uint16_t ClubKey = 29417;
  // Key of the settings file's and the paths file's addresses.
  uint16_t SettingsKey = 51283;
  // The stored-text cipher's keystream multiplier and addend.
  uint16_t CipherM = 40503;
  uint16_t CipherA = 13849;
};

// The configuration in force. Tests may change it through MutableConfig().
const AppConfig& Config();
AppConfig& MutableConfig();

// Reads "name = value" lines ("#" starts a comment) into cfg. Unknown names
// and bad values are reported in *error (one line each) and leave the value as
// it was. Returns false when the file cannot be read; a missing file is not an
// error for the caller that only wants the defaults.
bool LoadConfigFile(const std::string& path, AppConfig& cfg, std::string* error);

}  // namespace vellory
