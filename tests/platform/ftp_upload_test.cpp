#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/ftpupload.h"

using namespace std::chrono_literals;
using vellory::platform::FtpTarget;
using vellory::platform::FtpUpload;
using vellory::platform::HttpLimits;

namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kUser = "club";
constexpr const char* kPassword = "s3cret-Pa55";

// A port on 127.0.0.1 that is free right now (the server may still lose it
// to another process: the fixture then tries again).
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sends this process's stderr into a file while it lives.
class CapturedStderr {
 public:
  explicit CapturedStderr(const std::filesystem::path& file) : path_(file) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::dup2(fd, 2);
      ::close(fd);
    }
  }
  ~CapturedStderr() { Restore(); }
  std::string Text() {
    Restore();
    return Read(path_);
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::filesystem::path path_;
  int saved_ = -1;
};

}  // namespace

// A real FTP server (pyftpdlib) on 127.0.0.1, serving a fresh folder with one
// user who may write; stopped in TearDown whatever the test did.
class FtpUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string check = std::string(kPython) + " -c 'import pyftpdlib' >/dev/null 2>&1";
    ASSERT_EQ(std::system(check.c_str()), 0)
        << kPython << " cannot import pyftpdlib: install the package python3-pyftpdlib (scripts/install-deps.sh)";
    std::string name = (std::filesystem::temp_directory_path() / "ftp-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
    std::filesystem::create_directory(root_ / "inbox");
    for (int attempt = 0; attempt < 5 && !Start(); ++attempt) {
    }
    ASSERT_GT(pid_, 0) << "the FTP server did not start";
  }
  void TearDown() override {
    Stop();
    std::filesystem::remove_all(root_);
  }

  FtpTarget Target() const { return {"127.0.0.1", port_, kUser, kPassword, "inbox"}; }

  std::filesystem::path root_;
  int port_ = 0;

 private:
  // Starts the server on free ports and waits until it accepts connections.
  bool Start() {
    port_ = FreePort();
    const int passive = FreePort();
    if (port_ <= 0 || passive <= 0) return false;
    const std::string portText = std::to_string(port_);
    const std::string range = std::to_string(passive) + "-" + std::to_string(passive + 20);
    const std::string folder = root_.string();
    std::vector<std::string> args = {kPython, "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", portText, "-w", "-d",
                                     folder,  "-u", kUser,       "-P", kPassword,   "-r", range};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, kPython, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    pid_ = pid;
    for (int i = 0; i < 200; ++i) {  // 10 s at the most
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {  // it quit: the port was taken
        pid_ = -1;
        return false;
      }
      if (Accepts(port_)) return true;
      std::this_thread::sleep_for(50ms);
    }
    Stop();
    return false;
  }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {  // 5 s at the most, then no more asking
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(50ms);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
};

TEST_F(FtpUploadTest, UploadsTheBytesExactlyOrFailsWithoutATrace) {
  std::string replay(300000, '\0');
  for (size_t i = 0; i < replay.size(); ++i) replay[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
  replay += "\r\n\n\r";  // an upload in text mode would change these

  const HttpLimits limits{.total = 20s};
  CapturedStderr captured(root_.parent_path() / (root_.filename().string() + ".stderr"));
  struct Upload {
    const char* name;
    std::string bytes;
  };
  const Upload uploads[] = {{"replay 1#.bin", replay}, {"empty.bin", ""}};
  for (const Upload& u : uploads) {
    ASSERT_TRUE(FtpUpload(Target(), u.name, u.bytes, limits)) << u.name;
    EXPECT_TRUE(Read(root_ / "inbox" / u.name) == u.bytes) << u.name;
  }

  FtpTarget wrongPassword = Target();
  wrongPassword.password = "wrong";
  FtpTarget missingFolder = Target();
  missingFolder.folder = "nowhere/deeper";
  struct Failure {
    const char* why;
    FtpTarget target;
    const char* name;
  };
  const Failure failures[] = {
      {"wrong password", wrongPassword, "new.bin"},
      {"missing folder", missingFolder, "new.bin"},
      {"name with a folder", Target(), "../new.bin"},
      {"no name", Target(), ""},
  };
  for (const Failure& f : failures) EXPECT_FALSE(FtpUpload(f.target, f.name, "bytes", limits)) << f.why;
  EXPECT_FALSE(std::filesystem::exists(root_ / "nowhere"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "new.bin"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "inbox" / "new.bin"));
  EXPECT_EQ(captured.Text(), "");  // nothing logged, the password least of all
}
