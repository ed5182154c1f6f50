#pragma once

namespace vellory::platform {

// The rounded face that stands in for "Comic Sans MS" (Debian's
// fonts-eurofurence): it holds the Latin and the Cyrillic letters, in the
// weights and slants the windows ask for.
inline constexpr char kRoundedFace[] = "eurofurence";

// Maps the font families the windows name to the Debian font packages'
// metric-compatible or look-alike families, so the program looks the same on
// every machine with those packages.
void InstallFontSubstitutions();

}  // namespace vellory::platform
