// What the cartridge and options windows show, worked out without a window.
#pragma once

#include <QString>
#include <string>

#include "shell/words.h"

namespace vellory {

// The name of a cartridge kind: 1 Ordinary, 2 Teflon, 3 Penetrating, 4 Super.
const WordPair& CartridgeName(int kind);
// The picture of one cartridge of that kind: "GBullet" and the kind.
std::string CartridgeResource(int kind);
// The reward window's second line: "You get", a blank, the kind's name, "!!!".
QString RewardLine(int kind);

// The flag picture of the current language: "FlagE" or "FlagR".
const char* FlagResource();
// The flag's hint: "Language: English" or "Язык: Русский".
QString LanguageHint();

}  // namespace vellory
