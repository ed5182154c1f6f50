/*
 * Builds a 400 x 300 modal form without controls of its own.
 */
#include "clubui/facc2.h"

namespace vellory {

TFAcc2::TFAcc2(QWidget* parent) : TModalForm(parent, QSize(400, 300)) {}

}  // namespace vellory
