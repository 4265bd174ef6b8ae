/*
 * Reads a chord map from text: a key, a list of chords, the starting chord and weighted
 * transitions between chords. ParseChordMap splits the text and feeds its lines to one
 * ChordMapParser, which picks a method by the first word and stops at the first bad line. Chords
 * are referred to by their index in data.chords, so they must all come before the start line and
 * the transitions after it, while the key may stand anywhere. The caller's map is replaced only
 * once the whole text has been accepted.
 */
#include "audio/music/music_files.h"
#include "audio/music/music_text.h"

namespace grindo {

namespace music {
namespace {

constexpr size_t kMaxChords = 24;
constexpr size_t kMaxTones = 6;

struct ChordMapParser {
  ChordMapData data;
  bool haveKey = false;
  bool haveStart = false;
  // One flag per chord, sized by the start line; it refuses a second next line for the same chord.
  std::vector<bool> haveNext;
  std::string* error = nullptr;

  bool Fail(const TextLine& line, std::string_view what) {
    *error = LineError(line, what);
    return false;
  }

  int FindChord(std::string_view name) const {
    for (size_t i = 0; i < data.chords.size(); ++i) {
      if (data.chords[i].name == name) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  bool Line(const TextLine& line);
  bool KeyLine(const TextLine& line);
  bool ChordLine(const TextLine& line);
  bool StartLine(const TextLine& line);
  bool NextLine(const TextLine& line);
};

bool ChordMapParser::Line(const TextLine& line) {
  // Relies on SplitMusicText giving only lines that hold at least one word.
  std::string_view keyword = line.words[0];
  if (keyword == "key") {
    return KeyLine(line);
  }
  if (keyword == "chord") {
    return ChordLine(line);
  }
  if (keyword == "start") {
    return StartLine(line);
  }
  if (keyword == "next") {
    return NextLine(line);
  }
  return Fail(line, "unknown keyword");
}

bool ChordMapParser::KeyLine(const TextLine& line) {
  const auto& w = line.words;
  if (haveKey || w.size() != 3 || !ParseNoteName(w[1], data.keyRoot) ||
      (w[2] != "minor" && w[2] != "major")) {
    return Fail(line, "expected one line: key NOTE minor|major");
  }
  data.minor = w[2] == "minor";
  haveKey = true;
  return true;
}

bool ChordMapParser::ChordLine(const TextLine& line) {
  const auto& w = line.words;
  ChordDef chord;
  // Keyword, name and root are three words, so one to six tones make 4 to 9 in all.
  if (w.size() < 4 || w.size() > 3 + kMaxTones || !IsValidName(w[1]) || FindChord(w[1]) >= 0 ||
      !ParseNoteName(w[2], chord.root)) {
    return Fail(line, "expected: chord NAME (a new name) ROOT TONE... (1..6 tones)");
  }
  if (data.chords.size() == kMaxChords || haveStart) {
    return Fail(line, "too many chords, or a chord after the start line");
  }
  chord.name = std::string(w[1]);
  for (size_t i = 3; i < w.size(); ++i) {
    int tone = 0;
    // The first tone may only be 0, and each later one must exceed the one before. The tones 0 4 7
    // are checked against 0..0, 1..23 and 5..23; in 0 4 4 the last one fails, as 5 is its lowest
    // value.
    int low = chord.tones.empty() ? 0 : chord.tones.back() + 1;
    int high = chord.tones.empty() ? 0 : 23;
    if (!ParseBoundedInt(w[i], low, high, tone)) {
      return Fail(line, "tones are semitones above the root: 0 first, then rising, at most 23");
    }
    chord.tones.push_back(tone);
  }
  data.chords.push_back(std::move(chord));
  return true;
}

bool ChordMapParser::StartLine(const TextLine& line) {
  const auto& w = line.words;
  // An unknown chord gives -1 and is refused, so a start line that passes also proves that there
  // is at least one chord.
  if (haveStart || w.size() != 2 || (data.start = FindChord(w[1])) < 0) {
    return Fail(line, "expected one line: start CHORD, after the chords");
  }
  haveStart = true;
  // The number of chords is fixed from here on, so both lists can be indexed by chord. A chord
  // that gets no next line keeps an empty list of transitions.
  data.next.assign(data.chords.size(), {});
  haveNext.assign(data.chords.size(), false);
  return true;
}

bool ChordMapParser::NextLine(const TextLine& line) {
  const auto& w = line.words;
  int from = -1;
  // The keyword and the chord plus whole pairs give an even count: "next A B 60 C 40" has 6 words
  // and two transitions. The tests run in this order because haveNext has no entries before the
  // start line and must not be indexed with -1.
  if (!haveStart || w.size() < 4 || w.size() % 2 != 0 || (from = FindChord(w[1])) < 0 ||
      haveNext[from]) {
    return Fail(line, "expected: next CHORD TO WEIGHT [TO WEIGHT]..., once per chord, after start");
  }
  haveNext[from] = true;
  for (size_t i = 2; i + 1 < w.size(); i += 2) {
    Transition transition;
    if ((transition.to = FindChord(w[i])) < 0 ||
        !ParseBoundedInt(w[i + 1], 1, 100, transition.weight)) {
      return Fail(line, "a transition names a chord and a weight 1..100");
    }
    data.next[from].push_back(transition);
  }
  return true;
}

}  // namespace

bool ParseChordMap(std::string_view text, ChordMapData& out, std::string& error) {
  std::vector<TextLine> lines;
  if (!SplitMusicText(text, lines, error)) {
    return false;
  }
  ChordMapParser parser;
  parser.error = &error;
  for (const TextLine& line : lines) {
    if (!parser.Line(line)) {
      return false;
    }
  }
  if (!parser.haveKey || !parser.haveStart) {
    error = "a chord map needs its key, chords and start";
    return false;
  }
  out = std::move(parser.data);
  return true;
}

}  // namespace music

}  // namespace grindo
