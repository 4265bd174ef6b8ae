'use strict';
// Escape ends the game: the page stops, falls silent, says so and offers
// the recording, its own or the one the address names.
const {expect, expectNoErrors} = require('../lib/expect.js');

module.exports = [
  ['Escape ends the game and the page says so, offering the recording', async (t) => {
    for (const query of ['', '?record=mine.script']) {
      const page = await t.openPage(query);
      await page.waitForFrames(30);
      await page.page.keyboard.press('Escape');
      await page.waitForMessage('the end message', /game has ended/i, 10);
      const stopped = await page.frames();
      // Stopped is told only by time passing without a frame.
      await new Promise((done) => setTimeout(done, 500));
      expect(await page.frames() === stopped, `${query}: frames still run after Escape`);
      expect(await page.outputRms() === 0, `${query}: sound still plays after Escape`);
      const offered = await page.page.evaluate(() => {
        const link = document.querySelector('#message a[download]');
        return {link: link !== null, script: window.grindo.recording()};
      });
      const frameLines = offered.script.split('\n').filter((l) => l !== '' && !l.startsWith('#'));
      expect(offered.link && frameLines.length === stopped,
             `${query}: the page offers ${offered.link ? 'a' : 'no'} recording of ` +
             `${frameLines.length} frames after ${stopped}`);
      expectNoErrors(page);
      await page.close();
    }
  }],
];
