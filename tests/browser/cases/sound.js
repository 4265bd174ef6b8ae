'use strict';
// The autoplay rule: no sound before the player's first gesture, sound after
// it, none with ?mute.
const {expect, expectNoErrors} = require('../lib/expect.js');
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
];
