// The main window on the offscreen platform: start-up with its files and
// news, intro, menu, a short game played with real mouse events, and the end
// of the game with its reward, champions entry and the menu's return.
#include "mainwindow_fixture.h"
#include "platform/widgets/gifplayer.h"

using namespace vellory;
using namespace vellory::testing;

TEST_F(MainWindowTest, PlaysAShortGameWithTheMouse) {
  Open();
  ASSERT_TRUE(form->IntroShown());
  ClickAt(form.get(), QPoint(480, 270));  // leaves the intro
  ASSERT_FALSE(form->IntroShown());
  EXPECT_TRUE(Main().MenuShown);
  ASSERT_TRUE(form->NewGameButton()->isVisible());
  EXPECT_EQ(form->NewGameButton()->text(), "New Game");

  QTest::mouseClick(form->NewGameButton(), Qt::LeftButton);
  ASSERT_TRUE(Main().Playing);
  EXPECT_FALSE(Main().MenuShown);
  QWidget* picture = form->GamePictureWidget();
  ASSERT_TRUE(picture->isVisible());
  EXPECT_EQ(picture->geometry(), QRect(0, 0, 960, 540));

  form->ApplicationIdle();
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(300, 200));
  EXPECT_EQ(form->Game().Ammo, 4);
  EXPECT_EQ(form->Game().Score, 999);
  EXPECT_EQ(form->Game().ShotX, 316);
  form->ApplicationIdle();  // resolves the shot: nothing there
  EXPECT_EQ(form->Game().ShotX, 0);
  EXPECT_EQ(form->Game().Score, 999);

  QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(10, 10));  // rounds left: no reload
  EXPECT_EQ(form->Game().Ammo, 4);
  for (int i = 0; i < 5; ++i) QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(50 + i, 400));
  EXPECT_EQ(form->Game().Ammo, 0);
  EXPECT_EQ(form->Game().Score, 995);
  QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(form->Game().Ammo, 5);

  // The clock: the 31st tick ends the game and the menu returns.
  for (int i = 0; i < 30; ++i) form->Timer1Timer();
  EXPECT_TRUE(Main().Playing);
  form->Timer1Timer();
  EXPECT_FALSE(Main().Playing);
  EXPECT_TRUE(Main().MenuShown);
  EXPECT_EQ(Main().LastResult, 995);
  EXPECT_FALSE(picture->isVisible());
  EXPECT_TRUE(form->NewGameButton()->isVisible());
  // 995 is below the shipped table: no name is asked for.
  EXPECT_TRUE(offeredNames.isEmpty());
  EXPECT_FALSE(effects.contains("MWin"));
}

TEST_F(MainWindowTest, MusicFileGoesWithTheWindow) {
  Open();
  EXPECT_TRUE(messages.isEmpty());
  const QString music = form->AudioOut().MusicFile();
  ASSERT_FALSE(music.isEmpty());
  EXPECT_EQ(QFileInfo(music).fileName(), platform::Audio::MusicFileName());
  EXPECT_TRUE(QFile::exists(music));
  StartGame();
  FinishGame(1000);
  form.reset();
  EXPECT_FALSE(QFile::exists(music));
}

TEST_F(MainWindowTest, WithoutAudioTheGameRunsSilently) {
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  Open();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(messages, QStringList{"Error initializing audio!"});
  StartGame();
  form->ApplicationIdle();
  QTest::mouseClick(form->GamePictureWidget(), Qt::LeftButton, {}, QPoint(300, 200));
  EXPECT_EQ(form->Game().Score, 999);
  FinishGame(999);
  EXPECT_TRUE(Main().MenuShown);
}

TEST_F(MainWindowTest, GameWithoutAShotDoesNotEnterTheShippedTable) {
  Open();
  StartGame();
  FinishGame(1000);
  EXPECT_TRUE(offeredNames.isEmpty());
  EXPECT_EQ(ReadChampionRows(folder + kChampionsFileName)[9].score, 1010);
}

TEST_F(MainWindowTest, FirstFramesCalibrateThePace) {
  Open();
  StartGame();
  form->ApplicationIdle();  // the scripted clock stands still: a 0 ms frame
  EXPECT_EQ(form->Game().FrameSleep, 40u);
  EXPECT_FALSE(form->Game().Calibrating);
}

// Start-up without a network: no news, empty links, nobody logged in, and the
// settings file written once the champions table has passed its check.
TEST_F(MainWindowTest, StartsOfflineWithTheFilesBesideTheProgram) {
  Settings() = ShippedSettings();  // a first start: a unique start is due
  Settings().CartridgeKind = 3;
  Words().LanguageIndex = 1;
  Settings().PlayerName = "Борис";
  WriteBytes(folder + kSettingsFileName, SettingsFileBytes());
  Settings() = DefaultSettings();
  Words() = {};

  Open();
  EXPECT_TRUE(errors.isEmpty());
  EXPECT_TRUE(notices.isEmpty());
  EXPECT_EQ(Words().LanguageIndex, 1);
  EXPECT_EQ(Settings().CartridgeKind, 3);
  EXPECT_EQ(Settings().PlayerName, "Борис");
  EXPECT_EQ(form->NewGameButton()->text(), "Новая игра");
  EXPECT_EQ(form->windowTitle(), "Велри");
  EXPECT_EQ(club::ClubSession().ClubState, 1);
  EXPECT_TRUE(Main().ApkLink.isEmpty());
  EXPECT_TRUE(Main().StoreLink.isEmpty());
  EXPECT_EQ(Champions().DistributionLabel, "VEL");
  // The unique start could not be reported: it is tried again next time.
  EXPECT_FALSE(Settings().UniqueStart);
  EXPECT_FALSE(Settings().Liked);
  EXPECT_EQ(ReadBytes(folder + kSettingsFileName), SettingsFileBytes());
}

TEST_F(MainWindowTest, NewsFileDecidesTheNoticeAndTheLinks) {
  struct Case {
    const char* body;  // nullptr: the fetch fails
    int notices;
    const char* apk;
  };
  const Case cases[] = {
      {"NewsVellory2.1#Y#Line one#Line two#https://vellory.example/news#3#"
       "DownLoad_Link_Vellory#https://vellory.example/get/game.apk#",
       1, "https://vellory.example/get/game.apk"},
      {"NewsVellory2.1#N#Line one#Line two#Line three#3#DownLoad_Link_Vellory#https://a.example/x.apk#", 0,
       "https://a.example/x.apk"},
      {nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    Main() = MainState{};
    notices.clear();
    services.FetchNews = [&c]() -> std::optional<QByteArray> {
      if (!c.body) return std::nullopt;
      return QByteArray(c.body);
    };
    Open();
    EXPECT_EQ(notices.size(), c.notices) << c.body;
    if (c.notices) {
      EXPECT_EQ(notices[0], "Line one|Line two|https://vellory.example/news");
    }
    EXPECT_EQ(Main().ApkLink, c.apk);
    form.reset();
  }
}

TEST_F(MainWindowTest, BadChampionsTableStopsTheStartUp) {
  QByteArray tampered = ShippedChampionsTable();
  tampered[3] = tampered[3] == 'x' ? 'y' : 'x';  // a character of the first name
  struct Case {
    const char* what;
    std::optional<QByteArray> table;  // nothing: no file at all
    const char* message;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "Can`t find file \""},
      {"tampered", tampered, "Invalid file \""},
  };
  for (const Case& c : cases) {
    errors.clear();
    Main() = MainState{};
    Settings() = DefaultSettings();
    QFile::remove(folder + kChampionsFileName);
    QFile::remove(folder + kSettingsFileName);
    if (c.table) WriteBytes(folder + kChampionsFileName, *c.table);
    Open();
    ASSERT_EQ(errors.size(), 1) << c.what;
    EXPECT_TRUE(errors[0].startsWith(c.message)) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith("Vellory.clb\"!")) << errors[0].toStdString();
    EXPECT_FALSE(form->isVisible()) << c.what;  // the window closed
    // Nothing more of the start-up ran: the menu's texts were never applied.
    EXPECT_TRUE(form->NewGameButton()->text().isEmpty()) << c.what;
    form.reset();
    // Closing still writes the settings, as every shutdown does.
    EXPECT_TRUE(QFile::exists(folder + kSettingsFileName)) << c.what;
  }
}

TEST_F(MainWindowTest, MakersOwnCopyWritesNoSettingsAtStartUp) {
  const QByteArray table = BuildChampionsTable({{"Maker", 1500}}, "VC maker's copy line of the table",
                                               std::string("123456") + "DEV" + "X");
  WriteBytes(folder + kChampionsFileName, table);
  Open();
  EXPECT_TRUE(errors.isEmpty());
  EXPECT_EQ(Champions().DistributionLabel, "DEV");
  EXPECT_FALSE(QFile::exists(folder + kSettingsFileName));
  EXPECT_TRUE(Settings().UniqueStart);  // no start was reported
  form.reset();
  EXPECT_TRUE(QFile::exists(folder + kSettingsFileName));  // the shutdown's write
}

// A score of 1500 with Ordinary cartridges: the reward window, one jingle
// after it, the name window and the table's new first entry, all of it kept
// in the files when the program ends.
TEST_F(MainWindowTest, GoodGameEarnsCartridgesAndAPlaceInTheTable) {
  Settings().PlayerName = "Bob";
  WriteBytes(folder + kSettingsFileName, SettingsFileBytes());
  Open();
  QStringList order;
  form->Hooks().OnCartridgeReward = [&] { order << "reward"; effects << "reward window"; };
  StartGame();
  FinishGame(1500);

  EXPECT_EQ(Settings().CartridgeKind, 2);  // one step only
  EXPECT_EQ(effects.filter("MWin").size(), 1);
  EXPECT_LT(effects.indexOf("reward window"), effects.indexOf("MWin"));
  EXPECT_EQ(offeredNames, QStringList{"Bob"});
  EXPECT_EQ(Settings().PlayerName, "Ann");
  const auto rows = ReadChampionRows(folder + kChampionsFileName);
  EXPECT_EQ(rows[0].name.trimmed(), "Ann");
  EXPECT_EQ(rows[0].score, 1500);
  EXPECT_EQ(CheckChampions(folder + kChampionsFileName), ChampionsStatus::Ok);
  EXPECT_TRUE(errors.isEmpty());

  form.reset();
  Settings() = DefaultSettings();
  ASSERT_TRUE(ReadSettingsFile(folder + kSettingsFileName, Unreachable));
  EXPECT_EQ(Settings().CartridgeKind, 2);
  EXPECT_EQ(Settings().PlayerName, "Ann");
}

TEST_F(MainWindowTest, ChampionsEntryAloneStillPlaysTheJingle) {
  Settings().CartridgeKind = 4;  // nothing left to earn
  WriteBytes(folder + kSettingsFileName, SettingsFileBytes());
  Open();
  StartGame();
  const auto before = LowestScore(folder + kChampionsFileName);
  ASSERT_TRUE(before);
  FinishGame(before->lowest);  // equal to the tenth: enters at place 10 or above
  EXPECT_EQ(effects.filter("MWin").size(), 1);
  EXPECT_EQ(offeredNames.size(), 1);
  EXPECT_EQ(ReadChampionRows(folder + kChampionsFileName)[9].name.trimmed(), "Ann");
}

TEST_F(MainWindowTest, ReadOnlyTableWarnsAndKeepsItsEntries) {
  ASSERT_TRUE(platform::SetReadOnly(folder + kChampionsFileName, true));
  const QByteArray shipped = ReadBytes(folder + kChampionsFileName);
  Open();
  ASSERT_EQ(errors.size(), 1);  // the start-up check's warning
  EXPECT_TRUE(errors[0].contains("has invalid attributes!"));
  EXPECT_TRUE(form->isVisible());
  StartGame();
  FinishGame(1400);
  EXPECT_EQ(errors.size(), 2);  // the warning again at the end of the game
  EXPECT_EQ(offeredNames.size(), 1);
  EXPECT_EQ(ReadBytes(folder + kChampionsFileName), shipped);
  platform::SetReadOnly(folder + kChampionsFileName, false);
}

TEST_F(MainWindowTest, TableAlteredDuringTheGameClosesTheWindow) {
  Open();
  StartGame();
  QByteArray table = ReadBytes(folder + kChampionsFileName);
  table[1] = table[1] == 'q' ? 'r' : 'q';
  WriteBytes(folder + kChampionsFileName, table);
  FinishGame(1400);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith("Invalid file"));
  EXPECT_TRUE(offeredNames.isEmpty());
  EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindowTest, PackageAndTournamentIconsWithoutTheServer) {
  Open();
  ClickAt(form.get(), QPoint(480, 270));
  QStringList offered;
  form->Hooks().OnSaveDialog = [&](const QString& file, const QString& filter, const QString& where) {
    offered << file << filter << where;
    return QString();  // the player cancels: nothing is fetched
  };
  ClickAt(form.get(), QPoint(12 + 24, 60 + 24));
  EXPECT_TRUE(offered.isEmpty());
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0], "\"Vellory\" in Apk are temporarily unavailable!||");

  struct Case {
    const char* link;
    QStringList offered;
  };
  const Case cases[] = {
      {"https://vellory.example/get/game.apk", {"game.apk", "apk (*.apk)", folder}},
      {"https://vellory.example/get/latest", {"latest", "", folder}},  // the host's dot is no extension
  };
  for (const Case& c : cases) {
    offered.clear();
    Main().ApkLink = c.link;
    ClickAt(form.get(), QPoint(12 + 24, 60 + 24));
    EXPECT_EQ(offered, c.offered) << c.link;
  }
  EXPECT_EQ(notices.size(), 1);
  EXPECT_FALSE(QFile::exists(folder + "game.apk"));

  // The paths file could not be read: the tournament stays closed.
  ClickAt(form.get(), QPoint(846 + 24, 60 + 24));
  EXPECT_EQ(messages, QStringList{"World Top Ten Tournament is temporarily unavailable"});
}

// Two switches from the options window's flag bring back every text and
// picture of the menu and of the options window.
TEST_F(MainWindowTest, TwoLanguageSwitchesRestoreEveryLabel) {
  MenuWindows windows;
  Open(&windows);
  ClickAt(form.get(), QPoint(480, 270));
  // The menu's figures play through once after it shows: held still, the
  // pictures compared below change with the language alone, however slowly
  // the test runs.
  for (auto* figure : form->findChildren<platform::GifPlayer*>()) figure->Stop();
  form->ApplyLanguage();
  QApplication::processEvents();
  const QImage menu = form->grab().toImage();
  const QImage options = windows.options->grab().toImage();
  const QString title = form->windowTitle(), optionsTitle = windows.options->windowTitle();

  QTest::mouseClick(windows.options->Image1, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Words().LanguageIndex, 1);
  EXPECT_EQ(form->NewGameButton()->text(), "Новая игра");
  EXPECT_EQ(form->windowTitle(), "Велри");
  EXPECT_NE(windows.options->windowTitle(), optionsTitle);
  EXPECT_NE(form->grab().toImage(), menu);
  EXPECT_NE(windows.options->grab().toImage(), options);

  QTest::mouseClick(windows.options->Image1, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Words().LanguageIndex, 0);
  EXPECT_EQ(form->windowTitle(), title);
  EXPECT_EQ(windows.options->windowTitle(), optionsTitle);
  EXPECT_EQ(form->grab().toImage(), menu);
  EXPECT_EQ(windows.options->grab().toImage(), options);
}

// Faults a new player met: a stale music file of another account, the focus
// after a game, the game clock, the seed and the window's place.
TEST_F(MainWindowTest, MusicPlaysWhateverHoldsItsNameInTheSharedTemporaryFolder) {
  // A folder can be written by nobody, root included: it stands for another
  // account's file of that name.
  const QString squat = platform::TempFolder() + platform::Audio::MusicFileName();
  ASSERT_TRUE(QDir().mkpath(squat));
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  qunsetenv("XDG_RUNTIME_DIR");
  Open();
  qputenv("XDG_RUNTIME_DIR", runtime);
  const QString music = form->AudioOut().MusicFile();
  ASSERT_FALSE(music.isEmpty());
  EXPECT_TRUE(QFileInfo(music).isFile());
  EXPECT_NE(QFileInfo(music).absolutePath() + "/", platform::TempFolder());
  EXPECT_EQ(QFileInfo(QFileInfo(music).absolutePath()).permissions() &
                (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
  QDir().rmdir(squat);
}

TEST_F(MainWindowTest, AfterAGameTheKeyboardStartsTheNextOne) {
  Open();
  StartGame();
  FinishGame(1000);
  ASSERT_TRUE(Main().MenuShown);
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form->NewGameButton()));
}

TEST_F(MainWindowTest, NewGameKeepsTheRunningClockSecond) {
  Open();
  ClickAt(form.get(), QPoint(480, 270));
  ASSERT_TRUE(form->GameClock().isActive());
  QTest::qWait(300);
  QTest::mouseClick(form->NewGameButton(), Qt::LeftButton);
  ASSERT_TRUE(Main().Playing);
  // Restarted, a full second would be left; the menu's second goes on.
  EXPECT_LE(form->GameClock().remainingTime(), 800);
}

TEST_F(MainWindowTest, EveryGameAndHelpClickDrawFromAFreshSeed) {
  Open();
  EXPECT_EQ(random.reseeds, 0);
  StartGame();
  EXPECT_EQ(random.reseeds, 1);
  FinishGame(1000);
  form->ImageHpClick();
  EXPECT_EQ(random.reseeds, 2);
  QTest::mouseClick(form->NewGameButton(), Qt::LeftButton);
  EXPECT_EQ(random.reseeds, 3);
}

TEST_F(MainWindowTest, WindowIsCentredOnTheDesktop) {
  Open();
  const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
  // Up to the frame's few pixels, which the platform adds once it shows the
  // window.
  const QPoint off = form->geometry().center() - desktop.center();
  EXPECT_LE(std::abs(off.x()), 4) << off.x();
  EXPECT_LE(std::abs(off.y()), 4) << off.y();
}

// The start-up against a server that accepts and never answers: the intro is
// up while the fetch still waits, a click on it waits for the start-up, and
// the window closes at once.
TEST_F(MainWindowTest, SilentServerHoldsNeitherTheIntroNorTheExit) {
  vellory::testing::TinyHttpServer silent({{"/news", vellory::testing::Silent()}});
  ASSERT_GT(silent.port(), 0);
  const AppConfig saved = Config();
  MutableConfig().NewsAddress = EncodeText(silent.Address("/news"), Config().NewsKey);
  services.FetchNews = nullptr;  // the built-in fetch
  form = std::make_unique<TForm1>(clock, random, services);
  form->Hooks().OnNotice = [this](const QString& a, const QString& b, const QString& c) { notices << (a + b + c); };
  form->show();
  for (int i = 0; i < 200 && silent.Connections() == 0; ++i) QTest::qWait(10);
  QApplication::processEvents();
  EXPECT_GE(silent.Connections(), 1);
  EXPECT_TRUE(form->IntroShown());
  EXPECT_FALSE(form->StartupFinished());
  ClickAt(form.get(), QPoint(480, 270));
  EXPECT_TRUE(form->IntroShown());  // the click waits for the start-up

  const auto start = std::chrono::steady_clock::now();
  form->close();
  form.reset();
  MutableConfig() = saved;
  // Aborted, not waited out: far below the fetch's own deadline.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(MainWindowTest, IntroClickDuringTheStartUpEntersTheMenuAfterIt) {
  std::atomic<bool> release{false};
  services.FetchNews = [&release]() -> std::optional<QByteArray> {
    for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return QByteArray("NewsVellory2.1#Y#Hello#World##3#");
  };
  form = std::make_unique<TForm1>(clock, random, services);
  form->Hooks().OnNotice = [this](const QString& a, const QString& b, const QString& c) { notices << (a + b + c); };
  form->show();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ClickAt(form.get(), QPoint(480, 270));
  EXPECT_TRUE(form->IntroShown());
  release = true;
  for (int i = 0; i < 500 && !form->StartupFinished(); ++i) QTest::qWait(10);
  ASSERT_TRUE(form->StartupFinished());
  // The news came first, then the menu the player asked for.
  EXPECT_EQ(notices, QStringList{"HelloWorld"});
  EXPECT_FALSE(form->IntroShown());
  EXPECT_TRUE(Main().MenuShown);
}

TEST_F(MainWindowTest, MSwitchesEverySoundOffAndOnWithAMarkOnTheMenu) {
  Open();
  ClickAt(form.get(), QPoint(480, 270));  // leaves the intro
  const QWidget* mark = form->findChild<QWidget*>("MuteMark");
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(form->Muted());
  EXPECT_TRUE(mark->isHidden());

  QTest::keyClick(form.get(), Qt::Key_M);
  EXPECT_TRUE(form->Muted());
  EXPECT_TRUE(form->AudioOut().Muted());
  EXPECT_TRUE(mark->isVisible());
  EXPECT_EQ(form->childAt(QPoint(36, 130)), mark);  // over the figure beside it

  // The mark belongs to the menu: a game hides it, its end shows it again,
  // and the sound stays off meanwhile.
  QTest::mouseClick(form->NewGameButton(), Qt::LeftButton);
  ASSERT_TRUE(Main().Playing);
  EXPECT_TRUE(mark->isHidden());
  EXPECT_TRUE(form->Muted());
  FinishGame(990);
  EXPECT_TRUE(mark->isVisible());

  QTest::keyClick(form.get(), Qt::Key_M);
  EXPECT_FALSE(form->Muted());
  EXPECT_TRUE(mark->isHidden());
}

TEST_F(MainWindowTest, StartedMutedShowsTheMarkOnceTheMenuIsUp) {
  Open();
  form->SetMuted(true);  // what --mute does
  const QWidget* mark = form->findChild<QWidget*>("MuteMark");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->isHidden());  // the intro covers the menu
  ClickAt(form.get(), QPoint(480, 270));
  EXPECT_TRUE(mark->isVisible());
  EXPECT_TRUE(form->AudioOut().Muted());
}

// The package downloads like a club request: the window keeps running its
// events, its title shows how far the download has come, and closing the
// window ends the download at once, leaving no file.
TEST_F(MainWindowTest, PackageDownloadRunsUnderTheWindowAndEndsWithIt) {
  Reply slow{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + std::string(100, 'P')};
  slow.trickleEveryMs = 20;  // the other 900 bytes would take 18 s
  TinyHttpServer server({{"/whole.apk", Answer(200, "package bytes")}, {"/slow.apk", slow}});
  ASSERT_GT(server.port(), 0);
  Open();
  ClickAt(form.get(), QPoint(480, 270));
  form->Hooks().OnSaveDialog = [&](const QString& file, const QString&, const QString& where) { return where + file; };
  const QString title = form->windowTitle();

  Main().ApkLink = QString::fromStdString(LocalUrl(server.port(), "/whole.apk"));
  ClickAt(form.get(), QPoint(12 + 24, 60 + 24));
  EXPECT_EQ(ReadBytes(folder + "whole.apk"), "package bytes");
  EXPECT_EQ(form->windowTitle(), title);

  Main().ApkLink = QString::fromStdString(LocalUrl(server.port(), "/slow.apk"));
  QStringList titles;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    titles << form->windowTitle();
    if (titles.size() == 10) form->close();
  });
  watch.start(50);
  const auto start = std::chrono::steady_clock::now();
  ClickAt(form.get(), QPoint(12 + 24, 60 + 24));
  watch.stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_GE(titles.size(), 10);  // the window's events ran during the download
  EXPECT_TRUE(titles.last().startsWith(title + " ")) << titles.last().toStdString();
  EXPECT_TRUE(titles.last().endsWith("%")) << titles.last().toStdString();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(QFile::exists(folder + "slow.apk"));
  EXPECT_EQ(QDir(folder).entryList({"slow.apk*"}, QDir::Files), QStringList{});
}
