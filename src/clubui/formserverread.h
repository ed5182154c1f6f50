// The World Top Ten list window.
#pragma once

#include <QImage>

#include "ui/formwidgets.h"

namespace vellory {

class TFormServerRead : public TModalForm {
 public:
  TFormServerRead(const QImage& menuBackground, QWidget* parent = nullptr);
};

}  // namespace vellory
