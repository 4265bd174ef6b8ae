'use strict';
// The address's options: a bad one is told as the command line tells it,
// ?help shows the page's own usage.
const {expect} = require('../lib/expect.js');

module.exports = [
  ['a bad query parameter shows the command line\'s message', async (t) => {
    for (const [query, argument] of [['?bogus', '--bogus'],
                                     ['?music-volume=500', '--music-volume=500']]) {
      const expected = t.desktop.commandLineMessage(argument);
      expect(expected.startsWith('grindo-molax: '), `the command line said '${expected}'`);
      const page = await t.openPage(query);
      await page.waitForMessage('the message', expected);
      // The way to the usage is the page's, not the command line's.
      const text = await page.messageText();
      expect(text.includes('Add ?help to the address') && !text.includes('--help'),
             `the page points to the usage as the command line does: '${text}'`);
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
