// The music synthesizer in the browser: FluidSynth compiled to WebAssembly
// runs on a thread of its own (music/synth-worker.js of the site, from
// web_synth_worker.js), driven from web_synthesizer.cpp through these
// functions. The commands go to it as they come; the music it renders comes
// back in blocks a little ahead of the mixer, which takes it from that queue,
// so the page's thread only copies samples. The module and the sound font
// arrive asynchronously; until both are there the music is silent, and the
// game never waits for it.

mergeInto(LibraryManager.library, {
  $GrindoSynth: {
    worker: null,
    fluidFailed: false,
    synths: [null],  // by handle; 0 is no synthesizer

    // Where the site keeps the synthesizer's thread, beside the page.
    workerUrl: 'music/synth-worker.js',
    // The music rendered or asked for ahead of the mixer, in frames (170 ms
    // at 48 kHz): enough for the mixer's pulls while the worker is late by a
    // busy moment of the machine. A tempo sent takes effect that much later;
    // a play or a stop at once.
    leadFrames: 8192,
    // Few and large: each message costs the page's thread more than copying
    // its samples.
    requestFrames: 4096,

    // The worker resolves URLs against its own, in music/: the font's is
    // given whole.
    fontUrl: function(at) {
      return new URL(UTF8ToString(at), document.baseURI).href;
    },

    post: function(message, transfer) {
      var worker = GrindoSynth.start();
      if (worker !== null) {
        worker.postMessage(message, transfer || []);
      }
    },

    // Starts the worker, once.
    start: function() {
      if (GrindoSynth.worker !== null || GrindoSynth.fluidFailed) {
        return GrindoSynth.worker;
      }
      try {
        GrindoSynth.worker = new Worker(GrindoSynth.workerUrl);
      } catch (e) {
        GrindoSynth.failed('its thread could not start: ' + e);
        return null;
      }
      // The page ends the thread with the program (the page may start another).
      if (Module.grindoPage && Module.grindoPage.ownWorker) {
        Module.grindoPage.ownWorker(GrindoSynth.worker);
      }
      GrindoSynth.worker.onmessage = GrindoSynth.receive;
      GrindoSynth.worker.onerror = function(event) {
        event.preventDefault();
        GrindoSynth.failed(GrindoSynth.workerUrl + ' missing or broken');
      };
      return GrindoSynth.worker;
    },

    failed: function(why) {
      if (!GrindoSynth.fluidFailed) {
        console.warn('music: FluidSynth could not be loaded (' + why + '); the music is silent');
      }
      GrindoSynth.fluidFailed = true;
      GrindoSynth.tell('grindo-music-failed', 'the synthesizer could not be loaded (' + why + ')');
    },

    // The page learns once whether the music came (its loading line, its
    // offline copy wait for it).
    told: false,
    tell: function(name, why) {
      if (!GrindoSynth.told) {
        GrindoSynth.told = true;
        window.dispatchEvent(new CustomEvent(name, {detail: why || ''}));
      }
    },

    receive: function(event) {
      var m = event.data;
      if (m.type === 'log') {
        console[m.level](m.text);
      } else if (m.type === 'failed') {
        GrindoSynth.fluidFailed = true;
        GrindoSynth.tell('grindo-music-failed', m.why);
      } else if (m.type === 'block') {
        var s = GrindoSynth.synths[m.handle];
        if (!s || m.generation !== s.generation) {
          return;  // rendered before the last play or stop: not this music
        }
        s.pending -= m.samples.length / 2;
        s.queue.push(m.samples);
        s.queued += m.samples.length / 2;
        s.playing = m.playing;
        s.voices = m.voices;
        s.fontId = m.fontId;
        if (m.fontId >= 0) {
          GrindoSynth.tell('grindo-music-ready');
        }
      }
    },

    // Asks for what keeps the queue its lead ahead.
    topUp: function(s) {
      while (s.queued + s.pending < GrindoSynth.leadFrames) {
        GrindoSynth.post({type: 'render', handle: s.handle, frames: GrindoSynth.requestFrames,
                          generation: s.generation});
        s.pending += GrindoSynth.requestFrames;
      }
    },

    // A play or a stop: the music rendered before it is not played. The new
    // music is asked for at the mixer's next pull, after every command of
    // the frame (a play is often followed by its tempo).
    restart: function(s) {
      ++s.generation;
      s.queue = [];
      s.queueAt = 0;
      s.queued = 0;
      s.pending = 0;
    },
  },

  // Starts loading the module and the font before the game asks for music.
  grindo_synth_prepare__deps: ['$GrindoSynth'],
  grindo_synth_prepare: function(fontUrl) {
    GrindoSynth.post({type: 'prepare', fontUrl: GrindoSynth.fontUrl(fontUrl)});
  },

  // A synthesizer at `rate` with the font at `fontUrl`; its handle (> 0).
  grindo_synth_create__deps: ['$GrindoSynth'],
  grindo_synth_create: function(rate, fontUrl) {
    var s = {
      handle: GrindoSynth.synths.length,
      generation: 0,
      queue: [],     // rendered blocks, the first read from queueAt (floats)
      queueAt: 0,
      queued: 0,     // frames in the queue
      pending: 0,    // frames asked for and not yet come
      asked: false,  // a piece was asked to play and not stopped
      playing: false,
      voices: 0,
      fontId: -1,
    };
    GrindoSynth.synths.push(s);
    GrindoSynth.post({type: 'create', handle: s.handle, rate: rate,
                      fontUrl: GrindoSynth.fontUrl(fontUrl)});
    return s.handle;
  },

  grindo_synth_destroy__deps: ['$GrindoSynth'],
  grindo_synth_destroy: function(handle) {
    if (GrindoSynth.synths[handle]) {
      GrindoSynth.synths[handle] = null;
      GrindoSynth.post({type: 'destroy', handle: handle});
    }
  },

  grindo_synth_play__deps: ['$GrindoSynth'],
  grindo_synth_play: function(handle, midi, bytes, passes, bpm) {
    var s = GrindoSynth.synths[handle];
    if (!s) {
      return;
    }
    var copy = HEAPU8.slice(midi, midi + bytes);
    GrindoSynth.post({type: 'play', handle: handle, midi: copy, passes: passes, bpm: bpm},
                     [copy.buffer]);
    s.asked = true;
    s.playing = !GrindoSynth.fluidFailed;
    GrindoSynth.restart(s);
  },

  grindo_synth_set_tempo__deps: ['$GrindoSynth'],
  grindo_synth_set_tempo: function(handle, bpm) {
    if (GrindoSynth.synths[handle]) {
      GrindoSynth.post({type: 'tempo', handle: handle, bpm: bpm});
    }
  },

  grindo_synth_stop__deps: ['$GrindoSynth'],
  grindo_synth_stop: function(handle) {
    var s = GrindoSynth.synths[handle];
    if (!s) {
      return;
    }
    GrindoSynth.post({type: 'stop', handle: handle});
    s.asked = false;
    s.playing = false;
    GrindoSynth.restart(s);
  },

  // Fills `frames` interleaved stereo floats at `out` from the rendered
  // queue; what has not come yet is silence.
  grindo_synth_render__deps: ['$GrindoSynth'],
  grindo_synth_render: function(handle, out, frames) {
    var s = GrindoSynth.synths[handle];
    var at = out >> 2;
    var end = at + 2 * frames;
    if (s) {
      while (at < end && s.queue.length > 0) {
        var block = s.queue[0];
        var take = Math.min(end - at, block.length - s.queueAt);
        HEAPF32.set(block.subarray(s.queueAt, s.queueAt + take), at);
        at += take;
        s.queueAt += take;
        s.queued -= take / 2;
        if (s.queueAt === block.length) {
          s.queue.shift();
          s.queueAt = 0;
        }
      }
      GrindoSynth.topUp(s);
    }
    HEAPF32.fill(0, at, end);
  },

  // Whether a piece plays, or waits for the font to play.
  grindo_synth_is_playing__deps: ['$GrindoSynth'],
  grindo_synth_is_playing: function(handle) {
    var s = GrindoSynth.synths[handle];
    return s && s.asked && s.playing && !GrindoSynth.fluidFailed ? 1 : 0;
  },

  grindo_synth_active_voices__deps: ['$GrindoSynth'],
  grindo_synth_active_voices: function(handle) {
    var s = GrindoSynth.synths[handle];
    return s ? s.voices : 0;
  },

  // The font's id once loaded, -1 before and without one.
  grindo_synth_font_id__deps: ['$GrindoSynth'],
  grindo_synth_font_id: function(handle) {
    var s = GrindoSynth.synths[handle];
    return s ? s.fontId : -1;
  },
});
