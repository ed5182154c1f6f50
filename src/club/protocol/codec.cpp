/*
 * Converts between the program's values and the text the club server exchanges. Outgoing fields
 * are percent-encoded into form bodies, either as code page 1251 bytes or as UTF-8. Incoming
 * answers are searched for two-letter markers and for records that start at "$", which SplitFields
 * then cuts into fields for the number parsers. The functions keep no state, and the parsers
 * report unusable text with an empty optional rather than an exception.
 */
#include "club/protocol/codec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vellory::club {

namespace {

// Code page 1251's upper half as Unicode (0x98 has no character; it keeps
// its own code so that every byte survives a round trip).
constexpr char16_t kHighHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// Three bytes are enough, since every character of the code page lies below 0x10000. 0x0410
// becomes D0 90.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The place in the table gives the byte: 0x0410 stands at index 64, so it becomes 0xC0. A
// character the code page lacks turns into "?".
char ToCp1251(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  for (int i = 0; i < 128; ++i)
    if (kHighHalf[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

// The set for form data. Unlike KeptInPath it keeps "*" and escapes "~".
bool Kept(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Forgiving: a "%" without two hex digits after it stays as it is, so "5%" comes out unchanged.
// PercentDecodePath refuses such text.
std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Here "+" is an ordinary character, as it stands for a blank only in form data.
std::optional<std::string> PercentDecodePath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      out += path[i];
      continue;
    }
    if (i + 2 >= path.size() || HexValue(path[i + 1]) < 0 || HexValue(path[i + 2]) < 0) return std::nullopt;
    out += static_cast<char>(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2]));
    i += 2;
  }
  return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (const char ch : cp1251) {
    const auto b = static_cast<unsigned char>(ch);
    AppendUtf8(out, b < 0x80 ? char32_t(b) : char32_t(kHighHalf[b - 0x80]));
  }
  return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells the length of the sequence. A continuation byte in this place, or a byte
    // from 0xF8 up, gives 0 and is replaced.
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
      out += '?';
      ++i;
      continue;
    }
    // The lead byte gives its low bits and each further byte six more: D0 90 is 0x10, then 0x10 *
    // 64 + 0x10 = 0x0410.
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      // Only the lead byte is skipped, so a good character after a broken sequence survives: D0
      // followed by "A" gives "?A".
      out += '?';
      ++i;
      continue;
    }
    out += ToCp1251(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

namespace {

// Every byte `kept` does not keep as %XX; a blank as "+" in a form's values.
std::string Escaped(std::string_view bytes, bool (*kept)(unsigned char), bool blankAsPlus) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (kept(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ' && blankAsPlus) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// What a path segment keeps as it is: the unreserved characters.
bool KeptInPath(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string PercentEncode(std::string_view cp1251, bool utf8) {
  // The flag changes the bytes sent for the same letter: the code page byte 0xC0 goes out as %C0,
  // or as %D0%90 in UTF-8.
  return Escaped(utf8 ? Cp1251ToUtf8(cp1251) : std::string(cp1251), Kept, true);
}

std::string PercentEncodePath(std::string_view bytes) { return Escaped(bytes, KeptInPath, false); }

std::string EncodeFieldList(const std::vector<std::string>& lines) {
  std::string body;
  for (const std::string& line : lines) {
    if (!body.empty()) body += '&';
    // Only the first "=" separates name and value; later ones belong to the value and are sent as
    // %3D.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      body += PercentEncode(line, true);
    } else {
      body += PercentEncode(std::string_view(line).substr(0, eq), true);
      body += '=';
      body += PercentEncode(std::string_view(line).substr(eq + 1), true);
    }
  }
  return body;
}

std::string EncodeTextBody(const Fields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    // The name goes out unescaped, so callers must pass names that need no encoding.
    body += name;
    body += '=';
    body += PercentEncode(value, false);
  }
  return body;
}

Fields DecodeForm(std::string_view body) {
  Fields fields;
  std::size_t start = 0;
  // An end at the body's size sets start one past it, which stops the loop; an empty body makes
  // one pass and adds nothing.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view piece = body.substr(start, end - start);
    if (!piece.empty()) {
      // The piece is split before it is decoded, so an encoded %3D or %26 inside a value cannot
      // act as a separator.
      const std::size_t eq = piece.find('=');
      if (eq == std::string_view::npos)
        fields.emplace_back(PercentDecode(piece), std::string());
      else
        fields.emplace_back(PercentDecode(piece.substr(0, eq)), PercentDecode(piece.substr(eq + 1)));
    }
    start = end + 1;
  }
  return fields;
}

// When a name occurs more than once, the first one counts.
std::optional<std::string> FieldValue(const Fields& fields, std::string_view name) {
  for (const auto& [n, v] : fields)
    if (n == name) return v;
  return std::nullopt;
}

// The two letters must stand side by side, in the same case, at any place in the answer. A marker
// of another length never matches.
bool AnswerHas(std::string_view answer, std::string_view marker) {
  if (marker.size() != 2 || answer.size() < 2) return false;
  for (std::size_t i = 0; i + 1 < answer.size(); ++i)
    if (answer[i] == marker[0] && answer[i + 1] == marker[1]) return true;
  return false;
}

bool AnswerRefuses(std::string_view answer) {
  const std::size_t n = answer.size();
  const std::size_t dollar = answer.find('$');
  // Without a "$" that has something after it there is no record to leave out, and the whole
  // answer is searched.
  if (dollar == std::string_view::npos || dollar + 1 >= n) return AnswerHas(answer, "no");
  // The record and the "$" marks around it are left out; the text before and
  // after it is searched apart, so that they cannot form a marker together.
  std::size_t end = answer.find('$', dollar + 1);
  // For a record without a closing "$" only the last character remains, too short to hold a
  // marker. In "ok$Arno$" the "no" belongs to the record, so this is not a refusal.
  const std::size_t after = end == std::string_view::npos ? n - 1 : end + 1;
  return AnswerHas(answer.substr(0, dollar), "no") || AnswerHas(answer.substr(after), "no");
}

std::optional<uint32_t> LastDollarNumber(std::string_view answer) {
  const std::size_t n = answer.size();
  if (n < 2) return std::nullopt;
  // The last character is left out of the search, so a closing "$" is not mistaken for the start:
  // "ok$125$" gives 125.
  const std::size_t dollar = answer.substr(0, n - 1).rfind('$');
  if (dollar == std::string_view::npos) return std::nullopt;
  std::size_t end = dollar + 1;
  while (end < n - 1 && IsDigit(answer[end])) ++end;
  if (end == dollar + 1) return std::nullopt;
  uint32_t value = 0;
  const auto [ptr, ec] = std::from_chars(answer.data() + dollar + 1, answer.data() + end, value);
  // Digits that do not fit 32 bits, from 4294967296 up, give nothing instead of a wrapped number.
  if (ec != std::errc() || ptr != answer.data() + end) return std::nullopt;
  return value;
}

namespace {

// The record starting after the "$" at `dollar` (never the last character).
std::string RecordAt(std::string_view answer, std::size_t dollar, char endMark) {
  const std::size_t end = answer.find(endMark, dollar + 1);
  // Without an end mark the record runs to the end of the answer less its last character. The
  // caller's check that something follows the "$" keeps this length from going below zero.
  if (end == std::string_view::npos) return std::string(answer.substr(dollar + 1, answer.size() - 1 - (dollar + 1)));
  return std::string(answer.substr(dollar + 1, end - (dollar + 1)));
}

}  // namespace

std::optional<std::string> FirstDollarRecord(std::string_view answer, char endMark) {
  const std::size_t dollar = answer.find('$');
  if (dollar == std::string_view::npos || dollar + 1 >= answer.size()) return std::nullopt;
  return RecordAt(answer, dollar, endMark);
}

// Gives at most ten rows, in the order of the answer: "$a*$b*" gives "a" and "b".
std::vector<std::string> DollarRows(std::string_view answer) {
  std::vector<std::string> rows;
  std::size_t from = 0;
  while (rows.size() < 10) {
    const std::size_t dollar = answer.find('$', from);
    if (dollar == std::string_view::npos || dollar + 1 >= answer.size()) break;
    rows.push_back(RecordAt(answer, dollar, '*'));
    // The search goes on right after this "$" and not after the "*", so a "$" inside a row starts
    // a further row.
    from = dollar + 1;
  }
  return rows;
}

// Gives one field more than there are separators, empty ones included: "a||b" cut at "|" is "a",
// "" and "b", and an empty record is one empty field. Callers can rely on at least one element.
std::vector<std::string> SplitFields(std::string_view record, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = record.find(separator, start);
    if (end == std::string_view::npos) {
      fields.emplace_back(record.substr(start));
      return fields;
    }
    fields.emplace_back(record.substr(start, end - start));
    start = end + 1;
  }
}

// Writes up to 15 significant digits without trailing zeros. For 1234.5 the exponent is 3, so 11
// decimals are printed and the zeros cut, which leaves "1234.5". Values nearer to zero than
// 0.00001, infinities and NaN all become "0".
std::string FormatReal(double x) {
  if (std::fabs(x) < 0.00001 || !std::isfinite(x)) return "0";
  char buffer[400];
  // The decimal exponent after rounding to 15 digits: the rounding may carry
  // into a 16th integer digit (999999999999999.5), which needs the exponent.
  std::snprintf(buffer, sizeof buffer, "%.14e", x);
  const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
  if (exponent >= 15) {
    // Too large for 15 digits before the point, so the exponent form is used: 1e15 becomes
    // "1E+15".
    std::snprintf(buffer, sizeof buffer, "%.15G", x);
    return buffer;
  }
  const int decimals = std::max(0, 14 - exponent);
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
  std::string text = buffer;
  // Zeros are cut only behind a decimal point; in a whole number such as "100" they are part of
  // the value.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

// An empty text means the field was left out and gives the default; a text of blanks alone is an
// error and gives nothing.
std::optional<double> ParseReal(std::string_view text, double defaultValue) {
  if (text.empty()) return defaultValue;
  std::string s(text);
  // The first character that is no digit, blank or minus is taken as the decimal mark, so "3,5"
  // reads as 3.5. A second mark stays as it is and makes the parse fail.
  for (char& c : s) {
    if (c != ' ' && c != '-' && !IsDigit(c)) {
      c = '.';
      break;
    }
  }
  std::size_t first = s.find_first_not_of(' ');
  std::size_t last = s.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::string_view core = std::string_view(s).substr(first, last - first + 1);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(core.data(), core.data() + core.size(), value, std::chars_format::fixed);
  // The number has to fill the whole trimmed text; a blank or a letter inside it is an error.
  if (ec != std::errc() || ptr != core.data() + core.size()) return std::nullopt;
  return value;
}

// Accepts digits with at most one leading minus, and that only when signedAllowed is set. Blanks,
// "+" and a lone "-" are refused, as are values outside 32 bits such as "2147483648".
std::optional<int32_t> ParseInt(std::string_view text, bool signedAllowed) {
  if (text.empty()) return std::nullopt;
  if (!signedAllowed && text[0] == '-') return std::nullopt;
  const std::size_t digits = text[0] == '-' ? 1 : 0;
  if (digits == text.size()) return std::nullopt;
  for (std::size_t i = digits; i < text.size(); ++i)
    if (!IsDigit(text[i])) return std::nullopt;
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

InputCheck CheckInput(std::string_view text, InputMode mode) {
  if (text.empty()) return InputCheck::Rejected;
  // The limits count bytes, which are characters in code page 1251; UTF-8 text would be measured
  // too long.
  if (mode == InputMode::Nick && text.size() > 12) return InputCheck::Rejected;
  if (mode == InputMode::City && text.size() > 15) return InputCheck::Rejected;
  if (mode != InputMode::Character && text.size() == 1) return InputCheck::Rejected;
  InputCheck result = InputCheck::Accepted;
  // In code page 1251 the letters from 0xC0 up are the main Cyrillic alphabet, while 0xA8 and 0xB8
  // are the two forms of the letter that stands apart from it.
  auto cyrillic = [](unsigned char c) { return c >= 0xC0 || c == 0xA8 || c == 0xB8; };
  for (const char ch : text)
    if (cyrillic(static_cast<unsigned char>(ch))) result = InputCheck::Cyrillic;
  // Runs over the whole text even after a Cyrillic letter was found, since one forbidden character
  // outweighs that result. A blank is not in the list, so a text with one is rejected.
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(static_cast<char>(c)) ||
                         std::string_view("!(),-.?@_").find(static_cast<char>(c)) != std::string_view::npos ||
                         cyrillic(c);
    if (!allowed) return InputCheck::Rejected;
  }
  return result;
}

}  // namespace vellory::club
