/*
 * Reads a template: a run of sections, optionally closed by one ending. ParseTemplate walks the
 * split lines, has ParseSection check and fill each section, and keeps a bar total that includes
 * the ending. It fills a local TemplateData, so the caller's is replaced only when the whole text
 * is accepted.
 */
#include "audio/music/music_files.h"
#include "audio/music/music_text.h"

namespace grindo {

namespace music {
namespace {

constexpr size_t kMaxSections = 32;
constexpr int kMaxSectionBars = 64;
constexpr int kMaxTotalBars = 512;

bool ParseSection(const TextLine& line, Section& section, std::string& error) {
  const auto& w = line.words;
  // The word count is tested first, which makes w[1] to w[4] readable here and below.
  if (w.size() < 5 || w.size() > 6 || w[3] != "groove") {
    error = LineError(line, "expected: section NAME BARS groove LEVEL [fill]");
    return false;
  }
  if (!IsValidName(w[1])) {
    error = LineError(line, "bad section name");
    return false;
  }
  section.name = std::string(w[1]);
  if (!ParseBoundedInt(w[2], 1, kMaxSectionBars, section.bars)) {
    error = LineError(line, "section bars must be 1..64");
    return false;
  }
  if (!ParseBoundedInt(w[4], 1, 100, section.groove)) {
    error = LineError(line, "groove level must be 1..100");
    return false;
  }
  // A sixth word can only be "fill"; anything else there is refused.
  section.fill = w.size() == 6;
  if (section.fill && w[5] != "fill") {
    error = LineError(line, "unknown word after the groove level");
    return false;
  }
  return true;
}

}  // namespace

bool ParseTemplate(std::string_view text, TemplateData& out, std::string& error) {
  std::vector<TextLine> lines;
  if (!SplitMusicText(text, lines, error)) {
    return false;
  }
  TemplateData data;
  bool ended = false;
  int totalBars = 0;
  for (const TextLine& line : lines) {
    if (ended) {
      error = LineError(line, "nothing may follow the ending");
      return false;
    }
    if (line.words[0] == "section") {
      Section section;
      if (!ParseSection(line, section, error)) {
        return false;
      }
      if (data.sections.size() == kMaxSections) {
        error = LineError(line, "too many sections");
        return false;
      }
      totalBars += section.bars;
      data.sections.push_back(std::move(section));
    } else if (line.words[0] == "ending") {
      if (line.words.size() != 2 || !ParseBoundedInt(line.words[1], 1, 8, data.endingBars)) {
        error = LineError(line, "expected: ending BARS (1..8)");
        return false;
      }
      totalBars += data.endingBars;
      ended = true;
    } else {
      error = LineError(line, "unknown keyword");
      return false;
    }
    // Checked after each line, so the sum stays small. Eight sections of 64 bars reach 512 and
    // pass; a following "ending 1" makes 513 and fails.
    if (totalBars > kMaxTotalBars) {
      error = LineError(line, "piece longer than 512 bars");
      return false;
    }
  }
  // Also reached by a text holding nothing but an ending.
  if (data.sections.empty()) {
    error = "no section";
    return false;
  }
  out = std::move(data);
  return true;
}

}  // namespace music

}  // namespace grindo
