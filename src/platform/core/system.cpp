#include "platform/core/system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>

namespace vellory::platform {
namespace {

QString WithTrailingSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

std::string NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool HasBlankOrControl(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSpace() || c.category() == QChar::Other_Control)
      return true;
  return false;
}

// A replacement file is named after its target, this mark and random letters.
constexpr char kTemporaryMark[] = ".tmp-";
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kTemporaryLetters = 8;

bool IsTemporaryName(const std::string& name) {
  // At least one character of the target's name before the mark.
  if (name.size() <= kTemporaryLetters + sizeof kTemporaryMark - 1) return false;
  const size_t mark = name.size() - kTemporaryLetters - (sizeof kTemporaryMark - 1);
  if (name.compare(mark, sizeof kTemporaryMark - 1, kTemporaryMark) != 0) return false;
  return name.find_first_not_of(kLetters, name.size() - kTemporaryLetters) == std::string::npos;
}

// A new file beside `target` that becomes `target` on Commit and disappears
// otherwise, so the target is always either the old file or the whole new one.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() { Discard(); }

  bool Create(const std::string& target, std::optional<unsigned> mode) {
    target_ = target;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // Like the original platform, a read-only file is not overwritten.
    if (exists && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) return false;
    if (!mode && exists && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;

    std::random_device device;
    std::mt19937 engine(device());
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      std::string name = target + kTemporaryMark;
      for (int i = 0; i < kTemporaryLetters; ++i) name += kLetters[engine() % (sizeof kLetters - 1)];
      // 0666 lets the umask decide, as for any new file.
      fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) temp_ = name;
      else if (errno != EEXIST) return false;
    }
    if (fd_ < 0) return false;
    if (mode && ::fchmod(fd_, static_cast<mode_t>(*mode)) != 0) return Fail();
    return true;
  }

  bool Write(const char* data, size_t size) {
    while (size > 0 && fd_ >= 0) {
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Fail();
      data += n;
      size -= static_cast<size_t>(n);
    }
    return fd_ >= 0;
  }

  bool Commit() {
    if (fd_ < 0) return false;
    if (::fsync(fd_) != 0) return Fail();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Fail();
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fail();
    temp_.clear();
    SyncFolder();
    return true;
  }

 private:
  bool Fail() {
    Discard();
    return false;
  }
  void Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
  }
  // Makes the rename itself durable; a failure here loses nothing.
  void SyncFolder() {
    const size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }

  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

}  // namespace

QString ProgramFolder() {
  if (QCoreApplication::instance()) return WithTrailingSlash(QCoreApplication::applicationDirPath());
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return QStringLiteral("./");
  const QString exe = QFile::decodeName(QByteArray(buffer, static_cast<qsizetype>(n)));
  return WithTrailingSlash(exe.left(exe.lastIndexOf(QLatin1Char('/'))));
}

bool CanWriteIn(const QString& folder) {
  QTemporaryFile probe(WithTrailingSlash(folder) + QStringLiteral(".vellory-write-XXXXXX"));
  return probe.open();  // removed again when it goes
}

QString PlayerDataFolder(const QString& dataHome, const QString& home) {
  // The base directory rules: a data home that is not absolute is ignored.
  const QString base = QDir::isAbsolutePath(dataHome) ? dataHome : home + QStringLiteral("/.local/share");
  return WithTrailingSlash(QDir::cleanPath(base + QStringLiteral("/vellory")));
}

QString PlayerDataFolder() { return PlayerDataFolder(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()); }

QString ChooseDataFolder(const QString& programFolder, const QString& dataHome, const QString& home,
                         const QStringList& shippedFiles, const std::function<bool(const QString&)>& writable) {
  const QString program = WithTrailingSlash(programFolder);
  // An installed program keeps nothing beside itself, even where it may
  // write (a prefix of the player's own, or root): its folder is shared.
  const QStringList shipped = ShippedFolders(program);
  const bool installed = shipped.size() > 1 && QFileInfo(shipped.back()).isDir();
  if (!installed && writable(program)) return program;
  const QString data = PlayerDataFolder(dataHome, home);
  if (!QDir().mkpath(data) || !writable(data)) return program;
  for (const QString& name : shippedFiles) {
    const QString source = ShippedFile(program, name);
    // The installed copy is read-only; the player's copy must be writable.
    if (!QFileInfo::exists(data + name) && QFileInfo(source).isFile() && QFile::copy(source, data + name))
      QFile(data + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  return data;
}

QStringList ShippedFolders(const QString& programFolder) {
  const QString program = QDir::cleanPath(programFolder);
  QStringList folders{WithTrailingSlash(program)};
  const qsizetype slash = program.lastIndexOf(QLatin1Char('/'));
  if (slash >= 0 && program.mid(slash + 1) == QLatin1String("bin"))
    folders << program.left(slash) + QStringLiteral("/share/vellory/");
  return folders;
}

QString ShippedFile(const QString& programFolder, const QString& name) {
  const QStringList folders = ShippedFolders(programFolder);
  for (const QString& folder : folders)
    if (QFileInfo(folder + name).isFile()) return folder + name;
  return folders.front() + name;
}

QString DataFolder() {
  static const QString folder =
      ChooseDataFolder(ProgramFolder(), qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath(),
                       {QStringLiteral("Vellory.ini"), QStringLiteral("Vellory.clb"), QStringLiteral("Vellory.cur")},
                       CanWriteIn);
  return folder;
}

QString TempFolder() { return WithTrailingSlash(QDir::tempPath()); }

namespace {

// True for a folder of ours that nobody else can write into: a real folder
// (not a link), owned by this user, with no access for anyone else.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

// `path` as a private folder: made when missing, taken when it is one.
bool PrivateFolderAt(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsPrivateFolder(path);
}

}  // namespace

QString UserTempFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && IsPrivateFolder(runtime.toStdString())) {
    const std::string folder = runtime.toStdString() + "/vellory";
    if (PrivateFolderAt(folder)) return WithTrailingSlash(QString::fromStdString(folder));
  }
  const std::string shared = NativePath(TempFolder());
  const std::string named = shared + "vellory-" + std::to_string(::getuid());
  if (PrivateFolderAt(named)) return WithTrailingSlash(QString::fromStdString(named));
  // Somebody else holds that name: a folder of a name nobody can guess.
  std::string unique = named + "-XXXXXX";
  if (::mkdtemp(unique.data())) return WithTrailingSlash(QString::fromStdString(unique));
  return TempFolder();
}

bool IsWebAddress(const QString& url) {
  if (url.isEmpty() || HasBlankOrControl(url)) return false;
  if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
      !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    return false;
  const QUrl parsed(url, QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !parsed.host().isEmpty();
}

QByteArray MailToAddress(const QString& address) {
  if (address.isEmpty() || address.contains(QLatin1Char('?'))) return {};
  for (QChar c : address)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control) return {};
  return "mailto:" + QUrl::toPercentEncoding(address, "@");
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, std::optional<unsigned> mode) {
  if (path.isEmpty()) return false;
  ReplacementFile file;
  return file.Create(NativePath(path), mode) &&
         file.Write(bytes.constData(), static_cast<size_t>(bytes.size())) && file.Commit();
}

int RemoveStaleTemporaries(const QString& folder, int minAge) {
  const std::string base = NativePath(WithTrailingSlash(folder));
  DIR* dir = ::opendir(base.c_str());
  if (!dir) return 0;
  const time_t now = ::time(nullptr);
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    const std::string path = base + name;
    struct stat st {};
    // lstat: a link of that name is not ours to follow or remove.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) continue;
    if (now - st.st_mtime <= minAge) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

bool IsReadOnly(const QString& path) {
  struct stat st {};
  return ::stat(NativePath(path).c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

bool SetReadOnly(const QString& path, bool readOnly) {
  const std::string native = NativePath(path);
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) return false;
  const mode_t mode = readOnly ? (st.st_mode & 07777 & ~mode_t{S_IWUSR | S_IWGRP | S_IWOTH})
                               : ((st.st_mode & 07777) | S_IWUSR);
  return ::chmod(native.c_str(), mode) == 0;
}

}  // namespace vellory::platform
