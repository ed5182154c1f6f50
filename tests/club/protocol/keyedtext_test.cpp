// Keyed text files: where a key's fields start and end, and entries the
// writer makes read back the same.
#include <gtest/gtest.h>

#include "club/protocol/keyedtext.h"

using namespace vellory;
using Fields = std::vector<std::string>;

TEST(KeyedText, FieldsFollowTheKeyAndOneSeparator) {
  struct Case {
    const char* text;
    const char* key;
    int count;
    std::optional<Fields> fields;
  };
  const Case cases[] = {
      {"StatPath#abc#", "StatPath", 1, Fields{"abc"}},
      {"x\nStatPath=abc#def#", "StatPath", 2, Fields{"abc", "def"}},  // any separator
      {"StatPath#abc", "StatPath", 1, Fields{"abc"}},                  // no closing "#": to the end
      {"StatPath#", "StatPath", 2, Fields{"", ""}},
      {"StatPath", "StatPath", 1, Fields{""}},
      {"N#Y#one##three#3#", "N", 4, Fields{"Y", "one", "", "three"}},
      {"AccPath#a#AccPath#b#", "AccPath", 1, Fields{"a"}},  // the first occurrence
      {"nothing here", "StatPath", 1, std::nullopt},
      {"", "", 1, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyedFields(c.text, c.key, c.count), c.fields) << c.text;
}

TEST(KeyedText, WrittenEntriesReadBack) {
  const Fields fields{"Y", "Новости", "", "https://vellory.example/a?b=c"};
  const std::string text = "junk " + KeyedEntry("NewsVellory2.1", fields) + KeyedEntry("StatPath", {"x"});
  EXPECT_EQ(KeyedFields(text, "NewsVellory2.1", 4), fields);
  EXPECT_EQ(KeyedFields(text, "StatPath", 1), Fields{"x"});
  EXPECT_EQ(KeyedEntry("K", {"a", "b"}), "K#a#b#");
}
