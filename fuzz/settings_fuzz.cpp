// Feeds one input to the settings reader as the file "Vellory.ini". Whatever
// it takes from the file, the writer must store so that the reader takes it
// back whole and equal, with no control character in a stored text.
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "fuzz_files.h"
#include "shell/settings.h"
#include "shell/words.h"

using namespace vellory;
using fuzz::Require;

namespace {

auto FileFields() {
  const SettingsState& s = Settings();
  return std::make_tuple(Words().LanguageIndex, s.UniqueStart, s.Liked, s.CartridgeKind, s.PlayerName,
                         s.WorldTopTenPath, s.WorldTopTenPathPlain, s.Nick, s.CountryCode, s.City, s.Sex, s.StatPath,
                         s.StatPathPlain);
}

bool HasControl(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const QString path = fuzz::Folder() + kSettingsFileName;
  fuzz::WriteFile(path, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  (void)ReadSettingsFile(path, nullptr);
  const auto first = FileFields();
  const SettingsState& s = Settings();
  Require(!HasControl(s.Nick) && !HasControl(s.City) && !HasControl(s.WorldTopTenPath) && !HasControl(s.StatPath),
          "no control character in a text read");
  Require(s.Nick.size() <= kNickLength && s.City.size() <= kCityLength, "texts within their lengths");

  const QByteArray written = SettingsFileBytes();
  Require(written.count('\n') == kSettingsLines && written.count("\r\n") == kSettingsLines, "sixteen CR LF lines");
  Require(static_cast<std::size_t>(written.size()) <= kSettingsFileBytes, "the file within its size");
  fuzz::WriteFile(path, written);
  Require(ReadSettingsFile(path, nullptr), "what the writer writes reads completely");
  Require(FileFields() == first, "what was read reads back equal");
  Require(SettingsFileBytes() == written, "and is written the same again");
  return 0;
}
