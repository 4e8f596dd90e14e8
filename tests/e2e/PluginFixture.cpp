/*
 * Loads and registers the plug-in library once per test program, and builds one table for a test.
 * The table snapshots the plug-in windows already on this thread and then creates the plug-in
 * object through COM. Its window is the one that was not in that snapshot. Open sets the recording
 * host before OpenTable and looks for the window again, since the window may only appear once the
 * table is open.
 */
#include "tests/e2e/PluginFixture.h"
#include "tests/e2e/PluginPath.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace penta::e2e {

PluginLibrary& Plugin() {
    // A throw leaves this static uninitialized, so the next call tries loading again.
    static PluginLibrary* library = [] {
        CoInitialize(nullptr);
        std::string path = PluginPath(PENTA_DLL);
        // Each byte becomes one wide character, so the path is read as single-byte text.
        auto* loaded = new PluginLibrary(std::wstring(path.begin(), path.end()));
        if (!loaded->loaded() || loaded->Register() != S_OK)
            throw std::runtime_error("Pentaclient.dll cannot be loaded and registered");
        return loaded;
    }();
    return *library;
}

PluginTable::PluginTable() {
    Plugin();
    // The snapshot must come before CreatePlugin, or the new window would count as old.
    before_ = PluginWindows();
    plugin = CreatePlugin();
    LocateWindow();
}

void PluginTable::LocateWindow() {
    // Once a window is found it is kept; if several are new, the last one enumerated wins.
    if (window) return;
    for (HWND w : PluginWindows())
        if (std::find(before_.begin(), before_.end(), w) == before_.end()) window = w;
}

HRESULT PluginTable::Open(std::int64_t tableKey, const char* title, std::int64_t userID, const char* nickName) {
    return OpenWithValue(tableKey, title, userID, nickName, 0);
}

HRESULT PluginTable::OpenWithValue(std::int64_t tableKey, const char* title, std::int64_t userID, const char* nickName,
                                   std::int32_t value) {
    HRESULT hr = plugin->SetHostInterface(&host);
    if (SUCCEEDED(hr)) hr = plugin->OpenTable(tableKey, title, &userID, nickName, value, 0, 0, 0);
    LocateWindow();
    return hr;
}

HRESULT PluginTable::Receive(const Bytes& packet) {
    return plugin->ReceiveCommand(static_cast<std::int32_t>(packet.size()),
                                  reinterpret_cast<const char*>(packet.data()));
}

} // namespace penta::e2e
