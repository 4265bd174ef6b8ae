'use strict';
// The desktop's side, the oracles the page is compared with: the replay
// tool's pictures of a script and trace of a shared link, the shared link's
// codec, the command line's messages and the music renderer's tune, all from
// the desktop tree `native`; their files go to `scratch`.
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

const {envelope, readWav} = require('./sound.js');

function run(command, args, what) {
  const result = childProcess.spawnSync(command, args, {encoding: 'utf8', timeout: 120000,
                                                        maxBuffer: 64 << 20});
  if (result.error) {
    throw new Error(`${what}: ${result.error.message}`);
  }
  return result;
}

function desktopOracles(native, scratch) {
  const tool = (name) => path.join(native, 'bin', name);
  let musicEnvelope = null;
  return {
    // The replay tool's trace and pictures of a script: frame index -> PNG path.
    replayFrames(script, name) {
      const folder = path.join(scratch, name);
      fs.mkdirSync(folder, {recursive: true});
      const scriptPath = path.join(folder, 'session.script');
      fs.writeFileSync(scriptPath, script);
      const result = run(tool('grindo-replay'), ['--frames', folder, scriptPath], 'grindo-replay');
      if (result.status !== 0) {
        throw new Error(`grindo-replay failed (${result.status}): ${result.stderr}`);
      }
      return {
        trace: result.stdout.trim().split('\n').filter((l) => l).map((l) => JSON.parse(l)),
        frame: (index) => path.join(folder, `frame-${String(index).padStart(6, '0')}.png`),
      };
    },

    // The trace of a shared game's link (grindo-replay --link): {status, trace, stderr}.
    replayLink(link) {
      const result = run(tool('grindo-replay'), ['--link', link], 'grindo-replay');
      return {
        status: result.status,
        stderr: result.stderr,
        trace: result.stdout.trim().split('\n').filter((l) => l).map((l) => JSON.parse(l)),
      };
    },

    // The fragment (#replay=...) of a script shared by the desktop's codec.
    shareFragment(scriptPath) {
      const result = run(tool('make_share_link'), [scriptPath], 'make_share_link');
      if (result.status !== 0) {
        throw new Error(`make_share_link failed (${result.status}): ${result.stderr}`);
      }
      return result.stdout.trim();
    },

    // The command line's own message for an argument: its first line.
    commandLineMessage(argument) {
      const result = run(tool('grindo-molax'), [argument], 'grindo-molax');
      return (result.stderr || '').split('\n')[0];
    },

    // The envelope of the music renderer's first 30 s of the tune, made once.
    music() {
      if (musicEnvelope === null) {
        const wav = path.join(scratch, 'native-music.wav');
        const result = run(tool('music_render_wav'), [wav, '30', '180'], 'music_render_wav');
        if (result.status !== 0) {
          throw new Error(`music_render_wav failed: ${result.stderr}`);
        }
        const {rate, samples} = readWav(wav);
        musicEnvelope = envelope(samples, rate);
      }
      return musicEnvelope;
    },
  };
}

module.exports = {desktopOracles};
