#pragma once
// The save dialog of a game record: the file is chosen with the system's save dialog
// and the record's text written there as it stands.

#include <windows.h>

#include <string>

// Asks for a file, suggesting the name (GBK), and writes the contents to it. False
// when the player cancels or the file cannot be written.
bool SaveGameRecordAs(HWND owner, const std::string& suggestedName, const std::string& contents);

// Today's date as a saved game records it, "YYYY.MM.DD".
std::string GameRecordDate();
