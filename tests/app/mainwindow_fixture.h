// The main window's tests share this: a window over a scratch folder with
// the shipped champions table, no network unless a test gives it one, the
// dialogs recorded, and helpers that play a game to its end.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/mainwindow.h"
#include "app/mainstate.h"
#include "club/session.h"
#include "clubui/clubrequests.h"
#include "app/menuwindows.h"
#include "controls/quzsuperbutton.h"
#include "game/optionswindow.h"
#include "platform/core/clock.h"
#include "support/quiet_random.h"
#include "support/scripted_clock.h"
#include "platform/core/codepage.h"
#include "platform/core/random.h"
#include "platform/core/system.h"
#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "shell/champions.h"
#include "support/tiny_http_server.h"
#include "ui/noticewindow.h"
#include "shell/settings.h"
#include "shell/words.h"


namespace vellory::testing {

// A real click on whatever control lies at that point of the window.
inline void ClickAt(QWidget* window, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* target = window->childAt(at);
  ASSERT_NE(target, nullptr);
  QTest::mouseClick(target, button, {}, target->mapFrom(window, at));
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline std::optional<QByteArray> Unreachable() { return std::nullopt; }

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Main() = MainState{};
    club::ResetClubSession();
    // No club: empty addresses are refused before any connection.
    ClubWindowsUi() = {};
    ClubWindowsUi().Addresses = [] { return club::ClubAddresses{}; };
    Settings() = DefaultSettings();
    Words() = {};
    Champions() = {};
    Notice() = {};
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    WriteBytes(folder + kChampionsFileName, ShippedChampionsTable());
    services.Folder = folder;
    services.FetchNews = Unreachable;
    services.FetchPaths = Unreachable;
    services.PlainMessage = [this](const QString& text) { messages << text; };
  }
  void TearDown() override {
    form.reset();
    Notice() = {};
    Words() = {};
  }

  // Creates the window, shows it and lets the first paint's work run. With
  // `windows`, the program's own windows open from the menu, and the name
  // window asks for the name.
  void Open(MenuWindows* windows = nullptr) {
    MainWindowHooks hooks = windows ? windows->Hooks() : MainWindowHooks{};
    hooks.OnErrorDialog = [this](const QString& text) { errors << text; };
    hooks.OnNotice = [this](const QString& a, const QString& b, const QString& c) { notices << (a + "|" + b + "|" + c); };
    hooks.OnEffectPlayed = [this](const char* name) { effects << name; };
    if (!windows)
      hooks.OnNameEntry = [this](const QString& remembered) {
        offeredNames << remembered;
        return enteredName;
      };
    form = std::make_unique<TForm1>(clock, random, services, std::move(hooks));
    if (windows) windows->Create(*form);
    form->show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    // The start-up's files arrive from another thread; the first paint's
    // work runs once they are in.
    for (int i = 0; i < 500 && !form->StartupFinished(); ++i) QTest::qWait(10);
    ASSERT_TRUE(form->StartupFinished());
  }

  void StartGame() {
    ClickAt(form.get(), QPoint(480, 270));  // leaves the intro
    QTest::mouseClick(form->NewGameButton(), Qt::LeftButton);
    ASSERT_TRUE(Main().Playing);
  }

  // Runs the clock to the game's end with `score` on the board.
  void FinishGame(int score) {
    form->Game().Score = score;
    for (int i = 0; i < 31; ++i) form->Timer1Timer();
    ASSERT_FALSE(Main().Playing);
  }

  QTemporaryDir dir;
  QString folder;
  Form1Services services;
  vellory::testing::ScriptedClock clock;
  vellory::testing::QuietRandom random;
  std::unique_ptr<TForm1> form;
  QStringList errors, notices, messages, effects, offeredNames;
  QString enteredName = "Ann";
};

}  // namespace vellory::testing
