'use strict';
// Capturing what the page plays: an init script that keeps every block the
// page hands its output once asked, and the reader of a take.

// Runs in the page before its own script (addInitScript): keeps every
// block the page hands its output while `on`: the blocks it posts to its
// output worklet (and the worklet's count of late blocks), or where it
// pulls a ScriptProcessorNode, that node's blocks.
function captureSound() {
  const capture = {on: false, blocks: [], frames: 0, limit: 0, rate: 0, late: null};
  window.grindoTestCapture = capture;
  const keep = (rate, left, right) => {
    if (capture.on && capture.frames < capture.limit) {
      capture.rate = rate;
      capture.blocks.push([left, right]);
      capture.frames += left.length;
    }
  };
  if (typeof AudioWorkletNode === 'function') {
    const Original = AudioWorkletNode;
    window.AudioWorkletNode = class extends Original {
      constructor(context, ...rest) {
        super(context, ...rest);
        const post = this.port.postMessage.bind(this.port);
        this.port.postMessage = (data, transfer) => {
          if (data instanceof Float32Array) {
            const frames = data.length / 2;
            const left = new Float32Array(frames);
            const right = new Float32Array(frames);
            for (let i = 0; i < frames; ++i) {
              left[i] = data[2 * i];
              right[i] = data[2 * i + 1];
            }
            keep(context.sampleRate, left, right);
          }
          post(data, transfer);
        };
        this.port.addEventListener('message', (event) => {
          capture.late = event.data.late;
        });
        this.port.start();
      }
    };
  }
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function(...args) {
    const node = make.apply(this, args);
    const context = this;
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => handler,
      set: (value) => { handler = value; },
    });
    node.addEventListener('audioprocess', (event) => {
      if (handler) {
        handler.call(node, event);
      }
      const out = event.outputBuffer;
      keep(context.sampleRate, out.getChannelData(0).slice(), out.getChannelData(1).slice());
    });
    return node;
  };
}

// Starts the capture of a page opened with {capture: true}, waits until
// `seconds` of output are in, and answers them as interleaved stereo with
// their rate.
async function captured(page, seconds) {
  await page.page.evaluate((s) => {
    const capture = window.grindoTestCapture;
    capture.blocks = [];
    capture.frames = 0;
    capture.limit = Math.ceil(s * 48000);
    capture.on = true;
  }, seconds);
  await page.waitFor(`${seconds} s of sound output`, (s) => {
    const capture = window.grindoTestCapture;
    return capture.rate > 0 && capture.frames >= s * capture.rate;
  }, seconds, seconds + 10);
  // Interleaved in the page and sent as the floats' bytes.
  const {rate, bytes} = await page.page.evaluate(() => {
    const capture = window.grindoTestCapture;
    capture.on = false;
    const samples = new Float32Array(2 * capture.frames);
    let at = 0;
    for (const [left, right] of capture.blocks) {
      for (let i = 0; i < left.length; ++i, ++at) {
        samples[2 * at] = left[i];
        samples[2 * at + 1] = right[i];
      }
    }
    const raw = new Uint8Array(samples.buffer);
    let text = '';
    for (let i = 0; i < raw.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, raw.subarray(i, i + 0x8000));
    }
    return {rate: capture.rate, bytes: btoa(text)};
  });
  const samples = new Float32Array(Uint8Array.from(Buffer.from(bytes, 'base64')).buffer);
  return {rate, samples};
}

module.exports = {captureSound, captured};
