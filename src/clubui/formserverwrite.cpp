/*
 * Builds a 400 x 300 modal form over the menu picture handed in.
 */
#include "clubui/formserverwrite.h"

namespace vellory {

TFormServerWrite::TFormServerWrite(const QImage& menuBackground, QWidget* parent) : TModalForm(parent, QSize(400, 300)) {
  SetBackdrop(menuBackground);
}

}  // namespace vellory
