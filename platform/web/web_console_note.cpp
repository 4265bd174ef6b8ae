/*
 * Hands the line to the page as a C string.
 */
#include "platform/console_note.h"

#include "platform/web/web_page.h"

namespace grindo::platform {

void NoteOnConsole(const std::string& line) {
  grindo_page_note(line.c_str());
}

}  // namespace grindo::platform
