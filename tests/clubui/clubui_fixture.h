// What the club windows' tests share: the real club server on a free port,
// the windows' hooks pointed at it and recording what would be shown, and a
// clean club state, settings and language for every test.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "club/account.h"
#include "club/gamerecord.h"
#include "club/club_test_support.h"
#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "club/protocol/records.h"
#include "club/session.h"
#include "clubui/clubrequests.h"
#include "platform/net/httpclient.h"
#include "shell/settings.h"
#include "shell/words.h"
#include "support/club_server.h"
#include "support/tiny_http_server.h"

namespace vellory::testing {

class ClubWindowTest : public ::testing::Test {
 protected:
  // Options of the server ("--transfer-timeout" ...). Rated games end at
  // once, so that a test can play one.
  virtual std::vector<std::string> ServerOptions() const { return {"--rated-game-seconds", "0"}; }

  void SetUp() override {
    club::ResetClubSession();
    Settings() = DefaultSettings();
    Words().LanguageIndex = 0;
    server_ = std::make_unique<ClubServer>(VELLORY_CLUB_EXECUTABLE, ServerOptions());
    ASSERT_TRUE(server_->Running()) << server_->error();
    addresses_ = AddressesAt(server_->port());
    client_ = std::make_unique<platform::HttpClient>();
    ClubWindowsUiState& ui = ClubWindowsUi();
    ui = {};
    ui.Addresses = [this] { return addresses_; };
    ui.Client = client_.get();
    ui.PlayClick = [this] { ++clicks_; };
    ui.Message = [this](QWidget*, const QString& line1, const QString& line2) {
      messages_.push_back(line2.isEmpty() ? line1 : line1 + "|" + line2);
    };
    ui.PlainMessage = [this](QWidget*, const QString& text) { messages_.push_back(text); };
    ui.Confirm = [this](QWidget*, const QString& question) {
      questions_.push_back(question);
      if (answers_.empty()) return false;
      const bool yes = answers_.front();
      answers_.pop_front();
      return yes;
    };
    ui.AskText = [this](QWidget*, const QString&, const QString&, const QString& text) -> std::optional<QString> {
      if (typed_.empty()) return std::nullopt;
      QString t = typed_.front();
      typed_.pop_front();
      return t.isNull() ? std::optional<QString>(text) : std::optional<QString>(t);
    };
    ui.ChoosePhotoFile = [this](QWidget*) { return chosenFile_; };
    ui.CopyToClipboard = [this](const QString& text) { clipboard_.push_back(text); };
    ui.OpenWebAddress = [this](const QString& address) {
      opened_.push_back(address);
      return true;
    };
    ASSERT_TRUE(folder_.isValid());
    ui.ProgramFolder = folder_.filePath("program") + "/";
  }

  void TearDown() override {
    ClubWindowsUi() = {};
    client_.reset();  // the server waits for open connections
    if (server_) {
      EXPECT_EQ(server_->Stop(), "");
    }
    MutableConfig() = savedConfig_;
    club::ResetClubSession();
    Settings() = DefaultSettings();
    Words().LanguageIndex = 0;
  }

  // Creates an account on the server with a client of its own ("<nick>-pw"
  // as the password).
  void Join(const std::string& nick) {
    platform::HttpClient other;
    ASSERT_EQ(club::CreateUser(other, addresses_, ValidMember(nick, nick + "-pw")), club::kCreated) << nick;
  }

  // Makes `nick` the program's member, logged in with the given state.
  void BecomeMember(const std::string& nick, int state = club::kLoggedIn) {
    club::ClubSessionState& s = club::ClubSession();
    club::Login login = club::LogIn(*client_, addresses_, nick, nick + "-pw");
    ASSERT_TRUE(login.LoggedIn) << nick;
    s.QuzUser = std::move(login.User);
    s.ClubState = state;
  }

  // One rated game per score, each charged and then ended with that score
  // (0: charged only), as the main window plays them, through `client`: the
  // club takes a World Top Ten result only of the last game its session ended.
  void PlayRated(platform::HttpClient& client, const std::string& nick, const std::vector<int>& scores) {
    const std::string pw = nick + "-pw";
    for (const int score : scores) {
      club::TQuzGame g;
      ASSERT_TRUE(club::ReadGame(client, addresses_, nick, pw, g));
      g.Kon += 1;
      g.Rating = club::RatingAddGame(g.Kon, 1, 0, g.Rating, 1);
      ASSERT_TRUE(club::SaveGame(client, addresses_, nick, pw, g)) << nick;
      if (score == 0) continue;
      g.Rating = club::RatingAddScore(g.Kon, score, 0, g.Rating, 1);
      g.Best = std::max(g.Best, score);
      ASSERT_TRUE(club::SaveGame(client, addresses_, nick, pw, g)) << nick;
    }
  }

  const AppConfig savedConfig_ = Config();
  std::unique_ptr<ClubServer> server_;
  club::ClubAddresses addresses_;
  std::unique_ptr<platform::HttpClient> client_;
  QTemporaryDir folder_;
  int clicks_ = 0;
  QStringList messages_, questions_, clipboard_, opened_;
  std::deque<bool> answers_;    // the Yes/No answers to give, in order; No when none left
  std::deque<QString> typed_;   // input box answers; a null QString keeps the default; cancel when none left
  QString chosenFile_;          // what the photo dialog returns
};

}  // namespace vellory::testing
