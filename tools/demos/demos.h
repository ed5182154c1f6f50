// The demos of vellory-demos, each run inside a QApplication whose resources
// and settings are loaded; each returns the program's exit code.
#pragma once

#include <QString>

namespace vellory {

// With a file, saves the window's picture there and quits.
int RunControlsDemo(const QString& screenshot);
// With a folder, saves each window in both languages there and quits.
int RunWindowsDemo(const QString& screenshotDir);
// Over a club server on 127.0.0.1:port; with a folder, saves every club
// window and tab there and quits.
int RunClubDemo(int port, const QString& photoDir, const QString& screenshotDir);

}  // namespace vellory
