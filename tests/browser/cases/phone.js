'use strict';
// The page on phones, tablets and touchscreen laptops, in Chromium with
// DevTools' device emulation (mobile metrics, touch events) and the
// browser's default autoplay rule; installing it and playing offline.
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

const {decodePng} = require('../lib/png.js');
const {expect, expectNoErrors, compareWithReplay} = require('../lib/expect.js');
const {sleep} = require('../lib/page.js');
const {Fingers} = require('../lib/touch_input.js');

const kPhone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true};
const kPhoneLandscape = {...kPhone, viewport: {width: 844, height: 390}};

const pictureRect = (page) => page.page.evaluate(() => {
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
    const before = await page.picture();
    const rect = await pictureRect(page);
    shot = cropped(await page.screenshot(), rect);
    const after = await page.picture();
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

module.exports = [
  // [device, expected picture size in CSS px (a whole factor) or the share
  //  of the viewport it must fill, and along which side]
  ['the picture fills the window: a whole factor where it fills it, else all, sharp',
   async (t) => {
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
       const page = await t.openPage('', {device});
       await page.waitForFrames(30);
       const rect = await pictureRect(page);
       seen.push(`${label} ${rect.width.toFixed(1)}x${rect.height.toFixed(1)}`);
       if (along === 'exact') {
         // Layout rounds to sixty-fourths of a CSS pixel.
         expect(Math.abs(rect.width - wanted[0]) < 0.02 && Math.abs(rect.height - wanted[1]) < 0.02,
                `${label}: the picture is ${rect.width}x${rect.height} CSS px, not ${wanted}`);
       } else {
         const share = along === 'width' ? rect.width / rect.innerWidth :
                                           rect.height / rect.innerHeight;
         const percent = (100 * share).toFixed(1);
         expect(share >= wanted, `${label}: the picture's ${along} is ${percent} ` +
                                 `% of the window's (${rect.width}x${rect.height})`);
       }
       expect(rect.left >= 0 && rect.top >= 0 && rect.right <= rect.innerWidth + 0.01 &&
              rect.bottom <= rect.innerHeight + 0.01, `${label}: the picture leaves the window`);
       if (device.deviceScaleFactor !== 1) {
         await expectSharp(page, label);
       }
       expectNoErrors(page);
       await page.close();
     }
     return seen.join(', ');
   }],

  ['on a phone a tap starts a game, a drag steers; the recording replays to the picture',
   async (t) => {
     const page = await t.openPage('', {device: kPhone});
     await page.waitForFrames(10);
     const fingers = await Fingers.on(page);
     const rect = await pictureRect(page);
     const x = rect.left + rect.width / 2;
     const y = rect.top + rect.height / 2;
     await fingers.tap(x, y);
     await page.waitFor('a game', () => window.grindo.frames() > 0, null, 5);
     await sleep(300);
     // Right, down, left, down, right: each held 400 ms; the second drag
     // starts below the picture (anywhere steers).
     await fingers.drag([x, y], [[40, 0, 400], [0, 40, 400], [-40, 0, 400]]);
     await fingers.drag([x, rect.bottom + 100], [[0, 40, 400], [40, 0, 400]]);
     await sleep(100);
     const picture = await page.picture();
     const script = await page.recording();
     const played = t.desktop.replayFrames(script, 'phone-steer');
     const shown = played.trace[picture.frames - 1];
     expect(shown && shown.playing === 1, `no game runs at frame ${picture.frames - 1}`);
     const start = played.trace.find((record) => record.playing === 1);
     expect(start.playerColumn !== shown.playerColumn || start.playerRow !== shown.playerRow,
            `the hero stayed at column ${start.playerColumn}, row ${start.playerRow}`);
     for (const letter of ['S', 'R', 'D', 'L']) {
       expect(script.split('\n').some((line) => line.includes(letter)),
              `the recording has no '${letter}' line:\n${script.slice(0, 400)}`);
     }
     const differing = compareWithReplay('the picture', picture, played.frame(picture.frames - 1));
     expect(differing.length === 0, `${differing.length} pixels differ from the replay's frame`);
     // A tap during the game is no space bar: the music does not restart,
     // nothing is recorded.
     const before = script.split('\n').filter((l) => l.includes('S')).length;
     await fingers.tap(x, y);
     await sleep(200);
     const after = (await page.recording()).split('\n')
                       .filter((l) => l.includes('S')).length;
     expect(after === before, `a tap during the game pressed the space bar`);
     expectNoErrors(page);
   }],

  ['touch controls sit beside the picture; a pinch neither zooms nor scrolls; full screen',
   async (t) => {
     for (const [label, device, where] of [['portrait', kPhone, 'below'],
                                           ['landscape', kPhoneLandscape, 'beside']]) {
       const page = await t.openPage('', {device});
       await page.waitForFrames(10);
       const fingers = await Fingers.on(page);
       const layout = await page.page.evaluate(() => {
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
         const placed = where === 'below' ?
             control.top >= picture.bottom :
             control.right <= picture.left || control.left >= picture.right;
         expect(placed, `${label}: the ${name} is not ${where} the picture`);
       }
       await fingers.pinch(picture.left + 100, picture.top + 100, 120);
       await fingers.drag([picture.left + 50, picture.bottom - 20], [[0, 200, 50]]);
       const view = await page.page.evaluate(() => ({scale: window.visualViewport.scale,
                                                scrollY: window.scrollY,
                                                selected: String(window.getSelection())}));
       expect(view.scale === 1 && view.scrollY === 0 && view.selected === '',
              `${label}: after a pinch and a drag ${JSON.stringify(view)}`);
       await fingers.tap((button.left + button.right) / 2, (button.top + button.bottom) / 2);
       await page.waitFor('full screen', () => document.fullscreenElement !== null, null, 5);
       expectNoErrors(page);
       await page.close();
     }
   }],

  ['a touchscreen laptop: a tap, then keys, and the game sounds', async (t) => {
    const laptop = {viewport: {width: 1280, height: 800}, deviceScaleFactor: 1, hasTouch: true};
    const page = await t.openPage('', {device: laptop});
    await page.waitForFrames(30);
    const fingers = await Fingers.on(page);
    await fingers.send('touchStart', [[600, 400]]);  // a touch's start is no activation
    await sleep(100);
    expect(await page.outputRms() === 0, 'sound at a touch\'s start');
    await fingers.send('touchEnd', []);
    await page.page.keyboard.press('Space');
    await page.waitFor('sound', () => window.grindo.outputRms() > 0.01, null, 5);
    expectNoErrors(page);
  }],

  // The pad is the browser's standard mapping, pressed through the API the
  // page reads (headless Chromium has no pads of its own).
  ['a controller-only player is told that a key, click or tap turns the sound on',
   async (t) => {
     const fakePad = () => {
       const buttons = Array.from({length: 17}, () => ({pressed: false, value: 0}));
       const pad = {index: 0, id: 'test pad', connected: true, mapping: 'standard', buttons,
                    axes: [0, 0, 0, 0], timestamp: 0};
       navigator.getGamepads = () => [pad];
       window.grindoTestPad = pad;
     };
     const page = await t.openPage('', {init: fakePad});
     await page.waitForFrames(10);
     await page.page.evaluate(() => {
       window.dispatchEvent(new Event('gamepadconnected'));
       window.grindoTestPad.buttons[0].pressed = true;
     });
     await page.waitFor('the line', () => !document.getElementById('notice').hidden, null, 5);
     const line = await page.page.evaluate(() => document.getElementById('notice').innerText);
     expect(/key/.test(line) && /click/.test(line) && /tap/.test(line) && /sound/.test(line),
            `the line says '${line}'`);
     expect(await page.outputRms() === 0, 'sound without a gesture');
     await page.page.mouse.click(10, 10);
     await page.waitFor('sound', () => window.grindo.outputRms() > 0.01, null, 5);
     await page.waitFor('the line gone', () => document.getElementById('notice').hidden, null, 5);
     expectNoErrors(page);
   }],

  // On a copy of the site served by a server of the case's own, which it
  // stops to cut the network; in a browser of its own on a profile folder
  // (Chromium installs nothing from a private context).
  ['installable, and after one visit a reload without network plays with music',
   async (t) => {
     const folder = path.join(t.scratch, 'offline-site');
     fs.cpSync(t.site.folder, folder, {recursive: true});
     const own = await t.serveFolder(folder);
     const page = await t.openPage('', {site: own.url, profile: path.join(t.scratch, 'profile')});
     await page.waitForFrames(10);
     await page.page.keyboard.press('Shift');
     await page.waitFor('music', () => window.grindo.outputRms() > 1e-3, null, 15);
     await page.waitFor('the offline copy', async () => {
       const registration = await navigator.serviceWorker.getRegistration();
       return registration && registration.active && registration.active.state === 'activated';
     }, null, 30);
     const cdp = await page.context.newCDPSession(page.page);
     const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
     expect(installabilityErrors.length === 0,
            `installability errors: ${JSON.stringify(installabilityErrors)}`);
     await own.close();
     await page.page.reload({timeout: 15000});
     await page.waitForFrames(10);
     const cut = await page.page.evaluate(
         () => fetch('not-in-the-site.txt').then(() => false, () => true));
     expect(cut, 'the site\'s server still answers');
     await page.page.keyboard.press('Space');
     await page.waitFor('music offline', () => window.grindo.outputRms() > 1e-3, null, 15);
     const message = await page.messageText();
     expect(message === '', `offline the page says '${message}'`);
     // Offline the console tells of the fetch refused; the page's own
     // errors are what count.
     const pageErrors = page.errors.filter((e) => e.startsWith('page error'));
     expect(pageErrors.length === 0, pageErrors.join('; '));
   }],

  // A new build's worker copies the new site whole and drops the old copy;
  // one whose files do not all match its list (a site half replaced) keeps
  // the old copy.
  ['a new version of the site replaces the kept one whole, a half-replaced one none',
   async (t) => {
     const folder = path.join(t.scratch, 'versioned-site');
     fs.cpSync(t.site.folder, folder, {recursive: true});
     const own = await t.serveFolder(folder);
     const page = await t.openPage('', {site: own.url});
     const demo = 'demos/' + fs.readdirSync(path.join(folder, 'demos'))[0];
     const versionOf = () => /const version = '([0-9a-f]+)'/.exec(
         fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8'))[1];
     const kept = () => page.page.evaluate(async (file) => {
       const names = (await caches.keys()).filter((n) => n.startsWith('grindo-molax-'));
       const texts = [];
       for (const name of names) {
         const response = await (await caches.open(name)).match(file);
         texts.push(response ? await response.text() : null);
       }
       return {names, texts};
     }, demo);
     const visit = async (wanted) => {
       await page.page.goto(own.url, {timeout: 15000});
       // The copy of that version alone, once its worker has taken over.
       await page.waitFor(`version ${wanted} kept alone`, async (name) => {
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
           'bash', [path.join(__dirname, '../../../scripts/web-service-worker.sh'), folder],
           {encoding: 'utf8'});
       expect(result.status === 0, `web-service-worker.sh: ${result.stderr}`);
     };
     const first = versionOf();
     await page.waitForFrames(10);
     await page.page.keyboard.press('Shift');
     await visit(first);
     rebuild('# second\n');
     const second = versionOf();
     expect(second !== first, 'a changed file made no new version');
     await visit(second);
     let now = await kept();
     expect(now.names.length === 1 && now.names[0] === 'grindo-molax-' + second &&
            now.texts[0].endsWith('# second\n'),
            `after the new version: ${JSON.stringify(now.names)}`);
     rebuild('# third\n');
     fs.appendFileSync(path.join(folder, demo), '# changed after the list was made\n');
     await page.page.goto(own.url, {timeout: 15000});
     // A worker that fails its install leaves nothing to wait on: the time
     // its copy would take passes.
     await sleep(3000);
     now = await kept();
     expect(now.names.length === 1 && now.names[0] === 'grindo-molax-' + second,
            `after a half-replaced site: ${JSON.stringify(now.names)}`);
   }],
];
