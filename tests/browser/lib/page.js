'use strict';
// The page as a case meets it: one fresh browser context per page, at
// 640 x 480, with the errors it reports, the lines its console says and
// bounded waits that say what the page showed when they gave up.
const {decodePng} = require('./png.js');
const {captureSound} = require('./capture.js');

const kWidth = 640;
const kHeight = 480;
// The local storage key of the kept best score.
const kBestScoreKey = 'grindo-molax-record';

class Page {
  constructor(context, page, missing) {
    this.context = context;
    this.page = page;
    this.errors = [];
    this.lines = [];
    this.missing = missing;  // the files answered 404 or 403 on purpose
    page.on('pageerror', (error) => this.errors.push('page error: ' + error.message));
    // A failed load is told by its response, with its address; the site has
    // no icon, which the browser asks for on its own.
    page.on('console', (message) => {
      this.lines.push(message.text());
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

  // Polls `fn(arg)` in the page every 50 ms until it holds, for at most
  // `seconds`.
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
    await this.waitFor(`${count} frames`, (n) => window.grindo && window.grindo.frames() >= n,
                       count, seconds);
  }

  // Waits until the message box shows, its text matching `pattern` (a
  // RegExp's source and flags, or a plain text it must hold).
  async waitForMessage(what, pattern, seconds = 15) {
    const wanted = pattern instanceof RegExp ? {source: pattern.source, flags: pattern.flags} :
                                               {text: pattern};
    await this.waitFor(what, (w) => {
      const box = document.getElementById('message');
      if (!box || box.hidden) {
        return false;
      }
      return w.text !== undefined ? box.innerText.includes(w.text) :
                                    new RegExp(w.source, w.flags).test(box.innerText);
    }, wanted, seconds);
  }

  frames() {
    return this.page.evaluate(() => window.grindo.frames());
  }

  outputRms() {
    return this.page.evaluate(() => window.grindo.outputRms());
  }

  recording() {
    return this.page.evaluate(() => window.grindo.recording());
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
    await this.context.close();
  }
}

// Opens the site at `query` in a fresh context of `browser`, registered in
// `contexts` so that the runner closes it whatever becomes of the case.
//   capture: the sound output is captured (see capture.js);
//   missing: files the site answers with 404;
//   refused: files the site answers with 403;
//   kept: the text local storage holds under the best score's key before the
//         program starts (nothing when null or not given);
//   init: a function run in the page before its scripts (addInitScript);
//   javaScript: false opens the page with scripts disabled.
async function openPage(browser, url, contexts, query = '',
                        {capture = false, missing = [], refused = [], kept = null, init = null,
                         javaScript = true} = {}) {
  const context = await browser.newContext({viewport: {width: kWidth, height: kHeight},
                                            deviceScaleFactor: 1, javaScriptEnabled: javaScript});
  contexts.add(context);
  const page = new Page(context, await context.newPage(), missing.concat(refused));
  if (capture) {
    await page.page.addInitScript(captureSound);
  }
  if (init !== null) {
    await page.page.addInitScript(init);
  }
  for (const file of refused) {
    await page.page.route('**/' + file, (route) => route.fulfill({status: 403, body: 'no'}));
  }
  if (kept !== null) {
    await page.page.addInitScript(({key, text}) => {
      if (location.protocol.startsWith('http')) {
        localStorage.setItem(key, text);
      }
    }, {key: kBestScoreKey, text: kept});
  }
  for (const file of missing) {
    await page.page.route('**/' + file, (route) => route.fulfill({status: 404, body: 'not here'}));
  }
  await page.page.goto(url + query, {timeout: 15000});
  return page;
}

module.exports = {Page, openPage, kBestScoreKey, kWidth, kHeight};
