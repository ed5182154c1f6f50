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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/ftpupload.h"
#include "support/ftp_server.h"

using namespace std::chrono_literals;
using vellory::platform::FtpTarget;
using vellory::platform::FtpUpload;
using vellory::platform::HttpLimits;
using vellory::testing::PyFtpServer;

namespace {

constexpr const char* kUser = "club";
constexpr const char* kPassword = "s3cret-Pa55";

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
    ASSERT_TRUE(PyFtpServer::Available()) << PyFtpServer::kPython
                                          << " cannot import pyftpdlib: install the package python3-pyftpdlib "
                                             "(scripts/install-deps.sh)";
    std::string name = (std::filesystem::temp_directory_path() / "ftp-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
    std::filesystem::create_directory(root_ / "inbox");
    server_ = std::make_unique<PyFtpServer>(root_.string(), kUser, kPassword);
    ASSERT_TRUE(server_->Running()) << "the FTP server did not start";
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(root_);
  }

  FtpTarget Target() const { return {"127.0.0.1", server_->port(), kUser, kPassword, "inbox"}; }

  std::filesystem::path root_;
  std::unique_ptr<PyFtpServer> server_;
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
