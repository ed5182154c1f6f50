// The World Top Ten submission window: the player's tournament identity
// (nick, country, city, sex), the game's score and, once sent, its place.
#pragma once

#include <QImage>

#include "ui/windowwidgets.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace vellory {

class TQuzSuperButton;

// The caller sets ClubSession().WorldScore and WorldPlace = -1 before it
// shows the window; a successful send stores the place there.
class TFormServerWrite : public TModalForm {
 public:
  TFormServerWrite(const QImage& menuBackground, QWidget* parent = nullptr);

  TImageBox* Image1 = nullptr;
  TImageBox* ImageCap = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  TImageBox* Image3 = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit2 = nullptr;
  TImageBox* Image4 = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  TImageBox* Image2 = nullptr;
  TQuzSuperButton* Button1 = nullptr;
  TQuzSuperButton* Button2 = nullptr;

  bool WorldSent() const { return worldSent_; }
  bool WorldInputsValid() const { return worldInputsValid_; }

 protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Edit1Change();
  void Edit2Change();
  void ComboBox1Change(int index);
  void ComboBox2Change(int index);
  void ComboBox3Change(int index);
  void Button1Click();

  // Checks both boxes, shows the lamp of `changed` and stores its text in
  // the settings when both are valid.
  void InputChanged(QLineEdit* changed);
  void DrawResults();
  void DrawLamp(TImageBox* lamp, int check);

  bool worldSent_ = false;
  bool worldInputsValid_ = false;
};

}  // namespace vellory
