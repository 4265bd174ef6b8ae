/*
 * Generates and shapes sound one sample at a time, then masters the whole signal in Finish.
 * Oscillator, Noise and LowPass carry state between calls, so a voice needs its own object, called
 * once per sample in order. The envelope, drive and glide functions are stateless.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace grindo {

namespace assets {

int SamplesFor(double seconds) {
  return static_cast<int>(std::lround(seconds * kSampleRate));
}

// Returns the phase before moving it, so the first sample is at phase 0. Phase counts cycles: 441
// Hz adds 0.01 per sample and wraps after 100.
double Oscillator::Advance(double hertz) {
  double current = phase_;
  phase_ += hertz / kSampleRate;
  phase_ -= std::floor(phase_);
  return current;
}

// The levels shift with the duty: at 0.25 they are 1.5 and -0.5.
double Oscillator::Square(double hertz, double duty) {
  // Centred on zero whatever the duty, so narrow pulses carry no DC.
  return (Advance(hertz) < duty ? 1.0 : -1.0) - (2 * duty - 1);
}

double Oscillator::Triangle(double hertz) {
  double p = Advance(hertz);
  return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

// Xorshift never reaches zero from a non-zero seed, and zero would stick. Separate Noise objects
// yield the same sequence.
double Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_ / 2147483647.5 - 1.0;
}

double LowPass::Filter(double input, double cutoffHertz) {
  double k = 1.0 - std::exp(-2 * std::numbers::pi * cutoffHertz / kSampleRate);
  state_ += k * (input - state_);
  return state_;
}

double AttackDecay(double t, double attack, double decay) {
  if (t < attack) {
    return t / attack;
  }
  return std::exp(-(t - attack) / decay);
}

// Needs a non-zero amount. With amount 2, an input of 0.5 becomes about 0.79.
double Drive(double x, double amount) {
  return std::tanh(x * amount) / std::tanh(amount);
}

// Equal steps of progress give equal pitch ratios: 400 to 1600 is at 800 halfway. Both ends must
// be positive.
double Glide(double from, double to, double progress) {
  return from * std::pow(to / from, std::clamp(progress, 0.0, 1.0));
}

namespace {

constexpr double kFadeInSeconds = 0.002;
constexpr double kFadeOutSeconds = 0.012;
constexpr double kToneCeilingHertz = 8000;

void SoftenTop(Signal& signal) {
  LowPass first;
  LowPass second;
  for (double& s : signal) {
    s = second.Filter(first.Filter(s, kToneCeilingHertz), kToneCeilingHertz);
  }
}

void RemoveDc(Signal& signal) {
  double mean = std::accumulate(signal.begin(), signal.end(), 0.0) / signal.size();
  for (double& s : signal) {
    s -= mean;
  }
}

// Raised-cosine ramps at both ends; the last sample is exactly zero.
void FadeEnds(Signal& signal) {
  // Short signals shrink the ramps to their own length, and the two then overlap.
  const size_t in = std::min(signal.size(), static_cast<size_t>(SamplesFor(kFadeInSeconds)));
  const size_t out = std::min(signal.size(), static_cast<size_t>(SamplesFor(kFadeOutSeconds)));
  for (size_t i = 0; i < in; ++i) {
    signal[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / in);
  }
  for (size_t i = 0; i < out; ++i) {
    double remaining = static_cast<double>(out - 1 - i) / (out - 1);
    signal[signal.size() - out + i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * remaining);
  }
}

}  // namespace

std::vector<int16_t> Finish(Signal signal, double peakDbfs) {
  std::vector<int16_t> samples;
  // At least two samples are needed: RemoveDc divides by the size and FadeEnds by out - 1.
  if (signal.size() < 2) {
    return samples;
  }
  SoftenTop(signal);
  // The mean must go before the fades, or subtracting it would lift the ends off zero.
  RemoveDc(signal);
  FadeEnds(signal);
  double peak = 0;
  for (double s : signal) {
    peak = std::max(peak, std::abs(s));
  }
  // Peak is measured last because the steps above change it. At -6 the loudest sample lands near
  // 16422; silence gets gain 0.
  const double gain = peak > 0 ? 32767.0 * std::pow(10.0, peakDbfs / 20) / peak : 0;
  samples.reserve(signal.size());
  for (double s : signal) {
    samples.push_back(static_cast<int16_t>(std::lround(s * gain)));
  }
  return samples;
}

}  // namespace assets

}  // namespace grindo
