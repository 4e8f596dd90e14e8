#pragma once
// Windowed controls. A WinControl owns a window (made when it has a parent with a
// window, or when asked for its handle), holds child controls, aligns them to its
// client area, routes the mouse to its windowless children and deletes its
// children when it goes away. CustomControl paints itself, double buffered when
// asked; CustomPanel is a CustomControl with a caption and a plain background.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/Control.h"

namespace penta {

struct CreateParams {
    std::wstring className = L"PentaWindow";
    DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    UINT classStyle = CS_DBLCLKS;
    bool systemClass = false; // a class of the system (LISTBOX, ...): subclassed, not registered
};

class WinControl : public Control {
public:
    explicit WinControl(Component* owner = nullptr);
    ~WinControl() override;

    bool isWindowed() const override { return true; }
    void setParent(WinControl* parent) override;

    // The window, made now when it does not exist yet; null when it cannot be made
    // (a child control without a parent window).
    HWND handle();
    bool handleAllocated() const { return hwnd_ != nullptr; }
    // The control of a window made by this framework, or null.
    static WinControl* fromHandle(HWND hwnd);

    const std::vector<Control*>& controls() const { return controls_; }
    // The topmost windowless child under a client point, or null.
    Control* controlAtPos(POINT p, bool allowDisabled) const;

    bool canFocus() const;
    bool focused() const;
    void setFocus();

    bool doubleBuffered() const { return doubleBuffered_; }
    void setDoubleBuffered(bool on) { doubleBuffered_ = on; }

    void invalidate() override;
    void update() override;
    void invalidateRect(const RECT& rect);
    void alignControls();
    // The part of the client area that aligned children share.
    virtual RECT alignRect() const { return clientRect(); }

    // Sends a message to the window (when it exists).
    LRESULT perform(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    std::function<void(WORD& key, unsigned shift)> onKeyDown;
    NotifyEvent onEnter;

protected:
    virtual void createParams(CreateParams& params);
    // Runs after the window is made (and after the children's windows are made).
    virtual void handleCreated() {}
    virtual LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultHandler(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void keyDown(WORD& key, unsigned shift);
    virtual void focusEntered() {
        if (onEnter) onEnter();
    }
    // Background brush for a child window of a system class (WM_CTLCOLOR*).
    virtual HBRUSH childColorBrush(HDC dc) { return nullptr; }
    // A notification (WM_NOTIFY) this control's window sent its parent; true when handled.
    virtual bool notifyReflected(const NMHDR& header, LRESULT& result) { return false; }
    void visibleChanged() override;
    void boundsChanged(bool moved, bool resized) override;
    void notification(Component* component, Operation operation) override;
    void destroyHandle();
    // Paints the windowless children onto a context that shows this control's client area.
    void paintGraphicChildren(HDC dc);

    HWND hwnd_ = nullptr;

private:
    friend class Control;
    void createHandle();
    void insertControl(Control* control);
    void removeControl(Control* control);
    void routeMouse(UINT message, WPARAM wParam, LPARAM lParam);
    // The messages windowProc handles itself; nothing means "on to the default handler".
    std::optional<LRESULT> answerMouse(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> answerMouseLeave();
    std::optional<LRESULT> answerKeyDown(WORD key);
    std::optional<LRESULT> answerSetFocus(UINT message, WPARAM wParam, LPARAM lParam);
    void followWindowPos();
    std::optional<LRESULT> reflectNotify(const NMHDR* header);
    std::optional<LRESULT> answerChildColor(HWND childWindow, HDC dc);
    std::optional<LRESULT> answerSetCursor(HWND target, WORD hitTest);
    static LRESULT CALLBACK staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<Control*> controls_;
    WNDPROC defaultProc_ = nullptr;
    Control* mouseControl_ = nullptr; // windowless child that holds the mouse capture
    Control* hoverControl_ = nullptr; // windowless child under the pointer
    bool trackingLeave_ = false;
    bool doubleBuffered_ = false;
    bool inWindowUpdate_ = false;
};

class CustomControl : public WinControl {
public:
    using WinControl::WinControl;

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Paints the control and its windowless children into `dc`.
    void paintTo(HDC dc);
};

// A panel's bevel: a one-pixel frame that looks raised or lowered.
enum class Bevel : std::uint8_t { None, Lowered, Raised };

class CustomPanel : public CustomControl {
public:
    explicit CustomPanel(Component* owner = nullptr);

    // The outer bevel, none by default; a bevel keeps its pixel out of the area the
    // aligned children fill.
    Bevel bevelOuter() const { return bevelOuter_; }
    void setBevelOuter(Bevel value);
    RECT alignRect() const override;

protected:
    // Fills the client area with the panel colour and draws the bevel.
    void paint(Canvas& canvas) override;

private:
    Bevel bevelOuter_ = Bevel::None;
};

} // namespace penta
