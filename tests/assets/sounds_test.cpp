// The built sounds, decoded by the same audio library the game plays them
// with: each must be audible, unclipped, of a sensible length for its use,
// and start and end quietly so that playing it does not click.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "manifest.h"
#include "platform/assets/resources.h"
#include "platform/sound_levels.h"

using namespace vellory::assets;
using vellory::platform::ResourceBytes;
using namespace vellory::testing;

namespace {

constexpr int kRate = 44100;

// A game stops the music 30 to 31 s after starting it, sooner when its
// start was slow (a recorded game stopped it 29.5 s in): the tune's final
// chord has landed by this time.
constexpr double kFinalChordBy = 28.5;
// The earliest a game stops the music.
constexpr double kEarliestStop = 30.0;

struct Expectation {
  const char* name;
  double minSeconds, maxSeconds;
  double minRmsDb;   // over the whole sound: not silent
  double maxPeakDb;  // effects overlap, so they keep more headroom than the music
  bool continuous;   // music: no stretch of near silence before the final chord
};

// Lengths are of the decoded sound; an MP3 may carry a few milliseconds of
// encoder padding at either end.
const Expectation kExpectations[] = {
    {"MShut1", 0.2, 3.0, -40, -2.5, false},   // shot
    {"MShut2", 0.2, 3.0, -40, -2.5, false},   // reload
    {"MKill1", 0.2, 3.0, -40, -2.5, false},   // bird
    {"MKill2", 0.2, 3.0, -40, -2.5, false},   // boat
    {"MKill3", 0.2, 3.0, -40, -2.5, false},   // duck
    {"MKill4", 0.2, 3.0, -40, -2.5, false},   // splash
    {"MKill5", 0.2, 3.0, -40, -2.5, false},   // deer
    {"MWin", 1.5, 3.0, -35, -2.5, false},     // jingle
    {"WClick", 0.02, 0.1, -40, -2.5, false},  // button click
    {"MBGSound", 32.0, 40.0, -25, -1.0, true},  // a game lasts up to 31 s and the music does not loop
};

// Test names and failure messages show the sound's name.
void PrintTo(const Expectation& x, std::ostream* os) { *os << x.name; }

double Db(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9)); }

// Interleaved stereo samples scaled to -1..1.
struct Pcm {
  std::vector<double> samples;
  size_t frames() const { return samples.size() / 2; }
  double seconds() const { return double(frames()) / kRate; }

  // Largest magnitude over frames [from, to).
  double Peak(size_t from, size_t to) const {
    double peak = 0;
    for (size_t i = 2 * from; i < 2 * std::min(to, frames()); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
  }
  double Rms(size_t from, size_t to) const {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 2 * from; i < 2 * std::min(to, frames()); ++i, ++n) sum += samples[i] * samples[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
  }
  std::vector<double> Mono() const {
    std::vector<double> mono(frames());
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = (samples[2 * i] + samples[2 * i + 1]) / 2;
    return mono;
  }
};

class DecodedSounds : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    ASSERT_EQ(rate, kRate);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);
    open_ = true;
  }
  static void TearDownTestSuite() {
    if (open_) Mix_CloseAudio();
    open_ = false;
    SDL_Quit();
  }

 protected:
  // Decodes a sound resource into the mixer's output format.
  static bool Decode(const std::string& name, Pcm& pcm, std::string& error) {
    const QByteArray bytes = ResourceBytes(name);
    if (bytes.isEmpty()) {
      error = "no such resource";
      return false;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), int(bytes.size())), 1);
    if (!chunk) {
      error = Mix_GetError();
      return false;
    }
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    pcm.samples.assign(chunk->alen / sizeof(int16_t), 0.0);
    for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = s[i] / 32768.0;
    Mix_FreeChunk(chunk);
    return true;
  }

  // The decoded sound, mono; empty (with a failure) when it does not decode.
  static std::vector<double> DecodeMono(const std::string& name) {
    Pcm pcm;
    std::string error;
    if (!open_ || !Decode(name, pcm, error)) {
      ADD_FAILURE() << name << ": " << (open_ ? error : "no mixer");
      return {};
    }
    return pcm.Mono();
  }

  static bool open_;
};

bool DecodedSounds::open_ = false;

class Sounds : public DecodedSounds, public ::testing::WithParamInterface<Expectation> {};

TEST(SoundTable, EverySoundResourceHasExpectations) {
  std::set<std::string> manifest, table;
  for (const ManifestEntry& e : Manifest())
    if (e.kind == AssetKind::Mp3 || e.kind == AssetKind::Wav) manifest.insert(e.name);
  for (const Expectation& x : kExpectations) table.insert(x.name);
  EXPECT_EQ(manifest, table);
}

TEST_P(Sounds, DecodesToACleanSoundOfTheRightLength) {
  const Expectation& x = GetParam();
  ASSERT_TRUE(open_);
  Pcm pcm;
  std::string error;
  ASSERT_TRUE(Decode(x.name, pcm, error)) << error;
  ASSERT_GT(pcm.frames(), 0u);

  EXPECT_GE(pcm.seconds(), x.minSeconds);
  EXPECT_LE(pcm.seconds(), x.maxSeconds);
  EXPECT_GE(Db(pcm.Rms(0, pcm.frames())), x.minRmsDb) << "too quiet";

  // Headroom: the peak stays under the ceiling, and no two neighbouring
  // samples of one channel sit at full scale (a clipped plateau).
  EXPECT_LE(Db(pcm.Peak(0, pcm.frames())), x.maxPeakDb);
  int plateau = 0;
  for (size_t i = 2; i < pcm.samples.size(); ++i)
    if (std::abs(pcm.samples[i]) >= 32767 / 32768.0 && std::abs(pcm.samples[i - 2]) >= 32767 / 32768.0) ++plateau;
  EXPECT_EQ(plateau, 0);

  // No click on starting or stopping: the first and last few milliseconds are quiet.
  const size_t edge = kRate * 3 / 1000;
  EXPECT_LE(Db(pcm.Peak(0, edge)), -40) << "loud start";
  EXPECT_LE(Db(pcm.Peak(pcm.frames() - edge, pcm.frames())), -40) << "loud end";

  // The music plays on without gaps up to its final chord.
  if (x.continuous) {
    for (size_t from = 0; from + kRate <= Frames(kFinalChordBy); from += kRate / 2)
      EXPECT_GE(Db(pcm.Rms(from, from + kRate)), -35) << "near silence at " << double(from) / kRate << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(EverySound, Sounds, ::testing::ValuesIn(kExpectations),
                         [](const ::testing::TestParamInfo<Expectation>& sound) { return std::string(sound.param.name); });

// Every game ends on the resolved final chord: it has landed, strum and
// banjo run and all, by kFinalChordBy; what follows only rings away, and has
// died well down by the time a game can stop it, so the stop cuts no phrase.
TEST_F(DecodedSounds, TheTuneResolvesBeforeAGameStopsIt) {
  const std::vector<double> tune = DecodeMono("MBGSound");
  ASSERT_GE(tune.size(), Frames(32));
  const double level = MeanDb(tune, Frames(2), Frames(kFinalChordBy - 1));

  // The tune is in full voice up to the chord: its last half second before
  // kFinalChordBy holds a moment at least as loud as the tune.
  EXPECT_GE(LoudestDb(tune, Frames(kFinalChordBy - 0.5), Frames(kFinalChordBy - 0.05)), level);

  // From kFinalChordBy on, every tenth of a second is a little quieter than
  // the one before (no new note starts) ...
  double before = MeanDb(tune, Frames(kFinalChordBy), Frames(kFinalChordBy + 0.1));
  for (double t = kFinalChordBy + 0.1; t + 0.1 <= 32; t += 0.1) {
    const double now = MeanDb(tune, Frames(t), Frames(t + 0.1));
    EXPECT_LE(now, before + 1.0) << "a new onset at " << t << " s";
    before = now;
  }
  // ... and by the earliest stop the ring is far under the tune.
  const double tail = LoudestDb(tune, Frames(kEarliestStop), tune.size());
  EXPECT_LE(tail, level - 18) << "tune level " << level << " dB, tail " << tail << " dB";
}

// The shot is more than a crack: a low thump of 80-200 Hz carries its punch,
// and lasts long enough to be felt.
TEST_F(DecodedSounds, TheShotThumps) {
  const std::vector<double> shot = DecodeMono("MShut1");
  ASSERT_FALSE(shot.empty());
  const std::vector<double> low = LowBand(shot);
  const double top = LoudestDb(shot, 0, shot.size()), thump = LoudestDb(low, 0, low.size());
  EXPECT_GE(thump, top - 7) << "whole " << top << " dB, 80-200 Hz " << thump << " dB";
  size_t strong = 0;
  for (double p : WindowPowers(low, 0, low.size())) strong += PowerDb(p) >= thump - 6;
  EXPECT_GE(double(strong * kWindowHop) / kSoundRate, 0.04);
}

// Every effect plays at one volume, and the shot leads them: the reload and
// the kill sounds are no louder, and none so quiet that the music covers it.
// A kill rewards a hit: it comes close to the shot.
TEST_F(DecodedSounds, TheShotLeadsTheOtherEffects) {
  const std::vector<double> shot = DecodeMono("MShut1");
  const double lead = LoudestDb(shot, 0, shot.size());
  const struct {
    const char* name;
    double most;  // dB under the shot at the most
  } effects[] = {{"MShut2", 8}, {"MKill1", 3}, {"MKill2", 3}, {"MKill3", 3}, {"MKill4", 3}, {"MKill5", 3}};
  for (const auto& e : effects) {
    const std::vector<double> effect = DecodeMono(e.name);
    const double level = LoudestDb(effect, 0, effect.size());
    EXPECT_LE(level, lead) << e.name;
    EXPECT_GE(level, lead - e.most) << e.name << " " << level << " dB, shot " << lead << " dB";
  }
}

}  // namespace
