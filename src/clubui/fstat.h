// The statistics window.
#pragma once

#include <QImage>

#include "ui/formwidgets.h"

namespace vellory {

class TFStat : public TModalForm {
 public:
  TFStat(const QImage& menuBackground, QWidget* parent = nullptr);
};

}  // namespace vellory
