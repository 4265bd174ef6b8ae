/*
 * Composes pieces from a style, a form and a chord map and checks both the notes and the MIDI
 * bytes written from them. Tests on the game's own music parse its three files through GameFiles
 * and call Compose with an activity and a seed; the others build small inputs by hand to pin down
 * one rule. Two small readers walk the written track, one for a summary and one for the full list
 * of events. Seeds are fixed, so each run gives the same piece.
 */
#include "audio/music/composer.h"

#include <gtest/gtest.h>

#include "game_music_file.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace grindo {

namespace {

using namespace music;

// The game's three music files, parsed once for each test that makes one. The constructor uses
// EXPECT because ASSERT needs a function that returns void, so a test goes on after a failed parse
// and reports further failures.
struct GameFiles {
  TemplateData form;
  StyleData style;
  ChordMapData harmony;
  GameFiles() {
    std::string error;
    EXPECT_TRUE(ParseTemplate(GameMusicFile(kTemplateFileName), form, error)) << error;
    EXPECT_TRUE(ParseStyle(GameMusicFile(kStyleFileName), style, error)) << error;
    EXPECT_TRUE(ParseChordMap(GameMusicFile(kChordMapFileName), harmony, error)) << error;
  }
  Piece Compose(int activity, uint32_t seed) const {
    Piece piece;
    std::string error;
    EXPECT_TRUE(ComposePiece(style, form, harmony, activity, seed, piece, error)) << error;
    return piece;
  }
};

// The chord that sounds at a tick: the search finds the first span that starts later, and the one
// before it is the answer. With spans at 0 and 960, tick 959 gives the first and tick 960 the
// second. The spans must be sorted by start, and the first must not start after the tick, or the
// step back would leave the list.
const ChordSpan& ChordAt(const Piece& piece, int tick) {
  auto after = std::upper_bound(piece.chords.begin(), piece.chords.end(), tick,
                                [](int t, const ChordSpan& span) { return t < span.startTick; });
  return *(after - 1);
}

TEST(Composer, SameSeedSamePieceOtherSeedOtherPiece) {
  GameFiles files;
  std::vector<uint8_t> first = WriteMidiFile(files.Compose(1, 7));
  EXPECT_EQ(first, WriteMidiFile(files.Compose(1, 7)));
  EXPECT_NE(first, WriteMidiFile(files.Compose(1, 8)));
}

// Only the chord at the start of a note counts; a note held into the next chord is not checked
// against that one.
TEST(Composer, EveryMelodicNoteFitsTheChordOrScaleAtItsTime) {
  GameFiles files;
  for (uint32_t seed : {1u, 2u, 0x47524d58u}) {
    Piece piece = files.Compose(1, seed);
    ASSERT_FALSE(piece.notes.empty());
    for (const ComposedNote& note : piece.notes) {
      // Drum keys name instruments, not pitches, so harmony does not apply to them.
      if (piece.parts[note.part].drums) {
        EXPECT_EQ(note.channel, 9);
        continue;
      }
      const ChordDef& chord = files.harmony.chords[ChordAt(piece, note.startTick).chord];
      // Notes are compared as pitch classes, 0 to 11, so the octave does not matter. The chord's
      // own tones are added because a chord may hold tones that its scale lacks.
      std::vector<int> allowed = ScaleOverChord(files.harmony, chord);
      for (int tone : chord.tones) {
        allowed.push_back((chord.root + tone) % 12);
      }
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), note.key % 12), allowed.end())
          << "part " << piece.parts[note.part].name << " key " << note.key << " over " << chord.name
          << " at tick " << note.startTick;
      EXPECT_GE(note.key, 24);
      EXPECT_LE(note.key, 100);
    }
  }
}

// E major has the tones 4, 8 and 11. A minor has G, 7, which would clash with the chord's G#, 8,
// so the scale over this chord must hold 8 in place of 7.
TEST(Composer, MajorChordOnTheFifthRaisesTheSeventhInMinor) {
  ChordMapData harmony;
  harmony.keyRoot = 9;  // A minor
  harmony.minor = true;
  ChordDef e{"E", 4, {0, 4, 7}};
  std::vector<int> scale = ScaleOverChord(harmony, e);
  EXPECT_NE(std::find(scale.begin(), scale.end(), 8), scale.end());  // G#
  EXPECT_EQ(std::find(scale.begin(), scale.end(), 7), scale.end());  // no G
}

// At activity 1 a chord lasts a bar, and at 0 longer. The length comes from the form alone, so it
// must not change with the activity.
TEST(Composer, ActivitySetsHowOftenTheChordChanges) {
  GameFiles files;
  EXPECT_EQ(StepsPerChord(1), kStepsPerBar);
  Piece slow = files.Compose(0, 3);
  Piece normal = files.Compose(1, 3);
  for (const ChordSpan& span : normal.chords) {
    EXPECT_EQ(span.startTick % kTicksPerBar, 0);
  }
  EXPECT_GT(normal.chords.size(), slow.chords.size());
  EXPECT_EQ(normal.lengthTicks, slow.lengthTicks);
}

TEST(Composer, ARepeatedSectionRepeatsItsChords) {
  GameFiles files;
  Piece piece = files.Compose(1, 11);
  // The game's form: intro 2 bars, then "theme" 8 bars twice.
  auto chordsFrom = [&](int bar) {
    std::vector<int> chords;
    for (int b = bar; b < bar + 8; ++b) {
      chords.push_back(ChordAt(piece, b * kTicksPerBar).chord);
    }
    return chords;
  };
  EXPECT_EQ(chordsFrom(2), chordsFrom(10));
  EXPECT_EQ(ChordAt(piece, 2 * kTicksPerBar).chord, files.harmony.start);
}

// Walks the one track of a type-0 file: its tempo and where its end lies.
struct MidiSummary {
  // The -1 here and in endTick cannot come from a file, so a value that was never read fails the
  // comparison.
  int format = -1;
  int tracks = 0;
  int division = 0;
  uint32_t microsPerQuarter = 0;
  long endTick = -1;
  int noteOns = 0;
};

// Expects one track, a status byte in front of each event and meta events shorter than 128 bytes.
// Reads go through at(), so a track that is cut short throws and does not read past the end.
MidiSummary Summarise(const std::vector<uint8_t>& file) {
  MidiSummary s;
  // MIDI stores its numbers with the high byte first.
  auto be = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
      v = v << 8 | file.at(at + i);
    return v;
  };
  s.format = static_cast<int>(be(8, 2));
  s.tracks = static_cast<int>(be(10, 2));
  s.division = static_cast<int>(be(12, 2));
  // The file header takes 14 bytes and the track header 8, so the first event's delta time is at
  // 22.
  size_t at = 22;
  long tick = 0;
  while (at < file.size()) {
    uint32_t delta = 0;
    uint8_t byte;
    // Each byte adds seven bits, and a set top bit means that another follows: 0x83 0x60 gives 3 *
    // 128 + 96 = 480.
    do {
      byte = file.at(at++);
      delta = delta << 7 | (byte & 0x7f);
    } while (byte & 0x80);
    tick += delta;
    uint8_t status = file.at(at);
    if (status == 0xff) {
      uint8_t type = file.at(at + 1);
      uint8_t length = file.at(at + 2);
      if (type == 0x51)
        s.microsPerQuarter = be(at + 3, 3);
      if (type == 0x2f)
        s.endTick = tick;
      at += 3 + length;
    } else {
      int kind = status & 0xf0;
      if (kind == 0x90)
        ++s.noteOns;
      // A program change has one data byte; the other channel events written here have two.
      at += kind == 0xc0 ? 2 : 3;
    }
  }
  return s;
}

TEST(Composer, MidiFileHasTempo180AndEndsExactlyAtThePiecesEnd) {
  GameFiles files;
  Piece piece = files.Compose(1, 5);
  MidiSummary s = Summarise(WriteMidiFile(piece));
  EXPECT_EQ(s.format, 0);
  EXPECT_EQ(s.tracks, 1);
  EXPECT_EQ(s.division, kTicksPerQuarter);
  // The division drops the fraction, giving 333333.
  EXPECT_EQ(s.microsPerQuarter, 60000000u / 180);
  EXPECT_EQ(s.endTick, piece.lengthTicks);
  EXPECT_EQ(s.noteOns, static_cast<int>(piece.notes.size()));
  int bars = files.form.endingBars;
  for (const Section& section : files.form.sections)
    bars += section.bars;
  EXPECT_EQ(piece.lengthTicks, bars * kTicksPerBar);
}

// The one track of a type-0 file, event by event with its absolute tick.
struct TimedEvent {
  long tick = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const TimedEvent& other) const {
    return tick == other.tick && bytes == other.bytes;
  }
};

// GoogleTest prints events with this when a comparison fails. It has to stand in the namespace of
// TimedEvent to be found.
std::ostream& operator<<(std::ostream& out, const TimedEvent& event) {
  out << event.tick << ":";
  for (uint8_t byte : event.bytes) {
    out << " " << std::hex << static_cast<int>(byte) << std::dec;
  }
  return out;
}

// Walks the track like Summarise, but keeps each event's raw bytes, so a test can compare content
// and order together.
std::vector<TimedEvent> TrackEvents(const std::vector<uint8_t>& file) {
  std::vector<TimedEvent> events;
  size_t at = 22;
  long tick = 0;
  while (at < file.size()) {
    uint32_t delta = 0;
    uint8_t byte;
    do {
      byte = file.at(at++);
      delta = delta << 7 | (byte & 0x7f);
    } while (byte & 0x80);
    tick += delta;
    const uint8_t status = file.at(at);
    // A meta event is 0xff, type and length, then its data: the tempo event with three data bytes
    // takes 6.
    const size_t size = status == 0xff ? 3u + file.at(at + 2) : ((status & 0xf0) == 0xc0 ? 2u : 3u);
    events.push_back(
        {tick,
         {file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + size)}});
    at += size;
  }
  return events;
}

// At one tick the player acts in file order: a channel must be set up before
// its first note sounds, and a key let go before it is struck again, or the
// note plays with the default instrument and loudness, or is cut at once.
TEST(MidiWriter, AtOneTickSetUpComesBeforeNotesAndANoteOffBeforeTheSameKeysNoteOn) {
  Piece piece;
  piece.tempo = 120;
  piece.lengthTicks = 960;
  piece.parts = {Part{"keys", 0, 5, 4, 90, false}, Part{"drums", 9, 0, 4, 80, true}};
  // The first and third notes share a key and meet at tick 480, so the order of note-off and
  // note-on matters there.
  piece.notes = {ComposedNote{0, 480, 0, 0, 60, 100}, ComposedNote{0, 120, 1, 9, 36, 110},
                 ComposedNote{480, 480, 0, 0, 60, 90}};
  // Note-offs lie at start plus length: 0 + 120, 0 + 480 and 480 + 480. The end of the track
  // shares tick 960 with the last one and must follow it.
  const std::vector<TimedEvent> expected = {
      {0, {0xff, 0x51, 0x03, 0x07, 0xa1, 0x20}},  // 500000 microseconds a beat
      {0, {0xc0, 5}},
      {0, {0xb0, 7, 90}},
      {0, {0xb0, 91, 24}},
      {0, {0xb0, 93, 0}},
      {0, {0xb9, 7, 80}},  // no program for the drums
      {0, {0xb9, 91, 24}},
      {0, {0xb9, 93, 0}},
      {0, {0x90, 60, 100}},
      {0, {0x99, 36, 110}},
      {120, {0x89, 36, 0}},
      {480, {0x80, 60, 0}},
      {480, {0x90, 60, 90}},
      {960, {0x80, 60, 0}},
      {960, {0xff, 0x2f, 0x00}},
  };
  EXPECT_EQ(TrackEvents(WriteMidiFile(piece)), expected);
}

// A chord map whose home chord leads to two others of equal weight, and both
// back home: every chord after the home one is one of the two, each about as
// often as the other.
TEST(Composer, EqualWeightsChooseEachNextChordAboutEquallyOften) {
  ChordMapData harmony;
  harmony.keyRoot = 0;
  harmony.minor = false;
  harmony.chords = {ChordDef{"C", 0, {0, 4, 7}}, ChordDef{"F", 5, {0, 4, 7}},
                    ChordDef{"G", 7, {0, 4, 7}}};
  // One row for each chord, in the order of the chords; a Transition holds the target's index and
  // its weight.
  harmony.next = {{Transition{1, 1}, Transition{2, 1}}, {Transition{0, 1}}, {Transition{0, 1}}};
  StyleData style;
  style.parts = {Part{"keys", 0, 0, 4, 100, false}};  // no patterns: it rests
  TemplateData form;
  form.sections = {Section{"a", 64, 50, false}};
  Piece piece;
  std::string error;
  ASSERT_TRUE(ComposePiece(style, form, harmony, 3, 12345, piece, error)) << error;
  ASSERT_EQ(piece.chords.size(), 256u);  // a chord a beat
  int after[3] = {0, 0, 0};
  // Stops one early because each step also reads the following chord.
  for (size_t i = 0; i + 1 < piece.chords.size(); ++i) {
    const int chord = piece.chords[i].chord;
    const int next = piece.chords[i + 1].chord;
    if (chord != 0) {
      EXPECT_EQ(next, 0) << "at chord " << i;
      continue;
    }
    ++after[next];
  }
  const int total = after[1] + after[2];
  EXPECT_EQ(after[0], 0) << "the home chord never follows itself";
  // Home and another chord take turns, so home holds the even places 0 to 254, which makes 128
  // choices.
  EXPECT_EQ(total, 128);
  // An even split would be 64 each; 43 is enough to pass, which leaves room for chance but catches
  // a choice that favours one side.
  EXPECT_GT(after[1], total / 3);
  EXPECT_GT(after[2], total / 3);
}

}  // namespace

}  // namespace grindo
