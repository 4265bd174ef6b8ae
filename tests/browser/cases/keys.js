'use strict';
// The keyboard: keys start and steer a game, and the page's recording of
// them replays on the desktop to the picture shown.
const {expect, expectNoErrors, expectSamePicture} = require('../lib/expect.js');
const {kEveryEngine} = require('../lib/runner.js');

module.exports = [
  ['keys start a game and steer; the recording replays to the picture shown', async (t) => {
    const page = await t.openPage();
    await page.waitForFrames(10);
    await page.page.keyboard.press('Space');
    for (const key of ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowDown', 'ArrowRight']) {
      await page.page.keyboard.down(key);
      // A key held as a player holds it: the time itself is what is tested.
      await new Promise((done) => setTimeout(done, 400));
      await page.page.keyboard.up(key);
    }
    const picture = await page.picture();
    const script = await page.recording();
    const replay = t.desktop.replayFrames(script, 'steer');
    const last = replay.trace[replay.trace.length - 1];
    expect(replay.trace.length >= picture.frames,
           `the recording holds ${replay.trace.length} frames, the page ran ${picture.frames}`);
    const shown = replay.trace[picture.frames - 1];
    expect(shown.playing === 1, `no game runs at frame ${picture.frames - 1}: ${JSON.stringify(shown)}`);
    const start = replay.trace.find((record) => record.playing === 1);
    expect(start.playerColumn !== last.playerColumn || start.playerRow !== last.playerRow,
           `the hero stayed at column ${start.playerColumn}, row ${start.playerRow}`);
    for (const letter of ['S', 'R', 'D', 'L']) {
      expect(script.split('\n').some((line) => line.includes(letter)),
             `the recording has no '${letter}' line`);
    }
    expectSamePicture(`canvas at frame ${picture.frames - 1}`, picture,
                      replay.frame(picture.frames - 1));
    expectNoErrors(page);
    await page.close();
  }, kEveryEngine],
];
