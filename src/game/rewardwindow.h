// The reward window: announces the better cartridges a game has earned.
#pragma once

#include <QImage>

#include "ui/windowwidgets.h"

namespace vellory {

class TQuzSuperButton;

class TFormBullet : public TModalForm {
  Q_OBJECT

 public:
  explicit TFormBullet(const QImage& menuBackground, QWidget* parent = nullptr);

  // The new cartridge kind (1..4) the next show announces.
  void SetCartridgeKind(int kind) { cartridgeKind_ = kind; }

  TImageBox* ImBullet;
  TImageBox* Image1;
  TQuzSuperButton* Button1;

 protected:
  void FormShow() override;

 private:
  int cartridgeKind_ = 1;
};

}  // namespace vellory
