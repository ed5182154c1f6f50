// The fuzz targets' own checks: a broken invariant is reported and ends the
// run like a sanitizer's finding, so libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace vellory::fuzz {

inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace vellory::fuzz
