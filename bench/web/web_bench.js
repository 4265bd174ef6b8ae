'use strict';
// The web build's figures in headless Chromium (a benchmark, never a test):
//   - main-thread busy time in play: DevTools Performance.getMetrics
//     TaskDuration over SECONDS of the recorded level-clear demo with sound
//     running, as a percentage of one core;
//   - the time from the start of navigation to the first frame on the page;
//   - the compiled program's size (wasm + JS) gzipped, and the whole site's
//     without the sound font, each file gzipped as a server sends it.
// Medians over RUNS page loads, each in a fresh browser context; --link
// serves the site over a slow link (1600,150: 1.6 Mbit/s, 150 ms).
//   node web_bench.js --site DIR [--runs N] [--seconds S] [--link KBIT,RTT]
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const {launchChromium} = require('../../tests/browser/lib/chromium.js');
const {serveFolder} = require('../../tests/browser/lib/static_server.js');

function parseArguments(argv) {
  const options = {site: '', runs: '5', seconds: '10', link: ''};
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in options) || i + 1 >= argv.length) {
      throw new Error('usage: web_bench.js --site DIR [--runs N] [--seconds S] [--link KBIT,RTT]');
    }
    options[name] = argv[i + 1];
  }
  if (!options.site) {
    throw new Error('--site is needed');
  }
  const [kbit, rttMs] = options.link ? options.link.split(',').map(Number) : [0, 0];
  return {site: options.site, runs: Number(options.runs), seconds: Number(options.seconds),
          link: options.link ? {kbit, rttMs} : null};
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
}

function siteFiles(folder) {
  const files = [];
  for (const entry of fs.readdirSync(folder, {withFileTypes: true})) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) {
      files.push(...siteFiles(full));
    } else {
      files.push(full);
    }
  }
  return files;
}

// The first frame's time from the start of navigation, in ms: the page's own
// clock starts there, and a refresh callback sees the first frame's count.
function watchFirstFrame() {
  const frames = () => {
    try {
      return window.grindo ? window.grindo.frames() : 0;
    } catch (e) {
      return 0;  // the program is still loading
    }
  };
  const look = () => {
    if (frames() > 0) {
      window.grindoBenchFirstFrame = performance.now();
    } else {
      requestAnimationFrame(look);
    }
  };
  requestAnimationFrame(look);
}

async function oneRun(browser, url, seconds, withSynth) {
  const context = await browser.newContext({viewport: {width: 640, height: 480}});
  const page = await context.newPage();
  await page.addInitScript(watchFirstFrame);
  if (!withSynth) {
    // FluidSynth's module missing: the music is silence, all else the same.
    await page.route('**/music/fluidsynth.js*', (route) => route.fulfill({status: 404}));
  }
  await page.goto(url + '?play=demos/level_clear.script', {timeout: 15000});
  await page.waitForFunction(() => window.grindoBenchFirstFrame !== undefined, null,
                             {timeout: 15000});
  const firstFrame = await page.evaluate(() => window.grindoBenchFirstFrame);
  await page.keyboard.press('Shift');  // the gesture that starts the sound
  await page.waitForFunction(() => window.grindo.outputRms() > 0, null, {timeout: 10000});
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', {timeDomain: 'timeTicks'});
  const metrics = async () => {
    const {metrics} = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  const framesBefore = await page.evaluate(() => window.grindo.frames());
  const before = await metrics();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const after = await metrics();
  const framesAfter = await page.evaluate(() => window.grindo.frames());
  const wall = after.Timestamp - before.Timestamp;
  await context.close();
  return {
    firstFrame,
    busy: 100 * (after.TaskDuration - before.TaskDuration) / wall,
    script: 100 * (after.ScriptDuration - before.ScriptDuration) / wall,
    fps: (framesAfter - framesBefore) / wall,
  };
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const program = ['grindo-molax.wasm', 'grindo-molax.js', 'grindo-page.js'];
  const programBytes = program.reduce((n, f) => n + gzipped(path.join(options.site, f)), 0);
  const synthBytes = gzipped(path.join(options.site, 'music', 'fluidsynth.js'));
  const siteBytes = siteFiles(options.site)
                        .filter((f) => !f.split(path.sep).includes('soundfont'))
                        .reduce((n, f) => n + gzipped(f), 0);
  const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
  console.log(`program (${program.join(' + ')}) gzipped: ${kib(programBytes)}`);
  console.log(`FluidSynth (music/fluidsynth.js) gzipped: ${kib(synthBytes)}`);
  console.log(`site without the sound font, each file gzipped: ${kib(siteBytes)}`);

  // --link: the site over a slow link (static_server.js), shared by the
  // page and its workers, for the first frame's time on a phone's network.
  const site = await serveFolder(options.site, new Map(), options.link);
  const browser = await launchChromium();
  const runs = [];
  const withoutSynth = [];
  try {
    for (let i = 0; i < options.runs; ++i) {
      const run = await oneRun(browser, site.url, options.seconds, true);
      runs.push(run);
      console.log(`run ${i + 1}: first frame ${run.firstFrame.toFixed(0)} ms, main thread busy ` +
                  `${run.busy.toFixed(1)} % (script ${run.script.toFixed(1)} %), ` +
                  `${run.fps.toFixed(2)} frames/s`);
      const bare = await oneRun(browser, site.url, options.seconds, false);
      withoutSynth.push(bare);
      console.log(`run ${i + 1} without FluidSynth: main thread busy ${bare.busy.toFixed(1)} %`);
    }
  } finally {
    await browser.close();
    await site.close();
  }
  console.log(`median over ${runs.length} runs: first frame ` +
              `${median(runs.map((r) => r.firstFrame)).toFixed(0)} ms after navigation start; ` +
              `main thread busy in play with sound ${median(runs.map((r) => r.busy)).toFixed(1)} % ` +
              `of a core over ${options.seconds} s, ` +
              `${median(withoutSynth.map((r) => r.busy)).toFixed(1)} % without FluidSynth`);
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
