// Audio runs on SDL's disk driver, which writes the mixed output to a file: the
// tests read back what would have been heard. Every measurement counts samples,
// not wall-clock time, so a slow machine only makes the tests slower.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "platform/media/audio.h"
#include "platform/assets/resources.h"

using namespace vellory::platform;

namespace {

constexpr int kRate = 44100;

// A 16-bit stereo WAV of `frames` frames, every sample `level`: with a
// constant signal, overlapping sounds add up exactly whatever their offsets.
QByteArray ConstantWav(int16_t level, int frames) {
  QByteArray data;
  for (int i = 0; i < frames * 2; ++i) {
    data.append(static_cast<char>(level & 0xFF));
    data.append(static_cast<char>((level >> 8) & 0xFF));
  }
  auto little = [](uint32_t v, int bytes) {
    QByteArray b;
    for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
  };
  auto u32 = [&](uint32_t v) { return little(v, 4); };
  auto u16 = [&](uint32_t v) { return little(v, 2); };
  QByteArray wav = "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVE";
  wav += "fmt " + u32(16) + u16(1) + u16(2) + u32(kRate) + u32(kRate * 4) + u16(4) + u16(16);
  wav += "data" + u32(static_cast<uint32_t>(data.size())) + data;
  return wav;
}

// The left channel of the written output (effects are mono-like: both equal).
struct Output {
  std::vector<int16_t> left;

  int Peak() const {
    int peak = 0;
    for (int16_t s : left) peak = std::max(peak, std::abs(int{s}));
    return peak;
  }
  int64_t Sum() const {
    int64_t sum = 0;
    for (int16_t s : left) sum += s;
    return sum;
  }
  int64_t Energy() const {
    int64_t e = 0;
    for (int16_t s : left) e += int64_t{s} * s;
    return e;
  }
  // Frames from the first to the last non-silent one; 0 when all silent.
  int64_t SoundingSpan() const {
    const auto first = std::find_if(left.begin(), left.end(), [](int16_t s) { return s != 0; });
    if (first == left.end()) return 0;
    const auto last = std::find_if(left.rbegin(), left.rend(), [](int16_t s) { return s != 0; });
    return (left.rend() - last) - (first - left.begin());
  }
  int64_t Count(int16_t value) const { return std::count(left.begin(), left.end(), value); }
  std::map<int16_t, int64_t> Levels() const {
    std::map<int16_t, int64_t> levels;
    for (int16_t s : left)
      if (s != 0) ++levels[s];
    return levels;
  }
  int16_t LastSounding() const {
    const auto last = std::find_if(left.rbegin(), left.rend(), [](int16_t s) { return s != 0; });
    return last == left.rend() ? 0 : *last;
  }
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // Opens the output on the disk driver, writing into a new file.
  bool OpenOnDisk(Audio& audio) {
    outputFile_ = dir_.filePath(QString("out%1.raw").arg(++runs_));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", QFile::encodeName(outputFile_).constData(), 1);
    return audio.Open();
  }

  // Waits until nothing sounds any more, closes and reads the output back.
  Output FinishAndRead(Audio& audio) {
    for (int waited = 0; (audio.SoundingChannels() > 0 || audio.MusicPlaying()) && waited < 30000; waited += 5)
      SDL_Delay(5);
    EXPECT_EQ(audio.SoundingChannels(), 0) << "still sounding after 30 s";
    audio.Close();
    QFile f(outputFile_);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    Output out;
    for (qsizetype i = 0; i + 3 < raw.size(); i += 4)
      out.left.push_back(static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8)));
    return out;
  }

  // Opens, lets `play` register and start sounds, and returns the output.
  Output Render(const std::function<void(Audio&)>& play) {
    Audio audio;
    if (!OpenOnDisk(audio)) {
      ADD_FAILURE() << "the disk driver did not open: " << SDL_GetError();
      return {};
    }
    play(audio);
    return FinishAndRead(audio);
  }

  QTemporaryDir dir_;
  QString outputFile_;
  int runs_ = 0;
};

constexpr int kHalfSecond = kRate / 2;

}  // namespace

TEST_F(AudioTest, OpensAt44100HzAndPlaysAnEffectWhole) {
  Audio audio;
  ASSERT_TRUE(OpenOnDisk(audio)) << SDL_GetError();
  EXPECT_TRUE(audio.IsOpen());
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  EXPECT_EQ(frequency, 44100);
  ASSERT_EQ(format, AUDIO_S16LSB);  // what the tests read back
  ASSERT_EQ(channels, 2);

  ASSERT_TRUE(audio.RegisterEffect("Tone", ConstantWav(16000, kHalfSecond)));
  audio.PlayEffect("Tone");
  EXPECT_EQ(audio.SoundingChannels(), 1);
  const Output out = FinishAndRead(audio);
  EXPECT_EQ(out.SoundingSpan(), kHalfSecond);
  const int level = out.Peak();
  EXPECT_GT(level, 0);
  EXPECT_EQ(out.Count(static_cast<int16_t>(level)), kHalfSecond);
}

TEST_F(AudioTest, RapidEffectsOverlapAndDoNotClip) {
  const QByteArray tone = ConstantWav(16384, kHalfSecond);  // half of full scale
  const Output one = Render([&](Audio& a) {
    ASSERT_TRUE(a.RegisterEffect("MShut1", tone));
    a.PlayEffect("MShut1");
  });
  const Output five = Render([&](Audio& a) {
    ASSERT_TRUE(a.RegisterEffect("MShut1", tone));
    for (int i = 0; i < 5; ++i) a.PlayEffect("MShut1");
    EXPECT_EQ(a.SoundingChannels(), 5);
  });
  ASSERT_GT(one.Peak(), 0);
  // All five sounded in full...
  EXPECT_EQ(five.Sum(), 5 * one.Sum());
  // ...at the same time: the five add up (no clipping), and they are over
  // long before five sounds one after the other would be.
  EXPECT_EQ(five.Peak(), 5 * one.Peak());
  EXPECT_LT(five.Peak(), 32767);
  EXPECT_LT(five.SoundingSpan(), 2 * one.SoundingSpan());
}

TEST_F(AudioTest, ManyEffectsAtOnceNeverFail) {
  // More effects than channels: the oldest give way, nothing breaks.
  const Output out = Render([&](Audio& a) {
    ASSERT_TRUE(a.RegisterEffect("Tone", ConstantWav(100, kRate / 10)));
    for (int i = 0; i < 3 * Audio::kEffectChannels; ++i) a.PlayEffect("Tone");
    EXPECT_EQ(a.SoundingChannels(), Audio::kEffectChannels);
  });
  EXPECT_GT(out.Peak(), 0);
}

TEST_F(AudioTest, UnknownNamesPlayNothing) {
  // After the calls that must stay silent comes a quieter marker sound: the
  // output then holds the marker alone, whole.
  const Output out = Render([&](Audio& a) {
    ASSERT_TRUE(a.RegisterEffect("MShut1", ConstantWav(16000, kRate / 10)));
    ASSERT_TRUE(a.RegisterClick("WClick", ConstantWav(16000, kRate / 10)));
    ASSERT_TRUE(a.RegisterEffect("Marker", ConstantWav(4000, kRate / 10)));
    for (const char* name : {"MShut2", "mshut1", "MSHUT1", "MShut1 ", "", "WClick"}) a.PlayEffect(name);
    for (const char* name : {"MShut1", "wclick", ""}) a.PlayClick(name);
    EXPECT_EQ(a.SoundingChannels(), 0);
    EXPECT_FALSE(a.RegisterEffect("Broken", QByteArray("not a sound at all")));
    EXPECT_FALSE(a.RegisterEffect("Empty", QByteArray()));
    a.PlayEffect("Broken");
    a.PlayEffect("Empty");
    EXPECT_EQ(a.SoundingChannels(), 0);
    a.PlayEffect("Marker");
  });
  const auto levels = out.Levels();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels.begin()->second, kRate / 10);
}

TEST_F(AudioTest, NewClickReplacesASoundingClickButNotEffects) {
  // Click A is twice as loud as click B; B starts while A still sounds.
  const Output clicks = Render([&](Audio& a) {
    ASSERT_TRUE(a.RegisterClick("A", ConstantWav(16000, kHalfSecond)));
    ASSERT_TRUE(a.RegisterClick("B", ConstantWav(8000, kHalfSecond)));
    a.PlayClick("A");
    SDL_Delay(50);
    a.PlayClick("B");
    EXPECT_EQ(a.SoundingChannels(), 1);
  });
  const int16_t b = clicks.LastSounding();
  ASSERT_GT(b, 0);
  EXPECT_EQ(clicks.Count(b), kHalfSecond);  // B sounded whole...
  for (const auto& [level, count] : clicks.Levels())  // ...and never on top of A
    EXPECT_TRUE(level == b || std::abs(level - 2 * b) <= 1) << level << " x " << count;

  // An effect under a click keeps sounding: both add up, both whole.
  const Output mixed = Render([&](Audio& a) {
    ASSERT_TRUE(a.RegisterEffect("E", ConstantWav(8000, kHalfSecond)));
    ASSERT_TRUE(a.RegisterClick("C", ConstantWav(8000, kRate / 10)));
    a.PlayEffect("E");
    a.PlayClick("C");
    EXPECT_EQ(a.SoundingChannels(), 2);
  });
  EXPECT_EQ(mixed.Peak(), 2 * b);
  EXPECT_EQ(mixed.Sum(), int64_t{b} * (kHalfSecond + kRate / 10));
}

TEST_F(AudioTest, EffectIsDecodedOnceAndOwnsItsSamples) {
  QByteArray bytes = ConstantWav(12000, kRate / 10);
  const Output out = Render([&](Audio& a) {
    ASSERT_TRUE(a.RegisterEffect("Tone", bytes));
    bytes.fill('\0');  // the caller's bytes are no longer needed
    bytes.clear();
    a.PlayEffect("Tone");
  });
  EXPECT_EQ(out.SoundingSpan(), kRate / 10);
  EXPECT_GT(out.Peak(), 0);
}

TEST_F(AudioTest, DecodesTheShotFromItsMp3) {
  const QByteArray mp3 = ResourceBytes("MShut1");
  ASSERT_FALSE(mp3.isEmpty());
  const Output one = Render([&](Audio& a) {
    ASSERT_TRUE(a.RegisterEffect("MShut1", mp3));
    a.PlayEffect("MShut1");
  });
  ASSERT_GT(one.Energy(), 0);
  const Output five = Render([&](Audio& a) {
    ASSERT_TRUE(a.RegisterEffect("MShut1", mp3));
    for (int i = 0; i < 5; ++i) a.PlayEffect("MShut1");
    EXPECT_EQ(a.SoundingChannels(), 5);
  });
  EXPECT_GT(five.Energy(), one.Energy());
  EXPECT_LT(five.SoundingSpan(), 2 * one.SoundingSpan());
}

TEST_F(AudioTest, MusicFileIsWrittenPlayedAndDeleted) {
  const QByteArray music = ResourceBytes("MShut1");  // short, so it plays to its end
  ASSERT_FALSE(music.isEmpty());
  const QString file = dir_.filePath(Audio::MusicFileName());
  Audio audio;
  ASSERT_TRUE(OpenOnDisk(audio));
  ASSERT_TRUE(audio.MusicOpen(music, dir_.path()));
  EXPECT_EQ(audio.MusicFile(), file);
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), music);
  EXPECT_FALSE(audio.MusicPlaying());  // opened silent

  audio.MusicPlayStop(true);
  EXPECT_TRUE(audio.MusicPlaying());
  for (int waited = 0; audio.MusicPlaying() && waited < 30000; waited += 5) SDL_Delay(5);
  EXPECT_FALSE(audio.MusicPlaying());  // once, no loop

  audio.MusicClose();
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(audio.MusicFile().isEmpty());
  const Output out = FinishAndRead(audio);
  EXPECT_GT(out.Energy(), 0);
}

TEST_F(AudioTest, MusicStopsRestartsFromTheBeginningAndGoesAtClose) {
  const QByteArray music = ResourceBytes("MBGSound");
  ASSERT_FALSE(music.isEmpty());
  const QString file = dir_.filePath(Audio::MusicFileName());
  Audio audio;
  ASSERT_TRUE(OpenOnDisk(audio));
  ASSERT_TRUE(audio.MusicOpen(music, dir_.path() + "/"));
  audio.MusicPlayStop(true);
  ASSERT_TRUE(audio.MusicPlaying());
  audio.MusicPlayStop(false);
  EXPECT_FALSE(audio.MusicPlaying());
  EXPECT_TRUE(QFile::exists(file));

  // Play a while, then play again: it starts over.
  audio.MusicPlayStop(true);
  const auto position = [] { return Mix_GetMusicPosition(nullptr); };
  for (int waited = 0; position() < 0.5 && waited < 30000; waited += 5) SDL_Delay(5);
  ASSERT_GE(position(), 0.5);
  audio.MusicPlayStop(true);
  EXPECT_LT(position(), 0.5);
  EXPECT_TRUE(audio.MusicPlaying());

  // Reopening replaces the file; closing the output deletes it.
  ASSERT_TRUE(audio.MusicOpen(ResourceBytes("MShut1"), dir_.path()));
  QFile replaced(file);
  ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
  EXPECT_EQ(replaced.readAll(), ResourceBytes("MShut1"));
  EXPECT_FALSE(audio.MusicPlaying());
  audio.Close();
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(QDir(dir_.path()).entryList(QStringList{"*.mp3"}, QDir::Files), QStringList());
}

TEST_F(AudioTest, WithoutADeviceEverythingIsSilentAndHarmless) {
  struct Case {
    const char* what;
    const char* driver;
    const char* diskFile;
  };
  const Case cases[] = {
      {"no such driver", "nonexistent", nullptr},
      {"the device cannot be opened", "disk", "/nonexistent-folder/out.raw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    if (c.diskFile) setenv("SDL_DISKAUDIOFILE", c.diskFile, 1);
    Audio audio;
    EXPECT_FALSE(audio.Open());
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_FALSE(audio.RegisterEffect("MShut1", ConstantWav(1000, 100)));
    EXPECT_FALSE(audio.RegisterClick("WClick", ConstantWav(1000, 100)));
    audio.PlayEffect("MShut1");
    audio.PlayClick("WClick");
    EXPECT_EQ(audio.SoundingChannels(), 0);

    // The music file is still written, cannot play, and goes at close.
    const QString file = dir_.filePath(Audio::MusicFileName());
    EXPECT_FALSE(audio.MusicOpen(ResourceBytes("MShut1"), dir_.path()));
    EXPECT_TRUE(QFile::exists(file));
    audio.MusicPlayStop(true);
    EXPECT_FALSE(audio.MusicPlaying());
    audio.MusicPlayStop(false);
    audio.Close();
    EXPECT_FALSE(QFile::exists(file));
    audio.Close();  // twice is harmless
  }

  // A failed open leaves nothing behind: a working device opens afterwards.
  Audio audio;
  EXPECT_TRUE(OpenOnDisk(audio)) << SDL_GetError();
}

// Copies of the program that one player runs at once share the temporary
// folder: each writes its own music file, and a copy that ends deletes its
// own file only. Another copy is another process, here a child.
TEST_F(AudioTest, EachRunningCopyKeepsAMusicFileOfItsOwn) {
  const QByteArray mine = ResourceBytes("MShut1"), theirs = ResourceBytes("MShut2");
  ASSERT_NE(mine, theirs);
  int path[2], done[2];
  ASSERT_EQ(::pipe(path), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The other copy: writes its music, says where, and ends when told.
    Audio audio;
    audio.MusicOpen(theirs, dir_.path());
    const QByteArray file = QFile::encodeName(audio.MusicFile()) + '\n';
    bool ok = ::write(path[1], file.constData(), size_t(file.size())) == file.size();
    char go = 0;
    ok = ::read(done[0], &go, 1) == 1 && ok;
    audio.MusicClose();
    ::_exit(ok ? 0 : 1);
  }
  ::close(path[1]);
  ::close(done[0]);
  QByteArray theirFile;
  for (char c = 0; ::read(path[0], &c, 1) == 1 && c != '\n';) theirFile += c;
  ::close(path[0]);
  const QString theirPath = QFile::decodeName(theirFile);
  auto contents = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  ASSERT_EQ(contents(theirPath), theirs);

  {
    Audio audio;
    ASSERT_TRUE(OpenOnDisk(audio));
    ASSERT_TRUE(audio.MusicOpen(mine, dir_.path()));
    EXPECT_NE(audio.MusicFile(), theirPath);
    EXPECT_EQ(contents(audio.MusicFile()), mine);
    EXPECT_EQ(contents(theirPath), theirs);
    audio.MusicPlayStop(true);
    audio.MusicPlayStop(false);
    const QString myPath = audio.MusicFile();
    audio.Close();  // this copy ends first
    EXPECT_FALSE(QFile::exists(myPath));
  }
  EXPECT_EQ(contents(theirPath), theirs) << "the other copy's music went";

  // The other copy ends in its turn, taking its own file.
  ASSERT_EQ(::write(done[1], "x", 1), 1);
  ::close(done[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(QFile::exists(theirPath));
}

// A copy that died without its shutdown leaves its file; the next copy to
// open music removes it, and never a file of a copy still running.
TEST_F(AudioTest, MusicOfCopiesThatEndedIsRemoved) {
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const QString stem = QString(Audio::kMusicFileStem) + "-";
  const QString dead = dir_.filePath(stem + QString::number(ended) + ".mp3");
  // The parent of this test runs on; names that carry no process id are
  // not ours to judge.
  const QStringList kept = {stem + QString::number(::getppid()) + ".mp3", stem + ".mp3", stem + "12x.mp3",
                            "temp1_4.mp3", stem + QString::number(ended) + ".mp3.tmp"};
  const QStringList written = QStringList(kept) << QFileInfo(dead).fileName();
  for (const QString& name : written) {
    QFile f(dir_.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
  }
  Audio audio;  // no output: the music file is written all the same
  audio.MusicOpen(ResourceBytes("MShut1"), dir_.path());
  ASSERT_TRUE(QFile::exists(audio.MusicFile()));
  EXPECT_FALSE(QFile::exists(dead));
  for (const QString& name : kept) EXPECT_TRUE(QFile::exists(dir_.filePath(name))) << name.toStdString();
  audio.MusicClose();
}

TEST_F(AudioTest, MusicInAFolderThatCannotBeWritten) {
  Audio audio;
  ASSERT_TRUE(OpenOnDisk(audio));
  EXPECT_FALSE(audio.MusicOpen(ResourceBytes("MShut1"), dir_.filePath("missing")));
  EXPECT_TRUE(audio.MusicFile().isEmpty());
  audio.MusicPlayStop(true);
  EXPECT_FALSE(audio.MusicPlaying());
  audio.MusicClose();
}

TEST_F(AudioTest, OneOutputAtATime) {
  Audio first, second;
  ASSERT_TRUE(OpenOnDisk(first));
  EXPECT_FALSE(second.Open());
  EXPECT_TRUE(first.IsOpen());
  first.Close();
  EXPECT_TRUE(OpenOnDisk(second));
}

TEST_F(AudioTest, MutedRunsSilentlyThroughEveryPathAndSoundsAgainAfter) {
  const QByteArray tone = ConstantWav(16000, kHalfSecond);
  // Asked before the output opens: it holds from the opening on.
  Audio audio;
  audio.SetMuted(true);
  ASSERT_TRUE(OpenOnDisk(audio));
  EXPECT_TRUE(audio.Muted());
  ASSERT_TRUE(audio.RegisterEffect("Tone", tone));
  ASSERT_TRUE(audio.RegisterClick("Click", tone));
  ASSERT_TRUE(audio.MusicOpen(ResourceBytes("MShut1"), dir_.path()));
  audio.PlayEffect("Tone");
  audio.PlayClick("Click");
  audio.MusicPlayStop(true);
  EXPECT_EQ(audio.SoundingChannels(), 2);  // the calls still play, unheard
  EXPECT_EQ(FinishAndRead(audio).Energy(), 0);

  const Output heard = Render([&](Audio& a) {
    a.SetMuted(true);
    a.SetMuted(false);
    ASSERT_TRUE(a.RegisterEffect("Tone", tone));
    a.PlayEffect("Tone");
  });
  EXPECT_EQ(heard.SoundingSpan(), kHalfSecond);
}
