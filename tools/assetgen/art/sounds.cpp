// Sound effects, the click and the music, synthesised from oscillators,
// noise, filters, envelopes and a small reverb. Every sound has a named
// routine and a parameter struct below; the music is a score written as text
// that simple instruments render, so it can be edited like sheet music.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../art.h"
#include "style.h"

namespace vellory::assets {

namespace {

// How loud every kill is over its loudest 50 ms, in dB of full scale in the
// file. At the effects' volume that stands some 8 dB over the music's average
// and over its loudest moments too, a little under the shot.
constexpr double kKillLoudDb = -13.0;

// Where the attack of every effect begins. Ten milliseconds of silence in
// front leave room for the MP3 pre-echo of a hard attack, so the decoded file
// still starts in silence; nobody hears so short a delay.
constexpr double kOnset = 0.010;

// ---------------------------------------------------------------------------
// Parameters of every sound. Times in seconds, frequencies in Hz, levels are
// linear relative to the other parts of the same sound; each sound is scaled
// to its peakDb at the end.
// ---------------------------------------------------------------------------

struct GunshotParams {
  double length = 0.6;
  double crackLevel = 0.8, crackDecay = 0.0018;            // the supersonic snap
  double blastLevel = 1.3, blastDecay = 0.030;             // muzzle blast noise
  double blastTailLevel = 0.25, blastTailDecay = 0.10;     // the slower rumble of the blast
  double blastCutoffFrom = 7000, blastCutoffTo = 500, blastSweep = 0.020;  // the blast darkens fast
  // The thump: the punch of the charge, a falling low tone and a burst of
  // dark noise, in the 80-200 Hz band where it stands clear of the music.
  double boomLevel = 0.9, boomFromHz = 190, boomToHz = 75, boomSweep = 0.015, boomDecay = 0.040;
  double bodyLevel = 1.6, bodyCutoff = 220, bodyDecay = 0.050;
  double drive = 2.0;                                      // saturation: a dense, loud first 50 ms
  double echoDelay = 0.115, echoLevel = 0.18;              // the far shore answers
  double roomLevel = 0.16, roomSize = 0.45;
  double peakDb = -4.5;
};

struct Clack {
  double at;      // start
  double baseHz;  // lowest ringing mode of the steel part
  double level;
  double thunk;   // low body knock
  double ring;    // decay of the ringing modes
};

struct ReloadParams {
  double length = 0.62;
  std::array<Clack, 4> clacks = {{
      {0.012, 2600, 0.40, 0.15, 0.008},  // latch released
      {0.180, 1750, 1.00, 0.55, 0.013},  // bolt slams back
      {0.395, 1450, 0.95, 0.80, 0.015},  // bolt rams home...
      {0.409, 2250, 0.60, 0.25, 0.011},  // ...and locks
  }};
  // Metal sliding on metal between the clacks.
  double slide1From = 0.035, slide1To = 0.17, slide2From = 0.27, slide2To = 0.385, slideLevel = 0.10;
  double roomLevel = 0.16, roomSize = 0.30;
  double limitDrive = 2.0;
  double peakDb = -5.0;
};

struct BirdCryParams {
  double length = 0.5;
  double thumpLevel = 0.55, thumpHz = 95, thumpDecay = 0.045;  // the shot striking the body
  double puffLevel = 0.30, puffDecay = 0.09;                   // a burst of feathers
  double cryAt = 0.03, cryLength = 0.36;
  // "Kee-yow": up to a shrill peak, then the voice breaks down and slides away.
  double pitchFrom = 900, pitchPeak = 1320, peakAt = 0.04;
  double breakAt = 0.11, pitchAfterBreak = 930, pitchTo = 560;
  double raspDepth = 0.45, raspHz = 68;  // the harsh edge of the squawk
  double trillDepth = 0.03, trillHz = 37;  // quick pitch flutter
  double breath = 0.25;                  // air noise in the voice
  double formantHz = 2300, formantQ = 1.6;
  double cryLevel = 0.9;
  double peakDb = -4.5;
};

struct SplashParams {
  double at = 0.0;
  double length = 0.95;
  double plopLevel = 0.55, plopHz = 140;                          // the body hitting the water
  double washLevel = 1.0, washAttack = 0.012, washDecay = 0.16;   // the main rush of water
  double washCutoffFrom = 3200, washCutoffTo = 700;
  double fallbackAt = 0.085, fallbackLevel = 0.55;
  double bodyLevel = 0.55, bodyDecay = 0.22;                      // the mass of water falling back
  double sprayLevel = 0.12, sprayDecay = 0.06;                    // fine spray hiss
  int bubbles = 40;                                               // bubbles ringing up
  double bubbleLevel = 0.5, bubbleFrom = 550, bubbleTo = 2200, bubbleSpread = 0.45;
  int droplets = 14;                                              // drops falling back
  double dropletLevel = 0.10, dropletFrom = 0.10, dropletTo = 0.55;
  uint32_t seed = 7;
  double peakDb = -4.5;
};

struct BoatHitParams {
  double length = 1.1;
  double crackLevel = 1.0;                  // planks cracking
  std::array<double, 6> woodModes = {{210, 455, 780, 1190, 1730, 2480}};
  double woodDecay = 0.022;
  std::array<double, 3> snaps = {{0.0, 0.007, 0.016}};  // the crack is a quick run of snaps
  int splinters = 30;                       // crackle of splintering wood
  double splinterLevel = 0.8, splinterSpan = 0.13;
  double knockLevel = 0.35, knockHz = 105;   // hollow hull knock
  SplashParams splash = [] {
    SplashParams s;
    s.at = 0.07;
    s.length = 1.0;
    s.washLevel = 0.8;
    s.washDecay = 0.20;
    s.bubbles = 22;
    s.seed = 19;
    return s;
  }();
  double splashLevel = 1.1;
  double limitDrive = 2.2;
  double peakDb = -4.5;
};

struct QuackParams {
  double length = 0.54;
  struct One { double at, duration, pitch, level; };
  std::array<One, 2> quacks = {{{0.025, 0.20, 265, 1.0}, {0.285, 0.17, 235, 0.8}}};
  std::array<double, 3> formants = {{950, 1650, 2750}};  // nasal "aa"
  std::array<double, 3> formantGains = {{1.0, 0.85, 0.45}};
  double formantQ = 5.0;
  double jitter = 0.035;               // period irregularity: the rough buzz
  double puffLevel = 0.18;             // feathers from the hit
  double drive = 3.0;                  // the rasp of a real quack, and a voice dense enough to carry
  double peakDb = -4.5;
};

struct DeerHitParams {
  double length = 0.58;
  double thudLevel = 0.8, thudFromHz = 120, thudToHz = 58, thudDecay = 0.045;
  double slapLevel = 0.5;                                   // the hit on hide
  double bleatAt = 0.075, bleatLength = 0.42;
  double pitchFrom = 430, pitchTo = 300, tremoloHz = 17, tremoloDepth = 0.55;
  std::array<double, 3> formants = {{720, 1750, 2600}};     // a nasal "eh"
  std::array<double, 3> formantGains = {{1.0, 0.7, 0.35}};
  double bleatLevel = 1.3;
  double peakDb = -6.0;  // the thud is dense: this keeps it under the shot
};

struct WinJingleParams {
  double length = 2.1;
  std::array<int, 5> arpeggio = {{72, 76, 79, 84, 88}};  // C5 E5 G5 C6 E6: up the major chord
  double step = 0.105;                                   // time between arpeggio notes
  std::array<int, 6> chord = {{60, 67, 72, 79, 84, 88}}; // held at the top, over a low C
  double chordAt = 0.58, chordDecay = 0.55;
  int sparkles = 18;                                     // tiny bells twinkling over the chord
  double sparkleFrom = 0.50, sparkleTo = 1.55, sparkleLevel = 0.22;
  double roomLevel = 0.30;
  double peakDb = -4.0;
};

struct ClickParams {
  double length = 0.045;
  double at = 0.004;
  double tickHz = 2100, tickDecay = 0.0035;  // the plastic tick
  double bodyHz = 520, bodyDecay = 0.006;    // the key bottoming out
  double noiseLevel = 0.5, noiseDecay = 0.0012;
  double peakDb = -7.2;  // clicks share the effects' volume, set for the shots; a click stays modest
};

// The music: a bouncy country-folk tune in G major. Pitches are written as
// note names with octave (C4 is middle C), lengths in beats after the colon;
// "r" is a rest and "|" a bar line (every bar is checked to hold four beats).
// A game stops the music 30 to 31 s after starting it, and a game whose
// start was slow sooner than that: at this tempo the whole final chord has
// landed by 28.5 s (it starts at 28.2 s), so every game ends on the resolved
// chord ringing away.
struct MusicParams {
  double bpm = 145;
  double swing = 0.56;  // where the off-beat eighth falls within the beat
  double leadIn = 0.05;
  // The melody: eight bars, an answering eight bars, and the final note.
  const char* melody =
      "r:3 D4:.5 G4:.5 |"
      "B4:1 B4:.5 A4:.5 G4:1 B4:.5 D5:.5 | E5:1 E5:.5 D5:.5 C5:1 E5:.5 C5:.5 |"
      "D5:1.5 B4:.5 G4:1 B4:.5 A4:.5 | A4:1 F#4:.5 G4:.5 A4:1 D4:1 |"
      "B4:1 B4:.5 A4:.5 G4:1 B4:.5 D5:.5 | E5:1 G5:.5 E5:.5 D5:1 C5:.5 B4:.5 |"
      "B4:1 G4:.5 B4:.5 A4:1.5 F#4:.5 | G4:1.5 D4:.5 G4:1 C5:.5 D5:.5 |"
      "E5:1.5 D5:.5 C5:1 E5:1 | D5:1.5 B4:.5 G4:1 B4:1 |"
      "E5:1 G5:.5 F#5:.5 E5:1 B4:1 | C#5:1 E5:.5 C#5:.5 A4:1 G4:1 |"
      "F#4:1 A4:.5 D5:.5 F#5:1.5 E5:.5 | E5:.5 D5:.5 C5:.5 E5:.5 G5:1 E5:1 |"
      "D5:1 B4:.5 G4:.5 E5:1 C5:1 | C5:.5 B4:.5 A4:.5 G4:.5 F#4:.5 G4:.5 A4:.5 F#4:.5 |"
      "G4:4";
  // One chord per bar, or two that share it.
  const char* chords = "G | G | C | G | D | G | C | G D | G | C | G | Em | A7 | D | C | G C | D7 | G";
  // The walking bass, one note per beat.
  const char* bass =
      "G2:1 B2:1 D3:1 F#2:1 |"
      "G2:1 B2:1 D3:1 B2:1 | C3:1 G2:1 E2:1 F#2:1 | G2:1 B2:1 D3:1 C#3:1 | D3:1 F#2:1 A2:1 F#2:1 |"
      "G2:1 B2:1 D3:1 B2:1 | C3:1 B2:1 A2:1 F#2:1 | G2:1 B2:1 D3:1 F#2:1 | G2:1 D3:1 G2:1 B2:1 |"
      "C3:1 E3:1 G2:1 A2:1 | G2:1 B2:1 D3:1 D#3:1 | E3:1 B2:1 G2:1 G#2:1 | A2:1 C#3:1 E3:1 C#3:1 |"
      "D3:1 F#3:1 A2:1 B2:1 | C3:1 G2:1 E2:1 F#2:1 | G2:1 B2:1 C3:1 C#3:1 | D3:1 C3:1 A2:1 F#2:1 |"
      "G2:4";
  // Drum patterns in eighths (x hit, X accent, . nothing) and the pattern of each bar.
  struct Pattern { const char* name; const char* kick; const char* snare; const char* hat; const char* crash; };
  std::array<Pattern, 4> patterns = {{
      {"intro", "x...x...", "......x.", "x.x.x.xx", "........"},
      {"beat", "X...x...", "..X...X.", "xxXxxxXx", "........"},
      {"fill", "X...x...", "..X.xxXX", "xxXxx...", "........"},
      {"end", "X.......", "........", "........", "X......."},
  }};
  const char* drumBars =
      "intro beat beat beat beat beat beat beat fill beat beat beat beat beat beat beat fill end";
  // Guitar strums in eighths: D a full down-stroke, u a light up-stroke.
  const char* strum = "..D...Du";
  int banjoFromBar = 6;       // banjo rolls join for the repeat
  int harmonyFromBar = 10;    // a second accordion under the melody in the answer
  int harmonyToBar = 17;
  double ring = 3.9;          // the last chord rings this long: the tune outlasts any game
  double lastNoteHold = 0.4, lastNoteRelease = 0.5;  // the accordion lets go first, the strings ring on
  double fadeOut = 1.3;
  double leadLevel = 0.34, harmonyLevel = 0.18, bassLevel = 0.24, guitarLevel = 0.30,
         banjoLevel = 0.20, kickLevel = 0.34, snareLevel = 0.20, hatLevel = 0.06, crashLevel = 0.05;
  double reverbLevel = 0.22;
  double peakDb = -2.9;  // as loud as the tune has always played
};

// ---------------------------------------------------------------------------
// Building blocks.
// ---------------------------------------------------------------------------

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Track = std::vector<double>;

int SampleCount(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
double White(style::Noise& n) { return 2.0 * n.next() - 1.0; }

// Second-order filters from the usual bilinear designs.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

  static Biquad Make(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0 = b0 / a0; f.b1 = b1 / a0; f.b2 = b2 / a0; f.a1 = a1 / a0; f.a2 = a2 / a0;
    return f;
  }
  static Biquad LowPass(double hz, double q = 0.7071) {
    const double w = kTwoPi * hz / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
  }
  static Biquad HighPass(double hz, double q = 0.7071) {
    const double w = kTwoPi * hz / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
  }
  static Biquad BandPass(double hz, double q) {  // 0 dB at the centre
    const double w = kTwoPi * hz / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    return Make(a, 0, -a, 1 + a, -2 * c, 1 - a);
  }
  static Biquad Peak(double hz, double q, double gainDb) {
    const double w = kTwoPi * hz / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    const double g = std::pow(10.0, gainDb / 40);
    return Make(1 + a * g, -2 * c, 1 - a * g, 1 + a / g, -2 * c, 1 - a / g);
  }
  double operator()(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// State-variable filter whose cutoff may move every sample (sweeps, formant glides).
struct Svf {
  double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
  double lp = 0, bp = 0, hp = 0;

  void set(double hz, double q) {
    const double g = std::tan(kPi * std::clamp(hz, 10.0, 0.45 * kRate) / kRate);
    k = 1 / q;
    a1 = 1 / (1 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  void operator()(double x) {
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    lp = v2;
    bp = v1;
    hp = x - k * v1 - v2;
  }
};

// Exponential decay after an optional linear attack.
double Envelope(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

void Add(Track& out, int at, const Track& in, double gain = 1.0) {
  for (size_t i = 0; i < in.size(); ++i) {
    const size_t j = static_cast<size_t>(at) + i;
    if (at + static_cast<long>(i) < 0) continue;
    if (j >= out.size()) break;
    out[j] += gain * in[i];
  }
}

// A small stereo room: parallel damped combs into series all-passes. Delay
// lengths are mutually prime so the echoes do not pile up on one pitch.
class Reverb {
 public:
  Reverb(double size, double damping, double feedback) {
    static constexpr std::array<int, 8> kCombs = {{1031, 1129, 1223, 1307, 1399, 1481, 1567, 1637}};
    static constexpr std::array<int, 4> kPasses = {{541, 433, 331, 227}};
    for (int side = 0; side < 2; ++side) {
      for (int len : kCombs)
        combs_[side].push_back({Track(std::max(16, int(len * size) + side * 23), 0.0), 0, 0.0});
      for (int len : kPasses)
        passes_[side].push_back({Track(std::max(8, int(len * size) + side * 23), 0.0), 0, 0.0});
    }
    damping_ = damping;
    feedback_ = feedback;
  }

  // One mono sample in, a stereo pair out (wet only).
  void operator()(double x, double& left, double& right) {
    for (int side = 0; side < 2; ++side) {
      double sum = 0;
      for (Line& c : combs_[side]) {
        const double y = c.buf[c.pos];
        c.store = y * (1 - damping_) + c.store * damping_;
        c.buf[c.pos] = x + c.store * feedback_;
        if (++c.pos == c.buf.size()) c.pos = 0;
        sum += y;
      }
      sum *= 0.125;
      for (Line& a : passes_[side]) {
        const double b = a.buf[a.pos];
        a.buf[a.pos] = sum + b * 0.5;
        if (++a.pos == a.buf.size()) a.pos = 0;
        sum = b - sum;
      }
      (side == 0 ? left : right) = sum;
    }
  }

 private:
  struct Line {
    Track buf;
    size_t pos;
    double store;
  };
  std::array<std::vector<Line>, 2> combs_, passes_;
  double damping_ = 0.3, feedback_ = 0.8;
};

// Equal-power panning gains for a place from -1 (left) through 0 to +1 (right).
struct Pan {
  double left, right;
  explicit Pan(double place) {
    const double a = (place + 1) * kPi / 4;
    left = std::cos(a) * std::sqrt(2.0);
    right = std::sin(a) * std::sqrt(2.0);
  }
};

struct Stereo {
  Track left, right;
  explicit Stereo(int n) : left(n, 0.0), right(n, 0.0) {}
  int size() const { return static_cast<int>(left.size()); }
  void add(int i, double v, const Pan& pan) {
    if (i < 0 || i >= size()) return;
    left[i] += v * pan.left;
    right[i] += v * pan.right;
  }
};

// Mixes the reverberated copy of `dry` into `out`.
void AddRoom(Stereo& out, const Track& dry, double level, double size, double damping = 0.35,
             double feedback = 0.78) {
  Reverb room(size, damping, feedback);
  Biquad lowL = Biquad::LowPass(5000), lowR = Biquad::LowPass(5000);
  for (int i = 0; i < out.size(); ++i) {
    double l = 0, r = 0;
    room(i < int(dry.size()) ? dry[i] : 0.0, l, r);
    out.left[i] += level * lowL(l);
    out.right[i] += level * lowR(r);
  }
}

// Strips sub-sonic drift, fades both ends so nothing clicks and scales to the peak.
void Finish(std::vector<Track*> channels, double peakDb, double fadeIn = 0.001, double fadeOut = 0.02) {
  for (Track* c : channels) {
    Biquad dc = Biquad::HighPass(18, 0.6);
    for (double& v : *c) v = dc(v);
    const int n = static_cast<int>(c->size());
    const int in = std::max(1, SampleCount(fadeIn)), out = std::max(1, SampleCount(fadeOut));
    for (int i = 0; i < std::min(in, n); ++i) (*c)[i] *= 0.5 - 0.5 * std::cos(kPi * i / in);
    for (int i = 0; i < std::min(out, n); ++i) (*c)[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / out);
  }
  double peak = 1e-9;
  for (Track* c : channels)
    for (double v : *c) peak = std::max(peak, std::abs(v));
  const double gain = std::pow(10.0, peakDb / 20) / peak;
  for (Track* c : channels)
    for (double& v : *c) v *= gain;
}

Sound ToSound(Track mono, double peakDb, double fadeIn = 0.001, double fadeOut = 0.02) {
  Finish({&mono}, peakDb, fadeIn, fadeOut);
  Sound s;
  s.channels = 1;
  s.samples.assign(mono.begin(), mono.end());
  return s;
}

Sound ToSound(Stereo st, double peakDb, double fadeIn = 0.001, double fadeOut = 0.02) {
  Finish({&st.left, &st.right}, peakDb, fadeIn, fadeOut);
  Sound s;
  s.channels = 2;
  s.samples.resize(st.left.size() * 2);
  for (size_t i = 0; i < st.left.size(); ++i) {
    s.samples[2 * i] = static_cast<float>(st.left[i]);
    s.samples[2 * i + 1] = static_cast<float>(st.right[i]);
  }
  return s;
}

// Rounds off the tallest transients, so that one short crack does not set the
// level of the whole sound.
void SoftLimit(Track& t, double drive) {
  double peak = 1e-9;
  for (double v : t) peak = std::max(peak, std::abs(v));
  for (double& v : t) v = std::tanh(drive * v / peak) / std::tanh(drive);
}

// The loudest 50 ms of a sound as the ear takes it in: the RMS of its mono
// mix over windows 5 ms apart, in dB of full scale.
double LoudestWindowDb(const Sound& s) {
  const size_t channels = size_t(std::max(1, s.channels)), frames = s.samples.size() / channels;
  const size_t window = kRate / 20, hop = kRate / 200;
  std::vector<double> energy(frames + 1, 0.0);  // running sum of the mono mix's squares
  for (size_t i = 0; i < frames; ++i) {
    double mono = 0;
    for (size_t c = 0; c < channels; ++c) mono += s.samples[i * channels + c];
    mono /= double(channels);
    energy[i + 1] = energy[i] + mono * mono;
  }
  double loudest = 0;
  for (size_t at = 0; at + window <= frames; at += hop)
    loudest = std::max(loudest, (energy[at + window] - energy[at]) / double(window));
  return 10 * std::log10(std::max(loudest, 1e-15));
}

// Lifts a sound until its loudest 50 ms reach `loudDb` while its peak stays
// at `peakDb`. A limiter that sees 2 ms ahead lowers the tallest peaks,
// letting go over 40 ms, and the whole sound rises by as much: its waveform
// keeps its shape and only its dynamics close up, as little as reaches the
// level. A sound already that loud is left alone.
Sound Lifted(Sound s, double loudDb, double peakDb) {
  if (LoudestWindowDb(s) >= loudDb) return s;
  const size_t channels = size_t(std::max(1, s.channels)), frames = s.samples.size() / channels;
  const int ahead = SampleCount(0.002);
  std::vector<double> level(frames, 0.0), near(frames, 0.0);
  for (size_t i = 0; i < frames; ++i)
    for (size_t c = 0; c < channels; ++c) level[i] = std::max(level[i], double(std::abs(s.samples[i * channels + c])));
  for (size_t i = 0; i < frames; ++i) {
    const size_t from = i > size_t(ahead) ? i - size_t(ahead) : 0, to = std::min(frames, i + size_t(ahead) + 1);
    near[i] = *std::max_element(level.begin() + long(from), level.begin() + long(to));
  }
  const double release = 1 - std::exp(-1.0 / (0.040 * kRate)), attack = 1 - std::exp(-1.0 / (0.001 * kRate));
  const double ceiling = std::pow(10.0, peakDb / 20);
  auto limited = [&](double threshold) {
    std::vector<double> gain(frames, 1.0);
    for (size_t i = 0; i < frames; ++i) {
      const double wanted = near[i] > threshold ? threshold / near[i] : 1.0;
      gain[i] = std::min(wanted, i ? gain[i - 1] + (1 - gain[i - 1]) * release : 1.0);
    }
    for (size_t i = frames; i-- > 1;) gain[i - 1] = std::min(gain[i - 1], gain[i] + (1 - gain[i]) * attack);
    Sound out = s;
    double peak = 1e-9;
    for (size_t i = 0; i < out.samples.size(); ++i) {
      out.samples[i] = static_cast<float>(out.samples[i] * gain[i / channels]);
      peak = std::max(peak, double(std::abs(out.samples[i])));
    }
    for (float& v : out.samples) v = static_cast<float>(v * ceiling / peak);
    return out;
  };
  // The threshold, as a share of the peak, that just reaches the level.
  const double peak = *std::max_element(level.begin(), level.end());
  double low = 0.02, high = 1.0;
  for (int step = 0; step < 40; ++step) {
    const double mid = (low + high) / 2;
    (LoudestWindowDb(limited(mid * peak)) >= loudDb ? low : high) = mid;
  }
  return limited(low * peak);
}

// A low sine whose pitch falls from `from` to `to`: kicks, thumps, booms.
void AddDrop(Track& out, double at, double level, double from, double to, double sweep, double decay,
             double attack = 0.0008) {
  double phase = 0;
  const int start = SampleCount(at), n = SampleCount(decay * 7);
  for (int i = 0; i < n && start + i < int(out.size()); ++i) {
    const double t = double(i) / kRate;
    phase += kTwoPi * (to + (from - to) * std::exp(-t / sweep)) / kRate;
    out[start + i] += level * Envelope(t, attack, decay) * std::sin(phase);
  }
}

// Filtered noise with an attack/decay envelope.
void AddNoise(Track& out, double at, double level, double attack, double decay, Biquad filter, uint32_t seed,
              double span = 0) {
  style::Noise noise(seed);
  const int start = SampleCount(at), n = SampleCount(span > 0 ? span : attack + decay * 7);
  for (int i = 0; i < n && start + i < int(out.size()); ++i) {
    const double t = double(i) / kRate;
    out[start + i] += level * Envelope(t, attack, decay) * filter(White(noise));
  }
}

struct Mode {
  double hz, amp, decay;
};

// A struck object: a bank of damped sine modes.
void AddModes(Track& out, double at, double level, const std::vector<Mode>& modes) {
  const int start = SampleCount(at);
  for (const Mode& m : modes) {
    const int n = SampleCount(m.decay * 7);
    const double w = kTwoPi * m.hz / kRate, d = std::exp(-1.0 / (m.decay * kRate));
    double env = level * m.amp;
    for (int i = 0; i < n && start + i < int(out.size()); ++i, env *= d) out[start + i] += env * std::sin(w * i);
  }
}

// A bubble rising in water: a short sine whose pitch climbs as it decays.
void AddBubble(Track& out, double at, double level, double hz, double decay) {
  double phase = 0;
  const int start = SampleCount(at), n = SampleCount(decay * 6);
  for (int i = 0; i < n && start + i < int(out.size()); ++i) {
    const double t = double(i) / kRate;
    phase += kTwoPi * hz * (1 + 0.08 * t / decay) / kRate;
    out[start + i] += level * Envelope(t, 0.0015, decay) * std::sin(phase);
  }
}

// Noise through a low-pass that closes from cutFrom to cutTo with time constant `sweep`.
void AddSweptNoise(Track& out, double at, double level, double attack, double decay, double cutFrom,
                   double cutTo, double sweep, double q, uint32_t seed) {
  style::Noise noise(seed);
  Svf f;
  const int start = SampleCount(at), n = SampleCount(attack + decay * 7);
  for (int i = 0; i < n && start + i < int(out.size()); ++i) {
    const double t = double(i) / kRate;
    const double e = Envelope(t, attack, decay);
    if (i % 16 == 0) f.set(cutTo + (cutFrom - cutTo) * std::exp(-t / sweep), q);
    f(White(noise));
    out[start + i] += level * e * f.lp;
  }
}

// A voiced sound: a harmonic pulse whose pitch follows `pitch(t)`, through
// formant band-passes that `open(t)` may move (a factor on every formant).
// Used for the quack, the bleat and the squawk.
template <typename PitchFn, typename AmpFn, typename OpenFn>
Track Voice(double length, PitchFn pitch, AmpFn amp, OpenFn open, const std::array<double, 3>& formants,
            const std::array<double, 3>& gains, double q, double tilt, double jitter, double breath,
            uint32_t seed) {
  Track out(SampleCount(length), 0.0);
  std::array<Svf, 3> filters;
  style::Noise noise(seed);
  double phase = 0, wobble = 1;
  for (int i = 0; i < int(out.size()); ++i) {
    const double t = double(i) / kRate;
    const double a = amp(t);
    if (a <= 0) continue;
    const double f0 = pitch(t) * wobble;
    phase += kTwoPi * f0 / kRate;
    if (phase > kTwoPi) {
      phase -= kTwoPi;
      wobble = 1 + jitter * White(noise);  // a new irregular period
    }
    // Band-limited pulse: harmonics up to 9 kHz with a spectral tilt, the top ones tapered.
    const int harmonics = std::max(1, int(9000 / f0));
    double src = 0;
    for (int k = 1; k <= harmonics; ++k)
      src += std::sin(k * phase) / std::pow(k, tilt) * std::min(1.0, 2.5 * (1 - k * f0 / 9000));
    // Air through the syrinx or glottis, puffed out with each opening.
    src += breath * 4 * (0.6 + 0.4 * std::cos(phase)) * White(noise);
    if (i % 8 == 0)
      for (int j = 0; j < 3; ++j) filters[j].set(formants[j] * open(t), q);
    double y = 0;
    for (int j = 0; j < 3; ++j) {
      filters[j](src);
      y += gains[j] * filters[j].bp;
    }
    out[i] = a * y;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Effects.
// ---------------------------------------------------------------------------

Sound Gunshot(const GunshotParams& p) {
  const int n = SampleCount(p.length);
  Track dry(n, 0.0);
  const double at = kOnset;
  // Snap: a sharp N-shaped pressure wave plus a flash of bright noise.
  {
    const int s = SampleCount(at), w = SampleCount(0.0005);
    for (int i = 0; i < w; ++i) dry[s + i] += p.crackLevel * (1.0 - 2.0 * i / w);
    AddNoise(dry, at, p.crackLevel, 0.0002, p.crackDecay, Biquad::HighPass(1800), 11);
  }
  // Blast: noise that darkens quickly, with a slower rumbling remainder.
  AddSweptNoise(dry, at, p.blastLevel, 0.0006, p.blastDecay, p.blastCutoffFrom, p.blastCutoffTo, p.blastSweep, 0.9,
                12);
  AddSweptNoise(dry, at, p.blastTailLevel, 0.004, p.blastTailDecay, 1800, 300, 0.07, 0.8, 13);
  // Thump: the low punch of the charge.
  AddDrop(dry, at, p.boomLevel, p.boomFromHz, p.boomToHz, p.boomSweep, p.boomDecay, 0.001);
  AddNoise(dry, at, p.bodyLevel, 0.002, p.bodyDecay, Biquad::LowPass(p.bodyCutoff, 0.9), 14);
  for (double& v : dry) v = std::tanh(p.drive * v) / std::tanh(p.drive);

  // The far shore echoes it back, duller.
  Track echo(n, 0.0);
  Biquad dull = Biquad::LowPass(1400);
  const int d = SampleCount(p.echoDelay);
  for (int i = d; i < n; ++i) echo[i] = p.echoLevel * dull(dry[i - d]);

  Stereo out(n);
  const Pan centre(0.0), shore(0.25);
  for (int i = 0; i < n; ++i) {
    out.add(i, dry[i], centre);
    out.add(i, echo[i], shore);
  }
  AddRoom(out, dry, p.roomLevel, p.roomSize, 0.45, 0.72);
  return ToSound(out, p.peakDb, 0.001, 0.06);
}

Sound Reload(const ReloadParams& p) {
  Track dry(SampleCount(p.length), 0.0);
  static const std::array<double, 6> kRatios = {{1.0, 1.47, 2.09, 2.76, 3.51, 4.43}};
  uint32_t seed = 31;
  for (const Clack& c : p.clacks) {
    std::vector<Mode> modes;
    for (size_t k = 0; k < kRatios.size(); ++k)
      modes.push_back({c.baseHz * kRatios[k], 1.0 / (1 + 0.35 * k), c.ring / (1 + 0.25 * k)});
    AddModes(dry, c.at, 0.30 * c.level, modes);
    // The impact itself: a hard bright crack and the stock's dull body knock.
    AddNoise(dry, c.at, c.level, 0.0001, 0.003, Biquad::BandPass(3800, 0.7), seed++);
    AddNoise(dry, c.at, 0.6 * c.level, 0.0003, 0.007, Biquad::BandPass(1100, 1.0), seed++);
    AddDrop(dry, c.at, c.thunk * c.level * 0.8, 260, 150, 0.01, 0.018);
  }
  // Sliding metal: a soft grinding hiss between the clacks.
  auto slide = [&](double from, double to) {
    style::Noise noise(seed++);
    Biquad band = Biquad::BandPass(2600, 2.0);
    for (int i = SampleCount(from); i < SampleCount(to); ++i) {
      const double u = (double(i) / kRate - from) / (to - from);
      // Ratchety: the parts catch on each other some 150 times a second.
      const double grain = std::pow(0.5 + 0.5 * std::sin(kTwoPi * 150 * u * (to - from)), 4);
      dry[i] += p.slideLevel * std::sin(kPi * u) * (0.3 + grain) * band(White(noise));
    }
  };
  slide(p.slide1From, p.slide1To);
  slide(p.slide2From, p.slide2To);
  SoftLimit(dry, p.limitDrive);

  Stereo out(static_cast<int>(dry.size()));
  for (int i = 0; i < out.size(); ++i) out.add(i, dry[i], Pan(0.0));
  AddRoom(out, dry, p.roomLevel, p.roomSize, 0.3, 0.7);
  return ToSound(out, p.peakDb, 0.001, 0.04);
}

// Feathers: a few flapping bursts of soft noise.
void AddFeathers(Track& out, double at, double level, double decay, uint32_t seed) {
  style::Noise noise(seed);
  Svf f;
  const int start = SampleCount(at), n = SampleCount(decay * 6);
  for (int i = 0; i < n && start + i < int(out.size()); ++i) {
    const double t = double(i) / kRate;
    const double flutter = 0.55 + 0.45 * std::cos(kTwoPi * 23 * t);
    if (i % 16 == 0) f.set(2800 - 1600 * std::min(1.0, t / (decay * 3)), 1.2);
    f(White(noise));
    out[start + i] += level * Envelope(t, 0.008, decay) * flutter * f.bp;
  }
}

Sound BirdCry(const BirdCryParams& p) {
  Track out(SampleCount(p.length), 0.0);
  AddDrop(out, kOnset, p.thumpLevel, p.thumpHz * 1.6, p.thumpHz * 0.6, 0.02, p.thumpDecay, 0.001);
  AddNoise(out, kOnset, p.thumpLevel * 0.5, 0.0005, 0.012, Biquad::LowPass(900), 41);
  AddFeathers(out, kOnset + 0.006, p.puffLevel, p.puffDecay, 42);

  // The squawk: a raspy harmonic cry that leaps up and slides down.
  const double len = p.cryLength;
  auto pitch = [&](double t) {
    double f;
    if (t < p.peakAt) {
      f = p.pitchFrom + (p.pitchPeak - p.pitchFrom) * std::sin(kPi / 2 * t / p.peakAt);
    } else {
      // Sagging a little before the break, then gliding down after it.
      const double before = p.pitchPeak * (1 - 0.08 * (t - p.peakAt) / (p.breakAt - p.peakAt));
      const double u = std::clamp((t - p.breakAt) / (len - p.breakAt), 0.0, 1.0);
      const double after = p.pitchAfterBreak + (p.pitchTo - p.pitchAfterBreak) * u * (2 - u);
      const double mix = 1 / (1 + std::exp(-(t - p.breakAt) / 0.004));
      f = before * (1 - mix) + after * mix;
    }
    return f * (1 + p.trillDepth * std::sin(kTwoPi * p.trillHz * t));
  };
  auto amp = [&](double t) {
    if (t >= len) return 0.0;
    const double body = std::min(1.0, t / 0.018) * std::pow(1 - t / len, 0.7);
    return body * (1 - p.raspDepth * 0.5 * (1 + std::sin(kTwoPi * p.raspHz * t)));
  };
  const std::array<double, 3> formants = {{p.formantHz * 0.55, p.formantHz, p.formantHz * 1.6}};
  Track cry = Voice(len, pitch, amp, [](double) { return 1.0; }, formants, {0.7, 1.0, 0.45},
                    p.formantQ, 0.8, 0.03, p.breath, 43);
  Add(out, SampleCount(p.cryAt), cry, p.cryLevel * 0.35);
  return ToSound(std::move(out), p.peakDb, 0.001, 0.03);
}

Sound Splash(const SplashParams& p, Track* into = nullptr, double gain = 1.0) {
  Track local;
  Track& out = into ? *into : local;
  if (!into) out.assign(SampleCount(p.length), 0.0);
  const double at = p.at + kOnset;
  style::Noise rng(p.seed);
  // Plop: the body breaking the surface.
  AddDrop(out, at, gain * p.plopLevel, p.plopHz * 0.7, p.plopHz * 1.8, 0.03, 0.035, 0.002);
  // Wash: a rush of water that darkens as it falls, with a choppy grain;
  // once as the surface tears open and again as the thrown water comes down.
  auto wash = [&](double from, double level, double attack, double decay, uint32_t seed) {
    style::Noise noise(seed), chop(seed + 1);
    Svf f;
    Biquad grainFilter = Biquad::LowPass(35);
    const int start = SampleCount(from), n = SampleCount(attack + decay * 6);
    for (int i = 0; i < n && start + i < int(out.size()); ++i) {
      const double t = double(i) / kRate;
      if (i % 16 == 0) f.set(p.washCutoffTo + (p.washCutoffFrom - p.washCutoffTo) * std::exp(-t / decay), 0.9);
      f(White(noise));
      const double grain = std::clamp(0.55 + 6.0 * grainFilter(White(chop)), 0.1, 1.4);
      out[start + i] += gain * level * Envelope(t, attack, decay) * grain * (f.lp + 0.5 * f.bp);
    }
  };
  wash(at, p.washLevel, p.washAttack, p.washDecay, p.seed + 1);
  wash(at + p.fallbackAt, p.fallbackLevel, 0.03, p.washDecay * 1.2, p.seed + 11);
  AddNoise(out, at, gain * p.sprayLevel, 0.004, p.sprayDecay, Biquad::HighPass(4500), p.seed + 3);
  AddNoise(out, at + 0.01, gain * p.bodyLevel, 0.03, p.bodyDecay, Biquad::LowPass(600, 0.9), p.seed + 4);
  // Bubbles, thick at first and thinning out.
  for (int b = 0; b < p.bubbles; ++b) {
    const double u = rng.next();
    const double when = at + 0.01 + p.bubbleSpread * u * u;
    const double hz = p.bubbleFrom * std::pow(p.bubbleTo / p.bubbleFrom, rng.next());
    const double decay = 0.006 + 0.012 * rng.next() * (900 / hz);
    AddBubble(out, when, gain * p.bubbleLevel * (0.4 + 0.6 * rng.next()) * (1 - 0.6 * u), hz, decay);
  }
  // Droplets falling back: tiny high plinks.
  for (int d = 0; d < p.droplets; ++d) {
    const double when = at + p.dropletFrom + (p.dropletTo - p.dropletFrom) * rng.next();
    const double hz = 1000 + 2000 * rng.next();
    AddBubble(out, when, gain * p.dropletLevel * (0.3 + 0.7 * rng.next()), hz, 0.003 + 0.004 * rng.next());
  }
  if (into) return {};
  return ToSound(std::move(out), p.peakDb, 0.001, 0.06);
}

Sound BoatHit(const BoatHitParams& p) {
  Track out(SampleCount(p.length), 0.0);
  // The plank cracks: a hard strike on low-Q wooden modes.
  std::vector<Mode> modes;
  for (size_t k = 0; k < p.woodModes.size(); ++k)
    modes.push_back({p.woodModes[k], 1.0 / (1 + 0.4 * k), p.woodDecay / (1 + 0.3 * k)});
  double snapLevel = 1.0;
  for (double snap : p.snaps) {
    AddModes(out, kOnset + snap, 0.3 * snapLevel * p.crackLevel, modes);
    AddNoise(out, kOnset + snap, 1.6 * snapLevel * p.crackLevel, 0.0001, 0.0035, Biquad::HighPass(700, 0.6),
             51 + int(snap * 1000));
    snapLevel *= 0.7;
  }
  AddDrop(out, kOnset, p.knockLevel, p.knockHz * 1.5, p.knockHz, 0.015, 0.06);
  // Splinters: a crackle of tiny snaps.
  style::Noise rng(52);
  for (int s = 0; s < p.splinters; ++s) {
    const double u = rng.next();
    const double when = kOnset + 0.002 + p.splinterSpan * u * u;
    AddNoise(out, when, p.splinterLevel * (1 - 0.7 * u) * (0.4 + 0.6 * rng.next()), 0.0001,
             0.0006 + 0.0012 * rng.next(), Biquad::BandPass(1500 + 3500 * rng.next(), 1.5), 60 + s);
  }
  Splash(p.splash, &out, p.splashLevel);
  SoftLimit(out, p.limitDrive);
  return ToSound(std::move(out), p.peakDb, 0.001, 0.08);
}

Sound Quack(const QuackParams& p) {
  Track out(SampleCount(p.length), 0.0);
  AddFeathers(out, kOnset, p.puffLevel, 0.07, 71);
  uint32_t seed = 72;
  for (const auto& q : p.quacks) {
    const double len = q.duration;
    // "Kw-aa-k": the pitch lifts then sags; the formants open after the onset.
    auto pitch = [&](double t) {
      const double u = t / len;
      return q.pitch * (1 + 0.12 * std::sin(kPi * std::min(1.0, u * 2.5)) - 0.15 * u * u);
    };
    // Loudest just after the attack, then fading: "QUAck".
    auto amp = [&](double t) {
      if (t >= len) return 0.0;
      const double u = t / len;
      return std::min(1.0, t / 0.008) * std::min(1.0, (len - t) / 0.02) * (1 - 0.6 * u);
    };
    auto open = [&](double t) { return 0.7 + 0.3 * std::min(1.0, t / 0.04) - 0.12 * std::max(0.0, t / len - 0.7); };
    Track v = Voice(len, pitch, amp, open, p.formants, p.formantGains, p.formantQ, 0.45, p.jitter, 0.15, seed++);
    // Nasal: a dip below the first formant and a brighter top.
    Biquad nasal = Biquad::Peak(450, 1.5, -10), bright = Biquad::Peak(2800, 1.0, 4);
    for (double& s : v) s = bright(nasal(s));
    Add(out, SampleCount(q.at), v, q.level * 0.06);
  }
  SoftLimit(out, p.drive);
  return ToSound(std::move(out), p.peakDb, 0.001, 0.03);
}

Sound DeerHit(const DeerHitParams& p) {
  Track out(SampleCount(p.length), 0.0);
  AddDrop(out, kOnset, p.thudLevel, p.thudFromHz, p.thudToHz, 0.03, p.thudDecay, 0.0015);
  AddNoise(out, kOnset, p.thudLevel * 0.9, 0.001, 0.025, Biquad::LowPass(700), 81);
  AddNoise(out, kOnset, p.slapLevel, 0.0002, 0.004, Biquad::BandPass(1300, 0.8), 82);

  const double len = p.bleatLength;
  auto pitch = [&](double t) {
    const double u = t / len;
    return (p.pitchFrom + (p.pitchTo - p.pitchFrom) * u) * (1 + 0.02 * std::sin(kTwoPi * p.tremoloHz * t));
  };
  auto amp = [&](double t) {
    if (t >= len) return 0.0;
    const double shape = std::min(1.0, t / 0.03) * std::pow(1 - t / len, 0.8);
    return shape * (1 - p.tremoloDepth * 0.5 * (1 - std::cos(kTwoPi * p.tremoloHz * t)));
  };
  // The mouth opens on "m-eh".
  auto open = [](double t) { return 0.75 + 0.25 * std::min(1.0, t / 0.06); };
  Track bleat = Voice(len, pitch, amp, open, p.formants, p.formantGains, 4.0, 0.6, 0.02, 0.2, 83);
  Biquad nasal = Biquad::Peak(350, 1.2, -8);
  for (double& s : bleat) s = nasal(s);
  Add(out, SampleCount(p.bleatAt), bleat, p.bleatLevel * 0.12);
  return ToSound(std::move(out), p.peakDb, 0.001, 0.04);
}

// A bright mallet: a glockenspiel-like bar with its inharmonic overtones.
void AddBell(Stereo& out, double at, double hz, double level, double decay, double place) {
  // Modes of a free bar: frequency ratio, level, decay relative to the fundamental.
  static const std::array<Mode, 4> kBar = {
      {{1.0, 1.0, 1.0}, {2.76, 0.35, 0.35}, {5.40, 0.18, 0.15}, {8.93, 0.08, 0.07}}};
  const int start = SampleCount(at);
  const Pan pan(place);
  for (const Mode& m : kBar) {
    const double f = hz * m.hz;
    if (f > 18000) continue;
    const int n = std::min(SampleCount(decay * m.decay * 6), out.size() - start);
    const double w = kTwoPi * f / kRate, d = std::exp(-1.0 / (decay * m.decay * kRate));
    double env = level * m.amp;
    for (int i = 0; i < n; ++i, env *= d) {
      const double attack = std::min(1.0, i / 40.0);
      out.add(start + i, env * attack * std::sin(w * i), pan);
    }
  }
}

// A bright plucked synth tone: harmonics whose upper partials fade faster.
void AddPluckTone(Stereo& out, double at, double hz, double level, double decay, double place) {
  const int start = SampleCount(at), n = std::min(SampleCount(decay * 6), out.size() - start);
  const int harmonics = std::min(8, int(16000 / hz));
  const Pan pan(place);
  // Each harmonic is a rotating phasor with its own decay, advanced by one multiplication a sample.
  std::array<double, 8> re{}, im{}, cr{}, ci{};
  for (int k = 0; k < harmonics; ++k) {
    const double w = kTwoPi * hz * (k + 1) / kRate, g = std::exp(-0.6 * (k + 1) / (decay * kRate));
    re[k] = 1.0 / (k + 1);
    im[k] = 0;
    cr[k] = g * std::cos(w);
    ci[k] = g * std::sin(w);
  }
  const double fall = std::exp(-1.0 / (decay * kRate));
  double env = level;
  for (int i = 0; i < n; ++i, env *= fall) {
    double v = 0;
    for (int k = 0; k < harmonics; ++k) {
      const double r = re[k] * cr[k] - im[k] * ci[k];
      im[k] = re[k] * ci[k] + im[k] * cr[k];
      re[k] = r;
      v += im[k];
    }
    out.add(start + i, env * std::min(1.0, i / 88.0) * v, pan);
  }
}

Sound WinJingle(const WinJingleParams& p) {
  Stereo out(SampleCount(p.length));
  for (size_t k = 0; k < p.arpeggio.size(); ++k) {
    const double at = 0.01 + p.step * k, pan = -0.4 + 0.2 * k;
    AddPluckTone(out, at, Midi(p.arpeggio[k]), 0.26 + 0.03 * k, 0.22, pan);
    AddBell(out, at, Midi(p.arpeggio[k]), 0.30, 0.45, pan);
  }
  for (size_t k = 0; k < p.chord.size(); ++k) {
    const double pan = -0.3 + 0.12 * k;
    AddPluckTone(out, p.chordAt + 0.006 * k, Midi(p.chord[k]), 0.20, p.chordDecay, pan);
    AddBell(out, p.chordAt, Midi(p.chord[k]), 0.22, p.chordDecay * 1.4, pan);
  }
  // Sparkle: tiny high bells on the notes of the chord, spread across the stereo field.
  static const std::array<int, 6> kSparkleNotes = {{96, 100, 103, 108, 100, 103}};
  style::Noise rng(91);
  for (int s = 0; s < p.sparkles; ++s) {
    const double u = double(s) / p.sparkles;
    const double at = p.sparkleFrom + (p.sparkleTo - p.sparkleFrom) * (u + 0.04 * rng.next());
    const int note = kSparkleNotes[size_t(rng.next() * kSparkleNotes.size()) % kSparkleNotes.size()];
    AddBell(out, at, Midi(note), p.sparkleLevel * (1 - 0.6 * u), 0.12, rng.range(-0.8, 0.8));
  }
  Track send(out.size());
  for (int i = 0; i < out.size(); ++i) send[i] = 0.5 * (out.left[i] + out.right[i]);
  AddRoom(out, send, p.roomLevel, 0.8, 0.25, 0.8);
  return ToSound(std::move(out), p.peakDb, 0.001, 0.3);
}

Sound Click(const ClickParams& p) {
  Track out(SampleCount(p.length), 0.0);
  AddModes(out, p.at, 1.0, {{p.tickHz, 1.0, p.tickDecay}, {p.tickHz * 2.3, 0.4, p.tickDecay * 0.5}});
  AddModes(out, p.at, 0.6, {{p.bodyHz, 1.0, p.bodyDecay}});
  AddNoise(out, p.at, p.noiseLevel, 0.0001, p.noiseDecay, Biquad::HighPass(3000), 101);
  return ToSound(std::move(out), p.peakDb, 0.0005, 0.008);
}

// ---------------------------------------------------------------------------
// The music.
// ---------------------------------------------------------------------------

struct ScoreNote {
  double beat;    // from the start of the piece
  double length;  // in beats
  int pitch;      // MIDI note number
};

int ParsePitch(const std::string& name) {
  static const std::array<int, 7> kSteps = {{9, 11, 0, 2, 4, 5, 7}};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::runtime_error("bad note " + name);
  int pc = kSteps[size_t(name[0] - 'A')];
  size_t i = 1;
  if (i < name.size() && name[i] == '#') { ++pc; ++i; }
  else if (i < name.size() && name[i] == 'b') { --pc; ++i; }
  if (i >= name.size()) throw std::runtime_error("note without octave " + name);
  return 12 * (std::stoi(name.substr(i)) + 1) + pc;
}

// Splits a score line into words, bar lines ("|") being words of their own.
std::vector<std::string> Words(const std::string& text) {
  std::string spaced;
  for (char c : text) spaced += c == '|' ? std::string(" | ") : std::string(1, c);
  std::istringstream in(spaced);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Parses "NOTE:BEATS" notes, "r:BEATS" rests and "|" bar lines; every bar
// that a bar line closes must hold exactly `beatsPerBar` beats.
std::vector<ScoreNote> ParseScore(const std::string& text, int beatsPerBar = 4) {
  std::vector<ScoreNote> notes;
  double beat = 0, barStart = 0;
  int bar = 1;
  for (const std::string& word : Words(text)) {
    if (word == "|") {
      if (std::abs(beat - barStart - beatsPerBar) > 1e-6)
        throw std::runtime_error("score bar " + std::to_string(bar) + " does not hold " +
                                 std::to_string(beatsPerBar) + " beats");
      barStart = beat;
      ++bar;
      continue;
    }
    const size_t colon = word.find(':');
    if (colon == std::string::npos) throw std::runtime_error("score note without length: " + word);
    const double len = std::stod(word.substr(colon + 1));
    const std::string name = word.substr(0, colon);
    if (name != "r") notes.push_back({beat, len, ParsePitch(name)});
    beat += len;
  }
  return notes;
}

struct Chord {
  double beat, length;
  std::vector<int> pitchClasses;
};

// "G | C | G D | Em | A7": chords split their bar evenly.
std::vector<Chord> ParseChords(const std::string& text, int beatsPerBar = 4) {
  std::vector<Chord> chords;
  std::vector<std::string> bar;
  double beat = 0;
  auto closeBar = [&] {
    const double each = double(beatsPerBar) / double(std::max<size_t>(1, bar.size()));
    for (const std::string& symbol : bar) {
      const size_t rootLength = symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b') ? 2 : 1;
      const int root = ParsePitch(symbol.substr(0, rootLength) + "0") % 12;
      const std::string quality = symbol.substr(rootLength);
      std::vector<int> steps = {0, 4, 7};
      if (quality == "m") steps = {0, 3, 7};
      else if (quality == "7") steps = {0, 4, 7, 10};
      else if (quality == "m7") steps = {0, 3, 7, 10};
      else if (!quality.empty()) throw std::runtime_error("unknown chord " + symbol);
      Chord c{beat, each, {}};
      for (int step : steps) c.pitchClasses.push_back((root + step) % 12);
      chords.push_back(c);
      beat += each;
    }
    bar.clear();
  };
  for (const std::string& word : Words(text)) {
    if (word == "|") closeBar();
    else bar.push_back(word);
  }
  closeBar();
  return chords;
}

// The same note a diatonic third lower in G major (for the second voice).
int ThirdBelow(int pitch) {
  static const std::array<int, 7> kScale = {{7, 9, 11, 0, 2, 4, 6}};  // G A B C D E F#
  const int pc = pitch % 12;
  for (size_t i = 0; i < kScale.size(); ++i)
    if (kScale[i] == pc) {
      const int target = kScale[(i + 5) % 7];
      return pitch - ((pc - target + 12) % 12);
    }
  return pitch - 4;  // a note outside the key: a major third down
}

// The second voice under a melody note: the nearest tone of the chord at
// least a minor third below it; a passing note outside the chord simply
// moves in thirds.
int HarmonyBelow(int pitch, const Chord& chord) {
  auto inChord = [&](int m) {
    return std::find(chord.pitchClasses.begin(), chord.pitchClasses.end(), m % 12) != chord.pitchClasses.end();
  };
  if (!inChord(pitch)) return ThirdBelow(pitch);
  for (int m = pitch - 3; m > pitch - 12; --m)
    if (inChord(m)) return m;
  return ThirdBelow(pitch);
}

class Song {
 public:
  explicit Song(const MusicParams& p) : p_(p) {}

  // Seconds at a beat position, with the off-beat eighths swung.
  double Time(double beat) const {
    const double whole = std::floor(beat), frac = beat - whole;
    const double swung = frac < 0.5 ? frac / 0.5 * p_.swing : p_.swing + (frac - 0.5) / 0.5 * (1 - p_.swing);
    return p_.leadIn + (whole + swung) * 60.0 / p_.bpm;
  }
  double BeatSeconds() const { return 60.0 / p_.bpm; }

 private:
  const MusicParams& p_;
};

// The melody voice: two free reeds a little out of tune with each other,
// which gives the accordion's shimmer.
class Accordion {
 public:
  Accordion() {
    table_.resize(kSize + 1);
    for (int i = 0; i <= kSize; ++i) {
      double v = 0;
      for (int k = 1; k <= 14; ++k) {
        const double bump = 1 + 0.8 * std::exp(-std::pow((k - 4) / 2.0, 2));  // reed formant around 4th harmonic
        v += bump * std::sin(kTwoPi * k * i / kSize) / std::pow(k, 0.9);
      }
      table_[i] = v * 0.35;
    }
  }
  void Play(Stereo& out, Track& send, double t0, double t1, double hz, double level, double place,
            double sendLevel, double release = 0.07) const {
    const Pan pan(place);
    const double attack = 0.025;
    const int start = SampleCount(t0), n = SampleCount(t1 - t0 + release);
    const double inc1 = hz * 0.9975 / kRate, inc2 = hz * 1.0025 / kRate;
    double ph1 = 0, ph2 = 0.37;
    for (int i = 0; i < n; ++i) {
      const double t = double(i) / kRate, held = t1 - t0;
      double env = std::min(1.0, t / attack) * (1 - 0.12 * std::min(1.0, t / 0.4));
      if (t > held) env *= std::max(0.0, 1 - (t - held) / release);
      const double v = level * env * 0.5 * (Lookup(ph1) + Lookup(ph2));
      ph1 += inc1; ph2 += inc2;
      ph1 -= std::floor(ph1); ph2 -= std::floor(ph2);
      out.add(start + i, v, pan);
      if (start + i < int(send.size())) send[start + i] += sendLevel * v;
    }
  }

 private:
  static constexpr int kSize = 2048;
  double Lookup(double phase) const {
    const double x = phase * kSize;
    const int i = static_cast<int>(x);
    return table_[i] + (table_[i + 1] - table_[i]) * (x - i);
  }
  Track table_;
};

// A plucked string (guitar, banjo): a burst of noise circulating in a
// damped delay line.
void AddString(Stereo& out, Track& send, double at, double hz, double level, double decay, double brightness,
               double place, double sendLevel, uint32_t seed) {
  const Pan pan(place);
  const double period = double(kRate) / hz - 0.5;  // the averaging loop filter adds half a sample
  const int len = static_cast<int>(period) + 2;
  const double frac = period - std::floor(period);
  Track line(static_cast<size_t>(len) + 2, 0.0);
  style::Noise noise(seed);
  double lp = 0;
  // Pick position: cancelling a delayed copy of the excitation shapes the twang.
  Track burst(static_cast<size_t>(len), 0.0);
  for (int i = 0; i < len; ++i) {
    lp += brightness * (White(noise) - lp);
    burst[i] = lp;
  }
  const int pick = std::max(1, len / 7);
  for (int i = 0; i < len; ++i) line[i] = burst[i] - (i >= pick ? burst[i - pick] : 0.0);
  // Loop gain so the string dies away in about `decay` seconds.
  const double gain = std::pow(0.001, 1.0 / (decay * hz));
  const int start = SampleCount(at), n = SampleCount(decay * 1.2);
  const int size = static_cast<int>(line.size());
  int w = len;  // write position; the ring buffer holds at least one period
  double prev = 0;
  for (int i = 0; i < n; ++i) {
    int r0 = w - static_cast<int>(period);
    if (r0 < 0) r0 += size;
    const int r1 = r0 == 0 ? size - 1 : r0 - 1;
    const double delayed = line[r0] * (1 - frac) + line[r1] * frac;
    const double y = gain * 0.5 * (delayed + prev);
    prev = delayed;
    line[w] = y;
    if (++w == size) w = 0;
    const double fadeIn = std::min(1.0, i / 30.0), fadeOut = std::min(1.0, double(n - i) / 400.0);
    const double v = level * y * fadeIn * fadeOut;
    out.add(start + i, v, pan);
    if (start + i < int(send.size())) send[start + i] += sendLevel * v;
  }
}

// An upright bass: a round low tone with a woody attack.
void AddBass(Stereo& out, double t0, double t1, double hz, double level) {
  const int start = SampleCount(t0), n = SampleCount(t1 - t0 + 0.05);
  const double w = kTwoPi * hz / kRate, held = t1 - t0;
  const Pan centre(0.0);
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.7);
    if (t > held) env *= std::max(0.0, 1 - (t - held) / 0.05);
    // The upper harmonics, gone soon after the pluck, let small speakers hear the line.
    const double v = std::sin(w * i) + 0.5 * std::exp(-t / 0.4) * std::sin(2 * w * i) +
                     0.3 * std::exp(-t / 0.2) * std::sin(3 * w * i) +
                     0.12 * std::exp(-t / 0.1) * std::sin(4 * w * i) +
                     0.06 * std::exp(-t / 0.03) * std::sin(6 * w * i);
    out.add(start + i, level * env * v, centre);
  }
}

// Drum sounds, rendered once and mixed at every hit.
Track KickSample() {
  Track k(SampleCount(0.35), 0.0);
  AddDrop(k, 0.0, 1.0, 140, 52, 0.02, 0.13, 0.0006);
  AddNoise(k, 0.0, 0.25, 0.0002, 0.003, Biquad::LowPass(3000), 201);
  return k;
}
Track SnareSample() {  // a brushed snare
  Track s(SampleCount(0.3), 0.0);
  Biquad band = Biquad::BandPass(3500, 0.6);
  AddNoise(s, 0.0, 1.0, 0.003, 0.07, band, 202);
  AddDrop(s, 0.0, 0.45, 240, 190, 0.01, 0.04, 0.0008);
  return s;
}
Track HatSample() {
  Track h(SampleCount(0.09), 0.0);
  AddNoise(h, 0.0, 1.0, 0.0005, 0.018, Biquad::HighPass(7500), 203);
  return h;
}
Track CrashSample() {
  Track c(SampleCount(2.4), 0.0);
  AddNoise(c, 0.0, 1.0, 0.002, 0.55, Biquad::HighPass(4200, 0.5), 204, 2.4);
  return c;
}

Sound Music(const MusicParams& p) {
  const Song song(p);
  const std::vector<ScoreNote> melody = ParseScore(p.melody);
  const std::vector<ScoreNote> bass = ParseScore(p.bass);
  const std::vector<Chord> chords = ParseChords(p.chords);
  const double lastBeat = chords.back().beat;
  const double end = song.Time(lastBeat) + p.ring;
  Stereo out(SampleCount(end));
  Track send(out.size(), 0.0);
  style::Noise human(301);  // small, fixed variations of timing and touch

  // Melody and, in the answering half, its harmony a third below.
  const Accordion accordion;
  for (const ScoreNote& n : melody) {
    const double t0 = song.Time(n.beat);
    const bool last = n.beat >= lastBeat;
    const double t1 = last ? t0 + p.lastNoteHold : song.Time(n.beat + n.length) - 0.03;
    const double accent = std::fmod(n.beat, 1.0) < 1e-6 ? 1.0 : 0.85;
    accordion.Play(out, send, t0, t1, Midi(n.pitch), p.leadLevel * accent, -0.15, 0.35,
                   last ? p.lastNoteRelease : 0.07);
    const int bar = static_cast<int>(n.beat / 4) + 1;
    if (bar >= p.harmonyFromBar && bar <= p.harmonyToBar) {
      const auto chord = std::find_if(chords.rbegin(), chords.rend(), [&](const Chord& c) { return c.beat <= n.beat; });
      const int below = HarmonyBelow(n.pitch, *chord);
      accordion.Play(out, send, t0, t1, Midi(below), p.harmonyLevel * accent, 0.3, 0.35);
    }
  }
  for (const ScoreNote& n : bass) {
    const bool last = n.beat >= lastBeat;
    AddBass(out, song.Time(n.beat), last ? end - 0.3 : song.Time(n.beat + n.length) - 0.02, Midi(n.pitch),
            p.bassLevel * (std::fmod(n.beat, 2.0) < 1e-6 ? 1.0 : 0.85));
  }

  // Guitar strums on the off-beats and banjo rolls, both from the chord chart.
  auto chordTones = [](const Chord& c, int low, int high) {
    std::vector<int> tones;
    for (int m = low; m <= high; ++m)
      if (std::find(c.pitchClasses.begin(), c.pitchClasses.end(), m % 12) != c.pitchClasses.end()) tones.push_back(m);
    return tones;
  };
  auto eighthOfBar = [](double beat) { return size_t(std::lround(std::fmod(beat, 4.0) * 2)) % 8; };
  const std::string strum = p.strum;
  uint32_t seed = 400;
  for (const Chord& c : chords) {
    const bool last = c.beat >= lastBeat;
    const std::vector<int> voicing = chordTones(c, 52, 71);  // E3 to B4, like open guitar chords
    for (int e = 0; e < int(std::lround(c.length * 2)); ++e) {
      const double beat = c.beat + e * 0.5;
      // The final chord is one slow strum left to ring.
      const char stroke = last ? (e == 0 ? 'R' : '.') : strum[eighthOfBar(beat) % strum.size()];
      if (stroke == '.') continue;
      const bool up = stroke == 'u';
      const double decay = stroke == 'R' ? 2.4 : up ? 0.12 : 0.22;
      std::vector<int> strings = voicing;
      if (up) {  // an up-stroke catches only the top strings, highest first
        strings.erase(strings.begin(), strings.begin() + long(strings.size() / 2));
        std::reverse(strings.begin(), strings.end());
      }
      double t = song.Time(beat) + 0.004 * White(human);
      for (int m : strings) {
        const double level = p.guitarLevel * (up ? 0.6 : 1.0) * (0.9 + 0.1 * human.next());
        AddString(out, send, t, Midi(m), level, decay, 0.5, 0.35, 0.3, seed++);
        t += stroke == 'R' ? 0.03 : 0.009;
      }
    }
    // Banjo: a forward roll over the chord's tones; at the end one run up the chord.
    const int bar = static_cast<int>(c.beat / 4) + 1;
    if (bar >= p.banjoFromBar) {
      const std::vector<int> tones = chordTones(c, 62, 79);
      static const std::array<size_t, 8> kRoll = {{0, 2, 4, 1, 3, 0, 4, 2}};
      const int steps = last ? 5 : int(std::lround(c.length * 2));
      for (int e = 0; e < steps; ++e) {
        const size_t index = last ? size_t(e) : kRoll[eighthOfBar(c.beat + e * 0.5)];
        const int m = tones[std::min(index, tones.size() - 1)];
        const double t = last ? song.Time(c.beat) + 0.07 * e : song.Time(c.beat + e * 0.5) + 0.003 * White(human);
        AddString(out, send, t, Midi(m), p.banjoLevel * (e % 2 ? 0.8 : 1.0), last ? 1.2 : 0.35, 0.9, -0.4, 0.25,
                  seed++);
      }
    }
  }

  // Drums from the bar patterns.
  const Track kick = KickSample(), snare = SnareSample(), hat = HatSample(), crash = CrashSample();
  std::istringstream bars(p.drumBars);
  std::string name;
  for (int bar = 0; bars >> name; ++bar) {
    const auto it =
        std::find_if(p.patterns.begin(), p.patterns.end(), [&](const auto& pattern) { return name == pattern.name; });
    if (it == p.patterns.end()) throw std::runtime_error("unknown drum pattern " + name);
    auto hits = [&](const char* line, const Track& sample, double level, double place, double sendLevel) {
      const Pan pan(place);
      for (int e = 0; e < 8 && line[e]; ++e) {
        if (line[e] == '.') continue;
        const double gain = level * (line[e] == 'X' ? 1.0 : 0.7);
        const int at = SampleCount(song.Time(bar * 4 + e * 0.5));
        for (size_t i = 0; i < sample.size() && at + int(i) < out.size(); ++i) {
          out.add(at + int(i), gain * sample[i], pan);
          send[at + i] += sendLevel * gain * sample[i];
        }
      }
    };
    hits(it->kick, kick, p.kickLevel, 0.0, 0.0);
    hits(it->snare, snare, p.snareLevel, 0.05, 0.3);
    hits(it->hat, hat, p.hatLevel, 0.3, 0.05);
    hits(it->crash, crash, p.crashLevel, -0.2, 0.2);
  }

  AddRoom(out, send, p.reverbLevel, 1.0, 0.3, 0.82);
  // The last chord dies away into silence.
  const int fade = SampleCount(p.fadeOut);
  for (int i = 0; i < fade; ++i) {
    const double g = 0.5 + 0.5 * std::cos(kPi * (i + 1) / fade);
    out.left[out.size() - fade + i] *= g;
    out.right[out.size() - fade + i] *= g;
  }
  return ToSound(std::move(out), p.peakDb, 0.005, 0.05);
}

}  // namespace

void RegisterSoundArt(ArtTable& t) {
  t.sounds["MShut1"] = [](const ManifestEntry&) -> Sound { return Gunshot({}); };
  t.sounds["MShut2"] = [](const ManifestEntry&) -> Sound { return Reload({}); };
  t.sounds["MKill1"] = [](const ManifestEntry&) -> Sound {
    return Lifted(BirdCry({}), kKillLoudDb, BirdCryParams{}.peakDb);
  };
  t.sounds["MKill2"] = [](const ManifestEntry&) -> Sound {
    return Lifted(BoatHit({}), kKillLoudDb, BoatHitParams{}.peakDb);
  };
  t.sounds["MKill3"] = [](const ManifestEntry&) -> Sound { return Lifted(Quack({}), kKillLoudDb, QuackParams{}.peakDb); };
  t.sounds["MKill4"] = [](const ManifestEntry&) -> Sound {
    return Lifted(Splash({}), kKillLoudDb, SplashParams{}.peakDb);
  };
  t.sounds["MKill5"] = [](const ManifestEntry&) -> Sound {
    return Lifted(DeerHit({}), kKillLoudDb, DeerHitParams{}.peakDb);
  };
  t.sounds["MWin"] = [](const ManifestEntry&) -> Sound { return WinJingle({}); };
  t.sounds["WClick"] = [](const ManifestEntry&) -> Sound { return Click({}); };
  t.sounds["MBGSound"] = [](const ManifestEntry&) -> Sound { return Music({}); };
}

}  // namespace vellory::assets
