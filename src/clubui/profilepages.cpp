#include "clubui/profilepages.h"

namespace vellory {

AboutMePage::AboutMePage(TFAcc1& window) : ClubPage(window) {}
void AboutMePage::DrawPage() {}
ChairmanPage::ChairmanPage(TFAcc1& window) : ClubPage(window) {}
void ChairmanPage::DrawPage() {}

}  // namespace vellory
