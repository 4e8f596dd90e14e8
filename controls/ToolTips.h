#pragma once
// Tool tips for windowless controls: the text shown while the pointer rests on a
// control, kept by the window the controls are painted on.

#include <windows.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "framework/Control.h"

namespace penta {

class ToolTips {
public:
    ToolTips() = default;
    ~ToolTips();
    ToolTips(const ToolTips&) = delete;
    ToolTips& operator=(const ToolTips&) = delete;

    // The hint of a control (GBK); an empty text removes it.
    void Set(const Control* control, std::string text);
    // Tips for every control with a hint, at the controls' current places on owner.
    void Refresh(HWND owner);

private:
    HWND tips_ = nullptr;
    HWND owner_ = nullptr;
    HFONT font_ = nullptr; // the framework's Chinese face: the system tip font may lack it
    UINT_PTR tools_ = 0;
    std::vector<std::pair<const Control*, std::string>> hints_;
    std::list<std::wstring> texts_; // stay where they are while the tips hold them
};

} // namespace penta
