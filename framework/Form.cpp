/*
 * Implements a top-level popup window of its own window class that fills its client area with the
 * form's colour. The form starts hidden. A close request becomes a hide unless `onCloseQuery`
 * refuses it.
 */
#include "framework/Form.h"

#include "framework/GbkText.h"

namespace penta {

Form::Form(Component* owner, std::wstring className) : CustomControl(owner), className_(std::move(className)) {
    setVisible(false);
}

void Form::createParams(CreateParams& params) {
    params.className = className_;
    params.style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void Form::paint(Canvas& canvas) {
    canvas.setBrushColor(color());
    canvas.fillRect(clientRect());
}

LRESULT Form::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        bool allow = true;
        if (onCloseQuery) onCloseQuery(allow);
        // Closing never destroys the window, and returning 0 keeps the default handler from
        // running.
        if (allow) hide();
        return 0;
    }
    return CustomControl::windowProc(message, wParam, lParam);
}

void Form::captionChanged() {
    if (hwnd_) SetWindowTextW(hwnd_, WideFromGbk(caption()).c_str());
}

Form* parentForm(Control* control) {
    // The walk starts at the control itself, so a form passed in returns itself.
    for (Control* c = control; c; c = c->parent())
        if (auto* form = dynamic_cast<Form*>(c)) return form;
    return nullptr;
}

} // namespace penta
