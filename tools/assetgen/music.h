#pragma once
// The music engine: songs are parts of notes played by synthesised instruments, mixed with
// reverb and delay, and written as Ogg Vorbis. The compositions themselves live in
// music_tracks.cpp; the helpers below turn scale degrees, chords and step patterns into notes.
#include <string>
#include <vector>

#include "tools/assetgen/synth.h"

namespace quorvane::assetgen {

enum class Voice {
  Pad,
  GlassPad,
  Bass,
  SubBass,
  FunkBass,
  Arp,
  Lead,
  Bell,
  EPiano,
  Koto,
  Flute,
  Kick,
  Snare,
  Rim,
  Clap,
  HatClosed,
  HatOpen,
  Shaker,
  Taiko,
  Tom,
  Block,
  Swell
};

struct Note {
  double beat;      // start, in beats from the song's start
  double length;    // in beats
  double pitch;     // MIDI note number
  double velocity;  // 0..1
};

struct Part {
  Voice voice;
  double gain = 1.0;
  double pan = 0.0;     // -1 left .. 1 right
  double reverb = 0.2;  // send levels
  double delay = 0.0;
  std::vector<Note> notes = {};
  double duck = 0.0;  // 0..1: how far the part dips under each kick (the pumping of dance mixes)
};

struct Song {
  double bpm = 100;
  double bars = 32;   // 4 beats each
  double tail = 5.0;  // seconds of ring-out after the last bar
  bool loop = false;  // the tail wraps onto the start so the file loops without a seam
  double roomSize = 0.8, damping = 0.35, reverbReturn = 1.0;
  double delayBeats = 0.75, delayFeedback = 0.35;
  std::vector<Part> parts = {};
  double secondsPerBeat() const { return 60.0 / bpm; }
};

Stereo mixSong(const Song& song);    // the parts with reverb and delay, before mastering
Sound renderSong(const Song& song);  // mastered: stereo, peaks normalised below -1 dBFS

// ---------------------------------------------------------------------------------------------
// Composition helpers.

// A key: its tonic as a MIDI note and its scale as semitone steps from the tonic.
struct Key {
  int tonic;
  std::vector<int> scale;
  // The MIDI note of a scale degree (0 is the tonic; negative and beyond the scale wrap by
  // octaves).
  double degree(int d) const;
  // A chord on a degree: `tones` notes stacked in thirds from the scale, at the octave of
  // `octave` (the tonic's octave is 0).
  std::vector<double> chord(int degree, int tones, int octave = 0) const;
};

// Reads a melody: tokens "degree:beats" separated by spaces; a degree is 1-based, ' raises it by
// an octave and , lowers it; "-" is a rest; "|" marks bars for the reader and is skipped.
// Example: "5:1.5 4:0.5 3:1 1:1 | 3:2 -:2".
std::vector<Note> melody(const Key& key, const std::string& text, double startBeat, int octave, double velocity);

// Reads a step pattern over one bar: one character per step ('x' hit, 'X' accent, 'o' soft,
// '.' rest); the number of characters sets the step length.
std::vector<Note> steps(const std::string& pattern, double barBeat, double pitch, double velocity,
                        double length = 0.25);

// Holds each chord's tones for `beats`, voiced close to the chord before it.
struct Chord {
  double beat;
  double beats;
  std::vector<double> tones;
};
std::vector<Note> held(const std::vector<Chord>& chords, double velocity);
std::vector<double> voiceLead(const std::vector<double>& previous, std::vector<double> next);

void append(std::vector<Note>& to, const std::vector<Note>& notes);

// The six tracks.
Song titleTrack();  // "Spheres and Stars"
Song autoPilotTrack();
Song cropTopTrack();
Song inSpaceTrack();
Song soulFlyTrack();
Song teriakiTrack();

}  // namespace quorvane::assetgen
