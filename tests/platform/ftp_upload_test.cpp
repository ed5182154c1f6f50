/*
 * Uploads files to a real FTP server on this machine and compares what arrives on disk with what
 * was sent. The fixtures create a fresh folder and server for each test, one plain and one with
 * TLS, and the tests derive failing targets from a working one by changing a single setting.
 * Standard error is captured around some uploads to check what gets logged. Other tests check
 * which hosts count as this machine and that plain FTP to any other host is refused.
 */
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
using vellory::platform::FtpSecurity;
using vellory::platform::FtpTarget;
using vellory::platform::FtpUpload;
using vellory::platform::HttpLimits;
using vellory::platform::IsLoopbackHost;
using vellory::testing::PyFtpServer;

namespace {

constexpr const char* kUser = "club";
constexpr const char* kPassword = "s3cret-Pa55";

// Binary mode keeps line endings as they are. A file that cannot be opened reads as an empty
// string.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sends this process's stderr into a file while it lives.
class CapturedStderr {
 public:
  explicit CapturedStderr(const std::filesystem::path& file) : path_(file) {
    // Flushes first, so text buffered before the capture goes to the old target and not into the
    // file.
    std::fflush(stderr);
    // Works on the descriptor, not on a stream object, so output that libraries write to stderr is
    // caught as well. The copy is what Restore() puts back.
    saved_ = ::dup(2);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // If the file cannot be opened, stderr simply stays where it was.
    if (fd >= 0) {
      ::dup2(fd, 2);
      ::close(fd);
    }
  }
  ~CapturedStderr() { Restore(); }
  // Ends the capture before reading, so the file is complete. Anything written to stderr
  // afterwards goes to the old target again.
  std::string Text() {
    Restore();
    return Read(path_);
  }

 private:
  // Runs from both Text() and the destructor; setting saved_ to -1 makes the second call do
  // nothing. The flush has to come before the switch, or buffered text would miss the file.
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
    // mkdtemp writes the final name over the X's in place, so name holds the real path afterwards.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
    std::filesystem::create_directory(root_ / "inbox");
    server_ = std::make_unique<PyFtpServer>(root_.string(), kUser, kPassword);
    ASSERT_TRUE(server_->Running()) << "the FTP server did not start";
  }
  void TearDown() override {
    // The server goes first, so it is no longer serving the folder when that is deleted.
    server_.reset();
    std::filesystem::remove_all(root_);
  }

  // A target that works with the plain server: the port is the one the running server reports, and
  // the tests change a copy to provoke failures.
  FtpTarget Target() const {
    return {"127.0.0.1", server_->port(), kUser, kPassword, "inbox", FtpSecurity::kPlainToLoopback, {}};
  }

  std::filesystem::path root_;
  std::unique_ptr<PyFtpServer> server_;
};

TEST_F(FtpUploadTest, UploadsTheBytesExactlyOrFailsWithoutATrace) {
  std::string replay(300000, '\0');
  for (size_t i = 0; i < replay.size(); ++i) replay[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
  replay += "\r\n\n\r";  // an upload in text mode would change these

  const HttpLimits limits{.total = 20s};
  // Covers the successful uploads and the failing ones, so both must stay silent.
  CapturedStderr captured(root_.parent_path() / (root_.filename().string() + ".stderr"));
  struct Upload {
    const char* name;
    std::string bytes;
  };
  const Upload uploads[] = {{"replay 1#.bin", replay}, {"empty.bin", ""}};
  for (const Upload& u : uploads) {
    ASSERT_TRUE(FtpUpload(Target(), u.name, u.bytes, limits)) << u.name;
    // Compared inside EXPECT_TRUE so that a mismatch does not print 300 KB of binary data.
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
  // "../new.bin" would land here, one level above the inbox, if the folder part of the name were
  // followed.
  EXPECT_FALSE(std::filesystem::exists(root_ / "new.bin"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "inbox" / "new.bin"));
  EXPECT_EQ(captured.Text(), "");  // nothing logged, the password least of all
}

TEST(FtpSecurity, LoopbackIsThisMachineOnly) {
  for (const char* host : {"127.0.0.1", "127.200.3.4", "localhost", "LocalHost", "::1", "::ffff:127.0.0.1"})
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  for (const char* host : {"192.0.2.1", "128.0.0.1", "0.0.0.0", "::", "::ffff:192.0.2.1", "127.0.0.1.example.org",
                           "localhost.example.org", "0x7f000001", "2130706433", "127.1", "", "ftp.example.org"})
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

// Plain FTP with a login to another machine is refused before any name is
// resolved or any connection made: the refusal is the one line it logs.
TEST(FtpSecurity, PlainFtpToAnotherHostIsRefusedBeforeConnecting) {
  // The process id keeps test processes running side by side from sharing a log.
  const std::filesystem::path log = std::filesystem::temp_directory_path() / ("ftp-refusal-" + std::to_string(::getpid()));
  for (const char* host : {"192.0.2.1", "::ffff:192.0.2.1", "ftp.example.org"}) {
    FtpTarget target{host, 21, kUser, kPassword, "", FtpSecurity::kPlainToLoopback, {}};
    // Created anew for each host, which also empties the file, so the text compared below belongs
    // to this host's upload alone.
    CapturedStderr captured(log);
    EXPECT_FALSE(FtpUpload(target, "me.jpg", "bytes", HttpLimits{.connect = 30s, .total = 60s})) << host;
    const std::string text = captured.Text();
    EXPECT_EQ(text, "vellory: FTP upload refused: plain FTP to a host other than this machine, TLS is needed\n")
        << host;
    EXPECT_EQ(text.find(kPassword), std::string::npos);
  }
  std::filesystem::remove(log);
}

// The same FTP server over explicit TLS, with a throwaway self-signed
// certificate for 127.0.0.1 that only the upload's own CA file trusts.
class FtpTlsUploadTest : public FtpUploadTest {
 protected:
  // Repeats the base set-up instead of calling it, because the server needs the certificate file
  // when it is constructed.
  void SetUp() override {
    ASSERT_TRUE(PyFtpServer::TlsAvailable()) << PyFtpServer::kPython
                                             << " cannot load pyftpdlib's TLS handler: install python3-openssl";
    std::string name = (std::filesystem::temp_directory_path() / "ftps-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
    std::filesystem::create_directory(root_ / "inbox");
    // These files lie beside the served folder, not in it, so they are not among the files the
    // server offers.
    const std::filesystem::path key = root_.parent_path() / (root_.filename().string() + ".key");
    ca_ = root_.parent_path() / (root_.filename().string() + ".crt");
    pem_ = root_.parent_path() / (root_.filename().string() + ".pem");
    // The .pem joins key and certificate for the server, while the .crt holds the certificate
    // alone for the client to trust. The && makes the whole command fail if openssl does.
    const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                             " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                             key.string() + "' -out '" + ca_.string() + "' >/dev/null 2>&1 && cat '" + key.string() +
                             "' '" + ca_.string() + "' > '" + pem_.string() + "'";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
    // The server reads the key from the .pem, so the separate copy is no longer needed.
    std::filesystem::remove(key);
    server_ = std::make_unique<PyFtpServer>(root_.string(), kUser, kPassword, pem_.string());
    ASSERT_TRUE(server_->Running()) << "the FTP server did not start";
  }
  void TearDown() override {
    // The base stops the server before its certificate files are removed.
    FtpUploadTest::TearDown();
    std::filesystem::remove(ca_);
    std::filesystem::remove(pem_);
  }

  FtpTarget TlsTarget() const {
    FtpTarget target = Target();
    target.security = FtpSecurity::kTls;
    target.caFile = ca_.string();
    return target;
  }

  std::filesystem::path ca_, pem_;
};

TEST_F(FtpTlsUploadTest, UploadsOverTlsOnlyToAVerifiedServer) {
  std::string photo(100000, '\0');
  for (size_t i = 0; i < photo.size(); ++i) photo[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  const HttpLimits limits{.total = 20s};
  ASSERT_TRUE(FtpUpload(TlsTarget(), "me.jpg", photo, limits));
  EXPECT_TRUE(Read(root_ / "inbox" / "me.jpg") == photo);

  // Each target below differs from the working one in a single field, so a refusal can be put down
  // to that field.
  FtpTarget systemTrust = TlsTarget();
  systemTrust.caFile.clear();  // the throwaway certificate is not among the system's
  FtpTarget otherName = TlsTarget();
  otherName.host = "localhost";  // the certificate names 127.0.0.1 only
  FtpTarget plain = TlsTarget();
  plain.security = FtpSecurity::kPlainToLoopback;  // the server wants TLS before the login
  FtpTarget wrongPassword = TlsTarget();
  wrongPassword.password = "wrong";
  const struct {
    const char* why;
    FtpTarget target;
  } failures[] = {{"untrusted certificate", systemTrust},
                  {"host name not in the certificate", otherName},
                  {"plain FTP to a TLS server", plain},
                  {"wrong password", wrongPassword}};
  for (const auto& f : failures) {
    EXPECT_FALSE(FtpUpload(f.target, "new.jpg", "bytes", limits)) << f.why;
    EXPECT_FALSE(std::filesystem::exists(root_ / "inbox" / "new.jpg")) << f.why;
  }
}

// A server without TLS gets neither the login nor the file when TLS is asked.
TEST_F(FtpUploadTest, TlsIsNeverDroppedForAServerWithoutIt) {
  // Only the security setting differs from the target the plain server accepts, so a silent
  // fall-back to plain FTP would let this upload through.
  FtpTarget target = Target();
  target.security = FtpSecurity::kTls;
  EXPECT_FALSE(FtpUpload(target, "new.bin", "bytes", HttpLimits{.total = 20s}));
  EXPECT_FALSE(std::filesystem::exists(root_ / "inbox" / "new.bin"));
}
