// The instruments, the mixer and the composition helpers of the music engine.
#include <algorithm>
#include <sstream>

#include "tools/assetgen/music.h"

namespace quorvane::assetgen {

namespace {

// Where a voice's samples go: the dry mix and the reverb and delay sends of its part.
struct Mix {
  Stereo dry;
  std::vector<float> reverbSend, delaySend;
  explicit Mix(std::size_t frames) : dry(frames), reverbSend(frames), delaySend(frames) {}
};

// Adds one stereo sample of a voice to the three buses of the mix. renderParts builds one per
// part, with the pan already folded into gainL and gainR. It only borrows the mix and the kick
// envelope, so both must outlive it.
struct Emit {
  Mix& mix;
  double gainL, gainR, reverb, delay;
  const std::vector<float>& kickEnvelope;
  double duck;
  void operator()(std::size_t i, double l, double r) const {
    // Notes near the end can ring past the buffer, and that part is dropped. The sends and the
    // kick envelope have the same length as the dry mix, so this one check covers every index
    // below.
    if (i >= mix.dry.frames()) return;
    // With duck at 0.5 and the envelope at 0.8, the part plays at 1 - 0.4 = 0.6 of its level.
    const double g = duck > 0 ? 1.0 - duck * kickEnvelope[i] : 1.0;
    const double left = l * gainL * g, right = r * gainR * g;
    mix.dry.add(i, left, right);
    // The sends are taken after gain, pan and ducking, so a ducked part sends less to the reverb
    // and the delay too.
    const auto mono = static_cast<float>((left + right) * 0.5);
    mix.reverbSend[i] += mono * static_cast<float>(reverb);
    mix.delaySend[i] += mono * static_cast<float>(delay);
  }
};

// One note as its voice function sees it. It holds references to the note and the emitter, so a
// voice must finish with it before returning and must not keep it.
struct Play {
  const Note& note;
  double hold;        // seconds the note is held
  std::size_t start;  // its first sample
  std::uint64_t seed;
  const Emit& emit;
  double hz() const { return midiToHz(note.pitch); }
  double vel() const { return note.velocity; }
  // Runs f(t) -> (left, right) for every sample from the start for `seconds`; the last 20 ms
  // fade out, so a voice cut at the end of its run never clicks.
  template <class F>
  void run(double seconds, F f) const {
    const auto n = static_cast<std::size_t>(seconds * kSampleRate);
    const std::size_t fade = std::min<std::size_t>(n, kSampleRate / 50);
    for (std::size_t k = 0; k < n; ++k) {
      // f is called once per sample, in time order. The voices depend on that, since their
      // oscillators, filters and noise move on one step per call.
      const auto [l, r] = f(static_cast<double>(k) * kDt);
      // The gain falls from 1 at n - fade to 1/fade on the last sample. A run shorter than 20 ms
      // fades over its whole length, and an empty run never reaches the division.
      const double g = k + fade >= n ? static_cast<double>(n - k) / static_cast<double>(fade) : 1.0;
      emit(start + k, l * g, r * g);
    }
  }
  template <class F>
  void runMono(double seconds, F f) const {
    run(seconds, [&](double t) {
      const double v = f(t);
      return std::pair{v, v};
    });
  }
};

// Frequency ratio of an interval in hundredths of a semitone: 1200 gives 2, an octave, and 9 gives
// about 1.0052.
double cents(double c) { return std::pow(2.0, c / 1200.0); }

// ---------------------------------------------------------------------------------------------
// Tonal voices.

void pad(const Play& p) {
  const Adsr env{1.2, 1.0, 0.8, 2.0};
  Oscillator a(Wave::Saw, 0.0), b(Wave::Saw, 0.33), c(Wave::Saw, 0.66), sub(Wave::Sine);
  Filter fl, fr;
  const double hz = p.hz();
  p.run(env.length(p.hold), [&](double t) {
    const double e = env.at(t, p.hold) * p.vel();
    // The slow sweep takes its phase from the pitch, so the notes of a chord do not open and close
    // together. At full velocity the cutoff moves between 1100 and 2100 Hz.
    const double cutoff = 700 + 500 * std::sin(2 * kPi * 0.13 * t + p.note.pitch) + 900 * p.vel();
    // The flat saw goes left, the sharp one right, and the centre saw and the sub to both sides.
    // Each oscillator is stepped once here and its value shared; calling next() again for the
    // other side would double its pitch.
    const double va = a.next(hz * cents(-9)), vb = b.next(hz), vc = c.next(hz * cents(9));
    const double s = sub.next(hz * 0.5) * 0.3;
    const double l = fl.lowpass(va * 0.8 + vb * 0.5 + s, cutoff, 0.15);
    const double r = fr.lowpass(vc * 0.8 + vb * 0.5 + s, cutoff, 0.15);
    return std::pair{0.11 * e * l, 0.11 * e * r};
  });
}

void glassPad(const Play& p) {
  const Adsr env{2.0, 1.0, 0.85, 3.0};
  Oscillator a(Wave::Triangle), b(Wave::Triangle, 0.5), hi(Wave::Sine);
  const double hz = p.hz();
  p.run(env.length(p.hold), [&](double t) {
    const double e = env.at(t, p.hold) * p.vel();
    // The left side is multiplied by the drift and the right divided by it, so the sides wander up
    // to 0.25% in opposite directions.
    const double drift = 1.0 + 0.0025 * std::sin(2 * kPi * 0.3 * t);
    const double l = a.next(hz * cents(-6) * drift) + 0.35 * hi.next(hz * 2.0 * drift);
    // The right overtone sits at 2.003 times the pitch instead of 2, so it beats slowly against
    // the left one: at 440 Hz, 881.32 against 880.
    const double r = b.next(hz * cents(6) / drift) + 0.35 * std::sin(2 * kPi * hz * 2.003 * t);
    return std::pair{0.12 * e * l, 0.12 * e * r};
  });
}

void bass(const Play& p) {
  const Adsr env{0.005, 0.25, 0.6, 0.08};
  Oscillator saw(Wave::Saw), sq(Wave::Square);
  Filter f;
  const double hz = p.hz();
  p.runMono(env.length(p.hold), [&](double t) {
    // Velocity sets how far the filter opens as well as the level: the cutoff starts at 1560 Hz
    // for velocity 1 but at 860 Hz for 0.5, then falls towards 160 Hz.
    const double cutoff = 160 + 1400 * std::exp(-t / 0.12) * p.vel();
    const double v = f.lowpass(saw.next(hz) * 0.7 + sq.next(hz * 0.5) * 0.5, cutoff, 0.3);
    return 0.5 * env.at(t, p.hold) * p.vel() * v;
  });
}

void subBass(const Play& p) {
  const Adsr env{0.05, 0.3, 0.9, 0.5};
  Oscillator s(Wave::Sine), h(Wave::Sine);
  const double hz = p.hz();
  p.runMono(env.length(p.hold),
            [&](double t) { return 0.45 * env.at(t, p.hold) * p.vel() * (s.next(hz) + 0.15 * h.next(hz * 2)); });
}

void funkBass(const Play& p) {
  const Adsr env{0.003, 0.12, 0.5, 0.05};
  Oscillator sq(Wave::Square), saw(Wave::Saw);
  sq.setPulseWidth(0.35);
  Filter f;
  const double hz = p.hz();
  p.runMono(env.length(p.hold), [&](double t) {
    // Like bass, but the sweep starts higher, at 2820 Hz for full velocity, and falls more than
    // twice as fast, which gives the shorter, snappier attack.
    const double cutoff = 220 + 2600 * std::exp(-t / 0.05) * p.vel();
    const double v = f.lowpass(sq.next(hz) * 0.6 + saw.next(hz) * 0.4, cutoff, 0.45);
    return 0.5 * env.at(t, p.hold) * p.vel() * v;
  });
}

void arp(const Play& p) {
  Oscillator sq(Wave::Square);
  sq.setPulseWidth(0.3);
  Filter f;
  const double hz = p.hz();
  // The run is a fixed 0.8 s and the held time is not used, so the note lengths given to an arp
  // part have no effect on its sound.
  p.runMono(0.8, [&](double t) {
    const double v = f.lowpass(sq.next(hz), 1800 + 2200 * std::exp(-t / 0.05), 0.2);
    return 0.18 * pluck(t, 0.002, 0.14) * p.vel() * v;
  });
}

void lead(const Play& p) {
  const Adsr env{0.04, 0.3, 0.75, 0.35};
  Oscillator a(Wave::Saw), b(Wave::Saw, 0.4), c(Wave::Triangle);
  Filter fl, fr;
  const double hz = p.hz();
  p.run(env.length(p.hold), [&](double t) {
    // Vibrato fades in between 0.2 and 0.6 s, so short notes stay straight and long ones begin to
    // sing. At full depth it bends the pitch by 1.2%, about a fifth of a semitone.
    const double depth = smoothstep(0.2, 0.6, t) * 0.012;
    const double vib = 1.0 + depth * std::sin(2 * kPi * 5.3 * t);
    const double e = env.at(t, p.hold) * p.vel();
    // Computed once and fed to both filters, because a second next() per sample would raise this
    // voice an octave.
    const double o = c.next(hz * 2 * vib) * 0.25;
    const double l = fl.lowpass(a.next(hz * vib * cents(-5)) + o, 2600, 0.2);
    const double r = fr.lowpass(b.next(hz * vib * cents(5)) + o, 2600, 0.2);
    return std::pair{0.13 * e * l, 0.13 * e * r};
  });
}

void bell(const Play& p) {
  const double hz = p.hz();
  p.runMono(p.hold + 4.5, [&](double t) {
    // Phase modulation at 3.5 times the pitch puts partials at 2.5 and 4.5 times it, which is what
    // sounds metallic. The index falls from 1.8 to 0.2, so a bright strike settles into a nearly
    // pure tone.
    const double index = 1.6 * std::exp(-t / 0.25) + 0.2;
    const double v = std::sin(2 * kPi * hz * t + index * std::sin(2 * kPi * hz * 3.5 * t)) +
                     0.25 * std::sin(2 * kPi * hz * 2.0 * t) * std::exp(-t / 0.6);
    return 0.22 * pluck(t, 0.003, 1.4) * p.vel() * v;
  });
}

void ePiano(const Play& p) {
  const double hz = p.hz();
  p.runMono(p.hold + 0.9, [&](double t) {
    // The note decays from its start, and letting go only makes it fall faster. The extra 0.9 s is
    // six release times, by which the level is down to about 0.25%.
    const double release = t > p.hold ? std::exp(-(t - p.hold) / 0.15) : 1.0;
    // Here the modulator runs at the pitch itself, so the partials stay harmonic, unlike those of
    // bell.
    const double index = 1.8 * std::exp(-t / 0.35) + 0.3;
    const double tine = 0.12 * std::sin(2 * kPi * hz * 14 * t) * std::exp(-t / 0.02);
    const double v = std::sin(2 * kPi * hz * t + index * std::sin(2 * kPi * hz * t)) + tine;
    return 0.2 * pluck(t, 0.002, 1.6) * release * p.vel() * v;
  });
}

// A plucked string (Karplus-Strong): a burst of noise circulating in a tuned, damped delay line.
void koto(const Play& p) {
  // The averaging filter adds half a sample of delay, so the line is half a sample shorter.
  const auto n = static_cast<std::size_t>(std::max(2.0, std::round(kSampleRate / p.hz() - 0.5)));
  // The length is a whole number of samples, at least 2, so tuning gets coarser as notes rise. At
  // a rate of 48000, for example, a 440 Hz note takes 109 samples and, with the filter's half,
  // sounds at about 438.4 Hz.
  std::vector<double> line(n);
  NoiseSource noise(p.seed);
  Filter shape;
  // Velocity raises the cutoff of the noise burst, up to 5500 Hz at velocity 1, so a harder pluck
  // starts brighter as well as louder.
  for (double& v : line) v = shape.lowpass(noise.next(), 2500 + 3000 * p.vel(), 0.1);
  std::size_t pos = 0;
  double last = 0;
  p.runMono(p.hold + 1.8, [&](double t) {
    const double out = line[pos];
    // Averaging neighbours wears down the high partials first, as on a real string, and the factor
    // 0.996 makes even the lowest ones die away on every trip round the line.
    line[pos] = 0.996 * (0.5 * out + 0.5 * last);
    last = out;
    pos = (pos + 1) % n;
    // The string rings on freely for 0.8 s after the hold and is damped only then. About 4% is
    // left when the run ends, and the fade in run() removes it.
    const double release = t > p.hold + 0.8 ? std::exp(-(t - p.hold - 0.8) / 0.3) : 1.0;
    return 0.35 * p.vel() * release * out;
  });
}

void flute(const Play& p) {
  const Adsr env{0.09, 0.2, 0.8, 0.25};
  Oscillator s(Wave::Sine), tri(Wave::Triangle);
  NoiseSource noise(p.seed);
  Filter breath;
  const double hz = p.hz();
  p.runMono(env.length(p.hold), [&](double t) {
    // The note starts 0.6 semitones flat and slides up to pitch, with a time constant of 50 ms.
    const double scoop = std::pow(2.0, -0.6 / 12.0 * std::exp(-t / 0.05));
    const double vib = 1.0 + smoothstep(0.25, 0.7, t) * 0.01 * std::sin(2 * kPi * 5.0 * t);
    const double f = hz * scoop * vib;
    // The breath noise is filtered around twice the current pitch, so it follows the scoop and the
    // vibrato.
    const double air = breath.bandpass(noise.next(), f * 2, 0.6) * 0.35;
    return 0.22 * env.at(t, p.hold) * p.vel() * (s.next(f) + 0.15 * tri.next(f) + air);
  });
}

// ---------------------------------------------------------------------------------------------
// Drums.

void kick(const Play& p) {
  Oscillator o(Wave::Sine);
  NoiseSource noise(p.seed);
  p.runMono(1.0, [&](double t) {
    // The pitch drops from 145 to 45 Hz within a few hundredths of a second. The note's own pitch
    // is not used, so the value in a kick part does not matter.
    const double body = o.next(45 + 100 * std::exp(-t / 0.035)) * pluck(t, 0.001, 0.28);
    const double click = noise.next() * std::exp(-t / 0.002) * 0.3;
    return 0.7 * p.vel() * (body + click);
  });
}

void snare(const Play& p) {
  Oscillator o(Wave::Triangle);
  NoiseSource noise(p.seed);
  Filter f;
  p.runMono(0.6, [&](double t) {
    const double rattle = f.highpass(noise.next(), 1800, 0.2) * pluck(t, 0.001, 0.12);
    const double tone = o.next(190 - 30 * t) * pluck(t, 0.001, 0.05);
    return 0.45 * p.vel() * (rattle + 0.6 * tone);
  });
}

void rim(const Play& p) {
  NoiseSource noise(p.seed);
  Filter f;
  p.runMono(0.08, [&](double t) {
    return 0.45 * p.vel() *
           (f.bandpass(noise.next(), 2400, 0.6) * pluck(t, 0.0005, 0.02) +
            std::sin(2 * kPi * 820 * t) * pluck(t, 0.0005, 0.012));
  });
}

void clap(const Play& p) {
  NoiseSource noise(p.seed);
  Filter f;
  p.runMono(0.6, [&](double t) {
    double e = pluck(t - 0.02, 0.001, 0.11);
    // Three bursts of 8 ms with 1 ms gaps imitate several hands; the tail set up above starts at
    // 20 ms, during the third burst.
    for (double at : {0.0, 0.009, 0.018}) e += (t >= at && t < at + 0.008) ? 0.8 : 0.0;
    return 0.4 * p.vel() * e * f.bandpass(noise.next(), 1300, 0.4);
  });
}

// The run is five decay times long: 0.175 s for the closed hat and 1 s for the open one. Nothing
// cuts an open hat short when a closed one follows.
void hat(const Play& p, double decay) {
  NoiseSource noise(p.seed);
  Filter f;
  p.runMono(decay * 5,
            [&](double t) { return 0.22 * p.vel() * f.highpass(noise.next(), 7500, 0.2) * pluck(t, 0.0005, decay); });
}
void hatClosed(const Play& p) { hat(p, 0.035); }
void hatOpen(const Play& p) { hat(p, 0.2); }

void shaker(const Play& p) {
  NoiseSource noise(p.seed);
  Filter f;
  p.runMono(0.2,
            [&](double t) { return 0.2 * p.vel() * f.bandpass(noise.next(), 6000, 0.3) * pluck(t, 0.012, 0.045); });
}

void taiko(const Play& p) {
  Oscillator o(Wave::Sine);
  NoiseSource noise(p.seed);
  Filter f;
  p.runMono(1.8, [&](double t) {
    const double body = o.next(58 + 45 * std::exp(-t / 0.06)) * pluck(t, 0.002, 0.45);
    const double skin = f.lowpass(noise.next(), 900, 0.2) * pluck(t, 0.001, 0.06);
    return 0.75 * p.vel() * (body + 0.8 * skin);
  });
}

void tom(const Play& p) {
  Oscillator o(Wave::Sine);
  const double hz = p.hz();
  p.runMono(0.8, [&](double t) {
    // Unlike the other drums this one follows the note's pitch, starting half as high again and
    // settling within a few hundredths of a second.
    return 0.6 * p.vel() * o.next(hz * (1 + 0.5 * std::exp(-t / 0.03))) * pluck(t, 0.001, 0.2);
  });
}

void block(const Play& p) {
  p.runMono(0.12, [&](double t) {
    return 0.35 * p.vel() * (std::sin(2 * kPi * 880 * t) + 0.5 * std::sin(2 * kPi * 2380 * t)) * pluck(t, 0.0005, 0.03);
  });
}

// A rising wash of filtered noise into the next section.
void swell(const Play& p) {
  NoiseSource noise(p.seed);
  Filter fl, fr;
  p.run(p.hold + 0.05, [&](double t) {
    // The wash peaks exactly when the hold ends, so a swell is written to end on the downbeat it
    // leads to: 4 beats from beat 60 peak at 64. The hold must be longer than zero, since it
    // divides here.
    const double u = clamp01(t / p.hold);
    const double cutoff = 300 + 6000 * u * u;
    const double e = u * u * (t > p.hold ? std::exp(-(t - p.hold) / 0.01) : 1.0);
    // Each side draws its own noise sample, which makes the two channels differ and the wash sound
    // wide.
    return std::pair{0.25 * p.vel() * e * fl.bandpass(noise.next(), cutoff, 0.3),
                     0.25 * p.vel() * e * fr.bandpass(noise.next(), cutoff * 1.1, 0.3)};
  });
}

using VoiceFn = void (*)(const Play&);

// The voice's number is its index here, so the table must keep the order of the Voice enum, and a
// new voice needs its entry at the matching place.
VoiceFn voiceOf(Voice v) {
  static const VoiceFn table[] = {pad,     glassPad, bass,  subBass, funkBass, arp,  lead, bell,
                                  ePiano,  koto,     flute, kick,    snare,    rim,  clap, hatClosed,
                                  hatOpen, shaker,   taiko, tom,     block,    swell};
  return table[static_cast<int>(v)];
}

// ---------------------------------------------------------------------------------------------
// The mixer.

// How hard the kicks push at every sample: 1 at each kick, falling away over a tenth of a second.
std::vector<float> kickEnvelope(const Song& song, std::size_t frames) {
  std::vector<float> env(frames, 0.0f);
  for (const Part& part : song.parts) {
    // Every kick part counts, whatever its gain, so turning a kick down in the mix does not weaken
    // the ducking.
    if (part.voice != Voice::Kick) continue;
    for (const Note& note : part.notes) {
      const auto start = static_cast<std::size_t>(note.beat * song.secondsPerBeat() * kSampleRate);
      for (std::size_t k = 0; k < kSampleRate / 3 && start + k < frames; ++k) {
        const double t = static_cast<double>(k) * kDt;
        // The 4 ms rise keeps the ducked parts from jumping in level, which would click. The peak
        // follows velocity: a 0.9 kick reaches about 0.86, which pulls a part with duck 0.5 down
        // to 0.57.
        const double e = std::min(1.0, t / 0.004) * std::exp(-t / 0.1) * note.velocity;
        // Taking the maximum, not the sum, keeps overlapping kicks from pushing a ducked part's
        // gain below what the louder one asks for.
        env[start + k] = std::max(env[start + k], static_cast<float>(e));
      }
    }
  }
  return env;
}

// Plays every note of every part. Players are not machines: each note's strength varies a
// little, the same way on every run.
void renderParts(const Song& song, Mix& mix) {
  const double spb = song.secondsPerBeat();
  // Built from the whole song before any part is played, because a ducked part may come before the
  // kick in the list.
  const std::vector<float> kicks = kickEnvelope(song, mix.dry.frames());
  // The seed and the random strength both run on from note to note across all parts, so adding or
  // removing a note changes the noise and the feel of every later one.
  std::uint64_t seed = 1;
  Rng feel(2024);
  for (const Part& part : song.parts) {
    // Pan -1 to 1 becomes an angle of 0 to 90 degrees. The factor of root two below makes the
    // centre exactly the part's gain on both sides, and a hard pan 1.41 times it on one side.
    const double angle = (part.pan + 1.0) * kPi / 4.0;  // equal-power panning
    const Emit emit{mix,
                    part.gain * std::cos(angle) * std::sqrt(2.0),
                    part.gain * std::sin(angle) * std::sqrt(2.0),
                    part.reverb,
                    part.delay,
                    kicks,
                    part.duck};
    const VoiceFn voice = voiceOf(part.voice);
    for (const Note& note : part.notes) {
      Note played = note;
      played.velocity *= 1.0 + 0.1 * (feel.uniform() - 0.5);
      // A note placed before beat 0 starts at sample 0; casting a negative value to an unsigned
      // type would be undefined.
      const auto start = static_cast<std::size_t>(std::max(0.0, note.beat * spb * kSampleRate));
      voice(Play{played, note.length * spb, start, seed++ * 7919, emit});
    }
  }
}

// A ping-pong delay with darkening repeats, then the reverb, added to the dry mix.
void addEffects(const Song& song, Mix& mix) {
  const std::size_t frames = mix.dry.frames();
  // The delay follows the tempo: 0.75 beats at 75 bpm is 0.6 s. It must come to at least one
  // sample, because the line length is a divisor below.
  const auto delayFrames = static_cast<std::size_t>(song.delayBeats * song.secondsPerBeat() * kSampleRate);
  std::vector<float> lineL(delayFrames, 0.0f), lineR(delayFrames, 0.0f);
  Filter tone;
  Reverb reverb(song.roomSize, song.damping);
  const auto fb = static_cast<float>(song.delayFeedback);
  for (std::size_t i = 0; i < frames; ++i) {
    const std::size_t k = i % delayFrames;
    // The taps are read before the same slots are overwritten, which makes each line exactly
    // delayFrames long.
    const float tapL = lineL[k], tapR = lineR[k];
    // Only the left line takes the send, and each line feeds the other. With feedback 0.45 the
    // repeats come left at 1, right at 0.45, then left at about 0.2, losing highs on each way back
    // from right to left.
    lineL[k] = mix.delaySend[i] + fb * static_cast<float>(tone.lowpass(tapR, 3500, 0.0));
    lineR[k] = fb * tapL;
    float revL, revR;
    // The echoes also go into the reverb at 0.3, so the repeats sit in the same room as the notes.
    reverb.process(mix.reverbSend[i] + 0.3f * (tapL + tapR), 0.0f, revL, revR);
    mix.dry.left[i] += tapL + revL * static_cast<float>(song.reverbReturn);
    mix.dry.right[i] += tapR + revR * static_cast<float>(song.reverbReturn);
  }
}

// A loop runs through the filter twice, keeping the second pass, so the filter's state at the
// start is what it would be coming round from the end.
void removeDc(std::vector<float>& channel, bool loop) {
  Filter f;
  if (loop)
    for (float v : channel) f.highpass(v, 24, 0.0);
  for (float& v : channel) v = static_cast<float>(f.highpass(v, 24, 0.0));
}

// Folds everything past the loop point back onto the start: a song that is played round and
// round then hears exactly what continuous playing would give, with no seam.
void wrapLoop(Stereo& s, std::size_t loopFrames) {
  // The modulo lets a tail longer than the loop wrap several times: with a loop of 100 samples,
  // sample 250 is added to sample 50.
  for (std::size_t i = loopFrames; i < s.frames(); ++i) {
    s.left[i % loopFrames] += s.left[i];
    s.right[i % loopFrames] += s.right[i];
  }
  s.left.resize(loopFrames);
  s.right.resize(loopFrames);
}

void fadeEnds(Stereo& s, double inSeconds, double outSeconds) {
  const auto in = static_cast<std::size_t>(inSeconds * kSampleRate);
  const auto out = static_cast<std::size_t>(outSeconds * kSampleRate);
  const std::size_t n = s.frames();
  for (std::size_t i = 0; i < in && i < n; ++i) {
    const auto g = static_cast<float>(static_cast<double>(i) / in);
    s.left[i] *= g;
    s.right[i] *= g;
  }
  // Counts back from the last sample, which gets gain 0, along a half cosine that eases in and
  // out. A length of zero skips the loop and so the division.
  for (std::size_t i = 0; i < out && i < n; ++i) {
    const auto g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / out));
    s.left[n - 1 - i] *= g;
    s.right[n - 1 - i] *= g;
  }
}

// Gentle saturation glues the mix.
void saturate(Stereo& s) {
  // The tiny starting value keeps a silent mix from dividing by zero.
  double peak = 1e-9;
  for (std::size_t i = 0; i < s.frames(); ++i)
    peak = std::max({peak, static_cast<double>(std::fabs(s.left[i])), static_cast<double>(std::fabs(s.right[i]))});
  const double drive = 1.3;
  for (std::size_t i = 0; i < s.frames(); ++i) {
    // Levels are taken relative to the song's peak, so the amount of saturation does not depend on
    // how loud the mix is. The peak becomes tanh(1.3) = 0.86 while a tenth of it becomes 0.13,
    // which lifts quiet passages against loud ones.
    s.left[i] = static_cast<float>(std::tanh(drive * s.left[i] / peak));
    s.right[i] = static_cast<float>(std::tanh(drive * s.right[i] / peak));
  }
}

// Interleaves the mix with its peaks at -2 dBFS, leaving room for the small overshoot of lossy
// encoding below the -1 dBFS ceiling.
Sound interleave(const Stereo& s) {
  Sound out;
  out.channels = 2;
  out.samples.resize(s.frames() * 2);
  for (std::size_t i = 0; i < s.frames(); ++i) {
    out.samples[2 * i] = s.left[i];
    out.samples[2 * i + 1] = s.right[i];
  }
  // -2 dB is a factor of about 0.794. The scaling comes last because saturation, filtering and
  // fades all change the peak.
  scaleTo(out, std::pow(10.0, -2.0 / 20.0));
  return out;
}

}  // namespace

Stereo mixSong(const Song& song) {
  // A bar is four beats throughout. 32 bars at 75 bpm come to 102.4 s.
  const auto loopFrames = static_cast<std::size_t>(std::llround(song.bars * 4 * song.secondsPerBeat() * kSampleRate));
  const auto frames = loopFrames + static_cast<std::size_t>(song.tail * kSampleRate);
  Mix mix(frames);
  renderParts(song, mix);
  addEffects(song, mix);
  // Folding follows the effects, so echoes and reverb from the end also carry over into the start.
  if (song.loop) wrapLoop(mix.dry, loopFrames);
  return std::move(mix.dry);
}

Sound renderSong(const Song& song) {
  Stereo mix = mixSong(song);
  // Saturation goes before the DC filter because bending an uneven wave can shift its average,
  // which the filter then takes out. In a loop the tail is already folded in here, as the filter's
  // double pass needs.
  saturate(mix);
  removeDc(mix.left, song.loop);
  removeDc(mix.right, song.loop);
  // A loop starts where its quiet end comes round; a 2 ms ramp keeps the very first start soft.
  fadeEnds(mix, song.loop ? 0.002 : 0.01, song.loop ? 0.0 : std::min(3.0, song.tail));
  return interleave(mix);
}

// ---------------------------------------------------------------------------------------------
// Composition helpers.

double Key::degree(int d) const {
  const int n = static_cast<int>(scale.size());
  // Rounds down for negative degrees as well. In a seven-note scale, -1 gives octave -1 and index
  // 6, the seventh just below the tonic; 7 gives octave 1 and index 0.
  const int octave = d >= 0 ? d / n : -((-d + n - 1) / n);
  const int index = d - octave * n;
  return tonic + 12 * octave + scale[static_cast<std::size_t>(index)];
}

// Stacks every second scale degree above the root, so the scale decides the chord's quality. Root
// 0 with four tones in a major scale gives 0, 4, 7 and 11 semitones.
std::vector<double> Key::chord(int root, int tones, int octave) const {
  std::vector<double> notes;
  for (int k = 0; k < tones; ++k) notes.push_back(degree(root + 2 * k) + 12 * octave);
  return notes;
}

std::vector<Note> melody(const Key& key, const std::string& text, double startBeat, int octave, double velocity) {
  std::vector<Note> notes;
  std::istringstream in(text);
  std::string token;
  double beat = startBeat;
  while (in >> token) {
    // Bar lines are only for the reader. Nothing checks that the lengths between them add up to
    // four beats.
    if (token == "|") continue;
    const auto colon = token.find(':');
    const std::string pitch = token.substr(0, colon);
    // A token without a colon lasts one beat.
    const double length = colon == std::string::npos ? 1.0 : std::stod(token.substr(colon + 1));
    if (pitch != "-") {
      int shift = 0;
      double chromatic = 0;
      std::size_t digits = 0;
      while (digits < pitch.size() && std::isdigit(static_cast<unsigned char>(pitch[digits]))) ++digits;
      // Marks after the digits add up, so two quotes raise the note two octaves.
      for (char c : pitch.substr(digits)) {
        if (c == '\'') shift += 12;
        if (c == ',') shift -= 12;
        if (c == '#') chromatic += 1;
        if (c == 'b') chromatic -= 1;
      }
      // Tunes count degrees from 1 and Key::degree from 0. A token with no leading digit, other
      // than a rest or a bar line, makes stoi throw.
      const int d = std::stoi(pitch.substr(0, digits)) - 1;
      // The note sounds for 95% of its length while the beat moves on by all of it, which leaves a
      // small gap between repeated notes.
      notes.push_back({beat, length * 0.95, key.degree(d) + 12 * octave + shift + chromatic, velocity});
    }
    beat += length;
  }
  return notes;
}

std::vector<Note> steps(const std::string& pattern, double barBeat, double pitch, double velocity, double length) {
  std::vector<Note> notes;
  // The pattern always fills one bar, whatever its length: 16 characters make steps of a quarter
  // beat, 8 make half beats.
  const double step = 4.0 / static_cast<double>(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // Any character other than X, x and o is a rest.
    const double v = c == 'X' ? 1.0 : (c == 'x' ? 0.8 : (c == 'o' ? 0.5 : 0.0));
    if (v > 0) notes.push_back({barBeat + step * static_cast<double>(i), length, pitch, velocity * v});
  }
  return notes;
}

std::vector<double> voiceLead(const std::vector<double>& previous, std::vector<double> next) {
  if (previous.empty()) return next;
  double centre = 0;
  for (double p : previous) centre += p;
  centre /= static_cast<double>(previous.size());
  // Moves each tone by whole octaves to within six semitones of the previous chord's average.
  // After 60, 64, 67 (average 63.7), the chord 67, 71, 74 becomes 59, 62, 67 once sorted. The
  // window is an octave wide, so a tone moved by one loop cannot be sent back by the other.
  for (double& t : next) {
    while (t > centre + 6) t -= 12;
    while (t < centre - 6) t += 12;
  }
  std::sort(next.begin(), next.end());
  return next;
}

std::vector<Note> held(const std::vector<Chord>& chords, double velocity) {
  std::vector<Note> notes;
  for (const Chord& c : chords)
    for (double t : c.tones) notes.push_back({c.beat, c.beats, t, velocity});
  return notes;
}

// The two vectors must be different objects, since insert may not read from the vector it is
// growing.
void append(std::vector<Note>& to, const std::vector<Note>& notes) { to.insert(to.end(), notes.begin(), notes.end()); }

}  // namespace quorvane::assetgen
