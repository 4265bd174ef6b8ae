'use strict';
// A pad of the browser's standard mapping in the page's navigator.getGamepads
// (headless Chromium has none of its own), told to the page as the browser
// tells of one.
async function plugPad(page) {
  await page.page.evaluate(() => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, value: 0}));
    const pad = {index: 0, id: 'test pad', connected: true, mapping: 'standard', buttons,
                 axes: [0, 0, 0, 0], timestamp: 0};
    navigator.getGamepads = () => [pad];
    window.grindoTestPad = pad;
    window.dispatchEvent(new Event('gamepadconnected'));
  });
}

// The pad held as given, everything else let go: A (button 0), Back
// (button 8) and the left stick.
const setPad = (page, {a = false, back = false, x = 0, y = 0}) => page.page.evaluate((s) => {
  window.grindoTestPad.buttons[0].pressed = s.a;
  window.grindoTestPad.buttons[8].pressed = s.back;
  window.grindoTestPad.axes[0] = s.x;
  window.grindoTestPad.axes[1] = s.y;
}, {a, back, x, y});

module.exports = {plugPad, setPad};
