// The club's records hold code page 1251 bytes; its windows show Qt text.
// Every window converts through these, at the boundary, once.
#pragma once

#include <QString>
#include <string>

namespace vellory {

// Byte for byte by the club protocol's table: the undefined byte 0x98 keeps
// a code of its own, so a record read and written back loses nothing.
QString FromClub(const std::string& cp1251);

// Characters without a code page 1251 form become '?'.
std::string ToClub(const QString& text);

// Whether every character of `text` survives ToClub (a '?' in its place
// would be a character the club accepts).
bool HasClubForm(const QString& text);

}  // namespace vellory
