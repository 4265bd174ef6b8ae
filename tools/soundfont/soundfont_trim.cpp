/*
 * Rebuilds a SoundFont 2 file in memory with only the wanted presets and the instruments and
 * samples they reach. TrimSoundFont splits the RIFF into chunks, then follows the indices from
 * presets to instruments to samples, collecting the old indices in ordered sets. Those sets become
 * maps from old to new numbers, and a second pass copies samples, instrument zones and preset
 * zones with their indices rewritten. Span and Records only point into the caller's font bytes,
 * which must stay in place until the result is built.
 */
#include "tools/soundfont/soundfont_trim.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

namespace grindo::soundfont {

namespace {

// Both generators carry an index as their amount: 41 in a preset zone names an instrument, 53 in
// an instrument zone a sample. These amounts must be renumbered when records are dropped.
constexpr uint16_t kInstrumentGenerator = 41;
constexpr uint16_t kSampleIdGenerator = 53;
constexpr uint16_t kRomSample = 0x8000;
constexpr uint32_t kSamplePadding = 46;  // zero points after each sample

struct Span {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
         (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// The chunks of a RIFF list's body by their four-character ids.
bool ReadChunks(Span body, std::map<std::string, Span>& chunks, std::string& error) {
  size_t at = 0;
  // Fewer than 8 bytes cannot hold a chunk header and are ignored. The loop also ends when a
  // missing pad byte puts `at` one past the end.
  while (at + 8 <= body.size) {
    const std::string id(reinterpret_cast<const char*>(body.data + at), 4);
    const uint32_t size = U32(body.data + at + 4);
    if (size > body.size - at - 8) {
      error = "the chunk " + id + " runs past its list";
      return false;
    }
    const uint8_t* start = body.data + at + 8;
    if (id == "LIST" && size >= 4) {
      // A list is filed under its type, such as "LIST pdta", and its span starts after those four
      // letters. A repeated id replaces the earlier entry.
      chunks["LIST " + std::string(reinterpret_cast<const char*>(start), 4)] = {start + 4,
                                                                                size - 4};
    } else {
      chunks[id] = {start, size};
    }
    // Chunks start on even offsets: a body of 5 bytes moves `at` by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return true;
}

// One of the hydra's record lists: whole records, ending in its terminal one.
struct Records {
  Span span;
  size_t width = 0;
  // Counts the terminal record too, and divides by width, so it is usable only after ReadHydra has
  // set the list.
  size_t count() const { return span.size / width; }
  const uint8_t* operator[](size_t i) const { return span.data + i * width; }
};

struct Hydra {
  Records phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
};

bool ReadHydra(const std::map<std::string, Span>& chunks, Hydra& h, std::string& error) {
  const std::pair<const char*, Records*> lists[] = {
      {"phdr", &h.phdr}, {"pbag", &h.pbag}, {"pmod", &h.pmod}, {"pgen", &h.pgen}, {"inst", &h.inst},
      {"ibag", &h.ibag}, {"imod", &h.imod}, {"igen", &h.igen}, {"shdr", &h.shdr}};
  const size_t widths[] = {38, 4, 10, 4, 22, 4, 10, 4, 46};
  for (size_t i = 0; i < std::size(lists); ++i) {
    const auto found = chunks.find(lists[i].first);
    // At least one record is required because TrimSoundFont takes count() - 1 as the number of
    // real records, which would wrap for an empty list.
    if (found == chunks.end() || found->second.size % widths[i] != 0 ||
        found->second.size < widths[i]) {
      error = std::string("the ") + lists[i].first + " list is missing or malformed";
      return false;
    }
    *lists[i].second = {found->second, widths[i]};
  }
  return true;
}

// Zones [first, last) of record i of a header list whose bag index sits at
// `offset`; false when they do not lie within the bag list.
bool ZoneRange(const Records& headers, size_t i, size_t offset, const Records& bags, size_t& first,
               size_t& last) {
  // The range ends where the next header's begins, so i must be below the terminal record. `last`
  // must itself be a valid bag, as the bag at b + 1 is read to end each zone.
  first = U16(headers[i] + offset);
  last = U16(headers[i + 1] + offset);
  return first <= last && last < bags.count();
}

// Appends a record list's chunk: id, size, records.
void AppendChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
  out.insert(out.end(), id, id + 4);
  uint8_t size[4];
  Put32(size, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), size, size + 4);
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) {
    out.push_back(0);
  }
}

std::vector<uint8_t> List(const char* type, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> list(4 + body.size());
  std::memcpy(list.data(), type, 4);
  std::copy(body.begin(), body.end(), list.begin() + 4);
  return list;
}

// Copies the zones [first, last) of a bag list with their generators and
// modulators, the generator `indexGenerator`'s amount mapped by `remap`.
struct ZoneCopy {
  std::vector<uint8_t> bags, mods, gens;
};
bool CopyZones(const Records& bags, const Records& mods, const Records& gens, size_t first,
               size_t last, uint16_t indexGenerator, const std::map<uint16_t, uint16_t>& remap,
               ZoneCopy& out) {
  for (size_t b = first; b < last; ++b) {
    const size_t g0 = U16(bags[b]), g1 = U16(bags[b + 1]);
    const size_t m0 = U16(bags[b] + 2), m1 = U16(bags[b + 1] + 2);
    // g1 and m1 must name existing records, the terminal one at the furthest. The modulator range
    // is checked only here, so a font that passed Referenced can still be refused.
    if (g0 > g1 || g1 >= gens.count() || m0 > m1 || m1 >= mods.count()) {
      return false;
    }
    uint8_t bag[4];
    // The new bag points to where its records are about to land, so it is made before they are
    // appended: with 12 generators copied so far it stores 12.
    Put16(bag, static_cast<uint32_t>(out.gens.size() / 4));
    Put16(bag + 2, static_cast<uint32_t>(out.mods.size() / 10));
    out.bags.insert(out.bags.end(), bag, bag + 4);
    out.mods.insert(out.mods.end(), mods[m0], mods[m1]);
    for (size_t g = g0; g < g1; ++g) {
      uint8_t gen[4];
      std::memcpy(gen, gens[g], 4);
      if (U16(gen) == indexGenerator) {
        // at() finds each index, because Referenced gathered the amounts from these same zones
        // before the map was made.
        Put16(gen + 2, remap.at(U16(gen + 2)));
      }
      out.gens.insert(out.gens.end(), gen, gen + 4);
    }
  }
  return true;
}

// Ends a zone copy with its terminal records.
void EndZones(ZoneCopy& copy) {
  uint8_t bag[4];
  // The terminal bag holds the totals, which closes the range of the last real zone; it must be
  // made before the zero records are added.
  Put16(bag, static_cast<uint32_t>(copy.gens.size() / 4));
  Put16(bag + 2, static_cast<uint32_t>(copy.mods.size() / 10));
  copy.bags.insert(copy.bags.end(), bag, bag + 4);
  copy.mods.insert(copy.mods.end(), 10, 0);
  copy.gens.insert(copy.gens.end(), 4, 0);
}

// The amounts of generator `oper` in zones [first, last).
bool Referenced(const Records& bags, const Records& gens, size_t first, size_t last, uint16_t oper,
                size_t limit, std::set<uint16_t>& found) {
  for (size_t b = first; b < last; ++b) {
    const size_t g0 = U16(bags[b]), g1 = U16(bags[b + 1]);
    if (g0 > g1 || g1 >= gens.count()) {
      return false;
    }
    for (size_t g = g0; g < g1; ++g) {
      if (U16(gens[g]) == oper) {
        if (U16(gens[g] + 2) >= limit) {
          return false;
        }
        found.insert(U16(gens[g] + 2));
      }
    }
  }
  return true;
}

// Gives the kept indices new numbers from 0 in ascending order: {3, 7, 9} maps 3 to 0, 7 to 1 and
// 9 to 2.
std::map<uint16_t, uint16_t> Numbered(const std::set<uint16_t>& kept) {
  std::map<uint16_t, uint16_t> remap;
  for (uint16_t index : kept) {
    // C++17 evaluates the right side first, so the size is the one before this entry is inserted.
    remap[index] = static_cast<uint16_t>(remap.size());
  }
  return remap;
}

TrimResult Refuse(const std::string& why) {
  TrimResult result;
  result.error = why;
  return result;
}

}  // namespace

TrimResult TrimSoundFont(const std::vector<uint8_t>& font, const std::vector<PresetKey>& keep) {
  if (font.size() < 12 || std::memcmp(font.data(), "RIFF", 4) != 0 ||
      std::memcmp(font.data() + 8, "sfbk", 4) != 0) {
    return Refuse("not a SoundFont 2 file (no RIFF sfbk header)");
  }
  const uint32_t riffSize = U32(font.data() + 4);
  // The form type's 4 bytes count in the RIFF size, so anything less would make riffSize - 4 wrap
  // below. Bytes after the RIFF chunk are ignored.
  if (riffSize < 4 || riffSize > font.size() - 8) {
    return Refuse("the RIFF size is past the end of the file");
  }
  std::string error;
  std::map<std::string, Span> top, info, sdta, pdta;
  if (!ReadChunks({font.data() + 12, riffSize - 4}, top, error)) {
    return Refuse(error);
  }
  // Checked before the [] lookups below, which would silently add an empty span for a missing
  // list.
  if (!top.count("LIST INFO") || !top.count("LIST sdta") || !top.count("LIST pdta")) {
    return Refuse("the INFO, sdta or pdta list is missing");
  }
  if (!ReadChunks(top["LIST sdta"], sdta, error) || !ReadChunks(top["LIST pdta"], pdta, error)) {
    return Refuse(error);
  }
  if (!sdta.count("smpl") || sdta.count("sm24")) {
    return Refuse("only 16-bit sample data (an smpl chunk, no sm24) is taken");
  }
  const Span smpl = sdta["smpl"];
  const size_t points = smpl.size / 2;
  Hydra h;
  if (!ReadHydra(pdta, h, error)) {
    return Refuse(error);
  }
  const size_t presetCount = h.phdr.count() - 1;
  const size_t instrumentCount = h.inst.count() - 1;
  const size_t sampleCount = h.shdr.count() - 1;

  // The presets asked for, in the font's order, and what they reach.
  std::vector<size_t> presets;
  std::set<uint16_t> instruments, samples;
  for (size_t p = 0; p < presetCount; ++p) {
    const PresetKey key{U16(h.phdr[p] + 22), U16(h.phdr[p] + 20)};
    if (std::find(keep.begin(), keep.end(), key) == keep.end()) {
      continue;
    }
    size_t first = 0, last = 0;
    if (!ZoneRange(h.phdr, p, 24, h.pbag, first, last) ||
        !Referenced(h.pbag, h.pgen, first, last, kInstrumentGenerator, instrumentCount,
                    instruments)) {
      return Refuse("a preset's zones point outside the font's lists");
    }
    presets.push_back(p);
  }
  for (uint16_t i : instruments) {
    size_t first = 0, last = 0;
    if (!ZoneRange(h.inst, i, 20, h.ibag, first, last) ||
        !Referenced(h.ibag, h.igen, first, last, kSampleIdGenerator, sampleCount, samples)) {
      return Refuse("an instrument's zones point outside the font's lists");
    }
  }
  // Stereo partners go with their samples.
  for (bool grew = true; grew;) {
    grew = false;
    // A copy is walked because the body inserts into `samples`. A partner added in one round is
    // examined in a later one, and the last round adds nothing, so every kept sample has had its
    // ROM flag checked.
    for (uint16_t s : std::set<uint16_t>(samples)) {
      const uint16_t link = U16(h.shdr[s] + 42);
      const uint16_t type = U16(h.shdr[s] + 44);
      if ((type & kRomSample) != 0) {
        return Refuse("ROM samples are not taken");
      }
      // Bits 2 and 4 mark the right and left half of a stereo pair; without either the link is not
      // followed.
      if ((type & 6) != 0 && link < sampleCount && samples.insert(link).second) {
        grew = true;
      }
    }
  }
  const std::map<uint16_t, uint16_t> instrumentIndex = Numbered(instruments);
  const std::map<uint16_t, uint16_t> sampleIndex = Numbered(samples);

  // Sample data and headers, each sample moved to its new place.
  std::vector<uint8_t> data, headers;
  for (uint16_t s : samples) {
    uint8_t header[46];
    std::memcpy(header, h.shdr[s], 46);
    const uint32_t start = U32(header + 20), end = U32(header + 24);
    const uint32_t loopStart = U32(header + 28), loopEnd = U32(header + 32);
    if (start > end || end > points) {
      return Refuse("a sample lies outside the sample data");
    }
    const uint32_t at = static_cast<uint32_t>(data.size() / 2);
    data.insert(data.end(), smpl.data + 2 * start, smpl.data + 2 * end);
    data.insert(data.end(), 2 * kSamplePadding, 0);
    // A sample at 1000 to 5000 with its loop at 1200 to 4900, placed at 0, gets end 4000 and loop
    // 200 to 3900; the next one starts at 4000 + 46 = 4046.
    Put32(header + 20, at);
    Put32(header + 24, at + (end - start));
    Put32(header + 28, at + (loopStart - start));
    Put32(header + 32, at + (loopEnd - start));
    const uint16_t link = U16(header + 42);
    // A partner that was not kept has no new number, so the link becomes 0.
    Put16(header + 42, sampleIndex.count(link) ? sampleIndex.at(link) : 0);
    headers.insert(headers.end(), header, header + 46);
  }
  uint8_t endOfSamples[46] = {'E', 'O', 'S'};
  headers.insert(headers.end(), endOfSamples, endOfSamples + 46);

  ZoneCopy instrumentZones, presetZones;
  std::vector<uint8_t> instrumentHeaders, presetHeaders;
  for (uint16_t i : instruments) {
    size_t first = 0, last = 0;
    // The result needs no test: the same range passed when the samples were gathered.
    ZoneRange(h.inst, i, 20, h.ibag, first, last);
    uint8_t header[22];
    std::memcpy(header, h.inst[i], 22);
    // The zones copied so far give this instrument's first bag. Two instruments of 2 and 3 zones
    // store 0 and 2, and the terminal header 5.
    Put16(header + 20, static_cast<uint32_t>(instrumentZones.bags.size() / 4));
    instrumentHeaders.insert(instrumentHeaders.end(), header, header + 22);
    if (!CopyZones(h.ibag, h.imod, h.igen, first, last, kSampleIdGenerator, sampleIndex,
                   instrumentZones)) {
      return Refuse("an instrument's zones point outside the font's lists");
    }
  }
  uint8_t endOfInstruments[22] = {'E', 'O', 'I'};
  // Taken before EndZones adds its bag, so the index names that terminal bag and closes the last
  // instrument's range.
  Put16(endOfInstruments + 20, static_cast<uint32_t>(instrumentZones.bags.size() / 4));
  instrumentHeaders.insert(instrumentHeaders.end(), endOfInstruments, endOfInstruments + 22);
  EndZones(instrumentZones);
  for (size_t p : presets) {
    size_t first = 0, last = 0;
    ZoneRange(h.phdr, p, 24, h.pbag, first, last);
    uint8_t header[38];
    std::memcpy(header, h.phdr[p], 38);
    Put16(header + 24, static_cast<uint32_t>(presetZones.bags.size() / 4));
    presetHeaders.insert(presetHeaders.end(), header, header + 38);
    if (!CopyZones(h.pbag, h.pmod, h.pgen, first, last, kInstrumentGenerator, instrumentIndex,
                   presetZones)) {
      return Refuse("a preset's zones point outside the font's lists");
    }
  }
  uint8_t endOfPresets[38] = {'E', 'O', 'P'};
  Put16(endOfPresets + 24, static_cast<uint32_t>(presetZones.bags.size() / 4));
  presetHeaders.insert(presetHeaders.end(), endOfPresets, endOfPresets + 38);
  EndZones(presetZones);

  std::vector<uint8_t> sdtaBody, pdtaBody;
  AppendChunk(sdtaBody, "smpl", data);
  const std::pair<const char*, const std::vector<uint8_t>*> hydra[] = {
      {"phdr", &presetHeaders},
      {"pbag", &presetZones.bags},
      {"pmod", &presetZones.mods},
      {"pgen", &presetZones.gens},
      {"inst", &instrumentHeaders},
      {"ibag", &instrumentZones.bags},
      {"imod", &instrumentZones.mods},
      {"igen", &instrumentZones.gens},
      {"shdr", &headers}};
  for (const auto& [id, body] : hydra) {
    AppendChunk(pdtaBody, id, *body);
  }
  const Span infoSpan = top["LIST INFO"];
  std::vector<uint8_t> body = {'s', 'f', 'b', 'k'};
  // INFO goes over unchanged; its span lacks the type, which List puts back.
  AppendChunk(body, "LIST", List("INFO", {infoSpan.data, infoSpan.data + infoSpan.size}));
  AppendChunk(body, "LIST", List("sdta", sdtaBody));
  AppendChunk(body, "LIST", List("pdta", pdtaBody));
  TrimResult result;
  AppendChunk(result.bytes, "RIFF", body);
  result.ok = true;
  result.presets = static_cast<int>(presets.size());
  result.instruments = static_cast<int>(instruments.size());
  result.samples = static_cast<int>(samples.size());
  return result;
}

}  // namespace grindo::soundfont
