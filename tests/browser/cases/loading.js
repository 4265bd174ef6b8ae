'use strict';
// A site with a file missing: without the synthesizer's module or the font
// the game plays on with silent music, a quiet line on the page saying so;
// without an image it shows the program's error with the file and the
// server's answer, no spinner. A browser that cannot run the program, and
// one without scripts, is told so.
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
       const notice = await page.page.evaluate(() => {
         const box = document.getElementById('notice');
         return box.hidden ? '' : box.innerText;
       });
       expect(notice.startsWith('No music: ') && notice.includes(missing.replace(/^.*\//, '')) &&
              notice.includes('The game plays on'),
              `without ${missing}: the page's line is '${notice}'`);
       expectNoErrors(page);
       await page.close();
     }
   }],

  ['an image missing or refused shows "Error Loading Image", the file and the server\'s answer',
   async (t) => {
     for (const [files, answer] of [[{missing: ['data/Mauer.bmp']}, '404 Not Found'],
                                    [{refused: ['data/Mauer.bmp']}, '403 Forbidden']]) {
       const page = await t.openPage('', files);
       await page.waitForMessage('the error message', 'Error Loading Image');
       const text = await page.messageText();
       expect(!text.includes('Loading…'), `the page still shows a spinner: '${text}'`);
       expect(text.includes('data/Mauer.bmp: the server answered ' + answer) &&
              text.includes('The game has ended.') && text.includes('Play again'),
              `the page does not name the file and the answer ${answer}: '${text}'`);
       expect(page.lines.some((line) => line.includes('data/Mauer.bmp not loaded (' + answer)),
              `the console does not name the file: ${page.lines.join(' | ')}`);
       await page.close();
     }
   }],

  ['a browser without WebAssembly or its SIMD, or without scripts, is told so', async (t) => {
    const cases = [
      [() => { delete window.WebAssembly; }, 'it has no WebAssembly.'],
      [() => { WebAssembly.validate = () => false; }, 'it has no WebAssembly SIMD'],
    ];
    for (const [init, wanted] of cases) {
      const page = await t.openPage('', {init});
      await page.waitForMessage('the browser\'s message', wanted, 10);
      const text = await page.messageText();
      expect(text.startsWith('This browser cannot run the game') && text.includes('Firefox'),
             `the page says '${text}'`);
      expect(await page.frames() === 0, `${wanted}: the program ran`);
      await page.close();
    }
    const page = await t.openPage('', {javaScript: false});
    const shown = await page.page.evaluate(() => document.body.innerText);
    expect(shown.includes('it needs\nJavaScript') || shown.includes('it needs JavaScript'),
           `without scripts the page shows '${shown}'`);
    expect(!shown.includes('Loading'), `without scripts the page still says '${shown}'`);
    await page.close();
  }],
];
