'use strict';
// Debian's Chromium, headless, through playwright-core (which adds
// --no-sandbox itself when it runs as root).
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

// Sound plays without a device (Chromium then uses a fake output that still
// runs the Web Audio clock); the autoplay rule stays the browser's own, so a
// page is silent until its first gesture as for a player.
function launchChromium() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
    ],
  });
}

module.exports = {chromiumPath, launchChromium};
