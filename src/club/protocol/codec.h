// The club protocol's wire forms, shared by the program and the club server:
// the two ways a request body is built (and read back by the server), the
// scanners of the answers, numbers and reals as the protocol writes them, and
// the filter of texts typed for the tournament and the statistics.
//
// Texts are single-byte strings holding code page 1251, as the club's records
// do; answers travel in code page 1251 too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellory::club {

// The game tag that prefixes this game's fields ("anyvlkon=", "anyvlbest=").
inline constexpr std::string_view GameId = "anyvl";

// The content type of every POST of the club.
inline constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

using Field = std::pair<std::string, std::string>;
using Fields = std::vector<Field>;

// ---- Code page 1251 and UTF-8 ----

std::string Cp1251ToUtf8(std::string_view cp1251);
// Characters without a code page 1251 form become "?".
std::string Utf8ToCp1251(std::string_view utf8);

// ---- Bodies ----

// A field-list body: each line cut at its first "=", name and value
// percent-encoded apart ("A"-"Z", "a"-"z", "0"-"9", "*", "-", ".", "_" kept, a
// blank as "+", every other character as the %XX bytes of its UTF-8 form); a
// line without "=" is encoded whole. Lines joined with "&".
std::string EncodeFieldList(const std::vector<std::string>& lines);

// A text body: name=value pairs joined with "&", each value percent-encoded
// like a field list's but with a character outside the kept set written as
// its single code page 1251 byte.
std::string EncodeTextBody(const Fields& fields);

// Percent-encoding of one value, in code page 1251 bytes (text bodies) or in
// UTF-8 (field lists).
std::string PercentEncode(std::string_view cp1251, bool utf8);

// What the server reads back: the pairs of a body in their order, names and
// values percent-decoded ("+" a blank) to their bytes as sent. A piece
// without "=" has an empty value. A malformed escape stays as it is.
Fields DecodeForm(std::string_view body);

// One segment of an address's path: every byte but letters, digits and
// "-._~" as %XX (a blank too).
std::string PercentEncodePath(std::string_view bytes);

// The %XX escapes of an address's path decoded ("+" stays itself, as in a
// path); nothing when an escape is malformed.
std::optional<std::string> PercentDecodePath(std::string_view path);

// The value of the first field of that name, if any.
std::optional<std::string> FieldValue(const Fields& fields, std::string_view name);

// ---- Answer scanners ----

// A pair of neighbouring characters equals the two-letter marker.
bool AnswerHas(std::string_view answer, std::string_view marker);

// The refusal "no" of a read, looked for outside the answer's first "$"
// record, whose fields may hold the letters ("Lebanon", "snow").
bool AnswerRefuses(std::string_view answer);

// The number after the last usable "$" (never the answer's last character).
std::optional<uint32_t> LastDollarNumber(std::string_view answer);

// The text after the first "$" that is not the answer's last character, up to
// the next end mark or else up to the character before the last.
std::optional<std::string> FirstDollarRecord(std::string_view answer, char endMark);

// The rows of a list answer: every "$" that is not the last character starts
// one, read as FirstDollarRecord with "*"; at most ten.
std::vector<std::string> DollarRows(std::string_view answer);

// The pieces of a record cut at every separator (field 1 is element 0).
std::vector<std::string> SplitFields(std::string_view record, char separator);

// ---- Values ----

// Up to 15 significant digits, no trailing zeros, "." as the point; below
// 0.00001 in magnitude it is "0".
std::string FormatReal(double x);

// Empty: the default. The first character that is not a blank, "-" or digit
// is the decimal point. Nothing when the text does not convert.
std::optional<double> ParseReal(std::string_view text, double defaultValue);

// A plain decimal integer (a leading "-" allowed when `signedAllowed`), in
// the 32-bit signed range; nothing otherwise, an empty text included.
std::optional<int32_t> ParseInt(std::string_view text, bool signedAllowed = true);

// ---- Input filter ----

enum class InputCheck { Rejected = 1, Cyrillic = 2, Accepted = 3 };
enum class InputMode { Character = 0, Nick = 1, City = 2 };

// Judges a code page 1251 text: empty, too long (nick 12, city 15), a single
// character (nick, city) or a character outside letters, digits, the signs
// "!(),-.?@_" and the Cyrillic letters is rejected; Cyrillic letters give
// Cyrillic.
InputCheck CheckInput(std::string_view cp1251, InputMode mode);

}  // namespace vellory::club
