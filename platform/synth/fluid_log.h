#pragma once

// FluidSynth's messages: its errors go to standard error as "fluidsynth: ...",
// its warnings and chatter nowhere; its DLS loader's GLib messages the way
// GLib writes them. While the synthesizer is made ahead of the music step they
// are held back, so that nothing of that load is seen before the step that
// asked for the music, or at all when the start-up ends before it.
namespace grindo::platform::synth::fluid_log {

// Installs our log functions in FluidSynth; again does nothing.
void Install();

// From now on the messages are kept in order instead of written. Release or
// Discard only once the load that may speak has ended.
void Hold();

// Writes what was kept, in order; later errors are written at once.
void Release();

// Forgets what was kept; later errors are written at once.
void Discard();

}  // namespace grindo::platform::synth::fluid_log
