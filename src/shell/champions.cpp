/*
 * Reads, checks and rewrites the champions table: ten entry lines, a tag line and a line ending in
 * a check value. Reading goes through ReadTableLines, which gives the callers a fixed number of
 * lines. CheckChampions validates the file and records its label and read-only state in
 * Champions(); AddResult consults that state before writing, so the check has to run first.
 * AddResult and BuildChampionsTable both compute the check value last, from the finished lines.
 */
#include "shell/champions.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "platform/core/codepage.h"
#include "platform/core/system.h"
#include "platform/core/textfile.h"
#include "shell/words.h"

namespace vellory {
namespace {

// The first twelve lines of the file (missing ones empty), or nothing when it
// cannot be read.
std::optional<std::vector<std::string>> ReadTableLines(const QString& path) {
  auto lines = platform::ReadTextLines(path, kChampionsLines, kChampionsFileBytes);
  // The padding lets callers index any line without a size check; a file that is too short then
  // fails on its empty lines.
  if (lines) lines->resize(kChampionsLines);
  return lines;
}

// Lines are joined without their breaks, so LF and CR LF files give the same check value. Needs at
// least eleven lines.
std::string JoinedEntriesAndTag(const std::vector<std::string>& lines) {
  std::string joined;
  for (int i = 0; i < kChampionsEntries + 1; ++i) joined += lines[static_cast<size_t>(i)];
  return joined;
}

bool AllDigits(std::string_view text) {
  // Without this a blank score field would pass as a number and read as 0.
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// An entry line of a name already in code page 1251 without control
// characters.
std::string EntryLine(std::string name, int score) {
  // Pads a short name and cuts a long one, so the score field starts at the column where
  // ChampionLineScore looks for it.
  name.resize(kChampionNameWidth, ' ');
  const std::string digits = std::to_string(score);
  name += ' ';
  // The test keeps the unsigned subtraction from wrapping when the number is wider than its field.
  if (digits.size() < static_cast<size_t>(kChampionScoreWidth))
    name += std::string(static_cast<size_t>(kChampionScoreWidth) - digits.size(), ' ');
  return name + digits;
}

// The entries in their standard form, and line 11 long enough to reach the
// prefix and short enough for the table to stay within kChampionsFileBytes.
// A table that passes the check may hold entry lines of other lengths (the
// check only sums the joined text), and one read with line feeds alone grows
// when written with CR LF; the rewrite must still pass the check.
void FitForRewrite(std::vector<std::string>& lines) {
  for (int i = 0; i < kChampionsEntries; ++i) {
    std::string& entry = lines[static_cast<size_t>(i)];
    entry = EntryLine(platform::BlankControls(entry.substr(0, kChampionNameWidth)), ChampionLineScore(entry).value_or(0));
  }
  constexpr size_t kLine11Min = static_cast<size_t>(kCheckPrefixLength - kChampionsEntries * kChampionLineWidth);
  constexpr size_t kLine11Max =
      kChampionsFileBytes - static_cast<size_t>(kChampionsEntries * (kChampionLineWidth + 2) + kCheckLineWidth + 2) - 2;
  std::string& line11 = lines[kChampionsEntries];
  if (line11.size() < kLine11Min) line11.resize(kLine11Min, ' ');
  if (line11.size() > kLine11Max) line11.resize(kLine11Max);
}

// Line 12 with a renewed check value: its first ten characters are kept.
std::string CheckLine(const std::string& oldLine, std::string_view joined) {
  std::string head = oldLine.substr(0, kCheckOffset);
  // Pads a short head so that the check value starts exactly at kCheckOffset.
  head.resize(kCheckOffset, ' ');
  return head + ChampionsCheckValue(joined);
}

}  // namespace

ChampionsState& Champions() {
  static ChampionsState state;
  return state;
}

// Three sums of byte values, over all positions and over those matching each of two patterns,
// written one after another with leading zeros. For "AB" the first sum is 65 + 66 = 131. Text
// beyond kCheckPrefixLength does not count.
std::string ChampionsCheckValue(std::string_view joined) {
  const size_t length = std::min(joined.size(), static_cast<size_t>(kCheckPrefixLength));
  long sums[3] = {0, 0, 0};
  for (size_t p = 0; p < length; ++p) {
    // Cyrillic letters in code page 1251 lie above 127 and would be negative where char is signed:
    // 0xC0 must add 192, not -64.
    const long code = static_cast<unsigned char>(joined[p]);
    sums[0] += code;
    if (static_cast<int>(p) % kCheckPatternA.period == kCheckPatternA.offset) sums[1] += code;
    if (static_cast<int>(p) % kCheckPatternB.period == kCheckPatternB.offset) sums[2] += code;
  }
  std::string value;
  for (long sum : sums) {
    std::string digits = std::to_string(sum);
    // kCheckFieldWidth must have room for the largest possible sum, or this subtraction wraps.
    value += std::string(static_cast<size_t>(kCheckFieldWidth) - digits.size(), '0') + digits;
  }
  return value;
}

std::optional<int> ChampionLineScore(std::string_view line) {
  // At least one character of the score field must exist; this also keeps the substr below within
  // the line.
  if (line.size() <= static_cast<size_t>(kChampionNameWidth + 1)) return std::nullopt;
  std::string_view field = line.substr(kChampionNameWidth + 1, kChampionScoreWidth);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  // Only leading spaces were dropped, so a sign, a trailing space or an empty field gives no
  // score.
  if (!AllDigits(field)) return std::nullopt;
  int score = 0;
  for (char c : field) score = score * 10 + (c - '0');
  return score;
}

std::string ChampionLine(const QString& name, int score) {
  // A line break pasted into a name would split the table and fail its check.
  return EntryLine(
      platform::BlankControls(platform::ToCp1251(platform::BlankControls(name))).substr(0, kChampionNameWidth), score);
}

// An existing file that cannot be read counts as Invalid, not Missing. Champions() changes only
// after the table has passed, so a refused file leaves the earlier values in place.
ChampionsStatus CheckChampions(const QString& path) {
  if (!QFileInfo::exists(path)) return ChampionsStatus::Missing;
  const auto lines = ReadTableLines(path);
  if (!lines) return ChampionsStatus::Invalid;

  const std::string& checkLine = (*lines)[kChampionsLines - 1];
  // The exact length guarantees that the three fields cut out below are complete.
  if (checkLine.size() != static_cast<size_t>(kCheckLineWidth)) return ChampionsStatus::Invalid;
  const std::string_view stored = std::string_view(checkLine).substr(kCheckOffset);
  for (int field = 0; field < 3; ++field)
    if (!AllDigits(stored.substr(static_cast<size_t>(field * kCheckFieldWidth), kCheckFieldWidth)))
      return ChampionsStatus::Invalid;
  const std::string joined = JoinedEntriesAndTag(*lines);
  if (joined.size() < static_cast<size_t>(kCheckPrefixLength)) return ChampionsStatus::Invalid;
  if (ChampionsCheckValue(joined) != stored) return ChampionsStatus::Invalid;
  if (!(*lines)[kChampionsEntries].starts_with(kChampionsTag)) return ChampionsStatus::Invalid;

  ChampionsState& state = Champions();
  state.DistributionLabel = platform::FromCp1251(checkLine.substr(kLabelOffset, kLabelLength));
  state.AttributeFault = platform::IsReadOnly(path);
  // A read-only table is still valid and readable; the flag makes AddResult skip the write.
  return state.AttributeFault ? ChampionsStatus::BadAttributes : ChampionsStatus::Ok;
}

std::optional<ChampionScores> LowestScore(const QString& path) {
  const auto lines = ReadTableLines(path);
  if (!lines) return std::nullopt;
  // Relies on the file being sorted best first: the tenth entry is taken as the lowest, the first
  // as the best. The check value is not verified here.
  const auto lowest = ChampionLineScore((*lines)[kChampionsEntries - 1]);
  const auto best = ChampionLineScore((*lines)[0]);
  if (!lowest || !best) return std::nullopt;
  return ChampionScores{*lowest, *best};
}

// Place counts from 1, and 0 means the score did not enter the table. A score out of range is
// turned away with Ok, so no error is reported.
AddResultOutcome AddResult(const QString& name, int score, const QString& path) {
  if (score < 0 || score > kHighestChampionScore) return {0, ChampionsStatus::Ok};
  auto lines = ReadTableLines(path);
  if (!lines) return {0, QFileInfo::exists(path) ? ChampionsStatus::Invalid : ChampionsStatus::Missing};

  int place = 0;
  // The loop goes on after the place is found, so that a malformed score in any of the ten entries
  // stops the insertion.
  for (int i = 0; i < kChampionsEntries; ++i) {
    const auto old = ChampionLineScore((*lines)[static_cast<size_t>(i)]);
    if (!old) return {0, ChampionsStatus::Invalid};
    // An equal score goes above the older one: with 1400, 1355, 1310 in the table, a new 1310
    // takes place 3.
    if (place == 0 && *old <= score) place = i + 1;
  }
  // Nothing to insert: the file would be written back unchanged.
  if (place == 0) return {0, ChampionsStatus::Ok};

  // Dropping the tenth entry first keeps the tag and check lines at their indices after the
  // insertion.
  lines->erase(lines->begin() + (kChampionsEntries - 1));
  lines->insert(lines->begin() + (place - 1), ChampionLine(name, score));
  FitForRewrite(*lines);
  std::string& checkLine = (*lines)[kChampionsLines - 1];
  // Must follow FitForRewrite, which can change the text being summed.
  checkLine = CheckLine(checkLine, JoinedEntriesAndTag(*lines));

  // The place is still returned, so the caller knows the rank although nothing was written.
  if (Champions().AttributeFault) return {place, ChampionsStatus::NotStored};
  if (!platform::WriteFileAtomic(path, platform::CrLfText(*lines))) return {place, ChampionsStatus::WriteFailed};
  return {place, ChampionsStatus::Ok};
}

QString ChampionsDialogText(ChampionsStatus status, const QString& fileName) {
  const QString quoted = QLatin1Char('"') + fileName + QLatin1Char('"');
  switch (status) {
    case ChampionsStatus::Missing:
      return Text(wCantFindFile) + QLatin1Char(' ') + quoted + QLatin1Char('!');
    case ChampionsStatus::Invalid:
      return Text(wInvalidFile) + QLatin1Char(' ') + quoted + QLatin1Char('!');
    case ChampionsStatus::BadAttributes:
      return Text(wFile) + QLatin1Char(' ') + fileName + QLatin1Char(' ') + Text(wHasInvalidAttributes);
    case ChampionsStatus::WriteFailed:
      return Text(wCantWriteFile);
    // No dialog for these two: the result is an empty string. Without a default label the compiler
    // can warn about a status added later.
    case ChampionsStatus::Ok:
    case ChampionsStatus::NotStored:
      break;
  }
  return {};
}

// More lenient than AddResult: an unreadable file gives empty rows and a malformed score shows as
// 0. The name is cut by column, and its padding is not trimmed here.
ChampionRows ReadChampionRows(const QString& path) {
  ChampionRows rows;
  const auto lines = ReadTableLines(path);
  if (!lines) return rows;
  for (int k = 0; k < kChampionsEntries; ++k) {
    const std::string& line = (*lines)[static_cast<size_t>(k)];
    rows[static_cast<size_t>(k)].name = platform::FromCp1251(line.substr(0, kChampionNameWidth));
    rows[static_cast<size_t>(k)].score = ChampionLineScore(line).value_or(0);
  }
  return rows;
}

// Entries are written in the order given, so the caller must sort them best first. Those past the
// tenth are ignored, and missing ones become blank names with score 0.
QByteArray BuildChampionsTable(const std::vector<std::pair<QString, int>>& entries, const std::string& line11,
                               const std::string& line12Head) {
  std::vector<std::string> lines;
  for (int i = 0; i < kChampionsEntries; ++i) {
    const size_t at = static_cast<size_t>(i);
    lines.push_back(at < entries.size() ? ChampionLine(entries[at].first, entries[at].second)
                                        : ChampionLine(QString(), 0));
  }
  lines.push_back(line11);
  lines.push_back(CheckLine(line12Head, JoinedEntriesAndTag(lines)));
  return platform::CrLfText(lines);
}

QByteArray ShippedChampionsTable() {
  // Ten players a good game beats (1600 and more is a good score); a game
  // without a shot (1000) does not enter.
  const std::vector<std::pair<QString, int>> entries = {
      {QStringLiteral("Marksman"), 1400}, {QStringLiteral("Annie"), 1355}, {QStringLiteral("Hawkeye"), 1310},
      {QStringLiteral("Boris"), 1260},    {QStringLiteral("Lena"), 1215},  {QStringLiteral("Maxim"), 1170},
      {QStringLiteral("Sam"), 1120},      {QStringLiteral("Olga"), 1080},  {QStringLiteral("Pete"), 1040},
      {QStringLiteral("Newbie"), 1010},
  };
  return BuildChampionsTable(entries, std::string(kChampionsTag) + " Vellory champions table",
                             "Dist. " + std::string(kShippedLabel) + " ");
}

}  // namespace vellory
