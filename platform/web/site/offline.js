// Installing the page and playing offline: registers the site's service
// worker (service-worker.js) once the first visit's own loading is over,
// the music in or given up, so that its copy of the site takes nothing from
// that loading on a slow link.
'use strict';

(function() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    return;
  }
  let settled = false;
  let registered = false;
  function register() {
    settled = true;
    if (registered) {
      return;
    }
    registered = true;
    navigator.serviceWorker.register('service-worker.js').catch(function(error) {
      console.warn('offline: the site cannot be kept for offline play (' + error.message + ')');
    });
  }
  window.addEventListener('grindo-music-ready', register);
  window.addEventListener('grindo-music-failed', register);
  window.addEventListener('load', function() { setTimeout(register, 60000); });

  // A new version took over: a page that has not loaded everything yet
  // starts again under it rather than mixing the two versions' files.
  const hadController = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', function() {
    if (hadController && !settled) {
      window.location.reload();
    }
  });
})();
