/*
 * Checks the three parsers for the music text formats: form, style and chord map. The game's own
 * files and small hand-written texts must give the expected values, and a table of malformed texts
 * must be refused with a reason. Each parser takes the whole text and fills a structure and an
 * error string, so no file is needed except for the game's own. The values also pin down how
 * written numbers, such as programs and channels counted from 1, are stored.
 */
#include "audio/music/music_files.h"

#include <gtest/gtest.h>

#include "game_music_file.h"

namespace grindo {

namespace {

using namespace music;

// The parses use ASSERT because the later checks index into the results.
TEST(MusicFiles, TheGameFilesParse) {
  TemplateData form;
  StyleData style;
  ChordMapData harmony;
  std::string error;
  ASSERT_TRUE(ParseTemplate(GameMusicFile(kTemplateFileName), form, error)) << error;
  ASSERT_TRUE(ParseStyle(GameMusicFile(kStyleFileName), style, error)) << error;
  ASSERT_TRUE(ParseChordMap(GameMusicFile(kChordMapFileName), harmony, error)) << error;
  EXPECT_EQ(style.tempo, 180);
  // Chords refer to each other by index; start is the index of the chord named on the start line.
  EXPECT_EQ(harmony.chords[harmony.start].name, "Am");
  ASSERT_GE(style.parts.size(), 4u);
  EXPECT_EQ(style.parts[0].program, 80);  // square lead, 81 as written
  EXPECT_TRUE(style.parts.back().drums);
  // Written as channel 10 and stored from 0, like the program above.
  EXPECT_EQ(style.parts.back().channel, 9);
}

// The text mixes both kinds of line end and has a comment on a line of its own and one after a
// section, so none of these may leak into a word or count as a section.
TEST(MusicFiles, TemplateReadsSectionsFillsAndEnding) {
  TemplateData form;
  std::string error;
  ASSERT_TRUE(
      ParseTemplate("# form\nsection a 4 groove 10\r\nsection b 2 groove 90 fill # x\n"
                    "ending 2\n",
                    form, error))
      << error;
  ASSERT_EQ(form.sections.size(), 2u);
  EXPECT_EQ(form.sections[1].name, "b");
  EXPECT_EQ(form.sections[1].bars, 2);
  EXPECT_EQ(form.sections[1].groove, 90);
  EXPECT_TRUE(form.sections[1].fill);
  // Fill is off unless the line names it.
  EXPECT_FALSE(form.sections[0].fill);
  EXPECT_EQ(form.endingBars, 2);
}

TEST(MusicFiles, StyleReadsPartsNotesAndDrumGrids) {
  StyleData style;
  std::string error;
  // Step 17 lies in the second bar, as a bar has 16 steps, so the note is legal only because the
  // pattern says bars 2.
  ASSERT_TRUE(
      ParseStyle("style s\ntempo 150\npart lead channel 1 program 81 octave 5\n"
                 "part kit channel 10 drums volume 90\n"
                 "pattern lead groove 1-50 bars 2 fill\n note 17 s3 -1 2 100\n"
                 "pattern kit groove 1-100\n hit 36 X...x...o.......\n",
                 style, error))
      << error;
  ASSERT_EQ(style.patterns.size(), 2u);
  const PatternNote& note = style.patterns[0].notes[0];
  EXPECT_EQ(note.step, 17);
  // The written s3 splits into the kind, s for scale, and the degree 3; the -1 after it is the
  // octave.
  EXPECT_EQ(note.kind, DegreeKind::Scale);
  EXPECT_EQ(note.degree, 3);
  EXPECT_EQ(note.octave, -1);
  EXPECT_EQ(style.patterns[0].kind, PatternKind::Fill);
  // A drum grid has one character for each step and a dot is a rest, so X, x and o give hits at 0,
  // 4 and 8.
  ASSERT_EQ(style.patterns[1].notes.size(), 3u);
  EXPECT_EQ(style.patterns[1].notes[1].step, 4);
  // The character sets the loudness: X must be louder than o.
  EXPECT_GT(style.patterns[1].notes[0].velocity, style.patterns[1].notes[2].velocity);
}

TEST(MusicFiles, ChordMapReadsKeyChordsAndWeights) {
  ChordMapData harmony;
  std::string error;
  ASSERT_TRUE(
      ParseChordMap("key C# minor\nchord C#m C# 0 3 7\nchord Bb Bb 0 4 7 10\n"
                    "start C#m\nnext C#m Bb 3 C#m 1\n",
                    harmony, error))
      << error;
  // Note names become semitones above C: C# is 1 and Bb is 10.
  EXPECT_EQ(harmony.keyRoot, 1);
  EXPECT_EQ(harmony.chords[1].root, 10);
  EXPECT_EQ(harmony.chords[1].tones.size(), 4u);
  // Rows of next go by chord index and keep the written order, so entry 0 leads to Bb with weight
  // 3 and entry 1 back to C#m itself.
  ASSERT_EQ(harmony.next[0].size(), 2u);
  EXPECT_EQ(harmony.next[0][0].to, 1);
  EXPECT_EQ(harmony.next[0][0].weight, 3);
  // A chord without a next line is accepted and gets an empty row.
  EXPECT_TRUE(harmony.next[1].empty());
}

// Selects the parser that a malformed text is given to.
enum class Kind { Template, Style, ChordMap };

// One text that must be refused; the name appears in the failure message to tell which row broke.
struct Malformed {
  const char* name;
  Kind kind;
  // A std::string and not a plain pointer, because one of the texts holds a NUL in its middle.
  std::string text;
};

// A correct beginning, so that a line added to it is the one at fault. It is also a case by
// itself, since it has no pattern.
const char kStyleHead[] = "style s\ntempo 180\npart p channel 1 program 1\n";
// The same for chord maps; it stops before the start line, so cases can leave that out or get it
// wrong.
const char kMapHead[] = "key A minor\nchord Am A 0 3 7\n";

// Built by a function because some texts are put together in loops or from the shared beginnings.
std::vector<Malformed> MalformedCases() {
  // One byte more than the limit.
  std::string big(kMaxFileBytes + 1, '#');
  // The text with the NUL passes its length, 22, because a string made from the bare literal would
  // end at the NUL and lose the rest of the line.
  return {
      {"empty template", Kind::Template, ""},
      {"only comments", Kind::Template, "# nothing\n   \n"},
      {"unknown keyword", Kind::Template, "sektion a 4 groove 1\n"},
      {"section without groove", Kind::Template, "section a 4\n"},
      {"zero bars", Kind::Template, "section a 0 groove 1\n"},
      {"too many bars", Kind::Template, "section a 65 groove 1\n"},
      {"groove too high", Kind::Template, "section a 4 groove 101\n"},
      {"number with junk", Kind::Template, "section a 4x groove 1\n"},
      {"huge number", Kind::Template, "section a 99999999999999999999 groove 1\n"},
      {"stray word", Kind::Template, "section a 4 groove 1 fil\n"},
      {"after the ending", Kind::Template,
       "section a 4 groove 1\nending 1\nsection b 1 groove 1\n"},
      {"binary bytes", Kind::Template, std::string("section a 4 groove 1\n\x01\xff\n", 24)},
      {"NUL byte", Kind::Template, std::string("section a\0 4 groove 1\n", 22)},
      {"line too long", Kind::Template, "section " + std::string(300, 'a') + " 4 groove 1\n"},
      {"file too big", Kind::Template, big},
      {"too long in total", Kind::Template,
       [] {
         std::string t;
         // Each section has 64 bars, which is allowed for one section; only the sum, 9 * 64 = 576,
         // is too long.
         for (int i = 0; i < 9; ++i)
           t += "section a 64 groove 1\n";
         return t;
       }()},
      {"style without parts", Kind::Style, "style s\ntempo 180\n"},
      {"style without patterns", Kind::Style, kStyleHead},
      {"tempo out of range", Kind::Style, "style s\ntempo 4000\n"},
      {"two tempos", Kind::Style, "style s\ntempo 180\ntempo 190\n"},
      {"program 0", Kind::Style, "style s\ntempo 180\npart p channel 1 program 0\n"},
      {"channel 17", Kind::Style, "style s\ntempo 180\npart p channel 17 program 1\n"},
      {"drums off channel 10", Kind::Style, "style s\ntempo 180\npart d channel 9 drums\n"},
      {"program on drums", Kind::Style, "style s\ntempo 180\npart d channel 10 drums program 1\n"},
      {"part named twice", Kind::Style, std::string(kStyleHead) + "part p channel 2 program 1\n"},
      {"pattern of unknown part", Kind::Style, std::string(kStyleHead) + "pattern q groove 1-2\n"},
      {"groove range reversed", Kind::Style, std::string(kStyleHead) + "pattern p groove 9-2\n"},
      {"note outside the pattern", Kind::Style,
       std::string(kStyleHead) + "pattern p groove 1-2\nnote 16 c1 0 1 100\n"},
      {"note before a pattern", Kind::Style, std::string(kStyleHead) + "note 0 c1 0 1 100\n"},
      {"bad degree", Kind::Style,
       std::string(kStyleHead) + "pattern p groove 1-2\nnote 0 d1 0 1 100\n"},
      {"degree 0", Kind::Style,
       std::string(kStyleHead) + "pattern p groove 1-2\nnote 0 c0 0 1 100\n"},
      {"velocity 0", Kind::Style,
       std::string(kStyleHead) + "pattern p groove 1-2\nnote 0 c1 0 1 0\n"},
      {"hit on a melodic part", Kind::Style,
       std::string(kStyleHead) + "pattern p groove 1-2\nhit 36 x...............\n"},
      {"short drum grid", Kind::Style,
       "style s\ntempo 180\npart d channel 10 drums\npattern d groove 1-2\nhit 36 x...\n"},
      {"odd grid character", Kind::Style,
       "style s\ntempo 180\npart d channel 10 drums\npattern d groove 1-2\nhit 36 "
       "x......y........\n"},
      {"too many notes", Kind::Style,
       [] {
         // Four bars give 64 steps, and i % 64 keeps each note inside them, so the count of 257 is
         // the only thing wrong.
         std::string t = std::string(kStyleHead) + "pattern p groove 1-2 bars 4\n";
         for (int i = 0; i < 257; ++i)
           t += "note " + std::to_string(i % 64) + " c1 0 1 100\n";
         return t;
       }()},
      {"chord map without start", Kind::ChordMap, kMapHead},
      {"no key", Kind::ChordMap, "chord Am A 0 3 7\nstart Am\n"},
      {"bad key", Kind::ChordMap, "key H minor\n"},
      {"tones not rising", Kind::ChordMap, "key A minor\nchord x A 0 7 3\n"},
      {"tones not from the root", Kind::ChordMap, "key A minor\nchord x A 3 7\n"},
      {"chord named twice", Kind::ChordMap, std::string(kMapHead) + "chord Am C 0 4 7\n"},
      {"start unknown", Kind::ChordMap, std::string(kMapHead) + "start Dm\n"},
      {"next before start", Kind::ChordMap, std::string(kMapHead) + "next Am Am 1\n"},
      {"next to unknown", Kind::ChordMap, std::string(kMapHead) + "start Am\nnext Am Dm 1\n"},
      {"weight 0", Kind::ChordMap, std::string(kMapHead) + "start Am\nnext Am Am 0\n"},
      {"weight missing", Kind::ChordMap, std::string(kMapHead) + "start Am\nnext Am Am\n"},
      {"next twice", Kind::ChordMap,
       std::string(kMapHead) + "start Am\nnext Am Am 1\nnext Am Am 2\n"},
  };
}

// Each text goes to the parser of its kind with a fresh structure and an empty error, so nothing
// from an earlier case can decide the result.
TEST(MusicFiles, MalformedInputsAreRefusedWithALineNumberOrReason) {
  for (const Malformed& c : MalformedCases()) {
    std::string error;
    // Starts as true, so that only a parser's refusal can turn it into the expected false.
    bool ok = true;
    if (c.kind == Kind::Template) {
      TemplateData out;
      ok = ParseTemplate(c.text, out, error);
    } else if (c.kind == Kind::Style) {
      StyleData out;
      ok = ParseStyle(c.text, out, error);
    } else {
      ChordMapData out;
      ok = ParseChordMap(c.text, out, error);
    }
    EXPECT_FALSE(ok) << c.name;
    // Only the presence of a reason is checked, so messages can be reworded without touching the
    // table.
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

// The read itself must fail. An empty text would reach the parser and be refused there for a
// reason that hides the missing file.
TEST(MusicFiles, AMissingFileIsAnErrorNotAnEmptyText) {
  std::string text = "left alone";
  std::string error;
  EXPECT_FALSE(ReadMusicFile("/nonexistent/song.tpl", text, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

}  // namespace grindo
