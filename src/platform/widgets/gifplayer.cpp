#include "platform/widgets/gifplayer.h"

#include <QPainter>

#include "platform/assets/resources.h"

namespace vellory::platform {

GifPlayer::GifPlayer(QWidget* parent) : QWidget(parent) {
  // The parent's background shows through transparent pixels.
  setAttribute(Qt::WA_TranslucentBackground);
  // Frames are decoded as they play: kept all at once, the menu's three
  // figures alone held 15 MB.
  movie_.setCacheMode(QMovie::CacheNone);
  connect(&movie_, &QMovie::frameChanged, this, &GifPlayer::OnMovieFrame);
  connect(&movie_, &QMovie::finished, this, &GifPlayer::OnMovieFinished);
}

bool GifPlayer::LoadFromBytes(const QByteArray& bytes) {
  running_ = false;
  movie_.stop();
  movie_.setDevice(nullptr);
  buffer_.close();
  bytes_ = bytes;
  frame_ = -1;
  // The first frame is read apart, so the movie itself is untouched until Start.
  const QImage first = QImage::fromData(bytes_);
  buffer_.setBuffer(&bytes_);
  buffer_.open(QIODevice::ReadOnly);
  movie_.setDevice(&buffer_);
  const bool ok = !first.isNull() && movie_.isValid();
  if (ok) {
    shown_ = QPixmap::fromImage(first);
    frame_ = 0;
  } else {
    shown_ = QPixmap();
    movie_.setDevice(nullptr);
  }
  update();
  return ok;
}

bool GifPlayer::LoadResource(std::string_view name) { return LoadFromBytes(ResourceBytes(name)); }

void GifPlayer::Start() {
  if (!movie_.device()) return;
  movie_.stop();  // a stopped movie starts again from frame 0
  frame_ = -1;
  running_ = true;
  movie_.start();
}

void GifPlayer::Stop() {
  running_ = false;
  movie_.stop();
}

bool GifPlayer::IsRunning() const { return running_; }

int GifPlayer::FrameCount() const { return movie_.device() ? movie_.frameCount() : 0; }

size_t GifPlayer::BytesHeld() const {
  // The shown frame, and the one the decoder builds the next on.
  const size_t frame = static_cast<size_t>(shown_.width()) * shown_.height() * shown_.depth() / 8;
  return static_cast<size_t>(bytes_.capacity()) + 2 * frame;
}

void GifPlayer::OnMovieFrame(int frameNumber) {
  if (!running_) return;
  if (frameNumber <= frame_ && !looping_) {
    // QMovie loops when the file asks to; played once, a jump back means the
    // last frame's delay has passed.
    OnMovieFinished();
    return;
  }
  frame_ = frameNumber;
  shown_ = movie_.currentPixmap();
  update();
  Q_EMIT frameChanged(frameNumber);
}

void GifPlayer::OnMovieFinished() {
  if (!running_) return;
  if (looping_) {
    // The file asked for fewer loops than we want: go on from frame 0. A
    // still picture just stays.
    if (movie_.frameCount() > 1) movie_.start();
    return;
  }
  running_ = false;
  movie_.stop();
  Q_EMIT finished();
}

void GifPlayer::paintEvent(QPaintEvent*) {
  if (shown_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, shown_);
}

}  // namespace vellory::platform
