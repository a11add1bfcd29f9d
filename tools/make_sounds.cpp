// Synthesises the game's sound effects and its music loop as 16-bit mono WAV files:
//   make_sounds [output-dir]      (default: assets/audio)
// Every sound is made from a few sine-based voices with attack/decay envelopes, so the
// files are small, reproducible (the noise generator is seeded) and free of clicks.
// After writing, each file is read back through the engine's loader as a check.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

std::size_t ToFrames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Deterministic white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Timbres, as a function of the phase in cycles.
double Sine(double cycles) { return std::sin(kTwoPi * cycles); }

// Band-limited square: a few odd harmonics, soft rather than buzzy.
double SoftSquare(double cycles) {
  return Sine(cycles) + Sine(3 * cycles) / 3.0 * 0.6 + Sine(5 * cycles) / 5.0 * 0.3;
}

double Triangle(double cycles) {
  return Sine(cycles) - Sine(3 * cycles) / 9.0 + Sine(5 * cycles) / 25.0;
}

// A plucked tone: the upper partials fade faster than the fundamental.
double Pluck(double cycles, double age) {
  return Sine(cycles) + 0.35 * std::exp(-age * 9.0) * Sine(2 * cycles) +
         0.15 * std::exp(-age * 16.0) * Sine(3 * cycles);
}

struct Envelope {
  double attack = 0.005;  // seconds of linear rise
  double decay = 0.0;     // time constant of the exponential fall; 0 holds the level
  double release = 0.01;  // seconds of fall to silence at the note's end
};

double EnvelopeAt(const Envelope& e, double age, double length) {
  double level = e.attack > 0 ? std::min(1.0, age / e.attack) : 1.0;
  if (e.decay > 0 && age > e.attack) level *= std::exp(-(age - e.attack) / e.decay);
  const double left = length - age;
  if (e.release > 0 && left < e.release) level *= std::max(0.0, left / e.release);
  return level;
}

// Adds one note. `pitch` gives the frequency at an age (sweeps and vibrato);
// `wrap` adds past the end at the start again (for the music loop).
void AddNote(Samples& out, double start, double length, double gain,
             const std::function<double(double)>& pitch,
             const std::function<double(double, double)>& timbre, const Envelope& envelope,
             bool wrap = false) {
  const std::size_t first = ToFrames(start);
  const std::size_t count = ToFrames(length);
  double cycles = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = first + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    const double age = static_cast<double>(i) / kRate;
    out[at] += gain * EnvelopeAt(envelope, age, length) * timbre(cycles, age);
    cycles += pitch(age) / kRate;
  }
}

std::function<double(double)> Fixed(double hz) {
  return [hz](double) { return hz; };
}

std::function<double(double, double)> Plain(double (*wave)(double)) {
  return [wave](double cycles, double) { return wave(cycles); };
}

// Noise through a one-pole low-pass (`cutoff` Hz), shaped by an envelope.
void AddNoise(Samples& out, double start, double length, double gain, double cutoff,
              const Envelope& envelope, std::uint32_t seed, bool highPass = false) {
  Noise noise(seed);
  const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
  double low = 0.0;
  const std::size_t first = ToFrames(start);
  const std::size_t count = ToFrames(length);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double white = noise.Next();
    low += a * (white - low);
    const double age = static_cast<double>(i) / kRate;
    out[first + i] += gain * EnvelopeAt(envelope, age, length) * (highPass ? white - low : low);
  }
}

// Fades the very ends so no file starts or stops on a step, then scales to `peak`.
void Finish(Samples& s, double peak, bool loop) {
  // A loop's ends meet each other; fading them would dip every pass.
  if (!loop) {
    const std::size_t fade = std::min<std::size_t>(ToFrames(0.002), s.size() / 4);
    for (std::size_t i = 0; i < fade; ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(fade);
      s[i] *= t;
      s[s.size() - 1 - i] *= t;
    }
  }
  double max = 0.0;
  for (double v : s) max = std::max(max, std::fabs(v));
  if (max > 0) {
    for (double& v : s) v *= peak / max;
  }
}

// --- The sounds ----------------------------------------------------------------------

// Two quick rising blips, the classic pick-up.
Samples CoinCollected() {
  Samples s(ToFrames(0.32));
  auto timbre = [](double c, double) { return Sine(c) + 0.25 * Sine(3 * c); };
  AddNote(s, 0.0, 0.08, 0.8, Fixed(NoteHz(83)), timbre, {0.002, 0.05, 0.01});    // B5
  AddNote(s, 0.07, 0.25, 1.0, Fixed(NoteHz(88)), timbre, {0.002, 0.09, 0.03});   // E6
  Finish(s, 0.7, false);
  return s;
}

// A short major arpeggio that settles on the octave: the level is won.
Samples FinishSound() {
  Samples s(ToFrames(1.0));
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    const double start = i * 0.1;
    const double length = i == 3 ? 1.0 - start : 0.6;
    AddNote(s, start, length, i == 3 ? 1.0 : 0.8, Fixed(NoteHz(notes[i])), Pluck,
            {0.004, i == 3 ? 0.3 : 0.18, 0.05});
  }
  // A quiet fifth under the last note gives it body.
  AddNote(s, 0.3, 0.7, 0.35, Fixed(NoteHz(67)), Pluck, {0.01, 0.3, 0.05});
  Finish(s, 0.7, false);
  return s;
}

// A 20 ms tick for every button.
Samples Tap() {
  Samples s(ToFrames(0.02));
  AddNote(s, 0.0, 0.02, 1.0, Fixed(2400.0), Plain(Sine), {0.0005, 0.003, 0.004});
  AddNoise(s, 0.0, 0.02, 0.5, 3000.0, {0.0003, 0.0015, 0.004}, 7u, true);
  Finish(s, 0.6, false);
  return s;
}

// A tone sliding down, slowing to a stop.
Samples Deceleration() {
  Samples s(ToFrames(0.6));
  auto sweep = [](double age) { return 520.0 * std::pow(0.25, age / 0.6); };  // to 130 Hz
  AddNote(s, 0.0, 0.6, 1.0, sweep, Plain(Triangle), {0.01, 0.35, 0.12});
  Finish(s, 0.6, false);
  return s;
}

// One step of the skin selector: short and light, it repeats quickly.
Samples SkinSelect() {
  Samples s(ToFrames(0.07));
  AddNote(s, 0.0, 0.07, 1.0, Fixed(NoteHz(93)), Plain(SoftSquare), {0.001, 0.02, 0.015});  // A6
  Finish(s, 0.5, false);
  return s;
}

// The selector lands: a fast bright arpeggio with a shimmering top note.
Samples SkinSelectFinish() {
  Samples s(ToFrames(0.7));
  const int notes[] = {79, 83, 86, 91};  // G5 B5 D6 G6
  auto bell = [](double c, double age) {
    return Sine(c) + 0.2 * std::exp(-age * 12.0) * Sine(2.76 * c);
  };
  for (int i = 0; i < 4; ++i) {
    const double start = i * 0.05;
    AddNote(s, start, 0.7 - start, i == 3 ? 1.0 : 0.7, Fixed(NoteHz(notes[i])), bell,
            {0.002, i == 3 ? 0.22 : 0.1, 0.05});
  }
  auto shimmer = [bell](double c, double age) {
    return bell(c, age) * (0.75 + 0.25 * Sine(14.0 * age));
  };
  AddNote(s, 0.15, 0.55, 0.4, Fixed(NoteHz(98)), shimmer, {0.02, 0.2, 0.05});  // D7
  Finish(s, 0.65, false);
  return s;
}

// A splash and a few bubbles, each a sine whose pitch rises as it pops.
Samples Water() {
  Samples s(ToFrames(0.55));
  AddNoise(s, 0.0, 0.3, 0.5, 1200.0, {0.005, 0.07, 0.05}, 11u);
  Noise random(23u);
  for (int i = 0; i < 7; ++i) {
    const double start = 0.02 + 0.06 * i + 0.02 * random.Next();
    const double length = 0.05 + 0.02 * (random.Next() + 1.0);
    const double base = 500.0 + 300.0 * (random.Next() + 1.0);
    auto rise = [base, length](double age) { return base * (1.0 + 0.8 * age / length); };
    AddNote(s, start, length, 0.6 - 0.05 * i, rise, Plain(Sine), {0.003, length / 3, 0.01});
  }
  Finish(s, 0.6, false);
  return s;
}

// A dull thud: a falling low sine with a short burst of dark noise.
Samples Impact() {
  Samples s(ToFrames(0.35));
  auto drop = [](double age) { return 45.0 + 95.0 * std::exp(-age / 0.05); };
  AddNote(s, 0.0, 0.35, 1.0, drop, Plain(Sine), {0.002, 0.09, 0.05});
  AddNoise(s, 0.0, 0.08, 0.6, 900.0, {0.001, 0.02, 0.02}, 31u);
  Finish(s, 0.75, false);
  return s;
}

// A plain electronic beep.
Samples Beep() {
  Samples s(ToFrames(0.2));
  AddNote(s, 0.0, 0.2, 1.0, Fixed(1000.0), Plain(Sine), {0.005, 0.0, 0.03});
  Finish(s, 0.5, false);
  return s;
}

// The background loop: 150 bpm, two bars of C - G - Am - F with a plucked eighth-note
// arpeggio over a soft bass. Notes that ring past the end are added at the start, so
// the file loops without a seam.
Samples Music() {
  constexpr double kBeat = 60.0 / 150.0;
  Samples s(ToFrames(8 * kBeat));
  struct Chord { int root; int third; int fifth; };
  const Chord chords[] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
  for (int c = 0; c < 4; ++c) {
    const Chord& chord = chords[c];
    const double bar = c * 2 * kBeat;
    // Bass on each beat, two octaves down.
    for (int b = 0; b < 2; ++b) {
      AddNote(s, bar + b * kBeat, kBeat * 1.2, 0.55, Fixed(NoteHz(chord.root - 24)),
              Plain(Triangle), {0.008, 0.35, 0.08}, true);
    }
    // Arpeggio up and back: root, third, fifth, octave.
    const int pattern[] = {chord.root, chord.third, chord.fifth, chord.root + 12};
    for (int e = 0; e < 4; ++e) {
      AddNote(s, bar + e * kBeat / 2, kBeat * 1.5, 0.35, Fixed(NoteHz(pattern[e] + 12)), Pluck,
              {0.004, 0.22, 0.1}, true);
    }
  }
  // A very quiet shaker on the off-beats keeps it moving.
  Samples shaker(s.size());
  for (int e = 0; e < 8; ++e) {
    AddNoise(shaker, e * kBeat + kBeat / 2, 0.05, 0.06, 6000.0, {0.003, 0.015, 0.02},
             static_cast<std::uint32_t>(101 + e), true);
  }
  for (std::size_t i = 0; i < s.size(); ++i) s[i] += shaker[i];
  Finish(s, 0.5, true);
  return s;
}

bool WriteWav(const std::filesystem::path& path, const Samples& samples) {
  std::ofstream file(path, std::ios::binary);
  if (!file) return false;
  auto u16 = [&](std::uint16_t v) { file.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); };
  auto u32 = [&](std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v & 0xFFFF));
    u16(static_cast<std::uint16_t>(v >> 16));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  file.write("RIFF", 4);
  u32(36 + dataBytes);
  file.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  file.write("data", 4);
  u32(dataBytes);
  for (double v : samples) {
    const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
  }
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "assets/audio";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "make_sounds: cannot create %s: %s\n", dir.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  struct Sound {
    const char* name;
    Samples (*make)();
  };
  // Named by the game's sound ids, plus the music.
  const Sound sounds[] = {
      {"CoinCollected", CoinCollected}, {"Finish", FinishSound},
      {"Tap", Tap},                     {"Deceleration", Deceleration},
      {"SkinSelect", SkinSelect},       {"SkinSelectFinish", SkinSelectFinish},
      {"Water", Water},                 {"Impact", Impact},
      {"Beep", Beep},                   {"Music", Music},
  };
  int failures = 0;
  for (const Sound& sound : sounds) {
    const auto path = dir / (std::string(sound.name) + ".wav");
    const Samples samples = sound.make();
    if (!WriteWav(path, samples)) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", path.string().c_str());
      ++failures;
      continue;
    }
    std::string error;
    const auto clip = engine::AudioClip::Load(path, &error);
    if (!clip) {
      std::fprintf(stderr, "make_sounds: %s\n", error.c_str());
      ++failures;
      continue;
    }
    std::printf("%-18s %.3f s  %zu bytes\n", sound.name, clip->LengthSeconds(),
                static_cast<std::size_t>(std::filesystem::file_size(path)));
  }
  return failures == 0 ? 0 : 1;
}
