#include "platform/assets/fonts.h"

#include <QFont>
#include <QStringList>

namespace vellory::platform {

void InstallFontSubstitutions() {
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("Arial Narrow", "Liberation Sans Narrow");
  QFont::insertSubstitutions("Comic Sans MS", QStringList{"Comic Neue", "DejaVu Sans"});
  QFont::insertSubstitution("Tahoma", "DejaVu Sans");
}

}  // namespace vellory::platform
