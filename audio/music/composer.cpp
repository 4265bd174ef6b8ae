/*
 * Turns a style, a template and a chord map into a list of timed notes. ComposePiece walks the
 * template's sections in order and draws a plan of chords and patterns for each new kind of
 * section; the patterns are then laid bar by bar over those chords, with an optional ending on the
 * home chord. One Composer carries the random state, the growing piece and the too-dense flag
 * through all of this. Random numbers are drawn in call order, so adding or reordering a draw can
 * change the piece a seed gives.
 */
#include "audio/music/composer.h"

#include <algorithm>
#include <map>

namespace grindo {

namespace music {
namespace {

constexpr int kMinorScale[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kMajorScale[7] = {0, 2, 4, 5, 7, 9, 11};

// A small generator of our own, so the piece does not depend on the standard
// library's distributions.
struct Random {
  // Must never be zero: shifting and xoring zero gives zero again, so Next would return 0 for
  // good. That is why the constructor replaces a zero seed.
  uint32_t state;
  explicit Random(uint32_t seed) : state(seed != 0 ? seed : 0x9e3779b9u) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // For n of 1 or less the state does not advance, so a choice with a single candidate uses up no
  // random number.
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

// What a section plays; a section name met again plays the same again, so the
// form repeats as the template says.
struct SectionPlan {
  std::vector<int> chords;  // one per chord slot
  std::vector<int> normal;  // pattern per part, -1 = rest
  std::vector<int> fill;    // pattern per part for the fill bar
};

struct Composer {
  const StyleData& style;
  const ChordMapData& harmony;
  int stepsPerChord;
  Random random;
  Piece piece;
  bool tooDense = false;
  std::map<std::string, SectionPlan> plans;

  // Weighted draw: with weights 3 and 1 the pick is 0 to 3; 0, 1 and 2 take the first option,
  // while 3 fails the first test, drops to 0 and takes the second. A chord with no options, or
  // only zero weights, leads back to the start chord.
  int NextChord(int chord) {
    const std::vector<Transition>& options = harmony.next[chord];
    int total = 0;
    for (const Transition& t : options) {
      total += t.weight;
    }
    if (total == 0) {
      return harmony.start;
    }
    int pick = random.Below(total);
    for (const Transition& t : options) {
      if (pick < t.weight) {
        return t.to;
      }
      pick -= t.weight;
    }
    return harmony.start;
  }

  // Returns an index into style.patterns, or -1 when nothing fits and the part rests. Ending
  // patterns match at any groove, which lets PlayEnding pass 0.
  int PickPattern(int part, PatternKind kind, int groove) {
    std::vector<int> candidates;
    for (size_t i = 0; i < style.patterns.size(); ++i) {
      const Pattern& p = style.patterns[i];
      bool grooveFits =
          kind == PatternKind::Ending || (p.grooveLow <= groove && groove <= p.grooveHigh);
      if (p.part == part && p.kind == kind && grooveFits) {
        candidates.push_back(static_cast<int>(i));
      }
    }
    return candidates.empty() ? -1 : candidates[random.Below(static_cast<int>(candidates.size()))];
  }

  SectionPlan MakePlan(const Section& section) {
    SectionPlan plan;
    // Rounds up so that a part-filled last slot still gets a chord: 3 bars at 32 steps per chord
    // are 48 steps, giving 2 slots.
    int slots = (section.bars * kStepsPerBar + stepsPerChord - 1) / stepsPerChord;
    int chord = harmony.start;
    for (int i = 0; i < slots; ++i) {
      plan.chords.push_back(chord);
      chord = NextChord(chord);
    }
    for (size_t part = 0; part < style.parts.size(); ++part) {
      int p = static_cast<int>(part);
      plan.normal.push_back(PickPattern(p, PatternKind::Normal, section.groove));
      int fill = PickPattern(p, PatternKind::Fill, section.groove);
      // Without a fitting fill the part keeps its normal pattern in the fill bar, and rests only
      // if it has none of those either.
      plan.fill.push_back(fill >= 0 ? fill : plan.normal.back());
    }
    return plan;
  }

  int PitchOf(const Part& part, const PatternNote& note, const ChordDef& chord) const;
  void PlayBar(const Pattern& pattern, int patternBar, int barTick, const std::vector<int>& chords,
               int firstStepInSection, int partIndex);
  void PlaySection(const Section& section, const SectionPlan& plan, int startTick);
  void PlayEnding(int bars, int startTick);
};

int Composer::PitchOf(const Part& part, const PatternNote& note, const ChordDef& chord) const {
  if (note.kind == DegreeKind::Drum) {
    return note.degree;
  }
  // Chord roots sit within a fifth of the key root of the part's octave, so the
  // parts stay in their register whatever the chord.
  int offset = (chord.root - harmony.keyRoot + 12) % 12;
  // Folds the offset into -5 to 6. In a key on 9, a chord on 4 first gives 7 and then -5, so its
  // root lies below the key root instead of far above.
  if (offset > 6) {
    offset -= 12;
  }
  int root = 12 * (part.octave + 1) + harmony.keyRoot + offset + 12 * note.octave;
  int index = note.degree - 1;
  if (note.kind == DegreeKind::Chord) {
    int n = static_cast<int>(chord.tones.size());
    // Degrees past the last chord tone wrap into the next octave: with tones 0, 4, 7, degree 5 has
    // index 4, which is tone 4 plus 12, or 16 semitones above the root.
    return root + chord.tones[index % n] + 12 * (index / n);
  }
  std::vector<int> scale = ScaleOverChord(harmony, chord);
  int pitch = root;
  // Climbs by semitones and counts only pitches in the scale, so degree 1 is the chord root
  // itself, whether or not the scale holds it.
  for (int step = 0; step < index; ++step) {
    do {
      ++pitch;
    } while (std::find(scale.begin(), scale.end(), pitch % 12) == scale.end());
  }
  return pitch;
}

void Composer::PlayBar(const Pattern& pattern, int patternBar, int barTick,
                       const std::vector<int>& chords, int firstStepInSection, int partIndex) {
  const Part& part = style.parts[partIndex];
  int low = patternBar * kStepsPerBar;
  for (const PatternNote& note : pattern.notes) {
    if (note.step < low || note.step >= low + kStepsPerBar) {
      continue;
    }
    int stepInBar = note.step - low;
    // The slot counts from the section's start, not the bar's: with 8 steps per chord, step 10 of
    // the second bar is (16 + 10) / 8 = slot 3.
    size_t slot = static_cast<size_t>((firstStepInSection + stepInBar) / stepsPerChord);
    const ChordDef& chord = harmony.chords[chords[std::min(slot, chords.size() - 1)]];
    int key = PitchOf(part, note, chord);
    if (key < 0 || key > 127) {
      continue;
    }
    // Stops this bar only; the callers carry on, and ComposePiece turns the flag into an error at
    // the end.
    if (piece.notes.size() >= kMaxPieceNotes) {
      tooDense = true;
      return;
    }
    // A step is 120 ticks and the gap 15, so one step sounds for 105 ticks and two for 225.
    ComposedNote composed;
    composed.startTick = barTick + stepInBar * kTicksPerStep;
    // A short gap before the next note lets a repeated key sound again.
    composed.lengthTicks =
        std::max(kTicksPerStep / 4, note.length * kTicksPerStep - kTicksPerStep / 8);
    composed.part = partIndex;
    composed.channel = part.channel;
    composed.key = key;
    composed.velocity = note.velocity;
    piece.notes.push_back(composed);
  }
}

void Composer::PlaySection(const Section& section, const SectionPlan& plan, int startTick) {
  for (size_t slot = 0; slot < plan.chords.size(); ++slot) {
    piece.chords.push_back(
        {startTick + static_cast<int>(slot) * stepsPerChord * kTicksPerStep, plan.chords[slot]});
  }
  for (int bar = 0; bar < section.bars; ++bar) {
    bool fillBar = section.fill && bar == section.bars - 1;
    for (size_t part = 0; part < style.parts.size(); ++part) {
      int p = fillBar ? plan.fill[part] : plan.normal[part];
      if (p < 0) {
        continue;
      }
      const Pattern& pattern = style.patterns[p];
      PlayBar(pattern, bar % pattern.bars, startTick + bar * kTicksPerBar, plan.chords,
              bar * kStepsPerBar, static_cast<int>(part));
    }
  }
}

void Composer::PlayEnding(int bars, int startTick) {
  std::vector<int> home(1, harmony.start);
  piece.chords.push_back({startTick, harmony.start});
  int saved = stepsPerChord;
  stepsPerChord = bars * kStepsPerBar;  // one chord for the whole ending
  for (size_t part = 0; part < style.parts.size(); ++part) {
    int p = PickPattern(static_cast<int>(part), PatternKind::Ending, 0);
    if (p < 0) {
      continue;
    }
    const Pattern& pattern = style.patterns[p];
    for (int bar = 0; bar < bars; ++bar) {
      PlayBar(pattern, bar % pattern.bars, startTick + bar * kTicksPerBar, home, bar * kStepsPerBar,
              static_cast<int>(part));
    }
  }
  // PlayBar divides by this member, so the section value has to come back once the ending is done.
  stepsPerChord = saved;
}

}  // namespace

int StepsPerChord(int activity) {
  int clamped = std::clamp(activity, 0, 3);
  // Gives 32, 16, 8 or 4. The clamp keeps the result above zero, which matters because it is used
  // as a divisor.
  return (2 * kStepsPerBar) >> clamped;
}

std::vector<int> ScaleOverChord(const ChordMapData& map, const ChordDef& chord) {
  const int* intervals = map.minor ? kMinorScale : kMajorScale;
  std::vector<int> key(7);
  for (int i = 0; i < 7; ++i) {
    key[i] = (map.keyRoot + intervals[i]) % 12;
  }
  auto inKey = [&](int pc) { return std::find(key.begin(), key.end(), pc) != key.end(); };
  std::vector<int> chordPcs;
  for (int tone : chord.tones) {
    chordPcs.push_back((chord.root + tone) % 12);
  }
  auto inChord = [&](int pc) {
    return std::find(chordPcs.begin(), chordPcs.end(), pc) != chordPcs.end();
  };
  std::vector<int> scale = key;
  for (int& pc : scale) {
    for (int t : chordPcs) {
      bool nextTo = (t - pc + 12) % 12 == 1 || (pc - t + 12) % 12 == 1;
      // A tone already in the key replaces nothing, so natural semitone neighbours stay apart, and
      // a note the chord uses is kept. Once replaced, pc is itself a chord tone and no later tone
      // moves it. The result follows key order, not pitch order.
      if (nextTo && !inKey(t) && !inChord(pc)) {
        pc = t;
      }
    }
  }
  return scale;
}

bool ComposePiece(const StyleData& style, const TemplateData& form, const ChordMapData& harmony,
                  int activity, uint32_t seed, Piece& piece, std::string& error) {
  if (style.parts.empty() || harmony.chords.empty() || form.sections.empty() ||
      harmony.next.size() != harmony.chords.size()) {
    error = "nothing to compose from";
    return false;
  }
  Composer composer{style, harmony, StepsPerChord(activity), Random(seed), {}, false, {}};
  composer.piece.parts = style.parts;
  composer.piece.tempo = style.tempo;
  int tick = 0;
  for (const Section& section : form.sections) {
    // The fill flag is left out of the key because a plan holds both normal and fill patterns;
    // sections that differ only in it share one plan.
    std::string key =
        section.name + "/" + std::to_string(section.bars) + "/" + std::to_string(section.groove);
    auto found = composer.plans.find(key);
    if (found == composer.plans.end()) {
      found = composer.plans.emplace(key, composer.MakePlan(section)).first;
    }
    composer.PlaySection(section, found->second, tick);
    tick += section.bars * kTicksPerBar;
  }
  if (form.endingBars > 0) {
    composer.PlayEnding(form.endingBars, tick);
    tick += form.endingBars * kTicksPerBar;
  }
  if (composer.tooDense) {
    error = "more than 65536 notes in the piece";
    return false;
  }
  composer.piece.lengthTicks = tick;
  for (ComposedNote& note : composer.piece.notes) {
    // A note held past the last bar is cut at the piece's end, so its note-off cannot push the end
    // of the track later.
    note.lengthTicks = std::min(note.lengthTicks, tick - note.startTick);
  }
  // Notes were added bar by bar and part by part, so they are out of time order within a bar. The
  // stable sort keeps part order among notes that start together.
  std::stable_sort(
      composer.piece.notes.begin(), composer.piece.notes.end(),
      [](const ComposedNote& a, const ComposedNote& b) { return a.startTick < b.startTick; });
  // The caller's piece is written only here, so a failed call leaves it as it was.
  piece = std::move(composer.piece);
  return true;
}

}  // namespace music

}  // namespace grindo
