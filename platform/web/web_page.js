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
  grindo_page_toggle_full_screen: function() {
    Module.grindoPage.toggleFullScreen();
  },
  grindo_page_read_gamepads: function(pads, count) {
    return Module.grindoPage.readGamepads(HEAP32, pads >> 2, count);
  },
});
