'use strict';
// What the page draws: the desktop's replay tool's frames, to the pixel.
const fs = require('fs');

const {expect, expectNoErrors, expectSamePicture} = require('../lib/expect.js');
const {kEveryEngine} = require('../lib/runner.js');

module.exports = [
  ['title frame is the replay tool\'s, on the canvas and on the screen', async (t) => {
    const page = await t.openPage();
    await page.waitForFrames(30);
    const shot = await page.screenshot();
    const picture = await page.picture();
    const replay = t.desktop.replayFrames(await page.recording(), 'title');
    const index = picture.frames - 1;
    expect(fs.existsSync(replay.frame(index)),
           `the replay of the recording has no frame ${index} (it ran ${replay.trace.length})`);
    expectSamePicture(`canvas at frame ${index}`, picture, replay.frame(index));
    expectSamePicture('the page\'s screenshot at 640x480', shot, replay.frame(index));
    expectNoErrors(page);
    await page.close();
  }, kEveryEngine],
];
