#include <cstdio>

#include "platform/message_box.h"
#include "platform/web/web_page.h"

namespace grindo {

namespace platform {

// The page has no modal box: the text is laid over the picture and written
// to the console, and the program goes on to its end at once.
bool ShowMessageBox(const char* text, const char* title) {
  const char* shownText = text != nullptr ? text : "";
  const char* shownTitle = title != nullptr ? title : "";
  std::fprintf(stderr, "%s: %s\n", shownTitle, shownText);
  grindo_page_show_message(shownText, shownTitle);
  return true;
}

}  // namespace platform

}  // namespace grindo
