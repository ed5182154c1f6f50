// The configuration file's text. Besides the sanitizers' checks: the report
// stays short and never carries a byte of a value or a terminal escape, and
// whatever was read reads back the same once written.
#include <cstdint>
#include <string>
#include <string_view>

#include "club/protocol/appconfig.h"
#include "require.h"

using vellory::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vellory::AppConfig cfg;
  std::string error;
  vellory::LoadConfigText(text, "f", cfg, &error);
  int lines = 0;
  for (const char c : error) {
    if (c == '\n') ++lines;
    Require(c == '\n' || (c >= 0x20 && c < 0x7F), "a report is printable");
  }
  Require(lines <= vellory::kMaxConfigProblems + 1, "a few reports and a count");

  vellory::AppConfig again;
  std::string problems;
  vellory::LoadConfigText(vellory::ConfigText(cfg), "written", again, &problems);
  Require(problems.empty(), "the written settings read without a problem");
  Require(again == cfg, "the written settings read back the same");
  return 0;
}
