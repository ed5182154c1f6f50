/*
 * Finds a key in a text and cuts out the "#"-ended fields after it, and builds such an entry from
 * a key and its fields.
 */
#include "club/protocol/keyedtext.h"

namespace vellory {

std::optional<std::vector<std::string>> KeyedFields(std::string_view text, std::string_view key, int count) {
  const std::size_t at = text.find(key);
  // find reports an empty key at position 0, so it has to be refused separately.
  if (key.empty() || at == std::string_view::npos) return std::nullopt;
  std::vector<std::string> fields;
  std::size_t pos = at + key.size() + 1;  // the separator is skipped whatever it is
  for (int i = 0; i < count; ++i) {
    if (pos >= text.size()) {
      fields.emplace_back();
      // Stays past the end, so later fields are empty too: key "A" in "A 1#2" with count 3 gives
      // "1", "2" and "".
      pos = text.size() + 1;
      continue;
    }
    std::size_t end = text.find('#', pos);
    if (end == std::string_view::npos) end = text.size();
    fields.emplace_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return fields;
}

std::string KeyedEntry(std::string_view key, const std::vector<std::string>& fields) {
  std::string entry(key);
  entry += '#';
  for (const std::string& field : fields) entry += field + '#';
  return entry;
}

}  // namespace vellory
