'use strict';
// Runs cases one after another in one browser of one engine, each case's
// pages in fresh contexts that are closed after the case whatever became of
// it. A case is [name, async (t) => note?, flags?] and throws on failure;
// `t` gives it
//   t.engine (its name), t.browser, t.openPage(query, options) (see page.js),
//   t.desktop (see desktop.js), t.site ({folder, url}), t.scratch (a folder
//   of its own for the run), t.serveFolder(folder, faults, link) (a server
//   of the case's own, see static_server.js).
// Chromium runs every case; the other engines those whose flags hold
// kEveryEngine (the core cases: no device emulation, no DevTools).
// Prints one line per case and ends with "N passed, N failed".
const fs = require('fs');
const os = require('os');
const path = require('path');

const {chromiumEngine} = require('./chromium.js');
const {desktopOracles} = require('./desktop.js');
const {openPage} = require('./page.js');
const {serveFolder} = require('./static_server.js');

const kUsage = 'usage: run_cases.js --site DIR --native BUILD [--engine NAME] [--only NAME] ' +
               '[--keep DIR]';

// A case's flag: it runs in every engine, not in Chromium alone.
const kEveryEngine = {everyEngine: true};

// The engines by name, each loaded only when asked for.
const kEngines = {
  chromium: () => chromiumEngine,
  firefox: () => require('./firefox.js').firefoxEngine,
  webkit: () => require('./webkit.js').webkitEngine,
};

function parseArguments(argv) {
  const options = {site: '', native: '', engine: 'chromium', only: '', keep: ''};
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
  if (!(options.engine in kEngines)) {
    throw new Error(`--engine is one of ${Object.keys(kEngines).join(', ')}`);
  }
  return options;
}

// The one place a browser is launched: the engine named, with its adapter.
async function launchBrowser(name) {
  const engine = kEngines[name]();
  return {engine, browser: await engine.launch()};
}

async function runCases(allCases, options) {
  const chosen = allCases.filter(([name, , flags = {}]) =>
    (!options.only || name.includes(options.only)) &&
    (options.engine === 'chromium' || flags.everyEngine));
  if (chosen.length === 0 && options.engine !== 'chromium') {
    console.log(`${options.engine}: no core case chosen`);
    return 0;
  }
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'grindo-browser-'));
  const site = await serveFolder(options.site);
  const {engine, browser} = await launchBrowser(options.engine);
  const contexts = new Set();
  const servers = new Set();
  const t = {
    engine: engine.name,
    browser,
    openPage: (query, pageOptions) =>
      openPage(engine, browser, site.url, contexts, query, pageOptions),
    desktop: desktopOracles(options.native, scratch),
    site: {folder: options.site, url: site.url},
    scratch,
    serveFolder: async (folder, faults, link) => {
      const served = await serveFolder(folder, faults, link);
      servers.add(served);
      return served;
    },
  };
  let passed = 0;
  let failed = 0;
  try {
    for (const [name, body] of chosen) {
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
      for (const served of servers) {
        await served.close().catch(() => {});
      }
      servers.clear();
    }
  } finally {
    await browser.close();
    await site.close();
    if (options.keep) {
      fs.cpSync(scratch, options.keep, {recursive: true});
    }
    fs.rmSync(scratch, {recursive: true, force: true});
  }
  console.log(`${engine.name}: ${passed} passed, ${failed} failed`);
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

module.exports = {main, runCases, launchBrowser, kEveryEngine};
