// The club window's own-results and top-ten tabs: read-only tables drawn from
// what the window fetched, each with a refresh button that fetches again.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

#include "clubui/clubwindow.h"

namespace vellory {

class TQuzSuperButton;

// The 54 x 45 refresh button of the club's tabs: skinned, no caption, a
// circular-arrow symbol. A click plays the click sound, then runs `click`.
TQuzSuperButton* MakeRefreshButton(QWidget* parent, QPoint at, const std::function<void()>& click);

// What the tables write where the club could not be read.
QString NoConnectText();
// What a cell shows that the club has not filled: "No Connect", or while the
// window's opening reads are still under way, that they are.
QString UnreadText(const ClubPage& page);

// A page drawn as a table of texts. The texts of the last drawing are kept in
// drawing order, so a test can tell what a cell says without reading glyphs.
class TablePage : public ClubPage {
 public:
  using ClubPage::ClubPage;
  const QStringList& DrawnTexts() const { return drawnTexts_; }

 protected:
  // A new picture with the page's gradient and its yellow title: the start
  // of every drawing, which forgets the texts of the last one.
  QImage TitledPicture(const QString& title);
  // DrawShadowText of a text in a cell from `left` to `right` ('l': from
  // left, 'r': up to right, 'c': centred), remembered. A text too long for
  // the cell is cut short, and the cell's tooltip gives the whole of it.
  void DrawText(QPainter& canvas, const QString& text, int left, int right, int top, char alignment);
  // The drawing, with the tooltips of its shortened texts.
  void ShowPicture(const QImage& picture);
  QStringList drawnTexts_;
  QList<TImageBox::TipArea> tips_;
};

class ResultsPage : public TablePage {
 public:
  explicit ResultsPage(TFAcc1& window);
  // DrawResultsPage.
  void DrawPage() override;
  void ButtonRef2Click();

  TQuzSuperButton* ButtonRef2;
};

class TopTenPage : public TablePage {
 public:
  explicit TopTenPage(TFAcc1& window);
  // DrawTopTenPage.
  void DrawPage() override;
  void ButtonRef3Click();

  TQuzSuperButton* ButtonRef3;
};

}  // namespace vellory
