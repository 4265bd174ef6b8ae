// Small building blocks of chip-style sound: oscillators with a running phase,
// a deterministic noise source, a one-pole filter and the final clean-up that
// turns a mix into 16-bit samples at a comfortable level.
#pragma once

#include <cstdint>
#include <vector>

namespace grindo {

namespace assets {

inline constexpr int kSampleRate = 44100;

using Signal = std::vector<double>;

int SamplesFor(double seconds);

// Oscillators keep their phase, so a sweeping pitch stays click-free.
class Oscillator {
 public:
  // A value in [-1, 1]; `hertz` may change from sample to sample.
  double Square(double hertz, double duty);
  double Triangle(double hertz);

 private:
  double Advance(double hertz);
  double phase_ = 0;
};

// White noise from a fixed-seed xorshift generator: same file every build.
class Noise {
 public:
  double Next();

 private:
  uint32_t state_ = 0x9E3779B9u;
};

// One-pole low-pass; the cutoff may move from sample to sample.
class LowPass {
 public:
  double Filter(double input, double cutoffHertz);

 private:
  double state_ = 0;
};

// Amplitude shape: a linear rise over `attack` seconds, then exponential decay
// with time constant `decay` seconds.
double AttackDecay(double t, double attack, double decay);

// Soft saturation: louder body without hard clipping; 1 stays 1.
double Drive(double x, double amount);

// Exponential glide from `from` to `to` Hz as `progress` goes from 0 to 1.
double Glide(double from, double to, double progress);

// Softens the top end (the square waves' harshest overtones), removes any
// DC offset, fades both ends so the sound starts and stops at
// zero, and scales the peak to `peakDbfs` (a negative number).
std::vector<int16_t> Finish(Signal signal, double peakDbfs);

}  // namespace assets

}  // namespace grindo
