'use strict';
// Play again: the ended program starts anew in the same page, no reload,
// a fresh game (its picture the replay of its own recording) with sound from
// the output the first run made.
const fs = require('fs');

const {expect, expectNoErrors, compareWithReplay} = require('../lib/expect.js');
const {plugPad, setPad} = require('../lib/gamepad.js');

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Counts the page's sound outputs and its loads: one of each across runs.
function countOutputs() {
  const Made = window.AudioContext;
  window.grindoTestOutputs = 0;
  window.AudioContext = function(...args) {
    ++window.grindoTestOutputs;
    return new Made(...args);
  };
  window.AudioContext.prototype = Made.prototype;
  window.grindoTestLoads = (window.grindoTestLoads || 0) + 1;
}

module.exports = [
  ['Play again after Escape starts a fresh game without a reload, with sound', async (t) => {
    const page = await t.openPage('', {init: countOutputs});
    await page.waitForFrames(30);
    await page.page.keyboard.press('Space');  // a game: music and effects
    await page.waitFor('sound in the first run', () => window.grindo.outputRms() > 0.01, null, 3);
    await page.waitForFrames(120);
    await page.page.keyboard.press('Escape');
    await page.waitForMessage('the end message', /game has ended/i, 10);
    const offered = await page.page.evaluate(() => ({
      again: document.querySelector('#message button#play-again') !== null,
      recording: document.querySelector('#message a[download]') !== null,
    }));
    expect(offered.again && offered.recording,
           `the end offers ${JSON.stringify(offered)}: Play again beside the recording`);
    expect(await page.outputRms() === 0, 'sound plays after Escape');

    await page.page.click('#play-again');
    await page.waitFor('the message gone', () => document.getElementById('message').hidden, null,
                       5);
    await page.waitForFrames(30);
    // A fresh game: the title as a new program draws it, frame for frame.
    const picture = await page.picture();
    const replay = t.desktop.replayFrames(await page.recording(), 'play-again');
    const index = picture.frames - 1;
    expect(fs.existsSync(replay.frame(index)), `the replay has no frame ${index}`);
    const differing = compareWithReplay('play-again', picture, replay.frame(index));
    expect(differing.length === 0,
           `the second run's frame ${index} differs from its replay in ${differing.length} pixels`);
    await page.page.keyboard.press('Space');
    await page.waitFor('sound in the second run', () => window.grindo.outputRms() > 0.01, null,
                       3);
    const kept = await page.page.evaluate(() => [window.grindoTestOutputs,
                                                 window.grindoTestLoads]);
    expect(kept[0] === 1 && kept[1] === 1,
           `${kept[0]} sound outputs made and ${kept[1]} loads of the page: one of each`);
    // Escape still ends the second run.
    await page.page.keyboard.press('Escape');
    await page.waitForMessage('the second end', /game has ended/i, 10);
    expectNoErrors(page);
  }],

  // The fresh run reads the pad the page was told of before it started: no
  // second gamepadconnected comes.
  ['A controller\'s Back ends the run, its A plays again: a fresh game it steers', async (t) => {
    const page = await t.openPage();
    await page.waitForFrames(10);
    await plugPad(page);
    await setPad(page, {back: true});
    await page.waitForMessage('the end message after Back', /game has ended/i, 10);
    await setPad(page, {});
    const again = await page.page.evaluate(
        () => document.querySelector('#message button#play-again') !== null);
    expect(again, 'the end after Back offers no Play again');

    // A controller-only player plays again with A: a press that begins
    // while the offer stands.
    await setPad(page, {a: true});
    await page.waitFor('the message gone after A', () => document.getElementById('message').hidden,
                       null, 5);
    await setPad(page, {});
    await page.waitForFrames(10);
    await setPad(page, {a: true});
    await sleep(100);
    await setPad(page, {x: 0.6});
    await sleep(200);
    await setPad(page, {});
    // A fresh game, steered: its recording holds only this run's presses,
    // its picture is the frame a new program draws of them.
    const picture = await page.picture();
    const script = await page.recording();
    const keys = script.split('\n').filter((line) => line && !line.startsWith('#')).join('')
                     .replace(/[^SLRUD]/g, '');
    expect(/^SR+$/.test(keys), `the second run recorded '${keys}': A, then the stick right`);
    const replay = t.desktop.replayFrames(script, 'back-play-again');
    const index = picture.frames - 1;
    expect(fs.existsSync(replay.frame(index)), `the replay has no frame ${index}`);
    const differing = compareWithReplay('back-play-again', picture, replay.frame(index));
    expect(differing.length === 0,
           `the second run's frame ${index} differs from its replay in ${differing.length} pixels`);
    await setPad(page, {back: true});
    await page.waitForMessage('the second end after Back', /game has ended/i, 10);
    expectNoErrors(page);
  }],
];
