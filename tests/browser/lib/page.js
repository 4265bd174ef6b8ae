'use strict';
// The page as a case meets it: one fresh browser context per page, at
// 640 x 480, with the errors it reports, the lines its console says and
// bounded waits that say what the page showed when they gave up.
const {decodePng} = require('./png.js');
const {captureSound} = require('./capture.js');

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const kWidth = 640;
const kHeight = 480;
// The local storage key of the kept best score.
const kBestScoreKey = 'grindo-molax-record';

class Page {
  // `page` is the engine's own page object (playwright's, puppeteer's or
  // the WebDriver adapter's): evaluate(fn, arg), keyboard.press/down/up
  // and screenshot({type: 'png'}) are alike in all three.
  constructor(engine, context, page, missing) {
    this.engine = engine;
    this.context = context;
    this.page = page;
    this.errors = [];
    // null where the engine's driver tells no console line.
    this.lines = engine.console === false ? null : [];
    this.missing = missing;  // the files answered 404 or 403 on purpose
    // A failed load is told by its response, with its address; the site has
    // no icon, which the browser asks for on its own.
    engine.watch(page, {
      error: (message) => this.errors.push('page error: ' + message),
      console: (type, text) => {
        this.lines.push(text);
        if (type === 'error' && !text.startsWith('Failed to load resource')) {
          this.errors.push('console error: ' + text);
        }
      },
      response: (status, url) => {
        if (status >= 400 && !url.endsWith('/favicon.ico') &&
            !this.missing.some((file) => url.endsWith('/' + file))) {
          this.errors.push(`HTTP ${status} for ${url}`);
        }
      },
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
        notice: (document.getElementById('notice') || {}).hidden === false ?
            document.getElementById('notice').innerText : '(no notice)',
      }));
    } catch (e) {
      return {unreadable: e.message};
    }
  }

  // Polls `fn(arg)` in the page (a promise it returns is awaited) every
  // 50 ms until it holds, for at most `seconds`. Polled from here, the same
  // in every engine.
  async waitFor(what, fn, arg, seconds) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      let failure = null;
      try {
        if (await this.page.evaluate(fn, arg)) {
          return;
        }
      } catch (e) {
        failure = e;
      }
      if (failure !== null || Date.now() >= until) {
        const why = failure === null ? `no ${what} within ${seconds} s` :
                                       `waiting for ${what}: ${failure.message.split('\n')[0]}`;
        throw new Error(`${why}; the page: ${JSON.stringify(await this.state())}` +
                        (this.errors.length ? '; ' + this.errors.join('; ') : ''));
      }
      await sleep(50);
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
//   device: the context's emulated device (viewport, deviceScaleFactor,
//         isMobile, hasTouch), by default a 640 x 480 window at 1;
//   init: a function run in the page before its own script;
//   javaScript: false opens the page with scripts disabled (Chromium only);
//   site: another site's address (a server of the case's own);
//   profile: a browser of its own on that profile folder (Chromium only);
//   loaded: false to go on once the document is parsed, not loaded (a page
//         whose files stall never fires its load event).
async function openPage(engine, browser, url, contexts, query = '',
                        {capture = false, missing = [], refused = [], kept = null, device = null,
                         init = null, javaScript = true, site = null, profile = null,
                         loaded = true} = {}) {
  const opened = await engine.open(browser, {
    device: device || {viewport: {width: kWidth, height: kHeight}, deviceScaleFactor: 1},
    profile,
    javaScript,
  });
  contexts.add(opened.context);
  const page = new Page(engine, opened.context, opened.page, missing.concat(refused));
  if (capture) {
    await engine.addInitScript(page.page, captureSound);
  }
  if (init) {
    await engine.addInitScript(page.page, init);
  }
  for (const file of refused) {
    await engine.answerMissing(page.page, file, 403);
  }
  if (kept !== null) {
    await engine.addInitScript(page.page, ({key, text}) => {
      if (location.protocol.startsWith('http')) {
        localStorage.setItem(key, text);
      }
    }, {key: kBestScoreKey, text: kept});
  }
  for (const file of missing) {
    await engine.answerMissing(page.page, file);
  }
  await engine.goto(page.page, (site || url) + query, loaded);
  return page;
}

module.exports = {Page, openPage, sleep, kBestScoreKey, kWidth, kHeight};
