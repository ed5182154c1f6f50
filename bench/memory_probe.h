// Where the game's memory goes, read from the kernel and from the objects
// that hold pictures: the figures bench_game prints for the menu, a game and
// the club window.
#pragma once

#include <QString>
#include <QTimer>
#include <cstddef>

namespace vellory {

class TForm1;

// A field of /proc/self/status ("VmRSS", "VmHWM") in MB; 0 when absent.
double StatusMb(const char* field);

struct MemoryFigures {
  double rssMb = 0;       // VmRSS: resident now
  double hwmMb = 0;       // VmHWM: the peak resident so far
  double heapMb = 0;      // malloc's bytes in use (arena and mmapped blocks)
  double picturesMb = 0;  // decoded pictures held (see PictureBytes)
  double embeddedMb = 0;  // pages of the embedded asset bundle resident
  double RestMb() const { return rssMb - picturesMb - embeddedMb; }
};

// Decoded pictures the program holds: the game's sprites and scene layers,
// the compositor's two frame bitmaps, the menu background and every GIF
// player's frames (the menu's figures and those of open windows).
size_t PictureBytes(const TForm1& form);
// Bytes of the embedded asset bundle whose pages are resident.
size_t EmbeddedBytesResident();

MemoryFigures ReadMemory(const TForm1& form);

// Samples the memory while a phase of the run lasts and keeps its peak.
class MemoryPhase {
 public:
  void Sample(const TForm1& form);
  const MemoryFigures& Peak() const { return peak_; }
  // "name_rss_mb=... name_hwm_mb=... name_pictures_mb=... ..."
  QString Line(const QString& name) const;

 private:
  MemoryFigures peak_;
};

// The memory of one run, phase by phase: the menu from `menuMs` after the
// start, then the club window opened over it at `clubMs` (as the menu's
// account icon opens it; with no club server it shows its not-connected
// state) and closed `clubOpenMs` later, then the game from `gameMs` on. The
// club window's picture is saved as club.png in `screenshots` when given.
class MemoryRun {
 public:
  MemoryRun(TForm1& form, int menuMs, int clubMs, int clubOpenMs, int gameMs, const QString& screenshots);
  // Three lines: "menu_rss_mb=...", "club_...", "game_...".
  QString Lines() const;

 private:
  void OpenClubWindow(int openMs, const QString& screenshots);

  TForm1& form_;
  MemoryPhase menu_, club_, game_;
  MemoryPhase* current_ = nullptr;
  bool clubOverran_ = false;
  QTimer sampler_;
};

}  // namespace vellory
