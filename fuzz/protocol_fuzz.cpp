// Feeds one input to every scanner, value routine, body coder and answer
// reader of the club protocol. Besides the sanitizers' checks it holds the
// invariants the two sides of the wire rely on.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "club/protocol/codec.h"
#include "club/protocol/records.h"

using namespace vellory::club;

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

bool IsPart(std::string_view whole, std::string_view part) { return whole.find(part) != std::string_view::npos; }

void Scanners(std::string_view answer) {
  if (answer.size() >= 2) {
    const std::string_view marker = answer.substr(0, 2);
    // The marker is the answer's own start, so the first search must succeed. The second runs on
    // the rest, where either outcome is possible, and must agree with a plain find: for "aaa" the
    // marker is "aa", the rest is "a", and both say false.
    Require(AnswerHas(answer, marker), "AnswerHas finds the answer's own first pair");
    Require(AnswerHas(answer.substr(2), marker) == IsPart(answer.substr(2), marker), "AnswerHas is a pair search");
  }
  // Holds one way only: an answer may contain "no" without being a refusal.
  Require(!AnswerRefuses(answer) || AnswerHas(answer, "no"), "a refusal holds \"no\"");
  if (LastDollarNumber(answer)) Require(IsPart(answer, "$"), "a number follows a \"$\"");
  // The two bytes added to the record's size stand for the "$" before it and the end mark after
  // it. "$ab*" has four bytes for the record "ab", so a record that ran to the answer's end
  // without its mark would break this.
  for (const char endMark : {'$', '*'})
    if (const auto record = FirstDollarRecord(answer, endMark))
      Require(record->size() + 2 <= answer.size() && IsPart(answer, "$" + *record), "the record is inside the answer");
  const auto rows = DollarRows(answer);
  Require(rows.size() <= 10, "at most ten rows");
  for (const std::string& row : rows) Require(IsPart(answer, "$" + row), "a row is inside the answer");
  // Empty fields must be kept, or the join comes out short: "a~~b" needs the three fields "a", ""
  // and "b". An empty answer passes with no fields as well as with one empty field.
  for (const char separator : {' ', '~'}) {
    const auto fields = SplitFields(answer, separator);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? std::string(1, separator) : "") + fields[i];
    Require(joined == answer, "the fields joined again are the record");
  }
}

void Values(std::string_view text, const uint8_t* data, std::size_t size) {
  (void)ParseReal(text, 0);
  // Only the characters are checked, not where a minus sign stands.
  if (ParseInt(text)) Require(text.find_first_not_of("-0123456789") == std::string_view::npos, "an integer is digits");
  for (const InputMode mode : {InputMode::Character, InputMode::Nick, InputMode::City}) {
    // Character mode gets no upper bound here, but an accepted text must still be non-empty in
    // every mode.
    const std::size_t limit = mode == InputMode::Nick ? 12 : mode == InputMode::City ? 15 : SIZE_MAX;
    Require(CheckInput(text, mode) == InputCheck::Rejected || (!text.empty() && text.size() <= limit),
            "an accepted text is within its length");
  }
  if (size >= sizeof(double)) {
    // The first eight bytes become a double by memcpy, as the input need not be aligned for one.
    // Any bit pattern can turn up, so NaN and the infinities also pass through FormatReal and
    // ParseReal; the round trip is checked only for finite values below 1e15.
    double x;
    std::memcpy(&x, data, sizeof x);
    const std::string written = FormatReal(x);
    const auto read = ParseReal(written, 12345);
    if (std::isfinite(x) && std::fabs(x) < 1e15) {
      Require(read.has_value(), "a written real reads back");
      // The absolute tolerance rules for small values and the relative one above 1e9, where both
      // are 0.00001. For 2.5 the allowance is 0.00001, for 1e12 it is 0.01.
      Require(std::fabs(*read - x) <= std::max(0.00001, std::fabs(x) * 1e-14), "a written real keeps 15 digits");
    }
  }
}

void Bodies(std::string_view bytes) {
  // Every byte value must come back, even 0x98, to which the code page assigns no character.
  Require(Utf8ToCp1251(Cp1251ToUtf8(bytes)) == bytes, "code page 1251 survives UTF-8");
  Require(Utf8ToCp1251(bytes).size() <= bytes.size(), "one character at most per byte");
  for (const bool utf8 : {false, true})
    for (const char c : PercentEncode(bytes, utf8))
      Require(c == '+' || c == '%' || c == '*' || c == '-' || c == '.' || c == '_' || (c >= '0' && c <= '9') ||
                  (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'),
              "an encoded value holds only safe characters");

  Fields fields = DecodeForm(bytes);
  // Names of text bodies are written as they are: keep them free of the signs
  // that would cut or change them.
  for (auto& [name, value] : fields)
    std::erase_if(name, [](char c) { return c == '&' || c == '=' || c == '+' || c == '%'; });
  // Only the names were stripped; values keep any "&", "=", "+" or "%", so the encoder has to
  // escape them for the fields to compare equal.
  Require(DecodeForm(EncodeTextBody(fields)) == fields, "a text body reads back as sent");

  std::vector<std::string> lines;
  Fields utf8;
  for (auto& [name, value] : fields) {
    // With "=" gone from the names, the first "=" of a line ends the name even when the value
    // holds more: name "a" and value "b=c" give "a=b=c".
    lines.push_back(name + "=" + value);
    utf8.emplace_back(Cp1251ToUtf8(name), Cp1251ToUtf8(value));
  }
  Require(DecodeForm(EncodeFieldList(lines)) == utf8, "a field list reads back as UTF-8");
}

// Each reader must survive any answer; what one reads, the server's writer
// writes so that the reader gets the same record again.
void Readers(std::string_view answer) {
  TQuzUser user = UserBeforeLogin("nick", "pw");
  if (ReadUserAnswer(answer, user)) {
    // Starts from the same values as the first record, so a field that the answer does not carry
    // cannot make the two differ.
    TQuzUser again = UserBeforeLogin("nick", "pw");
    Require(ReadUserAnswer(UserAnswer(user), again) && again == user, "a user record travels");
  }

  for (const bool longLayout : {false, true}) {
    TQuzGame game = GameBeforeRead();
    const bool ok = longLayout ? ReadGameFullAnswer(answer, game) : ReadGameAnswer(answer, game);
    // The long layout is only read, since GameAnswer's text goes back through ReadGameAnswer. A
    // NaN rating fails this comparison and skips the round trip too.
    if (ok && !longLayout && std::fabs(game.Rating) < 1e15) {
      TQuzGame again = GameBeforeRead();
      Require(ReadGameAnswer(GameAnswer(game), again), "a game record travels");
      Require(std::fabs(again.Rating - game.Rating) <= std::max(0.00001, std::fabs(game.Rating) * 1e-14),
              "a rating travels");
      // The rating has passed its own tolerance check; copying it lets the comparison below demand
      // exact equality of everything else.
      again.Rating = game.Rating;
      Require(again == game, "a game record travels");
    }
  }

  std::array<TQuzTop10, 10> top{};
  (void)ReadTopTenAnswer(answer, top);
  for (const int gid : {1, 101}) {
    auto world = WorldRowsBeforeRead(gid);
    (void)ReadWorldAnswer(answer, gid, world);
    // Checked whether or not the read succeeded, so an answer that fails halfway must leave the
    // table number alone as well.
    for (const TQuzRecord& row : world) Require(row.GID == gid, "a world row keeps its table");
  }

  TInfo14 info;
  if (ReadInfoAnswer(answer, info)) {
    TInfo14 again;
    Require(ReadInfoAnswer(InfoAnswer(info), again) && again == info, "a profile travels");
  }

  TQuzStat stat;
  if (ReadStatAnswer(answer, stat)) {
    TQuzStat again;
    Require(ReadStatAnswer(StatAnswer(stat), again) && again == stat, "the counters travel");
  }
  (void)StatisticsOk(answer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // A view, not a copy: the bytes have no terminating NUL and may be empty, so a routine that
  // reads past the size touches memory outside the input, where a sanitizer can notice it.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Scanners(bytes);
  Values(bytes, data, size);
  Bodies(bytes);
  Readers(bytes);
  return 0;
}
