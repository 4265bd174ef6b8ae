'use strict';
// The kept best score in local storage: shown by default and with
// ?keep-record, neither read nor written with ?no-keep-record, a bad kept
// text told on the console and left as it is.
const fs = require('fs');

const {expect, compareWithReplay} = require('../lib/expect.js');
const {kBestScoreKey} = require('../lib/page.js');
const {kEveryEngine} = require('../lib/runner.js');

// The title after 30 frames against the replay of the page's own recording,
// which starts from a record of 0, and what local storage holds then.
async function bestScoreTitle(t, query, kept, name) {
  const page = await t.openPage(query, {kept});
  await page.waitForFrames(30);
  const picture = await page.picture();
  const stored = await page.page.evaluate((key) => localStorage.getItem(key), kBestScoreKey);
  const replay = t.desktop.replayFrames(await page.recording(), name);
  const index = picture.frames - 1;
  expect(fs.existsSync(replay.frame(index)), `${name}: the replay has no frame ${index}`);
  const differing = compareWithReplay(name, picture, replay.frame(index));
  await page.close();
  return {differing, stored, lines: page.lines, errors: page.errors};
}

module.exports = [
  ['the page shows the score kept in local storage; with ?no-keep-record nothing is read or ' +
   'written',
   async (t) => {
     const kept = 'grindo-molax record 1\n12345\n';
     // The record's five digits end with the units' glyph at x 436 on the
     // row of glyphs at y 240.
     for (const query of ['', '?keep-record', '?no-keep-record&keep-record']) {
       const shown = await bestScoreTitle(t, query, kept, 'kept-shown' + query.length);
       expect(shown.differing.length > 0, `'${query}': the title shows the record of 0`);
       const outside = shown.differing.filter((p) => p.x < 436 - 4 * 16 || p.x >= 436 + 16 ||
                                                    p.y < 240 || p.y >= 240 + 16);
       expect(outside.length === 0, `'${query}': ${outside.length} pixels differ outside the ` +
                                    `record's digits, first ${JSON.stringify(outside[0])}`);
       expect(shown.stored === kept, `'${query}' changed the kept text to ${shown.stored}`);
       expect(shown.errors.length === 0, 'the page reported: ' + shown.errors.join('; '));
     }

     for (const query of ['?no-keep-record', '?keep-record&no-keep-record']) {
       const plain = await bestScoreTitle(t, query, kept, 'kept-plain' + query.length);
       expect(plain.differing.length === 0,
              `'${query}': ${plain.differing.length} pixels differ from the replay's title`);
       expect(plain.stored === kept, `'${query}': the kept text became ${plain.stored}`);
     }

     const none = await bestScoreTitle(t, '', null, 'kept-none');
     expect(none.differing.length === 0, 'nothing kept: the title is not the replay\'s');
     expect(none.stored === null, `nothing kept: the page wrote ${none.stored}`);
     expect(none.errors.length === 0, 'the page reported: ' + none.errors.join('; '));

     const bad = await bestScoreTitle(t, '', 'grindo-molax record 1\n-5\n',
                                      'kept-bad');
     expect(bad.differing.length === 0, 'a bad kept text: the title is not the replay\'s');
     expect(bad.stored === 'grindo-molax record 1\n-5\n', 'a bad kept text was replaced');
     // Where the engine's driver tells the console (WebKit's does not).
     if (bad.lines !== null) {
       const told = bad.lines.filter((line) => line.includes('kept best score'));
       expect(told.length === 1 && told[0] === 'grindo-molax: ignoring the kept best score: ' +
                                                'local storage key grindo-molax-record: the ' +
                                                'score is negative; it stays as it is and no ' +
                                                'new best is kept (clear the site\'s data to ' +
                                                'start afresh)',
              `a bad kept text: the console said ${JSON.stringify(told)}`);
     }
   }, kEveryEngine],
];
