#pragma once
// Controls: the common ground of windowed controls and windowless graphic
// controls. A control has bounds in its parent's client area, a caption, a font,
// a colour, an alignment, events as function members and protected virtual
// handlers that a subclass overrides (calling the inherited one where it fires
// the event).

#include <windows.h>

#include <functional>
#include <string>

#include "framework/Canvas.h"
#include "drawing/Colors.h"
#include "framework/Component.h"
#include "framework/Font.h"

namespace penta {

class WinControl;

enum class Align { None, Top, Bottom, Left, Right, Client };
enum class MouseButton { Left, Right, Middle };

// Shift state bits of mouse and key events.
enum ShiftBits : unsigned { kShift = 1, kAlt = 2, kCtrl = 4, kLeft = 8, kRight = 16, kMiddle = 32, kDouble = 64 };

using NotifyEvent = std::function<void()>;
using MouseEvent = std::function<void(MouseButton button, unsigned shift, int x, int y)>;
using MouseMoveEvent = std::function<void(unsigned shift, int x, int y)>;

class Control : public Component {
public:
    explicit Control(Component* owner = nullptr);
    ~Control() override;

    WinControl* parent() const { return parent_; }
    virtual void setParent(WinControl* parent);

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    RECT boundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    RECT clientRect() const { return {0, 0, width_, height_}; }
    void setBounds(int left, int top, int width, int height);
    void setLeft(int v) { setBounds(v, top_, width_, height_); }
    void setTop(int v) { setBounds(left_, v, width_, height_); }
    void setWidth(int v) { setBounds(left_, top_, v, height_); }
    void setHeight(int v) { setBounds(left_, top_, width_, v); }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // Visible itself and through all its parents.
    bool showing() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    Font& font() { return font_; }
    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; }

    TColor color() const { return color_; }
    void setColor(TColor color);

    Align align() const { return align_; }
    void setAlign(Align align);

    HCURSOR cursor() const { return cursor_; }
    void setCursor(HCURSOR cursor) { cursor_ = cursor; }

    virtual bool isWindowed() const { return false; }

    // Schedules a repaint of the control's area; `repaint` paints at once.
    virtual void invalidate();
    virtual void update();
    void repaint() {
        invalidate();
        update();
    }

    POINT clientToScreen(POINT p) const;
    POINT screenToClient(POINT p) const;
    // Client coordinates relative to the nearest window of this control or its parents.
    POINT clientOrigin() const;

    void bringToFront();

    NotifyEvent onClick;
    NotifyEvent onDblClick;
    NotifyEvent onResize;
    MouseEvent onMouseDown;
    MouseEvent onMouseUp;
    MouseMoveEvent onMouseMove;

    // Entry points of the mouse routing (the own window or the parent's routing).
    void handleMouseDown(MouseButton button, unsigned shift, int x, int y);
    void handleMouseUp(MouseButton button, unsigned shift, int x, int y);
    void handleMouseMove(unsigned shift, int x, int y) { mouseMove(shift, x, y); }
    void handleDblClick(MouseButton button, unsigned shift, int x, int y);
    void handleMouseEnter() { mouseEnter(); }
    void handleMouseLeave() { mouseLeave(); }
    void handlePaint(Canvas& canvas) { paint(canvas); }

protected:
    virtual void paint(Canvas& canvas) {}
    virtual void mouseDown(MouseButton button, unsigned shift, int x, int y);
    virtual void mouseUp(MouseButton button, unsigned shift, int x, int y);
    virtual void mouseMove(unsigned shift, int x, int y);
    virtual void mouseEnter() {}
    virtual void mouseLeave() {}
    virtual void click();
    virtual void dblClick();
    virtual void resize();
    virtual void captionChanged() { invalidate(); }
    virtual void enabledChanged() { invalidate(); }
    virtual void visibleChanged();
    virtual void boundsChanged(bool moved, bool resized);

    // Stores bounds reported by the window system without moving anything.
    void storeBounds(const RECT& rect);

    Font font_;

private:
    friend class WinControl;
    WinControl* parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool clicked_ = false;
    std::string caption_;
    TColor color_ = clBtnFace;
    Align align_ = Align::None;
    HCURSOR cursor_ = nullptr;
};

// A control without a window: its parent paints it on its own surface and routes
// the mouse to it.
class GraphicControl : public Control {
public:
    using Control::Control;
};

} // namespace penta
