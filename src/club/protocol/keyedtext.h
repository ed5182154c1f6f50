// Text files of keyed entries, as the club server publishes its news and its
// paths: a key, one separator character of any kind, then fields each ended
// by "#". Keys may stand anywhere in the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellory {

// The first `count` fields after the first occurrence of `key` and its
// separator, or nothing when the key is absent. A field runs to the next "#"
// or to the end of the text; fields past the end of the text are empty.
std::optional<std::vector<std::string>> KeyedFields(std::string_view text, std::string_view key, int count);

// An entry the reader above reads back: the key, "#", and each field ended
// by "#". Fields must not hold "#".
std::string KeyedEntry(std::string_view key, const std::vector<std::string>& fields);

}  // namespace vellory
