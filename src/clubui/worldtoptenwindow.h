// The World Top Ten list window: the ten best results of the Windows or the
// Android table, switched by clicking the table's icon.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include "ui/windowwidgets.h"

namespace vellory {

class TQuzSuperButton;

// Program-wide: the table the list window shows, kept for the run so that
// the window reopens on the last table chosen. Tests reset it with
// WorldTopTenList() = {}.
struct WorldTopTenListState {
  bool PlatformWindows = true;
};
WorldTopTenListState& WorldTopTenList();

class TFormServerRead : public TModalForm {
 public:
  TFormServerRead(const QImage& menuBackground, QWidget* parent = nullptr);

  // Where the two table icons lie on the picture.
  static const QRect kWindowsIcon;
  static const QRect kAndroidIcon;

  TImageBox* Image2 = nullptr;
  TQuzSuperButton* Button1 = nullptr;

 protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Draws the picture for the table shown, reading it from the server.
  void DrawTable();
  // A click on the picture: the icon of the other table switches to it.
  void Image2Click(const QPoint& at);
  // The icon that switches tables, when `at` lies inside it.
  bool OnOtherTableIcon(const QPoint& at) const;

  QPoint clickAt_;
};

}  // namespace vellory
