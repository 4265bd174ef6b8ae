'use strict';
// The page on phones, tablets and touchscreen laptops, in Debian's Chromium,
// headless, with DevTools' device emulation (mobile metrics, touch events)
// and the browser's default autoplay rule.
//   node phone_tests.js --site DIR --native BUILD [--only NAME] [--keep DIR]
// BUILD's grindo-replay draws the frames the page must show; --keep keeps them. Ends with
// "N passed, N failed".
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const {chromium} = require('playwright-core');

const {chromiumPath, launchChromium} = require('./lib/chromium.js');
const {decodePng} = require('./lib/png.js');
const {serveFolder} = require('./lib/static_server.js');
const {Fingers, sleep} = require('./lib/touch_input.js');

function parseArguments(argv) {
  const options = {site: '', native: '', only: '', keep: ''};
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in options) || i + 1 >= argv.length) {
      throw new Error('usage: phone_tests.js --site DIR --native BUILD [--only NAME] [--keep DIR]');
    }
    options[name] = argv[i + 1];
  }
  if (!options.site || !options.native) {
    throw new Error('--site and --native are needed');
  }
  return options;
}

const options = parseArguments(process.argv.slice(2));
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'grindo-phone-'));

const kPhone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true};
const kPhoneLandscape = {...kPhone, viewport: {width: 844, height: 390}};

function expect(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

// --- The page ----------------------------------------------------------------

const openContexts = new Set();
let site = null;

async function openPage(browser, device, query = '', initScript = null) {
  const context = await browser.newContext(device);
  openContexts.add(context);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push('page error: ' + error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.text().startsWith('Failed to load resource')) {
      errors.push('console error: ' + message.text());
    }
  });
  if (initScript) {
    await page.addInitScript(initScript);
  }
  await page.goto(site.url + query, {timeout: 15000});
  return {context, page, errors};
}

async function waitFor(page, what, fn, arg, seconds) {
  try {
    await page.waitForFunction(fn, arg, {timeout: seconds * 1000, polling: 50});
  } catch (e) {
    const state = await page.evaluate(() => ({
      frames: window.grindo.frames(),
      rms: window.grindo.outputRms(),
      notice: document.getElementById('notice').innerText,
    })).catch((e2) => e2.message);
    throw new Error(`no ${what} within ${seconds} s; the page: ${JSON.stringify(state)}`);
  }
}

// waitFor for a condition that the page answers only through a promise.
async function waitForAsync(page, what, fn, arg, seconds) {
  const until = Date.now() + seconds * 1000;
  while (!(await page.evaluate(fn, arg))) {
    expect(Date.now() < until, `no ${what} within ${seconds} s`);
    await sleep(100);
  }
}

const waitForFrames = (page, count) =>
  waitFor(page, `${count} frames`, (n) => window.grindo.frames() >= n, count, 15);

// The canvas's RGBA pixels and the frame count at one instant.
async function canvasPicture(page) {
  const taken = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let text = '';
    for (let i = 0; i < pixels.data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, pixels.data.subarray(i, i + 0x8000));
    }
    return {frames: window.grindo.frames(), rgba: btoa(text)};
  });
  return {frames: taken.frames, width: 640, height: 480,
          rgba: new Uint8Array(Buffer.from(taken.rgba, 'base64'))};
}

// The replay tool's trace and frame pictures of the page's own recording.
function replay(script, name) {
  const folder = path.join(scratch, name);
  fs.mkdirSync(folder, {recursive: true});
  const scriptPath = path.join(folder, 'session.script');
  fs.writeFileSync(scriptPath, script);
  const result = childProcess.spawnSync(path.join(options.native, 'bin', 'grindo-replay'),
                                        ['--frames', folder, scriptPath],
                                        {encoding: 'utf8', maxBuffer: 64 << 20, timeout: 120000});
  expect(result.status === 0, `grindo-replay failed (${result.status}): ${result.stderr}`);
  return {
    trace: result.stdout.trim().split('\n').filter((l) => l).map((l) => JSON.parse(l)),
    frame: (index) => path.join(folder, `frame-${String(index).padStart(6, '0')}.png`),
  };
}

function differingPixels(actual, expectedPng) {
  const expected = decodePng(fs.readFileSync(expectedPng));
  let count = 0;
  for (let i = 0; i < actual.width * actual.height; ++i) {
    const a = 4 * i;
    if (actual.rgba[a] !== expected.rgba[a] || actual.rgba[a + 1] !== expected.rgba[a + 1] ||
        actual.rgba[a + 2] !== expected.rgba[a + 2]) {
      ++count;
    }
  }
  return count;
}

const pictureRect = (page) => page.evaluate(() => {
  const r = document.getElementById('stage').getBoundingClientRect();
  return {left: r.left, top: r.top, width: r.width, height: r.height, right: r.right,
          bottom: r.bottom, innerWidth: window.innerWidth, innerHeight: window.innerHeight};
});

// The picture's device pixels out of a screenshot of the whole window (a
// clip would be rounded to CSS pixels).
function cropped(shot, rect) {
  const ratio = shot.width / rect.innerWidth;
  const left = Math.round(rect.left * ratio);
  const top = Math.round(rect.top * ratio);
  const width = Math.round(rect.width * ratio);
  const height = Math.round(rect.height * ratio);
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y) {
    rgba.set(shot.rgba.subarray(4 * ((top + y) * shot.width + left),
                                4 * ((top + y) * shot.width + left + width)), 4 * y * width);
  }
  return {width, height, rgba};
}

// Every device pixel of the shown picture is the colour of the picture's
// pixel under it or of a neighbour (nearest-neighbour scaling at a
// fractional size): a blur's mixed colours are neither.
async function expectSharp(page, label) {
  let picture = null;
  let shot = null;
  for (let attempt = 0; attempt < 5; ++attempt) {
    const before = await canvasPicture(page);
    const rect = await pictureRect(page);
    shot = cropped(decodePng(await page.screenshot({type: 'png'})), rect);
    const after = await canvasPicture(page);
    if (Buffer.compare(Buffer.from(before.rgba), Buffer.from(after.rgba)) === 0) {
      picture = after;
      break;
    }
  }
  expect(picture !== null, `${label}: the title never held still for a screenshot`);
  let blurred = 0;
  let first = '';
  for (let y = 0; y < shot.height; ++y) {
    const sy = Math.floor((y + 0.5) * 480 / shot.height);
    for (let x = 0; x < shot.width; ++x) {
      const sx = Math.floor((x + 0.5) * 640 / shot.width);
      const s = 4 * (y * shot.width + x);
      let matches = false;
      for (let ny = Math.max(0, sy - 1); ny <= Math.min(479, sy + 1) && !matches; ++ny) {
        for (let nx = Math.max(0, sx - 1); nx <= Math.min(639, sx + 1) && !matches; ++nx) {
          const p = 4 * (ny * 640 + nx);
          matches = shot.rgba[s] === picture.rgba[p] && shot.rgba[s + 1] === picture.rgba[p + 1] &&
                    shot.rgba[s + 2] === picture.rgba[p + 2];
        }
      }
      if (!matches) {
        if (blurred === 0) {
          first = `(${x},${y}) ${Array.from(shot.rgba.subarray(s, s + 3))}`;
        }
        ++blurred;
      }
    }
  }
  expect(blurred === 0, `${label}: ${blurred} of ${shot.width * shot.height} device pixels ` +
                        `are no picture pixel's colour, first ${first}`);
}

// --- The cases -----------------------------------------------------------------

const cases = [
  // [device, expected picture size in CSS px (a whole factor) or the share
  //  of the viewport it must fill, and along which side]
  ['the picture fills the window: a whole factor where it fills it, else all, sharp',
   async (browser) => {
     const viewports = [
       ['1920 x 955', {viewport: {width: 1920, height: 955}, deviceScaleFactor: 1}, 'height', 0.9],
       ['1920 x 955 at 125 %', {viewport: {width: 1536, height: 764}, deviceScaleFactor: 1.25},
        'height', 0.9],
       ['phone, portrait', kPhone, 'width', 0.95],
       ['phone, landscape', kPhoneLandscape, 'height', 0.9],
       ['1300 x 1000: twice', {viewport: {width: 1300, height: 1000}, deviceScaleFactor: 1},
        'exact', [1280, 960]],
       ['900 x 700 at 150 %: twice', {viewport: {width: 900, height: 700},
                                       deviceScaleFactor: 1.5}, 'exact', [1280 / 1.5, 960 / 1.5]],
       // Either side of each threshold: twice the picture, and the largest
       // whole factor against 90 % of the largest fit (1.111 and 2.222 times).
       // [window, the picture in CSS px, what it is]
       ...[[[1279, 959], [1278, 959], 'all'], [[1280, 960], [1280, 960], 'twice'],
           [[1000, 750], [1000, 750], 'all, 1.56 times'], [[1200, 900], [1200, 900], 'all'],
           [[711, 533], [640, 480], 'once'], [[712, 534], [712, 534], 'all'],
           [[1422, 1066], [1280, 960], 'twice'], [[1424, 1068], [1424, 1068], 'all'],
           [[600, 450], [600, 450], 'all, smaller than the picture']].map(
           ([[width, height], size, what]) => [`${width} x ${height}: ${what}`,
                                               {viewport: {width, height}, deviceScaleFactor: 1},
                                               'exact', size]),
     ];
     const seen = [];
     for (const [label, device, along, wanted] of viewports) {
       const {page, errors} = await openPage(browser, device);
       await waitForFrames(page, 30);
       const rect = await pictureRect(page);
       seen.push(`${label} ${rect.width.toFixed(1)}x${rect.height.toFixed(1)}`);
       if (along === 'exact') {
         // Layout rounds to sixty-fourths of a CSS pixel.
         expect(Math.abs(rect.width - wanted[0]) < 0.02 && Math.abs(rect.height - wanted[1]) < 0.02,
                `${label}: the picture is ${rect.width}x${rect.height} CSS px, not ${wanted}`);
       } else {
         const share = along === 'width' ? rect.width / rect.innerWidth :
                                           rect.height / rect.innerHeight;
         expect(share >= wanted, `${label}: the picture's ${along} is ${(100 * share).toFixed(1)} ` +
                                 `% of the window's (${rect.width}x${rect.height})`);
       }
       expect(rect.left >= 0 && rect.top >= 0 && rect.right <= rect.innerWidth + 0.01 &&
              rect.bottom <= rect.innerHeight + 0.01, `${label}: the picture leaves the window`);
       if (device.deviceScaleFactor !== 1) {
         await expectSharp(page, label);
       }
       expect(errors.length === 0, `${label}: ${errors.join('; ')}`);
     }
     return seen.join(', ');
   }],

  ['on a phone a tap starts a game, a drag steers; the recording replays to the picture',
   async (browser) => {
     const {context, page, errors} = await openPage(browser, kPhone);
     await waitForFrames(page, 10);
     const fingers = await Fingers.on(context, page);
     const rect = await pictureRect(page);
     const x = rect.left + rect.width / 2;
     const y = rect.top + rect.height / 2;
     await fingers.tap(x, y);
     await waitFor(page, 'a game', () => window.grindo.frames() > 0, null, 5);
     await sleep(300);
     // Right, down, left, down, right: each held 400 ms; the second drag
     // starts below the picture (anywhere steers).
     await fingers.drag([x, y], [[40, 0, 400], [0, 40, 400], [-40, 0, 400]]);
     await fingers.drag([x, rect.bottom + 100], [[0, 40, 400], [40, 0, 400]]);
     await sleep(100);
     const picture = await canvasPicture(page);
     const script = await page.evaluate(() => window.grindo.recording());
     const played = replay(script, 'phone-steer');
     const shown = played.trace[picture.frames - 1];
     expect(shown && shown.playing === 1, `no game runs at frame ${picture.frames - 1}`);
     const start = played.trace.find((record) => record.playing === 1);
     expect(start.playerColumn !== shown.playerColumn || start.playerRow !== shown.playerRow,
            `the hero stayed at column ${start.playerColumn}, row ${start.playerRow}`);
     for (const letter of ['S', 'R', 'D', 'L']) {
       expect(script.split('\n').some((line) => line.includes(letter)),
              `the recording has no '${letter}' line:\n${script.slice(0, 400)}`);
     }
     const differing = differingPixels(picture, played.frame(picture.frames - 1));
     expect(differing === 0, `${differing} pixels differ from the replay's frame`);
     // A tap during the game is no space bar: the music does not restart,
     // nothing is recorded.
     const before = script.split('\n').filter((l) => l.includes('S')).length;
     await fingers.tap(x, y);
     await sleep(200);
     const after = (await page.evaluate(() => window.grindo.recording())).split('\n')
                       .filter((l) => l.includes('S')).length;
     expect(after === before, `a tap during the game pressed the space bar`);
     expect(errors.length === 0, errors.join('; '));
   }],

  ['touch controls sit beside the picture; a pinch neither zooms nor scrolls; full screen',
   async (browser) => {
     for (const [label, device, where] of [['portrait', kPhone, 'below'],
                                           ['landscape', kPhoneLandscape, 'beside']]) {
       const {context, page, errors} = await openPage(browser, device);
       await waitForFrames(page, 10);
       const fingers = await Fingers.on(context, page);
       const layout = await page.evaluate(() => {
         const box = (id) => {
           const element = document.getElementById(id);
           const r = element.getBoundingClientRect();
           return {shown: !element.hidden && r.width > 0, left: r.left, right: r.right, top: r.top,
                   bottom: r.bottom, text: element.innerText};
         };
         return {picture: box('stage'), help: box('touch-help'), button: box('full-screen')};
       });
       const {picture, help, button} = layout;
       expect(help.shown && /tap/i.test(help.text) && /drag/i.test(help.text),
              `${label}: the touch help is ${JSON.stringify(help)}`);
       for (const [name, control] of [['help', help], ['full-screen control', button]]) {
         const overlaps = control.left < picture.right && control.right > picture.left &&
                          control.top < picture.bottom && control.bottom > picture.top;
         expect(control.shown && !overlaps, `${label}: the ${name} ${JSON.stringify(control)} ` +
                                           `covers the picture ${JSON.stringify(picture)}`);
         const placed = where === 'below' ? control.top >= picture.bottom :
                                            control.right <= picture.left || control.left >= picture.right;
         expect(placed, `${label}: the ${name} is not ${where} the picture`);
       }
       await fingers.pinch(picture.left + 100, picture.top + 100, 120);
       await fingers.drag([picture.left + 50, picture.bottom - 20], [[0, 200, 50]]);
       const view = await page.evaluate(() => ({scale: window.visualViewport.scale,
                                                scrollY: window.scrollY,
                                                selected: String(window.getSelection())}));
       expect(view.scale === 1 && view.scrollY === 0 && view.selected === '',
              `${label}: after a pinch and a drag ${JSON.stringify(view)}`);
       await fingers.tap((button.left + button.right) / 2, (button.top + button.bottom) / 2);
       await waitFor(page, 'full screen', () => document.fullscreenElement !== null, null, 5);
       expect(errors.length === 0, `${label}: ${errors.join('; ')}`);
     }
   }],

  ['a touchscreen laptop: a tap, then keys, and the game sounds', async (browser) => {
    const laptop = {viewport: {width: 1280, height: 800}, deviceScaleFactor: 1, hasTouch: true};
    const {context, page, errors} = await openPage(browser, laptop);
    await waitForFrames(page, 30);
    const fingers = await Fingers.on(context, page);
    await fingers.send('touchStart', [[600, 400]]);  // a touch's start is no activation
    await sleep(100);
    expect(await page.evaluate(() => window.grindo.outputRms()) === 0, 'sound at a touch\'s start');
    await fingers.send('touchEnd', []);
    await page.keyboard.press('Space');
    await waitFor(page, 'sound', () => window.grindo.outputRms() > 0.01, null, 5);
    expect(errors.length === 0, errors.join('; '));
  }],

  // The pad is the browser's standard mapping, pressed through the API the
  // page reads (headless Chromium has no pads of its own).
  ['a controller-only player is told that a key, click or tap turns the sound on',
   async (browser) => {
     const fakePad = () => {
       const buttons = Array.from({length: 17}, () => ({pressed: false, value: 0}));
       const pad = {index: 0, id: 'test pad', connected: true, mapping: 'standard', buttons,
                    axes: [0, 0, 0, 0], timestamp: 0};
       navigator.getGamepads = () => [pad];
       window.grindoTestPad = pad;
     };
     const {page, errors} = await openPage(browser, {viewport: {width: 640, height: 480}},
                                           '', fakePad);
     await waitForFrames(page, 10);
     await page.evaluate(() => {
       window.dispatchEvent(new Event('gamepadconnected'));
       window.grindoTestPad.buttons[0].pressed = true;
     });
     await waitFor(page, 'the line', () => !document.getElementById('notice').hidden, null, 5);
     const line = await page.evaluate(() => document.getElementById('notice').innerText);
     expect(/key/.test(line) && /click/.test(line) && /tap/.test(line) && /sound/.test(line),
            `the line says '${line}'`);
     expect(await page.evaluate(() => window.grindo.outputRms()) === 0, 'sound without a gesture');
     await page.mouse.click(10, 10);
     await waitFor(page, 'sound', () => window.grindo.outputRms() > 0.01, null, 5);
     await waitFor(page, 'the line gone', () => document.getElementById('notice').hidden, null, 5);
     expect(errors.length === 0, errors.join('; '));
   }],

  // On a copy of the site served by a server of the case's own, which it
  // stops to cut the network.
  ['installable, and after one visit a reload without network plays with music',
   async (browser) => {
     const folder = path.join(scratch, 'offline-site');
     fs.cpSync(options.site, folder, {recursive: true});
     const own = await serveFolder(folder);
     // A browser's own profile: Chromium installs nothing from a private one.
     const context = await chromium.launchPersistentContext(path.join(scratch, 'profile'), {
       executablePath: chromiumPath(), headless: true, viewport: {width: 640, height: 480},
       args: ['--disable-gpu', '--no-first-run', '--disable-component-update'],
     });
     openContexts.add(context);
     const page = context.pages()[0] || await context.newPage();
     const errors = [];
     page.on('pageerror', (error) => errors.push('page error: ' + error.message));
     await page.goto(own.url, {timeout: 15000});
     await waitForFrames(page, 10);
     await page.keyboard.press('Shift');
     await waitFor(page, 'music', () => window.grindo.outputRms() > 1e-3, null, 15);
     await waitForAsync(page, 'the offline copy', async () => {
       const registration = await navigator.serviceWorker.getRegistration();
       return registration && registration.active && registration.active.state === 'activated';
     }, null, 30);
     const cdp = await context.newCDPSession(page);
     const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
     expect(installabilityErrors.length === 0,
            `installability errors: ${JSON.stringify(installabilityErrors)}`);
     await own.close();
     await page.reload({timeout: 15000});
     await waitForFrames(page, 10);
     const cut = await page.evaluate(() => fetch('not-in-the-site.txt').then(() => false, () => true));
     expect(cut, 'the site\'s server still answers');
     await page.keyboard.press('Space');
     await waitFor(page, 'music offline', () => window.grindo.outputRms() > 1e-3, null, 15);
     const message = await page.evaluate(() => {
       const box = document.getElementById('message');
       return box.hidden ? '' : box.innerText;
     });
     expect(message === '', `offline the page says '${message}'`);
     expect(errors.length === 0, errors.join('; '));
   }],

  // A new build's worker copies the new site whole and drops the old copy;
  // one whose files do not all match its list (a site half replaced) keeps
  // the old copy.
  ['a new version of the site replaces the kept one whole, a half-replaced one none',
   async (browser) => {
     const folder = path.join(scratch, 'versioned-site');
     fs.cpSync(options.site, folder, {recursive: true});
     const own = await serveFolder(folder);
     const context = await browser.newContext({viewport: {width: 640, height: 480}});
     openContexts.add(context);
     const page = await context.newPage();
     const demo = 'demos/' + fs.readdirSync(path.join(folder, 'demos'))[0];
     const versionOf = () => /const version = '([0-9a-f]+)'/.exec(
         fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8'))[1];
     const kept = () => page.evaluate(async (file) => {
       const names = (await caches.keys()).filter((n) => n.startsWith('grindo-molax-'));
       const texts = [];
       for (const name of names) {
         const response = await (await caches.open(name)).match(file);
         texts.push(response ? await response.text() : null);
       }
       return {names, texts};
     }, demo);
     const visit = async (wanted) => {
       await page.goto(own.url, {timeout: 15000});
       // The copy of that version alone, once its worker has taken over.
       await waitForAsync(page, `version ${wanted} kept alone`, async (name) => {
         const names = (await caches.keys()).filter((n) => n.startsWith('grindo-molax-'));
         const registration = await navigator.serviceWorker.getRegistration();
         return names.length === 1 && names[0] === name && registration && registration.active &&
                registration.active.state === 'activated' && !registration.installing &&
                !registration.waiting;
       }, 'grindo-molax-' + wanted, 30);
     };
     const rebuild = (demoText) => {
       fs.appendFileSync(path.join(folder, demo), demoText);
       const result = childProcess.spawnSync(
           'bash', [path.join(__dirname, '../../scripts/web-service-worker.sh'), folder],
           {encoding: 'utf8'});
       expect(result.status === 0, `web-service-worker.sh: ${result.stderr}`);
     };
     try {
       const first = versionOf();
       await page.goto(own.url, {timeout: 15000});
       await waitForFrames(page, 10);
       await page.keyboard.press('Shift');
       await visit(first);
       rebuild('# second\n');
       const second = versionOf();
       expect(second !== first, 'a changed file made no new version');
       await visit(second);
       let now = await kept();
       expect(now.names.length === 1 && now.names[0] === 'grindo-molax-' + second &&
              now.texts[0].endsWith('# second\n'), `after the new version: ${JSON.stringify(now.names)}`);
       rebuild('# third\n');
       fs.appendFileSync(path.join(folder, demo), '# changed after the list was made\n');
       await page.goto(own.url, {timeout: 15000});
       await sleep(3000);
       now = await kept();
       expect(now.names.length === 1 && now.names[0] === 'grindo-molax-' + second,
              `after a half-replaced site: ${JSON.stringify(now.names)}`);
     } finally {
       await own.close();
     }
   }],
];

// --- Running -------------------------------------------------------------------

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
