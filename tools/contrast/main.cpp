// Reads every text that the program's windows draw over the menu backdrop,
// in both languages, and the game's rising points texts over the scene, and
// reports each one's contrast against the backdrop pixels beside it (or its
// outline):
//   vellory-contrast [--minimum R] [--shots DIR]
// Each window is drawn twice, over the real backdrop and over a stand-in
// (textcontrast.h). Exits 1 when a text reads below R (3 by default: the
// contrast for large bold text, which these texts are).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "app/mainwindow.h"
#include "app/mainstate.h"
#include "club/protocol/appconfig.h"
#include "club/session.h"
#include "clubui/clubrequests.h"
#include "clubui/worldtoptenwindow.h"
#include "clubui/worldsubmissionwindow.h"
#include "clubui/statisticswindow.h"
#include "controls/quzlabel.h"
#include "controls/quzsuperbutton.h"
#include "game/compositor.h"
#include "game/gameassets.h"
#include "game/rewardwindow.h"
#include "game/optionswindow.h"
#include "platform/assets/fonts.h"
#include "platform/assets/resources.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/widgets/gifplayer.h"
#include "shell/champions.h"
#include "shell/aboutwindow.h"
#include "shell/championswindow.h"
#include "shell/namewindow.h"
#include "shell/settings.h"
#include "shell/words.h"
#include "textcontrast.h"
#include "ui/draw.h"
#include "ui/windowwidgets.h"

namespace vellory {
namespace {

using contrast::TextArea;

// Draws the same choices in both drawings.
class FirstChoice final : public platform::Random {
 public:
  int Next(int) override { return 0; }
  double NextFloat() override { return 0; }
  void Reseed() override {}
};

struct Drawing {
  QImage picture;
  std::vector<TextArea> areas;
};

QString AreaName(const QWidget* w) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  else if (auto* quz = qobject_cast<const TQuzLabel*>(w)) text = quz->Caption();
  else if (auto* box = qobject_cast<const QAbstractButton*>(w)) text = box->text();
  const QString kind = QString::fromLatin1(w->metaObject()->className());
  return text.isEmpty() ? kind : kind + " \"" + text.left(40) + "\"";
}

// The window's picture and where its texts are: labels by their rectangles,
// pictures by the colours the drawing routines drew text in.
Drawing Draw(QWidget& window, const QSet<QRgb>& textColours) {
  for (auto* player : window.findChildren<platform::GifPlayer*>()) player->Stop();
  QApplication::processEvents();
  Drawing d;
  d.picture = window.grab().toImage();
  const QList<QRgb> colours(textColours.begin(), textColours.end());
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window)) continue;
    const QRect rect(w->mapTo(&window, QPoint(0, 0)), w->size());
    const bool label = qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    if (label) d.areas.push_back({AreaName(w), rect, {}});
    // The gradient label draws a shadow under its text: only the text colour
    // is text, unless the text itself is a gradient.
    else if (auto* quz = qobject_cast<TQuzLabel*>(w))
      d.areas.push_back({AreaName(w), rect, quz->Grad() ? QList<QRgb>{} : QList<QRgb>{quz->FontColor().rgb()}});
    else if (qobject_cast<TImageBox*>(w) && !colours.isEmpty()) d.areas.push_back({AreaName(w), rect, colours});
  }
  return d;
}

// Opens one window, with text colours recorded from its construction on.
using Opener = std::function<Drawing(const QImage& menuBackground)>;

// `make` builds the window over the backdrop; `setup` fills it before it shows.
template <typename Make, typename Setup>
Opener Opening(Make make, Setup setup) {
  return [make, setup](const QImage& menuBackground) {
    QSet<QRgb> colours;
    TextColourObserver() = [&](const QColor& c) { colours.insert(c.rgb()); };
    auto window = make(menuBackground);
    setup(*window);
    window->show();
    QApplication::processEvents();
    Drawing d = Draw(*window, colours);
    window->close();
    TextColourObserver() = nullptr;
    return d;
  };
}

template <typename Window, typename Setup>
Opener Small(Setup setup) {
  return Opening([](const QImage& menuBackground) { return std::make_unique<Window>(menuBackground); }, setup);
}

ChampionRows SampleChampions() {
  return {{{"Marlowe", 2140}, {"Quinn", 1985}, {"Juniper", 1870}, {"Tobias", 1722}, {"Rosalind", 1650},
           {"Wren", 1533}, {"Ezekiel", 1410}, {"Pip", 1297}, {"Incognito", 1105}, {"Odette", 980}}};
}

// The menu after a game, with its last-result line.
Drawing MenuAfterGame(const QImage&) {
  QSet<QRgb> colours;
  TextColourObserver() = [&](const QColor& c) { colours.insert(c.rgb()); };
  QTemporaryDir dir;
  const QString folder = dir.path() + "/";
  QFile table(folder + kChampionsFileName);
  if (table.open(QIODevice::WriteOnly)) table.write(ShippedChampionsTable());
  table.close();
  Main() = MainState{};
  Settings() = DefaultSettings();
  Form1Services services;
  services.Folder = folder;
  services.FetchNews = [] { return std::optional<QByteArray>(); };
  services.FetchPaths = [] { return std::optional<QByteArray>(); };
  services.PlainMessage = [](const QString&) {};
  platform::SystemClock clock;
  FirstChoice random;
  Drawing d;
  {
    MainWindowHooks hooks;
    hooks.OnErrorDialog = [](const QString&) {};
    hooks.OnNotice = [](const QString&, const QString&, const QString&) {};
    hooks.OnNameEntry = [](const QString&) { return QString("Ann"); };
    TForm1 form(clock, random, services, hooks);
    form.show();
    for (int i = 0; i < 500 && !form.StartupFinished(); ++i) QTest::qWait(10);
    QWidget* intro = form.childAt(480, 270);
    if (intro) QTest::mouseClick(intro, Qt::LeftButton, {}, intro->mapFrom(&form, QPoint(480, 270)));
    QTest::mouseClick(form.NewGameButton(), Qt::LeftButton);
    form.Game().Score = 1234;
    for (int i = 0; i < 31; ++i) form.Timer1Timer();
    d = Draw(form, colours);
  }
  TextColourObserver() = nullptr;
  return d;
}

const std::map<QString, Opener>& Windows() {
  static const std::map<QString, Opener> windows = {
      {"menu", MenuAfterGame},
      {"name", Small<TFormName>([](TFormName& w) { w.Edit1->setText("Marlowe"); })},
      {"champions", Small<TFormCh>([](TFormCh& w) { w.SetRows(SampleChampions()); })},
      {"options", Small<TFormOpt>([](TFormOpt& w) {
         w.SetCartridgeKind(3);
         w.ApplyLanguage();
       })},
      {"reward", Small<TFormBullet>([](TFormBullet& w) { w.SetCartridgeKind(3); })},
      {"about", Opening(
                    [](const QImage& menuBackground) {
                      static FirstChoice random;
                      return std::make_unique<TFormAbout>(menuBackground, nullptr, &random);
                    },
                    [](TFormAbout&) {})},
      {"world-top-ten", Small<TFormServerRead>([](TFormServerRead&) {})},
      {"world-top-ten-send", Small<TFormServerWrite>([](TFormServerWrite&) {
         club::ClubSession().WorldScore = 1650;
         club::ClubSession().WorldPlace = -1;
       })},
      {"statistics", Small<TFStat>([](TFStat&) {})},
  };
  return windows;
}

// Every window in both languages, over whatever "BGMenu" is now.
std::map<QString, Drawing> DrawAll() {
  std::map<QString, Drawing> all;
  for (uint8_t language : {0, 1}) {
    for (const auto& [name, open] : Windows()) {
      Words() = {};
      Words().LanguageIndex = language;
      club::ResetClubSession();
      QImage menuBackground;
      LoadJpegResource("BGMenu", menuBackground);
      all[name + (language ? "-ru" : "-en")] = open(menuBackground);
    }
  }
  return all;
}

// Where kills leave their points on the scene: on the grass of the far shore
// (the deer) and on the lake (the fish, the canoe, the duck).
struct PointsSpot {
  const char* name;
  int points;
  QPoint at;
};
constexpr PointsSpot kPointsSpots[] = {
    {"points on grass", 80, {700, 298}},
    {"points on water", 60, {620, 400}},
    {"points on water, near", 80, {300, 470}},
};

// The scene a game shows between targets: background, forest, the lake's
// first frame and the foreground.
QImage ComposedScene() {
  GameAssets assets;
  if (!assets.LoadBackgrounds()) return {};
  SceneCompositor scene(assets);
  scene.DrawBackground();
  scene.DrawForest();
  scene.DrawLayer(1);
  scene.DrawForeground();
  return scene.FrameBitmap().copy();
}

// Each spot's points text over the scene and over its stand-in: the number
// reads against the scene or its own outline, whichever lies beside it.
std::map<QString, std::pair<Drawing, QImage>> PointsOverScene() {
  std::map<QString, std::pair<Drawing, QImage>> all;
  const QImage scene = ComposedScene();
  if (scene.isNull()) return all;
  const QImage standIn = contrast::StandInBackdrop(scene).convertToFormat(scene.format());
  for (const PointsSpot& spot : kPointsSpots) {
    const QImage text = DrawPointsText(spot.points);
    const QPoint corner = spot.at - QPoint(kPointsTextMargin, kPointsTextMargin);
    QImage over = scene.copy(), under = standIn.copy();
    for (QImage* picture : {&over, &under}) QPainter(picture).drawImage(corner, text);
    const QRect area(corner, text.size());
    Drawing d{over.copy(area.adjusted(-20, -20, 20, 20)), {}};
    d.areas.push_back({spot.name, QRect(QPoint(20, 20), area.size()), {ToQColor(kPointsColour).rgb()}, {kPointsOutline}});
    all[QString("game ") + spot.name] = {d, under.copy(area.adjusted(-20, -20, 20, 20))};
  }
  return all;
}

}  // namespace
}  // namespace vellory

int main(int argc, char** argv) {
  using namespace vellory;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  platform::InstallFontSubstitutions();
  if (!platform::RegisterEmbeddedAssets()) {
    std::fprintf(stderr, "vellory-contrast: the resources are missing\n");
    return 2;
  }
  const QStringList args = app.arguments();
  double minimum = 3.0;
  QString shots;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--minimum" && i + 1 < args.size()) minimum = args[++i].toDouble();
    else if (args[i] == "--shots" && i + 1 < args.size()) shots = args[++i];
    else {
      std::fprintf(stderr, "usage: vellory-contrast [--minimum R] [--shots DIR]\n");
      return 2;
    }
  }
  // No club: requests are refused before any connection.
  ClubWindowsUi() = {};
  ClubWindowsUi().Addresses = [] { return club::ClubAddresses{}; };
  ClubWindowsUi().Message = [](QWidget*, const QString&, const QString&) {};
  ClubWindowsUi().PlainMessage = [](QWidget*, const QString&) {};

  const auto real = DrawAll();
  QImage backdrop;
  LoadJpegResource("BGMenu", backdrop);
  QTemporaryDir scratch;
  const QString standIn = scratch.path() + "/stand-in.jpg";
  if (backdrop.isNull() || !contrast::StandInBackdrop(backdrop).save(standIn, "JPEG", 100)) {
    std::fprintf(stderr, "vellory-contrast: cannot write the stand-in backdrop\n");
    return 2;
  }
  platform::RedirectResource("BGMenu", standIn);
  const auto contrasting = DrawAll();
  platform::RedirectResource("BGMenu", {});

  int failures = 0, readings = 0;
  double worst = 99;
  auto report = [&](const QString& name, const Drawing& drawing, const QImage& overStandIn) {
    if (!shots.isEmpty()) drawing.picture.save(QDir(shots).filePath(QString(name).replace(' ', '-') + ".png"));
    for (const auto& r : contrast::MeasureTexts(drawing.picture, overStandIn, drawing.areas)) {
      ++readings;
      worst = std::min(worst, r.ratio);
      const bool low = r.ratio < minimum;
      failures += low;
      std::printf("%-22s #%06X %6.2f  %4d,%-4d %4dx%-4d  %s%s\n", qPrintable(name), r.colour & 0xFFFFFF, r.ratio,
                  r.box.x(), r.box.y(), r.box.width(), r.box.height(), qPrintable(r.name), low ? "  LOW" : "");
    }
  };
  std::printf("%-22s %-8s %6s  %-22s %s\n", "window", "colour", "ratio", "where", "text");
  for (const auto& [name, drawing] : real) report(name, drawing, contrasting.at(name).picture);
  for (const auto& [name, drawings] : PointsOverScene()) report(name, drawings.first, drawings.second);
  std::printf("%d texts over the backdrop, worst %.2f : 1, %d below %.1f : 1\n", readings, worst, failures, minimum);
  return failures ? 1 : 0;
}
