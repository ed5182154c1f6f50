/*
 * Turns drawn images and synthesised samples into the bytes of finished PNG, JPEG, GIF, MP3, WAV
 * and cursor files, all in memory. PNG and JPEG go through Qt, GIF through giflib after a colour
 * reduction of its own, MP3 through LAME, while WAV and cursor files are put together byte by
 * byte. The GIF path runs from EncodeGif through Quantise, which calls MedianCut only when a frame
 * has too many colours. Encoder failures that are detected are thrown as std::runtime_error.
 * Colour lists are sorted wherever hash order could leak into the result, so equal input gives
 * equal bytes and unchanged files are not rewritten.
 */
#include "writers.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include <gif_lib.h>
#include <lame.h>

namespace vellory::assets {
namespace {

// A quality of -1 selects Qt's default for the format.
QByteArray SaveWithQt(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format, quality)) throw std::runtime_error("image encoding failed");
  return bytes;
}

// ---- GIF colour reduction: median cut over the opaque pixels of one frame.

struct Box {
  // Colours are distinct within a box and across boxes, because they start as the keys of one
  // histogram and are only ever divided up.
  std::vector<std::pair<QRgb, int>> colours;  // colour and pixel count
};

int Channel(QRgb c, int ch) { return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c); }

// Starts with one box holding all colours and splits one box per pass until there are maxColours
// boxes or none can be split. The result may therefore be shorter than maxColours, and it is empty
// for an empty histogram.
std::vector<QRgb> MedianCut(const std::unordered_map<QRgb, int>& histogram, int maxColours) {
  std::vector<std::pair<QRgb, int>> all(histogram.begin(), histogram.end());
  std::sort(all.begin(), all.end());  // determinism: hash order is not fixed
  std::vector<Box> boxes{{std::move(all)}};
  while (static_cast<int>(boxes.size()) < maxColours) {
    // Split the box with the widest channel range, weighted by its pixel count.
    int best = -1, bestChannel = 0;
    long long bestScore = 0;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
      const auto& cs = boxes[i].colours;
      // A box with a single colour cannot be split, however many pixels it covers.
      if (cs.size() < 2) continue;
      long long pixels = 0;
      for (auto& [c, n] : cs) pixels += n;
      for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (auto& [c, n] : cs) { lo = std::min(lo, Channel(c, ch)); hi = std::max(hi, Channel(c, ch)); }
        // Squared range times a damped pixel count. A range of 100 over 100 pixels scores 10000 *
        // 11 = 110000, while a range of 50 over 10000 pixels scores 2500 * 101 = 252500 and is
        // split first.
        long long score = static_cast<long long>(hi - lo) * (hi - lo) * static_cast<long long>(std::sqrt(double(pixels)) + 1);
        // The strict comparison lets the earliest box and channel win a tie, which keeps the
        // choice repeatable.
        if (score > bestScore) { bestScore = score; best = i; bestChannel = ch; }
      }
    }
    // Two different opaque colours differ in some channel and score above 0, so this means that no
    // box has more than one colour left.
    if (best < 0) break;
    auto cs = std::move(boxes[best].colours);
    std::sort(cs.begin(), cs.end(), [&](auto& a, auto& b) {
      int ca = Channel(a.first, bestChannel), cb = Channel(b.first, bestChannel);
      // Falling back to the whole colour value leaves no ties, so the order does not depend on how
      // std::sort treats equal elements.
      return ca != cb ? ca < cb : a.first < b.first;
    });
    long long total = 0;
    for (auto& [c, n] : cs) total += n;
    long long acc = 0;
    size_t cut = 1;
    // Cuts after the colour at which half of the pixels is reached, but never after the last one,
    // so both halves hold at least one colour. Counts 5, 1, 1, 1 split after the first colour;
    // counts 1, 1, 6 split after the second.
    for (size_t i = 0; i + 1 < cs.size(); ++i) {
      acc += cs[i].second;
      cut = i + 1;
      if (acc * 2 >= total) break;
    }
    Box a{{cs.begin(), cs.begin() + static_cast<long>(cut)}};
    Box b{{cs.begin() + static_cast<long>(cut), cs.end()}};
    // The first half takes the place of the box emptied by the move above, so each pass adds
    // exactly one box.
    boxes[best] = std::move(a);
    boxes.push_back(std::move(b));
  }
  std::vector<QRgb> palette;
  // Each box becomes the mean of its colours weighted by pixel count: red 10 on three pixels and
  // red 20 on one give 12.5, rounded to 13.
  for (auto& box : boxes) {
    double r = 0, g = 0, bl = 0, n = 0;
    for (auto& [c, k] : box.colours) { r += qRed(c) * k; g += qGreen(c) * k; bl += qBlue(c) * k; n += k; }
    if (n > 0) palette.push_back(qRgb(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(bl / n))));
  }
  return palette;
}

struct IndexedFrame {
  std::vector<GifByteType> pixels;
  std::vector<GifColorType> colours;  // padded to a power of two; last index transparent
  // The slot straight after the real colours, or -1 if the frame has no transparent pixel. Padding
  // may follow it: 5 colours plus transparency need 6 slots, so the table has 8 and this index is
  // 5.
  int transparentIndex = -1;
};

// Gives one frame its own palette of at most 256 entries and maps each pixel to an index, in rows
// from the top without padding.
IndexedFrame Quantise(const QImage& source) {
  const QImage img = source.convertToFormat(QImage::Format_ARGB32);
  std::unordered_map<QRgb, int> histogram;
  bool anyTransparent = false;
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // GIF has no partial transparency, so alpha below 128 becomes fully transparent and the rest
      // fully opaque. Forcing the alpha bits makes shades that differ only in alpha count as one
      // colour.
      if (qAlpha(line[x]) < 128) anyTransparent = true;
      else ++histogram[line[x] | 0xff000000u];
    }
  }
  // One of the 256 possible indices is kept free for transparency when the frame needs it.
  const int maxColours = anyTransparent ? 255 : 256;
  std::vector<QRgb> palette;
  // With few enough colours the palette holds them exactly and no colour changes; sorting removes
  // the hash order.
  if (static_cast<int>(histogram.size()) <= maxColours) {
    for (auto& [c, n] : histogram) palette.push_back(c);
    std::sort(palette.begin(), palette.end());
  } else {
    palette = MedianCut(histogram, maxColours);
  }
  // Happens when no pixel is opaque. The table then has black at 0 and the transparent index at 1.
  if (palette.empty()) palette.push_back(qRgb(0, 0, 0));

  IndexedFrame out;
  int used = static_cast<int>(palette.size()) + (anyTransparent ? 1 : 0);
  // giflib accepts only colour tables whose size is a power of two: 201 used slots give a table of
  // 256.
  int size = 2;
  while (size < used) size *= 2;
  out.colours.assign(size, GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.size(); ++i)
    out.colours[i] = GifColorType{GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])), GifByteType(qBlue(palette[i]))};
  if (anyTransparent) out.transparentIndex = static_cast<int>(palette.size());

  // Remembers the answer per colour, so the search through the palette runs once for each distinct
  // colour and not for each pixel.
  std::unordered_map<QRgb, int> nearest;
  auto indexOf = [&](QRgb c) {
    auto it = nearest.find(c);
    if (it != nearest.end()) return it->second;
    int best = 0;
    long bestD = -1;
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
      long dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]), db = qBlue(c) - qBlue(palette[i]);
      // Weighted squared distance in which green counts most and blue least: a difference of 10
      // costs 400 in green, 300 in red and 200 in blue.
      long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (bestD < 0 || d < bestD) { bestD = d; best = i; }
    }
    nearest.emplace(c, best);
    return best;
  };
  out.pixels.resize(static_cast<size_t>(img.width()) * img.height());
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = line[x];
      out.pixels[static_cast<size_t>(y) * img.width() + x] =
          GifByteType(qAlpha(c) < 128 ? out.transparentIndex : indexOf(c | 0xff000000u));
    }
  }
  return out;
}

// Output callback for giflib. UserData is the QByteArray pointer given to EGifOpen, and returning
// the full length reports that everything was written.
int WriteToByteArray(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

}  // namespace

QByteArray EncodePng(const QImage& image) {
  return SaveWithQt(image.convertToFormat(QImage::Format_ARGB32), "PNG", -1);
}

QByteArray EncodeJpeg(const QImage& image, int quality) {
  // JPEG cannot store alpha, so the image is first brought into a format without it.
  return SaveWithQt(image.convertToFormat(QImage::Format_RGB32), "JPEG", quality);
}

// All frames must have the size of the first, since the screen, the image descriptors and the row
// offsets use its width and height. An empty list throws before giflib is opened.
QByteArray EncodeGif(const std::vector<Frame>& frames, bool loop) {
  if (frames.empty()) throw std::runtime_error("GIF without frames");
  QByteArray bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteToByteArray, &error);
  if (!gif) throw std::runtime_error("EGifOpen failed");
  // Selects GIF89a, which the extension blocks below need. It has to come before the screen
  // descriptor, because that call writes the version into the header.
  EGifSetGifVersion(gif, true);
  const int w = frames[0].image.width(), h = frames[0].image.height();
  // No global colour table is given; each frame brings its own.
  bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, nullptr) == GIF_OK;
  if (ok && loop && frames.size() > 1) {
    // The application extension that asks players to repeat (count 0 = for ever).
    const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType repeat[] = {1, 0, 0};
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof app, app) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof repeat, repeat) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
  }
  for (const Frame& f : frames) {
    // Leaves the loop without throwing, so that the file is still closed below.
    if (!ok) break;
    IndexedFrame q = Quantise(f.image);
    GraphicsControlBlock gcb{};
    // Each frame is cleared before the next is shown, so frames must be complete pictures and not
    // differences. The delay is in hundredths of a second.
    gcb.DisposalMode = frames.size() > 1 ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = frames.size() > 1 ? f.delayCs : 0;
    gcb.TransparentColor = q.transparentIndex < 0 ? NO_TRANSPARENT_COLOR : q.transparentIndex;
    GifByteType ext[4];
    const size_t extLen = EGifGCBToExtension(&gcb, ext);
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(q.colours.size()), q.colours.data());
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLen), ext) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, w, h, false, map) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
      ok = EGifPutLine(gif, q.pixels.data() + static_cast<size_t>(y) * w, w) == GIF_OK;
    // giflib keeps its own copy of the map, so this one is freed whether or not the writes
    // succeeded.
    GifFreeMapObject(map);
  }
  // Closing writes the trailer and releases the encoder, so it runs after a failure too, and bytes
  // is complete only afterwards.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  if (!ok) throw std::runtime_error("GIF encoding failed");
  return bytes;
}

QByteArray EncodeMp3(const Sound& sound, int kbps) {
  lame_global_flags* gf = lame_init();
  lame_set_in_samplerate(gf, sound.rate);
  // The same rate on both sides keeps LAME from choosing a lower output rate to suit the bit rate.
  lame_set_out_samplerate(gf, sound.rate);
  lame_set_num_channels(gf, sound.channels);
  lame_set_mode(gf, sound.channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(gf, kbps);
  lame_set_quality(gf, 2);
  lame_set_bWriteVbrTag(gf, 1);  // the tag tells decoders the encoder delay and padding
  if (lame_init_params(gf) < 0) { lame_close(gf); throw std::runtime_error("lame_init_params failed"); }

  // Counts samples per channel, as LAME expects: 88200 interleaved stereo values are 44100 frames.
  const int frames = static_cast<int>(sound.samples.size()) / sound.channels;
  // LAME's worst-case size, doubled: 44100 frames give (55125 + 7200) * 2 = 124650 bytes.
  std::vector<unsigned char> out(static_cast<size_t>(1.25 * frames + 7200) * 2);
  int n;
  if (sound.channels == 1)
    n = lame_encode_buffer_ieee_float(gf, sound.samples.data(), nullptr, frames, out.data(), static_cast<int>(out.size()));
  else
    n = lame_encode_buffer_interleaved_ieee_float(gf, sound.samples.data(), frames, out.data(), static_cast<int>(out.size()));
  if (n < 0) { lame_close(gf); throw std::runtime_error("lame encoding failed"); }
  QByteArray bytes(reinterpret_cast<const char*>(out.data()), n);
  // LAME holds back samples until a frame is full; flushing pads and emits the rest.
  n = lame_encode_flush(gf, out.data(), static_cast<int>(out.size()));
  if (n > 0) bytes.append(reinterpret_cast<const char*>(out.data()), n);

  unsigned char tag[2880];
  // LAME reserved the first frame of the stream for this tag. Its final contents are known only
  // after the flush, and it must be fetched before lame_close; it then overwrites the reserved
  // frame.
  const size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
  if (tagSize > 0 && tagSize <= static_cast<size_t>(bytes.size()))
    std::memcpy(bytes.data(), tag, tagSize);
  lame_close(gf);
  return bytes;
}

QByteArray EncodeWav(const Sound& sound) {
  QByteArray pcm;
  pcm.reserve(static_cast<qsizetype>(sound.samples.size() * 2));
  for (float s : sound.samples) {
    // Clamping keeps loud samples from wrapping round in 16 bits. A sample of 0.5 becomes 16384,
    // stored low byte first as 00 40, and -1 becomes -32767.
    const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    pcm.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
  }
  QByteArray out;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff)); };
  auto u16 = [&](uint16_t v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36, plus the samples.
  out.append("RIFF"); u32(36 + static_cast<uint32_t>(pcm.size())); out.append("WAVE");
  out.append("fmt "); u32(16); u16(1); u16(uint16_t(sound.channels)); u32(uint32_t(sound.rate));
  // Bytes per second, bytes per sample frame and bits per sample: 44100 Hz stereo gives 176400, 4
  // and 16.
  u32(uint32_t(sound.rate * sound.channels * 2)); u16(uint16_t(sound.channels * 2)); u16(16);
  out.append("data"); u32(static_cast<uint32_t>(pcm.size()));
  out.append(pcm);
  return out;
}

QByteArray EncodeCursor(const QImage& source, int hotX, int hotY) {
  const QImage img = source.convertToFormat(QImage::Format_ARGB32);
  const int w = img.width(), h = img.height();
  // Mask rows hold one bit per pixel, rounded up to 4 bytes: 32 pixels take 4 bytes, 33 take 8.
  const int maskStride = ((w + 31) / 32) * 4;
  // Bitmap header, colour pixels and mask: 40 + 4096 + 128 = 4264 for a 32 x 32 cursor.
  const uint32_t imageSize = 40 + static_cast<uint32_t>(w * h * 4 + maskStride * h);
  QByteArray out;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff)); };
  auto u16 = [&](uint16_t v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
  // Directory: reserved, type 2 (cursor), one image.
  u16(0); u16(2); u16(1);
  // One byte per side, so 256 is stored as 0, which the format reads as 256; larger sides do not
  // fit.
  out.append(char(w & 0xff)).append(char(h & 0xff)).append(char(0)).append(char(0));
  // The image starts at byte 22, after the 6-byte header and this one 16-byte entry.
  u16(uint16_t(hotX)); u16(uint16_t(hotY)); u32(imageSize); u32(22);
  // Bitmap header: the height counts the colour image and the mask.
  u32(40); u32(uint32_t(w)); u32(uint32_t(h * 2)); u16(1); u16(32); u32(0);
  u32(static_cast<uint32_t>(w * h * 4 + maskStride * h)); u32(0); u32(0); u32(0); u32(0);
  // Bitmap rows run from the bottom up, with each pixel as blue, green, red and alpha.
  for (int y = h - 1; y >= 0; --y) {
    auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb c = line[x];
      out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(qAlpha(c)));
    }
  }
  // The mask follows the colour rows, also bottom up. A set bit marks a fully transparent pixel,
  // the leftmost pixel being the highest bit: pixel 10 is 0x20 in byte 1. Partly transparent
  // pixels stay unset and rely on their alpha.
  for (int y = h - 1; y >= 0; --y) {
    auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    QByteArray row(maskStride, 0);
    for (int x = 0; x < w; ++x)
      if (qAlpha(line[x]) == 0) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
    out.append(row);
  }
  return out;
}

}  // namespace vellory::assets
