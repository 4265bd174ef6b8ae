// The music synthesizer in the browser: FluidSynth compiled to WebAssembly
// (a module of its own, music/fluidsynth.js of the site, with its own heap),
// driven from web_synthesizer.cpp through these functions. The module and the
// sound font arrive asynchronously; until both are there a synthesizer keeps
// what it was asked to play and is silent, and the game never waits for it.
// Everything runs on the page's main thread, Render in the Web Audio callback.

mergeInto(LibraryManager.library, {
  $GrindoSynth: {
    // The FluidSynth module once it runs, and whether loading it failed.
    fluid: null,
    fluidFailed: false,
    fluidLoading: false,
    // Sound fonts by URL: {bytes: Uint8Array|null, failed: bool, waiting: []}.
    fonts: {},
    synths: [null],  // by handle; 0 is no synthesizer

    // Where the site keeps the module, beside the page.
    moduleUrl: 'music/fluidsynth.js',

    // Starts loading the FluidSynth module, once.
    loadFluid: function() {
      if (GrindoSynth.fluidLoading) {
        return;
      }
      GrindoSynth.fluidLoading = true;
      var failed = function(why) {
        GrindoSynth.fluidFailed = true;
        console.warn('music: FluidSynth could not be loaded (' + why + '); the music is silent');
        GrindoSynth.settleAll();
      };
      var script = document.createElement('script');
      script.src = GrindoSynth.moduleUrl;
      script.async = true;
      script.onerror = function() { failed(GrindoSynth.moduleUrl + ' missing'); };
      script.onload = function() {
        if (typeof grindoFluidSynth != 'function') {
          failed(GrindoSynth.moduleUrl + ' is not the wrapped module');
          return;
        }
        var config = {
          print: function(text) { console.log('fluidsynth: ' + text); },
          printErr: function(text) { console.error('fluidsynth: ' + text); },
          onAbort: function(what) { failed(String(what)); },
        };
        config.onRuntimeInitialized = function() {
          GrindoSynth.fluid = config;
          GrindoSynth.quietLog(config);
          GrindoSynth.settleAll();
        };
        try {
          grindoFluidSynth(config);
        } catch (e) {
          failed(String(e));
        }
      };
      document.head.appendChild(script);
    },

    // Warnings and notes stay out of the console, errors go to it.
    quietLog: function(fl) {
      var FLUID_WARN = 2, FLUID_INFO = 3, FLUID_DBG = 4;
      [FLUID_WARN, FLUID_INFO, FLUID_DBG].forEach(function(level) {
        fl._fluid_set_log_function(level, 0, 0);
      });
    },

    // Starts fetching a sound font, once per URL.
    loadFont: function(url) {
      if (GrindoSynth.fonts[url]) {
        return;
      }
      var font = {bytes: null, failed: false};
      GrindoSynth.fonts[url] = font;
      var failed = function(why) {
        font.failed = true;
        console.warn('music: no General MIDI sound font at ' + url + ' (' + why +
                     '); the music is silent');
        GrindoSynth.settleAll();
      };
      fetch(url)
          .then(function(response) {
            if (!response.ok) {
              throw new Error('HTTP ' + response.status);
            }
            return response.arrayBuffer();
          })
          .then(function(buffer) {
            font.bytes = new Uint8Array(buffer);
            GrindoSynth.settleAll();
          })
          .catch(function(e) { failed(e.message || String(e)); });
    },

    settleAll: function() {
      GrindoSynth.synths.forEach(function(s) {
        if (s) {
          GrindoSynth.settle(s);
        }
      });
    },

    // Makes the synthesizer as soon as the module runs, and loads the font and
    // starts what was asked to play as soon as the font is there (or known to
    // be missing).
    settle: function(s) {
      var fl = GrindoSynth.fluid;
      if (fl === null || s.fontSettled) {
        return;
      }
      if (s.synth === 0 && !GrindoSynth.makeSynth(fl, s)) {
        return;
      }
      var font = GrindoSynth.fonts[s.fontUrl];
      if (font.bytes === null && !font.failed) {
        return;
      }
      s.fontSettled = true;
      if (font.bytes !== null) {
        s.fontId = GrindoSynth.loadFontInto(fl, s, font.bytes);
      }
      if (s.midi !== null) {
        GrindoSynth.startPlayer(fl, s);
      }
    },

    // The same settings as the desktop synthesizer.
    makeSynth: function(fl, s) {
      var setnum = function(name, value) {
        fl.ccall('fluid_settings_setnum', 'number', ['number', 'string', 'number'],
                 [s.settings, name, value]);
      };
      var setint = function(name, value) {
        fl.ccall('fluid_settings_setint', 'number', ['number', 'string', 'number'],
                 [s.settings, name, value]);
      };
      s.settings = fl._new_fluid_settings();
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
      fl.ccall('fluid_settings_setstr', 'number', ['number', 'string', 'string'],
               [s.settings, 'player.timing-source', 'sample']);
      s.synth = fl._new_fluid_synth(s.settings);
      if (s.synth === 0) {
        fl._delete_fluid_settings(s.settings);
        s.settings = 0;
        return false;
      }
      return true;
    },

    // FluidSynth reads the font from its own file system; the samples stay in
    // its memory, so the file goes again at once.
    loadFontInto: function(fl, s, bytes) {
      var path = '/soundfont-' + s.handle + '.sf2';
      try {
        fl.FS.writeFile(path, bytes);
      } catch (e) {
        console.warn('music: the sound font does not fit (' + e + '); the music is silent');
        return -1;
      }
      var id = fl.ccall('fluid_synth_sfload', 'number', ['number', 'string', 'number'],
                        [s.synth, path, 1]);
      fl.FS.unlink(path);
      if (id < 0) {
        console.warn('music: the sound font at ' + s.fontUrl +
                     ' is not a sound font FluidSynth reads; the music is silent');
      }
      return id;
    },

    deletePlayer: function(fl, s) {
      if (s.player !== 0) {
        fl._fluid_player_stop(s.player);
        fl._delete_fluid_player(s.player);
        s.player = 0;
      }
    },

    // A fresh player is the one clean restart: tick 0, the full pass count,
    // and no note left hanging from the pass that was cut.
    startPlayer: function(fl, s) {
      var FLUID_OK = 0, FLUID_PLAYER_TEMPO_EXTERNAL_BPM = 1;
      GrindoSynth.deletePlayer(fl, s);
      fl._fluid_synth_all_sounds_off(s.synth, -1);
      var player = fl._new_fluid_player(s.synth);
      if (player === 0) {
        return;
      }
      s.player = player;
      var copy = fl._malloc(s.midi.length);
      if (copy === 0) {
        GrindoSynth.deletePlayer(fl, s);
        return;
      }
      fl.HEAPU8.set(s.midi, copy);
      var added = fl._fluid_player_add_mem(player, copy, s.midi.length);
      fl._free(copy);  // the player keeps a copy of its own
      if (added !== FLUID_OK) {
        GrindoSynth.deletePlayer(fl, s);
        return;
      }
      fl._fluid_player_set_loop(player, s.passes);  // passes in all
      if (s.bpm > 0) {
        fl._fluid_player_set_tempo(player, FLUID_PLAYER_TEMPO_EXTERNAL_BPM, s.bpm);
      }
      fl._fluid_player_play(player);
    },

    ready: function(s) {
      return s.fontSettled && GrindoSynth.fluid !== null;
    },
  },

  // Starts loading the module and the font before the game asks for music.
  grindo_synth_prepare__deps: ['$GrindoSynth'],
  grindo_synth_prepare: function(fontUrl) {
    GrindoSynth.loadFluid();
    GrindoSynth.loadFont(UTF8ToString(fontUrl));
  },

  // A synthesizer at `rate` with the font at `fontUrl`; its handle (> 0).
  grindo_synth_create__deps: ['$GrindoSynth'],
  grindo_synth_create: function(rate, fontUrl) {
    var s = {
      handle: GrindoSynth.synths.length,
      rate: rate,
      fontUrl: UTF8ToString(fontUrl),
      settings: 0,
      synth: 0,
      player: 0,
      fontId: -1,
      fontSettled: false,
      midi: null,  // what plays (or waits to), and how
      passes: 1,
      bpm: 0,
      buffer: 0,  // the render buffer in FluidSynth's heap
      bufferFrames: 0,
    };
    GrindoSynth.synths.push(s);
    GrindoSynth.loadFluid();
    GrindoSynth.loadFont(s.fontUrl);
    if (GrindoSynth.fluidFailed) {
      s.fontSettled = true;
    }
    GrindoSynth.settle(s);
    return s.handle;
  },

  grindo_synth_destroy__deps: ['$GrindoSynth'],
  grindo_synth_destroy: function(handle) {
    var s = GrindoSynth.synths[handle];
    var fl = GrindoSynth.fluid;
    if (!s) {
      return;
    }
    GrindoSynth.synths[handle] = null;
    if (fl === null) {
      return;
    }
    GrindoSynth.deletePlayer(fl, s);
    if (s.buffer !== 0) {
      fl._free(s.buffer);
    }
    if (s.synth !== 0) {
      fl._delete_fluid_synth(s.synth);
    }
    if (s.settings !== 0) {
      fl._delete_fluid_settings(s.settings);
    }
  },

  grindo_synth_play__deps: ['$GrindoSynth'],
  grindo_synth_play: function(handle, midi, bytes, passes, bpm) {
    var s = GrindoSynth.synths[handle];
    if (!s) {
      return;
    }
    s.midi = HEAPU8.slice(midi, midi + bytes);
    s.passes = passes;
    s.bpm = bpm;
    if (GrindoSynth.ready(s) && s.synth !== 0) {
      GrindoSynth.startPlayer(GrindoSynth.fluid, s);
    }
  },

  grindo_synth_set_tempo__deps: ['$GrindoSynth'],
  grindo_synth_set_tempo: function(handle, bpm) {
    var FLUID_PLAYER_TEMPO_EXTERNAL_BPM = 1;
    var s = GrindoSynth.synths[handle];
    if (!s) {
      return;
    }
    s.bpm = bpm;  // also for a play that waits for the font
    if (s.player !== 0) {
      GrindoSynth.fluid._fluid_player_set_tempo(s.player, FLUID_PLAYER_TEMPO_EXTERNAL_BPM, bpm);
    }
  },

  grindo_synth_stop__deps: ['$GrindoSynth'],
  grindo_synth_stop: function(handle) {
    var s = GrindoSynth.synths[handle];
    if (!s) {
      return;
    }
    s.midi = null;
    if (s.synth !== 0) {
      GrindoSynth.deletePlayer(GrindoSynth.fluid, s);
      GrindoSynth.fluid._fluid_synth_all_sounds_off(s.synth, -1);
    }
  },

  // Fills `frames` interleaved stereo floats at `out`: the synthesizer's, or
  // silence while it is not there yet.
  grindo_synth_render__deps: ['$GrindoSynth'],
  grindo_synth_render: function(handle, out, frames) {
    var s = GrindoSynth.synths[handle];
    var fl = GrindoSynth.fluid;
    var floats = 2 * frames;
    if (!s || s.synth === 0 || fl === null) {
      HEAPF32.fill(0, out >> 2, (out >> 2) + floats);
      return;
    }
    if (s.bufferFrames < frames) {
      if (s.buffer !== 0) {
        fl._free(s.buffer);
      }
      s.buffer = fl._malloc(4 * floats);
      s.bufferFrames = s.buffer !== 0 ? frames : 0;
      if (s.buffer === 0) {
        HEAPF32.fill(0, out >> 2, (out >> 2) + floats);
        return;
      }
    }
    fl._fluid_synth_write_float(s.synth, frames, s.buffer, 0, 2, s.buffer, 1, 2);
    // The module's memory may have grown: its view is taken afresh.
    var from = s.buffer >> 2;
    HEAPF32.set(fl.HEAPF32.subarray(from, from + floats), out >> 2);
  },

  // Whether a piece plays, or waits for the font to play.
  grindo_synth_is_playing__deps: ['$GrindoSynth'],
  grindo_synth_is_playing: function(handle) {
    var FLUID_PLAYER_PLAYING = 1;
    var s = GrindoSynth.synths[handle];
    if (!s || s.midi === null) {
      return 0;
    }
    if (!GrindoSynth.ready(s)) {
      return GrindoSynth.fluidFailed ? 0 : 1;
    }
    return s.player !== 0 && GrindoSynth.fluid._fluid_player_get_status(s.player) ===
        FLUID_PLAYER_PLAYING ? 1 : 0;
  },

  grindo_synth_active_voices__deps: ['$GrindoSynth'],
  grindo_synth_active_voices: function(handle) {
    var s = GrindoSynth.synths[handle];
    if (!s || s.synth === 0) {
      return 0;
    }
    return GrindoSynth.fluid._fluid_synth_get_active_voice_count(s.synth);
  },

  // The font's id once loaded, -1 before and without one.
  grindo_synth_font_id__deps: ['$GrindoSynth'],
  grindo_synth_font_id: function(handle) {
    var s = GrindoSynth.synths[handle];
    return s ? s.fontId : -1;
  },
});
