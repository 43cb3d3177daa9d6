// Oscillators, filter, envelopes and reverb.
#include "tools/assetgen/synth.h"

#include <algorithm>

namespace quorvane::assetgen {

namespace {

// PolyBLEP: the band-limited step correction near a waveform's discontinuity.
double polyBlep(double t, double dt) {
  // Just after the jump the correction rises from -1 to 0 within one step; a quarter step in, it
  // is -0.5625.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // Just before the wrap it climbs from 0 towards 1.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

// Returns the sample at the current phase, then advances, so frequency can change between calls
// without a jump in phase.
double Oscillator::next(double frequency) {
  // Staying below half a cycle keeps the two correction zones of polyBlep apart and lets a single
  // subtraction wrap the phase.
  const double dt = std::min(frequency * kDt, 0.45);
  double v = 0;
  switch (wave_) {
    case Wave::Sine: v = std::sin(2 * kPi * phase_); break;
    // At phase 0 the raw -1 minus a correction of -1 gives 0, the middle of the jump.
    case Wave::Saw: v = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt); break;
    case Wave::Triangle:
      // Its harmonics fall off fast enough that the plain shape does not audibly alias.
      v = 1.0 - 4.0 * std::fabs(phase_ - 0.5);
      break;
    case Wave::Square: {
      // Moves the falling edge to zero for polyBlep: width 0.25 at phase 0.25 gives 1.0, wrapped
      // to 0.
      double shifted = phase_ + (1.0 - width_);
      shifted -= std::floor(shifted);
      v = (phase_ < width_ ? 1.0 : -1.0) + polyBlep(phase_, dt) - polyBlep(shifted, dt);
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return v;
}

// A state-variable filter returning low-pass, band-pass and high-pass, in that order. ic1_ and
// ic2_ carry over between calls, so each signal needs its own filter, fed in sample order.
Filter::Out Filter::process(double input, double cutoff, double resonance) {
  // The upper limit keeps tan away from its pole at half the sample rate.
  const double fc = std::clamp(cutoff, 20.0, kSampleRate * 0.45);
  const double g = std::tan(kPi * fc / kSampleRate);
  // Damping falls from 2 to 0.04 as resonance rises; the 0.98 cap keeps it above zero.
  const double k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.98);
  const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
  const double v3 = input - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {v2, v1, input - k * v1 - v2};
}

// Computed from time alone, with no state. Zero attack or decay skips its branch, and so its
// division.
double Adsr::at(double t, double hold) const {
  if (t < 0) return 0;
  auto held = [&](double u) {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < hold) return held(t);
  // Release starts from the level actually reached: attack 0.1 with hold 0.05 starts at 0.5, and
  // is at 0.125 halfway through.
  const double fromLevel = held(hold);
  const double r = (t - hold) / release;
  return r >= 1 ? 0 : fromLevel * (1.0 - r) * (1.0 - r);
}

double pluck(double t, double attack, double decay) {
  if (t < 0) return 0;
  // Decay already runs during the attack, so the peak stays below 1 for a positive attack.
  const double a = t < attack ? t / attack : 1.0;
  return a * std::exp(-t / decay);
}

// The feedback must stay below 1 for the tail to die away; roomSize 0.5 gives 0.84, 1 gives 0.98.
Reverb::Reverb(double roomSize, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * roomSize)), damp_(static_cast<float>(damping)) {
  const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const int allPassLengths[] = {556, 441, 341, 225};
  for (int side = 0; side < 2; ++side) {
    // Longer right-hand delays, such as 1139 against 1116, make the two tails differ although both
    // get the same mono input.
    const int spread = side * 23;
    for (int len : combLengths)
      combs_[side].push_back({std::vector<float>(static_cast<std::size_t>(len + spread)), 0, 0});
    for (int len : allPassLengths)
      allPasses_[side].push_back({std::vector<float>(static_cast<std::size_t>(len + spread)), 0});
  }
}

void Reverb::process(float inL, float inR, float& outL, float& outR) {
  const float input[2] = {inL, inR};
  float out[2];
  for (int side = 0; side < 2; ++side) {
    const float in = (input[0] + input[1]) * 0.015f;
    float sum = 0;
    for (Comb& c : combs_[side]) {
      const float y = c.buf[c.pos];
      // Low-passes the feedback, so higher damping dulls the tail faster.
      c.store = y * (1 - damp_) + c.store * damp_;
      c.buf[c.pos] = in + c.store * feedback_;
      c.pos = (c.pos + 1) % c.buf.size();
      sum += y;
    }
    // Combs add in parallel, but these run in series, each taking the previous one's output.
    for (AllPass& a : allPasses_[side]) {
      const float b = a.buf[a.pos];
      a.buf[a.pos] = sum + b * 0.5f;
      a.pos = (a.pos + 1) % a.buf.size();
      sum = b - sum;
    }
    out[side] = sum;
  }
  outL = out[0];
  outR = out[1];
}

// Twelve notes double the frequency: 69 gives 440, 81 gives 880.
double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

}  // namespace quorvane::assetgen
