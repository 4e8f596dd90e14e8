#pragma once
// Functions that the system calls (window procedures, hooks, timer procedures) run their
// body through GuardSystemCallback. Nothing may unwind through the system's frames: that
// would end the host's process. An error (a request the host refused, say) ends the
// action that raised it, here, and the system gets the fallback answer.

#include <windows.h>

#include <exception>

namespace penta {

template <typename Result, typename Body>
Result GuardSystemCallback(Result fallback, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::exception& error) {
        OutputDebugStringA(error.what());
    } catch (...) {
        OutputDebugStringA("unknown error in a system callback");
    }
    return fallback;
}

template <typename Body>
void GuardSystemCallback(Body&& body) noexcept {
    GuardSystemCallback(0, [&] {
        body();
        return 0;
    });
}

} // namespace penta
