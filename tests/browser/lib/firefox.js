'use strict';
// Debian's Firefox ESR, headless, over WebDriver BiDi through
// puppeteer-core, with a private sound server (Firefox makes sound only
// through one), and its adapter for the runner: the core cases.
const fs = require('fs');
const os = require('os');
const path = require('path');

const {startSoundServer} = require('./sound_server.js');

// GRINDO_FIREFOX, else Debian's firefox-esr.
function firefoxPath() {
  for (const candidate of [process.env.GRINDO_FIREFOX, '/usr/bin/firefox-esr',
                           '/usr/bin/firefox']) {
    if (candidate && fs.existsSync(candidate)) {
      return candidate;
    }
  }
  throw new Error('no firefox-esr found (bash scripts/install-deps.sh installs it)');
}

// Puppeteer's key names where BiDi knows them by another.
const kKeys = {Space: ' '};

// The page as the cases use it: evaluate, keyboard and screenshot as
// playwright's.
class FirefoxPage {
  constructor(page) {
    this.native = page;
    const key = (name) => kKeys[name] || name;
    this.keyboard = {
      press: (name) => page.keyboard.press(key(name)),
      down: (name) => page.keyboard.down(key(name)),
      up: (name) => page.keyboard.up(key(name)),
    };
  }

  evaluate(fn, arg) {
    return this.native.evaluate(fn, arg);
  }

  async screenshot(options) {
    return Buffer.from(await this.native.screenshot(options));
  }
}

const firefoxEngine = {
  name: 'firefox',
  async launch() {
    const puppeteer = require('puppeteer-core');
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'grindo-firefox-'));
    const sound = await startSoundServer(path.join(folder, 'pulse'));
    try {
      const browser = await puppeteer.launch({
        browser: 'firefox', executablePath: firefoxPath(), headless: true,
        env: {...process.env, ...sound.env}, userDataDir: path.join(folder, 'profile'),
      });
      return {
        browser,
        async close() {
          await browser.close().catch(() => {});
          await sound.stop();
          fs.rmSync(folder, {recursive: true, force: true});
        },
      };
    } catch (error) {
      await sound.stop();
      throw error;
    }
  },
  async open(launched, {device, profile}) {
    if (profile || device.isMobile || device.hasTouch) {
      throw new Error('Firefox runs no device emulation or profile of a case\'s own here');
    }
    const context = await launched.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: device.viewport.width, height: device.viewport.height,
                            deviceScaleFactor: device.deviceScaleFactor || 1});
    return {context, page: new FirefoxPage(page)};
  },
  addInitScript: (page, fn, arg) => page.native.evaluateOnNewDocument(fn, arg),
  goto: (page, url, loaded = true) => page.native.goto(
      url, {timeout: 15000, waitUntil: loaded ? 'load' : 'domcontentloaded'}),
  watch(page, {error, console, response}) {
    page.native.on('pageerror', (e) => error(e.message));
    page.native.on('console', (message) => console(message.type(), message.text()));
    page.native.on('response', (r) => response(r.status(), r.url()));
  },
  answerMissing() {
    throw new Error('Firefox answers no file 404 here');
  },
};

module.exports = {firefoxEngine};
