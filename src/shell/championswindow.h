// The champions window: the ten best local results drawn on a scroll.
#pragma once

#include <QImage>

#include "shell/championrows.h"
#include "ui/windowwidgets.h"

namespace vellory {

class TQuzSuperButton;

class TFormCh : public TModalForm {
  Q_OBJECT

 public:
  explicit TFormCh(const QImage& menuBackground, QWidget* parent = nullptr);

  // The entries the next show draws, best first.
  void SetRows(const ChampionRows& rows) { rows_ = rows; }

  TImageBox* Image1;
  TQuzSuperButton* Button1;

 protected:
  void FormShow() override;

 private:
  ChampionRows rows_;
};

}  // namespace vellory
