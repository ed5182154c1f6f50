/*
 * Converts club bytes to Qt text and back by way of UTF-8; a round trip shows what survives.
 */
#include "clubui/clubtext.h"

#include "club/protocol/codec.h"

namespace vellory {

QString FromClub(const std::string& cp1251) { return QString::fromStdString(club::Cp1251ToUtf8(cp1251)); }

std::string ToClub(const QString& text) { return club::Utf8ToCp1251(text.toStdString()); }

bool HasClubForm(const QString& text) { return FromClub(ToClub(text)) == text; }

}  // namespace vellory
