/*
 * Synthesises the game's five sound effects as 16-bit samples. Each maker sizes a signal from its
 * length in seconds, computes it sample by sample from oscillators or filtered noise shaped by an
 * envelope, and lets Finish turn it into the result at a given peak level. Oscillators and filters
 * are declared outside the loops because they are handed no time, only the next frequency or
 * input.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "synth.h"

namespace grindo {

namespace assets {

namespace {

constexpr double kPeakDbfs = -4.0;

double TimeOf(int sample) {
  return static_cast<double>(sample) / kSampleRate;
}

}  // namespace

std::vector<int16_t> MakeDrip() {
  // Heard with every dot, many times a second: short, soft-edged, mostly triangle.
  const double length = 0.085;
  Signal signal(static_cast<size_t>(SamplesFor(length)));
  Oscillator tone;
  Oscillator edge;
  for (size_t i = 0; i < signal.size(); ++i) {
    double t = TimeOf(static_cast<int>(i));
    double hertz = Glide(520, 1040, t / length);
    double wave = 0.7 * tone.Triangle(hertz) + 0.3 * edge.Square(hertz, 0.25);
    signal[i] = wave * AttackDecay(t, 0.002, 0.032);
  }
  // Asks for a peak of -5, where the other effects ask for -4.
  return Finish(signal, kPeakDbfs - 1);
}

std::vector<int16_t> MakeThunder() {
  const double length = 1.0;
  Signal signal(static_cast<size_t>(SamplesFor(length)));
  Noise noise;
  LowPass rumbleFilter;
  LowPass rumbleFilter2;
  Oscillator boom;
  Oscillator sweep;
  for (size_t i = 0; i < signal.size(); ++i) {
    double t = TimeOf(static_cast<int>(i));
    double progress = t / length;
    // Low, rolling noise that darkens as it fades.
    double cutoff = Glide(900, 140, progress);
    // The noise passes two filters with the same cutoff, which takes away more of the highs than
    // one would. The sine factor makes it roll nine times a second between half and full level.
    double rumble = rumbleFilter2.Filter(rumbleFilter.Filter(noise.Next(), cutoff), cutoff) *
                    AttackDecay(t, 0.006, 0.36) *
                    (0.75 + 0.25 * std::sin(2 * std::numbers::pi * 9 * t));
    // A deep thump under it and a rising power sweep over it.
    double thump = boom.Triangle(Glide(70, 38, progress)) * AttackDecay(t, 0.004, 0.22);
    double power = sweep.Square(Glide(90, 720, t / 0.55), 0.25) * AttackDecay(t, 0.02, 0.25);
    signal[i] = Drive(5.0 * rumble + 0.7 * thump + 0.22 * power, 1.5);
  }
  return Finish(signal, kPeakDbfs);
}

std::vector<int16_t> MakeTuta() {
  // Three falling steps, then a long note that sags with a wobble.
  struct Note {
    double start, length, from, to;
  };
  // Gaps of 0.02 s part the notes. They must not overlap, because a sample is assigned, not added
  // to, and a later note would replace an earlier one.
  const Note notes[] = {{0.00, 0.15, 587.3, 587.3},
                        {0.17, 0.15, 554.4, 554.4},
                        {0.34, 0.15, 523.3, 523.3},
                        {0.51, 0.52, 493.9, 329.6}};
  const double length = 1.05;
  Signal signal(static_cast<size_t>(SamplesFor(length)));
  Oscillator lead;
  Oscillator body;
  for (size_t i = 0; i < signal.size(); ++i) {
    double t = TimeOf(static_cast<int>(i));
    for (const Note& note : notes) {
      double local = t - note.start;
      if (local < 0 || local >= note.length) {
        continue;
      }
      double progress = local / note.length;
      // The wobble grows with progress, from nothing to 1.2 percent of the pitch at the end.
      double wobble = 1 + 0.012 * std::sin(2 * std::numbers::pi * 6 * local) * progress;
      // Squaring holds the pitch back at first: halfway through the last note only a quarter of
      // the glide is done.
      double hertz = Glide(note.from, note.to, progress * progress) * wobble;
      // Fades to zero over the last 0.02 s, since a note cut off at full level would click.
      double release = std::min(1.0, (note.length - local) / 0.02);
      double level = std::min(1.0, local / 0.004) * release * (1 - 0.35 * progress);
      signal[i] = (0.55 * lead.Square(hertz, 0.5) + 0.45 * body.Triangle(hertz / 2)) * level;
    }
  }
  return Finish(signal, kPeakDbfs);
}

std::vector<int16_t> MakeTutb() {
  // Two quick upward chirps, the second higher: a bright reward.
  const double chirp = 0.18;
  const double length = 0.40;
  Signal signal(static_cast<size_t>(SamplesFor(length)));
  Oscillator lead;
  Oscillator shine;
  for (size_t i = 0; i < signal.size(); ++i) {
    double t = TimeOf(static_cast<int>(i));
    // The first chirp fills 0 to 0.18 s and the second 0.20 to 0.38 s; samples outside both are
    // skipped and stay silent.
    bool second = t >= 0.2;
    double local = second ? t - 0.2 : t;
    if (local >= chirp) {
      continue;
    }
    // Both chirps climb to four times their starting pitch, two octaves, and the second runs half
    // as high again as the first.
    double hertz = second ? Glide(600, 2400, local / chirp) : Glide(400, 1600, local / chirp);
    double level = AttackDecay(local, 0.003, 0.09) * std::min(1.0, (chirp - local) / 0.01);
    signal[i] = (0.6 * lead.Square(hertz, 0.125) + 0.4 * shine.Triangle(hertz * 2)) * level;
  }
  return Finish(signal, kPeakDbfs);
}

std::vector<int16_t> MakeGunShot() {
  const double length = 0.45;
  Signal signal(static_cast<size_t>(SamplesFor(length)));
  Noise noise;
  LowPass crack;
  Oscillator thump;
  for (size_t i = 0; i < signal.size(); ++i) {
    double t = TimeOf(static_cast<int>(i));
    // The falling cutoff turns a bright crack into a dull tail.
    double burst =
        crack.Filter(noise.Next(), Glide(7000, 300, t / length)) * AttackDecay(t, 0.001, 0.07);
    double body = thump.Triangle(Glide(150, 50, t / 0.2)) * AttackDecay(t, 0.001, 0.05);
    // These weights add up to 2.4, not 1 as in the plain mixes, and Drive takes the sum before
    // Finish sets the level.
    signal[i] = Drive(1.8 * burst + 0.6 * body, 2.0);
  }
  return Finish(signal, kPeakDbfs);
}

}  // namespace assets

}  // namespace grindo
