// Feeds one input to the server paths reader as the body of all three
// queries, and as three bodies split at the first two NUL bytes. Whatever
// address it takes must be fit to store: the settings file written with it
// reads back whole with the same addresses.
#include <cstddef>
#include <cstdint>

#include "fuzz_files.h"
#include "platform/core/codepage.h"
#include "shell/settings.h"
#include "shell/words.h"

using namespace vellory;
using fuzz::Require;

namespace {

void Check(const ServerPathsAnswers& answers) {
  // A start as the game makes it: a complete settings file, then the answers.
  const QString path = fuzz::Folder() + kSettingsFileName;
  Settings() = DefaultSettings();
  Words().LanguageIndex = 0;
  fuzz::WriteFile(path, SettingsFileBytes());
  Require(ReadSettingsFile(path, nullptr), "the settings before the answers read completely");
  ApplyServerPaths(answers);
  const SettingsState applied = Settings();
  for (const std::string* address : {&applied.WorldTopTenPath, &applied.StatPath, &applied.ClubPath})
    Require(IsAcceptableAddressValue(platform::FromCp1251(*address)) || address->empty(),
            "every address taken is fit to store");

  fuzz::WriteFile(path, SettingsFileBytes());
  Require(ReadSettingsFile(path, nullptr), "the settings file reads completely");
  const SettingsState& read = Settings();
  Require(read.WorldTopTenPath == applied.WorldTopTenPath && read.StatPath == applied.StatPath,
          "the addresses read back equal");
  Require(read.WorldTopTenPathPlain == applied.WorldTopTenPathPlain && read.StatPathPlain == applied.StatPathPlain,
          "and decipher the same");
  Require(read.Nick == applied.Nick && read.City == applied.City && read.Sex == applied.Sex,
          "the identity stays");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  Check({body, body, body});
  const QList<QByteArray> parts = body.split('\0');
  ServerPathsAnswers split;
  for (std::size_t i = 0; i < split.size() && i < static_cast<std::size_t>(parts.size()); ++i) split[i] = parts[i];
  Check(split);
  return 0;
}
