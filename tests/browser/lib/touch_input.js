'use strict';
// Fingers on an emulated touch screen, through DevTools'
// Input.dispatchTouchEvent (the events a phone's browser makes of real
// touches, with their defaults: scrolling, zooming, taps as clicks).
const {sleep} = require('./page.js');

class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
  }

  // On a Page of page.js, in Chromium.
  static async on(page) {
    return new Fingers(await page.context.newCDPSession(page.page));
  }

  // points: [[x, y], ...] in CSS pixels, one per finger (ids 0, 1, ...).
  send(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map(([x, y], id) => ({x, y, id, radiusX: 4, radiusY: 4, force: 1})),
    });
  }

  async tap(x, y) {
    await this.send('touchStart', [[x, y]]);
    await sleep(60);
    await this.send('touchEnd', []);
  }

  // One finger from `from` along each [dx, dy, holdMs] leg in steps, held
  // at each leg's end; lifted at the end.
  async drag([x, y], legs) {
    await this.send('touchStart', [[x, y]]);
    for (const [dx, dy, hold] of legs) {
      for (let step = 1; step <= 5; ++step) {
        await this.send('touchMove', [[x + dx * step / 5, y + dy * step / 5]]);
        await sleep(16);
      }
      x += dx;
      y += dy;
      await sleep(hold);
    }
    await this.send('touchEnd', []);
  }

  // Two fingers from centre (x, y) spreading apart by `spread` px each.
  async pinch(x, y, spread) {
    await this.send('touchStart', [[x - 20, y], [x + 20, y]]);
    for (let step = 1; step <= 10; ++step) {
      const d = 20 + spread * step / 10;
      await this.send('touchMove', [[x - d, y], [x + d, y]]);
      await sleep(16);
    }
    await this.send('touchEnd', []);
  }
}

module.exports = {Fingers};
