'use strict';
// The address's options: a page option's bad value is told as the command
// line tells it, other parameters are ignored, ?help shows the page's own
// usage.
const {expect, expectNoErrors} = require('../lib/expect.js');

module.exports = [
  ['a page option\'s bad value is refused in the address\'s words, the rest ignored',
   async (t) => {
     // The desktop's reason, told of the parameter as the address wrote it.
     const desktop = t.desktop.commandLineMessage('--music-volume=500');
     expect(desktop.startsWith('grindo-molax: --music-volume: '),
            `the command line said '${desktop}'`);
     const expected = desktop.replace('--music-volume: ', '?music-volume=500: ');
     const page = await t.openPage('?utm_source=x&music-volume=500');
     await page.waitForMessage('the message', expected);
     // The way to the usage is the page's, not the command line's.
     const text = await page.messageText();
     expect(text.includes('Add ?help to the address') && !text.includes('--'),
            `the page points to the usage as the command line does: '${text}'`);
     await page.close();
   }],

  ['tracking parameters and desktop options are ignored, each named once in the console',
   async (t) => {
     const cases = [
       ['?utm_source=x&fbclid=y&utm_source=z',
        ['grindo-molax: ?utm_source=x ignored: the page has no such option',
         'grindo-molax: ?fbclid=y ignored: the page has no such option']],
       ['?scale=3&window&data=/x',
        ['grindo-molax: ?scale=3 ignored: an option of the desktop game only',
         'grindo-molax: ?window ignored: an option of the desktop game only',
         'grindo-molax: ?data=/x ignored: an option of the desktop game only']],
     ];
     for (const [query, lines] of cases) {
       const page = await t.openPage(query);
       await page.waitForFrames(30);
       expect(await page.messageText() === '', `${query}: the page shows a message`);
       const told = page.lines.filter((line) => line.includes(' ignored: '));
       expect(JSON.stringify(told) === JSON.stringify(lines),
              `${query}: the console said ${JSON.stringify(told)}`);
       expectNoErrors(page);
       await page.close();
     }
   }],

  ['?help shows the page\'s options as the address takes them, whole at 640 x 480',
   async (t) => {
     const page = await t.openPage('?help');
     await page.waitForMessage('the usage', 'The game has ended.');
     const text = await page.messageText();
     for (const wanted of ['Usage: index.html?OPTION&OPTION=VALUE...', '?play=FILE',
                           '?keep-record']) {
       expect(text.includes(wanted), `the usage has no '${wanted}': '${text}'`);
     }
     // Its columns as written, not run together by the message's wrapping.
     expect(/^ {2}\?mute {13}silence music and effects$/m.test(text),
            `the usage's columns are lost: '${text}'`);
     for (const unwanted of ['--window', '/home/', 'XDG_']) {
       expect(!text.includes(unwanted), `the usage names the desktop's '${unwanted}'`);
     }
     const fits = await page.page.evaluate(() => {
       const box = document.getElementById('message');
       const block = box.querySelector('pre');
       return block !== null && block.scrollWidth <= block.clientWidth &&
              box.scrollHeight <= box.clientHeight;
     });
     expect(fits, 'the usage does not fit the page unscrolled');
     await page.close();
   }],
];
