/*
 * Covers chosen controls' native scroll bars with painted overlay windows. A thread hook of type
 * WH_CALLWNDPROCRET sees each watched message after its window procedure returns. It finds the
 * control's replacer in a registry by window handle. The replacer reads the native bar's geometry
 * and state, places overlays over it in the parent's coordinates, and redraws their images with a
 * standard or XP-style skinner only when that state changed. Clicks on an overlay are passed to
 * the native bar as non-client clicks, so scrolling stays native. TScrollBarHookPause takes the
 * hook down for a stretch and can have the bars catch up afterwards.
 */
#include "controls/PluginScrollBar.h"

#include <array>
#include <cstdint>

#include "common/Edition.h"
#include "controls/PluginBitmap.h"
#include "framework/SystemCallback.h"

using namespace penta;

// KeyOf and FromKey squeeze pointers into int32 keys; this assertion keeps that round trip
// lossless.
static_assert(sizeof(void*) == 4, "the registries key controls by their 32-bit address");

namespace {

// The window framework's own notifications, watched beside the system's messages.
enum : UINT {
    // Update gives CM_VISIBLECHANGED its own handling; every other watched message leads to a full
    // bar update.
    CM_VISIBLECHANGED = 45067,
    CM_ENABLEDCHANGED = 45068,
    CM_COLORCHANGED = 45069,
    CM_TEXTCHANGED = 45074,
    CM_MOUSEENTER = 45075,
    CM_MOUSELEAVE = 45076,
    CM_SYSCOLORCHANGE = 45092,
    CM_MOUSEWHEEL = 45123,
};

// Only these messages lead the hook to a registry lookup and a bar update; all others pass
// straight on.
bool Watched(UINT message) {
    switch (message) {
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_WINDOWPOSCHANGED:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_TEXTCHANGED:
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
    case CM_SYSCOLORCHANGE:
    case CM_MOUSEWHEEL: return true;
    default: return false;
    }
}

std::int32_t KeyOf(const void* p) { return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(p)); }
template <typename T>
T* FromKey(std::int32_t key) {
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(key));
}

RECT ToRect(const BarRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

void Line(Canvas& c, TColor color, int x1, int y1, int x2, int y2) {
    c.setPenColor(color);
    c.moveTo(x1, y1);
    c.lineTo(x2, y2);
}

void Fill(Canvas& c, const BarRect& r, TColor color) {
    // Empty or inverted rectangles draw nothing.
    if (r.Width() <= 0 || r.Height() <= 0) return;
    c.setBrushStyle(BrushStyle::Solid);
    c.setBrushColor(color);
    c.fillRect(ToRect(r));
}

template <std::size_t N>
void FillPolygon(Canvas& c, const std::array<BarPoint, N>& points, TColor color) {
    // A temporary pen and brush of the same colour draw the outline and interior. The old objects
    // are selected back before the temporary ones are deleted.
    POINT p[N];
    for (std::size_t i = 0; i < N; ++i) p[i] = {points[i].X, points[i].Y};
    HBRUSH brush = CreateSolidBrush(colorToRGB(color));
    HPEN pen = CreatePen(PS_SOLID, 1, colorToRGB(color));
    HGDIOBJ oldBrush = SelectObject(c.handle(), brush), oldPen = SelectObject(c.handle(), pen);
    Polygon(c.handle(), p, static_cast<int>(N));
    SelectObject(c.handle(), oldBrush);
    SelectObject(c.handle(), oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// Direction 0 left to right, 2 top to bottom, 4 and 5 the two diagonals; the odd
// directions run the other way.
void GradientFill(Canvas& c, const BarRect& r, TColor from, TColor to, int direction) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    if (from == to) return Fill(c, r, from);
    // Directions 1, 3, 7 and 6 swap the two colours and become 0, 2, 4 and 5 respectively.
    if (direction == 1 || direction == 3 || direction == 7 || direction == 6) {
        std::swap(from, to);
        direction = direction == 1 ? 0 : direction == 3 ? 2 : direction == 7 ? 4 : 5;
    }
    const int w = r.Width(), h = r.Height();
    if (direction == 0) {
        // Each column takes step i of w: a 4-wide rectangle uses steps 0 to 3, so the last column
        // stops one step short of the end colour.
        for (int i = 0; i < w; ++i) Line(c, GradientColor(from, to, i, w), r.Left + i, r.Top, r.Left + i, r.Bottom);
    } else if (direction == 2) {
        for (int i = 0; i < h; ++i) Line(c, GradientColor(from, to, i, h), r.Left, r.Top + i, r.Right, r.Top + i);
    } else {
        // From the top-left (4) or the top-right (5) corner to the opposite one.
        const int steps = w + h - 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int along = (direction == 4 ? x : w - 1 - x) + y;
                c.setPixel(r.Left + x, r.Top + y, GradientColor(from, to, along, steps));
            }
    }
}

TISScrollBarReplacerMgr*& Manager() {
    // A single slot read by Instance, the hook procedure and the lifetime object alike.
    static TISScrollBarReplacerMgr* manager = nullptr;
    return manager;
}

// The registry lives from library load to unload.
struct ManagerLifetime {
    // Built when the module's statics are initialised and deleted at their teardown. Nulling the
    // slot afterwards makes Instance and the hook see no registry.
    ManagerLifetime() { Manager() = new TISScrollBarReplacerMgr; }
    ~ManagerLifetime() {
        delete Manager();
        Manager() = nullptr;
    }
} managerLifetime;

} // namespace

// ---- Overlay windows -----------------------------------------------------------------------

TISEmbedScrollBar::TISEmbedScrollBar(WinControl* Control, BarKind Kind) : Control(Control), Kind(Kind) {}

void TISEmbedScrollBar::createParams(CreateParams& params) {
    CustomControl::createParams(params);
    params.className = L"TISEmbedScrollBar";
    params.classStyle = CS_DBLCLKS; // no redraw on resize: the image is redrawn when it changes
}

LRESULT TISEmbedScrollBar::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The overlay paints every pixel from its image, so background erasing is skipped.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: {
        // The press goes to the native bar below, which scrolls as it always does.
        ReleaseCapture();
        if (!Control || !Control->handleAllocated()) return 0;
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(hwnd_, &at);
        const WPARAM hit = Kind == BarKind::Horizontal ? HTHSCROLL : HTVSCROLL;
        SendMessageW(Control->handle(), message == WM_LBUTTONUP ? WM_NCLBUTTONUP : WM_NCLBUTTONDOWN, hit,
                     MAKELPARAM(at.x, at.y));
        return 0;
    }
    default: return CustomControl::windowProc(message, wParam, lParam);
    }
}

void TISEmbedScrollBar::paint(Canvas& canvas) {
    // An overlay with no image yet hides itself instead of painting.
    if (Image.empty()) {
        hide();
        return;
    }
    canvas.draw(0, 0, Image);
}

TISScrollBarCorner::TISScrollBarCorner(WinControl* Control, TISScrollBarReplacer* Replacer)
    : Control(Control), Replacer(Replacer) {}

void TISScrollBarCorner::createParams(CreateParams& params) {
    CustomControl::createParams(params);
    params.className = L"TISScrollBarCorner";
}

LRESULT TISScrollBarCorner::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // HTTRANSPARENT passes the mouse on to the window beneath, so the corner never takes clicks.
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    if (message == WM_ERASEBKGND) return 1;
    return CustomControl::windowProc(message, wParam, lParam);
}

void TISScrollBarCorner::paint(Canvas& canvas) {
    TScrollBarColors colors{};
    // The colours are value-initialised and left so when there is no skin cache.
    if (Replacer && Replacer->SkinCache) Replacer->SkinCache->GetColors(colors);
    canvas.setBrushColor(colors.Corner);
    canvas.fillRect(clientRect());
}

// ---- Painters ------------------------------------------------------------------------------

TISScrollBarSkinner::TISScrollBarSkinner(TISScrollBarReplacer& Replacer)
    : Replacer(Replacer), SkinCache(*Replacer.SkinCache) {
    // Colours are read once, when the skinner is built. UpdateBars builds a new skinner on each
    // update, so colour changes still arrive.
    SkinCache.GetColors(Colors);
}

void TISScrollBarSkinner::GrayButton(Canvas& Canvas, const BarRect& Rect) {
    // Copies the already drawn button out of the canvas, greys and brightens the copy, then draws
    // it back over the same place.
    if (Rect.Width() <= 0 || Rect.Height() <= 0) return;
    Bitmap copy(Rect.Width(), Rect.Height());
    BitBlt(copy.dc(), 0, 0, Rect.Width(), Rect.Height(), Canvas.handle(), Rect.Left, Rect.Top, SRCCOPY);
    TIrisBitmap iris;
    iris.FromBitmap(copy);
    iris.Gray(7);
    iris.Brightness(40, 7);
    iris.draw(Canvas, ToRect(Rect));
}

void TISStdScrollBarSkinner::RaisedButton(Canvas& c, const BarRect& r) {
    Fill(c, r, Colors.Face);
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    Line(c, Colors.Light, L, T, L, B - 1);
    Line(c, Colors.Light, L, T, R - 1, T);
    Line(c, Colors.Shadow, R - 1, T, R - 1, B - 1);
    // Ends at L - 1 because LineTo leaves out its end point; this way pixel L of the bottom row is
    // drawn too.
    Line(c, Colors.Shadow, R - 1, B - 1, L - 1, B - 1);
}

void TISStdScrollBarSkinner::DrawArrow(Canvas& c, const BarRect& r, BarKind, ArrowDirection Direction, int State) {
    RaisedButton(c, r);
    FillPolygon(c, TriangleArrow(r, Direction), Colors.Arrow);
    // State 3 is what UpdateBar passes for a disabled bar; the whole finished button is then
    // greyed.
    if (State == 3) GrayButton(c, r);
}

void TISStdScrollBarSkinner::DrawTrack(Canvas& c, const BarRect& r, BarKind, int) { Fill(c, r, Colors.Track); }

void TISStdScrollBarSkinner::DrawThumb(Canvas& c, const BarRect& r, BarKind) { RaisedButton(c, r); }

void TISXPScrollBarSkinner::DrawFrame(Canvas& c, const BarRect& r) {
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom, R1 = R - 1, B1 = B - 1;
    c.setPixel(L, B - 2, Shade(30));
    // n caps the right edge's top gradient at 5 pixels and shrinks it on short buttons. A negative
    // n gives a zero-height rectangle, which GradientFill skips.
    const int n = std::min(5, B1 - T - 3);
    GradientFill(c, {R1, T + 1, R1 + 1, T + 1 + std::max(n, 0)}, Shade(30), Shade(80), 2);
    Line(c, Shade(80), R1, T + n + 1, R1, B - 3);
    GradientFill(c, {L + 1, B1, L + 5, B1 + 1}, Shade(50), Colors.Shadow, 0);
    Line(c, Colors.Shadow, L + 5, B1, R - 3, B1);
    c.setPixel(R - 4, B1, Shade(90));
    Line(c, Shade(70), R - 3, B1, R, B - 4);
    Line(c, Colors.Light, L, T + 1, L, B - 2);
    Line(c, Colors.Light, L + 1, T, R1, T);
    Line(c, Colors.Light, R - 2, T, R - 2, B - 2);
    Line(c, Colors.Light, L + 1, B - 2, R - 2, B - 2);
}

void TISXPScrollBarSkinner::DrawTrack(Canvas& c, const BarRect& r, BarKind Kind, int) {
    Fill(c, OddAdjust(Kind, r), Colors.Track);
}

void TISXPScrollBarSkinner::DrawThumb(Canvas& c, const BarRect& rect, BarKind Kind) {
    const BarRect r = OddAdjust(Kind, rect);
    const int L = r.Left, T = r.Top, R1 = r.Right - 1, B1 = r.Bottom - 1;
    Fill(c, r, Colors.Track);
    DrawFrame(c, r);
    // Each layer is inset one pixel further: frame, then a darker face, then a gradient body.
    const BarRect inner{L + 1, T + 1, R1 - 1, B1 - 1};
    Fill(c, inner, Blend(Colors.Face, Colors.Shadow, 5));
    const BarRect body{inner.Left + 1, inner.Top + 1, inner.Right - 1, inner.Bottom - 1};
    GradientFill(c, body, Blend(clWhite, Colors.Face, 70), Blend(clWhite, Colors.Face, 90),
                 Kind == BarKind::Horizontal ? 2 : 0);
    for (BarPoint p :
         {BarPoint{L + 1, T + 1}, BarPoint{L + 1, B1 - 2}, BarPoint{R1 - 2, T + 1}, BarPoint{R1 - 2, B1 - 2}})
        c.setPixel(p.X, p.Y, Shade(20));
    if (Kind == BarKind::Horizontal)
        GradientFill(c, {L + 2, T + 2, L + 3, B1 - 2}, Blend(clWhite, Colors.Face, 50), Colors.Face, 2);
    else GradientFill(c, {L + 2, T + 2, R1 - 2, T + 3}, Blend(clWhite, Colors.Face, 50), Colors.Face, 0);
    // The grip: four pairs of short lines across the middle.
    const int w = r.Width(), h = r.Height();
    // The grip needs room. The variable x0 starts the four dark lines at x0, x0 + 2, x0 + 4 and x0
    // + 6, each followed one pixel right by a light line shifted one pixel down. This centres the
    // eight lines on the thumb.
    if (Kind == BarKind::Horizontal && w > 15 && h > 11) {
        const int x0 = (L + R1) / 2 - 3, yc = (T + B1) / 2;
        for (int i = 0; i < 4; ++i) {
            Line(c, Shade(10), x0 + 2 * i, yc - 3, x0 + 2 * i, yc + 3);
            Line(c, Shade(80), x0 + 2 * i + 1, yc - 2, x0 + 2 * i + 1, yc + 4);
        }
    } else if (Kind == BarKind::Vertical && h > 15 && w > 11) {
        const int y0 = (T + B1) / 2 - 3, xc = (L + R1) / 2;
        for (int i = 0; i < 4; ++i) {
            Line(c, Shade(10), xc - 3, y0 + 2 * i, xc + 3, y0 + 2 * i);
            Line(c, Shade(80), xc - 2, y0 + 2 * i + 1, xc + 4, y0 + 2 * i + 1);
        }
    }
}

void TISXPScrollBarSkinner::DrawArrow(Canvas& c, const BarRect& rect, BarKind Kind, ArrowDirection Direction,
                                      int State) {
    const BarRect r = OddAdjust(Kind, rect);
    const int L = r.Left, T = r.Top, R1 = r.Right - 1, B1 = r.Bottom - 1;
    Fill(c, r, Colors.Track);
    DrawFrame(c, r);
    const BarRect inner{L + 1, T + 1, R1 - 1, B1 - 1};
    // Direction 4 runs from the top-left corner to the bottom-right one, for both the shaded rim
    // and the lighter inner body.
    GradientFill(c, inner, Shade(30), Shade(70), 4);
    GradientFill(c, {inner.Left + 1, inner.Top + 1, inner.Right - 1, inner.Bottom - 1}, Blend(clWhite, Colors.Face, 55),
                 Colors.Face, 4);
    c.setPixel(L + 1, T + 1, Shade(10));
    for (BarPoint p : {BarPoint{L + 1, B1 - 2}, BarPoint{R1 - 2, T + 1}, BarPoint{R1 - 2, B1 - 2}})
        c.setPixel(p.X, p.Y, Shade(20));
    // Lighter pixels stepping out from the top-left corner give the button a highlight.
    c.setPixel(L + 2, T + 2, Blend(clWhite, Colors.Face, 30));
    c.setPixel(L + 3, T + 2, Blend(clWhite, Colors.Face, 40));
    c.setPixel(L + 2, T + 3, Blend(clWhite, Colors.Face, 40));
    for (BarPoint p : {BarPoint{L + 4, T + 2}, BarPoint{L + 3, T + 3}, BarPoint{L + 2, T + 4}})
        c.setPixel(p.X, p.Y, Blend(clWhite, Colors.Face, 50));
    FillPolygon(c, ChevronArrow(r, Direction), Colors.Arrow);
    if (State == 3) GrayButton(c, rect);
}

// ---- One control's bars --------------------------------------------------------------------

TISScrollBarReplacer::TISScrollBarReplacer(WinControl* Control, const TScrollBarColors& Colors, std::uint8_t Style)
    : Control(Control), SkinCache(std::make_unique<TISScrollBarSkinCacher>(Style, Colors)) {
    // CreateBars needs the control's parent. Without one no overlays exist, and later updates
    // simply skip the missing bars.
    CreateBars();
    if (Control) Control->invalidate();
    // Register replaces any earlier entry for the same control.
    if (TISScrollBarReplacerMgr* manager = TISScrollBarReplacerMgr::Instance()) manager->Register(Control, this);
    // A control that is already on screen gets its bars now rather than at its next message.
    if (Control && Control->handleAllocated()) Update(WM_PAINT);
}

TISScrollBarReplacer::~TISScrollBarReplacer() {
    // Only the registry entry is removed here, so the hook stops finding this replacer.
    if (TISScrollBarReplacerMgr* manager = TISScrollBarReplacerMgr::Instance()) manager->Unregister(Control);
}

void TISScrollBarReplacer::CreateBars() {
    // The overlays are siblings of the control, children of its parent, and stay hidden until an
    // update places them.
    if (!Control || !Control->parent()) return;
    if (!HBar) HBar = new TISEmbedScrollBar(Control, BarKind::Horizontal);
    if (!VBar) VBar = new TISEmbedScrollBar(Control, BarKind::Vertical);
    if (!Corner) Corner = new TISScrollBarCorner(Control, this);
    for (CustomControl* c :
         {static_cast<CustomControl*>(HBar), static_cast<CustomControl*>(VBar), static_cast<CustomControl*>(Corner)}) {
        c->hide();
        c->setParent(Control->parent());
    }
}

void TISScrollBarReplacer::Update(UINT Message) {
    if (!Control || !Control->handleAllocated() || Control->destroying()) return;
    // A bar that has lost its parent blocks the update.
    if ((HBar && !HBar->parent()) || (VBar && !VBar->parent())) return;
    // A visibility change only mirrors the control's visibility onto the two bars, with no layout
    // or repaint.
    if (Message == CM_VISIBLECHANGED) {
        for (TISEmbedScrollBar* bar : {HBar, VBar})
            if (bar) bar->setVisible(Control->visible());
        return;
    }
    UpdateBars();
}

void TISScrollBarReplacer::UpdateBars() {
    // Moving the overlays sends messages of their own; one update at a time.
    if (Updating) return;
    Updating = true;
    std::unique_ptr<TISScrollBarSkinner> skinner;
    // The low 7 bits of Style pick the skinner: 1 gives the XP look, any other value the standard
    // one.
    if ((SkinCache->Style & 0x7F) == 1) skinner = std::make_unique<TISXPScrollBarSkinner>(*this);
    else skinner = std::make_unique<TISStdScrollBarSkinner>(*this);
    const bool shown = IsWindowVisible(Control->handle()) != FALSE;
    for (TISEmbedScrollBar* bar : {HBar, VBar}) {
        if (!bar) continue;
        if (shown) UpdateBar(bar, *skinner);
        else bar->hide(); // a hidden control takes its overlays along
    }
    if (Corner) {
        // The corner fills the square where both visible bars meet: right of the horizontal bar,
        // below the vertical one, as wide as the vertical bar and as high as the horizontal one.
        if (HBar && VBar && HBar->visible() && VBar->visible()) {
            Corner->bringToFront();
            Corner->setBounds(HBar->left() + HBar->width(), VBar->top() + VBar->height(), VBar->width(),
                              HBar->height());
            Corner->show();
        } else {
            Corner->hide();
        }
    }
    Updating = false;
}

void TISScrollBarReplacer::UpdateBar(TISEmbedScrollBar* Bar, TISScrollBarSkinner& Skinner) {
    const bool horizontal = Bar->Kind == BarKind::Horizontal;
    HWND window = Control->handle();
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    // A bar that the window lacks or reports as invisible hides its overlay.
    if (!GetScrollBarInfo(window, horizontal ? OBJID_HSCROLL : OBJID_VSCROLL, &info) ||
        (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
        Bar->hide();
        return;
    }
    RECT r = info.rcScrollBar;
    HWND parent = Control->parent()->handle();
    // rcScrollBar is in screen coordinates. Both corners move into the parent's client coordinates
    // because the overlay is the parent's child.
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(parent, &corners[0]);
    ScreenToClient(parent, &corners[1]);
    const BarRect place{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // An implausible place leaves the overlay where and as it was.
    if (!PlausibleBar(Bar->Kind, place)) return;

    BarState state;
    state.Width = place.Width();
    state.Height = place.Height();
    state.ThumbTop = info.xyThumbTop;
    state.ThumbBottom = info.xyThumbBottom;
    // The bar counts as disabled if the native bar is unavailable or the whole window is disabled.
    state.Disabled = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) || !IsWindowEnabled(window);
    // While the thumb is dragged the native bar shows it where it was; the position follows the drag.
    if constexpr (edition::kThumbFromTrackPos) {
        SCROLLINFO scroll{};
        scroll.cbSize = sizeof scroll;
        scroll.fMask = SIF_RANGE | SIF_TRACKPOS;
        if (GetScrollInfo(window, horizontal ? SB_HORZ : SB_VERT, &scroll)) {
            const BarTrack track{scroll.nMin, scroll.nMax, scroll.nTrackPos};
            PlaceThumb(Bar->Kind, state, &track);
        }
    }

    // Placing the overlay happens on every update; the image below is redrawn only on the first
    // render or when BarChanged reports a difference from the last drawn state.
    Bar->bringToFront();
    Bar->setBounds(place.Left, place.Top, place.Width(), place.Height());
    Bar->show();
    if (Bar->Rendered && !BarChanged(Bar->LastInfo, state)) return;
    Bar->LastInfo = state;
    Bar->Rendered = true;
    Bar->Image.setSize(state.Width, state.Height);
    Canvas& canvas = Bar->Image.canvas();
    const BarParts parts = LayoutBar(Bar->Kind, state);
    // Painting goes from back to front: the control's colour, then the track, both arrows and, if
    // the layout has one, the thumb.
    Fill(canvas, {0, 0, state.Width, state.Height}, Control->color());
    // 3 greys both arrows; the track gets 1 when disabled and 0 otherwise.
    const int buttonState = state.Disabled ? 3 : 0;
    Skinner.DrawTrack(canvas, parts.Track, Bar->Kind, state.Disabled ? 1 : 0);
    Skinner.DrawArrow(canvas, parts.FirstButton, Bar->Kind, horizontal ? ArrowDirection::Left : ArrowDirection::Up,
                      buttonState);
    Skinner.DrawArrow(canvas, parts.SecondButton, Bar->Kind, horizontal ? ArrowDirection::Right : ArrowDirection::Down,
                      buttonState);
    if (parts.HasThumb) Skinner.DrawThumb(canvas, parts.Thumb, Bar->Kind);
    // Invalidating makes paint copy the new image to the screen.
    Bar->invalidate();
}

// ---- Lists and registry --------------------------------------------------------------------

void TISScrollBarReplacerList::Add(WinControl* Control, std::uint8_t Style, const TScrollBarColors& Colors) {
    // Null or already listed controls are ignored. The list creates the replacer and its Clear
    // deletes it.
    if (!Control || Map.Contains(KeyOf(Control))) return;
    auto* replacer = new TISScrollBarReplacer(Control, Colors, Style);
    Map.Add(KeyOf(Control), KeyOf(replacer));
}

void TISScrollBarReplacerList::Clear() {
    // Always takes item 0 and removes it before deleting its replacer, so the loop ends once the
    // map is empty.
    while (Map.Count() > 0) {
        std::int32_t key = 0, value = 0;
        Map.GetItem(0, key, value);
        Map.Remove(key);
        delete FromKey<TISScrollBarReplacer>(value);
    }
}

TISScrollBarReplacer* TISScrollBarReplacerList::Find(WinControl* Control) {
    const std::int32_t index = Map.IndexOf(KeyOf(Control));
    // A control with no entry yields nullptr.
    if (index < 0) return nullptr;
    std::int32_t key = 0, value = 0;
    Map.GetItem(index, key, value);
    return FromKey<TISScrollBarReplacer>(value);
}

TPluginScrollbarReplacer::TPluginScrollbarReplacer(Component* Owner)
    : Component(Owner), Replacers_(std::make_unique<TISScrollBarReplacerList>()) {}

TPluginScrollbarReplacer::~TPluginScrollbarReplacer() { Replacers_.reset(); }

void TPluginScrollbarReplacer::AddControls(const std::vector<WinControl*>& Controls, const TScrollBarColors& Colors,
                                           std::uint8_t Style) {
    for (WinControl* control : Controls) Replacers_->Add(control, Style, Colors);
}

TISScrollBarReplacerMgr* TISScrollBarReplacerMgr::Instance() { return Manager(); }

TISScrollBarReplacerMgr::TISScrollBarReplacerMgr() {
    SetThreadSafe(true);
    Map.SetThreadSafe(true);
    // The hook is installed for the creating thread only, so only that thread's windows are seen.
    Hook = SetWindowsHookExW(WH_CALLWNDPROCRET, HookProc, nullptr, GetCurrentThreadId());
}

TISScrollBarReplacerMgr::~TISScrollBarReplacerMgr() {
    if (Hook) UnhookWindowsHookEx(Hook);
    // Clear empties the map only; it deletes no replacers.
    Clear();
}

void TISScrollBarReplacerMgr::Register(WinControl* Control, TISScrollBarReplacer* Replacer) {
    TSyncGuard guard(*this);
    // Removing before adding keeps one entry per control, with the latest replacer winning.
    Map.Remove(KeyOf(Control));
    Map.Add(KeyOf(Control), KeyOf(Replacer));
}

void TISScrollBarReplacerMgr::Unregister(WinControl* Control) {
    TSyncGuard guard(*this);
    Map.Remove(KeyOf(Control));
}

TISScrollBarReplacer* TISScrollBarReplacerMgr::FindByHandle(HWND Window) {
    TSyncGuard guard(*this);
    // The keys are controls, not handles, so every entry is scanned and each control's current
    // handle compared; controls without a handle are skipped.
    for (std::int32_t i = 0; i < Map.Count(); ++i) {
        std::int32_t key = 0, value = 0;
        Map.GetItem(i, key, value);
        WinControl* control = FromKey<WinControl>(key);
        if (control->handleAllocated() && control->handle() == Window) return FromKey<TISScrollBarReplacer>(value);
    }
    return nullptr;
}

void TISScrollBarReplacerMgr::Pause(CatchUp When) {
    if (When == CatchUp::Now) CatchUpNow = true;
    // Pauses counts nesting: only the first pause unhooks. Any pause asking for CatchUp::Now makes
    // the last Resume update every registered bar.
    if (Pauses++ > 0 || !Hook) return;
    UnhookWindowsHookEx(Hook);
    Hook = nullptr;
}

void TISScrollBarReplacerMgr::Resume() {
    // A Resume with no pause outstanding does nothing, and inner resumes only count down.
    if (Pauses == 0 || --Pauses > 0) return;
    std::vector<TISScrollBarReplacer*> replacers;
    if (CatchUpNow) {
        TSyncGuard guard(*this);
        // Replacers are copied out under the lock and updated after it is released.
        for (std::int32_t i = 0; i < Map.Count(); ++i) {
            std::int32_t key = 0, value = 0;
            Map.GetItem(i, key, value);
            replacers.push_back(FromKey<TISScrollBarReplacer>(value));
        }
    }
    CatchUpNow = false;
    // The bars catch up before the hook is back, so that their own messages do not pay for it.
    for (TISScrollBarReplacer* replacer : replacers) replacer->Update(WM_PAINT);
    Hook = SetWindowsHookExW(WH_CALLWNDPROCRET, HookProc, nullptr, GetCurrentThreadId());
}

TScrollBarHookPause::TScrollBarHookPause(CatchUp When) {
    // Holds the hook down for the guard's lifetime, nesting with other pauses; its destructor
    // resumes.
    if (TISScrollBarReplacerMgr* manager = TISScrollBarReplacerMgr::Instance()) manager->Pause(When);
}

TScrollBarHookPause::~TScrollBarHookPause() {
    if (TISScrollBarReplacerMgr* manager = TISScrollBarReplacerMgr::Instance()) manager->Resume();
}

void TISScrollBarReplacerMgr::Clear() {
    TSyncGuard guard(*this);
    Map.Clear();
}

LRESULT CALLBACK TISScrollBarReplacerMgr::HookProc(int Code, WPARAM wParam, LPARAM lParam) {
    return GuardSystemCallback<LRESULT>(0, [&]() -> LRESULT {
        // Runs after each message the thread's windows return from. A watched message on a
        // registered control updates that control's bars, and the chain continues through
        // CallNextHookEx.
        TISScrollBarReplacerMgr* manager = Manager();
        if (Code == HC_ACTION && manager) {
            const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
            if (Watched(call->message))
                if (TISScrollBarReplacer* replacer = manager->FindByHandle(call->hwnd)) replacer->Update(call->message);
        }
        return CallNextHookEx(manager ? manager->Hook : nullptr, Code, wParam, lParam);
    });
}
