#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace grindo {

// The three music files in our own plain-text formats (see docs/music-formats.md):
// the template (form), the style (parts and patterns) and the chord map (harmony).
// The parsers are strict: anything they do not understand is an error, and every
// size, count and number is bounded, so a garbage file gives an error text, never
// a crash or a huge allocation.
namespace music {

inline constexpr int kStepsPerBar = 16;  // sixteenth notes in a 4/4 bar
inline constexpr size_t kMaxFileBytes = 64 * 1024;
inline constexpr size_t kMaxLineChars = 256;

// ---- template: the form of the piece ----

struct Section {
  std::string name;
  int bars = 0;
  int groove = 0;     // 1..100, picks the patterns whose groove range holds it
  bool fill = false;  // the section's last bar plays fill patterns
};

struct TemplateData {
  std::vector<Section> sections;
  int endingBars = 0;  // bars of ending patterns on the home chord; 0 = none
};

// ---- style: instrument parts and their patterns ----

struct Part {
  std::string name;
  int channel = 0;   // 0..15 (written 1..16 in the file; 10 is the drum channel)
  int program = 0;   // General MIDI program 0..127 (written 1..128); unused for drums
  int octave = 4;    // octave of the chord root for this part; 4 holds middle C
  int volume = 100;  // channel volume 0..127
  bool drums = false;
};

enum class DegreeKind { Chord, Scale, Drum };
enum class PatternKind { Normal, Fill, Ending };

struct PatternNote {
  int step = 0;  // sixteenth within the pattern
  DegreeKind kind = DegreeKind::Chord;
  int degree = 1;  // chord tone or scale step (1 = root); the key for drums
  int octave = 0;  // octaves above the part's octave
  int length = 1;  // in sixteenths
  int velocity = 100;
};

struct Pattern {
  int part = 0;  // index into StyleData::parts
  int grooveLow = 1;
  int grooveHigh = 100;
  PatternKind kind = PatternKind::Normal;
  int bars = 1;
  std::vector<PatternNote> notes;
};

struct StyleData {
  std::string name;
  int tempo = 120;  // the piece's own tempo in beats per minute
  std::vector<Part> parts;
  std::vector<Pattern> patterns;
};

// ---- chord map: the harmony ----

struct ChordDef {
  std::string name;
  int root = 0;            // pitch class 0..11 (C = 0)
  std::vector<int> tones;  // semitones above the root, ascending, first 0
};

struct Transition {
  int to = 0;  // index into ChordMapData::chords
  int weight = 1;
};

struct ChordMapData {
  int keyRoot = 0;
  bool minor = true;
  std::vector<ChordDef> chords;
  std::vector<std::vector<Transition>> next;  // per chord; empty = back to start
  int start = 0;
};

// Each returns true and fills `out`, or false with a one-line reason in `error`
// ("line 3: ...").
bool ParseTemplate(std::string_view text, TemplateData& out, std::string& error);
bool ParseStyle(std::string_view text, StyleData& out, std::string& error);
bool ParseChordMap(std::string_view text, ChordMapData& out, std::string& error);

// Reads a whole file of at most kMaxFileBytes; false when it is missing,
// unreadable or too big.
bool ReadMusicFile(const std::string& path, std::string& text, std::string& error);

}  // namespace music

}  // namespace grindo
