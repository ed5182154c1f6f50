// Nicks that cannot pose as each other: the club tells members apart by a
// folded form of their nicks, so that "Bob", "bob" and "BOB" are one, and it
// refuses new nicks that mix Latin and Cyrillic letters ("Воb" with a
// Cyrillic "В" and "о" would look like "Bob"). Nicks are code page 1251.
#pragma once

#include <string>
#include <string_view>

namespace vellory::server {

// Latin and Cyrillic capitals made small (Ё too); everything else as it is.
std::string FoldedNick(std::string_view nick);

// The nick holds a Latin letter and a Cyrillic one.
bool MixesLatinAndCyrillic(std::string_view nick);

// A nick as an address spells it (after its %XX escapes): the game writes the
// code page 1251 bytes, a browser UTF-8. Text that reads as UTF-8 and has a
// code page 1251 form is taken as UTF-8; anything else as the bytes.
std::string NickFromAddress(std::string_view decoded);

}  // namespace vellory::server
