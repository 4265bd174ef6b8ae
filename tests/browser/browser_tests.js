'use strict';
// The web site in a real browser: Debian's Chromium, headless, one browser for
// all cases, each case in a fresh browser context on the site served here.
//   node browser_tests.js --site DIR --native BUILD [--only NAME] [--keep DIR]
// BUILD is the desktop tree: its grindo-replay draws the frames the page must
// show, its grindo-molax gives the command line's messages, its
// music_render_wav the music the page must play. Every wait is bounded; a
// failing case says what it saw. Ends with "N passed, N failed".
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const {launchChromium} = require('./lib/chromium.js');
const {decodePng} = require('./lib/png.js');
const {envelope, readWav, bestLag, rms, kWindowSeconds} = require('./lib/sound.js');
const {serveFolder} = require('./lib/static_server.js');

const kWidth = 640;
const kHeight = 480;

function parseArguments(argv) {
  const options = {site: '', native: '', only: '', keep: ''};
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in options) || i + 1 >= argv.length) {
      throw new Error('usage: browser_tests.js --site DIR --native BUILD [--only NAME] [--keep DIR]');
    }
    options[name] = argv[i + 1];
  }
  if (!options.site || !options.native) {
    throw new Error('--site and --native are needed');
  }
  return options;
}

const options = parseArguments(process.argv.slice(2));
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'grindo-browser-'));
const tool = (name) => path.join(options.native, 'bin', name);

// --- The page --------------------------------------------------------------

// Sound capture: every block the page's output node produces, once asked.
function captureSound() {
  const capture = {on: false, blocks: [], frames: 0, limit: 0, rate: 0};
  window.grindoTestCapture = capture;
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function(...args) {
    const node = make.apply(this, args);
    const context = this;
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => handler,
      set: (value) => { handler = value; },
    });
    node.addEventListener('audioprocess', (event) => {
      if (handler) {
        handler.call(node, event);
      }
      if (capture.on && capture.frames < capture.limit) {
        const out = event.outputBuffer;
        capture.rate = context.sampleRate;
        capture.blocks.push([out.getChannelData(0).slice(), out.getChannelData(1).slice()]);
        capture.frames += out.length;
      }
    });
    return node;
  };
}

class Page {
  constructor(context, page) {
    this.context = context;
    this.page = page;
    this.errors = [];
    this.missing = [];
    page.on('pageerror', (error) => this.errors.push('page error: ' + error.message));
    // A failed load is told by its response, with its address; the site has
    // no icon, which the browser asks for on its own.
    page.on('console', (message) => {
      if (message.type() === 'error' && !message.text().startsWith('Failed to load resource')) {
        this.errors.push('console error: ' + message.text());
      }
    });
    page.on('response', (response) => {
      if (response.status() >= 400 && !response.url().endsWith('/favicon.ico') &&
          !this.missing.some((file) => response.url().endsWith('/' + file))) {
        this.errors.push(`HTTP ${response.status()} for ${response.url()}`);
      }
    });
  }

  // What the page shows and counts now, for a failure's message.
  async state() {
    try {
      return await this.page.evaluate(() => ({
        frames: window.grindo ? window.grindo.frames() : null,
        rms: window.grindo ? window.grindo.outputRms() : null,
        message: (document.getElementById('message') || {}).hidden === false ?
            document.getElementById('message').innerText : '(no message)',
      }));
    } catch (e) {
      return {unreadable: e.message};
    }
  }

  async waitFor(what, fn, arg, seconds) {
    try {
      await this.page.waitForFunction(fn, arg, {timeout: seconds * 1000, polling: 50});
    } catch (e) {
      const why = e.name === 'TimeoutError' ? `no ${what} within ${seconds} s` :
                                              `waiting for ${what}: ${e.message.split('\n')[0]}`;
      throw new Error(`${why}; the page: ${JSON.stringify(await this.state())}` +
                      (this.errors.length ? '; ' + this.errors.join('; ') : ''));
    }
  }

  async waitForFrames(count, seconds = 15) {
    await this.waitFor(`${count} frames`, (n) => window.grindo && window.grindo.frames() >= n, count,
                       seconds);
  }

  frames() {
    return this.page.evaluate(() => window.grindo.frames());
  }

  messageText() {
    return this.page.evaluate(() => {
      const box = document.getElementById('message');
      return box && !box.hidden ? box.innerText : '';
    });
  }

  // The canvas's pixels and the frame count at one instant (no frame runs
  // within one evaluation).
  async picture() {
    const taken = await this.page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let text = '';
      for (let i = 0; i < pixels.data.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, pixels.data.subarray(i, i + 0x8000));
      }
      return {frames: window.grindo.frames(), width: canvas.width, height: canvas.height,
              rgba: btoa(text)};
    });
    return {frames: taken.frames, width: taken.width, height: taken.height,
            rgba: new Uint8Array(Buffer.from(taken.rgba, 'base64'))};
  }

  async screenshot() {
    return decodePng(await this.page.screenshot({type: 'png'}));
  }

  async close() {
    openContexts.delete(this.context);
    await this.context.close();
  }
}

// Every context a case opened, closed after the case whatever became of it.
const openContexts = new Set();

async function openPage(browser, query = '', {capture = false, missing = []} = {}) {
  const context = await browser.newContext({viewport: {width: kWidth, height: kHeight},
                                            deviceScaleFactor: 1});
  openContexts.add(context);
  const page = new Page(context, await context.newPage());
  if (capture) {
    await page.page.addInitScript(captureSound);
  }
  page.missing = missing;
  for (const file of missing) {
    await page.page.route('**/' + file, (route) => route.fulfill({status: 404, body: 'not here'}));
  }
  await page.page.goto(site.url + query, {timeout: 15000});
  return page;
}

// Starts the capture, waits until `seconds` of output are in, and answers
// them as interleaved stereo with their rate.
async function captured(page, seconds) {
  await page.page.evaluate((s) => {
    const capture = window.grindoTestCapture;
    capture.blocks = [];
    capture.frames = 0;
    capture.limit = Math.ceil(s * 48000);
    capture.on = true;
  }, seconds);
  await page.waitFor(`${seconds} s of sound output`, (s) => {
    const capture = window.grindoTestCapture;
    return capture.rate > 0 && capture.frames >= s * capture.rate;
  }, seconds, seconds + 10);
  // Interleaved in the page and sent as the floats' bytes.
  const {rate, bytes} = await page.page.evaluate(() => {
    const capture = window.grindoTestCapture;
    capture.on = false;
    const samples = new Float32Array(2 * capture.frames);
    let at = 0;
    for (const [left, right] of capture.blocks) {
      for (let i = 0; i < left.length; ++i, ++at) {
        samples[2 * at] = left[i];
        samples[2 * at + 1] = right[i];
      }
    }
    const raw = new Uint8Array(samples.buffer);
    let text = '';
    for (let i = 0; i < raw.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, raw.subarray(i, i + 0x8000));
    }
    return {rate: capture.rate, bytes: btoa(text)};
  });
  const samples = new Float32Array(Uint8Array.from(Buffer.from(bytes, 'base64')).buffer);
  return {rate, samples};
}

// --- The desktop's side ----------------------------------------------------

function run(command, args, what) {
  const result = childProcess.spawnSync(command, args, {encoding: 'utf8', timeout: 120000,
                                                        maxBuffer: 64 << 20});
  if (result.error) {
    throw new Error(`${what}: ${result.error.message}`);
  }
  return result;
}

// The replay tool's pictures of a script: frame index -> PNG path.
function replayFrames(script, name) {
  const folder = path.join(scratch, name);
  fs.mkdirSync(folder, {recursive: true});
  const scriptPath = path.join(folder, 'session.script');
  fs.writeFileSync(scriptPath, script);
  const result = run(tool('grindo-replay'), ['--frames', folder, scriptPath], 'grindo-replay');
  if (result.status !== 0) {
    throw new Error(`grindo-replay failed (${result.status}): ${result.stderr}`);
  }
  return {
    trace: result.stdout.trim().split('\n').filter((l) => l).map((l) => JSON.parse(l)),
    frame: (index) => path.join(folder, `frame-${String(index).padStart(6, '0')}.png`),
  };
}

// The command line's own message for an argument: its first line.
function commandLineMessage(argument) {
  const result = run(tool('grindo-molax'), [argument], 'grindo-molax');
  return (result.stderr || '').split('\n')[0];
}

let nativeMusicCache = null;
function nativeMusic() {
  if (nativeMusicCache === null) {
    const wav = path.join(scratch, 'native-music.wav');
    const result = run(tool('music_render_wav'), [wav, '30', '180'], 'music_render_wav');
    if (result.status !== 0) {
      throw new Error(`music_render_wav failed: ${result.stderr}`);
    }
    const {rate, samples} = readWav(wav);
    nativeMusicCache = envelope(samples, rate);
  }
  return nativeMusicCache;
}

// --- Comparing --------------------------------------------------------------

// Throws, naming the first differing pixels, unless both RGB pictures are
// the same; `what` names the comparison, `keep` saves the page's picture.
function expectSamePicture(what, actual, expectedPng) {
  const expected = decodePng(fs.readFileSync(expectedPng));
  if (actual.width !== expected.width || actual.height !== expected.height) {
    throw new Error(`${what}: ${actual.width}x${actual.height}, the replay's ` +
                    `${expected.width}x${expected.height}`);
  }
  const differing = [];
  let count = 0;
  for (let i = 0; i < actual.width * actual.height; ++i) {
    const a = actual.rgba.subarray(4 * i, 4 * i + 3);
    const e = expected.rgba.subarray(4 * i, 4 * i + 3);
    if (a[0] !== e[0] || a[1] !== e[1] || a[2] !== e[2]) {
      ++count;
      if (differing.length < 5) {
        differing.push(`(${i % actual.width},${Math.floor(i / actual.width)}) page ` +
                       `${Array.from(a)} replay ${Array.from(e)}`);
      }
    }
  }
  if (count > 0) {
    throw new Error(`${what}: ${count} pixels differ from ${expectedPng}, first ${differing.join('; ')}`);
  }
}

function expect(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

function expectNoErrors(page) {
  expect(page.errors.length === 0, 'the page reported: ' + page.errors.join('; '));
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// --- The cases ---------------------------------------------------------------

// Each case gets the browser; it opens its own pages and throws on failure.
const cases = [
  ['title frame is the replay tool\'s, on the canvas and on the screen', async (browser) => {
    const page = await openPage(browser);
    await page.waitForFrames(30);
    const shot = await page.screenshot();
    const picture = await page.picture();
    const replay = replayFrames(await page.page.evaluate(() => window.grindo.recording()), 'title');
    const index = picture.frames - 1;
    expect(fs.existsSync(replay.frame(index)),
           `the replay of the recording has no frame ${index} (it ran ${replay.trace.length})`);
    expectSamePicture(`canvas at frame ${index}`, picture, replay.frame(index));
    expectSamePicture('the page\'s screenshot at 640x480', shot, replay.frame(index));
    expectNoErrors(page);
    await page.close();
  }],

  ['keys start a game and steer; the recording replays to the picture shown', async (browser) => {
    const page = await openPage(browser);
    await page.waitForFrames(10);
    await page.page.keyboard.press('Space');
    for (const key of ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowDown', 'ArrowRight']) {
      await page.page.keyboard.down(key);
      await sleep(400);
      await page.page.keyboard.up(key);
    }
    const picture = await page.picture();
    const script = await page.page.evaluate(() => window.grindo.recording());
    const replay = replayFrames(script, 'steer');
    const last = replay.trace[replay.trace.length - 1];
    expect(replay.trace.length >= picture.frames,
           `the recording holds ${replay.trace.length} frames, the page ran ${picture.frames}`);
    const shown = replay.trace[picture.frames - 1];
    expect(shown.playing === 1, `no game runs at frame ${picture.frames - 1}: ${JSON.stringify(shown)}`);
    const start = replay.trace.find((record) => record.playing === 1);
    expect(start.playerColumn !== last.playerColumn || start.playerRow !== last.playerRow,
           `the hero stayed at column ${start.playerColumn}, row ${start.playerRow}`);
    for (const letter of ['S', 'R', 'D', 'L']) {
      expect(script.split('\n').some((line) => line.includes(letter)),
             `the recording has no '${letter}' line`);
    }
    expectSamePicture(`canvas at frame ${picture.frames - 1}`, picture,
                      replay.frame(picture.frames - 1));
    expectNoErrors(page);
    await page.close();
  }],

  ['silent before a gesture, sound after the first key press, none with ?mute', async (browser) => {
    for (const [query, sounds] of [['', true], ['?mute', false]]) {
      const page = await openPage(browser, query);
      await page.waitForFrames(60);
      expect(await page.page.evaluate(() => window.grindo.outputRms()) === 0,
             `${query || 'default'}: sound before any gesture`);
      await page.page.keyboard.press('Space');  // a game starts: music and effects
      await sleep(1500);
      const level = await page.page.evaluate(() => window.grindo.outputRms());
      if (sounds) {
        expect(level > 0.01, `after a key press the output RMS is ${level}`);
      } else {
        expect(level === 0, `with ?mute the output RMS is ${level}`);
      }
      expectNoErrors(page);
      await page.close();
    }
  }],

  ['the music is the desktop\'s tune in its tempo, and ?music-volume=50 halves it', async (browser) => {
    const seconds = 6;
    const takes = [];
    for (const query of ['?effects-volume=0', '?effects-volume=0&music-volume=50']) {
      const page = await openPage(browser, query, {capture: true});
      await page.waitForFrames(10);
      await page.page.keyboard.press('Shift');  // a gesture the game does not take
      // The music heard, not the synthesizer's silence before its font is in
      // (its reverb keeps a tiny offset against denormals).
      await page.waitFor('music', () => window.grindo.outputRms() > 1e-3, null, 10);
      const {rate, samples} = await captured(page, seconds);
      takes.push(envelope(samples, rate));
      expectNoErrors(page);
      await page.close();
    }
    // Each take placed on the desktop's render on its own: the level against
    // the desktop's over the same stretch of the tune.
    const reference = nativeMusic();
    const fits = takes.map((take) => {
      const fit = bestLag(reference, take);
      return {...fit, level: rms(take) / rms(reference.slice(fit.lag, fit.lag + take.length))};
    });
    for (const [i, fit] of fits.entries()) {
      expect(fit.correlation > 0.8,
             `take ${i + 1}: the page's music fits the desktop's render at best with correlation ` +
             `${fit.correlation.toFixed(3)} (at ${(fit.lag * kWindowSeconds).toFixed(2)} s)`);
    }
    const ratio = fits[1].level / fits[0].level;
    expect(Math.abs(ratio - 0.5) < 0.05, `?music-volume=50 gives ${ratio.toFixed(3)} of the level`);
    return `fits the desktop's render with correlation ` +
        `${fits.map((f) => f.correlation.toFixed(3)).join(', ')}, level against the desktop's ` +
        `synthesizer ${fits[0].level.toFixed(3)}, half volume ${ratio.toFixed(3)} of that`;
  }],

  ['a new game starts the music again from its beginning', async (browser) => {
    const page = await openPage(browser, '?effects-volume=0', {capture: true});
    await page.waitForFrames(10);
    await page.page.keyboard.press('Shift');
    await page.waitFor('sound output', () => window.grindo.outputRms() > 0, null, 10);
    await sleep(3000);  // the title's music well under way
    await page.page.keyboard.press('Space');
    const {rate, samples} = await captured(page, 5);
    expectNoErrors(page);
    await page.close();
    // The synthesizer renders on its own thread: the new music may begin a
    // block after the capture does (at most 0.1 s), in silence before it.
    const heard = envelope(samples, rate);
    let begins = 0;
    while (begins < 10 && heard[begins] < 1e-3) {
      ++begins;
    }
    const fit = bestLag(nativeMusic(), heard.slice(begins));
    const at = fit.lag * kWindowSeconds;
    expect(fit.correlation > 0.8 && at < 0.5,
           `after Space the music fits the desktop's render ${at.toFixed(2)} s in, with ` +
           `correlation ${fit.correlation.toFixed(3)}`);
    return `the music ${at.toFixed(2)} s in after Space, correlation ${fit.correlation.toFixed(3)}`;
  }],

  // Without the synthesizer's module or the font the game plays on with silent
  // music (the title has no other sound), and the console says why.
  ['without FluidSynth\'s module or the sound font the game runs, the music silent',
   async (browser) => {
     for (const missing of ['music/fluidsynth.js', 'soundfont/TimGM6mb.sf2']) {
       const page = await openPage(browser, '', {missing: [missing]});
       const said = [];
       page.page.on('console', (m) => said.push(m.text()));
       await page.waitForFrames(10);
       await page.page.keyboard.press('Shift');
       await sleep(1500);
       const frames = await page.frames();
       const level = await page.page.evaluate(() => window.grindo.outputRms());
       expect(frames > 60, `without ${missing}: only ${frames} frames ran`);
       // FluidSynth's reverb keeps a tiny offset against denormals: inaudible.
       expect(level < 1e-6, `without ${missing}: the title's output RMS is ${level}`);
       expect(said.some((text) => text.startsWith('music: ')),
              `without ${missing}: the console said nothing of the music: ${said.join(' | ')}`);
       expectNoErrors(page);
       await page.close();
     }
   }],

  ['a bad query parameter shows the command line\'s message', async (browser) => {
    for (const [query, argument] of [['?bogus', '--bogus'],
                                     ['?music-volume=500', '--music-volume=500']]) {
      const expected = commandLineMessage(argument);
      expect(expected.startsWith('grindo-molax: '), `the command line said '${expected}'`);
      const page = await openPage(browser, query);
      await page.waitFor('the message', (text) => {
        const box = document.getElementById('message');
        return box && !box.hidden && box.innerText.includes(text);
      }, expected, 15);
      // The way to the usage is the page's, not the command line's.
      const text = await page.messageText();
      expect(text.includes('Add ?help to the address') && !text.includes('--help'),
             `the page points to the usage as the command line does: '${text}'`);
      await page.close();
    }
  }],

  ['?help shows the page\'s options as the address takes them, whole at 640 x 480',
   async (browser) => {
     const page = await openPage(browser, '?help');
     await page.waitFor('the usage', () => {
       const box = document.getElementById('message');
       return box && !box.hidden && box.innerText.includes('The game has ended.');
     }, null, 15);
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

  ['a site without one image shows "Error Loading Image", no spinner', async (browser) => {
    const page = await openPage(browser, '', {missing: ['data/Mauer.bmp']});
    await page.waitFor('the error message', () => {
      const box = document.getElementById('message');
      return box && !box.hidden && box.innerText.includes('Error Loading Image');
    }, null, 15);
    const text = await page.messageText();
    expect(!text.includes('Loading…'), `the page still shows a spinner: '${text}'`);
    await page.close();
  }],

  // Headless Chromium keeps every page visible: the hidden tab is played by
  // telling the page it is hidden and holding its script in the debugger,
  // so that no refresh reaches it, as a browser does with a hidden tab.
  ['a hidden tab, visible again, goes on at 60 frames a second, with no catch-up burst',
   async (browser) => {
     const page = await openPage(browser);
     await page.waitForFrames(60);
     const setVisibility = (state) => page.page.evaluate((s) => {
       Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => s});
       Object.defineProperty(document, 'hidden', {configurable: true, get: () => s === 'hidden'});
       document.dispatchEvent(new Event('visibilitychange'));
     }, state);
     const cdp = await page.context.newCDPSession(page.page);
     await cdp.send('Debugger.enable');
     await setVisibility('hidden');
     const before = await page.frames();
     const paused = new Promise((done) => cdp.once('Debugger.paused', done));
     await cdp.send('Debugger.pause');
     await Promise.race([paused, sleep(5000)]);
     await sleep(3000);
     await cdp.send('Debugger.resume');
     await cdp.send('Debugger.disable');
     await setVisibility('visible');
     const resumed = await page.frames();
     await sleep(1000);
     const second = await page.frames();
     expect(resumed - before < 30, `${resumed - before} frames ran across the 3 s away`);
     expect(second - resumed >= 45 && second - resumed <= 75,
            `${second - resumed} frames in the second after the tab came back`);
     expectNoErrors(page);
     await page.close();
     return `${resumed - before} frames across 3 s hidden, ${second - resumed} in the next second`;
   }],

  ['60 frames a second over 5 s of play, none lost or doubled', async (browser) => {
    const page = await openPage(browser);
    await page.waitForFrames(10);
    await page.page.keyboard.press('Space');
    await sleep(300);
    // The frame count at every display refresh for 5 s.
    const ticks = await page.page.evaluate(() => new Promise((done) => {
      const seen = [];
      const tick = (time) => {
        seen.push([time, window.grindo.frames()]);
        if (time - seen[0][0] < 5000) {
          requestAnimationFrame(tick);
        } else {
          done(seen);
        }
      };
      requestAnimationFrame(tick);
    }));
    const seconds = (ticks[ticks.length - 1][0] - ticks[0][0]) / 1000;
    const frames = ticks[ticks.length - 1][1] - ticks[0][1];
    const steps = {};
    for (let i = 1; i < ticks.length; ++i) {
      const step = ticks[i][1] - ticks[i - 1][1];
      steps[step] = (steps[step] || 0) + 1;
    }
    const rate = frames / seconds;
    const refreshRate = (ticks.length - 1) / seconds;
    expect(Math.abs(rate - 60) <= 0.6,
           `${frames} frames in ${seconds.toFixed(3)} s (${rate.toFixed(2)}/s) at ` +
           `${refreshRate.toFixed(2)} refreshes/s; frames per refresh ${JSON.stringify(steps)}`);
    const refreshes = ticks.length - 1;
    const odd = refreshes - (steps[1] || 0);
    expect(odd <= Math.max(1, refreshes / 100),
           `${odd} of ${refreshes} refreshes ran other than one frame: ${JSON.stringify(steps)}`);
    expectNoErrors(page);
    await page.close();
    return `${rate.toFixed(2)} frames/s, frames per refresh ${JSON.stringify(steps)}`;
  }],

  // With the page's own recording, and with one the address names.
  ['Escape ends the game and the page says so, offering the recording', async (browser) => {
    for (const query of ['', '?record=mine.script']) {
      const page = await openPage(browser, query);
      await page.waitForFrames(30);
      await page.page.keyboard.press('Escape');
      await page.waitFor('the end message', () => {
        const box = document.getElementById('message');
        return box && !box.hidden && /game has ended/i.test(box.innerText);
      }, null, 10);
      const stopped = await page.frames();
      await sleep(500);
      expect(await page.frames() === stopped, `${query}: frames still run after Escape`);
      expect(await page.page.evaluate(() => window.grindo.outputRms()) === 0,
             `${query}: sound still plays after Escape`);
      const offered = await page.page.evaluate(() => {
        const link = document.querySelector('#message a[download]');
        return {link: link !== null, script: window.grindo.recording()};
      });
      const frameLines = offered.script.split('\n').filter((l) => l !== '' && !l.startsWith('#'));
      expect(offered.link && frameLines.length === stopped,
             `${query}: the page offers ${offered.link ? 'a' : 'no'} recording of ` +
             `${frameLines.length} frames after ${stopped}`);
      expectNoErrors(page);
      await page.close();
    }
  }],
];

// --- The kept best score in local storage ----------------------------------

// A page whose local storage holds `kept` under the record's key (nothing
// when null) before the program starts; its console's lines are gathered.
const kRecordKey = 'grindo-molax-record';

async function openPageWithKept(browser, query, kept) {
  const context = await browser.newContext({viewport: {width: kWidth, height: kHeight},
                                            deviceScaleFactor: 1});
  openContexts.add(context);
  const page = new Page(context, await context.newPage());
  page.lines = [];
  page.page.on('console', (message) => page.lines.push(message.text()));
  await page.page.addInitScript(({key, text}) => {
    if (text !== null && location.protocol.startsWith('http')) {
      localStorage.setItem(key, text);
    }
  }, {key: kRecordKey, text: kept});
  await page.page.goto(site.url + query, {timeout: 15000});
  return page;
}

// The pixels of the canvas that differ from the replay tool's frame.
function differingPixels(actual, expectedPng) {
  const expected = decodePng(fs.readFileSync(expectedPng));
  const differing = [];
  for (let i = 0; i < actual.width * actual.height; ++i) {
    for (let c = 0; c < 3; ++c) {
      if (actual.rgba[4 * i + c] !== expected.rgba[4 * i + c]) {
        differing.push({x: i % actual.width, y: Math.floor(i / actual.width)});
        break;
      }
    }
  }
  return differing;
}

// The title after 30 frames against the replay of the page's own recording,
// which starts from a record of 0, and what local storage holds then.
async function keptRecordTitle(browser, query, kept, name) {
  const page = await openPageWithKept(browser, query, kept);
  await page.waitForFrames(30);
  const picture = await page.picture();
  const stored = await page.page.evaluate((key) => localStorage.getItem(key), kRecordKey);
  const replay = replayFrames(await page.page.evaluate(() => window.grindo.recording()), name);
  const index = picture.frames - 1;
  expect(fs.existsSync(replay.frame(index)), `${name}: the replay has no frame ${index}`);
  const differing = differingPixels(picture, replay.frame(index));
  await page.close();
  return {differing, stored, lines: page.lines, errors: page.errors};
}

const keptRecordCases = [
  ['?keep-record shows the score kept in local storage; without it nothing is read or written',
   async (browser) => {
     const kept = 'grindo-molax record 1\n12345\n';
     // The record's five digits end with the units' glyph at x 436 on the
     // row of glyphs at y 240.
     const shown = await keptRecordTitle(browser, '?keep-record', kept, 'kept-shown');
     expect(shown.differing.length > 0, '?keep-record: the title shows the record of 0');
     const outside = shown.differing.filter((p) => p.x < 436 - 4 * 16 || p.x >= 436 + 16 || p.y < 240 ||
                                                  p.y >= 240 + 16);
     expect(outside.length === 0, `?keep-record: ${outside.length} pixels differ outside the ` +
                                  `record's digits, first ${JSON.stringify(outside[0])}`);
     expect(shown.stored === kept, `?keep-record changed the kept text to ${shown.stored}`);
     expect(shown.errors.length === 0, 'the page reported: ' + shown.errors.join('; '));

     for (const query of ['', '?keep-record&no-keep-record']) {
       const plain = await keptRecordTitle(browser, query, kept, 'kept-plain' + query.length);
       expect(plain.differing.length === 0,
              `'${query}': ${plain.differing.length} pixels differ from the replay's title`);
       expect(plain.stored === kept, `'${query}': the kept text became ${plain.stored}`);
     }

     const none = await keptRecordTitle(browser, '?keep-record', null, 'kept-none');
     expect(none.differing.length === 0, 'nothing kept: the title is not the replay\'s');
     expect(none.stored === null, `nothing kept: the page wrote ${none.stored}`);
     expect(none.errors.length === 0, 'the page reported: ' + none.errors.join('; '));

     const bad = await keptRecordTitle(browser, '?keep-record', 'grindo-molax record 1\n-5\n',
                                       'kept-bad');
     expect(bad.differing.length === 0, 'a bad kept text: the title is not the replay\'s');
     expect(bad.stored === 'grindo-molax record 1\n-5\n', 'a bad kept text was replaced');
     const told = bad.lines.filter((line) => line.includes('kept best score'));
     expect(told.length === 1 && told[0] === 'grindo-molax: ignoring the kept best score: ' +
                                              'local storage key grindo-molax-record: the ' +
                                              'score is negative',
            `a bad kept text: the console said ${JSON.stringify(told)}`);
   }],
];
cases.push(...keptRecordCases);

// --- Running ---------------------------------------------------------------

let site = null;

async function main() {
  site = await serveFolder(options.site);
  const browser = await launchChromium();
  let passed = 0;
  let failed = 0;
  try {
    for (const [name, body] of cases) {
      if (options.only && !name.includes(options.only)) {
        continue;
      }
      const started = Date.now();
      try {
        const note = await body(browser);
        ++passed;
        console.log(`ok     ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)` +
                    (note ? `: ${note}` : ''));
      } catch (error) {
        ++failed;
        console.log(`FAILED ${name}: ${error.message}`);
      }
      for (const context of openContexts) {
        await context.close().catch(() => {});
      }
      openContexts.clear();
    }
  } finally {
    await browser.close();
    await site.close();
    if (options.keep) {
      fs.cpSync(scratch, options.keep, {recursive: true});
    }
    fs.rmSync(scratch, {recursive: true, force: true});
  }
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0 && passed > 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
