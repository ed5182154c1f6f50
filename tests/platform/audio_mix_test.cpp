// The game's mix as the player hears it. Through the audio layer, with the
// calls the main window makes, the effects are registered as at start-up, the
// music starts as a game starts it, and shots and a kill are played as the
// game plays them, while SDL's disk driver writes the mixed output to a file;
// the test then measures that file in 50 ms windows. Every moment is counted
// in output frames (how far the file had grown), never by a clock, so a slow
// or busy machine only stretches the run.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/assets/resources.h"
#include "platform/media/audio.h"
#include "platform/sound_levels.h"

using namespace vellory::platform;
using namespace vellory::testing;

namespace {

// What the main window registers at start-up.
constexpr const char* kGameEffects[] = {"MKill1", "MKill2", "MKill3", "MKill4", "MKill5", "MShut1", "MShut2", "MWin"};

// Seconds of output after the music starts. The lone shots fall after the
// tune's opening bar; the burst is five shots as fast as a player clicks,
// with the kill whose sound peaks highest landing on the fourth.
constexpr double kLoneShots[] = {2.4, 3.6};
constexpr double kBurstAt = 4.8, kBurstSpacing = 0.06;
constexpr int kBurstShots = 5, kKillWithShot = 4;
constexpr const char* kBurstKill = "MKill2";
// Then each kill on its own, once the burst's kill has rung out, far enough
// apart that none reaches into the next.
constexpr const char* kKills[] = {"MKill1", "MKill2", "MKill3", "MKill4", "MKill5"};
constexpr double kFirstKill = 6.4, kKillSpacing = 1.2;
constexpr double kEnd = kFirstKill + double(std::size(kKills)) * kKillSpacing;
// The music heard alone: from the end of the opening bar, and after a shot
// has died away, up to the next one.
constexpr double kMusicFrom = 1.8, kShotTail = 0.8;
// Where a shot's loudest window may start after the call that plays it: the
// output runs a few buffers ahead of what the file shows.
constexpr double kShotSearch = 0.3;
// Where a kill's loudest window may start: its call or a cry after the hit.
constexpr double kKillSearch = 0.8;
// How far after the play call the music may begin.
constexpr size_t kMusicLatency = 16384;

struct Mix {
  std::string error;
  bool s16Stereo = false;
  std::vector<int16_t> output;    // what was heard, interleaved left, right
  std::vector<int16_t> tune;      // the music decoded on its own, likewise
  size_t musicStart = 0;          // output frames written when each call was made
  std::vector<size_t> loneShots;
  size_t burst = 0;
  std::vector<size_t> kills;  // in the order of kKills
};

Mix Failed(std::string why) {
  Mix mix;
  mix.error = std::move(why);
  return mix;
}

size_t FramesWritten(const std::filesystem::path& file) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(file, ec);
  return ec ? 0 : static_cast<size_t>(bytes / 4);
}

std::vector<int16_t> Samples(const uint8_t* bytes, size_t count) {
  std::vector<int16_t> samples(count / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return samples;
}

Mix Record() {
  Mix mix;
  QTemporaryDir dir;
  if (!dir.isValid()) return Failed("no temporary folder");
  const std::filesystem::path output = QFile::encodeName(dir.filePath("mix.raw")).toStdString();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  Audio audio;
  if (!audio.Open()) return Failed(std::string("the disk driver did not open: ") + SDL_GetError());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  mix.s16Stereo = Mix_QuerySpec(&rate, &format, &channels) != 0 && rate == kSoundRate &&
                  format == AUDIO_S16LSB && channels == 2;
  for (const char* name : kGameEffects)
    if (!audio.RegisterEffect(name, ResourceBytes(name))) return Failed(std::string("cannot register ") + name);
  const QByteArray music = ResourceBytes("MBGSound");
  if (Mix_Chunk* tune = Mix_LoadWAV_RW(SDL_RWFromConstMem(music.constData(), int(music.size())), 1)) {
    mix.tune = Samples(tune->abuf, tune->alen);
    Mix_FreeChunk(tune);
  }
  if (mix.tune.empty() || !audio.MusicOpen(music, dir.path())) return Failed("the music did not open");

  // Waits until the output has reached `seconds` after the music's start; false
  // when the output stops growing.
  auto waitFor = [&](double seconds) {
    const size_t target = mix.musicStart + Frames(seconds);
    size_t last = FramesWritten(output);
    for (int stalled = 0; last < target; SDL_Delay(2)) {
      const size_t now = FramesWritten(output);
      stalled = now == last ? stalled + 1 : 0;
      if (stalled > 2500) return false;
      last = now;
    }
    return true;
  };
  mix.musicStart = FramesWritten(output);
  audio.MusicPlayStop(true);
  for (double at : kLoneShots) {
    if (!waitFor(at)) return Failed("the output stopped");
    mix.loneShots.push_back(FramesWritten(output));
    audio.PlayEffect("MShut1");
  }
  for (int i = 0; i < kBurstShots; ++i) {
    if (!waitFor(kBurstAt + i * kBurstSpacing)) return Failed("the output stopped");
    if (i == 0) mix.burst = FramesWritten(output);
    audio.PlayEffect("MShut1");
    if (i + 1 == kKillWithShot) audio.PlayEffect(kBurstKill);
  }
  for (size_t i = 0; i < std::size(kKills); ++i) {
    if (!waitFor(kFirstKill + double(i) * kKillSpacing)) return Failed("the output stopped");
    mix.kills.push_back(FramesWritten(output));
    audio.PlayEffect(kKills[i]);
  }
  if (!waitFor(kEnd)) return Failed("the output stopped");
  audio.MusicPlayStop(false);
  audio.Close();

  QFile file(QString::fromStdString(output.string()));
  if (!file.open(QIODevice::ReadOnly)) return Failed("no output file");
  const QByteArray raw = file.readAll();
  mix.output = Samples(reinterpret_cast<const uint8_t*>(raw.constData()), size_t(raw.size()));
  return mix;
}

// The output taken apart: the music is the decoded tune, placed where it
// sounds and scaled by the mixer's music volume, both found from the output
// before the first shot; what remains is the effects alone. Measuring a shot
// on its own keeps a drum hit that happens to fall under it from passing for
// the shot's loudness.
struct Heard {
  std::string error;
  std::vector<double> output, music, effects;  // mono, (left + right) / 2
  std::vector<double> tune;                    // the whole tune at the music's volume
  double separation = 0;                       // dB of the music over what is left of it
};

std::vector<double> Mono(const std::vector<int16_t>& s) {
  std::vector<double> mono(s.size() / 2);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = (s[2 * i] + s[2 * i + 1]) / 65536.0;
  return mono;
}

Heard Separate(const Mix& mix) {
  Heard h;
  const size_t frames = mix.output.size() / 2, tuneFrames = mix.tune.size() / 2;
  const size_t from = Frames(0.2), to = Frames(kMusicFrom);  // music alone, in tune frames
  if (frames < mix.musicStart + kMusicLatency + to + 8 || tuneFrames < to) {
    h.error = "too short to separate";
    return h;
  }
  // The tune's place: the offset where it matches the output best, first in
  // steps of 8 frames, then to the frame.
  auto match = [&](size_t at, size_t step) {
    double sum = 0;
    for (size_t i = from; i < to; i += step) sum += double(mix.output[2 * (at + i)]) * mix.tune[2 * i];
    return sum;
  };
  auto best = [&](size_t first, size_t last, size_t step) {
    size_t at = first;
    double top = match(first, step);
    for (size_t a = first + step; a <= last; a += step)
      if (const double m = match(a, step); m > top) top = m, at = a;
    return at;
  };
  const size_t coarse = best(mix.musicStart, mix.musicStart + kMusicLatency, 8);
  const size_t at = best(coarse > 8 ? coarse - 8 : 0, coarse + 8, 1);
  // The mixer's music volume (0..128), by least squares.
  double cross = 0, power = 0;
  for (size_t i = 2 * from; i < 2 * to; ++i) {
    cross += double(mix.output[2 * at + i]) * mix.tune[i];
    power += double(mix.tune[i]) * mix.tune[i];
  }
  const int volume = static_cast<int>(std::lround(128 * cross / std::max(power, 1.0)));

  // The mixer scales a sample by volume / 128, dropping the fraction.
  auto scaled = [&](size_t i) { return i < mix.tune.size() ? mix.tune[i] * volume / 128 : 0; };
  std::vector<int16_t> music(mix.output.size(), 0), effects(mix.output.size(), 0);
  for (size_t i = 2 * at; i < mix.output.size(); ++i) {
    music[i] = static_cast<int16_t>(scaled(i - 2 * at));
    effects[i] = static_cast<int16_t>(std::clamp(mix.output[i] - music[i], -32768, 32767));
  }
  h.output = Mono(mix.output);
  h.music = Mono(music);
  h.effects = Mono(effects);
  std::vector<int16_t> tune(mix.tune.size());
  for (size_t i = 0; i < tune.size(); ++i) tune[i] = static_cast<int16_t>(scaled(i));
  h.tune = Mono(tune);
  h.separation = MeanDb(h.music, at + from, at + to) - MeanDb(h.effects, at + from, at + to);
  return h;
}

class GameMix : public ::testing::Test {
 protected:
  // One recording serves every test: it takes as long as it sounds.
  static void SetUpTestSuite() {
    mix_ = Record();
    if (mix_.error.empty()) heard_ = Separate(mix_);
  }
  void SetUp() override {
    ASSERT_TRUE(mix_.error.empty()) << mix_.error;
    ASSERT_TRUE(mix_.s16Stereo) << "the mixer's output is not 16-bit stereo at 44100 Hz, as read here";
    ASSERT_TRUE(heard_.error.empty()) << heard_.error;
    ASSERT_GE(heard_.output.size(), mix_.musicStart + Frames(kEnd));
    // The music was found: subtracting it leaves (next to) nothing.
    ASSERT_GE(heard_.separation, 40) << "the output's music is not the tune at one volume";
  }

  // The music's level as the player hears it: in the stretches of the
  // recording where it plays alone, and over the whole tune after its opening
  // bar, whichever is louder.
  static double MusicLevelDb(const std::vector<double>& output, const std::vector<double>& tune) {
    double sum = 0;
    size_t count = 0;
    size_t from = mix_.musicStart + Frames(kMusicFrom);
    std::vector<size_t> ends = mix_.loneShots;
    ends.push_back(mix_.burst);
    for (size_t end : ends) {
      for (double p : WindowPowers(output, from, end - kShortWindow)) sum += p, ++count;
      from = end + Frames(kShotTail);
    }
    return std::max(PowerDb(count ? sum / double(count) : 0.0), MeanDb(tune, Frames(kMusicFrom), tune.size()));
  }
  static double ShotDb(const std::vector<double>& effects, size_t at) {
    return LoudestDb(effects, at, at + Frames(kShotSearch));
  }

  static Mix mix_;
  static Heard heard_;
};

Mix GameMix::mix_;
Heard GameMix::heard_;

TEST_F(GameMix, EveryShotStandsWellClearOfTheMusic) {
  const double music = MusicLevelDb(heard_.output, heard_.tune);
  RecordProperty("music_db", std::to_string(music));
  EXPECT_GT(music, -45) << "the music is missing from the mix";
  for (size_t shot : mix_.loneShots) {
    const double level = ShotDb(heard_.effects, shot);
    RecordProperty("shot_db", std::to_string(level));
    EXPECT_GE(level - music, 6.0) << "shot " << level << " dB, music " << music << " dB";
  }
}

TEST_F(GameMix, ShotsThumpUnderTheMusicsLowEnd) {
  // The 80-200 Hz band holds the music's bass and kick drum: a shot with a
  // body rises clearly over them there too, not only in its high crack.
  const std::vector<double> effects = LowBand(heard_.effects);
  const double music = MusicLevelDb(LowBand(heard_.output), LowBand(heard_.tune));
  RecordProperty("music_low_db", std::to_string(music));
  for (size_t shot : mix_.loneShots) {
    const double level = ShotDb(effects, shot);
    RecordProperty("shot_low_db", std::to_string(level));
    EXPECT_GE(level - music, 6.0) << "shot's low band " << level << " dB, music's " << music << " dB";
  }
}

// A kill is the reward for a hit: each of them, heard on its own over the
// music, rises as clearly above it as a shot does.
TEST_F(GameMix, EveryKillStandsWellClearOfTheMusic) {
  const double music = MusicLevelDb(heard_.output, heard_.tune);
  ASSERT_EQ(mix_.kills.size(), std::size(kKills));
  for (size_t i = 0; i < mix_.kills.size(); ++i) {
    const double level = LoudestDb(heard_.effects, mix_.kills[i], mix_.kills[i] + Frames(kKillSearch));
    RecordProperty(std::string(kKills[i]) + "_db", std::to_string(level));
    EXPECT_GE(level - music, 6.0) << kKills[i] << " " << level << " dB, music " << music << " dB";
  }
}

TEST_F(GameMix, FiveQuickShotsAndAKillDoNotClip) {
  // The burst really piled up: louder than a lone shot...
  const double lone = ShotDb(heard_.effects, mix_.loneShots.front());
  const double burst = LoudestDb(heard_.effects, mix_.burst, mix_.burst + Frames(0.6));
  RecordProperty("burst_db", std::to_string(burst));
  EXPECT_GE(burst, lone + 2.0);
  // ...and no sample of the game's output reached full scale.
  int clipped = 0, peak = 0;
  for (int16_t s : mix_.output) {
    peak = std::max(peak, std::abs(int{s}));
    if (s >= 32767 || s <= -32767) ++clipped;
  }
  RecordProperty("peak", peak);
  EXPECT_EQ(clipped, 0) << "peak " << peak;
}

}  // namespace
