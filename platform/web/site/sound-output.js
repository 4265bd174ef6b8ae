'use strict';
// The page's sound output: the browser's Web Audio output over the program's
// mixer, which it pulls (grindo-page.js makes it with the page's state, and
// `hooks`: showNotice(kind, text) and noteMusicLoading()).
window.grindoSoundOutput = function(page, hooks) {
  const soundRate = 48000;
  const soundBlock = 1024;

  // The program's device opens at once at a fixed rate; the browser's
  // output is made at the player's first gesture (browsers start sound only
  // within a user activation: a key press, a click, the end of a tap, not a
  // touch's start), until which the mixer's blocks are pulled and dropped.
  function openSound() {
    page.soundOpen = true;
    if (page.sound !== null && page.sound.context.state === 'suspended' &&
        document.visibilityState !== 'hidden') {
      page.sound.context.resume().then(noteSoundState, noteSoundState);
    }
    return soundRate;
  }

  // The browser's output outlives the program: kept (suspended) for the
  // next start in this page, where the sound is then still allowed.
  function closeSound() {
    page.soundOpen = false;
    if (page.sound !== null && page.sound.context.state === 'running') {
      page.sound.context.suspend();
    }
    page.rmsBlocks = [];
  }

  function mixInto(left, right, frames) {
    const at = page.soundOpen && !page.ended ? Module._grindo_web_mix(frames) : 0;
    if (at === 0) {
      left.fill(0);
      right.fill(0);
      return 0;
    }
    if (window.grindoMute && window.grindoMute.muted()) {
      left.fill(0);
      right.fill(0);
      return 0;
    }
    const samples = Module.HEAPF32.subarray(at >> 2, (at >> 2) + 2 * frames);
    let squares = 0;
    for (let i = 0; i < frames; ++i) {
      const l = samples[2 * i];
      const r = samples[2 * i + 1];
      left[i] = l;
      right[i] = r;
      squares += l * l + r * r;
    }
    return squares;
  }

  function soundRunning() {
    return page.sound !== null && page.sound.context.state === 'running';
  }

  function noteBlock(squares, frames) {
    page.rmsBlocks.push([squares, 2 * frames]);
    let kept = 0;
    for (const block of page.rmsBlocks) {
      kept += block[1] / 2;
    }
    while (kept - page.rmsBlocks[0][1] / 2 >= soundRate) {
      kept -= page.rmsBlocks.shift()[1] / 2;
    }
  }

  // The output on the audio thread (sound-worklet.js), fed from here with
  // mixed blocks kept `workletLead` frames ahead of what it has played, at
  // each refresh and every few milliseconds between: a page thread busy for
  // less than that lead starves nothing. What the output played is read
  // from the context's clock; had it run dry, the feeding goes on from now.
  const workletBlock = 512;
  const workletLead = 4096;
  function feedWorklet() {
    const sound = page.sound;
    if (sound === null || !sound.feeding || sound.context.state !== 'running') {
      return;
    }
    const played = Math.round((sound.context.currentTime - sound.startTime) * soundRate);
    if (sound.produced < played) {
      sound.produced = played;
    }
    while (sound.produced - played < workletLead) {
      const block = new Float32Array(2 * workletBlock);
      const at = page.soundOpen && !page.ended ? Module._grindo_web_mix(workletBlock) : 0;
      let squares = 0;
      if (at !== 0 && !(window.grindoMute && window.grindoMute.muted())) {
        block.set(Module.HEAPF32.subarray(at >> 2, (at >> 2) + 2 * workletBlock));
        for (let i = 0; i < block.length; ++i) {
          squares += block[i] * block[i];
        }
      }
      noteBlock(squares, workletBlock);
      sound.node.port.postMessage(block, [block.buffer]);
      sound.produced += workletBlock;
    }
  }
  setInterval(feedWorklet, 10);

  // Where the browser has no AudioWorklet (a page not served securely), a
  // ScriptProcessorNode pulls the mixer on the page's thread.
  function pullOnPageThread(context) {
    const node = context.createScriptProcessor(soundBlock, 0, 2);
    node.onaudioprocess = function(event) {
      const out = event.outputBuffer;
      noteBlock(mixInto(out.getChannelData(0), out.getChannelData(1), out.length), out.length);
    };
    node.connect(context.destination);
    page.sound.node = node;
  }

  function startOutput(context) {
    page.sound = {context: context, node: null, feeding: false, startTime: 0, produced: 0};
    if (!context.audioWorklet || typeof AudioWorkletNode !== 'function') {
      console.warn('grindo-molax: no AudioWorklet here; the sound is mixed on the page\'s ' +
                   'thread and may break up while it is busy');
      pullOnPageThread(context);
      return;
    }
    context.audioWorklet.addModule('sound-worklet.js').then(function() {
      if (page.sound === null || page.sound.context !== context) {
        return;  // closed meanwhile
      }
      const node = new AudioWorkletNode(context, 'grindo-output',
                                        {numberOfInputs: 0, outputChannelCount: [2]});
      node.connect(context.destination);
      page.sound.node = node;
      page.sound.startTime = context.currentTime;
      page.sound.feeding = true;
      feedWorklet();
    }, function(error) {
      console.warn('grindo-molax: the sound worklet did not load (' + error.message +
                   '); the sound is mixed on the page\'s thread');
      if (page.sound !== null && page.sound.context === context) {
        pullOnPageThread(context);
      }
    });
  }

  // Each gesture tries again while the output is not running: a context the
  // browser kept suspended (made outside an activation) resumes at the next.
  function startSound() {
    if (!page.soundOpen || page.ended) {
      return;
    }
    hooks.noteMusicLoading();
    if (page.sound !== null) {
      if (page.sound.context.state === 'suspended' && document.visibilityState !== 'hidden') {
        page.sound.context.resume().then(noteSoundState, noteSoundState);
      }
      return;
    }
    let context;
    try {
      context = new AudioContext({sampleRate: soundRate});
    } catch (e) {
      return;  // no sound output: the game stays silent
    }
    startOutput(context);
    context.onstatechange = noteSoundState;
    context.resume().then(noteSoundState, noteSoundState);
  }

  // The controller-only player's line goes once the sound runs.
  function noteSoundState() {
    if (soundRunning()) {
      hooks.showNotice('gesture', '');
    }
  }

  function outputRms() {
    if (!soundRunning()) {
      return 0;
    }
    let squares = 0;
    let samples = 0;
    for (const block of page.rmsBlocks) {
      squares += block[0];
      samples += block[1];
    }
    return samples > 0 ? Math.sqrt(squares / samples) : 0;
  }

  // Until the sound starts, the time that passed is mixed and dropped; a
  // longer gap than a few refreshes is a page that did not run (hidden), in
  // which the game stood still too.
  const scratch = [new Float32Array(4096), new Float32Array(4096)];
  const longestDrop = soundRate / 10;
  function dropSilentTime(time) {
    const elapsed = page.lastRefresh > 0 ? time - page.lastRefresh : 0;
    page.lastRefresh = time;
    if (!page.soundOpen || (page.sound !== null && page.sound.node !== null)) {
      return;
    }
    let frames = Math.min(Math.round(elapsed * soundRate / 1000), longestDrop);
    while (frames > 0) {
      const block = Math.min(frames, 4096);
      mixInto(scratch[0].subarray(0, block), scratch[1].subarray(0, block), block);
      frames -= block;
    }
  }

  return {rate: soundRate, openSound, closeSound, startSound, soundRunning, noteSoundState,
          outputRms, dropSilentTime, feedWorklet};
};
