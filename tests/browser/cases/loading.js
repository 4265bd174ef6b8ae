'use strict';
// A site with a file missing: without the synthesizer's module or the font
// the game plays on with silent music; without an image it shows the
// program's error, no spinner. A file that stalls, whose connection drops,
// that the site lacks or that is cut short ends the loading with a line
// naming it; a slow download that still moves is waited for.
const {expect, expectNoErrors} = require('../lib/expect.js');
const {sleep} = require('../lib/page.js');

// [file in the site, its fault (static_server.js), what the page must say]
const kLoadFaults = [
  ['grindo-molax.wasm', 'stall', 'grindo-molax.wasm stopped coming'],
  ['grindo-molax.wasm', 'drop', 'grindo-molax.wasm did not arrive: the connection failed'],
  ['grindo-molax.wasm', 'truncate', 'grindo-molax.wasm is damaged'],
  ['grindo-molax.js', 'missing', 'grindo-molax.js is not on the site (HTTP 404'],
  ['grindo-molax.js', 'truncate', 'grindo-molax.js is damaged'],
  ['grindo-molax.js', 'stall', 'grindo-molax.js stopped coming'],
  ['grindo-page.js', 'missing', 'grindo-page.js is not on the site (HTTP 404'],
  ['grindo-page.js', 'truncate', 'grindo-page.js is damaged'],
  ['grindo-page.js', 'stall', 'grindo-page.js stopped coming'],
  ['data/Zeichensatz.bmp', 'stall', 'data/Zeichensatz.bmp stopped coming'],
  ['data/Zeichensatz.bmp', 'drop', 'data/Zeichensatz.bmp did not arrive'],
];
// What the line then tells the player to do, by fault.
const kWhatToDo = {
  stall: 'Check the network connection, then reload the page.',
  drop: 'Check the network connection, then reload the page.',
  missing: 'whoever runs it must copy the whole folder again',
  truncate: 'whoever runs it must copy the whole folder again',
};

module.exports = [
  // The title has no sound but the music, so its output is the music's.
  ['without FluidSynth\'s module or the sound font the game runs, the music silent',
   async (t) => {
     for (const missing of ['music/fluidsynth.js', 'soundfont/TimGM6mb-music.sf2']) {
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

  // All at once, each page on a server of its own with one fault: the
  // stalls take their watch's 12 s together.
  ['a stalled, dropped, missing or cut file is named on the page within 20 s, not fetched again',
   async (t) => {
     const runs = await Promise.all(kLoadFaults.map(async ([file, fault, said]) => {
       const server = await t.serveFolder(t.site.folder, new Map([[file, fault]]));
       const started = Date.now();
       const page = await t.openPage('', {site: server.url, loaded: false});
       await page.waitForMessage(`${file} ${fault}: the line`, said, 20);
       return {file, fault, page, server, seconds: (Date.now() - started) / 1000,
               requests: server.requests.get(file)};
     }));
     // Nothing fetched again once the page has said it.
     await sleep(2000);
     for (const {file, fault, page, server, seconds, requests} of runs) {
       const text = await page.messageText();
       expect(text.includes(kWhatToDo[fault]) && !text.includes('Loading…'),
              `${file} ${fault}: the page says '${text}'`);
       const frames = await page.page.evaluate(() => window.grindo ? window.grindo.frames() : 0);
       expect(frames === 0, `${file} ${fault}: the game runs`);
       const now = server.requests.get(file);
       expect(now === requests && now <= 2,
              `${file} ${fault}: ${requests} requests when told, ${now} 2 s later`);
       expect(seconds < 20, `${file} ${fault}: told after ${seconds.toFixed(1)} s`);
     }
     return runs.map((r) => `${r.file} ${r.fault} ${r.seconds.toFixed(1)} s`).join(', ');
   }],

  ['a slow download that still moves is waited for, not cut off', async (t) => {
    const server = await t.serveFolder(t.site.folder,
                                       new Map([['grindo-molax.wasm', 'trickle']]));
    const page = await t.openPage('', {site: server.url, loaded: false});
    await page.waitForFrames(10, 30);
    expectNoErrors(page);
  }],
];
