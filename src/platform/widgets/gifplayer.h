// A widget that plays an animated GIF with the file's own frame delays: once
// per start (the menu's figures), or over and over while shown (the windows'
// ornaments).
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QMovie>
#include <QPixmap>
#include <QWidget>
#include <string_view>

namespace vellory::platform {

class GifPlayer : public QWidget {
  Q_OBJECT

 public:
  explicit GifPlayer(QWidget* parent = nullptr);

  // Loads a picture and shows its first frame, stopped. False (and an empty
  // widget) when the bytes are not a readable animation.
  bool LoadFromBytes(const QByteArray& bytes);
  bool LoadResource(std::string_view name);

  // Plays from frame 0, whether running or not: through the last frame once,
  // or endlessly when looping, whatever loop count the file asks for.
  void Start();
  // Stops where it is; the current frame stays shown.
  void Stop();

  // Off by default. Takes effect at once, also while running.
  void SetLooping(bool looping) { looping_ = looping; }
  bool IsLooping() const { return looping_; }

  bool IsRunning() const;
  int FrameCount() const;
  // Frame numbers count from 0; -1 before anything is shown.
  int CurrentFrame() const { return frame_; }
  // Memory the player holds for its picture: a copy of the encoded bytes
  // (none when they are the embedded resource itself) and the decoded frames.
  size_t BytesHeld() const;

 Q_SIGNALS:
  // A new frame is shown; frames count from 0.
  void frameChanged(int frameNumber);
  // The last frame's delay has passed after a run through all frames (never
  // while looping).
  void finished();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnMovieFrame(int frameNumber);
  void OnMovieFinished();

  QByteArray bytes_;
  QBuffer buffer_;
  QMovie movie_;
  QPixmap shown_;
  int frame_ = -1;
  bool running_ = false;
  bool looping_ = false;
};

}  // namespace vellory::platform
