// Conversion between the single-byte code page 1251 of the local files and
// club records and the Unicode text of the user interface.
#pragma once

#include <QString>
#include <string>

namespace vellory::platform {

// Characters with no code page 1251 form become '?'. Never fails.
std::string ToCp1251(const QString& text);

// Bytes code page 1251 leaves undefined (0x98) become '?'. Never fails.
QString FromCp1251(const std::string& bytes);

}  // namespace vellory::platform
