// The World Top Ten submission window.
#pragma once

#include <QImage>

#include "ui/formwidgets.h"

namespace vellory {

class TFormServerWrite : public TModalForm {
 public:
  TFormServerWrite(const QImage& menuBackground, QWidget* parent = nullptr);
};

}  // namespace vellory
