// Encoders from pictures and sample buffers to the files the game embeds.
// Every encoder is deterministic: the same input gives the same bytes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

namespace vellory::assets {

struct Frame {
  QImage image;      // ARGB32; alpha below 128 counts as transparent in a GIF
  int delayCs = 10;  // GIF frame delay in 1/100 s
};

struct Sound {
  std::vector<float> samples;  // interleaved, -1..1
  int channels = 1;
  int rate = 44100;
};

QByteArray EncodePng(const QImage& image);
QByteArray EncodeJpeg(const QImage& image, int quality = 92);
// One frame gives a still GIF; more give an animation that plays once, or
// repeats for ever with `loop`.
QByteArray EncodeGif(const std::vector<Frame>& frames, bool loop = false);
QByteArray EncodeMp3(const Sound& sound, int kbps = 128);
QByteArray EncodeWav(const Sound& sound);
// A Windows cursor file with one 32-bit image and its hot spot.
QByteArray EncodeCursor(const QImage& image, int hotX, int hotY);

}  // namespace vellory::assets
