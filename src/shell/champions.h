// The local champions table "Vellory.clb" beside the executable: the ten best
// results, a two-character tag, a distribution label and a check value that
// shows whether the file was altered. Pure logic and file access: the dialogs
// and the two windows belong to the window layer, which turns the result codes
// below into dialogs with ChampionsDialogText.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/championrows.h"

namespace vellory {

inline constexpr char kChampionsFileName[] = "Vellory.clb";

// Twelve lines: ten entries, the tag line and the label-and-check line.
inline constexpr int kChampionsLines = 12;
// The most bytes the twelve lines may take: the entries and line 12 need
// about 250; the rest leaves the free text of line 11 ample room. A larger
// file is no table of ours and is not read further.
inline constexpr std::size_t kChampionsFileBytes = 4096;
inline constexpr int kChampionsEntries = 10;
static_assert(kChampionsEntries == kChampionRows, "the window shows every entry");
// An entry line: the name padded with blanks to 12 characters, one blank, the
// score padded on the left with blanks to 6 digits.
inline constexpr int kChampionNameWidth = 12;
inline constexpr int kChampionScoreWidth = 6;
inline constexpr int kChampionLineWidth = kChampionNameWidth + 1 + kChampionScoreWidth;
inline constexpr int kHighestChampionScore = 999999;

// Line 11 begins with this tag.
inline constexpr std::string_view kChampionsTag = "VC";

// Line 12: characters 1-10 free (7-9 the distribution label), then the check
// value: three fields of six decimal digits.
inline constexpr int kLabelOffset = 6;
inline constexpr int kLabelLength = 3;
inline constexpr int kCheckOffset = 10;
inline constexpr int kCheckFieldWidth = 6;
inline constexpr int kCheckLineWidth = kCheckOffset + 3 * kCheckFieldWidth;  // 28

// The check value sums the character codes (0-255) of a prefix of lines 1 to
// 11 joined without line breaks: all 190 characters of the entries and the
// first 10 of line 11, so the tag is covered too.
inline constexpr int kCheckPrefixLength = kChampionsEntries * kChampionLineWidth + 10;
// The second and third sums take the prefix positions p (counted from 0) with
// p % period == offset. A swap of two different characters shows only when
// one of the two positions lies in a pattern and the other does not; a swap
// between two positions outside both patterns (say two digits of a score)
// passes. Stored tables carry this check value, so it stays as it is.
struct CheckPattern {
  int period;
  int offset;
};
inline constexpr CheckPattern kCheckPatternA{3, 1};
inline constexpr CheckPattern kCheckPatternB{7, 4};

// The label that marks the maker's own copies: they send no start-up
// statistics.
inline constexpr std::string_view kMakersLabel = "DEV";
// The label of the table we ship.
inline constexpr std::string_view kShippedLabel = "VEL";

// Program-wide state: refreshed by every successful check.
struct ChampionsState {
  // Characters 7-9 of line 12; empty until the first successful check.
  QString DistributionLabel;
  // The file is read-only (the owner may not write it): results are then not
  // stored.
  bool AttributeFault = false;
};
ChampionsState& Champions();

// What an operation on the table came to. The window layer shows the dialog
// that ChampionsDialogText gives for it, if any.
enum class ChampionsStatus {
  Ok,
  BadAttributes,  // usable, but read-only: a warning, and results are not stored
  Missing,        // no such file: the program ends
  Invalid,        // altered or malformed: the program ends
  WriteFailed,    // the new table could not be written; the old one is intact
  NotStored,      // read-only table: the result was not stored, silently
};

// True when the table may be used after a check.
constexpr bool ChampionsUsable(ChampionsStatus status) {
  return status == ChampionsStatus::Ok || status == ChampionsStatus::BadAttributes;
}

// Checks the table at `path`. On success (Ok or BadAttributes) it sets
// Champions().DistributionLabel and AttributeFault.
ChampionsStatus CheckChampions(const QString& path);

// The scores of line 10 (the lowest) and of line 1; nothing when the file
// cannot be read or either score is not a number.
struct ChampionScores {
  int lowest = 0;
  int best = 0;
};
std::optional<ChampionScores> LowestScore(const QString& path);

// Inserts a result above the first entry whose score is less than or equal
// to it (so above an older equal result), drops the old tenth entry, renews
// the check value and rewrites the file atomically, so that the new table
// passes CheckChampions (line 11 gets blanks at its end when the lines left
// would no longer reach the prefix), unless
// Champions().AttributeFault is set. place is 1..10, or 0 when the score is
// below all ten entries or outside 0..999999 (then nothing is written).
struct AddResultOutcome {
  int place = 0;
  ChampionsStatus status = ChampionsStatus::Ok;
};
AddResultOutcome AddResult(const QString& name, int score, const QString& path);

// The error dialog's text for a status in the current language, with the file
// name as the user sees it; empty when the status needs no dialog.
QString ChampionsDialogText(ChampionsStatus status, const QString& fileName);

// ---- The format ----

// An entry line in code page 1251: the name with its control characters
// made blanks, cut or padded to 12 characters, a blank, the score
// right-aligned in 6.
std::string ChampionLine(const QString& name, int score);

// The check value of a text (lines 1 to 11 joined): 18 digits. A text shorter
// than the prefix is summed as far as it goes.
std::string ChampionsCheckValue(std::string_view joined);

// The score of an entry line (characters 14-19, blanks before the digits), or
// nothing when that is not a number.
std::optional<int> ChampionLineScore(std::string_view line);

// The ten rows of the table at `path` for the champions window, read without
// a check: characters 1-12 of line k as the name and characters 14-19 as the
// score. A missing file or line gives an empty row, a score that is not a
// number 0.
ChampionRows ReadChampionRows(const QString& path);

// A whole valid table: up to ten entries (missing ones are blank with score
// 0), line 11 (which must start with the tag and reach the prefix), and the
// first ten characters of line 12 (padded or cut to ten).
QByteArray BuildChampionsTable(const std::vector<std::pair<QString, int>>& entries, const std::string& line11,
                               const std::string& line12Head);

// The table shipped with the program: ten starting entries, our tag line and
// kShippedLabel.
QByteArray ShippedChampionsTable();

}  // namespace vellory
