#pragma once
// The open dialog of a game record, and the clipboard's text as a game's: each read
// whole when it is small enough, as GBK text.

#include <windows.h>

#include <cstddef>
#include <optional>

#include "game/GobangView.h"

// Asks for a file with the system's open dialog and reads it, when it holds at most
// maxBytes; its source is the file's name. Nothing when the player cancels.
std::optional<penta::IGobangView::TOutsideText> OpenGameRecord(HWND owner, std::size_t maxBytes);

// Reads the file at the path as OpenGameRecord does once the file is chosen.
penta::IGobangView::TOutsideText ReadGameRecordFile(const std::wstring& path, std::size_t maxBytes);

// The clipboard's text, as Unicode text made GBK or else as the system's 8-bit text,
// when it holds at most maxBytes; its source is "剪贴板".
penta::IGobangView::TOutsideText PasteGameRecord(HWND owner, std::size_t maxBytes);
