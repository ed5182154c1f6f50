#pragma once

namespace vellory::platform {

// Maps the font families the windows name to the Debian font packages'
// metric-compatible or look-alike families, so the program looks the same on
// every machine with those packages.
void InstallFontSubstitutions();

}  // namespace vellory::platform
