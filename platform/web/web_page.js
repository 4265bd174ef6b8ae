// The browser's side of the page backend (web_page.h): each function hands
// its work to the page's script (site/grindo-page.js), Module.grindoPage.
mergeInto(LibraryManager.library, {
  grindo_page_await_refresh__deps: ['$Asyncify'],
  grindo_page_await_refresh: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      requestAnimationFrame(function(time) {
        Module.grindoPage.refresh(time);
        // Should main return before the next wait (the game ended), the
        // program exits with its code as it would on the desktop.
        Asyncify.asyncPromiseHandlers = {
          resolve: function(code) {
            try {
              exit(code);
            } catch (e) {
              if (!(e instanceof ExitStatus)) {
                throw e;
              }
            }
          },
          reject: function(error) {
            Module.grindoPage.crashed(error);
          },
        };
        wakeUp(time);
      });
    });
  },
  grindo_page_present: function(rgba, x, y, width, height) {
    Module.grindoPage.present(HEAPU8, rgba, x, y, width, height);
  },
  grindo_page_open_sound: function() {
    return Module.grindoPage.openSound();
  },
  grindo_page_close_sound: function() {
    Module.grindoPage.closeSound();
  },
  grindo_page_show_message: function(text, title) {
    Module.grindoPage.showMessage(UTF8ToString(text), UTF8ToString(title));
  },
  grindo_page_note: function(line) {
    console.info(UTF8ToString(line));
  },
  grindo_page_toggle_full_screen: function() {
    Module.grindoPage.toggleFullScreen();
  },
  grindo_page_read_gamepads: function(pads, count) {
    return Module.grindoPage.readGamepads(HEAP32, pads >> 2, count);
  },
  // Local storage may be absent (null) or throw at every use when the
  // player has disabled it, and throws when full: each is a refusal.
  $grindoLocalStorage: function() {
    const storage = window.localStorage;
    if (!storage) {
      throw new Error('the browser keeps no local storage for this page');
    }
    return storage;
  },
  $grindoRefusal: function(error, problem, problemCapacity) {
    const name = error && error.name && error.name !== 'Error' ? error.name + ': ' : '';
    stringToUTF8(name + String(error && error.message ? error.message : error), problem,
                 problemCapacity);
  },
  grindo_page_read_local__deps: ['$grindoLocalStorage', '$grindoRefusal'],
  grindo_page_read_local: function(name, text, capacity, problem, problemCapacity) {
    try {
      const item = grindoLocalStorage().getItem(UTF8ToString(name));
      if (item === null) {
        return -1;
      }
      const length = lengthBytesUTF8(item);
      if (length < capacity) {
        stringToUTF8(item, text, capacity);
      }
      return length;
    } catch (error) {
      grindoRefusal(error, problem, problemCapacity);
      return -2;
    }
  },
  grindo_page_replace_local__deps: ['$grindoLocalStorage', '$grindoRefusal'],
  grindo_page_replace_local: function(name, text, problem, problemCapacity) {
    try {
      grindoLocalStorage().setItem(UTF8ToString(name), UTF8ToString(text));
      return 1;
    } catch (error) {
      grindoRefusal(error, problem, problemCapacity);
      return 0;
    }
  },
});
