// Touch play: one finger dragged anywhere on the page steers as a
// controller's stick, a tap starts a game where the game waits for the
// space bar (the program decides both, web_touch.cpp); the page neither
// scrolls, zooms, selects nor opens a long-press menu. A touch player is
// told how to play beside the picture (below it in portrait, at its sides
// in landscape) and gets a full-screen control.
'use strict';

(function() {
  const stage = document.getElementById('stage');
  let finger = null;  // the identifier of the touch that steers

  function game() {
    const module = window.Module;
    return module && module.grindoPage && module.grindoPage.running() ? module : null;
  }

  // Links and the page's own controls take their taps as usual.
  function onControl(target) {
    return target && target.closest && target.closest('a, button') !== null;
  }

  function touchOf(event) {
    for (const touch of event.changedTouches) {
      if (touch.identifier === finger) {
        return touch;
      }
    }
    return null;
  }

  function start(event) {
    if (onControl(event.target)) {
      return;
    }
    event.preventDefault();
    showControls();
    if (finger !== null) {
      return;  // a second finger (a pinch) steers nothing
    }
    const touch = event.changedTouches[0];
    finger = touch.identifier;
    const module = game();
    if (module) {
      module._grindo_web_touch_down(touch.clientX, touch.clientY);
    }
  }

  function move(event) {
    if (finger === null) {
      return;
    }
    event.preventDefault();
    const touch = touchOf(event);
    const module = game();
    if (touch && module) {
      module._grindo_web_touch_move(touch.clientX, touch.clientY);
    }
  }

  function end(event) {
    const touch = finger === null ? null : touchOf(event);
    if (touch === null) {
      return;
    }
    event.preventDefault();
    finger = null;
    const module = game();
    if (module) {
      const tapIsSpace = event.type === 'touchend' && module._grindo_web_waits_for_space();
      module._grindo_web_touch_up(tapIsSpace ? 1 : 0);
    }
  }

  const active = {passive: false};
  document.addEventListener('touchstart', start, active);
  document.addEventListener('touchmove', move, active);
  document.addEventListener('touchend', end, active);
  document.addEventListener('touchcancel', end, active);
  document.addEventListener('contextmenu', function(event) { event.preventDefault(); });
  // iOS's pinch, which no touch-action stops there.
  document.addEventListener('gesturestart', function(event) { event.preventDefault(); });

  // --- The controls ---------------------------------------------------------

  const help = document.createElement('div');
  help.id = 'touch-help';
  help.className = 'touch-control';
  help.hidden = true;
  help.textContent = 'Tap to start a game.\nDrag anywhere to steer: the hero heads the way ' +
                     'your finger moves from where it touched.';
  const fullScreen = document.createElement('button');
  fullScreen.id = 'full-screen';
  fullScreen.className = 'touch-control';
  fullScreen.type = 'button';
  fullScreen.hidden = true;
  fullScreen.textContent = 'Full screen';
  document.body.appendChild(help);
  document.body.appendChild(fullScreen);

  // Full screen, then (on Android, where the browser allows it) landscape.
  fullScreen.addEventListener('click', function() {
    const root = document.documentElement;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function() {});
      return;
    }
    if (!root.requestFullscreen) {
      return;
    }
    root.requestFullscreen({navigationUI: 'hide'}).then(function() {
      if (screen.orientation && screen.orientation.lock) {
        return screen.orientation.lock('landscape');
      }
      return undefined;
    }).catch(function() {});
  });
  document.addEventListener('fullscreenchange', function() {
    fullScreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
  });

  let shown = false;
  function showControls() {
    if (!shown) {
      shown = true;
      placeControls();
    }
  }

  // Below the picture when there is room there, else at its sides, else
  // only the full-screen control, in the picture's top-right corner; the
  // sound's control (mute.js) goes with the full-screen one.
  const roomNeeded = 72;
  function placeControls() {
    if (!shown) {
      return;
    }
    placeControlsBesidePicture();
    placeMute();
  }

  function placeMute() {
    const mute = document.getElementById('mute');
    if (mute === null) {
      return;
    }
    const beside = fullScreen.getBoundingClientRect();
    mute.className = 'touch-control';
    if (fullScreen.classList.contains('corner')) {
      mute.style.cssText = 'top:4px;right:' + (window.innerWidth - beside.left + 4) + 'px;' +
                           'opacity:0.6';
    } else if (fullScreen.classList.contains('below')) {
      mute.style.cssText = 'top:' + beside.top + 'px;right:8px';
    } else {
      mute.style.cssText = 'top:' + (beside.bottom + 12) + 'px;left:' + beside.left + 'px;' +
                           'width:' + beside.width + 'px';
    }
  }

  function placeControlsBesidePicture() {
    const picture = stage.getBoundingClientRect();
    const below = window.innerHeight - picture.bottom;
    const side = picture.left;
    help.hidden = false;
    fullScreen.hidden = false;
    help.className = 'touch-control';
    fullScreen.className = 'touch-control';
    if (below >= roomNeeded) {
      help.classList.add('below');
      fullScreen.classList.add('below');
      help.style.cssText = 'top:' + (picture.bottom + 12) + 'px';
      fullScreen.style.cssText = 'top:' + (picture.bottom + 12 + help.offsetHeight + 12) + 'px';
    } else if (side >= roomNeeded) {
      help.classList.add('left');
      fullScreen.classList.add('right');
      help.style.cssText = 'width:' + (side - 16) + 'px';
      fullScreen.style.cssText = 'width:' + Math.min(side - 16, 160) + 'px';
    } else {
      help.hidden = true;
      fullScreen.classList.add('corner');
      fullScreen.style.cssText = '';
    }
  }
  window.addEventListener('resize', placeControls);

  // A touch screen shows its controls at once; another one at its first touch.
  if (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches) {
    showControls();
  }
})();
