'use strict';
// Runs cases one after another in one browser, each case's pages in fresh
// contexts that are closed after the case whatever became of it. A case is
// [name, async (t) => note?] and throws on failure; `t` gives it
//   t.browser, t.openPage(query, options) (see page.js), t.desktop (see
//   desktop.js).
// Prints one line per case and ends with "N passed, N failed".
const fs = require('fs');
const os = require('os');
const path = require('path');

const {launchChromium} = require('./chromium.js');
const {desktopOracles} = require('./desktop.js');
const {openPage} = require('./page.js');
const {serveFolder} = require('./static_server.js');

const kUsage = 'usage: run_cases.js --site DIR --native BUILD [--only NAME] [--keep DIR]';

function parseArguments(argv) {
  const options = {site: '', native: '', only: '', keep: ''};
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in options) || i + 1 >= argv.length) {
      throw new Error(kUsage);
    }
    options[name] = argv[i + 1];
  }
  if (!options.site || !options.native) {
    throw new Error('--site and --native are needed');
  }
  return options;
}

// The one place a browser is launched: Chromium for now; another engine is
// another launcher chosen here.
function launchBrowser() {
  return launchChromium();
}

async function runCases(cases, options) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'grindo-browser-'));
  const site = await serveFolder(options.site);
  const browser = await launchBrowser();
  const contexts = new Set();
  const t = {
    browser,
    openPage: (query, pageOptions) => openPage(browser, site.url, contexts, query, pageOptions),
    desktop: desktopOracles(options.native, scratch),
  };
  let passed = 0;
  let failed = 0;
  try {
    for (const [name, body] of cases) {
      if (options.only && !name.includes(options.only)) {
        continue;
      }
      const started = Date.now();
      try {
        const note = await body(t);
        ++passed;
        console.log(`ok     ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)` +
                    (note ? `: ${note}` : ''));
      } catch (error) {
        ++failed;
        console.log(`FAILED ${name}: ${error.message}`);
      }
      for (const context of contexts) {
        await context.close().catch(() => {});
      }
      contexts.clear();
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

// The command line's entry: parses argv, runs, exits with the result.
function main(cases) {
  Promise.resolve()
      .then(() => runCases(cases, parseArguments(process.argv.slice(2))))
      .then((code) => process.exit(code), (error) => {
        console.error(error.stack || String(error));
        process.exit(1);
      });
}

module.exports = {main, runCases, launchBrowser};
