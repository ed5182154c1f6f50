#include "clubui/accountpage.h"

namespace vellory {

AccountPage::AccountPage(TFAcc1& window) : ClubPage(window) {}
void AccountPage::DrawPage() {}
void AccountPage::FormShow() {}

}  // namespace vellory
