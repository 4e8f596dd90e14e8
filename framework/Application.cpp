/*
 * Pumps the thread's message queue from code running inside the host's loop, remembering a quit so
 * later pumping stops.
 */
#include "framework/Application.h"

#include <windows.h>

namespace penta::Application {

namespace {

bool quitSeen = false;

bool processOne() {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        quitSeen = true;
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

} // namespace

void handleMessage() {
    // Waits only when the queue was empty and no quit has been seen; after a quit it returns at
    // once.
    if (!processOne() && !quitSeen) WaitMessage();
}

void processMessages() {
    while (!quitSeen && processOne()) {}
}

bool terminated() { return quitSeen; }

} // namespace penta::Application
