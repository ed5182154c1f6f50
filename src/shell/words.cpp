/*
 * Exposes the word pairs as tables and picks wordings by one shared language index. Text reads
 * that index at each call, so a QString fetched before ToggleLanguageIndex keeps its old language.
 */
#include "shell/words.h"

namespace vellory {
namespace {

// Takes addresses, so the tables point at the named pairs instead of copying them.
#define VELLORY_WORD_ADDRESS(id, en, ru) &id,
constexpr const WordPair* kTable[] = {VELLORY_WORD_TABLE(VELLORY_WORD_ADDRESS)};
constexpr const WordPair* kExtras[] = {VELLORY_WORD_EXTRAS(VELLORY_WORD_ADDRESS)};
#undef VELLORY_WORD_ADDRESS

}  // namespace

std::span<const WordPair* const> WordTable() { return kTable; }
std::span<const WordPair* const> ExtraWords() { return kExtras; }

WordsState& Words() {
  static WordsState state;
  return state;
}

QString Text(const WordPair& pair) {
  return QString::fromUtf8(pair.text[Words().LanguageIndex == 1 ? 1 : 0]);
}

uint8_t ToggleLanguageIndex() {
  WordsState& state = Words();
  state.LanguageIndex = NextLanguageIndex(state.LanguageIndex);
  return state.LanguageIndex;
}

}  // namespace vellory
