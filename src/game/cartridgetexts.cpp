#include "game/cartridgetexts.h"

#include <algorithm>

namespace vellory {

const WordPair& CartridgeName(int kind) {
  static constexpr const WordPair* kNames[] = {&wOrdinaryCartridges, &wTeflonCartridges,
                                               &wPenetratingCartridges, &wSuperCartridges};
  // The kind only ever holds 1..4; the clamp keeps a bad value off the table's ends.
  return *kNames[std::clamp(kind, 1, 4) - 1];
}

std::string CartridgeResource(int kind) { return "GBullet" + std::to_string(kind); }

QString RewardLine(int kind) {
  return Text(wYouGetCartridges) + QLatin1Char(' ') + Text(CartridgeName(kind)) +
         QStringLiteral("!!!");
}

const char* FlagResource() { return Words().LanguageIndex == 1 ? "FlagR" : "FlagE"; }

QString LanguageHint() {
  // Each language names itself: only the English "English" and the Russian
  // "Russian" entries are ever shown.
  return Text(wLanguage) + QStringLiteral(": ") +
         Text(Words().LanguageIndex == 1 ? wRussian : wEnglish);
}

}  // namespace vellory
