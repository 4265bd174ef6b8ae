'use strict';
// The music: the desktop's tune in its tempo and level, its volume, and its
// start from the beginning with each new game.
const {bestLag, envelope, kWindowSeconds, rms} = require('../lib/sound.js');
const {captured} = require('../lib/capture.js');
const {expect, expectNoErrors} = require('../lib/expect.js');

module.exports = [
  ['the music is the desktop\'s tune in its tempo, and ?music-volume=50 halves it', async (t) => {
    const seconds = 6;
    const takes = [];
    for (const query of ['?effects-volume=0', '?effects-volume=0&music-volume=50']) {
      const page = await t.openPage(query, {capture: true});
      await page.waitForFrames(10);
      await page.page.keyboard.press('Shift');  // a gesture the game does not take
      // The music heard, not the synthesizer's silence before its font is in
      // (its reverb keeps a tiny offset against denormals).
      await page.waitFor('music', () => window.grindo.outputRms() > 1e-3, null, 10);
      const {rate, samples} = await captured(page, seconds);
      takes.push(envelope(samples, rate));
      expectNoErrors(page);
      await page.close();
    }
    // Each take placed on the desktop's render on its own: the level against
    // the desktop's over the same stretch of the tune.
    const reference = t.desktop.music();
    const fits = takes.map((take) => {
      const fit = bestLag(reference, take);
      return {...fit, level: rms(take) / rms(reference.slice(fit.lag, fit.lag + take.length))};
    });
    for (const [i, fit] of fits.entries()) {
      expect(fit.correlation > 0.8,
             `take ${i + 1}: the page's music fits the desktop's render at best with correlation ` +
             `${fit.correlation.toFixed(3)} (at ${(fit.lag * kWindowSeconds).toFixed(2)} s)`);
    }
    const ratio = fits[1].level / fits[0].level;
    expect(Math.abs(ratio - 0.5) < 0.05, `?music-volume=50 gives ${ratio.toFixed(3)} of the level`);
    return `fits the desktop's render with correlation ` +
        `${fits.map((f) => f.correlation.toFixed(3)).join(', ')}, level against the desktop's ` +
        `synthesizer ${fits[0].level.toFixed(3)}, half volume ${ratio.toFixed(3)} of that`;
  }],

  ['a new game starts the music again from its beginning', async (t) => {
    const page = await t.openPage('?effects-volume=0', {capture: true});
    await page.waitForFrames(10);
    await page.page.keyboard.press('Shift');
    await page.waitFor('sound output', () => window.grindo.outputRms() > 0, null, 10);
    // The title's music well under way, so that a restart is told from going
    // on: time must pass here.
    await new Promise((done) => setTimeout(done, 3000));
    await page.page.keyboard.press('Space');
    const {rate, samples} = await captured(page, 5);
    expectNoErrors(page);
    await page.close();
    // The synthesizer renders on its own thread: the new music may begin a
    // block after the capture does (at most 0.1 s), after silence or the
    // old music's last blocks (the output is fed ahead of its playing).
    const heard = envelope(samples, rate);
    let fit = null;
    for (let begins = 0; begins <= 10; ++begins) {
      const tried = bestLag(t.desktop.music(), heard.slice(begins));
      if (fit === null || tried.correlation > fit.correlation) {
        fit = tried;
      }
    }
    const at = fit.lag * kWindowSeconds;
    expect(fit.correlation > 0.8 && at < 0.5,
           `after Space the music fits the desktop's render ${at.toFixed(2)} s in, with ` +
           `correlation ${fit.correlation.toFixed(3)}`);
    return `the music ${at.toFixed(2)} s in after Space, correlation ${fit.correlation.toFixed(3)}`;
  }],
];
