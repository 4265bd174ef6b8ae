#pragma once

#include <cstddef>
#include <cstdint>

namespace grindo {

// The music performance: the synthesizer that plays a standard MIDI file into
// the output device (see audio_output.h), with an outside tempo, a number of
// passes and a stop. The piece itself is composed above this layer.
//
// Results: an operation that can fail answers true on success; one that makes
// an object returns it, or null on failure.
namespace platform {

struct MusicPerformance;

// One play request: the file, how many passes in all, and whose tempo counts.
struct MidiPlay {
  const std::uint8_t* file = nullptr;  // a standard MIDI file
  std::size_t bytes = 0;
  int passes = 1;
  // False: the file's own tempo track sets the tempo. True: the tempo last
  // sent holds, or fallbackTempo until one was sent.
  bool outsideTempo = false;
  double fallbackTempo = 120;
};

[[nodiscard]] MusicPerformance* CreateMusicPerformance();

// Makes the performance's own synthesizer and output.
bool PerformanceInit(MusicPerformance* performance);
// Instruments are fetched as the pieces need them (our synthesizer holds the
// whole sound font, so this only asks).
bool PerformanceSetAutoDownload(MusicPerformance* performance, bool on);
// Uses the default output port, the synthesizer.
bool PerformanceAddPort(MusicPerformance* performance);

// Plays the file from its beginning as the one primary piece, replacing the
// one that played, at once.
bool PerformancePlaySegment(MusicPerformance* performance, const MidiPlay& play);
// The tempo in beats per minute from now on; a tempo the player cannot keep
// (outside 1..1000) is refused and the tempo stays.
bool PerformanceSendTempo(MusicPerformance* performance, double bpm);
// Everything stops at once.
bool PerformanceStop(MusicPerformance* performance);
// Lets go of the synthesizer and the output.
bool PerformanceCloseDown(MusicPerformance* performance);

void Release(MusicPerformance* performance);

}  // namespace platform

}  // namespace grindo
