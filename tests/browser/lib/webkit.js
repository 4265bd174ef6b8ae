'use strict';
// WebKitGTK through its WebDriver (WebKitWebDriver, classic WebDriver over
// HTTP: plain requests), MiniBrowser on a private X server (Xvfb: WebKitGTK
// needs a display), and its adapter for the runner: the core cases. Classic
// WebDriver has one window per session and gives no console, no page
// errors and no script before the page's: a page is "fresh" by clearing
// the site's local storage first, and a best score to keep is written there
// from a page of the same origin before the game's.
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');

const kReadySeconds = 15;
// WebDriver's key codes of the keys the cases press.
const kKeys = {
  Space: '\uE00D', Shift: '\uE008', Escape: '\uE00C', Enter: '\uE007',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
};

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function miniBrowserPath() {
  for (const candidate of [process.env.GRINDO_MINIBROWSER,
                           '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                           '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser']) {
    if (candidate && fs.existsSync(candidate)) {
      return candidate;
    }
  }
  throw new Error('no WebKitGTK MiniBrowser found (bash scripts/install-deps.sh installs it)');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// One WebDriver command; resolves to its value, rejects with its error.
function command(port, method, path, body) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? null : Buffer.from(JSON.stringify(body));
    const request = http.request({
      host: '127.0.0.1', port, method, path, timeout: 60000,
      headers: data ? {'Content-Type': 'application/json', 'Content-Length': data.length} : {},
    }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => {
        let answer;
        try {
          answer = JSON.parse(Buffer.concat(chunks).toString() || '{}');
        } catch (e) {
          reject(new Error(`WebDriver ${method} ${path}: no JSON answer`));
          return;
        }
        const value = answer.value;
        if (response.statusCode >= 400 || (value && value.error)) {
          reject(new Error(`WebDriver ${method} ${path}: ${value && value.error}: ` +
                           `${value && value.message}`));
        } else {
          resolve(value);
        }
      });
    });
    request.on('timeout', () => request.destroy(new Error(`WebDriver ${method} ${path}: timeout`)));
    request.on('error', reject);
    request.end(data);
  });
}

// A private X server on a display it picks itself (-displayfd).
function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = childProcess.spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24',
                                            '-nolisten', 'tcp'],
                                    {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    let text = '';
    const timer = setTimeout(() => {
      xvfb.kill('SIGKILL');
      reject(new Error('Xvfb did not start'));
    }, kReadySeconds * 1000);
    xvfb.on('error', (error) => {
      clearTimeout(timer);
      reject(new Error(`Xvfb: ${error.message} (bash scripts/install-deps.sh installs it)`));
    });
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve({display: ':' + text.trim(), process: xvfb});
      }
    });
  });
}

// The page as the cases use it: evaluate, keyboard and screenshot as
// playwright's, over the one session's window.
class WebDriverPage {
  constructor(port, session) {
    this.port = port;
    this.session = session;
    const keys = (actions) => this.send('POST', 'actions',
                                        {actions: [{type: 'key', id: 'keyboard', actions}]});
    const key = (name) => kKeys[name] || name;
    this.keyboard = {
      press: (name) => keys([{type: 'keyDown', value: key(name)},
                             {type: 'keyUp', value: key(name)}]),
      down: (name) => keys([{type: 'keyDown', value: key(name)}]),
      up: (name) => keys([{type: 'keyUp', value: key(name)}]),
    };
  }

  send(method, what, body) {
    return command(this.port, method, `/session/${this.session}/${what}`, body);
  }

  // Runs fn(arg) in the page; a promise it returns is awaited.
  async evaluate(fn, arg) {
    const script = 'const done = arguments[arguments.length - 1];' +
        `Promise.resolve().then(() => (${fn.toString()})(arguments[0])).then(` +
        '(value) => done({value: value === undefined ? null : value}),' +
        '(error) => done({error: String(error && error.message || error)}));';
    const answer = await this.send('POST', 'execute/async',
                                   {script, args: [arg === undefined ? null : arg]});
    if (answer && answer.error !== undefined) {
      throw new Error(answer.error);
    }
    return answer.value;
  }

  async screenshot() {
    return Buffer.from(await this.send('GET', 'screenshot'), 'base64');
  }

  goto(url) {
    return this.send('POST', 'url', {url});
  }
}

const webkitEngine = {
  name: 'webkit',
  console: false,
  async launch() {
    const x = await startXvfb();
    const port = await freePort();
    const env = {...process.env, DISPLAY: x.display};
    const driver = childProcess.spawn('WebKitWebDriver', [`--port=${port}`],
                                      {env, stdio: 'ignore'});
    const stop = () => {
      driver.kill('SIGTERM');
      x.process.kill('SIGTERM');
    };
    try {
      const until = Date.now() + kReadySeconds * 1000;
      for (;;) {
        try {
          await command(port, 'GET', '/status');
          break;
        } catch (error) {
          if (Date.now() > until) {
            throw new Error(`WebKitWebDriver did not answer: ${error.message}`);
          }
          await sleep(100);
        }
      }
      const {sessionId} = await command(port, 'POST', '/session', {capabilities: {alwaysMatch: {
        'webkitgtk:browserOptions': {binary: miniBrowserPath(), args: ['--automation']},
      }}});
      const page = new WebDriverPage(port, sessionId);
      return {
        page,
        async close() {
          await command(port, 'DELETE', `/session/${sessionId}`).catch(() => {});
          stop();
        },
      };
    } catch (error) {
      stop();
      throw error;
    }
  },
  // The window sized so that its page is the viewport asked for.
  async open(launched, {device, profile}) {
    if (profile || device.isMobile || device.hasTouch || (device.deviceScaleFactor || 1) !== 1) {
      throw new Error('WebKit runs no device emulation or profile of a case\'s own here');
    }
    const page = launched.page;
    const {width, height} = device.viewport;
    let rect = {width, height};
    for (let attempt = 0; attempt < 3; ++attempt) {
      await page.send('POST', 'window/rect', rect);
      await page.goto('about:blank');
      const inner = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
      if (inner[0] === width && inner[1] === height) {
        break;
      }
      rect = {width: rect.width + width - inner[0], height: rect.height + height - inner[1]};
    }
    page.pending = [];
    page.fresh = true;
    return {context: {close: () => page.goto('about:blank').catch(() => {})}, page};
  },
  // Only the kept best score's script is known here: it is written from a
  // page of the site's origin before the game's page opens.
  addInitScript(page, fn, arg) {
    page.pending.push([fn, arg]);
  },
  async goto(page, url) {
    if (page.fresh) {
      page.fresh = false;
      await page.goto(new URL('favicon.ico', url).href);
      await page.evaluate(() => localStorage.clear());
      for (const [fn, arg] of page.pending) {
        await page.evaluate(fn, arg);
      }
    }
    await page.goto(url);
  },
  // Classic WebDriver tells of no console line, page error or response.
  watch() {},
  answerMissing() {
    throw new Error('WebKit answers no file 404 here');
  },
};

module.exports = {webkitEngine};
