// Shared main of the test executables. VELLORY_TEST_APP selects what a test
// needs: 0 nothing, 1 a QApplication on the offscreen platform, 2 that plus
// the embedded assets.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#if VELLORY_TEST_APP >= 1
#include <QApplication>
#include "platform/assets/fonts.h"
#endif
#if VELLORY_TEST_APP >= 2
#include "platform/assets/resources.h"
#endif

int main(int argc, char** argv) {
  // ctest sets these too, but test discovery runs binaries without them.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  // Tests run as parallel processes, and the program's temporary files have
  // fixed names (the music's): each process gets a temporary folder of its own.
  QTemporaryDir tempFolder;
  if (tempFolder.isValid()) qputenv("TMPDIR", QFile::encodeName(tempFolder.path()));
  ::testing::InitGoogleTest(&argc, argv);
#if VELLORY_TEST_APP >= 1
  QApplication app(argc, argv);
  vellory::platform::InstallFontSubstitutions();
#endif
#if VELLORY_TEST_APP >= 2
  if (!vellory::platform::RegisterEmbeddedAssets()) return 1;
#endif
  return RUN_ALL_TESTS();
}
