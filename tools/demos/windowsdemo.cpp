// The small windows of the game, for people to look at.
//   vellory-demos --windows                      opens each window in turn
//   vellory-demos --windows --screenshot-dir D   saves each window's picture, in
//                                                both languages, under D and quits
#include <QApplication>
#include <QDir>
#include <QImage>
#include <cstdio>

#include "demos.h"

#include "ui/draw.h"
#include "game/rewardwindow.h"
#include "game/optionswindow.h"
#include "shell/aboutwindow.h"
#include "shell/championswindow.h"
#include "ui/noticewindow.h"
#include "shell/namewindow.h"
#include "shell/words.h"

namespace vellory {
namespace {

ChampionRows SampleChampions() {
  return {{{"Marlowe", 2140},
           {"Quinn", 1985},
           {"Juniper", 1870},
           {"Tobias", 1722},
           {"Rosalind", 1650},
           {"Wren", 1533},
           {"Ezekiel", 1410},
           {"Pip", 1297},
           {"Incognito", 1105},
           {"Odette", 980}}};
}

// The name becomes the first part of the picture's file name; the window is borrowed, not owned.
struct Shot {
  const char* name;
  QDialog* window;
};

}  // namespace

int RunWindowsDemo(const QString& screenshotDir) {
  QImage menuBackground;
  LoadJpegResource("BGMenu", menuBackground);

  // The windows are declared after the picture, so they are destroyed before it.
  TFormName name(menuBackground);
  TFormCh champions(menuBackground);
  champions.SetRows(SampleChampions());
  TFormOpt options(menuBackground);
  options.SetCartridgeKind(3);
  TFormBullet reward(menuBackground);
  reward.SetCartridgeKind(3);
  TFormAbout about(menuBackground);

  // Each exec blocks until its window is closed, so the windows come one at a time and no event
  // loop of the application is needed.
  if (screenshotDir.isEmpty()) {
    options.ApplyLanguage();
    champions.exec();
    options.exec();
    reward.exec();
    about.exec();
    name.Execute("Marlowe");
    ShowNotice(nullptr, "Could not connect to server!", "Repeat?", "https://vellory.example.org");
    return 0;
  }

  const QDir dir(screenshotDir);
  int rc = 0;
  for (uint8_t language : {0, 1}) {
    // The language is set before any Text call of this pass. The two notices are built anew in
    // each pass to pick up its words, while the other windows are reused.
    Words().LanguageIndex = language;
    options.ApplyLanguage();
    name.Edit1->setText("Marlowe");
    TFormLink notice(Text(wCouldNotConnect), Text(wRepeat), "https://vellory.example.org/news");
    TFormLink wide(Text(wAddCommentWhenPaying), "", "");
    const Shot shots[] = {{"champions", &champions}, {"options", &options}, {"reward", &reward},
                          {"about", &about},         {"name", &name},       {"notice", &notice},
                          {"notice-wide", &wide}};
    for (const Shot& shot : shots) {
      shot.window->show();
      // Handles the events that show() has queued, so that the window is laid out before its
      // picture is taken.
      QApplication::processEvents();
      // The options window in language 1 goes to options-ru.png.
      const QString file =
          dir.filePath(QString("%1-%2.png").arg(shot.name, language ? "ru" : "en"));
      // A failed save is reported and turns the exit code to 1, but the remaining pictures are
      // still attempted.
      if (!shot.window->grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        rc = 1;
      }
      shot.window->close();
    }
  }
  return rc;
}

}  // namespace vellory
