"""The sound the game writes through SDL's disk audio driver in the
end-to-end tests: its position, levels measured by sox, samples, the start
of the music."""

import array
import os
import subprocess

from e2e_process import fail


# What the disk audio driver writes: the format the game opens its device
# with (48 kHz, two channels, 32-bit float, this machine's byte order).
AUDIO_RATE = 48000
AUDIO_CHANNELS = 2
AUDIO_FRAME_BYTES = AUDIO_CHANNELS * 4


def audio_position(path):
    """The number of sample frames the disk driver has written so far."""
    try:
        return os.path.getsize(path) // AUDIO_FRAME_BYTES
    except OSError:
        return 0


def level(audio, start_frame, seconds, highpass=None):
    """RMS of the left channel over seconds = (from, to) after start_frame,
    measured by sox, optionally above a cut-off frequency."""
    begin = start_frame / AUDIO_RATE + seconds[0]
    command = ["sox", "-t", "f32", "-r", str(AUDIO_RATE), "-c", str(AUDIO_CHANNELS), audio,
               "-n", "trim", f"{begin:.4f}", f"{seconds[1] - seconds[0]:.4f}", "remix", "1"]
    if highpass:
        command += ["highpass", str(highpass)]
    command.append("stat")
    done = subprocess.run(command, capture_output=True, text=True, timeout=30)
    for line in done.stderr.splitlines():
        if line.startswith("RMS     amplitude"):
            return float(line.split()[-1])
    fail(f"sox gave no level: {done.stderr}")


def recorded_samples(audio, seconds):
    """The first seconds of the recording as floats, both channels."""
    with open(audio, "rb") as file:
        data = file.read(int(AUDIO_RATE * seconds) * AUDIO_FRAME_BYTES)
    samples = array.array("f")
    samples.frombytes(data[:len(data) - len(data) % AUDIO_FRAME_BYTES])
    return samples


def music_start(audio):
    """The first frame of the recording that is not silent."""
    samples = recorded_samples(audio, 10)
    for index in range(0, len(samples), AUDIO_CHANNELS):
        if abs(samples[index]) > 1e-4:
            return index // AUDIO_CHANNELS
    fail("the recording is silent: no music at start-up")
