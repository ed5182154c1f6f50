// The club window's account tab: the member's nick, password, city, e-mail,
// country and sex with a lamp for each field, creating an account, logging
// in and out, the remembered user file, and arming a rated game.
#pragma once

#include <QImage>
#include <QString>
#include <array>

#include "clubui/accountrules.h"
#include "clubui/clubwindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vellory {

namespace platform {
class GifPlayer;
}

class AccountPage : public ClubPage {
 public:
  // The tab's part of the window's opening: the controls, the buttons of the
  // user file, the flag bitmaps and, while nobody is logged in, the record's
  // account-only fields reset.
  explicit AccountPage(TFAcc1& window);
  // DrawAccountPage.
  void DrawPage() override;
  // "RamkaAc", around the star and the rating box.
  QList<QRect> FramePictures() const override;
  // The window's show: the country list and the country change once.
  void FormShow();

  void DrawAccountPage();
  // Fills and enables the controls from the club state and the user record.
  void RefreshAccountControls();
  // The continent of the record's country, its countries with their flags,
  // and the record's country selected.
  void LoadCountryList();
  // The lamp `colour` (1 red, 2 yellow, 3 green) at (x, y) of the picture.
  void DrawFieldLamp(int x, int y, Lamp colour);

  void ImageN1MouseMove();
  void Edit1Change();
  void Edit2Change();
  void Edit4Change();
  void Edit5Change();
  void CheckBox1Click();
  void CheckBox2Click();
  void ComboBox1Change();
  void ComboBox2Change();
  void ComboBox3Change();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

  // True until the mouse first moves over the picture: edits filled by the
  // program do not enable Save.
  bool FormFilling() const { return formFilling_; }

  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  QCheckBox *CheckBox1, *CheckBox2;
  QComboBox *ComboBox1, *ComboBox2, *ComboBox3;
  platform::GifPlayer* RxGIFAn1;
  TQuzSuperButton *Button1, *Button2, *Button3, *Button4;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr int kFlagBitmaps = 55;

  AccountLamps CheckFields() const;
  // Steps 3 and 4 of every field change: the create and log-in buttons.
  void EnableAccountButtons(const AccountLamps& lamps);
  void FieldChanged(QLineEdit* edit, AccountField field);
  void ShowCountryOfCode();
  void LoadStar();
  void FitButtonCaption(TQuzSuperButton* button, const QString& caption);

  bool formFilling_ = true;
  QImage page_;
  std::array<QImage, kFlagBitmaps> FlagBitmaps;
};

}  // namespace vellory
