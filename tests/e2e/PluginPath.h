#pragma once
// The plug-in library a test loads: the tree's own, or the copy of the Wine lane the test
// runs in (cmake/wine-lane.sh names it in PENTA_PLUGIN_DLL), whose folder then takes the
// files the plug-in and the test write beside the library.

#include <cstdlib>
#include <string>

namespace penta::e2e {

inline std::string PluginPath(const char* built) {
    const char* lane = std::getenv("PENTA_PLUGIN_DLL");
    return lane && *lane ? lane : built;
}

} // namespace penta::e2e
