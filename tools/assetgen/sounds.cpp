// The sound effects: interface beeps, the scanner, the jump drive, lasers, a fly-by and an
// airlock. Each is synthesised sample by sample, then brought to the same loudness with its
// peaks below -1 dBFS, its DC removed and its ends faded so it never clicks.
#include <algorithm>

#include "tools/assetgen/synth.h"

namespace quorvane::assetgen {

namespace {

// Linear amplitude, with 1.0 as full scale. finish() scales to this level before limiting, so a
// sound with sharp peaks ends slightly quieter than the target.
constexpr double kTargetLoudness = 0.22;  // weighted RMS of the loudest 50 ms, about -13 dBFS
constexpr double kPeakLimit = 0.85;       // about -1.4 dBFS, safely under -1 dBFS

Sound blank(double seconds) {
  Sound s;
  // The buffer starts silent, because the add* helpers mix into what is already there with +=.
  s.samples.assign(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
  return s;
}

double timeOf(std::size_t i) { return static_cast<double>(i) * kDt; }

// A blip: a tone with a little third harmonic, plucked.
void addBlip(Sound& s, double start, double length, double hz, double level, double harmonic = 0.25) {
  Oscillator a(Wave::Sine), b(Wave::Sine);
  const auto from = static_cast<std::size_t>(start * kSampleRate);
  // Stops at the end of the buffer, so a blip placed too late is cut short instead of writing past
  // the samples.
  const auto to = std::min(s.samples.size(), static_cast<std::size_t>((start + length) * kSampleRate));
  for (std::size_t i = from; i < to; ++i) {
    const double t = timeOf(i - from);
    // A 2 ms linear attack, then a decay tied to the blip's length: at its end exp(-1 / 0.45)
    // leaves about 11% of the level.
    const double env = std::min(1.0, t / 0.002) * std::exp(-t / (length * 0.45));
    s.samples[i] += static_cast<float>(level * env * (a.next(hz) + harmonic * b.next(hz * 3)));
  }
}

// An FM bell: bright at the strike, mellowing as it rings.
void addBell(Sound& s, double start, double length, double hz, double level) {
  const auto from = static_cast<std::size_t>(start * kSampleRate);
  const auto to = std::min(s.samples.size(), static_cast<std::size_t>((start + length) * kSampleRate));
  for (std::size_t i = from; i < to; ++i) {
    const double t = timeOf(i - from);
    // The modulation depth falls by a factor of e every 80 ms. It is 2.2 at the strike and about
    // 0.11 after 0.24 s, when the tone is close to a pure sine.
    const double index = 2.2 * std::exp(-t / 0.08);
    // Computing the phase straight from t works because hz is constant within a bell; a gliding
    // pitch needs an oscillator stepped sample by sample. The 3.5 ratio puts the sidebands off the
    // harmonic series, which makes it sound metallic.
    const double v = std::sin(2 * kPi * hz * t + index * std::sin(2 * kPi * hz * 3.5 * t));
    s.samples[i] += static_cast<float>(level * pluck(t, 0.002, length * 0.35) * v);
  }
}

// ---------------------------------------------------------------------------------------------

Sound buttonPress() {
  Sound s = blank(0.17);
  addBlip(s, 0.0, 0.05, 1320, 0.8);
  // Starts exactly where the first blip ends, a step up from 1320 to 1760 Hz.
  addBlip(s, 0.05, 0.11, 1760, 0.9);
  return s;
}

Sound buttonAlt() {
  Sound s = blank(0.09);
  Oscillator o(Wave::Sine);
  NoiseSource noise(3);
  Filter f;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = timeOf(i);
    // The pitch drops from 2400 Hz towards 1500 Hz and has reached about 1830 Hz after 12 ms,
    // which is heard as a tap more than a note.
    const double hz = 1500 + 900 * std::exp(-t / 0.012);
    const double click = f.bandpass(noise.next(), 4500, 0.5) * std::exp(-t / 0.004);
    s.samples[i] = static_cast<float>(0.8 * pluck(t, 0.001, 0.022) * o.next(hz) + 0.6 * click);
  }
  return s;
}

Sound buttonCancel() {
  Sound s = blank(0.22);
  addBlip(s, 0.0, 0.07, 1175, 0.8, 0.1);
  addBlip(s, 0.075, 0.14, 880, 0.9, 0.1);
  return s;
}

Sound acquire() {
  Sound s = blank(0.6);
  const double notes[] = {1318.5, 1661.2, 1975.5, 2637.0};  // E6, G#6, B6, E7: a bright major chord
  // Bells enter 55 ms apart and get whatever is left of the 0.6 s, so they all stop together: the
  // last starts at 0.165 s and lasts 0.435 s.
  for (int i = 0; i < 4; ++i) addBell(s, i * 0.055, 0.6 - i * 0.055, notes[i], i == 3 ? 0.35 : 0.45);
  NoiseSource noise(5);
  Filter f;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = timeOf(i);
    s.samples[i] += static_cast<float>(0.08 * f.highpass(noise.next(), 7000) * std::exp(-t / 0.12));
  }
  return s;
}

Sound scan() {
  Sound s = blank(0.75);
  const double pattern[] = {2093, 2637, 2349, 3136, 2637, 3520, 2793, 3951};
  // Steps of 75 ms with 70 ms blips leave 5 ms between notes. The last ends at 0.595 s, and the
  // sweep below carries the remaining time.
  for (int i = 0; i < 8; ++i) addBlip(s, i * 0.075, 0.07, pattern[i], 0.45, 0.35);
  Oscillator sweep(Wave::Sine);
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = timeOf(i);
    const double hz = 600 + 1800 * t / 0.75;
    // Half a sine wave: silent at both ends and loudest at 0.375 s.
    const double env = std::sin(kPi * std::min(1.0, t / 0.75));
    const double wobble = 1.0 + 0.5 * std::sin(2 * kPi * 24 * t);
    s.samples[i] += static_cast<float>(0.12 * env * wobble * sweep.next(hz));
  }
  return s;
}

// The jump drive: a rumble whose filter opens as the engines spool up, a rising turbine tone and
// a closing whoosh.
Sound takeoff() {
  const double length = 2.6;
  Sound s = blank(length);
  NoiseSource noise(7);
  Filter rumble, whoosh, toneFilter;
  Oscillator turbineA(Wave::Saw), turbineB(Wave::Saw, 0.3);
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = timeOf(i), u = t / length;
    // Up within 0.35 s, held until 1.4 s, then down to nothing at 2.6 s. It shapes the rumble and
    // the turbine, while the whoosh has an envelope of its own.
    const double env = smoothstep(0.0, 0.35, t) * (1.0 - smoothstep(1.4, length, t));
    // One noise value per sample feeds both the rumble and the whoosh filter, so the two are
    // coloured from the same source.
    const double n = noise.next();
    // Squaring u holds the cutoff back early on: 180 Hz at the start, 730 Hz halfway and 2380 Hz
    // at the end.
    const double low = rumble.lowpass(n, 180 + 2200 * u * u, 0.2);
    const double hz = 55 + 190 * smoothstep(0.0, 1.9, t);
    // The second saw runs 0.7% sharp, so the pair beats slowly, at about 1.7 Hz once the pitch
    // reaches 245 Hz.
    const double tone = toneFilter.lowpass(turbineA.next(hz) + turbineB.next(hz * 1.007), 300 + 1600 * u, 0.4);
    const double w = whoosh.bandpass(n, 400 + 5000 * smoothstep(1.2, 2.3, t), 0.55) * smoothstep(1.0, 1.8, t) *
                     (1.0 - smoothstep(1.9, length, t));
    // The whoosh is added outside env, so it can swell while the engines are already fading.
    s.samples[i] = static_cast<float>(env * (1.6 * low + 0.25 * tone) + 0.9 * w);
  }
  return s;
}

Sound travelError() {
  Sound s = blank(0.4);
  Oscillator a(Wave::Square), b(Wave::Square);
  Filter f;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = timeOf(i);
    double v = 0;
    // The first buzz closes smoothly between 0.11 and 0.13 s, and a 40 ms gap separates it from
    // the second, lower one.
    if (t < 0.13) v = a.next(220) * std::min(1.0, t / 0.004) * (1.0 - smoothstep(0.11, 0.13, t));
    const double t2 = t - 0.17;
    if (t2 >= 0 && t2 < 0.2) v = b.next(185) * std::min(1.0, t2 / 0.004) * (1.0 - smoothstep(0.16, 0.2, t2));
    // The filter also runs through the gap with v at zero, so its state decays naturally between
    // the buzzes.
    s.samples[i] = static_cast<float>(0.5 * f.lowpass(v, 2400, 0.2));
  }
  return s;
}

// A laser bolt: a falling, frequency-modulated zap.
void addZap(Sound& s, double from, double to, double length, double level, Wave wave) {
  Oscillator carrier(wave), modulator(Wave::Sine);
  Filter f;
  const auto n = std::min(s.samples.size(), static_cast<std::size_t>(length * kSampleRate));
  for (std::size_t i = 0; i < n; ++i) {
    const double t = timeOf(i);
    // The pitch falls exponentially from `from` towards `to`. With 1800, 180 and 0.22 s it is
    // still near 238 Hz at the end, so `to` is approached but not reached.
    const double hz = to + (from - to) * std::exp(-t / (length * 0.3));
    // The modulator follows at half the falling pitch, which keeps the character of the zap the
    // same all the way down.
    const double fm = 1.0 + 0.3 * modulator.next(hz * 0.5);
    const double env = pluck(t, 0.002, length * 0.35);
    s.samples[i] += static_cast<float>(level * env * f.lowpass(carrier.next(hz * fm), 6000, 0.3));
  }
}

Sound laserHit() {
  Sound s = blank(0.8);
  addZap(s, 1800, 180, 0.22, 0.55, Wave::Saw);
  NoiseSource noise(11);
  Filter blast;
  Oscillator thump(Wave::Sine);
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = timeOf(i), te = t - 0.06;
    // The impact comes 60 ms in, under the tail of the zap. Skipping earlier samples also leaves
    // the noise, filter and thump untouched until then.
    if (te < 0) continue;
    const double body = blast.lowpass(noise.next(), 300 + 3200 * std::exp(-te / 0.12), 0.2) * pluck(te, 0.004, 0.22);
    // A thump that sinks from 80 Hz towards 40 Hz.
    const double boom = thump.next(40 + 40 * std::exp(-te / 0.05)) * pluck(te, 0.003, 0.16);
    s.samples[i] += static_cast<float>(1.5 * body + 0.9 * boom);
  }
  return s;
}

Sound laserMiss() {
  Sound s = blank(0.55);
  addZap(s, 2600, 700, 0.16, 0.6, Wave::Square);
  NoiseSource noise(13);
  Rng crackle(17);
  Filter fizz;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = timeOf(i), te = t - 0.1;
    if (te < 0) continue;
    double v = fizz.highpass(noise.next(), 3500, 0.2) * pluck(te, 0.01, 0.12) * 0.45;
    // The chance is per sample: 0.4% at first, about 0.15% after another 0.15 s. A hit offsets one
    // sample, heard as a tiny crackle that thins out.
    if (crackle.chance(0.004 * std::exp(-te / 0.15))) v += crackle.range(-0.5, 0.5);
    s.samples[i] += static_cast<float>(v);
  }
  return s;
}

// A ship racing past: a detuned drone through a Doppler swing, under a swelling whoosh.
Sound passBy() {
  const double length = 1.6, passAt = 0.7;
  Sound s = blank(length);
  Oscillator a(Wave::Saw), b(Wave::Saw, 0.5);
  NoiseSource noise(19);
  Filter toneFilter, air;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    // Time relative to the closest approach, in units of 0.22 s; negative while the ship is
    // coming.
    const double t = timeOf(i), d = (t - passAt) / 0.22;
    const double doppler = std::pow(2.0, -std::atan(d) / kPi * 0.9);  // about +-0.45 octave
    // 1 at the pass and 0.5 at 0.22 s to either side. It drives both filters and the volume, so
    // the ship grows brighter and louder together.
    const double near = 1.0 / (1.0 + d * d);
    const double hz = 260 * doppler;
    const double tone = toneFilter.lowpass(a.next(hz) + b.next(hz * 1.012), 500 + 2500 * near, 0.3);
    const double w = air.bandpass(noise.next(), 600 + 3000 * near, 0.4);
    const double fade = std::min(1.0, t / 0.05) * (1.0 - smoothstep(length - 0.3, length, t));
    // The 0.2 floor keeps the ship faintly audible when far off; `fade` then brings both ends to
    // silence.
    s.samples[i] = static_cast<float>(fade * (0.2 + 0.8 * near) * (0.35 * tone + 0.9 * w));
  }
  return s;
}

// The airlock: a clunk, a hydraulic hiss and a servo whine, and a clunk as it locks open.
Sound doorOpen() {
  const double length = 1.3;
  Sound s = blank(length);
  NoiseSource noise(23);
  Filter hiss, servoFilter, clunkFilter;
  Oscillator servo(Wave::Saw), thud(Wave::Sine);
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = timeOf(i);
    const double n = noise.next();
    const double h = hiss.highpass(n, 2500, 0.1) * pluck(t - 0.05, 0.03, 0.35) * 0.6;
    const double st = t - 0.1;
    // The servo runs from 0.1 to 0.95 s under a half-sine swell, so it has died away just as the
    // second clunk lands.
    const double motor = st > 0 && st < 0.85
                             ? servoFilter.lowpass(servo.next(170 + 160 * smoothstep(0.0, 0.7, st)), 1200, 0.5) *
                                   std::sin(kPi * st / 0.85) * 0.22
                             : 0.0;
    double clunk = 0;
    // Both clunks share one oscillator, which works because their windows, 0 to 0.25 s and 0.95 to
    // 1.2 s, don't overlap. Overlapping ones would step it twice per sample and raise the pitch.
    for (double at : {0.0, 0.95}) {
      const double ct = t - at;
      if (ct >= 0 && ct < 0.25) clunk += thud.next(70 + 50 * std::exp(-ct / 0.02)) * pluck(ct, 0.001, 0.05);
    }
    clunk += clunkFilter.bandpass(n, 1800, 0.4) * (pluck(t, 0.001, 0.01) + pluck(t - 0.95, 0.001, 0.01)) * 0.8;
    s.samples[i] = static_cast<float>(h + motor + clunk);
  }
  return s;
}

// ---------------------------------------------------------------------------------------------

void removeDc(Sound& s) {
  Filter f;
  // 25 Hz lies below the lowest tones used here, such as the 40 Hz thump, so the offset goes and
  // the bass largely stays.
  for (float& v : s.samples) v = static_cast<float>(f.highpass(v, 25, 0.0));
}

void fadeEnds(Sound& s) {
  const std::size_t in = kSampleRate / 500, out = kSampleRate / 100;  // 2 ms and 10 ms
  // The factor starts at 0, so the first sample becomes exactly zero, as the last one does below.
  // The size checks cover sounds shorter than a fade.
  for (std::size_t i = 0; i < in && i < s.samples.size(); ++i) s.samples[i] *= static_cast<float>(i) / in;
  for (std::size_t i = 0; i < out && i < s.samples.size(); ++i)
    s.samples[s.samples.size() - 1 - i] *= static_cast<float>(i) / out;
}

// Loudness as the ear weighs it, roughly: the RMS of the loudest 50 ms after the deep bass is
// cut and the presence range lifted by about 4 dB (a simplified K-weighting).
double loudness(const Sound& s) {
  Filter bass, presence;
  std::vector<double> weighted(s.samples.size());
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double v = bass.highpass(s.samples[i], 60, 0.0);
    // The lift is taken from the signal whose bass is already cut. High up both parts add to 1.58
    // times the input, the 4 dB named above.
    weighted[i] = v + 0.58 * presence.highpass(v, 1500, 0.0);
  }
  const std::size_t window = kSampleRate / 20;
  double best = 0, sum = 0;
  for (std::size_t i = 0; i < weighted.size(); ++i) {
    sum += weighted[i] * weighted[i];
    // A running sum: the sample leaving the window is subtracted, so the cost stays one pass
    // whatever the window length.
    if (i >= window) sum -= weighted[i - window] * weighted[i - window];
    best = std::max(best, sum);
  }
  // A sound shorter than the window is averaged over its own length instead.
  return std::sqrt(best / static_cast<double>(std::min(window, weighted.size())));
}

// Above the knee, peaks are rounded off smoothly so the loudness can be matched without clipping.
void softLimit(Sound& s) {
  // With a limit of 0.85 the knee is at 0.595 and the room above it 0.255. A peak of 1.0 becomes
  // 0.595 + 0.255 * tanh(1.59), about 0.83, and none can pass 0.85.
  const double knee = kPeakLimit * 0.7, room = kPeakLimit - knee;
  for (float& v : s.samples) {
    const double a = std::fabs(v);
    if (a > knee) v = static_cast<float>(std::copysign(knee + room * std::tanh((a - knee) / room), v));
  }
}

// The order matters. An offset would distort both the loudness measurement and the limiter, the
// limiter has to see the final gain, and the fades come last so nothing afterwards can lift the
// ends off zero.
void finish(Sound& s) {
  removeDc(s);
  const double k = kTargetLoudness / loudness(s);
  for (float& v : s.samples) v = static_cast<float>(v * k);
  softLimit(s);
  fadeEnds(s);
}

// Captures the function, not its result: the sound is synthesised, finished and written when the
// stored callback runs with a path.
Asset effect(const std::string& name, Sound (*make)()) {
  return {name, 1, [make](const std::string& path) {
            Sound s = make();
            finish(s);
            writeWav(s, path);
          }};
}

}  // namespace

// Pairs output names with the functions that make them. The two need not agree:
// Beep_GrenadeBombTimer2.wav, for one, comes from acquire().
std::vector<Asset> soundAssets() {
  return {
      effect("Beep_TargetLock03.wav", buttonPress),
      effect("Beep_TargetTracking02.wav", buttonAlt),
      effect("Beep_TargetLock02.wav", buttonCancel),
      effect("Beep_GrenadeBombTimer2.wav", acquire),
      effect("Beeps_Scan01.wav", scan),
      effect("SpaceShuttle_Takeoff.wav", takeoff),
      effect("Beep_Error05.wav", travelError),
      effect("Laser_Impact04.wav", laserHit),
      effect("Laser_Impact07.wav", laserMiss),
      effect("Scifi_Passby1.wav", passBy),
      effect("Scifi_DoorOpen.wav", doorOpen),
  };
}

}  // namespace quorvane::assetgen
