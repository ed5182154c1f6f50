// Loudness as the ear takes it in: RMS over short windows (50 ms, about the
// span of one drum hit or the punch of a shot), of the whole signal or of its
// 80-200 Hz band, where a shot's thump sits. Signals are mono, -1..1, 44100 Hz.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vellory::testing {

constexpr int kSoundRate = 44100;
constexpr size_t kShortWindow = kSoundRate / 20;  // 50 ms
constexpr size_t kWindowHop = kSoundRate / 200;   // 5 ms

inline size_t Frames(double seconds) { return static_cast<size_t>(std::lround(seconds * kSoundRate)); }
inline double PowerDb(double power) { return 10 * std::log10(std::max(power, 1e-15)); }

// Two second-order high-passes at 80 Hz and two low-passes at 200 Hz.
inline std::vector<double> LowBand(const std::vector<double>& x) {
  struct Biquad {
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    Biquad(double hz, bool high) {
      const double w = 2 * 3.14159265358979323846 * hz / kSoundRate, c = std::cos(w), a = std::sin(w) / std::sqrt(2.0);
      const double a0 = 1 + a, edge = high ? (1 + c) / 2 : (1 - c) / 2;
      b0 = edge / a0;
      b1 = (high ? -2 : 2) * edge / a0;
      b2 = edge / a0;
      a1 = -2 * c / a0;
      a2 = (1 - a) / a0;
    }
    double operator()(double v) {
      const double y = b0 * v + z1;
      z1 = b1 * v - a1 * y + z2;
      z2 = b2 * v - a2 * y;
      return y;
    }
  };
  Biquad h1(80, true), h2(80, true), l1(200, false), l2(200, false);
  std::vector<double> y(x.size());
  for (size_t i = 0; i < x.size(); ++i) y[i] = l2(l1(h2(h1(x[i]))));
  return y;
}

// Mean power of each 50 ms window that starts in [from, to) and ends inside the signal.
inline std::vector<double> WindowPowers(const std::vector<double>& x, size_t from, size_t to) {
  std::vector<double> powers;
  for (size_t at = from; at < to && at + kShortWindow <= x.size(); at += kWindowHop) {
    double sum = 0;
    for (size_t i = at; i < at + kShortWindow; ++i) sum += x[i] * x[i];
    powers.push_back(sum / kShortWindow);
  }
  return powers;
}

// The loudest 50 ms window starting in [from, to), in dB; very low when there is none.
inline double LoudestDb(const std::vector<double>& x, size_t from, size_t to) {
  const std::vector<double> p = WindowPowers(x, from, to);
  return PowerDb(p.empty() ? 0.0 : *std::max_element(p.begin(), p.end()));
}

// The mean power of all those windows, in dB: the level of a stretch.
inline double MeanDb(const std::vector<double>& x, size_t from, size_t to) {
  const std::vector<double> p = WindowPowers(x, from, to);
  double sum = 0;
  for (double v : p) sum += v;
  return PowerDb(p.empty() ? 0.0 : sum / double(p.size()));
}

}  // namespace vellory::testing
