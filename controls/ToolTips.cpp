/*
 * Keeps one hint per control and turns them into tools of a single tooltip window on each Refresh.
 * Set only edits the hint list. Refresh makes the tooltip window for the owner, or makes it again
 * when the owner changed or the window is gone. It then deletes the tools it added last time and
 * adds one subclassing tool per visible hinted control over its bounds rectangle.
 */
#include "controls/ToolTips.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/GbkText.h"
#include "framework/Font.h"
#include "framework/Module.h"

namespace penta {

ToolTips::~ToolTips() {
    if (tips_ && IsWindow(tips_)) DestroyWindow(tips_);
    if (font_) DeleteObject(font_);
}

// Looking the control up first keeps at most one entry per control, so a new text replaces the old
// one.
void ToolTips::Set(const Control* control, std::string text) {
    auto it = std::find_if(hints_.begin(), hints_.end(), [&](const auto& h) { return h.first == control; });
    if (text.empty()) {
        if (it != hints_.end()) hints_.erase(it);
    } else if (it != hints_.end()) {
        it->second = std::move(text);
    } else {
        hints_.emplace_back(control, std::move(text));
    }
}

void ToolTips::Refresh(HWND owner) {
    if (!owner) return;
    // Tools of a destroyed or differently owned tooltip window go with it, so the count starts
    // again from zero.
    if (tips_ && (!IsWindow(tips_) || owner != owner_)) {
        if (IsWindow(tips_)) DestroyWindow(tips_);
        tips_ = nullptr;
        tools_ = 0;
    }
    if (!tips_) {
        tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, moduleInstance(), nullptr);
        owner_ = owner;
        if (!tips_) return;
        // The font is made once and kept across re-created tooltip windows; only the destructor
        // deletes it.
        if (!font_) font_ = Font{}.createHandle();
        SendMessageW(tips_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    // Tools were added with ids 1 to tools_, so deleting exactly those ids clears the previous
    // set.
    for (UINT_PTR id = 1; id <= tools_; ++id) {
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = owner_;
        info.uId = id;
        SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    tools_ = 0;
    texts_.clear();
    for (const auto& [control, hint] : hints_) {
        // A hidden control gets no tool but keeps its hint for a later Refresh.
        if (!control->visible()) continue;
        texts_.push_back(WideFromGbk(hint));
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = owner_;
        info.uId = ++tools_;
        info.rect = control->boundsRect();
        info.lpszText = texts_.back().data();
        SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

} // namespace penta
