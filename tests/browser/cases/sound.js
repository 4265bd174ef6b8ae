'use strict';
// The autoplay rule: no sound before the player's first gesture, sound after
// it, none with ?mute.
const {expect, expectNoErrors} = require('../lib/expect.js');
const {sleep} = require('../lib/page.js');
const {kEveryEngine} = require('../lib/runner.js');

module.exports = [
  ['silent before a gesture, sound after the first key press, none with ?mute', async (t) => {
    for (const [query, sounds] of [['', true], ['?mute', false]]) {
      const page = await t.openPage(query);
      await page.waitForFrames(60);
      expect(await page.outputRms() === 0, `${query || 'default'}: sound before any gesture`);
      const pressed = await page.frames();
      await page.page.keyboard.press('Space');  // a game starts: music and effects
      if (sounds) {
        // The sound is there within the 1.5 s a player would wait for it.
        await page.waitFor('sound after a key press', () => window.grindo.outputRms() > 0.01, null,
                           1.5);
      } else {
        // Silence needs time to show: 1.5 s of the game's own frames.
        await page.waitForFrames(pressed + 90);
        const level = await page.outputRms();
        expect(level === 0, `with ?mute the output RMS is ${level}`);
      }
      expectNoErrors(page);
      await page.close();
    }
  }, kEveryEngine],

  // The output plays on the audio thread from blocks fed ahead: a page
  // thread slowed six-fold (DevTools' CPU throttle) while a game runs with
  // its effects and music leaves no block late. The time is what is tested:
  // 5 s of play at the throttle.
  ['at a 6x CPU throttle the sound output has every block in time', async (t) => {
    const page = await t.openPage('', {capture: true});
    await page.waitForFrames(10);
    await page.page.keyboard.press('Space');
    await page.waitFor('sound', () => window.grindo.outputRms() > 0.01, null, 5);
    await page.waitFor('the output worklet', () => window.grindoTestCapture.late !== null, null,
                       5);
    const cdp = await page.context.newCDPSession(page.page);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 6});
    const before = await page.frames();
    await sleep(5000);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
    const frames = (await page.frames()) - before;
    // The worklet tells its count every 4096 frames: one more report.
    await sleep(200);
    const late = await page.page.evaluate(() => window.grindoTestCapture.late);
    expect(late === 0, `${late} render quanta found the output's queue short`);
    expect(await page.outputRms() > 0.01, 'the sound stopped');
    expectNoErrors(page);
    await page.close();
    return `${frames} frames in 5 s at the throttle, no block late`;
  }],
];
