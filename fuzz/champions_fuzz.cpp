// Feeds one input to the champions table reader as the file "Vellory.clb".
// Whatever table the check accepts, a result added to it gives a table that
// passes the check again, with the entries in their places.
#include <cstddef>
#include <cstdint>

#include "fuzz_files.h"
#include "platform/core/codepage.h"
#include "platform/core/textfile.h"
#include "shell/champions.h"

using namespace vellory;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const QString path = fuzz::Folder() + kChampionsFileName;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  fuzz::WriteFile(path, bytes);
  const ChampionRows rows = ReadChampionRows(path);
  const auto scores = LowestScore(path);
  if (CheckChampions(path) != ChampionsStatus::Ok || !scores) return 0;

  // The name and the score come from the input too: its first bytes, and a
  // score near the table's own so that it often enters.
  const QString name = platform::FromCp1251(bytes.left(14).toStdString());
  const int score = scores->lowest + static_cast<int>(size % 7) - 1;
  // A table may pass the check with a score that is no number; such a table
  // is never written over.
  bool scoresRead = true;
  const auto lines = platform::ReadTextLines(path, kChampionsLines, kChampionsFileBytes);
  Require(lines && lines->size() >= static_cast<std::size_t>(kChampionsEntries), "a checked table reads");
  for (int k = 0; k < kChampionsEntries; ++k)
    scoresRead = scoresRead && ChampionLineScore((*lines)[static_cast<std::size_t>(k)]).has_value();
  const AddResultOutcome outcome = AddResult(name, score, path);
  if (!scoresRead && score >= 0 && score <= kHighestChampionScore) {
    Require(outcome.status == ChampionsStatus::Invalid && outcome.place == 0, "a damaged score is refused");
    Require(CheckChampions(path) == ChampionsStatus::Ok, "and the table stays");
    return 0;
  }
  Require(outcome.status == ChampionsStatus::Ok, "the result is stored");
  Require(CheckChampions(path) == ChampionsStatus::Ok, "the table written passes its check");
  const ChampionRows after = ReadChampionRows(path);
  for (int k = 0; k < kChampionsEntries; ++k) {
    const std::size_t at = static_cast<std::size_t>(k);
    if (outcome.place == 0) {
      Require(after[at].score == rows[at].score, "a result that does not enter changes nothing");
      continue;
    }
    const int from = k < outcome.place - 1 ? k : k - 1;
    if (k == outcome.place - 1) {
      Require(after[at].score == score, "the new score in its place");
      Require(after[at].name.trimmed() == platform::BlankControls(name).left(kChampionNameWidth).trimmed() ||
                  name.size() > kChampionNameWidth,
              "the new name in its place");
    } else {
      Require(after[at].score == rows[static_cast<std::size_t>(from)].score, "the other scores kept in order");
      Require(after[at].name == platform::BlankControls(rows[static_cast<std::size_t>(from)].name),
              "the other names kept");
    }
  }
  return 0;
}
