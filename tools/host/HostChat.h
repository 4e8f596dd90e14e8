#pragma once
// The table window's chat, used as its player would: a line typed into the input and
// sent with Enter, and the lines the view shows (for pentahost's --say and its report).

#include <windows.h>

#include <string>
#include <vector>

namespace penta::hall {

// Types the GBK text into the chat input of the table window and presses Enter; false
// when the window has no chat input.
bool sayInChat(HWND table, const std::string& text);
// The chat view's lines as it shows them, in GBK.
std::vector<std::string> chatViewLines(HWND table);

} // namespace penta::hall
