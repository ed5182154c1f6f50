// The profile editor: the member's fourteen public profile texts and the
// photo, each stored on the club by its own button.
#pragma once

#include <QString>
#include <array>
#include <string>

#include "club/protocol/records.h"
#include "shell/words.h"
#include "ui/windowwidgets.h"

class QLabel;
class QLineEdit;

namespace vellory {

class TQuzSuperButton;

// One text of a profile as the editor and the club pages show it.
struct ProfileField {
  std::string club::TInfo14::*text;
  const char* icon;  // 32 x 32 PNG resource
  const char* iconControl;  // the editor's controls' names
  const char* editControl;
  const WordPair* hint;
  int maxLength;
};

// The fourteen fields in the order of TInfo14's screen rows (web site before
// Skype, as on the wire).
const std::array<ProfileField, 14>& ProfileFields();

class TFAcc2 : public TModalForm {
 public:
  explicit TFAcc2(QWidget* parent = nullptr);

  // ImName1 ... ImYouTube and EditName1 ... EditYouTube (their object
  // names), in the order of ProfileFields().
  std::array<TImageBox*, 14> Icons{};
  std::array<QLineEdit*, 14> Edits{};
  TImageBox* Image1;
  QLabel* Label1;
  TQuzSuperButton* ButtonOkI;
  TQuzSuperButton* ButtonOKF;
  TQuzSuperButton* ButtonCancel;

  void Image1Click();
  void ButtonOKFClick();
  void ButtonOkIClick();
  // The photo file that the upload would send: the last one that passed the
  // photo rule.
  const QString& ChosenPhoto() const { return chosenPhoto_; }

 protected:
  void FormShow() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void FormPaintSetUp();
  void ShowPhoto(const QImage& photo);

  bool firstPaint_ = true;
  QString chosenPhoto_;
};

}  // namespace vellory
