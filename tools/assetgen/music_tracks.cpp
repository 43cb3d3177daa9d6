// The compositions. Each track has its own key, tempo, form and instruments:
//
//   Spheres and Stars  C lydian, 75 bpm: wide glass pads and bells, built to loop (the title)
//   Auto Pilot         D minor, 100 bpm: a cruising sequence under a synth lead
//   Crop Top           A mixolydian, 112 bpm: funk bass, electric piano stabs, claps
//   In Space           E minor, 66 bpm: ambient pads, a slow bell line, a distant pulse
//   Soul Fly           F major, 84 bpm: electric piano, plucked guitar, a soaring lead
//   Teriaki            A hirajoshi, 96 bpm: koto ostinato, bamboo flute, taiko drums
//
// A form is a string with one letter per bar naming its section; each part decides per bar,
// from the section letter, what it plays.
#include <functional>

#include "tools/assetgen/music.h"

namespace quorvane::assetgen {

namespace {

// Semitones above the tonic for each scale degree, the form Key::degree expects. The last scale
// has five notes, so its octave is five degrees up, where the others need seven.
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kLydian = {0, 2, 4, 6, 7, 9, 11};
const std::vector<int> kMixolydian = {0, 2, 4, 5, 7, 9, 10};
const std::vector<int> kHirajoshi = {0, 2, 3, 7, 8};

// The string's length is the length of the piece in bars, and each track repeats that number in
// Song::bars. The two must agree, because the mixer sizes the song from Song::bars alone.
struct Form {
  std::string bars;
  int count() const { return static_cast<int>(bars.size()); }
  bool in(int bar, const std::string& letters) const {
    // A bar outside the form belongs to no section; the range tests come first so that the string
    // is not indexed out of bounds.
    return bar >= 0 && bar < count() && letters.find(bars[static_cast<std::size_t>(bar)]) != std::string::npos;
  }
};

using PerBar = std::function<std::vector<Note>(int bar, double beat)>;

// The notes of every bar whose section is one of `letters`.
std::vector<Note> perBar(const Form& form, const std::string& letters, const PerBar& make) {
  // `make` gets the bar's number, to choose chord and pattern, and its first beat, to place the
  // notes: bar 5 starts at beat 20. What it returns is not clipped, so notes may ring on past the
  // bar.
  std::vector<Note> notes;
  for (int bar = 0; bar < form.count(); ++bar)
    if (form.in(bar, letters)) append(notes, make(bar, bar * 4.0));
  return notes;
}

// Chords held while the chord stays the same, voiced close to the one before.
std::vector<Note> chordPad(const Key& key, const Form& form, const std::string& letters,
                           const std::function<int(int)>& chordOfBar, int tones, int octave, double velocity) {
  std::vector<Chord> chords;
  // Kept across sections that the part sits out, so on its return it is voiced close to where it
  // left off. The octave argument therefore fixes only the first chord's register.
  std::vector<double> previous;
  int last = -1000;
  for (int bar = 0; bar < form.count(); ++bar) {
    if (!form.in(bar, letters)) {
      // Forgetting the chord makes the same chord start afresh after a gap, where extending the
      // old one would hold it through the silence.
      last = -1000;
      continue;
    }
    const int degree = chordOfBar(bar);
    if (degree == last) {
      // There is always a chord to extend here, since `last` holds a real degree only after one
      // was pushed. Two bars of the same degree become a single chord of 8 beats and no second
      // attack.
      chords.back().beats += 4;
      continue;
    }
    previous = voiceLead(previous, key.chord(degree, tones, octave));
    chords.push_back({bar * 4.0, 4.0, previous});
    last = degree;
  }
  return held(chords, velocity);
}

// One note of a bass figure, placed relative to its bar and root so that the same figure can
// follow any chord. Beat and length are in beats.
struct Hit {
  double beat, length;
  double semitones;  // above the bar's root
  double velocity;
};

std::vector<Note> hits(const std::vector<Hit>& pattern, double barBeat, double root) {
  std::vector<Note> notes;
  // For example, a hit at 0.75 and 12 semitones up, in a bar starting at beat 20 with root 33,
  // becomes pitch 45 at beat 20.75.
  for (const Hit& h : pattern) notes.push_back({barBeat + h.beat, h.length, root + h.semitones, h.velocity});
  return notes;
}

// An arpeggio over a chord: `order` indexes the chord's tones (past the end: an octave up).
std::vector<Note> arpeggio(const std::vector<double>& chord, const std::vector<int>& order, double barBeat, double step,
                           double velocity) {
  std::vector<Note> notes;
  const int n = static_cast<int>(chord.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int k = order[i];
    // With a four-tone chord, index 4 is the first tone an octave up and 5 the second. The order
    // must not hold negative numbers, and the chord must not be empty.
    const double pitch = chord[static_cast<std::size_t>(k % n)] + 12.0 * (k / n);
    // Every fourth step is accented: each beat with steps of 0.25, every second beat with steps of
    // 0.5.
    const double accent = (i % 4 == 0) ? 1.0 : 0.75;
    notes.push_back({barBeat + step * static_cast<double>(i), step * 0.9, pitch, velocity * accent});
  }
  return notes;
}

Part part(Voice voice, double gain, double pan, double reverb, double delay, std::vector<Note> notes,
          double duck = 0.0) {
  // The values fill Part in the order of its fields, so a change there must be followed here.
  // Ducking comes last because most parts leave it at zero.
  return {voice, gain, pan, reverb, delay, std::move(notes), duck};
}

// Whether the section changes after this bar: where a drummer plays a fill.
bool endsSection(const Form& form, int bar) {
  // The final bar has no successor and so gets no fill; testing that first also keeps the index in
  // range.
  return bar + 1 < form.count() &&
         form.bars[static_cast<std::size_t>(bar) + 1] != form.bars[static_cast<std::size_t>(bar)];
}

// A snare roll rising into the next section, in the last bar of a section.
std::vector<Note> fills(const Form& form, const std::string& letters) {
  return perBar(form, letters, [&](int bar, double beat) {
    // The first half of the bar is empty, then the hits grow from 0.45 to 0.9 over the last two
    // beats. `letters` names the sections being left, not those being entered.
    return endsSection(form, bar) ? steps("........o.x.xxXX", beat, 0, 0.9) : std::vector<Note>{};
  });
}

// ---------------------------------------------------------------------------------------------

}  // namespace

Song titleTrack() {
  const Key key{48, kLydian};  // C
  // The last four bars thin out to one soft chord that has died away when the loop comes round,
  // so the seam falls in a breath of near silence.
  const Form form{"AAAAAAAABBBBBBBBCCCCCCCCDDDDEEEE"};
  const int cycle[8] = {0, 0, 1, 1, 2, 2, 5, 5};  // I  II  iii  vi, two bars each
  // Capturing the local array by reference is fine here: the helpers call these functions at once,
  // and the Song keeps only finished notes.
  auto chordOf = [&](int bar) { return cycle[bar % 8]; };
  // The 9 s tail does not lengthen a looping song. It gives the last notes and the reverb room to
  // ring, and is then folded back onto the start.
  Song song{.bpm = 75,
            .bars = 32,
            .tail = 9,
            .loop = true,
            .roomSize = 0.92,
            .damping = 0.3,
            .reverbReturn = 1.3,
            .delayBeats = 0.75,
            .delayFeedback = 0.45};
  song.parts.push_back(part(Voice::GlassPad, 1.0, 0, 0.5, 0.0, chordPad(key, form, "ABCD", chordOf, 4, 1, 0.8)));
  // The closing chord starts with bar 28 and is released at beat 123 of 128, which leaves 5 beats,
  // or 4 s at this tempo, for it to die away before the loop point.
  song.parts.push_back(part(Voice::GlassPad, 1.0, 0, 0.5, 0.0, held({{112, 11, key.chord(2, 4, 1)}}, 0.5)));
  song.parts.push_back(part(Voice::Pad, 0.8, 0, 0.4, 0.0, chordPad(key, form, "BCD", chordOf, 3, 0, 0.6)));
  song.parts.push_back(
      part(Voice::SubBass, 0.45, 0, 0.05, 0.0, perBar(form, "ABCDE", [&](int bar, double beat) {
             // Chords last two bars, so the bass strikes on even bars and holds nearly through the
             // second. In the last section it plays only in bar 28, shorter, on the same degree 2
             // as the closing chord above it.
             if (bar % 2 == 1 || bar > 28) return std::vector<Note>{};
             return std::vector<Note>{{beat, form.in(bar, "E") ? 6.0 : 7.6, key.degree(chordOf(bar)) - 12, 0.6}};
           })));
  // Each of these two tunes is eight bars of four beats, 32 beats in all, which is why they start
  // 32 beats apart below.
  const std::string bells1 = "5:2 3:1 2:1 | 3:4 | 4:3 5:1 | 2:4 | 7:2 5:2 | 3:4 | 6:2 5:1 3:1 | 5:4";
  const std::string bells2 = "1':2 7:1 5:1 | 7:4 | 1':2 2':1 1':1 | 6:4 | 7:2 2':2 | 5:4 | 3':2 2':1 7:1 | 1':4";
  // Beat 32 is bar 8, where section B begins, and 64 is the start of C. The half-length reprise at
  // 96 covers D and ends where the closing chord enters.
  std::vector<Note> bells = melody(key, bells1, 32, 2, 0.75);
  append(bells, melody(key, bells2, 64, 2, 0.8));
  append(bells, melody(key, "5:2 3:1 2:1 | 3:4 | 4:3 5:1 | 2:4", 96, 2, 0.5));
  song.parts.push_back(part(Voice::Bell, 1.1, 0.2, 0.55, 0.3, bells));
  // Eight steps of half a beat fill the bar, and the final index 4 tops the figure with the first
  // chord tone an octave up.
  song.parts.push_back(part(Voice::Arp, 1.0, -0.4, 0.4, 0.5, perBar(form, "CD", [&](int bar, double beat) {
                              return arpeggio(key.chord(chordOf(bar), 4, 2), {0, 2, 1, 3, 2, 1, 3, 4}, beat, 0.5, 0.5);
                            })));
  // The wash ends on beat 64, the start of section C. Its pitch of 60 is a placeholder, as the
  // swell voice does not read it.
  song.parts.push_back(part(Voice::Swell, 0.6, 0, 0.6, 0, {{60, 4, 60, 0.6}}));
  return song;
}

Song autoPilotTrack() {
  const Key key{62, kMinor};  // D
  const Form form{"IIIIAAAAAAAABBBBBBBBRRRRAAAAAAAABBBBOOOO"};
  const int progA[4] = {0, 5, 2, 6}, progB[4] = {3, 5, 0, 6};  // i VI III VII / iv VI i VII
  // The chord is picked by the bar's place in the whole song. Every section starts on a multiple
  // of four bars, so each begins on the first chord of its progression; a section of another
  // length would shift those after it.
  auto chordOf = [&](int bar) { return form.in(bar, "B") ? progB[bar % 4] : progA[bar % 4]; };
  // Fields not named here keep the defaults that Song gives them. Those that are named must stay
  // in the order in which Song declares them.
  Song song{.bpm = 100,
            .bars = 40,
            .tail = 5,
            .roomSize = 0.8,
            .reverbReturn = 0.9,
            .delayBeats = 0.75,
            .delayFeedback = 0.38};
  // With ducking at 0.5 each kick pulls the pad down by up to almost half, which makes it pump in
  // time with the drums.
  song.parts.push_back(part(Voice::Pad, 1.0, 0, 0.35, 0, chordPad(key, form, "IABRO", chordOf, 4, -1, 0.6), 0.5));
  // Steady half-beat notes on the root, jumping up an octave at 1.5 and 3.5.
  const std::vector<Hit> drive = {{0, 0.45, 0, 1}, {0.5, 0.45, 0, 0.7}, {1, 0.45, 0, 0.9}, {1.5, 0.45, 12, 0.7},
                                  {2, 0.45, 0, 1}, {2.5, 0.45, 0, 0.7}, {3, 0.45, 0, 0.9}, {3.5, 0.45, 12, 0.8}};
  song.parts.push_back(part(Voice::Bass, 0.6, 0, 0.05, 0, perBar(form, "ABR", [&](int bar, double beat) {
                              // Two octaves below the key's register: in a bar on the tonic, 62 -
                              // 24 = 38.
                              return hits(drive, beat, key.degree(chordOf(bar)) - 24);
                            })));
  song.parts.push_back(part(Voice::Arp, 0.7, 0.4, 0.3, 0.45,
                            perBar(form, "IABRO",
                                   [&](int bar, double beat) {
                                     // The sequence waits two bars, so the pad opens the piece
                                     // alone.
                                     if (bar < 2) return std::vector<Note>{};
                                     return arpeggio(key.chord(chordOf(bar), 4, 1),
                                                     {0, 1, 2, 3, 4, 3, 2, 1, 0, 2, 1, 3, 2, 4, 3, 1}, beat, 0.25, 0.6);
                                   }),
                            0.3));
  song.parts.push_back(part(Voice::Snare, 1.2, -0.05, 0.3, 0, fills(form, "AB")));
  song.parts.push_back(part(Voice::Kick, 0.8, 0, 0.05, 0, perBar(form, "ABO", [&](int bar, double beat) {
                              // The outro is bars 36 to 39, and the kick drops out for its second
                              // half.
                              if (form.in(bar, "O") && bar >= 38) return std::vector<Note>{};
                              // Section B gets a kick on all four beats; the other sections get
                              // one on the first and third beats plus a push half a beat after the
                              // third.
                              return steps(form.in(bar, "B") ? "x...x...x...x..." : "x.......x.x.....", beat, 36, 0.9);
                            })));
  song.parts.push_back(part(Voice::HatClosed, 2.0, 0.35, 0.1, 0, perBar(form, "AB", [&](int bar, double beat) {
                              // In A the hat falls only between the beats. In B it fills every
                              // quarter beat, with the steps off the half-beat grid the louder
                              // ones.
                              return steps(form.in(bar, "B") ? "oxoxoxoxoxoxoxox" : "..x...x...x...x.", beat, 0, 0.7);
                            })));
  song.parts.push_back(part(Voice::Clap, 3.0, -0.1, 0.25, 0, perBar(form, "AB", [&](int bar, double beat) {
                              return steps(form.in(bar, "B") ? "....x.......x..." : "............x...", beat, 0, 0.8);
                            })));
  const std::string a1 = "5:1.5 4:0.5 3:1 1:1 | 3:1.5 4:0.5 5:2 | 6:1 5:1 3:1 5:1 | 4:3 -:1";
  const std::string a2 = "5:1.5 4:0.5 3:1 1:1 | 3:1.5 4:0.5 5:1 7:1 | 1':2 7:1 5:1 | 5:3 -:1";
  const std::string b1 = "4:1 5:1 6:2 | 6:1 5:0.5 4:0.5 3:2 | 3:1 1:1 3:1 5:1 | 4:2 2:1 -:1";
  const std::string b2 = "4:1 5:1 6:1 1':1 | 1':1 7:0.5 6:0.5 5:2 | 5:1 3:1 1:1 3:1 | 2:3 -:1";
  // Each phrase is four bars, so starts are multiples of 16: A at 16, B at 48, A again at 96 and B
  // at 128. The second B has only four bars, so it goes straight to the b2 ending.
  std::vector<Note> lead = melody(key, a1, 16, 0, 0.8);
  append(lead, melody(key, a2, 32, 0, 0.8));
  append(lead, melody(key, b1, 48, 0, 0.85));
  append(lead, melody(key, b2, 64, 0, 0.85));
  append(lead, melody(key, a1, 96, 0, 0.85));
  append(lead, melody(key, a2, 112, 0, 0.85));
  append(lead, melody(key, b2, 128, 0, 0.85));
  song.parts.push_back(part(Voice::Lead, 2.2, -0.05, 0.35, 0.25, lead));
  // The lead rests during section R, beats 80 to 96, and the bell recalls its first phrase there,
  // an octave higher and softer.
  std::vector<Note> echo = melody(key, a1, 80, 1, 0.55);
  song.parts.push_back(part(Voice::Bell, 0.8, -0.4, 0.5, 0.4, echo));
  // These peak at beat 48, where B begins, and at beat 96, where A returns.
  song.parts.push_back(part(Voice::Swell, 0.7, 0, 0.5, 0, {{44, 4, 60, 0.7}, {92, 4, 60, 0.7}}));
  // Beat 160 is the end of the 40 bars, so this chord sounds in the tail. It brings the last bar's
  // degree 6 home to the tonic, and its 6 beats, 3.6 s, fit within the 5 s.
  song.parts.push_back(part(Voice::Pad, 0.9, 0, 0.4, 0, held({{160, 6, key.chord(0, 4, -1)}}, 0.5)));
  return song;
}

Song cropTopTrack() {
  const Key key{57, kMixolydian};  // A
  const Form form{"IIIIAAAAAAAABBBBBBBBAAAAAAAARRRRBBBBBBBBAAAAOOOO"};
  const int progA[4] = {0, 6, 3, 0}, progB[4] = {3, 4, 5, 6};  // I bVII IV I / IV v vi bVII
  // The break R uses the chords of B, so the following B carries on the same harmony.
  auto chordOf = [&](int bar) { return form.in(bar, "BR") ? progB[bar % 4] : progA[bar % 4]; };
  Song song{.bpm = 112,
            .bars = 48,
            .tail = 4,
            .roomSize = 0.6,
            .damping = 0.45,
            .reverbReturn = 0.7,
            .delayBeats = 0.5,
            .delayFeedback = 0.3};
  song.parts.push_back(part(Voice::EPiano, 0.8, -0.3, 0.25, 0.1, perBar(form, "IABRO", [&](int bar, double beat) {
                              std::vector<Note> notes;
                              const std::vector<double> chord = key.chord(chordOf(bar), 4, 0);
                              // The step pattern serves only as a rhythm. Its pitch 0 is thrown
                              // away and every hit becomes a stab of all four chord tones, mostly
                              // between the beats.
                              for (const Note& hit : steps("..x...x...xx..x.", beat, 0, 0.7, 0.35))
                                for (double t : chord) notes.push_back({hit.beat, hit.length, t, hit.velocity});
                              return notes;
                            })));
  // The offsets are fixed semitones, not scale degrees, so the 7 and the 10 stay a fifth and a
  // minor seventh over every chord.
  const std::vector<Hit> funk = {{0, 0.4, 0, 1},     {0.75, 0.2, 12, 0.7}, {1.5, 0.4, 0, 0.85}, {2, 0.2, 7, 0.7},
                                 {2.5, 0.4, 0, 0.9}, {3.25, 0.2, 12, 0.7}, {3.5, 0.4, 10, 0.8}};
  song.parts.push_back(part(Voice::FunkBass, 1.0, 0, 0.05, 0, perBar(form, "ABR", [&](int bar, double beat) {
                              return hits(funk, beat, key.degree(chordOf(bar)) - 24);
                            })));
  song.parts.push_back(part(Voice::Snare, 1.2, 0.05, 0.3, 0, fills(form, "AB")));
  song.parts.push_back(part(Voice::Kick, 0.7, 0, 0.05, 0, perBar(form, "AB", [&](int, double beat) {
                              return steps("x......x..x.....", beat, 36, 0.95);
                            })));
  song.parts.push_back(part(Voice::Clap, 3.0, 0, 0.3, 0, perBar(form, "ABO", [&](int bar, double beat) {
                              // The claps carry on into the outro alone and stop two bars before
                              // the end.
                              if (bar >= 46) return std::vector<Note>{};
                              return steps("....x.......x...", beat, 0, 0.9);
                            })));
  song.parts.push_back(part(Voice::HatClosed, 1.8, 0.35, 0.05, 0, perBar(form, "ABR", [&](int, double beat) {
                              return steps("xoxoxoxoxoxoxoxo", beat, 0, 0.6);
                            })));
  // These hits fall at beats 1.5 and 3.5 together with the closed hat, which sounds on underneath.
  song.parts.push_back(part(Voice::HatOpen, 1.6, 0.35, 0.1, 0, perBar(form, "B", [&](int, double beat) {
                              return steps("......x.......x.", beat, 0, 0.6);
                            })));
  song.parts.push_back(part(Voice::Shaker, 1.6, -0.45, 0.1, 0, perBar(form, "IRB", [&](int, double beat) {
                              return steps("xoxoxoxoxoxoxoxo", beat, 0, 0.6);
                            })));
  // The two string literals are joined by the compiler. The space that opens the second one
  // matters: without it the bar line would stick to the next note, and melody() would throw on
  // that token.
  const std::string a =
      "5:0.5 5:0.5 -:0.5 6:0.5 5:0.5 3:1 -:0.5 | 7:0.5 7:0.5 -:0.5 1':0.5 7:0.5 5:1 -:0.5 |"
      " 4:0.5 6:0.5 1':1 6:0.5 4:0.5 6:1 | 5:1.5 3:0.5 1:2";
  const std::string b =
      "1':1 6:0.5 4:0.5 6:1 1':1 | 7:1 5:0.5 2:0.5 5:1 7:1 | 6:1 3:0.5 1:0.5 3:1 6:1 |"
      " 7:1.5 6:0.5 7:1 2':1";
  std::vector<Note> lead;
  // The starts cover every A section: beats 16 and 32, 80 and 96, and 160. The phrase at 96 is
  // lifted an octave so the repeat climbs.
  for (double start : {16.0, 32.0, 80.0, 96.0, 160.0}) append(lead, melody(key, a, start, start == 96.0 ? 1 : 0, 0.8));
  // B falls at beats 48 and 128 and holds the phrase twice each time. The very last one goes up an
  // octave, while the break at beat 112 has no lead.
  for (double start : {48.0, 64.0, 128.0, 144.0}) append(lead, melody(key, b, start, start >= 144.0 ? 1 : 0, 0.85));
  song.parts.push_back(part(Voice::Lead, 2.0, 0.1, 0.3, 0.2, lead));
  song.parts.push_back(part(Voice::Arp, 0.9, 0.4, 0.2, 0.35, perBar(form, "BR", [&](int bar, double beat) {
                              // The chord has three tones here, so index 3 is already the first
                              // tone an octave up and 4 the second.
                              return arpeggio(key.chord(chordOf(bar), 3, 1),
                                              {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 4, 3, 2, 1}, beat, 0.25, 0.5);
                            })));
  // The kick plays only in A and B, so this pad pumps in B but holds steady through the break and
  // the outro.
  song.parts.push_back(part(Voice::Pad, 0.6, 0, 0.35, 0, chordPad(key, form, "BRO", chordOf, 3, 0, 0.5), 0.5));
  song.parts.push_back(part(Voice::Swell, 0.7, 0, 0.4, 0, {{44, 4, 60, 0.7}, {124, 4, 60, 0.7}}));
  return song;
}

Song inSpaceTrack() {
  const Key key{52, kMinor};  // E
  const Form form{"IIIIAAAAAAAABBBBBBBBAAAAOOOO"};
  const int cycle[8] = {0, 5, 2, 6, 0, 5, 3, 4};  // i VI III VII i VI iv v, two bars each
  // Dividing by two holds each chord for two bars, so the cycle takes 16 bars and does not restart
  // with the sections. B begins at bar 12, which is entry 6, the iv chord.
  auto chordOf = [&](int bar) { return cycle[(bar / 2) % 8]; };
  Song song{.bpm = 66,
            .bars = 28,
            .tail = 7,
            .roomSize = 0.95,
            .damping = 0.25,
            .reverbReturn = 1.4,
            .delayBeats = 1.5,
            .delayFeedback = 0.5};
  song.parts.push_back(part(Voice::GlassPad, 1.0, 0, 0.55, 0.1, chordPad(key, form, "IABO", chordOf, 4, 1, 0.75)));
  song.parts.push_back(part(Voice::Pad, 0.55, 0, 0.5, 0, chordPad(key, form, "ABO", chordOf, 3, 0, 0.5)));
  song.parts.push_back(part(Voice::SubBass, 0.45, 0, 0.05, 0, perBar(form, "ABO", [&](int bar, double beat) {
                              // Chords change only on even bars, so one note of 7.5 beats spans
                              // each of them.
                              if (bar % 2 == 1) return std::vector<Note>{};
                              return std::vector<Note>{{beat, 7.5, key.degree(chordOf(bar)) - 12, 0.55}};
                            })));
  const std::string line1 = "5:3 4:1 | 3:4 | 3:2 5:2 | 2:4 | 5:3 1':1 | 7:4 | 6:2 5:1 4:1 | 5:4";
  const std::string line2 = "1':2 7:1 5:1 | 6:4 | 5:2 3:2 | 4:4 | 3:2 5:1 1':1 | 2':4 | 1':2 7:2 | 5:4";
  // The two eight-bar lines fill A from beat 16 and B from beat 48. When A returns at beat 80 it
  // is four bars long, so only the first half of line1 comes back, softer.
  std::vector<Note> bells = melody(key, line1, 16, 2, 0.75);
  append(bells, melody(key, line2, 48, 2, 0.8));
  append(bells, melody(key, "5:3 4:1 | 3:4 | 3:2 5:2 | 2:4", 80, 2, 0.6));
  song.parts.push_back(part(Voice::Bell, 0.9, -0.1, 0.6, 0.35, bells));
  song.parts.push_back(part(Voice::Arp, 0.9, 0.45, 0.5, 0.6, perBar(form, "B", [&](int bar, double beat) {
                              return arpeggio(key.chord(chordOf(bar), 3, 2), {0, 1, 2, 1, 3, 2, 1, 2}, beat, 0.5, 0.45);
                            })));
  song.parts.push_back(part(Voice::Kick, 0.9, 0, 0.3, 0, perBar(form, "B", [&](int, double beat) {
                              return steps("x.......o.......", beat, 36, 0.45);
                            })));
  song.parts.push_back(part(Voice::Shaker, 2.5, 0.3, 0.4, 0.2, perBar(form, "B", [&](int, double beat) {
                              return steps("..o...x...o...x.", beat, 0, 0.5);
                            })));
  song.parts.push_back(part(Voice::Swell, 0.6, 0, 0.6, 0, {{44, 4, 60, 0.6}, {76, 4, 60, 0.5}}));
  // The 28 bars end at beat 112, so this tonic chord plays into the 7 s tail; its 6 beats take
  // about 5.5 s at this slow tempo.
  song.parts.push_back(part(Voice::GlassPad, 0.8, 0, 0.6, 0, held({{112, 6, key.chord(0, 4, 1)}}, 0.6)));
  return song;
}

Song soulFlyTrack() {
  const Key key{53, kMajor};  // F
  const Form form{"IIIIAAAAAAAABBBBBBBBRRRRAAAAAAAAOOOO"};
  const int progA[4] = {0, 2, 3, 4}, progB[4] = {5, 3, 0, 4};  // I iii IV V / vi IV I V
  auto chordOf = [&](int bar) { return form.in(bar, "BR") ? progB[bar % 4] : progA[bar % 4]; };
  Song song{.bpm = 84,
            .bars = 36,
            .tail = 5,
            .roomSize = 0.82,
            .damping = 0.4,
            .reverbReturn = 1.0,
            .delayBeats = 0.75,
            .delayFeedback = 0.35};
  song.parts.push_back(part(Voice::EPiano, 1.0, -0.3, 0.35, 0, perBar(form, "IABO", [&](int bar, double beat) {
                              std::vector<Note> notes;
                              // The chord is struck on the first and third beats, the second time
                              // more softly, and each time held almost until the next stroke.
                              for (double at : {0.0, 2.0})
                                for (double t : key.chord(chordOf(bar), 4, 0))
                                  notes.push_back({beat + at, 1.9, t, at == 0 ? 0.7 : 0.55});
                              return notes;
                            })));
  // The plucked line is in every section, which keeps the movement going through R, where the
  // electric piano and the drums drop out.
  song.parts.push_back(part(Voice::Koto, 2.0, 0.45, 0.3, 0.2, perBar(form, "IABRO", [&](int bar, double beat) {
                              return arpeggio(key.chord(chordOf(bar), 4, 1), {0, 1, 2, 3, 2, 1, 2, 1}, beat, 0.5, 0.5);
                            })));
  // Root and fifth in the first half of the bar, root and octave in the second, with the short
  // notes leading into the next strong beat.
  const std::vector<Hit> walk = {{0, 1.4, 0, 1}, {1.5, 0.4, 7, 0.7}, {2, 1.4, 0, 0.9}, {3.5, 0.4, 12, 0.7}};
  song.parts.push_back(part(Voice::Bass, 0.5, 0, 0.05, 0, perBar(form, "ABR", [&](int bar, double beat) {
                              return hits(walk, beat, key.degree(chordOf(bar)) - 24);
                            })));
  song.parts.push_back(part(Voice::Kick, 0.8, 0, 0.05, 0, perBar(form, "AB", [&](int, double beat) {
                              return steps("x.........x.....", beat, 36, 0.85);
                            })));
  // In A the rim marks the second and fourth beats. In B the snare below takes over the same two
  // beats, which lifts the section without changing the groove.
  song.parts.push_back(part(Voice::Rim, 2.0, -0.15, 0.3, 0, perBar(form, "A", [&](int, double beat) {
                              return steps("....x.......x...", beat, 0, 0.8);
                            })));
  // Only the ends of the A sections get a roll: bar 11 into B and bar 31 into the outro. The
  // change from B to the break has none.
  song.parts.push_back(part(Voice::Snare, 1.0, -0.05, 0.35, 0, fills(form, "A")));
  song.parts.push_back(part(Voice::Snare, 1.3, -0.05, 0.35, 0, perBar(form, "B", [&](int, double beat) {
                              return steps("....x.......x...", beat, 0, 0.8);
                            })));
  song.parts.push_back(part(Voice::HatClosed, 1.6, 0.3, 0.1, 0, perBar(form, "AB", [&](int, double beat) {
                              return steps("x.o.x.o.x.o.x.oo", beat, 0, 0.6);
                            })));
  const std::string a = "3:1 5:1 1':1.5 7:0.5 | 1':1 7:0.5 6:0.5 5:2 | 4:1 6:1 1':1 2':1 | 1':2 7:1 5:1";
  // Same as the first phrase up to its last bar, where it rests on a long 7 instead of running on,
  // so the pair works as question and answer.
  const std::string a2 = "3:1 5:1 1':1.5 7:0.5 | 1':1 7:0.5 6:0.5 5:2 | 4:1 6:1 1':1 2':1 | 7:3 -:1";
  const std::string b = "6:1.5 5:0.5 6:1 1':1 | 2':1.5 1':0.5 6:2 | 5:1 6:1 1':1 3':1 | 2':3 -:1";
  // In this key and octave the opening 3 is 53 + 4 + 12 = 69. The later phrases are a little
  // louder, and beats 80 to 96 are left free for the break.
  std::vector<Note> lead = melody(key, a, 16, 1, 0.8);
  append(lead, melody(key, a2, 32, 1, 0.8));
  append(lead, melody(key, b, 48, 1, 0.85));
  append(lead, melody(key, b, 64, 1, 0.9));
  append(lead, melody(key, a, 96, 1, 0.9));
  append(lead, melody(key, a2, 112, 1, 0.9));
  song.parts.push_back(part(Voice::Lead, 2.0, 0.05, 0.45, 0.3, lead));
  song.parts.push_back(part(Voice::GlassPad, 0.7, 0, 0.5, 0, chordPad(key, form, "BRO", chordOf, 3, 1, 0.5)));
  song.parts.push_back(part(Voice::Swell, 0.6, 0, 0.5, 0, {{44, 4, 60, 0.6}, {92, 4, 60, 0.6}}));
  song.parts.push_back(part(Voice::EPiano, 1.0, 0, 0.4, 0, held({{144, 5, key.chord(0, 4, 0)}}, 0.7)));
  return song;
}

Song teriakiTrack() {
  const Key key{57, kHirajoshi};  // A: A B C E F
  const Form form{"IIIIAAAAAAAABBBBBBBBRRRRAAAAAAAABBBBOOOO"};
  // These are positions in the five-note scale, not the usual seven: 4 is 8 semitones up, F, and 3
  // is 7 semitones up, E.
  const int progA[4] = {0, 0, 4, 3}, progB[4] = {4, 4, 3, 0};  // roots A A F E / F F E A
  auto rootOf = [&](int bar) { return form.in(bar, "B") ? progB[bar % 4] : progA[bar % 4]; };
  Song song{.bpm = 96,
            .bars = 40,
            .tail = 5,
            .roomSize = 0.85,
            .damping = 0.35,
            .reverbReturn = 1.1,
            .delayBeats = 0.75,
            .delayFeedback = 0.4};
  song.parts.push_back(
      part(Voice::GlassPad, 0.9, 0, 0.5, 0, perBar(form, "IABRO", [&](int bar, double beat) {
             const double root = key.degree(rootOf(bar)) - 12;
             // A drone of root, fifth and octave in fixed semitones. Key::chord skips every second
             // note of this five-note scale and would give A, C and F on the tonic.
             return std::vector<Note>{{beat, 4, root, 0.55}, {beat, 4, root + 7, 0.45}, {beat, 4, root + 12, 0.35}};
           })));
  // Scale steps above the bar's root. With five notes to the octave, step 5 is the root an octave
  // up, and step 3 over A is E. Sums past the scale's end, such as 4 + 5, carry on into the next
  // octave.
  const std::vector<int> ostinato = {0, 3, 5, 3, 4, 3, 2, 3};
  song.parts.push_back(part(Voice::Koto, 1.8, -0.35, 0.3, 0.3, perBar(form, "IABRO", [&](int bar, double beat) {
                              std::vector<Note> notes;
                              for (std::size_t i = 0; i < ostinato.size(); ++i)
                                notes.push_back({beat + 0.5 * static_cast<double>(i), 0.45,
                                                 key.degree(rootOf(bar) + ostinato[i]), i % 2 ? 0.45 : 0.7});
                              return notes;
                            })));
  song.parts.push_back(part(Voice::SubBass, 0.6, 0, 0.05, 0, perBar(form, "AB", [&](int bar, double beat) {
                              return std::vector<Note>{{beat, 3.8, key.degree(rootOf(bar)) - 24, 0.6}};
                            })));
  song.parts.push_back(part(Voice::Taiko, 0.5, 0, 0.35, 0, perBar(form, "AB", [&](int bar, double beat) {
                              return steps(form.in(bar, "B") ? "x...x...x.x.x..." : "x.......x.x.....", beat, 0, 0.9);
                            })));
  song.parts.push_back(part(Voice::Tom, 0.8, 0.2, 0.3, 0, perBar(form, "AB", [&](int bar, double beat) {
                              // Plays in the last of every eight bars counted from the song's
                              // start, which within A and B means bars 7, 15 and 31.
                              if (bar % 8 != 7) return std::vector<Note>{};
                              std::vector<Note> fill = steps("........x.x.xxxx", beat, 52, 0.8);
                              for (std::size_t i = 0; i < fill.size(); ++i)
                                fill[i].pitch = 55 - 2.0 * static_cast<double>(i);
                              return fill;
                            })));
  song.parts.push_back(part(Voice::Shaker, 2.0, 0.4, 0.15, 0, perBar(form, "ABR", [&](int, double beat) {
                              return steps("xoxoxoxoxoxoxoxo", beat, 0, 0.55);
                            })));
  song.parts.push_back(part(Voice::Block, 1.5, -0.35, 0.3, 0.2, perBar(form, "B", [&](int, double beat) {
                              return steps("............x.x.", beat, 0, 0.7);
                            })));
  const std::string a = "4:1 5:0.5 4:0.5 3:1 2:1 | 1:2 -:0.5 2:0.5 3:1 | 4:1.5 3:0.5 4:1 6:1 | 5:3 -:1";
  // The first two bars match the phrase above, but this one closes on 1, the tonic, where the
  // other stops on 5 and leaves the tune open. Note that 6 here is the tonic an octave up.
  const std::string a2 = "4:1 5:0.5 4:0.5 3:1 2:1 | 1:2 -:0.5 2:0.5 3:1 | 4:1.5 3:0.5 2:1 3:1 | 1:3 -:1";
  const std::string b = "6:1 7:0.5 6:0.5 5:1 4:1 | 5:1.5 4:0.5 3:2 | 2:1 3:1 4:1 3:0.5 2:0.5 | 1:3 -:1";
  // The flute follows the form: A at beat 16, B at 48, A at 96 and B at 128, growing louder
  // towards the last phrase. It pauses for the break at beat 80, where the bell below takes over
  // the first phrase an octave higher.
  std::vector<Note> flute = melody(key, a, 16, 1, 0.8);
  append(flute, melody(key, a2, 32, 1, 0.8));
  append(flute, melody(key, b, 48, 1, 0.85));
  append(flute, melody(key, b, 64, 1, 0.85));
  append(flute, melody(key, a, 96, 1, 0.85));
  append(flute, melody(key, a2, 112, 1, 0.85));
  append(flute, melody(key, b, 128, 1, 0.9));
  song.parts.push_back(part(Voice::Flute, 1.0, 0.1, 0.45, 0.25, flute));
  song.parts.push_back(part(Voice::Bell, 0.6, 0.35, 0.5, 0.4, melody(key, a, 80, 2, 0.5)));
  // A single full-strength stroke on beat 160, the moment the 40 bars are over, ends the piece and
  // rings out in the tail.
  song.parts.push_back(part(Voice::Taiko, 0.6, 0, 0.5, 0, {{160, 1, 0, 1.0}}));
  return song;
}

}  // namespace quorvane::assetgen
