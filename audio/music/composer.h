#pragma once

#include "audio/music/music_files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace grindo {

// Our composer: one piece from a template, a style and a chord map, as notes on
// a tick grid and then as a standard MIDI file.
namespace music {

// Fine enough that the player's rounding to whole ticks stays well under a
// millisecond at every tempo the game uses.
inline constexpr int kTicksPerQuarter = 480;
inline constexpr int kTicksPerStep = kTicksPerQuarter / 4;
inline constexpr int kTicksPerBar = kTicksPerStep * kStepsPerBar;
inline constexpr size_t kMaxPieceNotes = 65536;

struct ComposedNote {
  int startTick = 0;
  int lengthTicks = 0;
  int part = 0;
  int channel = 0;
  int key = 0;
  int velocity = 0;
};

struct ChordSpan {
  int startTick = 0;
  int chord = 0;  // index into the chord map's chords
};

struct Piece {
  std::vector<Part> parts;
  std::vector<ComposedNote> notes;  // in start order
  std::vector<ChordSpan> chords;    // in start order, the first at tick 0
  int lengthTicks = 0;
  int tempo = 120;
};

// How often the chord changes, in sixteenths: every 2 bars at activity 0, every
// bar at 1, every half bar at 2, every beat at 3 (and above).
int StepsPerChord(int activity);

// The pitch classes a scale-degree note may take over `chord`: the key's scale,
// where a chord tone a semitone off a scale note that is no chord tone replaces
// it (so a major chord on the fifth of a minor key brings its raised seventh).
std::vector<int> ScaleOverChord(const ChordMapData& map, const ChordDef& chord);

// Same inputs and seed, same piece. False with a reason when the three do not
// fit together (a template groove that no pattern covers is not an error: that
// part rests).
bool ComposePiece(const StyleData& style, const TemplateData& form, const ChordMapData& harmony,
                  int activity, uint32_t seed, Piece& piece, std::string& error);

// A type-0 standard MIDI file: tempo, per-part set-up, the notes, end of track
// exactly at the piece's end.
std::vector<uint8_t> WriteMidiFile(const Piece& piece);

}  // namespace music

}  // namespace grindo
