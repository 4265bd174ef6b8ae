'use strict';
// A site with a file missing: without the synthesizer's module or the font
// the game plays on with silent music, a quiet line on the page saying so;
// without an image it shows the program's error with the file and the
// server's answer, no spinner. A browser that cannot run the program, and
// one without scripts, is told so. A file that stalls, whose connection
// drops, that the site lacks or that is cut short ends the loading with a
// line naming it; a slow download that still moves is waited for.
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

const {expect, expectNoErrors} = require('../lib/expect.js');
const {sleep} = require('../lib/page.js');

// [file in the site, its fault (static_server.js), what the page must say,
//  the plain files (a browser without DecompressionStream) or the
//  compressed copies]
const kLoadFaults = [
  ['grindo-molax.wasm.gz', 'stall', 'grindo-molax.wasm.gz stopped coming'],
  ['grindo-molax.wasm.gz', 'drop', 'grindo-molax.wasm.gz did not arrive: the connection failed'],
  ['grindo-molax.wasm.gz', 'truncate', 'grindo-molax.wasm.gz is damaged'],
  ['grindo-molax.js.gz', 'missing', 'grindo-molax.js.gz is not on the site (HTTP 404'],
  ['grindo-molax.js.gz', 'truncate', 'grindo-molax.js.gz is damaged'],
  ['grindo-molax.js.gz', 'stall', 'grindo-molax.js.gz stopped coming'],
  ['grindo-page.js.gz', 'missing', 'grindo-page.js.gz is not on the site (HTTP 404'],
  ['grindo-page.js.gz', 'truncate', 'grindo-page.js.gz is damaged'],
  ['grindo-page.js.gz', 'stall', 'grindo-page.js.gz stopped coming'],
  ['data.pack.gz', 'stall', 'data.pack.gz stopped coming'],
  ['data.pack.gz', 'drop', 'data.pack.gz did not arrive'],
  ['data.pack.gz', 'truncate', 'data.pack.gz is damaged'],
  ['grindo-molax.wasm', 'stall', 'grindo-molax.wasm stopped coming', 'plain'],
  ['grindo-molax.wasm', 'drop', 'grindo-molax.wasm did not arrive', 'plain'],
  ['grindo-molax.wasm', 'truncate', 'grindo-molax.wasm is damaged', 'plain'],
  ['grindo-molax.js', 'truncate', 'grindo-molax.js is damaged', 'plain'],
  ['grindo-page.js', 'missing', 'grindo-page.js is not on the site (HTTP 404', 'plain'],
  ['grindo-page.js', 'truncate', 'grindo-page.js is damaged', 'plain'],
  ['data/Zeichensatz.bmp', 'stall', 'data/Zeichensatz.bmp stopped coming', 'plain'],
  ['data/Zeichensatz.bmp', 'drop', 'data/Zeichensatz.bmp did not arrive', 'plain'],
];
// A browser that cannot decompress: the page takes the plain files.
function withoutDecompression() {
  delete window.DecompressionStream;
}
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
     for (const missing of [['music/fluidsynth.js', 'music/fluidsynth.js.gz'],
                            ['soundfont/TimGM6mb-music.sf2']]) {
       const page = await t.openPage('', {missing});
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
       const named = missing[0].replace(/^.*\//, '');
       expect(notice.startsWith('No music: ') && notice.includes(named) &&
              notice.includes('The game plays on'),
              `without ${missing}: the page's line is '${notice}'`);
       expectNoErrors(page);
       await page.close();
     }
   }],

  // Each file on its own (no DecompressionStream), where the server's
  // answer to each is seen.
  ['an image missing or refused shows "Error Loading Image", the file and the server\'s answer',
   async (t) => {
     for (const [files, answer] of [[{missing: ['data/Mauer.bmp']}, '404 Not Found'],
                                    [{refused: ['data/Mauer.bmp']}, '403 Forbidden']]) {
       const page = await t.openPage('', {...files, init: withoutDecompression});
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

  // Both ways the page takes its files: each on its own (no
  // DecompressionStream), and a site whose pack was made without it.
  ['a site without one image shows "Error Loading Image", no spinner', async (t) => {
    const folder = path.join(t.scratch, 'no-image-site');
    fs.cpSync(t.site.folder, folder, {recursive: true});
    fs.rmSync(path.join(folder, 'data', 'Mauer.bmp'));
    const packed = childProcess.spawnSync(
        'bash', [path.join(__dirname, '../../../scripts/web-pack.sh'), folder], {encoding: 'utf8'});
    expect(packed.status === 0, `web-pack.sh: ${packed.stderr}`);
    const server = await t.serveFolder(folder);
    for (const init of [null, withoutDecompression]) {
      const page = await t.openPage('', {site: server.url, init, missing: ['data/Mauer.bmp']});
      await page.waitForMessage('the error message', 'Error Loading Image');
      const text = await page.messageText();
      expect(!text.includes('Loading…'), `the page still shows a spinner: '${text}'`);
      const named = init === null ? 'data/Mauer.bmp: not in the site\'s data.pack.gz' :
                                    'data/Mauer.bmp: the server answered 404';
      expect(text.includes(named), `the page does not say '${named}': '${text}'`);
      await page.close();
    }
  }],

  // All at once, each page on a server of its own with one fault: the
  // stalls take their watch's 12 s together, and beside them a program
  // that comes in pieces over 13 s, longer than the watch's 12 s.
  ['a stalled, dropped, missing or cut file is named within 20 s, not fetched again; ' +
       'a slow one that moves is waited for',
   async (t) => {
     const trickled = (async () => {
       const server = await t.serveFolder(t.site.folder,
                                          new Map([['grindo-molax.wasm.gz', 'trickle']]));
       const page = await t.openPage('', {site: server.url, loaded: false});
       await page.waitForFrames(10, 30);
       expectNoErrors(page);
     })();
     const faulted = Promise.all(kLoadFaults.map(async ([file, fault, said, plain]) => {
       const server = await t.serveFolder(t.site.folder, new Map([[file, fault]]));
       const started = Date.now();
       const page = await t.openPage('', {site: server.url, loaded: false,
                                          init: plain ? withoutDecompression : null});
       await page.waitForMessage(`${file} ${fault}: the line`, said, 20);
       return {file, fault, page, server, seconds: (Date.now() - started) / 1000,
               requests: server.requests.get(file)};
     }));
     const [runs] = await Promise.all([faulted, trickled]);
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

  // A first visit on a phone's slow link (1.6 Mbit/s, 150 ms round trips,
  // shared by the page and the music's worker): the page counts its files,
  // the game starts, a player's gesture before the music is in is told that
  // it comes, and the music follows. The times are reported; the waits
  // only bound them.
  ['on a slow link the page counts its files, the game starts, the music follows and is told',
   async (t) => {
     const server = await t.serveFolder(t.site.folder, new Map(), {kbit: 1600, rttMs: 150});
     const started = Date.now();
     const page = await t.openPage('', {site: server.url, loaded: false});
     const counts = new Set();
     let firstFrame = null;
     while (firstFrame === null) {
       const seen = await page.page.evaluate(() => {
         const box = document.getElementById('message');
         return {frames: window.grindo ? window.grindo.frames() : 0,
                 message: box.hidden ? '' : box.innerText};
       });
       const counted = /Loading… (\d+) of (\d+) files/.exec(seen.message);
       if (counted) {
         counts.add(Number(counted[1]));
       }
       if (seen.frames > 0) {
         firstFrame = (Date.now() - started) / 1000;
       }
       expect(Date.now() - started < 20000, `no frame within 20 s; the page: ${seen.message}`);
       await sleep(20);
     }
     expect(counts.size >= 3 && Math.max(...counts) > Math.min(...counts),
            `the page counted its files as ${JSON.stringify([...counts])}`);
     await page.page.keyboard.press('Shift');
     await page.waitFor('the music\'s line', () => {
       const notice = document.getElementById('notice');
       return !notice.hidden && notice.innerText.includes('The music is still loading');
     }, null, 5);
     await page.waitFor('music', () => window.grindo.outputRms() > 1e-3, null, 30);
     const music = (Date.now() - started) / 1000;
     await page.waitFor('the music\'s line gone',
                        () => !document.getElementById('notice').innerText.includes('music'),
                        null, 5);
     expectNoErrors(page);
     return `first frame ${firstFrame.toFixed(2)} s, music ${music.toFixed(2)} s after ` +
            `navigation; files counted ${[...counts].sort((a, b) => a - b).join(', ')}`;
   }],
];
