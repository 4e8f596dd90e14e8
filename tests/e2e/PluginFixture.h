#pragma once
// GoogleTest pieces shared by the end-to-end tests of the plug-in: the library loaded and
// registered once per test program, and one table: a recording host and a plug-in
// object created through COM, with the window it made.

#include "tests/e2e/RecordingHost.h"

#include <string>

namespace penta::e2e {

// The plug-in library of this test program, loaded and registered on first use; the
// calling thread is a COM apartment from then on.
PluginLibrary& Plugin();

struct PluginTable {
    RecordingHost host; // outlives the plug-in, which holds a reference to it
    ComRef<IOrbOpenInterface> plugin;
    HWND window = nullptr; // the table window the object created, once it exists

    PluginTable();
    // SetHostInterface, then OpenTable with Value 0 (or value).
    HRESULT Open(std::int64_t tableKey, const char* title, std::int64_t userID, const char* nickName);
    HRESULT OpenWithValue(std::int64_t tableKey, const char* title, std::int64_t userID, const char* nickName,
                          std::int32_t value);
    HRESULT Receive(const Bytes& packet);

private:
    void LocateWindow();
    std::vector<HWND> before_;
};

} // namespace penta::e2e
