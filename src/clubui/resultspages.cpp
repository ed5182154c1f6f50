#include "clubui/resultspages.h"

namespace vellory {

ResultsPage::ResultsPage(TFAcc1& window) : ClubPage(window) {}
void ResultsPage::DrawPage() {}
TopTenPage::TopTenPage(TFAcc1& window) : ClubPage(window) {}
void TopTenPage::DrawPage() {}

}  // namespace vellory
