'use strict';
// The page's input and sound as a player meets them beyond single key
// presses: a controller through the browser's Gamepad API, a key held with
// the keyboard's auto-repeat, the sound output after many gestures and
// after a hidden tab came back.
const {captured} = require('../lib/capture.js');
const {expect, expectNoErrors} = require('../lib/expect.js');
const {plugPad, setPad} = require('../lib/gamepad.js');
const {rms} = require('../lib/sound.js');

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The letters the recording holds for each frame, from the first frame on.
const letters = (script) => script.split('\n').filter((line) => line && !line.startsWith('#'));

// Headless Chromium keeps every page visible: the page is told it is hidden.
const setVisibility = (page, state) => page.page.evaluate((s) => {
  Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => s});
  Object.defineProperty(document, 'hidden', {configurable: true, get: () => s === 'hidden'});
  document.dispatchEvent(new Event('visibilitychange'));
}, state);

module.exports = [
  // The recording holds every key-down of the space bar and the last arrow
  // of each frame: what the pad pressed, in the page's frames.
  ['a controller: held A is one space bar, the stick steers right, then down', async (t) => {
    const page = await t.openPage();
    await page.waitForFrames(10);
    await plugPad(page);
    // Held as long as a player may hold it: the time itself is tested (a
    // repeating button would press the space bar 30 times a second).
    await setPad(page, {a: true});
    await sleep(800);
    await setPad(page, {});
    await sleep(100);
    await setPad(page, {x: 0.6});
    await sleep(300);
    await setPad(page, {});
    await sleep(100);
    await setPad(page, {y: 0.6});
    await sleep(300);
    await setPad(page, {});
    await sleep(100);
    const lines = letters(await page.recording());
    const spaces = lines.join('').split('S').length - 1;
    expect(spaces === 1, `held A pressed the space bar ${spaces} times`);
    const arrows = lines.join('').replace(/[^LRUD]/g, '');
    // The stick held 300 ms: a key-down, then the repeats after 250 ms.
    expect(/^R+D+$/.test(arrows), `the stick right, then down, recorded as '${arrows}'`);
    expectNoErrors(page);
    await page.close();
    return `arrows '${arrows}'`;
  }],

  // Through DevTools, as the keyboard sends them: a key-down, then the
  // auto-repeat's key-downs marked as repeats.
  ['Alt+Enter held with auto-repeat switches to full screen once', async (t) => {
    const page = await t.openPage();
    await page.waitForFrames(10);
    await page.page.evaluate(() => {
      window.grindoTestFullScreens = 0;
      document.addEventListener('fullscreenchange', () => ++window.grindoTestFullScreens);
    });
    const cdp = await page.context.newCDPSession(page.page);
    const key = (type, autoRepeat, modifiers, code, name, vk) =>
      cdp.send('Input.dispatchKeyEvent', {type, autoRepeat, modifiers, code, key: name,
                                          windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk});
    const kAlt = 1;
    await key('rawKeyDown', false, kAlt, 'AltLeft', 'Alt', 18);
    await key('rawKeyDown', false, kAlt, 'Enter', 'Enter', 13);
    for (let i = 0; i < 6; ++i) {
      await sleep(33);  // the keyboard's repeat rate
      await key('rawKeyDown', true, kAlt, 'Enter', 'Enter', 13);
    }
    await key('keyUp', false, kAlt, 'Enter', 'Enter', 13);
    await key('keyUp', false, 0, 'AltLeft', 'Alt', 18);
    await page.waitFor('full screen', () => document.fullscreenElement !== null, null, 5);
    // Switches that must not come need time to show.
    await sleep(500);
    const state = await page.page.evaluate(() => ({changes: window.grindoTestFullScreens,
                                                    full: document.fullscreenElement !== null}));
    expect(state.changes === 1 && state.full,
           `after Alt+Enter held: ${state.changes} full-screen changes, full screen ${state.full}`);
    expectNoErrors(page);
    await page.close();
  }],

  ['one sound output over many key presses and clicks', async (t) => {
    const page = await t.openPage();
    await page.waitForFrames(10);
    await page.page.evaluate(() => {
      const Made = window.AudioContext;
      window.grindoTestOutputs = 0;
      window.AudioContext = class extends Made {
        constructor(...args) {
          super(...args);
          ++window.grindoTestOutputs;
        }
      };
    });
    for (let i = 0; i < 5; ++i) {
      for (const key of ['Shift', 'ArrowLeft', 'Space']) {
        await page.page.keyboard.press(key);
      }
      await page.page.mouse.click(100 + 10 * i, 100);
    }
    await page.waitFor('sound', () => window.grindo.outputRms() > 0.01, null, 5);
    const outputs = await page.page.evaluate(() => window.grindoTestOutputs);
    expect(outputs === 1, `${outputs} sound outputs were made`);
    expectNoErrors(page);
    await page.close();
  }],

  // The output is suspended while the tab is hidden and must come back by
  // itself, without a new gesture.
  ['the sound comes back after a hidden tab, without a key press', async (t) => {
    const page = await t.openPage('', {capture: true});
    await page.waitForFrames(10);
    await page.page.keyboard.press('Space');
    await page.waitFor('sound', () => window.grindo.outputRms() > 0.01, null, 5);
    await setVisibility(page, 'hidden');
    await page.waitFor('the sound stopped while hidden', () => window.grindo.outputRms() === 0,
                       null, 5);
    await sleep(500);  // the time away
    await setVisibility(page, 'visible');
    const take = await captured(page, 0.5);
    const level = rms(take.samples);
    expect(level > 0.01, `after the tab came back the output's RMS is ${level}`);
    expectNoErrors(page);
    await page.close();
    return `RMS ${level.toFixed(3)} after the tab came back`;
  }],
];

// A whole game to game over, played into the page frame by frame (each
// line's keys posted within the frame before it, as the recording has
// them), so that its new best score is the replay's; a new page of the same
// browser then reads it back and shows it.
module.exports.push(
    ['a best score kept by one page is shown by the next', async (t) => {
      const fs = require('fs');
      const path = require('path');
      const {Page, kBestScoreKey} = require('../lib/page.js');
      const {compareWithReplay} = require('../lib/expect.js');
      const fixture = path.join(__dirname, '../../replay/game_over');
      const trace = fs.readFileSync(fixture + '.trace.jsonl', 'utf8').trim().split('\n')
                        .map((line) => JSON.parse(line));
      const over = trace.findIndex((record) => record.record > 0);
      const best = trace[over].record;
      // Up to the title that keeps the new best, before the next game starts.
      const script = letters(fs.readFileSync(fixture + '.script', 'utf8')).slice(0, over + 2);
      const page = await t.openPage('?keep-record');
      await page.waitForFrames(10);
      await page.page.evaluate((lines) => {
        const codes = {S: [32, 1], L: [37, 1], U: [38, 1], R: [39, 1], D: [40, 1], x: [16, 0]};
        // Each refresh runs the frame the page counts next: the lines up to
        // it are posted before it.
        let next = 0;
        let base = -1;
        const refresh = Module.grindoPage.refresh;
        Module.grindoPage.refresh = function(...args) {
          refresh.apply(this, args);
          const frame = Module._grindo_web_frames();
          base = base < 0 ? frame : base;
          for (; next <= frame - base && next < lines.length; ++next) {
            for (const letter of lines[next]) {
              if (letter in codes) {
                Module._grindo_web_key(codes[letter][0], codes[letter][1], 0, 0, 0);
              }
            }
          }
        };
      }, script);
      const kept = `grindo-molax record 1\n${best}\n`;
      await page.waitFor(`the best score ${best} kept`,
                         (w) => localStorage.getItem(w.key) === w.kept,
                         {key: kBestScoreKey, kept}, over / 60 + 10);

      const second = new Page(page.engine, page.context, await page.context.newPage(), []);
      await second.page.goto(new URL('?keep-record', page.page.url()).href, {timeout: 15000});
      await second.waitForFrames(30);
      const picture = await second.picture();
      // The record's digits (ending at x 452 on the glyphs' row at y 240)
      // are those of the title that first showed the new best.
      const replay = t.desktop.replayFrames(script.join('\n') + '\n', 'best-kept');
      const differing = compareWithReplay('the title', picture, replay.frame(over + 1))
                            .filter((p) => p.x >= 436 - 4 * 16 && p.x < 436 + 16 && p.y >= 240 &&
                                           p.y < 240 + 16);
      expect(differing.length === 0, `the new page's record differs in ${differing.length} ` +
                                     `pixels from the title that kept ${best}`);
      expectNoErrors(page);
      expectNoErrors(second);
      return `${best} kept at frame ${over} and shown by a new page`;
    }]);
