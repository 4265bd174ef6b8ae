'use strict';
// A site with a file missing: without the synthesizer's module or the font
// the game plays on with silent music; without an image it shows the
// program's error, no spinner.
const {expect, expectNoErrors} = require('../lib/expect.js');

module.exports = [
  // The title has no sound but the music, so its output is the music's.
  ['without FluidSynth\'s module or the sound font the game runs, the music silent',
   async (t) => {
     for (const missing of ['music/fluidsynth.js', 'soundfont/TimGM6mb.sf2']) {
       const page = await t.openPage('', {missing: [missing]});
       await page.waitForFrames(10);
       const pressed = await page.frames();
       await page.page.keyboard.press('Shift');
       // The game runs on: 1.5 s of frames after the gesture, at its rate.
       await page.waitForFrames(pressed + 90, 3);
       const level = await page.outputRms();
       // FluidSynth's reverb keeps a tiny offset against denormals: inaudible.
       expect(level < 1e-6, `without ${missing}: the title's output RMS is ${level}`);
       expect(page.lines.some((text) => text.startsWith('music: ')),
              `without ${missing}: the console said nothing of the music: ` +
                  page.lines.join(' | '));
       expectNoErrors(page);
       await page.close();
     }
   }],

  ['a site without one image shows "Error Loading Image", no spinner', async (t) => {
    const page = await t.openPage('', {missing: ['data/Mauer.bmp']});
    await page.waitForMessage('the error message', 'Error Loading Image');
    const text = await page.messageText();
    expect(!text.includes('Loading…'), `the page still shows a spinner: '${text}'`);
    await page.close();
  }],
];
