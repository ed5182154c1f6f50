// The club window's currency tab: the Quz balance, buying Quzs on the
// club's payment page and transfers to other members.
#pragma once

#include <QString>
#include <cstdint>

#include "clubui/clubwindow.h"

class QLineEdit;
class QSpinBox;

namespace vellory {

class TQuzSuperButton;
namespace platform {
class GifPlayer;
}

// The transfer being prepared. It belongs to the program, not to a window,
// so it is still there when the club window is opened again; tests reset it
// with QuzsTransfer() = {}.
struct QuzsTransferState {
  int32_t TransferAmount = 0;
  QString TransferNick;
};
QuzsTransferState& QuzsTransfer();

// The balance's font height and top: the more digits, the smaller the font,
// so the number stays inside the purse picture.
struct BalanceTextSize {
  int fontHeight;
  int y;
  friend bool operator==(const BalanceTextSize&, const BalanceTextSize&) = default;
};
BalanceTextSize BalanceTextSizeFor(int32_t balance);

class QuzsPage : public ClubPage {
 public:
  explicit QuzsPage(TFAcc1& window);
  // Starts the globe, then DrawQuzsPage.
  void DrawPage() override;
  void DrawQuzsPage();

  void SpinQuzsAddUsChange(int value);
  void EditQuzsAddUsChange(const QString& text);
  void ButtonRef4Click();
  void ButtonQuzsAddMeClick();
  void ButtonQuzsAddUsClick();

  platform::GifPlayer* RxGIFAnD;
  TQuzSuperButton* ButtonRef4;
  TQuzSuperButton* ButtonQuzsAddMe;
  QSpinBox* SpinQuzsAddUs;
  QLineEdit* EditQuzsAddUs;
  TQuzSuperButton* ButtonQuzsAddUs;

 protected:
  // The globe turns only while the tab is in view.
  void hideEvent(QHideEvent* event) override;
};

}  // namespace vellory
