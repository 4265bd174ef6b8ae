'use strict';
// The checks a case makes; each throws with what it saw.
const fs = require('fs');

const {decodePng} = require('./png.js');

function expect(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

function expectNoErrors(page) {
  expect(page.errors.length === 0, 'the page reported: ' + page.errors.join('; '));
}

// The pixels whose RGB differ between a picture ({width, height, rgba}) and
// a PNG file of the same size, as {x, y, actual, expected}.
function differingPixels(actual, expected) {
  const differing = [];
  for (let i = 0; i < actual.width * actual.height; ++i) {
    const a = actual.rgba.subarray(4 * i, 4 * i + 3);
    const e = expected.rgba.subarray(4 * i, 4 * i + 3);
    if (a[0] !== e[0] || a[1] !== e[1] || a[2] !== e[2]) {
      differing.push(
          {x: i % actual.width, y: Math.floor(i / actual.width), actual: a, expected: e});
    }
  }
  return differing;
}

// Compares a picture with the replay tool's PNG; throws on another size.
function compareWithReplay(what, actual, expectedPng) {
  const expected = decodePng(fs.readFileSync(expectedPng));
  if (actual.width !== expected.width || actual.height !== expected.height) {
    throw new Error(`${what}: ${actual.width}x${actual.height}, the replay's ` +
                    `${expected.width}x${expected.height}`);
  }
  return differingPixels(actual, expected);
}

// Throws, naming the first differing pixels, unless both RGB pictures are
// the same; `what` names the comparison.
function expectSamePicture(what, actual, expectedPng) {
  const differing = compareWithReplay(what, actual, expectedPng);
  if (differing.length > 0) {
    const first = differing.slice(0, 5).map(
        (p) => `(${p.x},${p.y}) page ${Array.from(p.actual)} replay ${Array.from(p.expected)}`);
    throw new Error(`${what}: ${differing.length} pixels differ from ${expectedPng}, ` +
                    `first ${first.join('; ')}`);
  }
}

module.exports = {expect, expectNoErrors, compareWithReplay, expectSamePicture};
