'use strict';
// A game shared as a link (#replay=...): the desktop's link plays on the page
// as its script does and then hands over to the player; the page offers the
// finished game's link and its shareLink() replays on the desktop to the
// recording's own trace; a bad link is refused in one line, nothing played.
const fs = require('fs');
const os = require('os');
const path = require('path');

const {expect, expectNoErrors, expectSamePicture} = require('../lib/expect.js');

const kFixture = path.join(__dirname, '..', '..', 'replay', 'game_over');
// The game-over fixture up to its title, before it starts a second game.
const kFramesToTitle = 924;

function frameLines(script) {
  return script.split('\n').filter((line) => line.trim() !== '' && !line.trim().startsWith('#'));
}

function sameTrace(actual, expected, what) {
  expect(actual.length >= expected.length,
         `${what}: ${actual.length} frames, fewer than ${expected.length}`);
  for (let i = 0; i < expected.length; ++i) {
    const got = JSON.stringify(actual[i]);
    const wanted = JSON.stringify(expected[i]);
    expect(got === wanted, `${what}: frame ${i} differs: ${got} against ${wanted}`);
  }
}

// The fixture's script cut before its second game, written to the scratch
// folder, and the fixture's trace of those frames.
function gameToTitle() {
  const lines = fs.readFileSync(kFixture + '.script', 'utf8').split('\n');
  const kept = [];
  let frames = 0;
  for (const line of lines) {
    if (frames === kFramesToTitle) {
      break;
    }
    kept.push(line);
    frames += frameLines(line).length;
  }
  const script = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'grindo-share-')), 'game.script');
  fs.writeFileSync(script, kept.join('\n') + '\n');
  const trace = fs.readFileSync(kFixture + '.trace.jsonl', 'utf8').trim().split('\n')
      .slice(0, kFramesToTitle).map((line) => JSON.parse(line));
  return {script, trace};
}

const kBadLinks = [
  ['another version', '#replay=2.eJxTVijOSCxKTeHS4wrmCuLS46rgAgAyKwRw', /format version 2/],
  ['damaged', '#replay=1.eJxTVijOSCxKTeHS4wrmCuLS46rgAgAyKwRx', /damaged/],
  ['not base64url', '#replay=1.eJx+VijOSCxKTeHS4wrmCuLS46rgAgAyKwRw', /damaged/],
  ['no version', '#replay=eJxTVijOSCxKTeHS4wrmCuLS46rgAgAyKwRw', /no format version/],
  ['too long', '#replay=1.' + 'A'.repeat(70000), /too long/],
];

module.exports = [
  ['a shared link plays as its script, offers its link after the game, then the player plays',
    async (t) => {
      const game = gameToTitle();
      const fragment = t.desktop.shareFragment(game.script);
      const page = await t.openPage(fragment);
      await page.waitForFrames(kFramesToTitle + 5, 40);
      await page.waitFor('"Share this game" after the game',
                         () => document.querySelector('#share a[href*="#replay=1."]') !== null,
                         null, 10);
      // The script has ended: the keyboard plays (a new game).
      await page.page.keyboard.press('Space');
      await page.waitFor('a new game', () => document.querySelector('#share') === null, null, 5);
      const picture = await page.picture();
      const taken = await page.page.evaluate(async () => {
        const link = window.grindo.shareLink();
        return {script: window.grindo.recording(), link: await link,
                sent: performance.getEntriesByType('resource').map((entry) => entry.name)};
      });

      const lines = frameLines(taken.script);
      expect(lines.slice(kFramesToTitle).some((line) => line.includes('S')),
             'the player\'s Space after the shared game is not in the recording');
      const replay = t.desktop.replayFrames(taken.script, 'shared');
      sameTrace(replay.trace, game.trace, 'the page\'s recording of the shared game');
      expectSamePicture(`canvas at frame ${picture.frames - 1}`, picture,
                        replay.frame(picture.frames - 1));

      const origin = new URL(page.page.url());
      expect(taken.link.startsWith(origin.origin + origin.pathname + '#replay=1.'),
             `the session's link is ${taken.link.slice(0, 80)}...`);
      const linked = t.desktop.replayLink(taken.link);
      expect(linked.status === 0, `grindo-replay --link: ${linked.stderr}`);
      sameTrace(linked.trace, replay.trace, 'grindo-replay --link of the page\'s link');
      expect(linked.trace.length === replay.trace.length,
             `the link holds ${linked.trace.length} frames, the recording ${replay.trace.length}`);
      const told = taken.sent.filter((url) => url.includes('replay='));
      expect(told.length === 0, `the fragment went out in ${told.join(', ')}`);
      expectNoErrors(page);
      await page.close();
      return `${lines.length} frames in a link of ${taken.link.length} characters`;
    }],

  ['a bad link is refused in one line and nothing plays', async (t) => {
    for (const [what, fragment, pattern] of kBadLinks) {
      const page = await t.openPage(fragment);
      await page.waitForMessage(`the refusal of a link ${what}`, /cannot be played/);
      const text = await page.messageText();
      const first = text.split('\n')[0];
      expect(pattern.test(first), `${what}: the page says "${first}"`);
      expect(await page.frames() === 0, `${what}: frames ran`);
      const offered = await page.page.evaluate(() => {
        const link = document.querySelector('#message a');
        return link ? link.getAttribute('href') : '';
      });
      expect(offered !== '' && !offered.includes('#'), `${what}: the game is offered as ${offered}`);
      expect(page.errors.length === 1 && pattern.test(page.errors[0]),
             `${what}: the console says ${page.errors.join('; ')}`);
      await page.close();
    }
  }],
];
