// A real FTP server for upload tests: pyftpdlib on 127.0.0.1 and free ports,
// serving one folder to one user who may write. Stopped when destroyed. Given
// a certificate (a PEM file holding the certificate and its key), it speaks
// explicit TLS and refuses a login or a transfer without it.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/tied_child.h"


namespace vellory::testing {

class PyFtpServer {
 public:
  static constexpr const char* kPython = "/usr/bin/python3";

  // True when the Python of the system can run the server.
  static bool Available() {
    const std::string check = std::string(kPython) + " -c 'import pyftpdlib' >/dev/null 2>&1";
    return std::system(check.c_str()) == 0;
  }
  // True when it can also run it over TLS (python3-openssl).
  static bool TlsAvailable() {
    const std::string check = std::string(kPython) + " -c 'from pyftpdlib.handlers import TLS_FTPHandler' >/dev/null 2>&1";
    return std::system(check.c_str()) == 0;
  }

  PyFtpServer(std::string folder, std::string user, std::string password, std::string certificate = {})
      : folder_(std::move(folder)),
        user_(std::move(user)),
        password_(std::move(password)),
        certificate_(std::move(certificate)) {
    // A port may be lost to another process between picking and binding.
    for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) Start();
  }
  // The club's own photo server (`script`, server/photo_ftp.py), which logs
  // members in through the club at `clubUrl`; with `certificate` (a PEM of
  // key and certificate) it requires TLS.
  static std::unique_ptr<PyFtpServer> ClubPhotos(std::string script, std::string folder, std::string clubUrl,
                                                 std::string certificate = {}) {
    std::unique_ptr<PyFtpServer> server(new PyFtpServer(ClubPhotosTag{}, std::move(folder), std::move(certificate),
                                                        std::move(script), std::move(clubUrl)));
    for (int attempt = 0; attempt < 5 && server->pid_ <= 0; ++attempt) server->Start();
    return server;
  }
  ~PyFtpServer() { Stop(); }
  PyFtpServer(const PyFtpServer&) = delete;
  PyFtpServer& operator=(const PyFtpServer&) = delete;

  bool Running() const { return pid_ > 0; }
  int port() const { return port_; }

 private:
  static int PickPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port = ntohs(a.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
  }
  static bool Listening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool up = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (fd >= 0) ::close(fd);
    return up;
  }

  struct ClubPhotosTag {};
  PyFtpServer(ClubPhotosTag, std::string folder, std::string certificate, std::string script, std::string clubUrl)
      : folder_(std::move(folder)),
        certificate_(std::move(certificate)),
        script_(std::move(script)),
        clubUrl_(std::move(clubUrl)) {}

  void Start() {
    port_ = PickPort();
    const int passive = PickPort();
    if (port_ <= 0 || passive <= 0) return;
    // A script rather than pyftpdlib's command line, which has no TLS.
    std::vector<std::string> args = {kPython, "-c", kServer, std::to_string(port_), folder_, user_, password_,
                                     std::to_string(passive), certificate_};
    if (!script_.empty()) {
      args = {kPython, script_, folder_, "--club", clubUrl_, "--listen", "127.0.0.1:" + std::to_string(port_),
              "--passive-ports", std::to_string(passive) + "-" + std::to_string(passive + 20), "--refusal-delay", "0"};
      if (!certificate_.empty()) args.insert(args.end(), {"--certificate", certificate_, "--key", certificate_});
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = SpawnTiedChild(kPython, argv.data(), -1, /*quietStderr=*/true);
    if (pid < 0) return;
    pid_ = pid;
    for (int tick = 0; tick < 200; ++tick) {  // 10 s at the most
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {  // it quit: its port was taken
        pid_ = -1;
        return;
      }
      if (Listening(port_)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Stop();
  }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int tick = 0; tick < 100 && ::waitpid(pid_, nullptr, WNOHANG) != pid_; ++tick)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid_, SIGKILL);  // harmless when it is gone already
    ::waitpid(pid_, nullptr, WNOHANG);
    pid_ = -1;
  }

  static constexpr const char* kServer =
      "import sys\n"
      "from pyftpdlib.authorizers import DummyAuthorizer\n"
      "from pyftpdlib.handlers import FTPHandler\n"
      "from pyftpdlib.servers import FTPServer\n"
      "port, folder, user, password, passive, certificate = sys.argv[1:]\n"
      "handler = FTPHandler\n"
      "if certificate:\n"
      "    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler\n"
      // pyftpdlib 1.5.7 closes a data connection whose TLS handshake comes
      // before the transfer command, as libcurl's does: readable while it
      // shakes hands, as later pyftpdlib releases are.
      "    class DataHandler(TLS_DTPHandler):\n"
      "        def readable(self):\n"
      "            return self._ssl_accepting or super().readable()\n"
      "    handler = TLS_FTPHandler\n"
      "    handler.dtp_handler = DataHandler\n"
      "    handler.certfile = certificate\n"
      "    handler.tls_control_required = True\n"
      "    handler.tls_data_required = True\n"
      // Bytes that are not UTF-8 (a code page 1251 nick) pass unchanged into
      // the user name and the file name, as argv brings the user here.
      "handler.unicode_errors = 'surrogateescape'\n"
      "authorizer = DummyAuthorizer()\n"
      "authorizer.add_user(user, password, folder, perm='elradfmwMT')\n"
      "handler.authorizer = authorizer\n"
      "handler.passive_ports = range(int(passive), int(passive) + 21)\n"
      "FTPServer(('127.0.0.1', int(port)), handler).serve_forever()\n";

  std::string folder_, user_, password_, certificate_;
  std::string script_, clubUrl_;  // the club's photo server, when not empty
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace vellory::testing
