// Another process at a table: opens the table whose key is its argument, tells the test
// it is open, and closes it when the test says so.

#include "tests/e2e/PluginFixture.h"

#include <cstdlib>

using namespace penta::e2e;

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::int64_t key = std::strtoll(argv[1], nullptr, 10);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"PentaMarkerPeerReady");
    HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, L"PentaMarkerPeerQuit");
    int status = 1;
    {
        PluginTable table;
        if (table.Open(key, "peer", 9009, "peer") == S_OK && table.host.Packets().size() == 1) {
            status = 0;
            SetEvent(ready);
            // Keep the table open, serving messages, until the test is done with it.
            while (MsgWaitForMultipleObjects(1, &quit, FALSE, 60000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
                MSG msg;
                while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            }
            table.plugin->CloseTable(0);
        }
    }
    CloseHandle(ready);
    CloseHandle(quit);
    return status;
}
