// The club's windows, for people to look at, over a club server of one's
// own that the demo fills with sample members, games and results:
//   vellory-demos --club --club-port N [--photo-dir D] [--screenshot-dir S]
// The server must run on 127.0.0.1:N with "--rated-game-seconds 1" (the
// demo plays its sample games in a second). With --photo-dir (the server's
// photos folder) the chairman gets a photo. With --screenshot-dir every
// window and tab is saved there, logged out and logged in, in both
// languages, and the demo quits; without it the club window opens.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "demos.h"

#include "club/account.h"
#include "club/currency.h"
#include "club/gamerecord.h"
#include "club/profile.h"
#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "club/protocol/countries.h"
#include "club/session.h"
#include "club/statistics.h"
#include "club/tournament.h"
#include "clubui/clubrequests.h"
#include "clubui/clubtext.h"
#include "clubui/clubwindow.h"
#include "clubui/profileeditor.h"
#include "clubui/worldtoptenwindow.h"
#include "clubui/worldsubmissionwindow.h"
#include "clubui/statisticswindow.h"
#include "platform/assets/resources.h"
#include "shell/settings.h"
#include "shell/words.h"
#include "ui/draw.h"

namespace vellory {
namespace {

struct SampleMember {
  const char* nick;
  const char* city;
  const char* code;
  const char* sex;
  int score;
  const char* name;
  const char* about;
};

const SampleMember kMembers[] = {
    {"Marlowe", "Oslo", "1-035", "M", 2140, "Marlowe", "Lake hunter since the first season"},
    {"Juniper", "Lyon", "1-016", "W", 1985, "Juniper", "Ducks first, questions later"},
    {"Tobias", "Austin", "3-001", "M", 1722, "Tobias", "Two cartridges short of a record"},
    {"Rosalind", "Kyoto", "2-020", "W", 1650, "Rosalind", "Plays before breakfast"},
    // A Russian city beside the Latin ones, and texts as long as the club takes.
    {"Mstislav", "Москва", "1-001", "M", 1905, "Мстислав", "Стреляю по уткам с детства"},
    {"MegaWombatWW", "Wolverhampton", "1-048", "M", 1690, "Wilhelmina", "Long names, longer cities"},
};

// The samples are written in UTF-8; the club's records hold its code page.
std::string SampleText(const char* utf8) { return ToClub(QString::fromUtf8(utf8)); }

club::TQuzUser SampleRecord(const SampleMember& m) {
  club::TQuzUser u;
  u.Nick = m.nick;
  u.Pw = std::string(m.nick) + "-pw";
  u.City = SampleText(m.city);
  u.Country2 = m.code;
  u.Country1 = CountryOfCode(m.code).key;
  u.Sex = m.sex;
  u.EMail = "player@vellory.example";
  u.DateR = "14.12.2026";
  u.R01 = u.R02 = u.R03 = "xxx";
  return u;
}

// A 200 x 250 portrait: the default picture on a warm backdrop.
QImage SamplePhoto() {
  QImage photo(200, 250, QImage::Format_RGB32);
  QPainter p(&photo);
  p.fillRect(photo.rect(), QColor(250, 214, 150));
  p.drawImage(0, 0, platform::LoadImageResource("GAcNoM"));
  return photo;
}

// Members, their rated games, profiles, tournament results and statistics.
bool FillClub(const club::ClubAddresses& addresses, const QString& photoDir) {
  std::vector<std::unique_ptr<platform::HttpClient>> clients;
  for (const SampleMember& m : kMembers) {
    clients.push_back(std::make_unique<platform::HttpClient>());
    platform::HttpClient& c = *clients.back();
    const club::TQuzUser record = SampleRecord(m);
    if (club::CreateUser(c, addresses, record) == club::kCreateFailed) return false;
    club::TQuzUser user;
    if (!club::ReadUser(c, addresses, m.nick, record.Pw, user)) return false;
    club::TInfo14 info;
    info.Name1 = SampleText(m.name);
    info.Name2 = "Lakeside";
    info.About = SampleText(m.about);
    info.Telephone = "+47 555 0100";
    info.EMailO = "player@vellory.example";
    info.WebSite = "vellory.example";
    info.Telegram = std::string("@") + m.nick;
    club::SaveInfo(c, addresses, m.nick, info);
    club::TQuzGame game;
    if (!club::ReadGame(c, addresses, m.nick, record.Pw, game)) return false;
    game.Kon += 1;
    game.Rating = club::RatingAddGame(game.Kon, 1, 0, game.Rating, 1);
    club::SaveGame(c, addresses, m.nick, record.Pw, game);
  }
  // The server takes a result a second after the game's start at the soonest.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  for (size_t i = 0; i < std::size(kMembers); ++i) {
    const SampleMember& m = kMembers[i];
    platform::HttpClient& c = *clients[i];
    const std::string pw = std::string(m.nick) + "-pw";
    club::TQuzGame game;
    if (!club::ReadGame(c, addresses, m.nick, pw, game)) return false;
    game.Rating = club::RatingAddScore(game.Kon, m.score, 0, game.Rating, 1);
    game.Best = m.score;
    club::SaveGame(c, addresses, m.nick, pw, game);
    club::SendWorldResult(c, addresses, m.nick, SampleText(m.city), m.code, m.sex, m.score + 400);
    club::ReportStart(c, addresses, true);
    club::ReportGame(c, addresses, m.score);
  }
  club::SendLike(*clients[1], addresses, "Juniper");
  if (!photoDir.isEmpty()) {
    QDir().mkpath(photoDir);
    SamplePhoto().save(QDir(photoDir).filePath(QString(kMembers[0].nick) + ".jpg"), "JPEG", 90);
  }
  return true;
}

// The player of the demo: the fourth member, logged in, with a few Quzs
// earned in the tournament.
bool LogInThePlayer(const club::ClubAddresses& addresses) {
  club::ClubSessionState& s = club::ClubSession();
  const SampleMember& m = kMembers[3];
  club::Login login = club::LogIn(ClubClient(), addresses, m.nick, std::string(m.nick) + "-pw");
  if (!login.LoggedIn) return false;
  s.QuzUser = std::move(login.User);
  s.ClubState = club::kRatedArmed;
  if (const auto place = club::SendWorldResult(ClubClient(), addresses, m.nick, SampleText(m.city), m.code, m.sex, 9000))
    club::RewardWorldPlace(ClubClient(), addresses, *place);
  s.ClubState = club::kLoggedIn;
  return true;
}

bool Save(QWidget& window, const QDir& dir, const QString& name, uint8_t language) {
  QApplication::processEvents();
  const QString file = dir.filePath(QString("%1-%2.png").arg(name, language ? "ru" : "en"));
  if (window.grab().save(file)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
  return false;
}

bool SaveClubWindow(const QDir& dir, const QString& prefix, bool forNewGame, uint8_t language) {
  static const char* tabs[] = {"account", "results", "topten", "quzs", "aboutme", "chairman"};
  TFAcc1 window(forNewGame);
  window.show();
  bool ok = true;
  for (int i = 0; i < 6; ++i) {
    window.PageControl1->setCurrentIndex(i);
    ok = Save(window, dir, prefix + tabs[i], language) && ok;
  }
  window.close();
  return ok;
}

}  // namespace

int RunClubDemo(int port, const QString& photoDir, const QString& screenshotDir) {
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  const uint16_t key = Config().ClubKey;
  const club::ClubAddresses addresses{EncodeText(base + "/club", key), base + "/wtt", base + "/stat",
                                      EncodeText(base + "/photo/", key)};
  ClubWindowsUi().Addresses = [addresses] { return addresses; };
  if (!FillClub(addresses, photoDir)) {
    std::fprintf(stderr, "the club server on port %d did not take the sample club\n", port);
    return 1;
  }
  QImage menuBackground;
  LoadJpegResource("BGMenu", menuBackground);
  if (screenshotDir.isEmpty()) {
    if (!LogInThePlayer(addresses)) return 1;
    TFAcc1 window(true);
    window.exec();
    return 0;
  }

  const QDir dir(screenshotDir);
  bool ok = true;
  for (uint8_t language : {0, 1}) {
    Words().LanguageIndex = language;
    club::ResetClubSession();
    ok = SaveClubWindow(dir, "club-out-", false, language) && ok;
    if (!LogInThePlayer(addresses)) return 1;
    ok = SaveClubWindow(dir, "club-in-", true, language) && ok;
    {
      TFAcc2 editor;
      editor.show();
      ok = Save(editor, dir, "profile", language) && ok;
    }
    for (const bool windows : {true, false}) {
      WorldTopTenList().PlatformWindows = windows;
      TFormServerRead list(menuBackground);
      list.show();
      ok = Save(list, dir, windows ? "wtt-list" : "wtt-list-android", language) && ok;
    }
    {
      club::ClubSession().WorldScore = 1650;
      club::ClubSession().WorldPlace = -1;
      TFormServerWrite send(menuBackground);
      send.show();
      ok = Save(send, dir, "wtt-send", language) && ok;
    }
    {
      TFStat stat(menuBackground);
      stat.show();
      ok = Save(stat, dir, "stat", language) && ok;
    }
  }
  return ok ? 0 : 1;
}

}  // namespace vellory
