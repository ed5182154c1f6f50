// The statistics window: the game's usage counters kept by the club server
// and the "I like this game!" button.
#pragma once

#include <QColor>
#include <QImage>
#include <QStyledItemDelegate>

#include "ui/windowwidgets.h"

class QLabel;
class QTableWidget;

namespace vellory {

class TQuzSuperButton;

// The colour a row of the grid starts from at its top: light red, light
// green, then light blue.
QColor StatRowColour(int row);

// Draws every cell of the grid: the row's colour fading to white towards the
// cell's bottom inside a grey outline, the name at the left, the value at the
// right.
class StatCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TFStat : public TModalForm {
 public:
  TFStat(const QImage& menuBackground, QWidget* parent = nullptr);

  static constexpr int kRows = 6;

  TImageBox* Image1 = nullptr;
  TImageBox* Image2 = nullptr;
  QTableWidget* SG = nullptr;
  QLabel* Label1 = nullptr;
  TQuzSuperButton* Button2 = nullptr;
  TQuzSuperButton* Button1 = nullptr;

 protected:
  void FormShow() override;

 private:
  void Button2Click();
  void SetCell(int row, int column, const QString& text);
  QString Cell(int row, int column) const;
};

}  // namespace vellory
