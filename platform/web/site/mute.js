// The sound's switch: one control mutes and unmutes the music and the
// effects (the page's output falls silent, the game plays on), and the M key
// does the same (the game sees the key too, as every key). The choice is kept
// for the site. On a desktop the control stays off the picture during play:
// beside it where there is room, else over its corner, shown while the mouse
// moves; on a touch screen touch.js puts it with the touch controls.
'use strict';

(function() {
  const storageKey = 'grindo-molax-muted';
  // Over the picture, the control goes this long after the mouse stopped.
  const idleMs = 2500;
  const stage = document.getElementById('stage');
  const messageBox = document.getElementById('message');

  // A browser that keeps no local storage for the page: this visit only.
  function readChoice() {
    try {
      return window.localStorage.getItem(storageKey) === '1';
    } catch (e) {
      return false;
    }
  }
  function keepChoice(muted) {
    try {
      window.localStorage.setItem(storageKey, muted ? '1' : '0');
    } catch (e) {
      console.info('grindo-molax: the sound\'s choice is not kept (' + e.message + ')');
    }
  }

  let muted = readChoice();
  const button = document.createElement('button');
  button.id = 'mute';
  button.type = 'button';
  document.body.appendChild(button);

  function label() {
    // On a touch screen the icon alone (touch.js's room is narrow).
    const icon = document.createElement('span');
    icon.textContent = muted ? '\u{1F507}' : '\u{1F50A}';
    const words = document.createElement('span');
    words.className = 'words';
    words.textContent = muted ? ' Sound off' : ' Sound on';
    button.replaceChildren(icon, words);
    button.title = (muted ? 'Turn the sound on' : 'Mute the sound') + ' (M)';
    button.setAttribute('aria-pressed', muted ? 'true' : 'false');
  }

  function toggle() {
    muted = !muted;
    keepChoice(muted);
    label();
  }

  // A click on the control is no click on the game's window; the keys stay
  // the game's (Space must not press the control again).
  button.addEventListener('mousedown', function(event) { event.stopPropagation(); });
  button.addEventListener('click', function() {
    toggle();
    button.blur();
  });
  window.addEventListener('keydown', function(event) {
    if ((event.key === 'm' || event.key === 'M') && !event.repeat && !event.ctrlKey &&
        !event.altKey && !event.metaKey) {
      toggle();
    }
  });

  // --- Where it is -------------------------------------------------------------

  let idleTimer = 0;
  function overPicture() {
    const picture = stage.getBoundingClientRect();
    return window.innerWidth - picture.right < button.offsetWidth + 16;
  }
  function hideWhenIdle() {
    const playing = messageBox.hidden;  // no loading, no message, no end
    const touch = button.classList.contains('touch-control');
    button.classList.toggle('idle',
                            playing && !touch && overPicture() && !button.matches(':hover'));
  }
  function reveal() {
    button.classList.remove('idle');
    clearTimeout(idleTimer);
    idleTimer = setTimeout(hideWhenIdle, idleMs);
  }
  window.addEventListener('mousemove', reveal);
  window.addEventListener('resize', hideWhenIdle);
  // The game starts or ends: the message over the picture went or came.
  new MutationObserver(hideWhenIdle).observe(messageBox, {attributes: true,
                                                          attributeFilter: ['hidden']});

  label();
  hideWhenIdle();

  window.grindoMute = {
    muted: function() { return muted; },
  };
})();
