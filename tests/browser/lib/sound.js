'use strict';
// Sound as the tests compare it: the loudness envelope of a stereo signal in
// 10 ms windows, which does not depend on the sample rate, and the lag at
// which two envelopes agree best.
const fs = require('fs');

const kWindowSeconds = 0.01;

// Interleaved stereo floats at `rate` -> RMS of each 10 ms window.
function envelope(interleaved, rate) {
  const window = Math.round(rate * kWindowSeconds);
  const frames = Math.floor(interleaved.length / 2);
  const out = [];
  for (let start = 0; start + window <= frames; start += window) {
    let squares = 0;
    for (let i = start; i < start + window; ++i) {
      const l = interleaved[2 * i];
      const r = interleaved[2 * i + 1];
      squares += l * l + r * r;
    }
    out.push(Math.sqrt(squares / (2 * window)));
  }
  return out;
}

// A 16-bit PCM stereo WAV file -> {rate, samples: Float32Array interleaved}.
function readWav(path) {
  const bytes = fs.readFileSync(path);
  if (bytes.toString('latin1', 0, 4) !== 'RIFF' || bytes.toString('latin1', 8, 12) !== 'WAVE') {
    throw new Error(path + ' is not a WAV file');
  }
  let rate = 0;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString('latin1', at, at + 4);
    const size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') {
      if (bytes.readUInt16LE(at + 8) !== 1 || bytes.readUInt16LE(at + 10) !== 2 ||
          bytes.readUInt16LE(at + 22) !== 16) {
        throw new Error(path + ': not 16-bit PCM stereo');
      }
      rate = bytes.readUInt32LE(at + 12);
    } else if (id === 'data') {
      const count = Math.floor(Math.min(size, bytes.length - at - 8) / 2);
      const samples = new Float32Array(count);
      for (let i = 0; i < count; ++i) {
        samples[i] = bytes.readInt16LE(at + 8 + 2 * i) / 32768;
      }
      return {rate, samples};
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(path + ': no sound data');
}

function pearson(a, b) {
  const n = Math.min(a.length, b.length);
  let ma = 0, mb = 0;
  for (let i = 0; i < n; ++i) {
    ma += a[i];
    mb += b[i];
  }
  ma /= n;
  mb /= n;
  let ab = 0, aa = 0, bb = 0;
  for (let i = 0; i < n; ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return aa > 0 && bb > 0 ? ab / Math.sqrt(aa * bb) : 0;
}

// Where in `reference` the envelope `part` fits best: {lag (windows),
// correlation}, for lags 0..reference.length - part.length.
function bestLag(reference, part) {
  let best = {lag: -1, correlation: -2};
  for (let lag = 0; lag + part.length <= reference.length; ++lag) {
    const c = pearson(reference.slice(lag, lag + part.length), part);
    if (c > best.correlation) {
      best = {lag, correlation: c};
    }
  }
  return best;
}

function rms(values) {
  let squares = 0;
  for (const v of values) {
    squares += v * v;
  }
  return values.length > 0 ? Math.sqrt(squares / values.length) : 0;
}

module.exports = {envelope, readWav, bestLag, pearson, rms, kWindowSeconds};
