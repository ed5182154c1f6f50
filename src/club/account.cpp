#include "club/account.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "club/protocol/codec.h"
#include "club/session.h"
#include "platform/core/system.h"
#include "platform/core/textfile.h"

namespace vellory::club {

namespace {

constexpr const char* kUserFileHeader = "Quz User File";
constexpr const char* kUserFileName = "QuzUser.quz";

bool WritableFolder(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

}  // namespace

int CreateUser(platform::HttpClient& client, const ClubAddresses& addresses, const TQuzUser& u) {
  const Fields fields{{"nick", u.Nick},
                      {"pw", u.Pw},
                      {"city", u.City},
                      {"country1", u.Country1},
                      {"country2", u.Country2},
                      {"sex", u.Sex.substr(0, 1)},
                      {"email", u.EMail},
                      {"dater", u.DateR},
                      {"R01", u.R01},
                      {"R02", u.R02},
                      {"R03", u.R03},
                      {"R04", std::to_string(u.R04)},
                      {"R05", std::to_string(u.R05)},
                      {"R06", std::to_string(u.R06)}};
  const auto answer = PostFormText(client, ClubAddressPlain(addresses), EncodeTextBody(fields));
  if (!answer) return kCreateFailed;
  int result = kCreateFailed;
  if (AnswerHas(*answer, "ok")) result = kCreated;
  if (AnswerHas(*answer, "is")) result = kNickTaken;
  return result;
}

bool ReadUser(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick,
              const std::string& pw, TQuzUser& user) {
  TQuzUser defaults = UserBeforeLogin(nick, pw);
  defaults.PwC = user.PwC;
  defaults.Info = user.Info;
  user = defaults;
  const auto answer = PostFieldList(client, ClubAddressPlain(addresses), {"nick=" + nick, "pw=" + pw, "label0=0"});
  // The reader leaves the record alone when it refuses or fails.
  return answer && ReadUserAnswer(*answer, user);
}

Login LogIn(platform::HttpClient& client, const ClubAddresses& addresses, const std::string& nick,
            const std::string& pw) {
  Login login;
  login.LoggedIn = ReadUser(client, addresses, nick, pw, login.User);
  login.User.PwC = EncodeText(login.User.Pw, Config().ClubKey);
  return login;
}

std::optional<int32_t> ReadMemberCount(platform::HttpClient& client, const ClubAddresses& addresses) {
  return DollarCount(PostFormText(client, ClubAddressPlain(addresses), "label1=0"));
}

QString UserFilePath(const QString& programFolder) {
  QString folder = programFolder;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  // Files kept in the player's data folder keep the user file beside them,
  // not loose in the folder every program shares.
  if (QDir(folder) == QDir(platform::PlayerDataFolder())) return folder + QLatin1String(kUserFileName);
  // Cut after the '/' before the last one; a program in the root keeps the root.
  const qsizetype previous = folder.lastIndexOf(QLatin1Char('/'), folder.size() - 2);
  if (previous >= 0) folder.truncate(previous + 1);
  if (!WritableFolder(folder)) folder = platform::PlayerDataFolder();
  return folder + QLatin1String(kUserFileName);
}

std::optional<StoredUser> ReadUserFile(const QString& programFolder) {
  const QString path = UserFilePath(programFolder);
  if (!QFileInfo::exists(path)) return std::nullopt;
  auto lines = platform::ReadTextLines(path, 3);
  if (!lines) lines = platform::ReadTextLines(path, 3);  // one more try, as a virus scanner may hold it
  if (!lines || lines->empty() || (*lines)[0] != kUserFileHeader) return std::nullopt;
  lines->resize(3);
  return StoredUser{(*lines)[1], (*lines)[2]};
}

bool WriteUserFile(const QString& programFolder, const std::string& nick, const std::string& pwc) {
  const QString path = UserFilePath(programFolder);
  QDir().mkpath(QFileInfo(path).absolutePath());
  // The file holds the enciphered password: for the owner's eyes only.
  return platform::WriteFileAtomic(path, platform::CrLfText({kUserFileHeader, nick, pwc}), 0600);
}

bool DeleteUserFile(const QString& programFolder) {
  const QString path = UserFilePath(programFolder);
  if (QFileInfo::exists(path)) QFile::remove(path);
  return !QFileInfo::exists(path);
}

bool AutoLogin(platform::HttpClient& client, const ClubAddresses& addresses, const QString& programFolder) {
  ClubSessionState& s = ClubSession();
  s.ClubState = kLoggedOut;
  s.UserFileStored = false;
  const auto stored = ReadUserFile(programFolder);
  if (!stored) return false;
  s.UserFileStored = true;
  s.QuzUser.Nick = stored->Nick;
  s.QuzUser.PwC = stored->PwC;

  // Characters that would break the server's blank-separated records.
  std::string pw = DecodeText(stored->PwC, Config().ClubKey);
  for (char& c : pw)
    if (c == ' ' || c == '#' || c == '$') c = '-';

  // The session takes the record also when the club refuses: the program
  // then runs logged out with the file's nick and password.
  Login login = LogIn(client, addresses, stored->Nick, pw);
  s.QuzUser = std::move(login.User);
  if (login.LoggedIn) s.ClubState = kLoggedIn;
  return login.LoggedIn;
}

}  // namespace vellory::club
