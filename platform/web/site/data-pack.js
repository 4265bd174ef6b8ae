// The site's data files and demos in one gzip'd pack (scripts/web-pack.sh:
// "grindo-molax pack 1\n", then per file "PATH\nSIZE\n" and its bytes),
// fetched through index.html's watch, decompressed and taken apart as it
// comes. window.grindoDataPack.fetch(paths, counted) resolves to
// [[path, bytes], ...] of the paths asked for that the pack holds, calling
// counted() as each comes out whole, or to null once loading failed (the
// page then says which file and what to do).
'use strict';

(function() {
  // A file the pack lacks stays missing.
  const packName = 'data.pack.gz';
  const packMagic = 'grindo-molax pack 1\n';
  function fetchPack(wantedPaths, counted) {
    const load = window.grindoLoad;
    const wanted = new Set(wantedPaths);
    const files = [];
    let pending = new Uint8Array(0);
    let magicSeen = false;
    // Takes every whole entry off the front of `pending`.
    function takeEntries() {
      if (!magicSeen) {
        if (pending.length < packMagic.length) {
          return true;
        }
        if (new TextDecoder().decode(pending.subarray(0, packMagic.length)) !== packMagic) {
          return false;
        }
        pending = pending.subarray(packMagic.length);
        magicSeen = true;
      }
      for (;;) {
        const nameEnd = pending.indexOf(10);
        const sizeEnd = nameEnd < 0 ? -1 : pending.indexOf(10, nameEnd + 1);
        if (sizeEnd < 0) {
          return pending.length < 512;  // a header is short
        }
        const decoder = new TextDecoder();
        const path = decoder.decode(pending.subarray(0, nameEnd));
        const size = Number(decoder.decode(pending.subarray(nameEnd + 1, sizeEnd)));
        if (!Number.isSafeInteger(size) || size < 0) {
          return false;
        }
        if (pending.length < sizeEnd + 1 + size) {
          return true;
        }
        const bytes = pending.slice(sizeEnd + 1, sizeEnd + 1 + size);
        pending = pending.subarray(sizeEnd + 1 + size);
        if (wanted.has(path)) {
          files.push([path, bytes]);
          counted();
        }
      }
    }
    function append(chunk) {
      const joined = new Uint8Array(pending.length + chunk.length);
      joined.set(pending);
      joined.set(chunk, pending.length);
      pending = joined;
    }
    return load.fetch(packName).then(function(response) {
      if (!response.ok) {
        load.missing(packName, response);
        return null;
      }
      const reader = response.body.pipeThrough(new DecompressionStream('gzip')).getReader();
      const next = function() {
        return reader.read().then(function(chunk) {
          if (chunk.done) {
            if (!magicSeen || pending.length > 0) {
              load.damaged(packName, 'it ends inside a file');
              return null;
            }
            return files;
          }
          append(chunk.value);
          if (!takeEntries()) {
            load.damaged(packName, 'it is not a pack of this site');
            reader.cancel();
            return null;
          }
          return next();
        });
      };
      return next().catch(function(error) {
        if (response.watch.stalled || response.watch.error !== null) {
          load.lost(packName, response.watch, response.watch.error || error);
        } else {
          load.damaged(packName, error.message);
        }
        return null;
      });
    }, function(error) {
      load.lost(packName, error.watch, error);
      return null;
    });
  }


  window.grindoDataPack = {fetch: fetchPack};
})();
