#pragma once
// The system's open and save dialogs as the board asks for game record files: one
// title, filter and set of flags for each.

#include <windows.h>

#include <optional>
#include <string>

enum class TRecordFileDialog { Open, Save };

// The path the player chose, starting from the suggested name (a save's); nothing when
// the player cancels.
std::optional<std::wstring> AskRecordFilePath(HWND owner, TRecordFileDialog dialog, const std::wstring& suggested = {});
