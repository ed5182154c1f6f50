// Rounding rules the skinned controls share. The controls' colour and
// geometry rules round to the nearest integer with halves to even; the band
// colours of the label's angled gradient round halves away from zero, like a
// multiply-divide.
#pragma once

#include <cmath>
#include <cstdint>

namespace vellory {

// num / den rounded to the nearest integer, halves to even; den > 0.
// Exact: a ratio that is a half is recognised as one.
constexpr int64_t RoundHalfEven(int64_t num, int64_t den) {
  int64_t q = num / den;
  int64_t r = num % den;
  if (r < 0) {  // floor division
    r += den;
    --q;
  }
  if (2 * r > den || (2 * r == den && (q % 2 != 0))) ++q;
  return q;
}

// x rounded to the nearest integer, halves to even.
inline int64_t RoundHalfEven(double x) {
  const double f = std::floor(x);
  const double d = x - f;
  auto q = static_cast<int64_t>(f);
  if (d > 0.5 || (d == 0.5 && (q % 2 != 0))) ++q;
  return q;
}

// a * b / c rounded to the nearest integer, halves away from zero. A zero
// divisor gives -1, as the platform's multiply-divide does.
constexpr int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return -1;
  int64_t num = a * b;
  const bool negative = (num < 0) != (c < 0);
  if (num < 0) num = -num;
  if (c < 0) c = -c;
  const int64_t q = (2 * num + c) / (2 * c);
  return negative ? -q : q;
}

}  // namespace vellory
