'use strict';
// The page's sound control and the M key: both mute and unmute the music and
// the effects, the choice kept across a reload; over the picture the control
// goes while the mouse rests.
const {expect, expectNoErrors} = require('../lib/expect.js');

function controlState(page) {
  return page.page.evaluate(() => {
    const button = document.getElementById('mute');
    return {pressed: button.getAttribute('aria-pressed'), idle: button.classList.contains('idle')};
  });
}

// The output over the last second: silent once a muted second has passed.
async function waitForSilence(page, what) {
  await page.waitFor(what, () => window.grindo.outputRms() === 0, null, 2.5);
}

async function waitForSound(page, what) {
  await page.waitFor(what, () => window.grindo.outputRms() > 0.01, null, 2.5);
}

module.exports = [
  ['the sound control and M mute and unmute, remembered across a reload', async (t) => {
    const page = await t.openPage('');
    await page.waitForFrames(30);
    await page.page.keyboard.press('Space');
    await waitForSound(page, 'sound after Space');
    // At 640 x 480 the picture fills the page: during play the control is
    // off it until the mouse moves, and goes again while the mouse rests.
    expect((await controlState(page)).idle, 'the control is over the picture during play');
    await page.page.mouse.move(600, 20);
    await page.page.click('#mute');
    await waitForSilence(page, 'silence after the control');
    expect((await controlState(page)).pressed === 'true', 'the control does not say it mutes');
    await page.page.keyboard.press('m');
    await waitForSound(page, 'sound after M');
    expect((await controlState(page)).pressed === 'false', 'M left the control muted');
    await page.page.keyboard.press('M');
    await waitForSilence(page, 'silence after M again');
    // Resting (2.5 s), the mouse sends the control away; moving, back.
    await page.page.mouse.move(320, 240);  // off the control, which stays while hovered
    await page.waitFor('the control gone while the mouse rests',
                       () => document.getElementById('mute').classList.contains('idle'), null, 4);
    await page.page.mouse.move(100, 100);
    await page.page.mouse.move(120, 110);
    expect(!(await controlState(page)).idle, 'the mouse moved and the control stays away');

    await page.page.reload();
    await page.waitForFrames(30);
    expect((await controlState(page)).pressed === 'true', 'the reload forgot the choice');
    const pressed = await page.frames();
    await page.page.keyboard.press('Space');
    // Silence needs time to show: 1.5 s of the game's own frames.
    await page.waitForFrames(pressed + 90);
    expect(await page.outputRms() === 0, 'muted before the reload, the page sounds after it');
    await page.page.keyboard.press('m');
    await waitForSound(page, 'sound after M, after the reload');
    expectNoErrors(page);
  }],
];
