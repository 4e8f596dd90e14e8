#pragma once
// A timer component: `onTimer` runs every `interval` milliseconds while enabled,
// from the thread's message loop.

#include <windows.h>

#include <functional>

#include "framework/Component.h"

namespace penta {

class Timer : public Component {
public:
    explicit Timer(Component* owner = nullptr) : Component(owner) {}
    ~Timer() override;

    unsigned interval() const { return interval_; }
    void setInterval(unsigned ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    void start() { setEnabled(true); }
    void stop() { setEnabled(false); }

    std::function<void()> onTimer;

private:
    void restart();
    static void CALLBACK timerProc(HWND, UINT, UINT_PTR id, DWORD);

    unsigned interval_ = 1000;
    bool enabled_ = false;
    UINT_PTR id_ = 0;
};

} // namespace penta
