#pragma once
// Registers the plug-in library and creates its COM object the way a game hall does:
// DllRegisterServer, the class ID from the library's version block ("Comments"), then
// CoCreateInstance for the plug-in interface.

#include "com/OrbInterfaces.h"

#include <optional>
#include <string>

namespace penta::hall {

// Registers the library; the class ID on success, otherwise nullopt and a reason.
std::optional<CLSID> registerPlugin(const std::wstring& dllPath, std::string& error);

// A new plug-in object (one per open table), or nullptr with a reason.
IOrbOpenInterface* createPlugin(const CLSID& classId, std::string& error);

// The folder of the running program, with a trailing backslash.
std::wstring programFolder();

} // namespace penta::hall
