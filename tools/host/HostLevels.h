#pragma once
// The level table a game package brings: the [Level] section of the plug-in's own
// option file, "<class ID>.ini" beside the library. The stand-in hall installs no
// package, so it writes a table there when the file has none, and the seats, the user
// list and the user menu show level names as they do in a real hall.

#include <windows.h>

#include <string>

namespace penta::hall {

// Writes the level table into the option file of the plug-in at dllPath with class ID
// classId, unless the file already has one; false when it could not be written.
bool ensureLevelTable(const std::wstring& dllPath, const CLSID& classId);

} // namespace penta::hall
