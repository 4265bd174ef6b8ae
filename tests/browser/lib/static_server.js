'use strict';
// A static file server for one folder on 127.0.0.1 and a free port, for the
// browser tests and the web benchmark. GET and HEAD only; nothing outside the
// folder is served. Faults can be set on a file (its path in the site, as
// 'grindo-molax.wasm' or 'data/Mauer.bmp'), to show what a page does when
// its server or link fails:
//   stall:    the headers (with the whole length), then nothing, for ever;
//   drop:     the headers and half the file, then the connection is cut;
//   truncate: the first 60 % of the file, as a whole response (a file cut
//             short on the site);
//   trickle:  the whole file, in 14 pieces a second apart (a slow download
//             that still moves);
//   missing:  404, as if the file were not there.
// Every request is counted by path. A link ({kbit, rttMs}) makes the server
// a slow network for the page and its workers alike: each answer waits one
// round trip before its headers, and all bodies share the bandwidth.
const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.png': 'image/png',
  '.bmp': 'image/bmp',
  '.wav': 'audio/wav',
  '.sf2': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.script': 'text/plain; charset=utf-8',
};

const kTricklePieces = 14;

function headers(file, length) {
  return {
    'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
    'Content-Length': length,
    'Cache-Control': 'no-store',
  };
}

// Sends `data` over the shared link in pieces, each when the link is free.
function sendOverLink(link, response, data) {
  const piece = 16384;
  let at = 0;
  const next = () => {
    if (response.destroyed) {
      return;
    }
    if (at >= data.length) {
      response.end();
      return;
    }
    const chunk = data.subarray(at, at + piece);
    at += chunk.length;
    const start = Math.max(link.free, Date.now());
    link.free = start + chunk.length * 8 / link.kbit;
    setTimeout(() => {
      response.write(chunk);
      next();
    }, link.free - Date.now());
  };
  next();
}

// Answers `data` of `file` with the fault `fault` (or none), over `link`
// when there is one.
function answer(request, response, file, data, fault, link) {
  if (link && !fault) {
    setTimeout(() => {
      response.writeHead(200, headers(file, data.length));
      if (request.method === 'HEAD') {
        response.end();
      } else {
        sendOverLink(link, response, data);
      }
    }, link.rttMs);
    return;
  }
  const body = request.method === 'HEAD' ? null : data;
  switch (fault) {
    case 'missing':
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
      return;
    case 'stall':
      response.writeHead(200, headers(file, data.length));
      response.flushHeaders();
      return;
    case 'drop':
      response.writeHead(200, headers(file, data.length));
      response.write(data.subarray(0, data.length >> 1));
      setTimeout(() => request.socket.destroy(), 200);
      return;
    case 'truncate': {
      const cut = data.subarray(0, Math.floor(data.length * 0.6));
      response.writeHead(200, headers(file, cut.length));
      response.end(body && cut);
      return;
    }
    case 'trickle': {
      response.writeHead(200, headers(file, data.length));
      const piece = Math.ceil(data.length / kTricklePieces);
      let at = 0;
      const next = () => {
        if (response.destroyed) {
          return;
        }
        response.write(data.subarray(at, at + piece));
        at += piece;
        if (at < data.length) {
          setTimeout(next, 1000);
        } else {
          response.end();
        }
      };
      next();
      return;
    }
    default:
      response.writeHead(200, headers(file, data.length));
      response.end(body);
  }
}

// Serves `root`; resolves to {url, faults, requests, close()} with url
// ending in '/', faults a Map from a file's path in the site to its fault,
// requests a Map from a path to the number of requests for it; `link`
// ({kbit, rttMs}) or null.
function serveFolder(root, faults = new Map(), link = null) {
  const base = path.resolve(root);
  const shared = link ? {...link, free: 0} : null;
  const requests = new Map();
  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) {
      name += 'index.html';
    }
    const file = path.join(base, path.normalize(name));
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    const inSite = path.relative(base, file).split(path.sep).join('/');
    requests.set(inSite, (requests.get(inSite) || 0) + 1);
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        return;
      }
      answer(request, response, file, data, faults.get(inSite), shared);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        faults,
        requests,
        // A stalled answer holds its connection: every one is cut.
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections();
        }),
      });
    });
  });
}

module.exports = {serveFolder};
