#include "platform/assets/fonts.h"

#include <QFont>
#include <QStringList>

namespace vellory::platform {

void InstallFontSubstitutions() {
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("Arial Narrow", "Liberation Sans Narrow");
  // One rounded face for both languages: a face without Cyrillic letters
  // would hand every Russian letter to another, heavier face.
  QFont::insertSubstitutions("Comic Sans MS", QStringList{kRoundedFace, "DejaVu Sans"});
  QFont::insertSubstitution("Tahoma", "DejaVu Sans");
}

}  // namespace vellory::platform
