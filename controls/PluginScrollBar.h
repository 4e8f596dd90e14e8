#pragma once
// Scroll-bar skinning: gives the native scroll bars of ordinary window controls (the
// user list view, the chat view) the colours of the table window without changing
// those controls. For each registered control three small windows lie over its bars
// in the control's parent: the horizontal bar, the vertical bar and the corner
// between them. A thread hook that runs after every window procedure re-renders
// the images from the native bar's geometry whenever a registered control scrolls,
// paints, moves or changes state; a press on an image goes to the native bar below,
// so scrolling stays the system's.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/CardContainers.h"
#include "drawing/ScrollBarGeometry.h"
#include "framework/Component.h"
#include "framework/Graphics.h"
#include "framework/WinControl.h"

#pragma pack(push, 1)
struct TScrollBarColors {
    penta::TColor Face;   // button and thumb body
    penta::TColor Light;  // light edge; outline and shading start
    penta::TColor Shadow; // dark edge; shading end
    penta::TColor Arrow;  // arrow glyph
    penta::TColor Track;  // track and the area behind the buttons
    penta::TColor Corner; // corner square
};
#pragma pack(pop)
static_assert(sizeof(TScrollBarColors) == 24);

class TISScrollBarReplacer;

// The style byte and a copy of the colours of one replacer.
class TISScrollBarSkinCacher {
public:
    TISScrollBarSkinCacher(std::uint8_t Style, const TScrollBarColors& Colors) : Style(Style), Colors_(Colors) {}
    void GetColors(TScrollBarColors& Colors) const { Colors = Colors_; }
    std::uint8_t Style;

private:
    TScrollBarColors Colors_;
};

// The image of one bar, laid over the native bar.
class TISEmbedScrollBar : public penta::CustomControl {
public:
    TISEmbedScrollBar(penta::WinControl* Control, penta::BarKind Kind);

    penta::WinControl* Control;
    penta::BarKind Kind;
    penta::Bitmap Image;
    penta::BarState LastInfo;
    bool Rendered = false;

protected:
    void createParams(penta::CreateParams& params) override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint(penta::Canvas& canvas) override;
};

// The square between the two bars; clicks pass through it.
class TISScrollBarCorner : public penta::CustomControl {
public:
    TISScrollBarCorner(penta::WinControl* Control, TISScrollBarReplacer* Replacer);
    penta::WinControl* Control;
    TISScrollBarReplacer* Replacer;

protected:
    void createParams(penta::CreateParams& params) override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint(penta::Canvas& canvas) override;
};

// A painter of bar parts; one is made for each update.
class TISScrollBarSkinner {
public:
    explicit TISScrollBarSkinner(TISScrollBarReplacer& Replacer);
    virtual ~TISScrollBarSkinner() = default;
    // Direction 0 left, 1 right, 2 up, 3 down; State 0 normal, 3 disabled.
    virtual void DrawArrow(penta::Canvas& Canvas, const penta::BarRect& Rect, penta::BarKind Kind,
                           penta::ArrowDirection Direction, int State) = 0;
    // State 0 normal, 1 disabled.
    virtual void DrawTrack(penta::Canvas& Canvas, const penta::BarRect& Rect, penta::BarKind Kind, int State) = 0;
    virtual void DrawThumb(penta::Canvas& Canvas, const penta::BarRect& Rect, penta::BarKind Kind) = 0;

protected:
    // Greys a disabled button in place.
    void GrayButton(penta::Canvas& Canvas, const penta::BarRect& Rect);

    TISScrollBarReplacer& Replacer;
    TISScrollBarSkinCacher& SkinCache;
    TScrollBarColors Colors{};
};

// Flat raised buttons with a triangle.
class TISStdScrollBarSkinner : public TISScrollBarSkinner {
public:
    using TISScrollBarSkinner::TISScrollBarSkinner;
    void DrawArrow(penta::Canvas& Canvas, const penta::BarRect& Rect, penta::BarKind Kind,
                   penta::ArrowDirection Direction, int State) override;
    void DrawTrack(penta::Canvas& Canvas, const penta::BarRect& Rect, penta::BarKind Kind, int State) override;
    void DrawThumb(penta::Canvas& Canvas, const penta::BarRect& Rect, penta::BarKind Kind) override;

private:
    void RaisedButton(penta::Canvas& Canvas, const penta::BarRect& Rect);
};

// Shaded, rounded buttons with a chevron and a gripped thumb.
class TISXPScrollBarSkinner : public TISScrollBarSkinner {
public:
    using TISScrollBarSkinner::TISScrollBarSkinner;
    void DrawArrow(penta::Canvas& Canvas, const penta::BarRect& Rect, penta::BarKind Kind,
                   penta::ArrowDirection Direction, int State) override;
    void DrawTrack(penta::Canvas& Canvas, const penta::BarRect& Rect, penta::BarKind Kind, int State) override;
    void DrawThumb(penta::Canvas& Canvas, const penta::BarRect& Rect, penta::BarKind Kind) override;

private:
    penta::TColor Shade(int Percent) const { return penta::Blend(Colors.Light, Colors.Shadow, Percent); }
    void DrawFrame(penta::Canvas& Canvas, const penta::BarRect& Rect);
};

// The bars of one control.
class TISScrollBarReplacer {
public:
    TISScrollBarReplacer(penta::WinControl* Control, const TScrollBarColors& Colors, std::uint8_t Style);
    ~TISScrollBarReplacer();
    TISScrollBarReplacer(const TISScrollBarReplacer&) = delete;
    TISScrollBarReplacer& operator=(const TISScrollBarReplacer&) = delete;

    // A watched message reached the control.
    void Update(UINT Message);
    void UpdateBars();

    penta::WinControl* Control;
    TISEmbedScrollBar* HBar = nullptr;
    TISEmbedScrollBar* VBar = nullptr;
    TISScrollBarCorner* Corner = nullptr;
    std::unique_ptr<TISScrollBarSkinCacher> SkinCache;

private:
    void CreateBars();
    void UpdateBar(TISEmbedScrollBar* Bar, TISScrollBarSkinner& Skinner);
    bool Updating = false;
};

// The replacers of one window, one per control.
class TISScrollBarReplacerList {
public:
    TISScrollBarReplacerList() = default;
    ~TISScrollBarReplacerList() { Clear(); }
    TISScrollBarReplacerList(const TISScrollBarReplacerList&) = delete;
    TISScrollBarReplacerList& operator=(const TISScrollBarReplacerList&) = delete;

    // Adds a replacer for the control unless it has one.
    void Add(penta::WinControl* Control, std::uint8_t Style, const TScrollBarColors& Colors);
    void Clear();
    TISScrollBarReplacer* Find(penta::WinControl* Control);

private:
    TIntMap Map;
};

// The component the table window owns.
class TPluginScrollbarReplacer : public penta::Component {
public:
    explicit TPluginScrollbarReplacer(penta::Component* Owner = nullptr);
    ~TPluginScrollbarReplacer() override;

    void AddControls(const std::vector<penta::WinControl*>& Controls, const TScrollBarColors& Colors,
                     std::uint8_t Style);
    TISScrollBarReplacerList& Replacers() { return *Replacers_; }

private:
    std::unique_ptr<TISScrollBarReplacerList> Replacers_;
};

// The process-wide registry from control to replacer with the thread hook; one exists
// from library load to unload. Its map is locked: the hook runs inside any window
// procedure of the thread, re-entrantly.
class TISScrollBarReplacerMgr : public TSyncObject {
public:
    TISScrollBarReplacerMgr();
    ~TISScrollBarReplacerMgr() override;

    void Register(penta::WinControl* Control, TISScrollBarReplacer* Replacer);
    void Unregister(penta::WinControl* Control);
    TISScrollBarReplacer* FindByHandle(HWND Window);
    void Clear();
    bool Hooked() const { return Hook != nullptr; }

    // A control about to take many messages at once (a list filled from one packet) holds
    // the hook off until it is done, and every bar is then brought up to date: under Wine
    // each message sent while a thread hook is set costs a round trip to the server.
    // A pause whose controls are all invalidated before it ends (`AtNextPaint`) leaves
    // their bars to the paint that follows, which the hook sees.
    enum class CatchUp { Now, AtNextPaint };
    void Pause(CatchUp When = CatchUp::Now);
    void Resume();

    static TISScrollBarReplacerMgr* Instance();

private:
    static LRESULT CALLBACK HookProc(int Code, WPARAM wParam, LPARAM lParam);
    TIntMap Map;
    HHOOK Hook = nullptr;
    int Pauses = 0;
    bool CatchUpNow = false; // some pause of the current run wants the bars brought up at its end
};

// Pauses the scroll-bar hook for its lifetime (see TISScrollBarReplacerMgr::Pause).
class TScrollBarHookPause {
public:
    using CatchUp = TISScrollBarReplacerMgr::CatchUp;
    explicit TScrollBarHookPause(CatchUp When = CatchUp::Now);
    ~TScrollBarHookPause();
    TScrollBarHookPause(const TScrollBarHookPause&) = delete;
    TScrollBarHookPause& operator=(const TScrollBarHookPause&) = delete;
};
