/*
 * Serialises a finished piece as a single-track standard MIDI file. Tempo, part set-up and notes
 * first become events at absolute ticks, which are sorted and then written with the distance from
 * the previous event in front of each. The track is built before the file header because its chunk
 * must state its length in bytes.
 */
#include "audio/music/composer.h"

#include <algorithm>
#include <array>

namespace grindo {

namespace music {
namespace {

struct MidiEvent {
  int tick = 0;
  int order = 0;  // at one tick: set-up first, then note-offs, then note-ons
  // Six bytes hold the longest event built here, the tempo event; Event does not check the bound,
  // so a longer one needs a larger array.
  std::array<uint8_t, 6> bytes{};
  int size = 0;
};

MidiEvent Event(int tick, int order, std::initializer_list<uint8_t> bytes) {
  MidiEvent event;
  event.tick = tick;
  event.order = order;
  for (uint8_t b : bytes) {
    event.bytes[static_cast<size_t>(event.size++)] = b;
  }
  return event;
}

// Seven bits per byte, highest group first, with the top bit set on all but the last: 480 splits
// into 3 and 0x60 and is written 0x83 0x60. Zero still writes one byte.
void PutVarLength(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = value & 0x7f;
    value >>= 7;
  } while (value != 0);
  while (count > 1) {
    out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
  }
  out.push_back(groups[0]);
}

// Writes the lowest `bytes` bytes of the value, highest first: 480 in two bytes is 0x01 0xe0.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

uint8_t Status(int kind, int channel) {
  return static_cast<uint8_t>(kind | (channel & 0x0f));
}

void AddPartSetup(const Part& part, std::vector<MidiEvent>& events) {
  if (!part.drums) {
    events.push_back(Event(0, 0, {Status(0xc0, part.channel), static_cast<uint8_t>(part.program)}));
  }
  events.push_back(Event(0, 0, {Status(0xb0, part.channel), 7, static_cast<uint8_t>(part.volume)}));
  events.push_back(Event(0, 0, {Status(0xb0, part.channel), 91, 24}));  // a little reverb
  events.push_back(Event(0, 0, {Status(0xb0, part.channel), 93, 0}));   // no chorus
}

std::vector<MidiEvent> CollectEvents(const Piece& piece) {
  std::vector<MidiEvent> events;
  // At 120 beats per minute this is 500000, stored as 07 a1 20. The tempo must not be zero, and
  // below 4 the result no longer fits the event's three bytes.
  uint32_t microsPerQuarter = 60000000u / static_cast<uint32_t>(piece.tempo);
  events.push_back(
      Event(0, 0,
            {0xff, 0x51, 0x03, static_cast<uint8_t>(microsPerQuarter >> 16),
             static_cast<uint8_t>(microsPerQuarter >> 8), static_cast<uint8_t>(microsPerQuarter)}));
  for (const Part& part : piece.parts) {
    AddPartSetup(part, events);
  }
  for (const ComposedNote& note : piece.notes) {
    uint8_t key = static_cast<uint8_t>(note.key);
    events.push_back(Event(note.startTick, 2,
                           {Status(0x90, note.channel), key, static_cast<uint8_t>(note.velocity)}));
    events.push_back(
        Event(note.startTick + note.lengthTicks, 1, {Status(0x80, note.channel), key, 0}));
  }
  // Note-offs go before note-ons at the same tick, or the end of one note would silence a repeat
  // of its key starting there. Stability keeps the set-up events in the order they were added.
  std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  return events;
}

}  // namespace

std::vector<uint8_t> WriteMidiFile(const Piece& piece) {
  std::vector<uint8_t> track;
  int lastTick = 0;
  for (const MidiEvent& event : CollectEvents(piece)) {
    PutVarLength(track, static_cast<uint32_t>(event.tick - lastTick));
    track.insert(track.end(), event.bytes.begin(), event.bytes.begin() + event.size);
    lastTick = event.tick;
  }
  // The end marker waits out any silence after the last event, so the track lasts as long as the
  // piece.
  PutVarLength(track, static_cast<uint32_t>(std::max(0, piece.lengthTicks - lastTick)));
  track.insert(track.end(), {0xff, 0x2f, 0x00});

  std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
  PutBigEndian(file, 6, 4);
  PutBigEndian(file, 0, 2);  // one track
  PutBigEndian(file, 1, 2);
  PutBigEndian(file, kTicksPerQuarter, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  PutBigEndian(file, static_cast<uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

}  // namespace music

}  // namespace grindo
