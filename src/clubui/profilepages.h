// The club window's "About me" and chairman tabs.
#pragma once

#include "clubui/facc1.h"

namespace vellory {

class AboutMePage : public ClubPage {
 public:
  explicit AboutMePage(TFAcc1& window);
  void DrawPage() override;
};

class ChairmanPage : public ClubPage {
 public:
  explicit ChairmanPage(TFAcc1& window);
  void DrawPage() override;
};

}  // namespace vellory
