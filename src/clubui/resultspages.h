// The club window's own-results and top-ten tabs.
#pragma once

#include "clubui/facc1.h"

namespace vellory {

class ResultsPage : public ClubPage {
 public:
  explicit ResultsPage(TFAcc1& window);
  void DrawPage() override;
};

class TopTenPage : public ClubPage {
 public:
  explicit TopTenPage(TFAcc1& window);
  void DrawPage() override;
};

}  // namespace vellory
