// The cursor file's bytes as they lie on disk. Besides the sanitizers'
// checks: a picture read is a real one of a cursor's size.
#include <QByteArray>
#include <QCoreApplication>
#include <cstdint>

#include "platform/assets/cursorfile.h"
#include "require.h"

using vellory::fuzz::Require;

// Qt finds its picture readers through the application object.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (const auto picture = vellory::platform::ReadCursorData(bytes)) {
    Require(!picture->image.isNull(), "a picture was read");
    Require(picture->image.width() <= 256 && picture->image.height() <= 256, "a cursor is at most 256 x 256");
    Require(picture->hotSpot.x() >= 0 && picture->hotSpot.x() <= 0xFFFF && picture->hotSpot.y() >= 0 &&
                picture->hotSpot.y() <= 0xFFFF,
            "the hot spot is two 16-bit numbers");
  }
  return 0;
}
