/*
 * Runs windowless thread timers through SetTimer and maps each system timer id back to its Timer
 * in liveTimers, so the shared timerProc can find the callback to run.
 */
#include "framework/Timer.h"

#include <map>

#include "framework/SystemCallback.h"

namespace penta {

namespace {
std::map<UINT_PTR, Timer*>& liveTimers() {
    static std::map<UINT_PTR, Timer*> timers;
    return timers;
}
} // namespace

Timer::~Timer() { setEnabled(false); }

void Timer::setInterval(unsigned ms) {
    if (ms == interval_) return;
    interval_ = ms;
    restart();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    restart();
}

// Any change kills the old timer and starts a new one, so the interval counts from the change; an
// interval of 0 leaves no timer running.
void Timer::restart() {
    if (id_) {
        KillTimer(nullptr, id_);
        liveTimers().erase(id_);
        id_ = 0;
    }
    if (enabled_ && interval_ > 0) {
        id_ = SetTimer(nullptr, 0, interval_, &Timer::timerProc);
        if (id_) liveTimers()[id_] = this;
    }
}

void CALLBACK Timer::timerProc(HWND, UINT, UINT_PTR id, DWORD) {
    GuardSystemCallback([&] {
        auto it = liveTimers().find(id);
        // Ticks for an id that is no longer mapped are ignored.
        if (it == liveTimers().end()) return;
        Timer* timer = it->second;
        if (timer->onTimer) timer->onTimer();
    });
}

} // namespace penta
