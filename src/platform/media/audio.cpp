#include "platform/media/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>

#include "platform/core/system.h"

namespace vellory::platform {
namespace {

constexpr int kClickChannel = 0;
constexpr int kEffectGroup = 1;
// 1024 frames is about 23 ms of latency, short enough for a shot.
constexpr int kChunkFrames = 1024;
// Overlapping effects add up: at 3/8 of full volume five half-scale effects,
// or five quick shots and a kill, still sum without clipping. The music sits
// well under them, so that a shot's loudest 50 ms stand some 9 dB over it.
constexpr int kEffectVolume = MIX_MAX_VOLUME * 3 / 8;
constexpr int kMusicVolume = MIX_MAX_VOLUME * 9 / 32;

// SDL_mixer keeps one output per process.
bool g_mixerInUse = false;

struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using SoundTable = std::map<std::string, ChunkPtr, std::less<>>;

ChunkPtr Decode(const QByteArray& bytes) {
  if (bytes.isEmpty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  ChunkPtr chunk(Mix_LoadWAV_RW(rw, /*freesrc=*/1));
  if (chunk) Mix_VolumeChunk(chunk.get(), kEffectVolume);
  return chunk;
}

// The process id a music file name carries, or 0 when `name` is not one.
pid_t MusicFileOwner(const QString& name) {
  const QString prefix = QLatin1String(Audio::kMusicFileStem) + QLatin1Char('-');
  if (!name.startsWith(prefix) || !name.endsWith(QLatin1String(".mp3"))) return 0;
  const QString digits = name.mid(prefix.size(), name.size() - prefix.size() - 4);
  if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })) return 0;
  bool ok = false;
  const qlonglong pid = digits.toLongLong(&ok);
  return ok && pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

// A copy that died without its shutdown left its file behind. A process of
// that id that we may not signal still runs; a reused id only keeps a file.
void RemoveMusicOfEndedCopies(const QString& dir) {
  const QStringList names = QDir(dir).entryList({QLatin1String(Audio::kMusicFileStem) + QStringLiteral("-*.mp3")},
                                                QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    const pid_t owner = MusicFileOwner(name);
    if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) QFile::remove(dir + name);
  }
}

}  // namespace

QString Audio::MusicFileName() {
  return QLatin1String(kMusicFileStem) + QLatin1Char('-') + QString::number(::getpid()) + QStringLiteral(".mp3");
}

struct Audio::State {
  bool open = false;
  bool muted = false;
  SoundTable effects;
  SoundTable clicks;
  Mix_Music* music = nullptr;
  QString musicFile;
};

Audio::Audio() : state_(std::make_unique<State>()) {}

Audio::~Audio() { Close(); }

bool Audio::Open() {
  if (state_->open) return true;
  if (g_mixerInUse) return false;
  SDL_SetMainReady();
  // Otherwise SDL takes over SIGINT/SIGTERM and the program ignores SIGTERM.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    return false;
  }
  Mix_AllocateChannels(1 + kEffectChannels);
  Mix_ReserveChannels(1);  // keeps channel 0 for the click
  Mix_GroupChannels(1, kEffectChannels, kEffectGroup);
  g_mixerInUse = true;
  state_->open = true;
  SetMuted(state_->muted);
  return true;
}

void Audio::Close() {
  MusicClose();
  if (!state_->open) return;
  Mix_HaltChannel(-1);
  state_->effects.clear();
  state_->clicks.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  state_->open = false;
  g_mixerInUse = false;
}

bool Audio::IsOpen() const { return state_->open; }

void Audio::SetMuted(bool muted) {
  state_->muted = muted;
  if (!state_->open) return;
  // Channel volumes multiply the sounds' own: sounds keep their balance.
  Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
  Mix_VolumeMusic(muted ? 0 : kMusicVolume);
}

bool Audio::Muted() const { return state_->muted; }

bool Audio::RegisterEffect(const std::string& name, const QByteArray& bytes) {
  if (!state_->open) return false;
  ChunkPtr chunk = Decode(bytes);
  if (!chunk) return false;
  state_->effects[name] = std::move(chunk);  // freeing a replaced sound halts it
  return true;
}

void Audio::PlayEffect(std::string_view name) {
  if (!state_->open) return;
  const auto it = state_->effects.find(name);
  if (it == state_->effects.end()) return;
  // Each call takes a channel of its own, so rapid shots overlap instead of
  // cutting each other off; when all are busy the oldest effect gives way.
  if (Mix_PlayChannel(-1, it->second.get(), 0) < 0) {
    const int oldest = Mix_GroupOldest(kEffectGroup);
    if (oldest >= 0) Mix_PlayChannel(oldest, it->second.get(), 0);
  }
}

bool Audio::RegisterClick(const std::string& name, const QByteArray& bytes) {
  if (!state_->open) return false;
  ChunkPtr chunk = Decode(bytes);
  if (!chunk) return false;
  state_->clicks[name] = std::move(chunk);
  return true;
}

void Audio::PlayClick(std::string_view name) {
  if (!state_->open) return;
  const auto it = state_->clicks.find(name);
  if (it == state_->clicks.end()) return;
  Mix_PlayChannel(kClickChannel, it->second.get(), 0);  // replaces a sounding click
}

int Audio::SoundingChannels() const { return state_->open ? Mix_Playing(-1) : 0; }

bool Audio::MusicOpen(const QByteArray& bytes, const QString& folder) {
  MusicClose();
  QString dir = folder;
  if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  RemoveMusicOfEndedCopies(dir.isEmpty() ? QStringLiteral("./") : dir);
  const QString file = dir + MusicFileName();
  if (!WriteFileAtomic(file, bytes)) return false;
  state_->musicFile = file;
  if (!state_->open) return false;
  state_->music = Mix_LoadMUS(QFile::encodeName(file).constData());
  return state_->music != nullptr;
}

void Audio::MusicPlayStop(bool play) {
  if (!state_->music) return;
  if (play)
    Mix_PlayMusic(state_->music, 1);  // from the beginning, once
  else
    Mix_HaltMusic();
}

bool Audio::MusicPlaying() const { return state_->music && Mix_PlayingMusic() != 0; }

void Audio::MusicClose() {
  if (state_->music) {
    Mix_HaltMusic();
    Mix_FreeMusic(state_->music);
    state_->music = nullptr;
  }
  if (!state_->musicFile.isEmpty()) {
    QFile::remove(state_->musicFile);
    state_->musicFile.clear();
  }
}

QString Audio::MusicFile() const { return state_->musicFile; }

}  // namespace vellory::platform
