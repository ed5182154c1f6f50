/*
 * Builds an animated GIF in memory with giflib, one full-size, single-colour picture per frame.
 * The steps follow the order of the format: screen and palette, the optional loop block, then each
 * frame's timing, descriptor and pixel rows. The ok flag carries the first failure forward, skips
 * the remaining writes and turns the result into an empty array.
 */
#include "gif_maker.h"

#include <gif_lib.h>

#include <algorithm>

namespace {

// giflib hands its output here; UserData is the array given to EGifOpen. Returning the full size
// reports success, as a smaller count is taken for a write error.
int AppendToArray(GifFileType* gif, const GifByteType* data, int size) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size);
  return size;
}

}  // namespace

QByteArray MakeGif(const std::vector<GifFrame>& frames, int width, int height, int loops) {
  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendToArray, &error);
  if (!gif) return {};
  EGifSetGifVersion(gif, true);

  // One global palette: entry i is frame i's colour; the size must be a power of two.
  int paletteSize = 2;
  while (paletteSize < static_cast<int>(frames.size())) paletteSize *= 2;
  ColorMapObject* palette = GifMakeMapObject(paletteSize, nullptr);
  for (size_t i = 0; i < frames.size(); ++i)
    palette->Colors[i] = {static_cast<GifByteType>(frames[i].colour.red()),
                          static_cast<GifByteType>(frames[i].colour.green()),
                          static_cast<GifByteType>(frames[i].colour.blue())};
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, palette) == GIF_OK;
  // The screen descriptor keeps its own copy of the palette, so this one can be freed at once,
  // whether or not the call worked.
  GifFreeMapObject(palette);

  if (ok && loops >= 0) {
    // The loop count is stored low byte first: 300 becomes 44, 1. A negative count skips the block
    // altogether.
    const GifByteType count[3] = {1, static_cast<GifByteType>(loops & 0xFF), static_cast<GifByteType>(loops >> 8)};
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, count) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
  }

  std::vector<GifPixelType> row(static_cast<size_t>(width));
  for (size_t i = 0; ok && i < frames.size(); ++i) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = frames[i].delayCs;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&gcb, extension);
    // The control block applies to the image that follows it, so it has to be written before the
    // descriptor.
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    // Frame i uses palette entry i, so one row filled with i serves for the full height.
    std::fill(row.begin(), row.end(), static_cast<GifPixelType>(i));
    for (int y = 0; ok && y < height; ++y) ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
  }
  // Closing runs even after a failure because it also frees the encoder. It writes the end of the
  // file too, so its own failure spoils the result.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? out : QByteArray();
}
