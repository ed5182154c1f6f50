// The local champions table as the champions window shows it: ten entries,
// best first, as ReadChampionRows reads them from the file.
#pragma once

#include <QString>
#include <array>

namespace vellory {

struct ChampionRow {
  QString name;
  int score = 0;
};

inline constexpr int kChampionRows = 10;
using ChampionRows = std::array<ChampionRow, kChampionRows>;

}  // namespace vellory
