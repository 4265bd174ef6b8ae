// The music synthesizer's own thread in the browser (music/synth-worker.js of
// the site): FluidSynth compiled to WebAssembly (fluidsynth.js beside this
// file) renders here, off the page's thread, and web_synthesizer.js on the
// page sends the commands and takes the rendered blocks. The module and the
// sound font arrive asynchronously; until both are there a synthesizer keeps
// what it was asked to play and renders silence.
//
// Messages from the page, in order:
//   {type: 'prepare', fontUrl}
//   {type: 'create', handle, rate, fontUrl}      {type: 'destroy', handle}
//   {type: 'play', handle, midi, passes, bpm}    {type: 'tempo', handle, bpm}
//   {type: 'stop', handle}
//   {type: 'render', handle, frames, generation}
// and to it: {type: 'block', handle, generation, samples, playing, voices,
// fontId} (interleaved stereo floats), {type: 'failed'}, {type: 'log', level,
// text}.
'use strict';

const FLUID_OK = 0;
const FLUID_PLAYER_PLAYING = 1;
const FLUID_PLAYER_TEMPO_EXTERNAL_BPM = 1;

let fluid = null;          // the module once it runs
let fluidFailed = false;
let fluidLoading = false;
const fonts = {};          // by URL: {bytes: Uint8Array|null, failed: bool}
const synths = {};         // by handle

function log(level, text) {
  self.postMessage({type: 'log', level: level, text: text});
}

// The page tells the player, once, that the music will not come.
function fontFailed(why) {
  self.postMessage({type: 'failed', why: why});
}

function loadFluid() {
  if (fluidLoading) {
    return;
  }
  fluidLoading = true;
  const failed = function(why) {
    fluidFailed = true;
    log('warn', 'music: FluidSynth could not be loaded (' + why + '); the music is silent');
    self.postMessage({type: 'failed', why: 'the synthesizer could not be loaded (' + why + ')'});
  };
  moduleScript().then(function(url) {
    try {
      importScripts(url);
    } catch (e) {
      failed('music/fluidsynth.js missing');
      return;
    }
    startFluid(failed);
  });
}

// The module's script: its compressed copy (scripts/web-pack.sh, a third
// of the bytes), decompressed here where the browser can, else the plain
// file.
function moduleScript() {
  if (typeof DecompressionStream !== 'function') {
    return Promise.resolve('fluidsynth.js');
  }
  return fetch('fluidsynth.js.gz').then(function(response) {
    if (!response.ok) {
      throw new Error('HTTP ' + response.status);
    }
    return response.arrayBuffer();
  }).then(function(buffer) {
    const bytes = new Uint8Array(buffer);
    if (bytes.length < 2 || bytes[0] !== 0x1f || bytes[1] !== 0x8b) {
      return buffer;  // the server's own encoding, decompressed already
    }
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }).then(function(script) {
    return URL.createObjectURL(new Blob([script], {type: 'text/javascript'}));
  }).catch(function() {
    return 'fluidsynth.js';
  });
}

function startFluid(failed) {
  if (typeof grindoFluidSynth != 'function') {
    failed('music/fluidsynth.js is not the wrapped module');
    return;
  }
  const config = {
    print: function(text) { log('log', 'fluidsynth: ' + text); },
    printErr: function(text) { log('error', 'fluidsynth: ' + text); },
    onAbort: function(what) { failed(String(what)); },
  };
  config.onRuntimeInitialized = function() {
    fluid = config;
    // Warnings and notes stay out of the console, errors go to it.
    const FLUID_WARN = 2, FLUID_INFO = 3, FLUID_DBG = 4;
    [FLUID_WARN, FLUID_INFO, FLUID_DBG].forEach(function(level) {
      fluid._fluid_set_log_function(level, 0, 0);
    });
    settleAll();
  };
  try {
    grindoFluidSynth(config);
  } catch (e) {
    failed(String(e));
  }
}

function loadFont(url) {
  if (fonts[url]) {
    return;
  }
  const font = {bytes: null, failed: false};
  fonts[url] = font;
  fetch(url)
      .then(function(response) {
        if (!response.ok) {
          throw new Error('HTTP ' + response.status);
        }
        return response.arrayBuffer();
      })
      .then(function(buffer) {
        font.bytes = new Uint8Array(buffer);
        settleAll();
      })
      .catch(function(e) {
        font.failed = true;
        log('warn', 'music: no General MIDI sound font at ' + url + ' (' +
                        (e.message || String(e)) + '); the music is silent');
        fontFailed('the sound font ' + new URL(url).pathname.replace(/^.*\//, 'soundfont/') +
                   ' could not be loaded (' + (e.message || String(e)) + ')');
        settleAll();
      });
}

function settleAll() {
  for (const handle in synths) {
    settle(synths[handle]);
  }
}

// Makes the synthesizer as soon as the module runs, and loads the font and
// starts what was asked to play as soon as the font is there (or known to be
// missing).
function settle(s) {
  if (fluid === null || s.fontSettled) {
    return;
  }
  if (s.synth === 0 && !makeSynth(s)) {
    return;
  }
  const font = fonts[s.fontUrl];
  if (font.bytes === null && !font.failed) {
    return;
  }
  s.fontSettled = true;
  if (font.bytes !== null) {
    s.fontId = loadFontInto(s, font.bytes);
  }
  if (s.midi !== null) {
    startPlayer(s);
  }
}

// The same settings as the desktop synthesizer.
function makeSynth(s) {
  const setnum = function(name, value) {
    fluid.ccall('fluid_settings_setnum', 'number', ['number', 'string', 'number'],
                [s.settings, name, value]);
  };
  const setint = function(name, value) {
    fluid.ccall('fluid_settings_setint', 'number', ['number', 'string', 'number'],
                [s.settings, name, value]);
  };
  s.settings = fluid._new_fluid_settings();
  if (s.settings === 0) {
    return false;
  }
  setnum('synth.sample-rate', s.rate);
  // Light enough to render a busy bar at 300 beats per minute in real time.
  setint('synth.polyphony', 64);
  setint('synth.cpu-cores', 1);
  setint('synth.reverb.active', 1);
  setnum('synth.reverb.room-size', 0.35);
  setnum('synth.reverb.level', 0.4);
  setint('synth.chorus.active', 0);
  // The music sits under the effects: its peaks stay near -8 dBFS.
  setnum('synth.gain', 0.28);
  // The player's clock is the samples we render.
  fluid.ccall('fluid_settings_setstr', 'number', ['number', 'string', 'string'],
              [s.settings, 'player.timing-source', 'sample']);
  s.synth = fluid._new_fluid_synth(s.settings);
  if (s.synth === 0) {
    fluid._delete_fluid_settings(s.settings);
    s.settings = 0;
    return false;
  }
  return true;
}

// FluidSynth reads the font from its own file system; the samples stay in its
// memory, so the file goes again at once.
function loadFontInto(s, bytes) {
  const path = '/soundfont-' + s.handle + '.sf2';
  try {
    fluid.FS.writeFile(path, bytes);
  } catch (e) {
    log('warn', 'music: the sound font does not fit (' + e + '); the music is silent');
    fontFailed('the sound font does not fit in memory');
    return -1;
  }
  const id = fluid.ccall('fluid_synth_sfload', 'number', ['number', 'string', 'number'],
                         [s.synth, path, 1]);
  fluid.FS.unlink(path);
  if (id < 0) {
    log('warn', 'music: the sound font at ' + s.fontUrl +
                    ' is not a sound font FluidSynth reads; the music is silent');
    fontFailed('the sound font is damaged');
  }
  return id;
}

function deletePlayer(s) {
  if (s.player !== 0) {
    fluid._fluid_player_stop(s.player);
    fluid._delete_fluid_player(s.player);
    s.player = 0;
  }
}

// A fresh player is the one clean restart: tick 0, the full pass count, and
// no note left hanging from the pass that was cut.
function startPlayer(s) {
  deletePlayer(s);
  fluid._fluid_synth_all_sounds_off(s.synth, -1);
  const player = fluid._new_fluid_player(s.synth);
  if (player === 0) {
    return;
  }
  s.player = player;
  const copy = fluid._malloc(s.midi.length);
  if (copy === 0) {
    deletePlayer(s);
    return;
  }
  fluid.HEAPU8.set(s.midi, copy);
  const added = fluid._fluid_player_add_mem(player, copy, s.midi.length);
  fluid._free(copy);  // the player keeps a copy of its own
  if (added !== FLUID_OK) {
    deletePlayer(s);
    return;
  }
  fluid._fluid_player_set_loop(player, s.passes);  // passes in all
  if (s.bpm > 0) {
    fluid._fluid_player_set_tempo(player, FLUID_PLAYER_TEMPO_EXTERNAL_BPM, s.bpm);
  }
  fluid._fluid_player_play(player);
}

function ready(s) {
  return s.fontSettled && fluid !== null;
}

function isPlaying(s) {
  if (s.midi === null) {
    return false;
  }
  if (!ready(s)) {
    return !fluidFailed;
  }
  return s.player !== 0 && fluid._fluid_player_get_status(s.player) === FLUID_PLAYER_PLAYING;
}

// `frames` frames of interleaved stereo: the synthesizer's, or silence while
// it is not there yet.
function render(s, frames) {
  const samples = new Float32Array(2 * frames);
  if (s.synth === 0 || fluid === null) {
    return samples;
  }
  if (s.bufferFrames < frames) {
    if (s.buffer !== 0) {
      fluid._free(s.buffer);
    }
    s.buffer = fluid._malloc(4 * samples.length);
    s.bufferFrames = s.buffer !== 0 ? frames : 0;
    if (s.buffer === 0) {
      return samples;
    }
  }
  fluid._fluid_synth_write_float(s.synth, frames, s.buffer, 0, 2, s.buffer, 1, 2);
  // The module's memory may have grown: its view is taken afresh.
  const from = s.buffer >> 2;
  samples.set(fluid.HEAPF32.subarray(from, from + samples.length));
  return samples;
}

const commands = {
  prepare: function(m) {
    loadFluid();
    loadFont(m.fontUrl);
  },
  create: function(m) {
    const s = {
      handle: m.handle,
      rate: m.rate,
      fontUrl: m.fontUrl,
      settings: 0,
      synth: 0,
      player: 0,
      fontId: -1,
      fontSettled: fluidFailed,
      midi: null,  // what plays (or waits to), and how
      passes: 1,
      bpm: 0,
      buffer: 0,  // the render buffer in FluidSynth's heap
      bufferFrames: 0,
    };
    synths[m.handle] = s;
    loadFluid();
    loadFont(s.fontUrl);
    settle(s);
  },
  destroy: function(m) {
    const s = synths[m.handle];
    if (!s) {
      return;
    }
    delete synths[m.handle];
    if (fluid === null) {
      return;
    }
    deletePlayer(s);
    if (s.buffer !== 0) {
      fluid._free(s.buffer);
    }
    if (s.synth !== 0) {
      fluid._delete_fluid_synth(s.synth);
    }
    if (s.settings !== 0) {
      fluid._delete_fluid_settings(s.settings);
    }
  },
  play: function(m, s) {
    s.midi = m.midi;
    s.passes = m.passes;
    s.bpm = m.bpm;
    if (ready(s) && s.synth !== 0) {
      startPlayer(s);
    }
  },
  tempo: function(m, s) {
    s.bpm = m.bpm;  // also for a play that waits for the font
    if (s.player !== 0) {
      fluid._fluid_player_set_tempo(s.player, FLUID_PLAYER_TEMPO_EXTERNAL_BPM, m.bpm);
    }
  },
  stop: function(m, s) {
    s.midi = null;
    if (s.synth !== 0) {
      deletePlayer(s);
      fluid._fluid_synth_all_sounds_off(s.synth, -1);
    }
  },
  render: function(m, s) {
    const samples = render(s, m.frames);
    self.postMessage({
      type: 'block',
      handle: s.handle,
      generation: m.generation,
      samples: samples,
      playing: isPlaying(s),
      voices: s.synth !== 0 ? fluid._fluid_synth_get_active_voice_count(s.synth) : 0,
      fontId: s.fontId,
    }, [samples.buffer]);
  },
};

self.onmessage = function(event) {
  const m = event.data;
  const command = commands[m.type];
  if (!command) {
    return;
  }
  const s = synths[m.handle];
  if (m.type !== 'prepare' && m.type !== 'create' && m.type !== 'destroy' && !s) {
    return;
  }
  command(m, s);
};
