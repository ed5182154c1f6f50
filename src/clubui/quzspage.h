// The club window's currency tab.
#pragma once

#include "clubui/facc1.h"

namespace vellory {

class QuzsPage : public ClubPage {
 public:
  explicit QuzsPage(TFAcc1& window);
  void DrawPage() override;
};

}  // namespace vellory
