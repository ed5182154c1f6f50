// Starts a helper server that ends with the test process: when a test dies
// (a crash, a kill) its servers get SIGTERM instead of running on and holding
// the test runner's output open.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace vellory::testing {

// Runs `path` with `argv` (null-terminated) and this process's environment.
// Standard output goes to `stdoutFd`, or to /dev/null when it is -1; standard
// error too when `quietStderr`. Returns the child's pid, or -1.
inline pid_t SpawnTiedChild(const char* path, char* const argv[], int stdoutFd, bool quietStderr) {
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Only async-signal-safe calls between fork and exec.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) ::_exit(127);  // the test ended before the prctl
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(stdoutFd >= 0 ? stdoutFd : null, STDOUT_FILENO);
  if (quietStderr) ::dup2(null, STDERR_FILENO);
  ::execv(path, argv);
  ::_exit(127);
}

}  // namespace vellory::testing
