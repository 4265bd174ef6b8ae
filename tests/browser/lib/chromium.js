'use strict';
// Debian's Chromium, headless, through playwright-core (which adds
// --no-sandbox itself when it runs as root), and its adapter for the
// runner: every case runs here, the phones' (device emulation, touch) too.
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');

// GRINDO_CHROMIUM, else /usr/bin/chromium, else a `chromium` on PATH.
function chromiumPath() {
  const candidates = [process.env.GRINDO_CHROMIUM, '/usr/bin/chromium'];
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    if (folder) {
      candidates.push(path.join(folder, 'chromium'));
    }
  }
  for (const candidate of candidates) {
    if (candidate && fs.existsSync(candidate)) {
      return candidate;
    }
  }
  throw new Error('no chromium found (bash scripts/install-deps.sh installs it)');
}

const kArguments = [
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

// Sound plays without a device (Chromium then uses a fake output that still
// runs the Web Audio clock); the autoplay rule stays the browser's own, so a
// page is silent until its first gesture as for a player.
function launchChromium() {
  return chromium.launch({executablePath: chromiumPath(), headless: true, args: kArguments});
}

// The runner's engine: a context per page, with the device it emulates
// (playwright's viewport, deviceScaleFactor, isMobile, hasTouch), or a
// browser of its own on a profile folder (Chromium installs nothing from a
// private context).
const chromiumEngine = {
  name: 'chromium',
  launch: launchChromium,
  async open(browser, {device, profile, javaScript = true}) {
    if (profile) {
      const context = await chromium.launchPersistentContext(profile, {
        executablePath: chromiumPath(), headless: true, args: kArguments, ...device,
      });
      return {context, page: context.pages()[0] || await context.newPage()};
    }
    const context = await browser.newContext({...device, javaScriptEnabled: javaScript});
    return {context, page: await context.newPage()};
  },
  addInitScript: (page, fn, arg) => page.addInitScript(fn, arg),
  goto: (page, url, loaded = true) =>
    page.goto(url, {timeout: 15000, waitUntil: loaded ? 'load' : 'domcontentloaded'}),
  watch(page, {error, console, response}) {
    page.on('pageerror', (e) => error(e.message));
    page.on('console', (message) => console(message.type(), message.text()));
    page.on('response', (r) => response(r.status(), r.url()));
  },
  // 404 by default; 403 for a file the server refuses.
  answerMissing: (page, file, status = 404) =>
    page.route('**/' + file, (route) => route.fulfill({status, body: 'not here'})),
};

module.exports = {chromiumPath, launchChromium, chromiumEngine};
