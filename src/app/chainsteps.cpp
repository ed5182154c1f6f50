// The steps of the start-up and end-of-game chains as the main window
// carries them out: the club's requests, the champions table and the
// notices. Once the window has closed (during one of the chain's requests),
// the steps still to come open no window and send nothing.
#include <QDir>
#include <QMessageBox>

#include "app/endgamechain.h"
#include "app/mainstate.h"
#include "app/mainwindow.h"
#include "app/menuscreen.h"
#include "app/startupchain.h"
#include "app/startupfiles.h"
#include "club/account.h"
#include "club/currency.h"
#include "club/gamerecord.h"
#include "club/session.h"
#include "club/statistics.h"
#include "clubui/clubrequests.h"
#include "platform/assets/resources.h"
#include "shell/words.h"
#include "ui/noticewindow.h"

namespace vellory {

namespace {

// A rated game whose record, read back at its end, holds no game: its start
// was never counted, so there is nothing to add the result to.
constexpr WordPair kNoStartedGame{{"The club holds no started game of yours.", "В клубе нет начатой Вами игры."}};
// A good game the club did not time: its result cannot enter the World Top Ten.
constexpr WordPair kWorldTopTenRatedOnly{
    {"Only rated games enter the World Top Ten", "В мировую десятку попадают только рейтинговые игры"}};

}  // namespace

class TForm1::StartupSteps : public StartupPort {
 public:
  explicit StartupSteps(TForm1& form) : f_(form) {}
  bool CheckChampions() override { return f_.CheckChampionsFile(); }
  void ApplyLanguage() override { f_.ApplyLanguage(); }
  void ShowNews(const std::array<QString, 3>& lines) override {
    // The notice's third line is a link line: the news may end with an address.
    f_.ShowNoticeLines(lines[0], lines[1], lines[2]);
  }
  bool MakersCopy() override {
    return Champions().DistributionLabel == QString::fromLatin1(kMakersLabel.data(), kMakersLabel.size());
  }
  // A window closed during a request has written its settings and removed
  // its music: the steps after the request leave both alone.
  void WriteSettings() override {
    if (!f_.destroyed_) WriteSettingsFile(f_.SettingsPath());
  }
  bool ReportStart(bool unique) override {
    if (f_.destroyed_) return false;
    return ClubRequest([unique] { return club::ReportStart(ClubClient(), ClubAddressesNow(), unique); },
                       &requests_);
  }
  bool AutoLogin() override {
    if (f_.destroyed_) return false;
    const QString folder = f_.services_.Folder;
    return ClubRequest([&folder] { return club::AutoLogin(ClubClient(), ClubAddressesNow(), folder); },
                       &requests_);
  }
  void OpenMusic() override {
    if (!f_.destroyed_) f_.audio_.MusicOpen(platform::ResourceBytes("MBGSound"), f_.tempFolder_);
  }

 private:
  TForm1& f_;
  // The menu waits for the start-up's requests: after one has waited out
  // its whole limit on a silent server, the next gives up at once.
  platform::RequestGroup requests_{/*giveUpAfterTimeout=*/true};
};

void TForm1::RunStartupChain() {
  if (!firstPainted_ || !startupFiles_->Arrived() || startupFinished_ || destroyed_) return;
  startupFinished_ = true;
  StartupSteps steps(*this);
  if (!RunFirstPaintSteps(steps, Main(), Settings(), club::ClubSession())) return;
  ShowClubLamp(club::ClubSession().ClubState);
  if (introClickPending_) ImageZClick();
}

class TForm1::EndSteps : public EndGamePort {
 public:
  explicit EndSteps(TForm1& form) : f_(form) {}
  void ShowMenu() override {
    if (!f_.destroyed_) f_.ShowMenu(true);
  }
  void ShowCartridgeReward() override {
    if (f_.hooks_.OnCartridgeReward && !f_.destroyed_) f_.hooks_.OnCartridgeReward();
  }
  void PlayJingle() override { f_.PlayEffect("MWin"); }
  void ReportGame(const GameCounters&) override {
    if (f_.destroyed_) return;
    const int score = Main().LastResult;
    ClubRequest([score] { return club::ReportGame(ClubClient(), ClubAddressesNow(), score); });
  }
  club::RatedSave RecordRatedResult(int score) override {
    if (f_.destroyed_) return club::RatedSave::Failed;
    return ClubRequest([score] { return club::SaveRatedScore(ClubClient(), ClubAddressesNow(), score); });
  }
  void ShowWorldTopTenRatedOnly() override {
    if (!f_.destroyed_) f_.ShowNoticeLines(Text(kWorldTopTenRatedOnly));
  }
  int SubmitWorldTopTen(int score) override {
    club::ClubSessionState& s = club::ClubSession();
    s.WorldScore = score;
    s.WorldPlace = -1;
    if (f_.hooks_.OnWorldTopTenSubmit && !f_.destroyed_) f_.hooks_.OnWorldTopTenSubmit();
    return s.WorldPlace;
  }
  bool AddQuzs(int amount) override {
    if (f_.destroyed_) return false;
    const std::string nick = club::ClubSession().QuzUser.Nick;
    return ClubRequest([&nick, amount] { return club::AddQuzs(ClubClient(), ClubAddressesNow(), nick, amount); });
  }
  void ReadBalance() override {
    if (f_.destroyed_) return;
    const std::string nick = club::ClubSession().QuzUser.Nick;
    if (const std::optional<int32_t> balance =
            ClubRequest([&nick] { return club::ReadQuzs(ClubClient(), ClubAddressesNow(), nick); }))
      club::ClubSession().QuzUser.R04 = *balance;
  }
  bool AskRepeat() override {
    if (f_.destroyed_) return false;
    const QString question = Text(wCouldNotConnect) + "\n\r" + Text(wRepeat);
    if (f_.hooks_.OnConfirm) return f_.hooks_.OnConfirm(question);
    return QMessageBox::question(&f_, Text(wProductName), question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  }
  void ShowNotCharged() override {
    if (!f_.destroyed_) f_.ShowNoticeLines(Text(kNoStartedGame), Text(wGameNotRated));
  }
  bool CheckChampions() override { return !f_.destroyed_ && f_.CheckChampionsFile(); }
  std::optional<int> LowestChampionScore() override {
    const std::optional<ChampionScores> scores = LowestScore(f_.ChampionsPath());
    if (!scores) return std::nullopt;
    return scores->lowest;
  }
  void EnterChampion(int score) override { f_.EnterChampion(score); }
  void ShowQuzsReward(int amount) override {
    if (!f_.destroyed_) f_.ShowNoticeLines(Text(wYouEarned) + " " + QString::number(amount) + " Quzs!!!");
  }

 private:
  TForm1& f_;
};

void TForm1::EndGame() {
  EndSteps steps(*this);
  RunEndOfGame(steps, Main(), Settings(), club::ClubSession(), game_.Score);
  // The account icon follows the state the chain left (a rated game is armed
  // for one game only).
  ShowClubLamp(club::ClubSession().ClubState);
}

void TForm1::ShowError(const QString& text) {
  if (hooks_.OnErrorDialog) hooks_.OnErrorDialog(text);
  else QMessageBox::critical(this, Text(wProductName), text);
}

void TForm1::ShowPlainMessage(const QString& text) {
  if (services_.PlainMessage) services_.PlainMessage(text);
  else QMessageBox::information(this, Text(wProductName), text);
}

void TForm1::ShowNoticeLines(const QString& line1, const QString& line2, const QString& link) {
  if (hooks_.OnNotice) hooks_.OnNotice(line1, line2, link);
  else ShowNotice(this, line1, line2, link);
}

bool TForm1::CheckChampionsFile() {
  const ChampionsStatus status = CheckChampions(ChampionsPath());
  const QString text = ChampionsDialogText(status, QDir::toNativeSeparators(ChampionsPath()));
  if (!text.isEmpty()) ShowError(text);
  if (ChampionsUsable(status)) return true;
  // The program does not run on a missing or altered table.
  close();
  return false;
}

void TForm1::EnterChampion(int score) {
  SettingsState& settings = Settings();
  // The name window has no cancel path: whatever it holds when it closes is
  // the name for the table and the name remembered for next time.
  const QString name = hooks_.OnNameEntry ? hooks_.OnNameEntry(settings.PlayerName) : settings.PlayerName;
  settings.PlayerName = name;
  const AddResultOutcome outcome = AddResult(name, score, ChampionsPath());
  const QString text = ChampionsDialogText(outcome.status, ChampionsPath());
  if (!text.isEmpty()) ShowError(text);
}

}  // namespace vellory
