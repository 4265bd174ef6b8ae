// A game shared as a link: the page's address with the session's recording
// in its fragment, #replay=1.DATA, where 1 is the link format's version and
// DATA the script compressed by CompressionStream('deflate') (the zlib
// format, which grindo-replay --link reads too) in base64url without
// padding. A fragment never leaves the browser: the server that serves the
// page does not see it. grindo-page.js makes and opens such links through
// window.grindoShareLink, and shows "Share this game" with offer().
'use strict';

(function() {
  const key = 'replay=';
  const version = 1;
  // The longest link taken (about an hour of play), and the most one may
  // inflate to: a crafted link of idle frames compresses a thousandfold.
  const maxLinkChars = 65536;
  const maxScriptBytes = 4 * 1024 * 1024;

  function refused(text) {
    return new Error(text);
  }

  function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) {
      throw refused('the shared game\'s link is damaged (not base64url)');
    }
    const padded = text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice((text.length + 3) % 4);
    const binary = atob(padded);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
      bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
  }

  async function readAll(stream, limit, tooLarge) {
    const reader = stream.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) {
        break;
      }
      size += value.length;
      if (size > limit) {
        reader.cancel().catch(function() {});
        throw tooLarge;
      }
      chunks.push(value);
    }
    const all = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      all.set(chunk, at);
      at += chunk.length;
    }
    return all;
  }

  // The text after '#' of a link, or the text itself when it has none.
  function fragmentOf(link) {
    const hash = link.indexOf('#');
    return hash < 0 ? link : link.slice(hash + 1);
  }

  // "replay=1.DATA" of a script (a string), or a refusal.
  async function encodeFragment(script) {
    const bytes = new TextEncoder().encode(script);
    if (bytes.length > maxScriptBytes) {
      throw refused('the recording is too large to share as a link');
    }
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
    const compressed = await readAll(stream, Infinity, null);
    return key + version + '.' + toBase64Url(compressed);
  }

  // The script's bytes of a whole link, a fragment or its text after '#';
  // or a refusal of one line: not a shared game, damaged, another version,
  // too long, or inflating too far.
  async function decodeBytes(link) {
    if (link.length > maxLinkChars) {
      throw refused('the shared game\'s link is too long (' + link.length +
                    ' characters; at most ' + maxLinkChars + ')');
    }
    const fragment = fragmentOf(link);
    if (!fragment.startsWith(key)) {
      throw refused('not a shared game\'s link (no #replay= in it)');
    }
    const body = fragment.slice(key.length);
    const dot = body.indexOf('.');
    const linkVersion = dot < 0 ? '' : body.slice(0, dot);
    if (!/^[0-9]{1,9}$/.test(linkVersion)) {
      throw refused('the shared game\'s link is damaged (no format version)');
    }
    if (linkVersion !== String(version)) {
      throw refused('the shared game\'s link has format version ' + linkVersion +
                    '; this version of the game reads version ' + version);
    }
    const compressed = fromBase64Url(body.slice(dot + 1));
    const tooLarge = refused('the shared game\'s link inflates beyond ' + maxScriptBytes +
                             ' bytes');
    const stream = new Blob([compressed]).stream().pipeThrough(new DecompressionStream('deflate'));
    try {
      return await readAll(stream, maxScriptBytes, tooLarge);
    } catch (error) {
      if (error === tooLarge) {
        throw error;
      }
      throw refused('the shared game\'s link is damaged (its data does not inflate)');
    }
  }

  async function decode(link) {
    return new TextDecoder().decode(await decodeBytes(link));
  }

  // The address a shared game opens: this page with its options, less those
  // that would play or record something else.
  function linkOfPage(fragment) {
    const query = new URLSearchParams(window.location.search);
    query.delete('play');
    query.delete('record');
    const search = query.toString();
    return window.location.origin + window.location.pathname + (search ? '?' + search : '') +
        '#' + fragment;
  }

  async function linkOf(script) {
    const link = linkOfPage(await encodeFragment(script));
    if (link.length > maxLinkChars) {
      throw refused('the recording is too long to share as a link');
    }
    return link;
  }

  // The page's own fragment when it opens a shared game, else ''.
  function pageFragment() {
    return window.location.hash.startsWith('#' + key) ? window.location.hash : '';
  }

  // "Share this game" in the container (the message over the picture, or
  // the picture's corner when the container is the stage): the link itself
  // (to copy or open), which a click hands to the system's sharing or copies.
  let offered = null;
  function offer(container, linkPromise) {
    withdraw();
    const bar = document.createElement('div');
    bar.id = 'share';
    if (container.id === 'stage') {
      Object.assign(bar.style, {position: 'absolute', right: '0.5em', bottom: '0.5em',
                                padding: '0.3em 0.6em', background: 'rgba(0, 0, 0, 0.7)',
                                font: '14px sans-serif'});
    }
    const anchor = document.createElement('a');
    anchor.textContent = 'Share this game';
    anchor.style.color = '#ffd75e';
    bar.appendChild(anchor);
    offered = bar;
    linkPromise.then(function(link) {
      anchor.href = link;
      anchor.addEventListener('click', function(event) {
        if (navigator.share) {
          event.preventDefault();
          navigator.share({title: document.title, url: link}).catch(function() {});
        } else if (navigator.clipboard && window.isSecureContext) {
          event.preventDefault();
          navigator.clipboard.writeText(link).then(function() {
            anchor.textContent = 'Link copied';
          }, function() {
            anchor.textContent = 'Copy this link to share the game';
          });
        }
      });
      if (offered === bar) {
        container.appendChild(bar);
      }
    }, function(error) {
      console.warn('grindo-molax: ' + error.message);
    });
  }

  function withdraw() {
    if (offered !== null) {
      offered.remove();
      offered = null;
    }
  }

  // A new shared link pasted into this tab changes only the fragment: the
  // page starts again to play it.
  window.addEventListener('hashchange', function() {
    if (pageFragment() !== '') {
      window.location.reload();
    }
  });

  window.grindoShareLink = {
    version: version,
    maxLinkChars: maxLinkChars,
    maxScriptBytes: maxScriptBytes,
    encodeFragment: encodeFragment,
    decode: decode,
    decodeBytes: decodeBytes,
    linkOf: linkOf,
    pageFragment: pageFragment,
    offer: offer,
    withdraw: withdraw,
  };
})();
