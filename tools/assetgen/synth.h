#pragma once
// Small synthesis parts shared by the sound effects and the music: band-limited oscillators,
// envelopes, a state-variable filter, noise, delay and reverb.
#include <vector>

#include "tools/assetgen/assetgen.h"

namespace quorvane::assetgen {

inline constexpr double kDt = 1.0 / kSampleRate;

// A phase-accumulating oscillator; the saw and square are band-limited with PolyBLEP.
enum class Wave { Sine, Triangle, Saw, Square };
class Oscillator {
 public:
  explicit Oscillator(Wave wave, double phase = 0) : wave_(wave), phase_(phase) {}
  double next(double frequency);  // one sample at the given frequency
  void setPulseWidth(double width) { width_ = width; }

 private:
  Wave wave_;
  double phase_;
  double width_ = 0.5;
};

// A topology-preserving state-variable filter; cutoff and resonance may change every sample.
class Filter {
 public:
  struct Out {
    double low, band, high;
  };
  Out process(double input, double cutoff, double resonance);  // resonance 0..1
  double lowpass(double in, double cutoff, double res = 0.1) { return process(in, cutoff, res).low; }
  double highpass(double in, double cutoff, double res = 0.1) { return process(in, cutoff, res).high; }
  double bandpass(double in, double cutoff, double res = 0.3) { return process(in, cutoff, res).band; }

 private:
  double ic1_ = 0, ic2_ = 0;
};

// Attack, decay, sustain, release, for a note held `hold` seconds, at time t since its start.
struct Adsr {
  double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.2;
  double at(double t, double hold) const;
  double length(double hold) const { return hold + release; }
};

// Exponential decay from 1 with the given time constant; a short linear attack avoids clicks.
double pluck(double t, double attack, double decay);

// Deterministic white noise in -1..1.
class NoiseSource {
 public:
  explicit NoiseSource(std::uint64_t seed) : rng_(seed) {}
  double next() { return rng_.uniform() * 2.0 - 1.0; }

 private:
  Rng rng_;
};

// A stereo reverb after Schroeder and Moorer: parallel damped combs into series all-passes,
// with slightly different lengths for the two sides.
class Reverb {
 public:
  Reverb(double roomSize, double damping);
  void process(float inL, float inR, float& outL, float& outR);

 private:
  struct Comb {
    std::vector<float> buf;
    std::size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> buf;
    std::size_t pos = 0;
  };
  std::vector<Comb> combs_[2];
  std::vector<AllPass> allPasses_[2];
  float feedback_, damp_;
};

// Converts a MIDI note number to hertz.
double midiToHz(double note);

// Stereo sample buffer helpers for the music.
struct Stereo {
  std::vector<float> left, right;
  explicit Stereo(std::size_t frames = 0) : left(frames), right(frames) {}
  std::size_t frames() const { return left.size(); }
  void add(std::size_t i, double l, double r) {
    if (i < left.size()) {
      left[i] += static_cast<float>(l);
      right[i] += static_cast<float>(r);
    }
  }
};

}  // namespace quorvane::assetgen
