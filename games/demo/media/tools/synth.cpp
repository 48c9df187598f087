// Greywell's sound generator: the music (each piece as a centre mix and
// two side layers for the engine's surround), the ambience loops, the
// footsteps and the effects, written as 16-bit WAV files into the current
// folder. Everything is computed from fixed numbers and one seeded random
// generator per sound, so every run writes the same bytes.
//
//   synth            writes every sound
//
// Instruments are small: a plucked string (Karplus-Strong), a soft piano
// (decaying harmonics), a bell (inharmonic partials), a pad (detuned
// saw-like partials with a slow swell) and filtered noise for everything
// that is not a note. Reverb and loudness are applied afterwards by sox.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns short text scores and hand-set event times into sample buffers, and saves each buffer as a
// 16-bit PCM WAV file. Phrase, Chords and Arpeggio turn note text into timed Note lists, and Play
// hands each note to a lambda that renders one instrument into a Sound through Sound::add; the
// noise sounds write into the same buffers directly. Looping pieces and ambiences then pass
// through LoopFold, the film scores through FadeEdges, and WriteWav scales each buffer to its own
// peak before writing it. Each sound builds its own Random from a fixed seed, and the order in
// which that sound's helpers draw from it decides the bytes, so reordering calls changes the
// output.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// xorshift: the only source of randomness, seeded per sound.
struct Random {
  std::uint32_t state;
  // A zero seed is replaced by 1 because xorshift maps a zero state to zero forever, which would
  // make every later draw zero.
  explicit Random(std::uint32_t seed) : state(seed ? seed : 1) {}
  std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Keeps the low 24 bits and divides by 2^24, which gives a value in [0, 1) that a double holds
  // exactly; 0xFFFFFF maps to just under 1.
  double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }
  double noise() { return unit() * 2 - 1; }
};

// A mono or stereo buffer of samples in [-1, 1].
struct Sound {
  // 1 for mono, 2 for stereo; every writer checks it before touching right.
  int channels;
  std::vector<double> left, right;
  // right is sized from left, which works because left is declared first and so is constructed
  // first. A mono sound leaves right empty. The length truncates: 22 s gives 970200 samples.
  Sound(double seconds, int ch) : channels(ch), left(std::size_t(seconds * kRate)), right(ch == 2 ? left.size() : 0) {}
  std::size_t size() const { return left.size(); }
  void add(std::size_t i, double v, double pan = 0.0) {
    // Samples past the end are dropped, so an instrument may render a tail longer than the buffer
    // and the note simply stops at the end.
    if (i >= left.size()) return;
    if (channels == 1) {
      left[i] += v;
      return;
    }
    // Constant-power pan, -1 left to 1 right.
    const double a = (pan + 1) * kPi / 4;
    // Pan 0 gives a = pi/4, so both gains are about 0.707; pan -1 gives a = 0, all left. A mono
    // sound ignores pan.
    left[i] += v * std::cos(a);
    right[i] += v * std::sin(a);
  }
};

// Normalises the whole buffer so its largest sample sits at 0.89 of full scale, so the levels
// passed to instruments only matter relative to one another within one file. Channels are
// interleaved left, then right.
void WriteWav(const std::string& path, const Sound& s) {
  // The small floor keeps the division finite for a silent buffer, which then writes all zeros.
  double peak = 1e-9;
  for (double v : s.left) peak = std::max(peak, std::abs(v));
  for (double v : s.right) peak = std::max(peak, std::abs(v));
  // Example: a peak of 2.0 gives a gain of 0.445, so that sample is written as 0.89 × 32767 ≈
  // 29163.
  const double gain = 0.89 / peak;
  std::vector<std::int16_t> data;
  data.reserve(s.size() * s.channels);
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The clamp is only a guard, since after the gain no sample exceeds 0.89.
    data.push_back(std::int16_t(std::lround(std::clamp(s.left[i] * gain, -1.0, 1.0) * 32767)));
    if (s.channels == 2) data.push_back(std::int16_t(std::lround(std::clamp(s.right[i] * gain, -1.0, 1.0) * 32767)));
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
    // Ends the whole run; files written earlier stay on disk.
    std::exit(1);
  }
  auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
  // Two bytes per sample per channel, so a 45.6 s stereo piece is about 8 million bytes, well
  // within 32 bits.
  const std::uint32_t bytes = std::uint32_t(data.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size counts everything after this field: 4 bytes for WAVE, 8 + 16 for the fmt chunk
  // and 8 for the data header, then the samples, hence 36 + bytes.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  // An fmt chunk of 16 bytes, where format 1 means integer PCM.
  u32(16);
  u16(1);
  u16(std::uint16_t(s.channels));
  u32(kRate);
  // Byte rate and block align: stereo gives 176400 bytes per second and 4 bytes per frame.
  u32(kRate * s.channels * 2);
  u16(std::uint16_t(s.channels * 2));
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  std::fwrite(data.data(), 2, data.size(), f);
  std::fclose(f);
}

// ------------------------------------------------------------- filters

struct OnePole {  // low-pass
  // a is the smoothing coefficient, and y is both the filter's output and its only state.
  double a = 0, y = 0;
  // a = 1 − exp(−2π·hz/kRate). For 250 Hz that is about 0.035, so each sample moves y 3.5 % of the
  // way toward the input.
  explicit OnePole(double hz) { a = 1 - std::exp(-2 * kPi * hz / kRate); }
  // Changes only the coefficient and keeps y, so the cutoff can move while the filter runs without
  // a jump.
  void set(double hz) { a = 1 - std::exp(-2 * kPi * hz / kRate); }
  double operator()(double x) { return y += a * (x - y); }
};

// Band-pass with b1 = 0 and a peak gain of 1 at its centre; q sets the width, and a higher q is
// narrower and rings longer. set may be called while running because it keeps the history.
struct BandPass {  // resonant two-pole band-pass (RBJ), settable centre
  // Coefficients normalised by a0, followed by the last two inputs and outputs.
  double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0, q;
  BandPass(double hz, double q_) : q(q_) { set(hz); }
  void set(double hz) {
    // The centre is held between 20 Hz and 0.45 × kRate (19845 Hz), so w stays below the Nyquist
    // limit and alpha stays positive.
    const double w = 2 * kPi * std::clamp(hz, 20.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  double operator()(double x) {
    // Direct form I; the b1·x1 term is absent because b1 is zero for this band-pass.
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    // The history shifts oldest first, so nothing is overwritten before it is read.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// ------------------------------------------------------------ notes

double NoteHz(const std::string& name) {
  // Semitones from A within the same octave, with C 9 below.
  static const std::map<char, int> steps = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4}, {'G', -2}, {'A', 0}, {'B', 2}};
  // at() throws std::out_of_range for a letter outside A–G.
  int semis = steps.at(name[0]);
  std::size_t i = 1;
  if (name[i] == '#') ++semis, ++i;
  else if (name[i] == 'b') --semis, ++i;
  // The octave is a single digit. Example: "C#5" gives −9 + 1 = −8, plus 12 for octave 5, so 4
  // semitones above A4: 440 · 2^(4/12) ≈ 554.4 Hz. "Bb2" gives 1 − 24 = −23, about 116.5 Hz.
  const int octave = name[i] - '0';
  return 440.0 * std::pow(2.0, (semis + (octave - 4) * 12) / 12.0);
}

// One played note: start and length in seconds.
struct Note {
  // velocity multiplies the instrument's level; hz comes from NoteHz or is set directly, as for
  // the timpani.
  double start, length, hz, velocity;
};

// "D4:2 F4:1 r:1 A4+C5:2" -> notes, one beat = 60 / bpm seconds; '+'
// joins notes sounding together, 'r' rests.
std::vector<Note> Phrase(const std::string& text, double bpm, double at = 0, double velocity = 1) {
  std::vector<Note> notes;
  std::istringstream in(text);
  std::string word;
  // Example at 120 bpm: "D4:2 F4:1" gives D4 from 0 s for 1 s, then F4 from 1 s for 0.5 s.
  const double beat = 60.0 / bpm;
  double t = at;
  while (in >> word) {
    const auto colon = word.find(':');
    // stod throws std::invalid_argument if the duration does not start with a number.
    const double beats = std::stod(word.substr(colon + 1));
    const std::string pitches = word.substr(0, colon);
    if (pitches != "r") {
      std::size_t p = 0;
      // Each '+'-separated pitch becomes its own Note with the same start and length.
      while (p < pitches.size()) {
        const auto plus = pitches.find('+', p);
        const std::string one = pitches.substr(p, plus == std::string::npos ? std::string::npos : plus - p);
        notes.push_back({t, beats * beat, NoteHz(one), velocity});
        if (plus == std::string::npos) break;
        p = plus + 1;
      }
    }
    // Time advances once per word, after all of a chord's notes, and also for rests.
    t += beats * beat;
  }
  return notes;
}

// ------------------------------------------------------------ instruments

void Piano(Sound& s, const Note& n, double pan, double level) {
  const std::size_t start = std::size_t(n.start * kRate);
  // Lower notes ring longer: A4 (440 Hz) gets 1.2 + 0.91 = 2.11 s of tail, and A2 (110 Hz) gets
  // 4.84 s.
  const double decay = 1.2 + 400.0 / n.hz;
  const std::size_t len = std::size_t((n.length + decay) * kRate);
  for (std::size_t i = 0; i < len; ++i) {
    const double t = double(i) / kRate;
    double v = 0;
    for (int k = 1; k <= 6; ++k) {
      // Partials are stretched slightly sharp: the 6th sits at 6 × sqrt(1.0144) ≈ 6.04 times the
      // fundamental.
      const double f = n.hz * k * std::sqrt(1 + 0.0004 * k * k);
      // Each partial decays at (1.5 + 0.9k)·2/decay per second, so upper partials fade first. Its
      // weight is 1/(0.6k² + 0.4): 1 for the fundamental and 1/2.8 for the second.
      v += std::sin(2 * kPi * f * t) * std::exp(-t * (1.5 + k * 0.9) / decay * 2) / (k * k * 0.6 + 0.4);
    }
    // A 1/300 s (about 3.3 ms) attack ramp avoids a click at the onset.
    double env = std::min(1.0, t * 300);
    // Once the note's length has passed, the sound is damped at a rate of 6 per second, like a
    // released key.
    if (t > n.length) env *= std::exp(-(t - n.length) * 6);
    s.add(start + i, v * env * level * n.velocity, pan);
  }
}

void Pluck(Sound& s, const Note& n, double pan, double level, std::uint32_t seed) {
  Random r(seed);
  const std::size_t start = std::size_t(n.start * kRate);
  // The Karplus-Strong delay line is one period long, truncated to whole samples, so the pitch
  // comes out slightly sharp: 440 Hz gives 100 samples, which sounds at 441 Hz. The line is at
  // least 2 samples long.
  const int period = std::max(2, int(kRate / n.hz));
  std::vector<double> line(period);
  // The line starts as noise from this note's own seed, so the same seed gives the same pluck.
  for (double& x : line) x = r.noise();
  const std::size_t len = std::size_t((n.length + 2.5) * kRate);
  double last = 0;
  for (std::size_t i = 0; i < len; ++i) {
    const std::size_t k = i % period;
    const double out = line[k];
    // Averaging each sample with the one read before it low-passes the loop, and the 0.996 factor
    // loses a little on each pass, so high harmonics die first.
    line[k] = 0.996 * 0.5 * (out + last);
    last = out;
    const double t = double(i) / kRate;
    // Full level until 0.3 s after the note ends, then an e^(−5t) fade over the rest of the tail,
    // which runs to note length + 2.5 s.
    double env = t > n.length + 0.3 ? std::exp(-(t - n.length - 0.3) * 5) : 1.0;
    s.add(start + i, out * env * level * n.velocity, pan);
  }
}

void Bell(Sound& s, const Note& n, double pan, double level) {
  // Frequency ratios to the note: 0.5 is a hum an octave below, and the others are not whole
  // multiples.
  static const double partials[] = {0.5, 1.0, 1.19, 1.56, 2.0, 2.74, 3.76};
  static const double weights[] = {0.35, 1.0, 0.4, 0.3, 0.35, 0.2, 0.12};
  const std::size_t start = std::size_t(n.start * kRate);
  // A bell always lasts 4.5 s; the note's length only sets the spacing in Phrase.
  const std::size_t len = std::size_t(4.5 * kRate);
  for (std::size_t i = 0; i < len; ++i) {
    const double t = double(i) / kRate;
    double v = 0;
    // Partial k decays at 0.8 + 0.6k per second, so the high partials vanish first.
    for (int k = 0; k < 7; ++k) v += weights[k] * std::sin(2 * kPi * n.hz * partials[k] * t) * std::exp(-t * (0.8 + k * 0.6));
    // A 2 ms attack ramp.
    s.add(start + i, v * std::min(1.0, t * 500) * level * n.velocity, pan);
  }
}

void Pad(Sound& s, const Note& n, double pan, double level) {
  const std::size_t start = std::size_t(n.start * kRate);
  const double release = 1.5;
  const std::size_t len = std::size_t((n.length + release) * kRate);
  // Three copies detuned by −0.4 %, 0 and +0.5 % beat slowly against each other.
  const double detune[] = {-0.004, 0.0, 0.005};
  for (std::size_t i = 0; i < len; ++i) {
    const double t = double(i) / kRate;
    // Seven harmonics at 1/(1.3k) per copy give a saw-like spectrum; the k·d·40 term offsets the
    // detuned copies' phases so they do not start aligned.
    double v = 0;
    for (double d : detune)
      for (int k = 1; k <= 7; ++k) v += std::sin(2 * kPi * n.hz * (1 + d) * k * t + k * d * 40) / (k * 1.3);
    // A slow 1.2 s linear swell, then a linear 1.5 s release after the note. The 0.12 scales down
    // the 21 summed partials.
    double env = std::min(1.0, t / 1.2);
    if (t > n.length) env *= std::max(0.0, 1 - (t - n.length) / release);
    s.add(start + i, v * env * level * n.velocity * 0.12, pan);
  }
}

// Bowed low strings: a slow swell with a little vibrato and tremolo.
void Strings(Sound& s, const Note& n, double pan, double level, double tremolo) {
  const std::size_t start = std::size_t(n.start * kRate);
  const std::size_t len = std::size_t((n.length + 0.8) * kRate);
  // Phase accumulates per sample, so the 5.2 Hz vibrato (±0.4 %) bends the pitch smoothly instead
  // of jumping with t.
  double phase = 0;
  for (std::size_t i = 0; i < len; ++i) {
    const double t = double(i) / kRate;
    phase += n.hz * (1 + 0.004 * std::sin(2 * kPi * 5.2 * t)) / kRate;
    double v = 0;
    // Nine harmonics at 1/k give a saw-like bowed tone.
    for (int k = 1; k <= 9; ++k) v += std::sin(2 * kPi * k * phase) / k;
    // A 0.6 s attack, and a 0.8 s release after the note's length, matching the tail added to len.
    double env = std::min(1.0, t / 0.6);
    if (t > n.length) env *= std::max(0.0, 1 - (t - n.length) / 0.8);
    // tremolo is in Hz, and the gain swings between 0.2 and 1.0. Zero turns it off, as in Hearth;
    // Storm uses 7.
    const double trem = tremolo > 0 ? 0.6 + 0.4 * std::sin(2 * kPi * tremolo * t) : 1.0;
    s.add(start + i, v * env * trem * level * n.velocity * 0.2, pan);
  }
}

// Calls voice once per note, in order; the buffer written is the one each lambda captures.
void Play(Sound& s, const std::vector<Note>& notes, const std::function<void(const Note&)>& voice) {
  for (const Note& n : notes) voice(n);
}

// Makes a sound loop without a click: its tail is faded into its head.
void LoopFold(Sound& s, double seconds) {
  // Fold length in samples; a fold of half the sound or more leaves the sound unchanged.
  const std::size_t n = std::size_t(seconds * kRate);
  if (n * 2 >= s.size()) return;
  const std::size_t keep = s.size() - n;
  // Crossfade: at i = 0 the result is all tail (sample keep), rising linearly to all head at i =
  // n. After trimming, playback that wraps from the last sample back to sample 0 continues just as
  // the original did from keep−1 to keep, and tails ringing past the cut are heard at the loop's
  // start.
  for (std::size_t i = 0; i < n; ++i) {
    const double a = double(i) / n;
    s.left[i] = s.left[i] * a + s.left[keep + i] * (1 - a);
    if (s.channels == 2) s.right[i] = s.right[i] * a + s.right[keep + i] * (1 - a);
  }
  // Example: Theme is 45.64 s long, and a 2 s fold leaves 43.64 s, exactly its 12 bars.
  s.left.resize(keep);
  if (s.channels == 2) s.right.resize(keep);
}

// Linear fades: in over the first in seconds and out over the last out seconds; where they
// overlap, the smaller gain wins. A zero length skips that fade.
void FadeEdges(Sound& s, double in, double out) {
  const std::size_t a = std::size_t(in * kRate), b = std::size_t(out * kRate);
  for (std::size_t i = 0; i < s.size(); ++i) {
    double g = 1;
    if (i < a) g = double(i) / a;
    // At the last sample g = 1/b, so the fade ends just above zero.
    if (i + b > s.size()) g = std::min(g, double(s.size() - i) / b);
    s.left[i] *= g;
    if (s.channels == 2) s.right[i] *= g;
  }
}

// ------------------------------------------------------------ music

// A piece: the centre file has everything; the side files carry two of its
// layers alone (left: the harp, right: the bells), which the engine plays
// from the left and the right in surround mode over the centre.
struct Piece {
  std::string name;
  // The centre is stereo and the side layers are mono. All three share one length, and write folds
  // each of them by the same amount, so they stay aligned sample for sample.
  Sound centre, left, right;
  Piece(std::string n, double seconds) : name(std::move(n)), centre(seconds, 2), left(seconds, 1), right(seconds, 1) {}
  // fold is the crossfade in seconds given to LoopFold; the files are named music_<name>_c, _l and
  // _r.wav.
  void write(double fold) {
    LoopFold(centre, fold);
    LoopFold(left, fold);
    LoopFold(right, fold);
    WriteWav("music_" + name + "_c.wav", centre);
    WriteWav("music_" + name + "_l.wav", left);
    WriteWav("music_" + name + "_r.wav", right);
  }
};

// Chords as pad notes, one chord per bar of four beats.
std::vector<Note> Chords(const std::vector<std::string>& chords, double bpm, double beats_per_chord = 4) {
  // std::to_string(4.0) writes "4.000000", which Phrase's stod reads back; the notes of a chord,
  // joined by '+', all start together.
  std::string text;
  for (const auto& c : chords) text += c + ":" + std::to_string(beats_per_chord) + " ";
  return Phrase(text, bpm);
}

// Broken-chord arpeggio over the chord list for the harp layer.
std::vector<Note> Arpeggio(const std::vector<std::string>& chords, double bpm, int per_bar, double velocity) {
  // Each chord lasts four beats here whatever Chords was given, so the two agree only for
  // four-beat bars.
  std::vector<Note> notes;
  const double beat = 60.0 / bpm;
  for (std::size_t c = 0; c < chords.size(); ++c) {
    std::vector<double> hz;
    std::istringstream in(chords[c]);
    std::string one;
    while (std::getline(in, one, '+')) hz.push_back(NoteHz(one));
    // The root an octave up is appended, so a three-note chord gives four pitches.
    hz.push_back(hz[0] * 2);
    for (int k = 0; k < per_bar; ++k) {
      // Even steps climb from the bottom and odd steps come down from the top: with four pitches
      // and 8 notes per bar, the order is 0, 3, 1, 2, 2, 1, 3, 0.
      const int idx = (k % 2 == 0) ? (k / 2) % int(hz.size()) : int(hz.size()) - 1 - (k / 2) % int(hz.size());
      // Each note fills one slot of the bar and is played an octave above the chord. The bar's
      // first note is at full velocity, the rest at 0.75.
      notes.push_back({c * 4 * beat + k * 4 * beat / per_bar, 4 * beat / per_bar, hz[idx] * 2, velocity * (k == 0 ? 1.0 : 0.75)});
    }
  }
  return notes;
}

void Theme() {
  // D dorian, 66 bpm, 12 bars (about 44 s), loops.
  const double bpm = 66;
  const std::vector<std::string> chords = {"D3+A3+F4", "C3+G3+E4", "Bb2+F3+D4", "C3+G3+E4",
                                           "D3+A3+F4", "F3+C4+A4", "G2+D3+Bb3", "A2+E3+C#4",
                                           "D3+A3+F4", "C3+G3+E4", "Bb2+F3+D4", "A2+E3+C#4"};
  // 12 bars at 66 bpm last 43.64 s; the extra 2 s is the fold that write removes, which carries
  // ringing tails to the loop's start.
  Piece p("theme", 12 * 4 * 60 / bpm + 2);
  Play(p.centre, Chords(chords, bpm), [&](const Note& n) { Pad(p.centre, n, 0, 0.5); });
  const auto melody = Phrase(
      "r:4 A4:1.5 G4:0.5 F4:1 E4:1 D4:3 r:1 F4:1 G4:1 A4:1 C5:1 A4:3 r:1 "
      "D5:1.5 C5:0.5 A4:1 F4:1 G4:2 E4:2 F4:1 E4:1 D4:1 C#4:1 D4:4 "
      "r:4 A4:1 C5:1 D5:2 C5:1 A4:1 G4:2 E4:4",
      bpm, 0, 0.9);
  Play(p.centre, melody, [&](const Note& n) { Piano(p.centre, n, 0.1, 0.5); });
  const auto harp = Arpeggio(chords, bpm, 8, 0.6);
  // The seed comes from the note's start, so the harp's side copy and its centre copy render
  // identical strings.
  Play(p.left, harp, [&](const Note& n) { Pluck(p.left, n, 0, 0.5, 1000 + unsigned(n.start * 100)); });
  // The centre copy is quieter and panned left, because the side file is played from the left.
  Play(p.centre, harp, [&](const Note& n) { Pluck(p.centre, n, -0.5, 0.25, 1000 + unsigned(n.start * 100)); });
  const auto bells = Phrase("r:8 A5:4 r:4 F5:4 r:4 D6:4 r:4 C#6:4 r:8 A5:4 r:4 E5:4", bpm, 0, 0.5);
  Play(p.right, bells, [&](const Note& n) { Bell(p.right, n, 0, 0.5); });
  // The centre copy is at 0.2 against 0.5 in the side file, and panned right to match.
  Play(p.centre, bells, [&](const Note& n) { Bell(p.centre, n, 0.5, 0.2); });
  p.write(2);
}

void Wander() {
  // A minor turning to F, 72 bpm, 12 bars: the second playlist entry.
  const double bpm = 72;
  const std::vector<std::string> chords = {"A2+E3+C4", "F2+C3+A3", "C3+G3+E4", "G2+D3+B3",
                                           "A2+E3+C4", "F2+C3+A3", "D3+A3+F4", "E3+B3+G#4",
                                           "F2+C3+A3", "G2+D3+B3", "E3+B3+G#4", "A2+E3+C4"};
  // 12 bars at 72 bpm are exactly 40 s, plus the 2 s fold.
  Piece p("wander", 12 * 4 * 60 / bpm + 2);
  Play(p.centre, Chords(chords, bpm), [&](const Note& n) { Pad(p.centre, n, 0, 0.45); });
  // The melody enters after two bars, at 4 · 60/72 · 2 ≈ 6.67 s.
  const auto melody = Phrase(
      "E5:2 C5:1 A4:1 C5:2 A4:2 G4:1 A4:1 C5:1 E5:1 D5:4 "
      "E5:1 F5:1 E5:1 C5:1 A4:3 r:1 F5:1 E5:1 D5:1 B4:1 G#4:4 "
      "A4:1 C5:1 F5:2 E5:1 D5:1 B4:2 G#4:2 B4:2 A4:4",
      bpm, 4 * 60 / bpm * 2, 0.85);
  Play(p.centre, melody, [&](const Note& n) { Piano(p.centre, n, -0.1, 0.45); });
  const auto harp = Arpeggio(chords, bpm, 6, 0.55);
  Play(p.left, harp, [&](const Note& n) { Pluck(p.left, n, 0, 0.5, 2000 + unsigned(n.start * 100)); });
  Play(p.centre, harp, [&](const Note& n) { Pluck(p.centre, n, -0.5, 0.22, 2000 + unsigned(n.start * 100)); });
  const auto bells = Phrase("r:4 E6:4 r:4 C6:4 r:4 A5:4 r:4 B5:4 r:4 A5:4 r:4 G#5:4", bpm, 0, 0.45);
  Play(p.right, bells, [&](const Note& n) { Bell(p.right, n, 0, 0.5); });
  Play(p.centre, bells, [&](const Note& n) { Bell(p.centre, n, 0.5, 0.2); });
  p.write(2);
}

void Hearth() {
  // F major, 60 bpm, warm and slow: the house.
  const double bpm = 60;
  const std::vector<std::string> chords = {"F2+C3+A3", "Bb2+F3+D4", "F2+C3+A3", "C3+G3+E4",
                                           "D3+A3+F4", "Bb2+F3+D4", "G2+D3+Bb3", "C3+G3+E4",
                                           "F2+C3+A3"};
  // At 60 bpm a beat is one second, so 9 bars are 36 s, plus the 2 s fold.
  Piece p("hearth", 9 * 4 + 2);
  // Tremolo 0 gives steady strings.
  Play(p.centre, Chords(chords, bpm), [&](const Note& n) { Strings(p.centre, n, 0, 0.5, 0); });
  const auto melody = Phrase(
      "C5:2 A4:1 F4:1 D5:2 C5:1 Bb4:1 A4:3 G4:1 E4:4 "
      "F4:1 A4:1 D5:2 C5:1 Bb4:1 D5:2 Bb4:1 G4:1 Bb4:2 C5:2 F4:4",
      bpm, 0, 0.8);
  // The lead is plucked. Its seed scales the start by 10 rather than 100, and the seeds still
  // differ because the notes start at least one second apart.
  Play(p.centre, melody, [&](const Note& n) { Pluck(p.centre, n, 0.15, 0.45, 3000 + unsigned(n.start * 10)); });
  const auto harp = Arpeggio(chords, bpm, 4, 0.5);
  Play(p.left, harp, [&](const Note& n) { Pluck(p.left, n, 0, 0.5, 3500 + unsigned(n.start * 100)); });
  Play(p.centre, harp, [&](const Note& n) { Pluck(p.centre, n, -0.5, 0.2, 3500 + unsigned(n.start * 100)); });
  const auto bells = Phrase("r:4 A5:8 r:4 F5:8 r:4 C6:8 r:4", bpm, 0, 0.4);
  Play(p.right, bells, [&](const Note& n) { Bell(p.right, n, 0, 0.5); });
  Play(p.centre, bells, [&](const Note& n) { Bell(p.centre, n, 0.5, 0.15); });
  p.write(2);
}

void Storm() {
  // C minor, drones and tremolo strings with a timpani pulse: the tower.
  const double bpm = 80;
  const std::vector<std::string> chords = {"C2+G2+Eb3", "C2+Ab2+F3", "C2+G2+Eb3", "B1+G2+D3",
                                           "C2+G2+Eb3", "Ab1+Eb2+C3", "F1+C2+Ab2", "G1+D2+B2",
                                           "C2+G2+Eb3", "C2+Ab2+F3", "Db2+Ab2+F3", "G1+D2+B2"};
  // At 80 bpm a bar is 3 s, so the piece is 36 s of music plus the 2 s fold.
  Piece p("storm", 12 * 4 * 60 / bpm + 2);
  Play(p.centre, Chords(chords, bpm), [&](const Note& n) { Strings(p.centre, n, 0, 0.55, 7); });
  // Timpani: low sine thumps on the first and third beats.
  std::vector<Note> drums;
  for (int bar = 0; bar < 12; ++bar) {
    // Beats one and three of each 3 s bar, with the second softer; 49 Hz is the thump's resting
    // pitch.
    drums.push_back({bar * 3.0, 0.5, 49, 1.0});
    drums.push_back({bar * 3.0 + 1.5, 0.5, 49, 0.6});
  }
  for (const Note& n : drums) {
    const std::size_t start = std::size_t(n.start * kRate);
    // Each thump lasts 1.5 s and is written straight into the centre rather than through Play.
    for (std::size_t i = 0; i < std::size_t(1.5 * kRate); ++i) {
      const double t = double(i) / kRate;
      // The pitch starts 30 % high and falls toward n.hz at a rate of 20 per second, while the
      // level decays at a rate of 3.
      p.centre.add(start + i, std::sin(2 * kPi * n.hz * (1 + 0.3 * std::exp(-t * 20)) * t) * std::exp(-t * 3) * 0.5 * n.velocity, 0);
    }
  }
  const auto harp = Phrase(
      "G4:0.5 Ab4:0.5 G4:0.5 Eb4:0.5 C4:2 r:2 G4:0.5 Ab4:0.5 G4:0.5 F4:0.5 Eb4:2 r:2 "
      "D4:0.5 Eb4:0.5 F4:0.5 G4:0.5 Ab4:2 r:2 B3:0.5 C4:0.5 D4:0.5 F4:0.5 G4:2 r:2 "
      "r:16 C5:0.5 B4:0.5 C5:0.5 D5:0.5 Eb5:2 r:2 D5:0.5 C5:0.5 B4:0.5 G4:0.5 G4:2 r:2",
      bpm, 0, 0.6);
  Play(p.left, harp, [&](const Note& n) { Pluck(p.left, n, 0, 0.5, 4000 + unsigned(n.start * 100)); });
  Play(p.centre, harp, [&](const Note& n) { Pluck(p.centre, n, -0.5, 0.25, 4000 + unsigned(n.start * 100)); });
  // Bells on beats 12, 28 and 44, which fall at 9, 21 and 33 s.
  const auto bells = Phrase("r:12 Eb5:4 r:12 D5:4 r:12 C5:4", bpm, 0, 0.45);
  Play(p.right, bells, [&](const Note& n) { Bell(p.right, n, 0, 0.5); });
  Play(p.centre, bells, [&](const Note& n) { Bell(p.centre, n, 0.5, 0.2); });
  p.write(2);
}

// The menu's music and the two films' scores are single stereo files.
void MenuMusic() {
  const double bpm = 60;
  const std::vector<std::string> chords = {"D3+A3+F4", "Bb2+F3+D4", "F3+C4+A4", "A2+E3+C#4",
                                           "D3+A3+F4", "G2+D3+Bb3", "A2+E3+C#4", "D3+A3+F4"};
  // 8 bars at 60 bpm are 32 s; the 2 s fold leaves a 32 s loop.
  Sound s(8 * 4 + 2, 2);
  Play(s, Chords(chords, bpm), [&](const Note& n) { Pad(s, n, 0, 0.5); });
  Play(s, Arpeggio(chords, bpm, 4, 0.5), [&](const Note& n) { Pluck(s, n, -0.4, 0.3, 5000 + unsigned(n.start * 100)); });
  // The piano enters at 8 s, after two bars.
  Play(s, Phrase("A4:3 F4:1 D4:4 D5:3 C5:1 A4:4 r:4 A4:2 C#5:2 D5:8", bpm, 8), [&](const Note& n) { Piano(s, n, 0.2, 0.5); });
  LoopFold(s, 2);
  WriteWav("music_menu.wav", s);
}

void FilmScore(const std::string& name, bool ending) {
  // The ending is slower, with chords in D major; the intro uses Theme's tempo.
  const double bpm = ending ? 56 : 66;
  const std::vector<std::string> chords = ending
      ? std::vector<std::string>{"D3+A3+F#4", "G2+D3+B3", "B2+F#3+D4", "A2+E3+C#4", "D3+A3+F#4"}
      : std::vector<std::string>{"D3+A3+F4", "C3+G3+E4", "Bb2+F3+D4", "A2+E3+C#4", "D3+A3+F4"};
  // Five bars plus 3 s: 21.18 s at 66 bpm and 24.43 s at 56 bpm.
  Sound s(5 * 4 * 60 / bpm + 3, 2);
  Play(s, Chords(chords, bpm), [&](const Note& n) { Pad(s, n, 0, 0.5); });
  Play(s, Arpeggio(chords, bpm, 6, 0.5), [&](const Note& n) { Pluck(s, n, -0.4, 0.3, 6000 + unsigned(n.start * 100)); });
  const auto melody = ending ? Phrase("r:4 A4:1.5 B4:0.5 D5:2 F#5:3 E5:1 D5:2 B4:2 C#5:4 D5:8", bpm)
                             : Phrase("r:4 A4:1.5 G4:0.5 F4:1 E4:1 D4:3 r:1 F4:1 G4:1 A4:2 E4:4 D4:4", bpm);
  Play(s, melody, [&](const Note& n) { Piano(s, n, 0.2, 0.5); });
  // A single bell on beat 16, the start of the last bar.
  Play(s, Phrase(ending ? "r:16 D6:4" : "r:16 A5:4", bpm), [&](const Note& n) { Bell(s, n, 0.5, 0.3); });
  // Not looped: faded in over 0.5 s and out over the last 2.5 s.
  FadeEdges(s, 0.5, 2.5);
  WriteWav("music_" + name + ".wav", s);
}

// ------------------------------------------------------------ noise sounds

// Wind: noise through a band-pass whose centre wanders slowly.
void Wind(Sound& s, Random& r, double level, double base) {
  // The left and right filters get slightly different centres so the channels differ.
  BandPass bl(base, 1.2), br(base, 1.2);
  // The gust smoother and the filters advance only once per 64 samples, about 1.45 ms. The
  // smoother's coefficient is worked out for the full sample rate, so the gust moves very slowly.
  OnePole slow(0.3);
  double gust = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    if (i % 64 == 0) {
      // The target swings between 0 and 1 from two slow sines, with up to ±0.3 of random jitter.
      gust = slow(0.5 + 0.5 * std::sin(t * 0.7) * std::sin(t * 0.23 + 1) + 0.3 * r.noise());
      // Example with base 500: a gust of 0.5 puts both centres at 600 Hz, and a gust of 1.0 puts
      // the left at 850 Hz and the right at 825 Hz.
      bl.set(base * (0.7 + gust));
      br.set(base * (0.75 + gust * 0.9));
    }
    // Louder in gusts: 40 % of level when calm, full level at a gust of 1.
    const double a = level * (0.4 + 0.6 * gust);
    s.left[i] += bl(r.noise()) * a;
    // The right channel draws its own noise only in stereo, so a mono buffer uses fewer draws.
    if (s.channels == 2) s.right[i] += br(r.noise()) * a;
  }
}

// A bird's call: a few quick frequency-modulated chirps.
void Bird(Sound& s, Random& r, double at, double pan) {
  // 2 to 5 chirps, since unit() is below 1.
  const int chirps = 2 + int(r.unit() * 4);
  // A base pitch between 2600 and 4000 Hz.
  const double base = 2600 + 1400 * r.unit();
  double t0 = at;
  for (int c = 0; c < chirps; ++c) {
    const double len = 0.06 + 0.08 * r.unit();
    // A sweep between −450 and +1050 Hz, so most chirps rise.
    const double sweep = (r.unit() - 0.3) * 1500;
    double phase = 0;
    for (std::size_t i = 0; i < std::size_t(len * kRate); ++i) {
      const double t = double(i) / kRate;
      // A linear glide plus a 30 Hz trill of ±300 Hz. Phase accumulates, so the changing frequency
      // stays continuous.
      const double f = base + sweep * t / len + 300 * std::sin(2 * kPi * 30 * t);
      phase += f / kRate;
      // A half-sine envelope, squared below, so each chirp starts and ends at zero.
      const double env = std::sin(kPi * t / len);
      s.add(std::size_t(t0 * kRate) + i, std::sin(2 * kPi * phase) * env * env * 0.12, pan);
    }
    // A gap of 30 to 110 ms before the next chirp.
    t0 += len + 0.03 + 0.08 * r.unit();
  }
}

void Crackle(Sound& s, Random& r, std::size_t at, double level, double pan) {
  // A centre between 1500 and 4500 Hz.
  BandPass bp(1500 + 3000 * r.unit(), 2);
  // 5 to 25 ms long, falling to e^−4, about 2 %, by its end.
  const std::size_t len = std::size_t((0.005 + 0.02 * r.unit()) * kRate);
  for (std::size_t i = 0; i < len; ++i) s.add(at + i, bp(r.noise()) * level * std::exp(-double(i) / len * 4), pan);
}

void Rain(Sound& s, Random& r, double level) {
  // Broad, low-q noise forms the rain's bed, slightly different in each channel.
  BandPass bl(1800, 0.5), br(1700, 0.5);
  for (std::size_t i = 0; i < s.size(); ++i) {
    s.left[i] += bl(r.noise()) * level * 0.6;
    if (s.channels == 2) s.right[i] += br(r.noise()) * level * 0.6;
  }
  // Drops on stone and wood.
  for (std::size_t i = 0; i < s.size(); i += 30 + r.next() % 220) Crackle(s, r, i, level * (0.2 + 0.6 * r.unit()), r.noise());
}

void Thunder(Sound& s, Random& r, double at, double level) {
  // Two low-passed noises at 180 and 90 Hz make the rumble; their small output is scaled up by 3
  // and 4 below.
  OnePole lp(180), lp2(90);
  const std::size_t start = std::size_t(at * kRate);
  const std::size_t len = std::size_t(6.0 * kRate);
  double rumble = 0;
  for (std::size_t i = 0; i < len; ++i) {
    const double t = double(i) / kRate;
    // Every 2000 samples (about 45 ms) the rumble level jumps to a new value between 0.4 and 1.
    if (i % 2000 == 0) rumble = 0.4 + 0.6 * r.unit();
    // An 80 ms rise, then a decay at 0.8 per second, leaving about 0.9 % at 6 s.
    const double env = (t < 0.08 ? t / 0.08 : std::exp(-(t - 0.08) * 0.8)) * (0.6 + 0.4 * rumble);
    // A sharp noise crack during the first 0.4 s.
    const double crack = t < 0.4 ? r.noise() * std::exp(-t * 12) * 0.6 : 0;
    const double v = (lp(r.noise()) * 3 + lp2(r.noise()) * 4) * env + crack;
    // Pan is redrawn every sample within ±0.2, which smears the thunder slightly around the stereo
    // centre.
    s.add(start + i, v * level, r.noise() * 0.2);
  }
}

// A footstep: a thump and the scrape of the sole, coloured by the floor.
void Step(Sound& s, Random& r, double at, double thump_hz, double scrape_hz, double level, double ring) {
  const std::size_t start = std::size_t(at * kRate);
  // The body resonator sits at three times the thump pitch with q = ring: wood uses 6 for a
  // longer, narrower ring, and stone uses 1.
  BandPass scrape(scrape_hz, 1.5), body(thump_hz * 3, ring);
  for (std::size_t i = 0; i < std::size_t(0.35 * kRate); ++i) {
    const double t = double(i) / kRate;
    // The thump decays at 40 per second (25 ms), the grit at 18 and the body at 12, so the body
    // rings last.
    const double thump = std::sin(2 * kPi * thump_hz * t) * std::exp(-t * 40);
    const double grit = scrape(r.noise()) * std::exp(-t * 18) * 0.6;
    const double wood = body(r.noise()) * std::exp(-t * 12) * 0.5;
    s.add(start + i, (thump + grit + wood) * level, 0);
  }
}

// A creak: a slowly gliding buzzy tone with a wobble.
void Creak(Sound& s, double at, double len, double f0, double f1, double level) {
  const std::size_t start = std::size_t(at * kRate);
  double phase = 0;
  BandPass body(900, 3);
  for (std::size_t i = 0; i < std::size_t(len * kRate); ++i) {
    const double t = double(i) / kRate;
    // A linear glide from f0 to f1 with an 8 Hz wobble at 7 Hz.
    const double f = f0 + (f1 - f0) * t / len + 8 * std::sin(2 * kPi * 7 * t);
    phase += f / kRate;
    // A sawtooth from the fractional part of phase, shaped by a 900 Hz band-pass and by a
    // half-sine envelope that is zero at both ends.
    const double saw = 2 * (phase - std::floor(phase)) - 1;
    s.add(start + i, body(saw) * std::sin(kPi * t / len) * level, 0);
  }
}

// A metallic clink: a few inharmonic partials, quickly gone.
void Clink(Sound& s, double at, double hz, double level) {
  const std::size_t start = std::size_t(at * kRate);
  const double ratios[] = {1, 2.32, 4.25, 6.63};
  for (std::size_t i = 0; i < std::size_t(0.4 * kRate); ++i) {
    const double t = double(i) / kRate;
    double v = 0;
    // Partial k decays at 9 + 6k per second and is weighted 1/(k+1), so the 6.63 partial is gone
    // first.
    for (int k = 0; k < 4; ++k) v += std::sin(2 * kPi * hz * ratios[k] * t) * std::exp(-t * (9 + 6 * k)) / (k + 1);
    s.add(start + i, v * level, 0);
  }
}

void Thud(Sound& s, Random& r, double at, double hz, double level) {
  const std::size_t start = std::size_t(at * kRate);
  OnePole lp(400);
  for (std::size_t i = 0; i < std::size_t(0.5 * kRate); ++i) {
    const double t = double(i) / kRate;
    // The low-passed noise is doubled against the sine's 0.8, and the whole sum decays at 14 per
    // second, about 70 ms.
    s.add(start + i, (std::sin(2 * kPi * hz * t) * 0.8 + lp(r.noise()) * 2) * std::exp(-t * 14) * level, 0);
  }
}

// Paper: a rustle of short high noise bursts.
void Rustle(Sound& s, Random& r, double at, double len, double level) {
  BandPass bp(4000, 0.8);
  double burst = 0;
  for (std::size_t i = 0; i < std::size_t(len * kRate); ++i) {
    // Every 441 samples (10 ms) there is a 40 % chance of a new random burst level; otherwise the
    // last level halves.
    if (i % 441 == 0) burst = r.unit() < 0.4 ? r.unit() : burst * 0.5;
    const double t = double(i) / kRate;
    s.add(std::size_t(at * kRate) + i, bp(r.noise()) * burst * std::sin(kPi * t / len) * level, 0);
  }
}

// A whoosh: noise through a band-pass sweeping from f0 to f1.
void Whoosh(Sound& s, Random& r, double at, double len, double f0, double f1, double level) {
  BandPass bp(f0, 1.0);
  for (std::size_t i = 0; i < std::size_t(len * kRate); ++i) {
    const double t = double(i) / kRate;
    // An exponential sweep, retuned every 32 samples: going from 400 to 2500 Hz over 0.45 s, it
    // passes 1000 Hz at the midpoint.
    if (i % 32 == 0) bp.set(f0 * std::pow(f1 / f0, t / len));
    // A sin² envelope, zero at both ends.
    const double env = std::pow(std::sin(kPi * t / len), 2);
    s.add(std::size_t(at * kRate) + i, bp(r.noise()) * env * level, 0);
  }
}

// ------------------------------------------------------------ the sounds

void Ambience() {
  {  // The courtyard: a breeze, birds now and then.
    // Each sound has its own seed, so one sound's draws never shift another's.
    Random r(11);
    Sound s(22, 2);
    Wind(s, r, 0.25, 500);
    // Birds start from 0.8 s at gaps of 1.5 to 4.5 s while t < 19, each at a random pan within
    // ±0.8.
    for (double t = 0.8; t < 19; t += 1.5 + 3 * r.unit()) Bird(s, r, t, r.noise() * 0.8);
    // 22 s folded by 2 s leaves a 20 s loop.
    LoopFold(s, 2);
    WriteWav("amb_yard.wav", s);
  }
  {  // The courtyard as the storm gathers: stronger wind, distant thunder.
    Random r(12);
    Sound s(24, 2);
    Wind(s, r, 0.5, 350);
    // Thunder at 6 s and 15 s, six seconds each; the second ends at 21 s, which is the length left
    // after the 3 s fold.
    Thunder(s, r, 6, 0.25);
    Thunder(s, r, 15, 0.18);
    LoopFold(s, 3);
    WriteWav("amb_wind.wav", s);
  }
  {  // The hearth: crackles over a soft roar.
    Random r(13);
    Sound s(16, 2);
    OnePole lp(250);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double v = lp(r.noise()) * 0.6;
      // Writes right directly, so this block relies on a stereo buffer; the right channel gets 0.9
      // of the roar.
      s.left[i] += v, s.right[i] += v * 0.9;
    }
    // A crackle every 800 to 9799 samples (18 to 222 ms apart), at a level of 0.5 to 1.5.
    for (std::size_t i = 0; i < s.size(); i += 800 + r.next() % 9000) Crackle(s, r, i, 0.5 + r.unit(), r.noise() * 0.5);
    LoopFold(s, 1.5);
    WriteWav("amb_fire.wav", s);
  }
  {  // The tower in the storm: rain on stone and the wind in the arches.
    Random r(14);
    Sound s(18, 2);
    // Rain and Wind share r, so swapping them changes both.
    Rain(s, r, 0.35);
    Wind(s, r, 0.3, 420);
    LoopFold(s, 2);
    WriteWav("amb_rain.wav", s);
  }
}

void Footsteps() {
  {
    Random r(21);
    Sound s(1.3, 1);
    // Two stone steps 0.5 s apart, with a wide body (ring 1).
    Step(s, r, 0.0, 70, 2500, 1.0, 1);
    Step(s, r, 0.5, 75, 2300, 0.9, 1);
    WriteWav("step_stone.wav", s);
  }
  {
    Random r(22);
    Sound s(1.4, 1);
    Step(s, r, 0.0, 90, 1500, 1.0, 6);
    // The board creaks between the two wooden steps.
    Creak(s, 0.1, 0.25, 300, 260, 0.2);
    Step(s, r, 0.55, 95, 1400, 0.9, 6);
    WriteWav("step_wood.wav", s);
  }
  {
    Random r(23);
    Sound s(2.2, 1);
    // Four steps 0.45 s apart, each 3 Hz higher and 0.1 quieter, going from 0.9 to 0.6.
    for (int k = 0; k < 4; ++k) Step(s, r, k * 0.45, 80 + k * 3, 2600, 0.9 - k * 0.1, 2);
    WriteWav("step_stair.wav", s);
  }
}

void Effects() {
  {  // A door opening: a creak, then the latch.
    Random r(31);
    Sound s(1.6, 1);
    // The latch clinks, the hinge creaks for a second, and the door settles with a thud at 1.2 s.
    Clink(s, 0.0, 900, 0.4);
    Creak(s, 0.15, 1.0, 180, 120, 0.6);
    Thud(s, r, 1.2, 60, 0.6);
    WriteWav("door_open.wav", s);
  }
  {  // A locked door: the latch rattles and does not give.
    Random r(32);
    Sound s(1.0, 1);
    for (int k = 0; k < 4; ++k) {
      // Four rattles 0.16 s apart, each clink 60 Hz higher than the last, with a thud 20 ms after
      // each.
      Clink(s, k * 0.16, 700 + 60 * k, 0.5);
      Thud(s, r, k * 0.16 + 0.02, 80, 0.5);
    }
    WriteWav("door_locked.wav", s);
  }
  {  // Unlocking: a key turning in an old lock.
    Random r(33);
    Sound s(1.2, 1);
    Clink(s, 0.0, 1200, 0.3);
    Creak(s, 0.15, 0.35, 500, 420, 0.3);
    Clink(s, 0.55, 650, 0.8);
    Thud(s, r, 0.56, 100, 0.5);
    WriteWav("unlock.wav", s);
  }
  {  // Picking something up: cloth and a small knock.
    Random r(34);
    Sound s(0.7, 1);
    Rustle(s, r, 0.0, 0.45, 0.5);
    Thud(s, r, 0.35, 200, 0.3);
    WriteWav("pickup.wav", s);
  }
  {
    Random r(35);
    Sound s(0.5, 1);
    Whoosh(s, r, 0, 0.45, 400, 2500, 0.6);
    WriteWav("zoom_in.wav", s);
  }
  {
    Random r(36);
    Sound s(0.5, 1);
    Whoosh(s, r, 0, 0.45, 2500, 400, 0.6);
    WriteWav("zoom_out.wav", s);
  }
  {  // The winch: the crank's ratchet clicking and the axle creaking.
    Random r(37);
    Sound s(3.6, 1);
    // Ratchet clicks every 0.11 s for 3.2 s; creaks every 0.9 s, four in all.
    for (double t = 0; t < 3.2; t += 0.11) Clink(s, t, 1500 + 200 * r.unit(), 0.25);
    for (double t = 0; t < 3.0; t += 0.9) Creak(s, t + 0.1, 0.6, 140, 110, 0.5);
    // Water dripping off the rising bucket near the end.
    for (double t = 2.4; t < 3.5; t += 0.12 + 0.1 * r.unit()) Clink(s, t, 1800 + 900 * r.unit(), 0.15);
    WriteWav("crank.wav", s);
  }
  {  // The old telephone's bell: two rings, then a pause (looped).
    // No Random is needed, because every value here is fixed.
    Sound s(4.0, 1);
    // Each ring is a run of clinks 50 ms apart, alternating between 1250 and 1320 Hz by their
    // position within each 0.1 s. The rings start at 0 s and 1.2 s, and the rest of the 4 s is the
    // pause.
    for (int ring = 0; ring < 2; ++ring)
      for (double t = 0; t < 0.9; t += 0.05) Clink(s, ring * 1.2 + t, t - std::floor(t / 0.1) * 0.1 < 0.05 ? 1250 : 1320, 0.6);
    WriteWav("phone_ring.wav", s);
  }
  {  // Lifting the receiver.
    Random r(38);
    Sound s(0.5, 1);
    Clink(s, 0.0, 1600, 0.5);
    Thud(s, r, 0.05, 150, 0.4);
    WriteWav("phone_pickup.wav", s);
  }
  {
    Random r(39);
    Sound s(1.0, 1);
    Rustle(s, r, 0, 0.9, 0.8);
    WriteWav("paper.wav", s);
  }
  {  // Lamp oil glugging into the lantern.
    Random r(40);
    Sound s(1.8, 1);
    for (int k = 0; k < 9; ++k) {
      // Nine glugs 0.17 s apart, each starting higher, at about 300 + 40k Hz.
      const double at = 0.1 + k * 0.17;
      const double hz = 300 + k * 40 + 30 * r.unit();
      for (std::size_t i = 0; i < std::size_t(0.12 * kRate); ++i) {
        const double t = double(i) / kRate;
        // sin(2π(hz + 900t)t) has an instantaneous frequency of hz + 1800t, so each glug rises
        // while it dies away at 30 per second.
        s.add(std::size_t(at * kRate) + i, std::sin(2 * kPi * (hz + 900 * t) * t) * std::exp(-t * 30) * 0.5, 0);
      }
    }
    WriteWav("oil_pour.wav", s);
  }
  {  // Lighting the lantern at the fire: a catch and a soft flame.
    Random r(41);
    Sound s(1.6, 1);
    Whoosh(s, r, 0.05, 0.6, 300, 1500, 0.7);
    OnePole lp(300);
    // The flame noise starts at 0.4 s, under the whoosh's second half, and fades at 1.5 per
    // second.
    for (std::size_t i = std::size_t(0.4 * kRate); i < s.size(); ++i)
      s.add(i, lp(r.noise()) * 0.8 * std::exp(-(double(i) / kRate - 0.4) * 1.5), 0);
    WriteWav("lantern_light.wav", s);
  }
  {  // The great lamp catching: a rising roar and a warm hum.
    Random r(42);
    Sound s(4.0, 1);
    Whoosh(s, r, 0.0, 2.0, 150, 900, 1.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = double(i) / kRate;
      // The hum rises over 1.5 s, holds, and from 2.5 s decays at 1.5 per second.
      const double env = std::min(1.0, t / 1.5) * std::exp(-std::max(0.0, t - 2.5) * 1.5);
      // 110 and 165 Hz, a fifth apart.
      s.add(i, (std::sin(2 * kPi * 110 * t) + 0.5 * std::sin(2 * kPi * 165 * t)) * env * 0.25, 0);
    }
    WriteWav("lamp_ignite.wav", s);
  }
  {
    Random r(43);
    Sound s(6.5, 2);
    // A single 6 s thunder inside 6.5 s, starting at 0.05 s.
    Thunder(s, r, 0.05, 1.0);
    WriteWav("thunder.wav", s);
  }
  {  // The journal: opened, a page turned, closed.
    Random r(44);
    // All three journal sounds draw from one r in turn, so each depends on the ones written before
    // it.
    Sound a(0.8, 1);
    Thud(a, r, 0.0, 120, 0.5);
    Rustle(a, r, 0.05, 0.6, 0.6);
    WriteWav("journal_open.wav", a);
    Sound b(0.6, 1);
    Rustle(b, r, 0.0, 0.5, 0.9);
    WriteWav("journal_page.wav", b);
    Sound c(0.5, 1);
    Rustle(c, r, 0.0, 0.2, 0.4);
    Thud(c, r, 0.15, 100, 0.8);
    WriteWav("journal_close.wav", c);
  }
  {  // Taking a bucket off the rim: wood on stone, water slopping.
    Random r(45);
    Sound s(1.2, 1);
    Thud(s, r, 0.0, 90, 0.7);
    // The slopping is small random clinks every 70 to 150 ms.
    for (double t = 0.1; t < 1.0; t += 0.07 + 0.08 * r.unit()) Clink(s, t, 1500 + 1200 * r.unit(), 0.12);
    WriteWav("bucket.wav", s);
  }
}

}  // namespace

int main() {
  // Each sound seeds its own Random, so these calls could run in any order and still write the
  // same files.
  Theme();
  Wander();
  Hearth();
  Storm();
  MenuMusic();
  FilmScore("intro", false);
  FilmScore("ending", true);
  Ambience();
  Footsteps();
  Effects();
  return 0;
}
