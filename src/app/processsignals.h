// Signal set-up of the game process, done once at start.
#pragma once

#include <signal.h>

namespace vellory {

// Under a file-size limit (ulimit -f) the kernel's SIGXFSZ would end the
// program in the middle of writing the music or the settings. Ignored, the
// write that goes past the limit fails with EFBIG like any failed write, and
// the atomic writers leave the earlier file in place.
inline void IgnoreFileSizeSignal() {
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace vellory
