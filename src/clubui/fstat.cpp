/*
 * Builds a 400 x 300 modal form over the given picture.
 */
#include "clubui/fstat.h"

namespace vellory {

TFStat::TFStat(const QImage& menuBackground, QWidget* parent) : TModalForm(parent, QSize(400, 300)) {
  SetBackdrop(menuBackground);
}

}  // namespace vellory
