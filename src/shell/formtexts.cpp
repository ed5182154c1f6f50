/*
 * Turns notice lines and table rows into plain layout values and texts, without touching a widget.
 */
#include "shell/formtexts.h"

namespace vellory {

NoticeLayout LayoutNotice(const QString& line1, const QString& line2, const QString& link) {
  NoticeLayout layout;
  // One line over the limit widens both window and button; exactly kNoticeWideAfter characters do
  // not.
  if (line1.size() > kNoticeWideAfter || line2.size() > kNoticeWideAfter ||
      link.size() > kNoticeWideAfter) {
    layout.clientWidth = 620;
    layout.buttonWidth = 610;
  }
  layout.showLine1 = !line1.isEmpty();
  layout.showLine2 = !line2.isEmpty();
  layout.showLink = !link.isEmpty();
  return layout;
}

ChampionRowTexts RowTexts(int place, const ChampionRow& row) {
  return {QString::number(place) + QLatin1Char('.'), row.name.left(12), QString::number(row.score)};
}

}  // namespace vellory
