// Sound output: effects decoded once and mixed so that they overlap, the
// button click on a channel of its own, and background music from a file.
// Every call is harmless when no output device could be opened: the game then
// runs silent.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

namespace vellory::platform {

class Audio {
 public:
  static constexpr int kFrequency = 44100;
  // Effects that can sound at once; beyond that the oldest gives way.
  static constexpr int kEffectChannels = 32;
  // The music file in the folder given to MusicOpen is this stem, a dash,
  // the process id and ".mp3": copies of the program running at once, which
  // share the folder, each have a file of their own.
  static constexpr const char* kMusicFileStem = "temp1_4";
  // This process's music file name.
  static QString MusicFileName();

  Audio();
  ~Audio();  // closes
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the default output at 44100 Hz. False when no device can be opened,
  // or another Audio is open (the mixer underneath is one per process).
  bool Open();
  // Stops everything, frees every sound and closes the music (deleting its
  // file). Registered sounds must be registered again after a new Open.
  void Close();
  bool IsOpen() const;

  // Decodes a sound (MP3 or WAV bytes) once and keeps it under `name`,
  // replacing a sound of the same name. False when the output is not open or
  // the bytes do not decode.
  bool RegisterEffect(const std::string& name, const QByteArray& bytes);
  // Starts the effect at once on a free channel, mixed with whatever already
  // sounds. Names are exact and case-sensitive; an unknown name plays nothing.
  void PlayEffect(std::string_view name);

  // Clicks are registered like effects but all share one channel: a new click
  // replaces one that is still sounding, and never cuts an effect short.
  bool RegisterClick(const std::string& name, const QByteArray& bytes);
  void PlayClick(std::string_view name);

  // Every effect, click and the music silent (or audible again) for the rest
  // of the run, also across a new Open. The calls that play them are unchanged.
  void SetMuted(bool muted);
  bool Muted() const;

  // Effects and clicks sounding now.
  int SoundingChannels() const;

  // Writes `bytes` to `folder` + MusicFileName(), replacing an earlier file
  // and closing earlier music, and opens it for playing. The file is written
  // even without an open output (MusicClose removes it). Music files that
  // copies no longer running left in the folder are removed; those of
  // running copies are left alone. True when the music is ready to play.
  bool MusicOpen(const QByteArray& bytes, const QString& folder);
  // Plays the music from its beginning, once; or stops it.
  void MusicPlayStop(bool play);
  bool MusicPlaying() const;
  // Stops and frees the music and deletes its file (this process's only).
  void MusicClose();
  // The music file's path while MusicOpen's file exists, else empty.
  QString MusicFile() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vellory::platform
