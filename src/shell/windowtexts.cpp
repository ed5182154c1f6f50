/*
 * Formats one champion row as strings; shorter names stay unpadded, longer ones are cut.
 */
#include "shell/windowtexts.h"

namespace vellory {

ChampionRowTexts RowTexts(int place, const ChampionRow& row) {
  return {QString::number(place) + QLatin1Char('.'), row.name.left(12), QString::number(row.score)};
}

}  // namespace vellory
