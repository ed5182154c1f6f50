// The club window's account tab.
#pragma once

#include "clubui/facc1.h"

namespace vellory {

class AccountPage : public ClubPage {
 public:
  explicit AccountPage(TFAcc1& window);
  void DrawPage() override;
  // The window's show: the country list and the country change once.
  void FormShow();
};

}  // namespace vellory
