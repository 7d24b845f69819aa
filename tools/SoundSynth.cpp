/*
 * Synthesises sound clips from sine partials and noise and hands each to the sink as 16-bit
 * samples. A clip function sizes a buffer of doubles, then mixes notes into it with AddTone or
 * writes samples directly; MusicLoop also adds kicks and shaker hits. Voices are summed with no
 * limit on level, so Finish must come last: it fades the ends, scales the peak to a decibel target
 * and converts. Notes that run past the buffer are cut, so its length must cover the last start,
 * length and release.
 */
#include "tools/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tools/AssetSink.h"
#include "tools/Lcg.h"

namespace bake {

namespace {

constexpr double kRate = 44100;
constexpr double kTau = 2 * std::numbers::pi;

using Buffer = std::vector<double>;

// Equal temperament around note 69 at 440 Hz: twelve steps double the frequency, so 81 gives 880
// and 57 gives 220.
double MidiToHz(double pNote) {
  return 440.0 * std::pow(2.0, (pNote - 69) / 12);
}

int Samples(double pSeconds) {
  return static_cast<int>(std::lround(pSeconds * kRate));
}

// A partial of an additive voice: frequency ratio, level and decay time (0 = no decay).
struct Partial {
  double mRatio;
  double mLevel;
  double mDecay;
};

// Adds one note. The envelope rises over pAttack, holds the partials' own decays until pLength, then
// falls to silence over pRelease, so the note leaves nothing behind past pLength + pRelease.
void AddTone(Buffer& pOut, double pStart, double pLength, double pHz, double pLevel,
             const std::vector<Partial>& pPartials, double pAttack, double pRelease,
             double pVibratoDepth = 0) {
  const int first = Samples(pStart);
  const int count = Samples(pLength + pRelease);
  std::vector<double> phases(pPartials.size(), 0.0);
  for (int i = 0; i < count && first + i < static_cast<int>(pOut.size()); ++i) {
    const double t = i / kRate;
    double envelope = t < pAttack ? t / pAttack : 1.0;
    // The release is half a cosine: r = 0 gives 1, 0.5 gives 0.5 and 1 gives 0, with a flat slope
    // at both ends, so the note stops without a corner that would click.
    if (t > pLength) {
      const double r = std::min(1.0, (t - pLength) / pRelease);
      envelope *= 0.5 + 0.5 * std::cos(std::numbers::pi * r);
    }
    // Vibrato fades in so the start of the note stays clean.
    const double vibrato = 1 + pVibratoDepth * std::min(1.0, t / 0.25) * std::sin(kTau * 5.5 * t);
    double sample = 0;
    for (std::size_t p = 0; p < pPartials.size(); ++p) {
      const Partial& partial = pPartials[p];
      const double decay = partial.mDecay > 0 ? std::exp(-t / partial.mDecay) : 1.0;
      sample += partial.mLevel * decay * std::sin(phases[p]);
      // Phase is accumulated step by step because vibrato changes the frequency from sample to
      // sample; computing it as frequency times t would make the swings grow as the note goes on.
      phases[p] += kTau * pHz * partial.mRatio * vibrato / kRate;
    }
    pOut[first + i] += pLevel * envelope * sample;
  }
}

// White noise in [-1, 1) from a fixed seed, so every bake sounds the same.
class Noise {
 public:
  double Next() { return 2 * mSource.Next() - 1; }

 private:
  Lcg mSource{12345u};
};

// Mixes in a 50 ms burst of noise. The generator comes by reference so that successive hits
// continue one sequence; a fresh one per hit would repeat the same burst.
void AddShaker(Buffer& pOut, double pStart, double pLevel, Noise& pNoise) {
  const int first = Samples(pStart);
  const int count = Samples(0.05);
  double previous = 0;
  for (int i = 0; i < count && first + i < static_cast<int>(pOut.size()); ++i) {
    const double t = i / kRate;
    // A 3 ms rise, then a decay with a 12 ms time constant. The decay alone would still be at
    // about 0.016 after 50 ms, so the linear factor brings it down to zero.
    const double envelope = std::min(1.0, t / 0.003) * std::exp(-t / 0.012) * (1 - t / 0.05);
    const double white = pNoise.Next();
    // A first difference keeps only the hiss.
    pOut[first + i] += pLevel * envelope * (white - previous) * 0.5;
    previous = white;
  }
}

void AddKick(Buffer& pOut, double pStart, double pLevel) {
  const int first = Samples(pStart);
  const int count = Samples(0.18);
  double phase = 0;
  for (int i = 0; i < count && first + i < static_cast<int>(pOut.size()); ++i) {
    const double t = i / kRate;
    const double hz = 48 + 90 * std::exp(-t / 0.03);
    const double envelope = std::min(1.0, t / 0.002) * std::exp(-t / 0.06) * (1 - t / 0.18);
    pOut[first + i] += pLevel * envelope * std::sin(phase);
    phase += kTau * hz / kRate;
  }
}

// Scales to the given peak (dBFS), with short fades at both ends so each clip starts and stops on zero.
std::vector<std::int16_t> Finish(Buffer pBuffer, double pPeakDb) {
  // Normally 176 samples. The cap at a quarter of the buffer keeps the two fades apart in a very
  // short clip, and an empty buffer gives 0, so the division by fade is never reached.
  const int fade = std::min<int>(Samples(0.004), static_cast<int>(pBuffer.size()) / 4);
  for (int i = 0; i < fade; ++i) {
    const double gain = static_cast<double>(i) / fade;
    pBuffer[i] *= gain;
    pBuffer[pBuffer.size() - 1 - i] *= gain;
  }
  double peak = 0;
  for (const double sample : pBuffer) {
    peak = std::max(peak, std::abs(sample));
  }
  // For -6 dB the power term is about 0.501, which puts the peak near 16422 of 32767. A silent
  // buffer gets scale 0 instead of a division by zero.
  const double scale = peak > 0 ? std::pow(10.0, pPeakDb / 20) / peak : 0;
  std::vector<std::int16_t> out(pBuffer.size());
  for (std::size_t i = 0; i < pBuffer.size(); ++i) {
    out[i] =
        static_cast<std::int16_t>(std::clamp<long>(std::lround(pBuffer[i] * scale * 32767), -32767, 32767));
  }
  return out;
}

// Voices as ratio, level and decay in seconds. Higher partials fade sooner here, so a note starts
// bright and mellows; the ratio 4.2 is off the harmonic series and adds a metallic edge.
const std::vector<Partial> kBell{{1, 1, 0.16}, {2, 0.45, 0.09}, {3, 0.2, 0.06}, {4.2, 0.1, 0.04}};
const std::vector<Partial> kMarimba{{1, 1, 0.45}, {2, 0.22, 0.18}, {3.98, 0.08, 0.06}};
const std::vector<Partial> kPad{{1, 1, 0}, {2, 0.18, 0}, {3, 0.09, 0}, {5, 0.03, 0}};
const std::vector<Partial> kPluck{{1, 1, 0.18}, {2, 0.5, 0.1}, {3, 0.25, 0.06}, {4, 0.12, 0.04}};
const std::vector<Partial> kBass{{1, 1, 0.9}, {2, 0.3, 0.3}, {3, 0.08, 0.15}};
const std::vector<Partial> kBrass{{1, 1, 0},      {2, 0.55, 0},   {3, 0.38, 0},  {4, 0.24, 0},
                                  {5, 0.15, 0.6}, {6, 0.09, 0.4}, {7, 0.05, 0.3}};

Buffer ButtonClick() {
  Buffer out(static_cast<std::size_t>(Samples(0.06)));
  AddTone(out, 0, 0.035, 1750, 0.6, {{1, 1, 0.008}}, 0.0008, 0.02);
  AddTone(out, 0, 0.035, 880, 0.5, {{1, 1, 0.014}}, 0.0008, 0.02);
  return out;
}

Buffer ChoosePop() {
  Buffer out(static_cast<std::size_t>(Samples(0.12)));
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    // The pitch glides up one octave, 520 to 1040 Hz, in the first 40 ms and then stays there.
    // Doubling the accumulated phase keeps the second harmonic in step during the glide.
    const double hz = 520 * std::pow(2.0, std::min(t, 0.04) / 0.04);
    const double envelope = std::min(1.0, t / 0.002) * std::exp(-t / 0.035);
    out[i] = envelope * (std::sin(phase) + 0.2 * std::sin(2 * phase));
    phase += kTau * hz / kRate;
  }
  return out;
}

Buffer ComboRise() {
  Buffer out(static_cast<std::size_t>(Samples(0.42)));
  AddTone(out, 0, 0.08, MidiToHz(88), 0.8, kBell, 0.002, 0.08);
  AddTone(out, 0.09, 0.2, MidiToHz(93), 1.0, kBell, 0.002, 0.12);
  AddTone(out, 0.09, 0.2, MidiToHz(100), 0.25, kBell, 0.002, 0.12);
  return out;
}

Buffer Chime() {
  // The highest partial stays near 6.6 kHz, so the chime still rings cleanly raised by half again.
  Buffer out(static_cast<std::size_t>(Samples(0.35)));
  AddTone(out, 0, 0.22, MidiToHz(84), 0.9, kBell, 0.001, 0.12);
  AddTone(out, 0.035, 0.2, MidiToHz(91), 0.5, kBell, 0.001, 0.1);
  return out;
}

// Three notes falling by semitones, then a longer 64 over a bass an octave lower. The last release
// ends at 0.9 + 0.42 + 0.2 = 1.52 s of 1.55.
Buffer FailMotif() {
  Buffer out(static_cast<std::size_t>(Samples(1.55)));
  const double notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    AddTone(out, i * 0.3, 0.2, MidiToHz(notes[i]), 0.5, kBrass, 0.03, 0.07);
  }
  AddTone(out, 0.9, 0.42, MidiToHz(64), 0.55, kBrass, 0.03, 0.2, 0.012);
  AddTone(out, 0.9, 0.42, MidiToHz(52), 0.25, kBass, 0.02, 0.2);
  return out;
}

// Each run note lasts 0.08 + 0.04 s, exactly the 0.12 s step, so the run leads without gap or
// overlap into the chord at 0.36 s. The chord ends at 1.51 s.
Buffer WinFanfare() {
  Buffer out(static_cast<std::size_t>(Samples(1.55)));
  const double run[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) {
    AddTone(out, i * 0.12, 0.08, MidiToHz(run[i]), 0.45, kBrass, 0.01, 0.04);
  }
  for (const double note : {72.0, 76.0, 79.0, 84.0}) {
    AddTone(out, 0.36, 0.85, MidiToHz(note), note == 84 ? 0.45 : 0.25, kBrass, 0.02, 0.3, 0.006);
  }
  AddTone(out, 0.36, 0.5, MidiToHz(48), 0.4, kBass, 0.005, 0.3);
  for (int i = 0; i < 4; ++i) {
    AddTone(out, 0.4 + i * 0.09, 0.05, MidiToHz(96 + 3 * i), 0.12, kBell, 0.002, 0.1);
  }
  return out;
}

// Note names such as "C5", "F#4" to MIDI numbers.
double NoteNumber(const std::string& pName) {
  // Semitones above C for the letters A to G, since octave numbers change at C. "C5" gives 0 + 12
  // * 6 = 72 and "F#4" gives 5 + 1 + 12 * 5 = 66. The name must start with a capital A to G; flats
  // are not understood.
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};
  int note = kSteps[pName[0] - 'A'];
  std::size_t at = 1;
  if (pName[at] == '#') {
    ++note;
    ++at;
  }
  return note + 12 * (std::stoi(pName.substr(at)) + 1);
}

// Sixteen bars at 120 beats a minute: 32 s, a whole number of bars, ending in silence so the loop
// joins without a click.
Buffer MusicLoop() {
  constexpr double kBeat = 0.5;
  constexpr double kBar = 4 * kBeat;
  constexpr int kBars = 16;
  Buffer out(static_cast<std::size_t>(Samples(kBars * kBar)));

  const char* chords[kBars] = {"C", "Am", "F",  "G",  "C", "Am", "F", "G",
                               "F", "G",  "Em", "Am", "F", "G",  "C", "C"};
  // Each token is a note name, or r for a rest, and a length in eighth notes. Every bar adds up to
  // 8, such as 1+1+2+1+1+2; another sum would overlap the next bar or leave a gap before it.
  const char* melody[kBars] = {"C5:1 E5:1 G5:2 E5:1 G5:1 C6:2", "A5:2 G5:1 E5:1 C5:2 E5:2",
                               "F5:1 A5:1 C6:2 A5:1 F5:1 A5:2", "G5:3 F5:1 E5:2 D5:2",
                               "C5:1 E5:1 G5:2 E5:1 G5:1 C6:2", "D6:2 C6:1 A5:1 G5:2 E5:2",
                               "F5:1 G5:1 A5:2 C6:1 A5:1 G5:2", "G5:4 r:2 B4:1 D5:1",
                               "C6:2 A5:2 F5:2 A5:2",           "B5:2 G5:2 D5:2 G5:2",
                               "E5:1 G5:1 B5:2 G5:1 E5:1 G5:2", "A5:3 G5:1 E5:2 r:2",
                               "F5:1 A5:1 C6:2 D6:1 C6:1 A5:2", "G5:1 A5:1 B5:2 D6:2 B5:2",
                               "C6:3 G5:1 E5:2 G5:2",           "C6:6 r:2"};
  struct Chord {
    const char* mName;
    const char* mNotes[3];
    const char* mRoot;
    const char* mFifth;
  };
  const Chord kChords[] = {{"C", {"E4", "G4", "C5"}, "C3", "G2"},
                           {"Am", {"E4", "A4", "C5"}, "A2", "E2"},
                           {"F", {"F4", "A4", "C5"}, "F2", "C3"},
                           {"G", {"D4", "G4", "B4"}, "G2", "D3"},
                           {"Em", {"E4", "G4", "B4"}, "E2", "B2"}};

  Noise noise;
  for (int bar = 0; bar < kBars; ++bar) {
    const double start = bar * kBar;
    const bool last = bar == kBars - 1;
    const Chord* chord = &kChords[0];
    for (const Chord& candidate : kChords) {
      if (std::string(candidate.mName) == chords[bar]) {
        chord = &candidate;
      }
    }
    // Soft pad under the whole bar; the last bar's chord is shorter so it has died out by the end.
    const double padLength = last ? 1.55 : kBar - 0.12;
    for (const char* note : chord->mNotes) {
      AddTone(out, start, padLength, MidiToHz(NoteNumber(note)), 0.055, kPad, 0.06, 0.12);
    }
    // Off-beat plucks give the bounce.
    for (int beat = 0; beat < (last ? 3 : 4); ++beat) {
      for (const char* note : chord->mNotes) {
        AddTone(out, start + beat * kBeat + kBeat / 2, 0.12, MidiToHz(NoteNumber(note) + 12), 0.05, kPluck,
                0.003, 0.06);
      }
    }
    AddTone(out, start, last ? 1.5 : 0.85, MidiToHz(NoteNumber(chord->mRoot)), 0.32, kBass, 0.006, 0.08);
    if (!last) {
      AddTone(out, start + 2 * kBeat, 0.85, MidiToHz(NoteNumber(chord->mFifth)), 0.28, kBass, 0.006, 0.08);
    }
    for (int beat = 0; beat < 4; ++beat) {
      if (last && beat > 2) {
        break;
      }
      if (beat % 2 == 0) {
        AddKick(out, start + beat * kBeat, 0.35);
      }
      for (int half = 0; half < 2; ++half) {
        AddShaker(out, start + beat * kBeat + half * kBeat / 2, half == 1 ? 0.09 : 0.05, noise);
      }
    }
    std::istringstream tokens(melody[bar]);
    std::string token;
    double at = start;
    while (tokens >> token) {
      const std::size_t colon = token.find(':');
      // A length of 2 is 2 * 0.5 / 2 = 0.5 s. The note is held for 0.9 of that and then releases
      // for 0.09 s, so short notes overlap the next a little.
      const double length = std::stoi(token.substr(colon + 1)) * kBeat / 2;
      const std::string name = token.substr(0, colon);
      if (name != "r") {
        AddTone(out, at, length * 0.9, MidiToHz(NoteNumber(name)), 0.3, kMarimba, 0.004, 0.09);
      }
      at += length;
    }
  }
  return out;
}

}  // namespace

void BakeSounds(AssetSink& pSink) {
  pSink.Sound("Sound/Button01", Finish(ButtonClick(), -6));
  pSink.Sound("Sound/Choose", Finish(ChoosePop(), -4));
  pSink.Sound("Sound/Combo", Finish(ComboRise(), -3));
  pSink.Sound("Sound/Disappear1", Finish(Chime(), -3));
  pSink.Sound("Sound/GL_Bk", Finish(MusicLoop(), -3));
  pSink.Sound("Sound/GL_Fail", Finish(FailMotif(), -3));
  pSink.Sound("Sound/GL_Win", Finish(WinFanfare(), -3));
}

}  // namespace bake
