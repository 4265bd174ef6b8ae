// The page's sound output on the browser's audio thread: plays the blocks
// of mixed sound the page posts (interleaved stereo Float32Arrays of the
// program's mixer, fed ahead of time as the desktop's output pulls its
// mixer), so that a busy page thread does not starve the output; what the
// queue lacks when a block is due is played as silence and counted.
'use strict';

class GrindoOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];
    this.at = 0;          // frames of queue[0] already played
    this.fed = false;     // a block has come: from then on a gap is late
    this.late = 0;        // render quanta that found the queue short
    this.played = 0;
    this.port.onmessage = (event) => {
      this.queue.push(event.data);
      this.fed = true;
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || outputs[0][0];
    const frames = left.length;
    let i = 0;
    while (i < frames && this.queue.length > 0) {
      const block = this.queue[0];
      const take = Math.min(block.length / 2 - this.at, frames - i);
      for (let k = 0; k < take; ++k, ++i) {
        left[i] = block[2 * (this.at + k)];
        right[i] = block[2 * (this.at + k) + 1];
      }
      this.at += take;
      if (this.at === block.length / 2) {
        this.queue.shift();
        this.at = 0;
      }
    }
    if (i < frames) {
      left.fill(0, i);
      right.fill(0, i);
      if (this.fed) {
        ++this.late;
      }
    }
    this.played += frames;
    if (this.played % 4096 < frames) {
      this.port.postMessage({played: this.played, late: this.late});
    }
    return true;
  }
}

registerProcessor('grindo-output', GrindoOutput);
