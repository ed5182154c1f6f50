#include "clubui/quzspage.h"

namespace vellory {

QuzsPage::QuzsPage(TFAcc1& window) : ClubPage(window) {}
void QuzsPage::DrawPage() {}

}  // namespace vellory
