// The profile editor.
#pragma once

#include "ui/formwidgets.h"

namespace vellory {

class TFAcc2 : public TModalForm {
 public:
  explicit TFAcc2(QWidget* parent = nullptr);
};

}  // namespace vellory
