#pragma once
// A top-level window that holds controls. The window class name is the form's
// own (other programs find our windows by it).

#include <string>

#include "framework/WinControl.h"

namespace penta {

class Form : public CustomControl {
public:
    explicit Form(Component* owner = nullptr, std::wstring className = L"PentaForm");

    const std::wstring& className() const { return className_; }

    // Asked before the window closes; it may refuse by setting its argument to false.
    std::function<void(bool& allow)> onCloseQuery;

protected:
    void createParams(CreateParams& params) override;
    void paint(Canvas& canvas) override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void captionChanged() override;

private:
    std::wstring className_;
};

// The form that holds a control, or null.
Form* parentForm(Control* control);

} // namespace penta
