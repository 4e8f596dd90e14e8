#pragma once
// The clipboard of the board panel: a game's text goes there as Unicode text.

#include <windows.h>

#include <string>

// Puts the text (GBK) on the clipboard for the owner window (may be null). False when
// the clipboard would not take it; the memory is freed on every path it is not placed.
bool CopyTextToClipboard(HWND owner, const std::string& text);
