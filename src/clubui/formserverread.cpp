/*
 * Builds a 400 x 300 modal form over the menu picture handed in.
 */
#include "clubui/formserverread.h"

namespace vellory {

TFormServerRead::TFormServerRead(const QImage& menuBackground, QWidget* parent) : TModalForm(parent, QSize(400, 300)) {
  SetBackdrop(menuBackground);
}

}  // namespace vellory
