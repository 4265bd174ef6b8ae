'use strict';
// The page's clock: 60 frames a second at every refresh, and a hidden tab
// that comes back without a burst of catch-up frames.
const {expect, expectNoErrors} = require('../lib/expect.js');
const {kEveryEngine} = require('../lib/runner.js');

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

module.exports = [
  // Headless Chromium keeps every page visible: the hidden tab is played by
  // telling the page it is hidden and holding its script in the debugger,
  // so that no refresh reaches it, as a browser does with a hidden tab.
  ['a hidden tab, visible again, goes on at 60 frames a second, with no catch-up burst',
   async (t) => {
     const page = await t.openPage();
     await page.waitForFrames(60);
     const setVisibility = (state) => page.page.evaluate((s) => {
       Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => s});
       Object.defineProperty(document, 'hidden', {configurable: true, get: () => s === 'hidden'});
       document.dispatchEvent(new Event('visibilitychange'));
     }, state);
     const cdp = await page.context.newCDPSession(page.page);
     await cdp.send('Debugger.enable');
     await setVisibility('hidden');
     const before = await page.frames();
     const paused = new Promise((done) => cdp.once('Debugger.paused', done));
     await cdp.send('Debugger.pause');
     await Promise.race([paused, sleep(5000)]);  // the pause's event, bounded
     // The time away is what is tested: 3 s pass with the page held.
     await sleep(3000);
     await cdp.send('Debugger.resume');
     await cdp.send('Debugger.disable');
     await setVisibility('visible');
     const resumed = await page.frames();
     // The rate is counted over one second of the wall clock.
     await sleep(1000);
     const second = await page.frames();
     expect(resumed - before < 30, `${resumed - before} frames ran across the 3 s away`);
     expect(second - resumed >= 45 && second - resumed <= 75,
            `${second - resumed} frames in the second after the tab came back`);
     expectNoErrors(page);
     await page.close();
     return `${resumed - before} frames across 3 s hidden, ${second - resumed} in the next second`;
   }],

  ['60 frames a second over 5 s of play, none lost or doubled', async (t) => {
    const page = await t.openPage();
    await page.waitForFrames(10);
    const pressed = await page.frames();
    await page.page.keyboard.press('Space');
    // The game under way (0.3 s of its frames) before the count starts.
    await page.waitForFrames(pressed + 18);
    // The frame count at every display refresh for 5 s.
    const ticks = await page.page.evaluate(() => new Promise((done) => {
      const seen = [];
      const tick = (time) => {
        seen.push([time, window.grindo.frames()]);
        if (time - seen[0][0] < 5000) {
          requestAnimationFrame(tick);
        } else {
          done(seen);
        }
      };
      requestAnimationFrame(tick);
    }));
    const seconds = (ticks[ticks.length - 1][0] - ticks[0][0]) / 1000;
    const frames = ticks[ticks.length - 1][1] - ticks[0][1];
    const steps = {};
    for (let i = 1; i < ticks.length; ++i) {
      const step = ticks[i][1] - ticks[i - 1][1];
      steps[step] = (steps[step] || 0) + 1;
    }
    const rate = frames / seconds;
    const refreshRate = (ticks.length - 1) / seconds;
    expect(Math.abs(rate - 60) <= 0.6,
           `${frames} frames in ${seconds.toFixed(3)} s (${rate.toFixed(2)}/s) at ` +
           `${refreshRate.toFixed(2)} refreshes/s; frames per refresh ${JSON.stringify(steps)}`);
    const refreshes = ticks.length - 1;
    const odd = refreshes - (steps[1] || 0);
    expect(odd <= Math.max(1, refreshes / 100),
           `${odd} of ${refreshes} refreshes ran other than one frame: ${JSON.stringify(steps)}`);
    expectNoErrors(page);
    await page.close();
    return `${rate.toFixed(2)} frames/s, frames per refresh ${JSON.stringify(steps)}`;
  }, kEveryEngine],
];
