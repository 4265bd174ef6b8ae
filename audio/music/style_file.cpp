/*
 * Builds a StyleData from the text of a style file in one pass over its lines. ParseStyle has the
 * text split into words and hands each line to StyleParser::Line, which picks a handler by the
 * first word. The handlers share the growing data, so line order carries meaning: parts come
 * before patterns, and a note or hit joins the pattern read last. The first refused line ends the
 * parse with its message, and the caller's StyleData is written only once Finish accepts the
 * whole.
 */
#include "audio/music/music_files.h"
#include "audio/music/music_text.h"

namespace grindo {

namespace music {
namespace {

constexpr size_t kMaxParts = 8;
constexpr size_t kMaxPatterns = 64;
constexpr size_t kMaxNotesPerPattern = 256;
constexpr int kMaxPatternBars = 4;
constexpr int kDrumChannel = 9;  // channel 10 as written

// State of one parse. Set error before the first call of Line, because Fail writes through it.
struct StyleParser {
  StyleData data;
  bool haveStyle = false;
  bool haveTempo = false;
  std::string* error = nullptr;

  bool Fail(const TextLine& line, std::string_view what) {
    *error = LineError(line, what);
    return false;
  }

  // The index is what a pattern stores as its part. A result of -1 means a free name to PartLine
  // and an unknown part to PatternLine.
  int FindPart(std::string_view name) const {
    for (size_t i = 0; i < data.parts.size(); ++i) {
      if (data.parts[i].name == name) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  bool Line(const TextLine& line);
  bool PartLine(const TextLine& line);
  bool PartSetting(const TextLine& line, std::string_view key, std::string_view value, Part& part,
                   bool& haveChannel, bool& haveProgram);
  bool PatternLine(const TextLine& line);
  bool NoteLine(const TextLine& line);
  bool HitLine(const TextLine& line);
  bool Finish(std::string& message) const;
};

bool StyleParser::Line(const TextLine& line) {
  // Reading w[0] relies on SplitMusicText giving only lines that have words.
  const auto& w = line.words;
  if (w[0] == "style") {
    if (haveStyle || w.size() != 2 || !IsValidName(w[1])) {
      return Fail(line, "expected one line: style NAME");
    }
    data.name = std::string(w[1]);
    haveStyle = true;
    return true;
  }
  if (w[0] == "tempo") {
    // The flag is tested first, so a second tempo line is refused before it can overwrite the
    // stored tempo.
    if (haveTempo || w.size() != 2 || !ParseBoundedInt(w[1], 40, 400, data.tempo)) {
      return Fail(line, "expected one line: tempo BPM (40..400)");
    }
    haveTempo = true;
    return true;
  }
  if (w[0] == "part") {
    return PartLine(line);
  }
  if (w[0] == "pattern") {
    return PatternLine(line);
  }
  if (w[0] == "note") {
    return NoteLine(line);
  }
  if (w[0] == "hit") {
    return HitLine(line);
  }
  return Fail(line, "unknown keyword");
}

bool StyleParser::PartSetting(const TextLine& line, std::string_view key, std::string_view value,
                              Part& part, bool& haveChannel, bool& haveProgram) {
  int number = 0;
  // The file counts channels and programs from 1, the data from 0: channel 10 is stored as 9. A
  // known key with a value out of range fails its own test and drops to the last branch, which
  // also takes unknown keys.
  if (key == "channel" && ParseBoundedInt(value, 1, 16, number)) {
    part.channel = number - 1;
    haveChannel = true;
  } else if (key == "program" && ParseBoundedInt(value, 1, 128, number)) {
    part.program = number - 1;
    haveProgram = true;
  } else if (key == "octave" && ParseBoundedInt(value, 1, 7, number)) {
    part.octave = number;
  } else if (key == "volume" && ParseBoundedInt(value, 0, 127, number)) {
    part.volume = number;
  } else {
    return Fail(line,
                "bad part setting (channel 1..16, program 1..128, octave 1..7, volume 0..127)");
  }
  return true;
}

bool StyleParser::PartLine(const TextLine& line) {
  const auto& w = line.words;
  if (w.size() < 2 || !IsValidName(w[1]) || FindPart(w[1]) >= 0) {
    return Fail(line, "expected: part NAME (a new name) and its settings");
  }
  // Parts close at the first pattern, so the part list is complete before any pattern refers to it
  // by index.
  if (data.parts.size() == kMaxParts || !data.patterns.empty()) {
    return Fail(line, "too many parts, or a part after the first pattern");
  }
  Part part;
  part.name = std::string(w[1]);
  bool haveChannel = false;
  bool haveProgram = false;
  // The step varies: "drums" stands alone and takes one word, every other setting takes two.
  for (size_t i = 2; i < w.size();) {
    if (w[i] == "drums") {
      part.drums = true;
      ++i;
      continue;
    }
    if (i + 1 >= w.size()) {
      return Fail(line, "part setting without a value");
    }
    if (!PartSetting(line, w[i], w[i + 1], part, haveChannel, haveProgram)) {
      return false;
    }
    i += 2;
  }
  // The middle test is true when drums and a program are both given or both absent. The last ties
  // drums to channel 10 in both directions: a part with "channel 10 program 5" passes the first
  // two tests but is refused here, as is a drum part on channel 3.
  if (!haveChannel || part.drums == haveProgram || part.drums != (part.channel == kDrumChannel)) {
    return Fail(line, "a part needs a channel, and either a program or drums on channel 10");
  }
  data.parts.push_back(std::move(part));
  return true;
}

// Splits at the first dash: "20-60" gives 20 and 60, "50-50" is a range of one level, and "50"
// alone is refused. The outputs may already be changed when this returns false; the caller then
// drops its pattern.
bool ParseGrooveRange(std::string_view word, int& low, int& high) {
  size_t dash = word.find('-');
  if (dash == std::string_view::npos) {
    return false;
  }
  return ParseBoundedInt(word.substr(0, dash), 1, 100, low) &&
         ParseBoundedInt(word.substr(dash + 1), 1, 100, high) && low <= high;
}

bool StyleParser::PatternLine(const TextLine& line) {
  const auto& w = line.words;
  Pattern pattern;
  // The size test must come before w[1] is read. The same condition stores the part index, so
  // later code can use pattern.part without another check.
  if (w.size() < 2 || (pattern.part = FindPart(w[1])) < 0) {
    return Fail(line, "expected: pattern PART ... with a part named before");
  }
  if (data.patterns.size() == kMaxPatterns) {
    return Fail(line, "too many patterns");
  }
  for (size_t i = 2; i < w.size(); ++i) {
    // A groove or bars at the end of the line has no value, matches no branch and ends in the
    // error below.
    bool hasValue = i + 1 < w.size();
    if (w[i] == "fill" || w[i] == "ending") {
      // Any kind already set is refused, so "fill fill" fails just as "fill ending" does.
      if (pattern.kind != PatternKind::Normal) {
        return Fail(line, "a pattern is a fill or an ending, not both");
      }
      pattern.kind = w[i] == "fill" ? PatternKind::Fill : PatternKind::Ending;
    } else if (w[i] == "groove" && hasValue &&
               ParseGrooveRange(w[i + 1], pattern.grooveLow, pattern.grooveHigh)) {
      ++i;
    } else if (w[i] == "bars" && hasValue &&
               ParseBoundedInt(w[i + 1], 1, kMaxPatternBars, pattern.bars)) {
      ++i;
    } else {
      return Fail(line, "bad pattern setting (groove LOW-HIGH in 1..100, bars 1..4, fill, ending)");
    }
  }
  data.patterns.push_back(std::move(pattern));
  return true;
}

// The letter picks the kind and the kind picks the limit: "c8" is chord degree 8, "c9" is refused,
// and "s9" is scale degree 9.
bool ParseDegree(std::string_view word, DegreeKind& kind, int& degree) {
  if (word.size() < 2 || (word[0] != 'c' && word[0] != 's')) {
    return false;
  }
  kind = word[0] == 'c' ? DegreeKind::Chord : DegreeKind::Scale;
  return ParseBoundedInt(word.substr(1), 1, kind == DegreeKind::Chord ? 8 : 15, degree);
}

bool StyleParser::NoteLine(const TextLine& line) {
  const auto& w = line.words;
  // The empty test guards back(). The part index needs no check, since FindPart supplied it and
  // parts are never removed.
  if (data.patterns.empty() || data.parts[data.patterns.back().part].drums) {
    return Fail(line, "a note belongs to a pattern of a melodic part");
  }
  Pattern& pattern = data.patterns.back();
  PatternNote note;
  // Steps count from 0, so a two-bar pattern ends at 2 * kStepsPerBar - 1. Only the start is held
  // inside the pattern; the length has its own limit of 64.
  int lastStep = pattern.bars * kStepsPerBar - 1;
  if (w.size() != 6 || !ParseBoundedInt(w[1], 0, lastStep, note.step) ||
      !ParseDegree(w[2], note.kind, note.degree) || !ParseBoundedInt(w[3], -3, 3, note.octave) ||
      !ParseBoundedInt(w[4], 1, 64, note.length) || !ParseBoundedInt(w[5], 1, 127, note.velocity)) {
    return Fail(line,
                "expected: note STEP DEGREE(c1..c8|s1..s15) OCTAVE(-3..3) LENGTH(1..64) "
                "VELOCITY(1..127), the step inside the pattern");
  }
  if (pattern.notes.size() == kMaxNotesPerPattern) {
    return Fail(line, "too many notes in the pattern");
  }
  pattern.notes.push_back(note);
  return true;
}

bool StyleParser::HitLine(const TextLine& line) {
  const auto& w = line.words;
  if (data.patterns.empty() || !data.parts[data.patterns.back().part].drums) {
    return Fail(line, "a hit belongs to a pattern of a drum part");
  }
  Pattern& pattern = data.patterns.back();
  int key = 0;
  // The grid must cover the pattern exactly, one character per step, so a character's index can
  // serve directly as its step.
  if (w.size() != 3 || !ParseBoundedInt(w[1], 27, 87, key) ||
      w[2].size() != static_cast<size_t>(pattern.bars * kStepsPerBar)) {
    return Fail(line, "expected: hit KEY(27..87) GRID with one of . o x X per sixteenth");
  }
  for (size_t step = 0; step < w[2].size(); ++step) {
    char c = w[2][step];
    // Three loudness levels, 0 for a rest and -1 for any other character. In a grid starting
    // "x..o", step 0 gets velocity 95, steps 1 and 2 add nothing, and step 3 gets 60.
    int velocity = c == 'o' ? 60 : c == 'x' ? 95 : c == 'X' ? 125 : c == '.' ? 0 : -1;
    if (velocity < 0) {
      return Fail(line, "grid holds a character other than . o x X");
    }
    if (velocity == 0) {
      continue;
    }
    // Tested per hit because one line can add many notes; all hit lines of the pattern count
    // towards the same limit.
    if (pattern.notes.size() == kMaxNotesPerPattern) {
      return Fail(line, "too many notes in the pattern");
    }
    // Hits share the list with melodic notes and are told apart by DegreeKind::Drum; the number
    // stored after it is the drum key itself.
    pattern.notes.push_back({static_cast<int>(step), DegreeKind::Drum, key, 0, 1, velocity});
  }
  return true;
}

// Covers what no single line can show, so the message has no line number. A pattern without notes
// is accepted.
bool StyleParser::Finish(std::string& message) const {
  if (!haveStyle || !haveTempo || data.parts.empty() || data.patterns.empty()) {
    message = "a style needs its name, tempo, parts and patterns";
    return false;
  }
  return true;
}

}  // namespace

bool ParseStyle(std::string_view text, StyleData& out, std::string& error) {
  std::vector<TextLine> lines;
  if (!SplitMusicText(text, lines, error)) {
    return false;
  }
  StyleParser parser;
  parser.error = &error;
  for (const TextLine& line : lines) {
    if (!parser.Line(line)) {
      return false;
    }
  }
  if (!parser.Finish(error)) {
    return false;
  }
  out = std::move(parser.data);
  return true;
}

}  // namespace music

}  // namespace grindo
