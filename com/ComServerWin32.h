#pragma once
// The in-process COM server of the plug-in: the library's module handle, the class ID
// read from the version block, and the object and lock counts behind DllCanUnloadNow.

#include <windows.h>

#include <string>

namespace penta {

HMODULE PluginModule();
// Full path of the plug-in library file.
std::wstring PluginModulePath();

// The class ID of TPluginInterface50, parsed from the version block's "Comments".
const CLSID& PluginClassID();

// Every live COM object of the library counts itself here.
void ComObjectCreated();
void ComObjectDestroyed();

} // namespace penta
