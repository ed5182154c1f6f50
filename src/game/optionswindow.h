// The options window: the cartridges the player has earned, and the flag
// picture that switches the interface language.
#pragma once

#include <QImage>
#include <functional>

#include "ui/windowwidgets.h"

namespace vellory {

class TQuzSuperButton;

class TFormOpt : public TModalForm {
  Q_OBJECT

 public:
  explicit TFormOpt(const QImage& menuBackground, QWidget* parent = nullptr);

  // The cartridge kind (1..4) the next show draws.
  void SetCartridgeKind(int kind) { cartridgeKind_ = kind; }

  // This window's part of re-labelling after a language switch (and at
  // start-up): the flag picture, the caption and the flag's hint.
  void ApplyLanguage();
  // The main window's part, run after this window's at every switch.
  std::function<void()> onLanguageChanged;

  TImageBox* Image1;
  TImageBox* ImBullet;
  TQuzSuperButton* Button1;

 protected:
  void FormShow() override;

 private:
  void Image1Click();

  int cartridgeKind_ = 1;
};

}  // namespace vellory
