/*
 * Draws a two-player stone table and relays its input to a TGobangClient, which the panel creates
 * and which calls back its drawing and display methods as IGobangView. Mouse, keys, the button
 * clicks, the clock timer, menu commands and the analyser's messages all go to the client.
 * Pictures are layered: CleanBackground_ is the decoded background, Backdrop_ adds the coordinates
 * and is cached per recipe, and OwnPicture_ copies the backdrop's OwnArea_ so stones and marks can
 * be drawn onto it. Each drawing widens Dirty_, and PaintChanges puts only that box on the screen.
 * Hover marks and highlighted labels go straight onto the screen and are listed in ScreenMarks_
 * for WipeHover. BeginRelayout must run after a seat or size change to reload pictures and
 * re-place the controls.
 */
#include "window/GobangBoardPanel.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <cstdint>
#include <optional>

#include "contracts/PluginHub.h"
#include "framework/GbkText.h"
#include "controls/BoardControls.h"
#include "controls/VevevuButton.h"
#include "framework/Canvas.h"
#include "framework/Module.h"
#include "game/AnalysisCurve.h"
#include "contracts/PanelBases.h"
#include "window/BoardClipboard.h"
#include "window/BoardLayouts.h"
#include "window/GameOpenDialog.h"
#include "window/GameSaveDialog.h"
#include "window/TablePictures.h"

using namespace penta;

namespace {

// A seat's label in the edition whose labels are uncut: as wide as its text, up to
// maxWidth, and clipped there rather than ended with an ellipsis.
class SeatLabel : public BoardLabel {
public:
    // Zero or less means no limit; PlaceLabels sets it to the layout's name width.
    int maxWidth = 0;
    // Sized to its text in its font, no wider than maxWidth.
    void fit() {
        // fitText sizes the label to the whole caption first, then only the width is cut back, so
        // left and top stay put and painting clips the text at the client rect.
        fitText();
        if (maxWidth > 0 && width() > maxWidth) setBounds(left(), top(), maxWidth, height());
    }

protected:
    void paint(Canvas& canvas) override {
        if (!NeedsPaint(canvas, *this)) return;
        canvas.setFont(font());
        canvas.setBrushStyle(BrushStyle::Clear);
        // DT_NOPREFIX keeps an ampersand in a player's name from turning into an underline, and
        // with no ellipsis flag any text past the right edge is simply cut off.
        canvas.drawText(caption(), clientRect(), DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    void captionChanged() override {
        // The base class takes the new caption first; fit then measures it, so the width follows
        // every caption change, including those made by ShowSeatLabels.
        BoardLabel::captionChanged();
        fit();
    }
};

// The game's name of a mouse button of the framework.
TMouseButton GameButton(MouseButton button) {
    // Any button other than left or right maps to Middle.
    switch (button) {
    case MouseButton::Left: return TMouseButton::Left;
    case MouseButton::Right: return TMouseButton::Right;
    default: return TMouseButton::Middle;
    }
}

// Indexed by ButtonIndex. LoadSizeImages appends each name to the face resource prefix, so this
// list and the enum must stay in the same order.
const wchar_t* const kButtonNames[6] = {L"KaiShi", L"HeQi", L"JiaoHuan", L"RenShu", L"LiKai", L"HuiQi"};
// These values index both Buttons_ and kButtonNames.
enum ButtonIndex { bStart, bDraw, bSwap, bResign, bLeave, bUndo };

constexpr TColor kRed = 0x0000FF;
// The level names under the players' names: a light gold on the seat's dark plate,
// one line of the name's 9-point text below its top.
constexpr TColor kLevelColor = 0x78D6FF;
// Pixels from the top of the name label to the top of the level label, as used by PlaceLabels.
constexpr int kLevelBelowName = 12;
constexpr TColor kGreen = 0x008000;
// The review caption, dark red on the wood.
constexpr TColor kReviewCaptionColor = 0x000080;
// A sequence shown over the review: see-through stones, ringed and numbered in a blue
// that nothing of the game uses.
constexpr TColor kSequenceColor = 0xFF6A00;
// Its numbers on black stones, lighter to be read on the dark.
constexpr TColor kSequenceOnBlackColor = 0xFFE6C8;
// Alpha out of 255 passed to blend; the preferred line's stones use it too.
constexpr int kSequenceOpacity = 175;
// The move the analysis prefers and its line: see-through as a sequence, ringed and
// numbered in green.
constexpr TColor kPreferredColor = 0x00A000;
// Used only on black stones; white stones take kPreferredColor itself for their numbers.
constexpr TColor kPreferredOnBlackColor = 0xC8FFC8;

// A window of a GDI context, released on every path.
class WindowDC {
public:
    // GetDC is skipped for a null window. get() then returns null and the destructor releases
    // nothing, so callers test get() before drawing.
    explicit WindowDC(HWND window) : window_(window), dc_(window ? GetDC(window) : nullptr) {}
    ~WindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    // Copying is deleted so that exactly one destructor releases the context.
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A stone's number in the board's number font, centred in box.
void WriteNumber(Canvas& canvas, bool big, std::int32_t number, TColor color, const RECT& box) {
    Font font;
    font.setName("Arial");
    font.setCharset(ANSI_CHARSET);
    font.setHeight(BoardPanelLayout(big).numberFontHeight);
    font.setBold(true);
    font.setColor(color);
    canvas.setFont(font);
    canvas.setBrushStyle(BrushStyle::Clear);
    const std::string text = std::to_string(number);
    const SIZE size = canvas.textExtent(text);
    canvas.textOut(box.left + (box.right - box.left - size.cx) / 2, box.top + (box.bottom - box.top - size.cy) / 2,
                   text);
}

} // namespace

// Prompts_ gets a lambda rather than a pointer because Client_ is only created in the body; until
// then, and after the client is reset, the lambda yields null.
TGobangBoardPanel::TGobangBoardPanel(Component* owner)
    : CustomControl(owner), Prompts_(*this, [this] { return Client_ ? Client_->Share : nullptr; }), Companion_(*this),
      Analyser_(*this) {
    setDoubleBuffered(true);
    setColor(0x90723A);
    // The client keeps references to the panel and its helper members, so they must outlive it;
    // the destructor resets Client_ before any member is destroyed.
    Client_ =
        std::make_unique<TGobangClient>(static_cast<IGobangView&>(*this), Prompts_, Companion_, Music_, Analyser_);
    // The menu's callback gives keyboard focus back to the board, but only once the window exists.
    Menu_ = std::make_unique<TBoardMenu>(*Client_, [this] {
        if (handleAllocated()) SetFocus(hwnd_);
    });
    // Order matters here. The controls must exist before LoadSizeImages loads clock digits and
    // button faces into them and places the own area; only then does the client set the buttons'
    // states.
    CreateSeatControls();
    CreateGameControls();
    LoadSizeImages();
    Client_->UpdateButtons();
}

// The seats' pictures and labels, and the pictures of results and requests.
void TGobangBoardPanel::CreateSeatControls() {
    // Avatars are indexed by seat (0 or 1), not by side; BeginRelayout decides which seat sits at
    // the own place.
    for (std::uint8_t seat = 0; seat < 2; ++seat) {
        auto* avatar = new BoardPicture;
        avatar->setParent(this);
        // seat is captured by value, so each picture reports its own seat.
        avatar->onMouseDown = [this, seat](MouseButton button, unsigned, int, int) {
            Client_->AvatarMouseDown(seat, GameButton(button));
        };
        Avatars_[seat] = avatar;
    }

    for (int side = 0; side < 2; ++side) {
        // With name hints, a plain label at a fixed width is used and the full name shows on
        // hover; otherwise an uncut SeatLabel sizes itself to the name.
        BoardLabel* name = edition::kSeatNameHints ? new BoardLabel : new SeatLabel;
        name->setParent(this);
        name->autoSize = !edition::kSeatNameHints;
        name->font().setName("宋体");
        name->font().setColor(clWhite);
        NameLabels_[side] = name;
        // Without this edition flag no level label is created, and PlaceLabels and ShowSeatLabels
        // both check for a null entry.
        if (edition::kSeatLevelLabels) {
            auto* level = new SeatLabel;
            level->setParent(this);
            level->autoSize = true;
            level->font().setName("宋体");
            level->font().setColor(kLevelColor);
            // Stays hidden until ShowSeatLabels gives it a non-empty level.
            level->hide();
            LevelLabels_[side] = level;
        }
        auto* hint = new BoardLabel;
        hint->setParent(this);
        hint->autoSize = true;
        hint->font().setName("隶书");
        hint->font().setColor(clWhite);
        hint->setCaption("入座");
        SeatHintLabels_[side] = hint;
    }

    // These pictures do not depend on the layout size, so they are decoded once here;
    // LoadSizeImages does not reload them.
    table::DecodeKeyed(WinPicture_, L"VIVUvAded_Win");
    table::DecodeKeyed(LosePicture_, L"VIVUvAded_Lose");
    table::DecodeKeyed(PeacePicture_, L"VIVUvAded_Peace");
    table::DecodeKeyed(HuiPicture_, L"VIVUvAded_Hui");
}

// The clocks and their timer, the move-number switch and the six game buttons.
void TGobangBoardPanel::CreateGameControls() {
    // The timer ticks every second from construction on, whether or not any clock is shown; the
    // client decides what a tick changes.
    ClockTimer_.setInterval(1000);
    ClockTimer_.onTimer = [this] { Client_->ClockTick(); };
    ClockTimer_.start();

    for (auto& clock : Clocks_) {
        clock = new TTimeNumber;
        clock->setParent(this);
        // Clocks stay hidden until ShowClocks or the client shows them.
        clock->hide();
    }

    StepSwitch_ = new BoardPicture;
    StepSwitch_->setParent(this);
    StepSwitch_->onMouseDown = [this](MouseButton, unsigned, int x, int y) { Client_->StepSwitchMouseDown(x, y); };
    // Moving over the switch shows the hand cursor only where the client reports a hot spot.
    StepSwitch_->onMouseMove = [this](unsigned, int x, int y) {
        SetBoardCursor(Client_->StepSwitchHot(x, y) ? TBoardCursor::Hand : TBoardCursor::Default);
    };
    // The buttons are created unplaced; PlaceButtons later positions them using their own widths
    // and heights.
    for (int i = 0; i < 6; ++i) {
        auto* button = new TPictureButton;
        button->setParent(this);
        Buttons_[i] = button;
    }
    Buttons_[bStart]->onClick = [this] { Client_->StartClick(); };
    Buttons_[bDraw]->onClick = [this] { Client_->DrawClick(); };
    Buttons_[bSwap]->onClick = [this] { Client_->SwapClick(); };
    Buttons_[bResign]->onClick = [this] { Client_->ResignClick(); };
    Buttons_[bLeave]->onClick = [this] { Client_->LeaveClick(); };
    Buttons_[bUndo]->onClick = [this] { Client_->UndoClick(); };
}

// Destroying_ is set first so that resizes and messages arriving during teardown no longer reach
// the client. The menu, the analyser, the timer and the companion are all stopped before the
// client is reset, because the timer's callback and the menu both call into the client.
TGobangBoardPanel::~TGobangBoardPanel() {
    Destroying_ = true;
    Menu_->Close();
    Analyser_.Cancel();
    ClockTimer_.stop();
    Companion_.CloseCompanion();
    // The client stops the music on its way out, through the music it was given.
    Client_.reset();
}

// ---- Pictures and layout ---------------------------------------------------------------

bool TGobangBoardPanel::IsBigLayout() const { return height() > 600; }

// Reloads everything whose size depends on the layout. The background is decoded again only when
// none is loaded yet or the layout size changed; otherwise only the backdrop is rebuilt, usually
// from the cache.
void TGobangBoardPanel::LoadSizeImages() {
    const bool big = IsBigLayout();
    const TBoardPanelLayout& layout = BoardPanelLayout(big);
    BlackCursor_ = moduleCursor(L"GoBang_Big_BlackCursor");
    WhiteCursor_ = moduleCursor(L"GOBANG_BIG_WHITECURSOR");
    for (TTimeNumber* clock : Clocks_) clock->LoadDigits(moduleInstance(), layout.digits);
    if (!LayoutLoaded_ || BigLoaded_ != big) LoadBackground();
    MakeBackdrop();

    // Index 0 is black and index 1 is white, matching Stones_ and DrawSeatColor.
    const wchar_t* const win[2] = {big ? L"GoBang_Big_Winblack" : L"GoBang_Middle_Winblack",
                                   big ? L"GoBang_Big_Winwhite" : L"GoBang_Middle_Winwhite"};
    const wchar_t* const loss[2] = {big ? L"GoBang_Big_Lossblack" : L"GoBang_Middle_Lossblack",
                                    big ? L"GoBang_Big_Losswhite" : L"GoBang_Middle_Losswhite"};
    for (int color = 0; color < 2; ++color) {
        table::DecodeKeyed(Stones_[color], layout.stones[color]);
        table::DecodeKeyed(WinStones_[color], win[color]);
        table::DecodeKeyed(LossStones_[color], loss[color]);
    }
    table::DecodeKeyed(ReadyPicture_, L"VIVUvAded_Ready");
    table::DecodeKeyed(ForbiddenMark_, big ? L"GoBang_Big_Forbidden" : L"GoBang_Middle_Forbidden");
    table::DecodeKeyed(StepOn_, layout.stepOn);
    table::DecodeKeyed(StepOff_, layout.stepOff);
    // The button faces have the same names in both layouts.
    for (int i = 0; i < 6; ++i) Buttons_[i]->LoadFaces(std::wstring(L"VIVUvAded_Big_Button_") + kButtonNames[i]);
    // This comes last because the own area is sized from the stone, result and ready pictures
    // loaded just above.
    PlaceOwnArea();
}

// With no clean background, Backdrop_ is left as it was. Otherwise DerivedPictures caches the
// drawn result per background and recipe, so returning to a size or background already drawn skips
// DrawCoordinates.
void TGobangBoardPanel::MakeBackdrop() {
    if (CleanBackground_.empty()) return;
    // The recipe is only a cache key, and it must differ between the layouts because each draws
    // its labels at different places.
    const std::wstring recipe = IsBigLayout() ? L"board coordinates, big" : L"board coordinates, middle";
    if (DerivedPictures::find(CleanBackground_, recipe, Backdrop_)) return;
    Backdrop_.assign(CleanBackground_);
    DrawCoordinates(Backdrop_.canvas());
    Backdrop_.settle();
    DerivedPictures::keep(CleanBackground_, recipe, Backdrop_);
}

// The part of the panel a table draws on: the board's cells with the pictures and marks
// centred on them (and an erased cell's pixel beyond), the review caption above the
// first line, the row numbers and column letters beside and below the grid, and each
// seat's colour stone, result or request picture (with the wipe's 20 pixels beyond) and
// ready mark. A review caption wider than that is cut at its edge.
void TGobangBoardPanel::PlaceOwnArea() {
    // The area starts one cell left of the grid's origin and runs to two cells past the row
    // numbers' left edge and one cell below the column letters' top. It then grows to cover each
    // seat's colour stone, result place and ready mark.
    const bool big = IsBigLayout();
    const TBoardPanelLayout& layout = BoardPanelLayout(big);
    const TBoardGeometry& g = BoardGeometry(big);
    const int s = g.CellSize;
    RECT area{g.Origin.X - s, g.Origin.Y, g.RowLabelLeft() + 2 * s, g.ColumnLabelTop() + s};
    auto add = [&area](POINT at, int w, int h) {
        const RECT r{at.x, at.y, at.x + w, at.y + h};
        UnionRect(&area, &area, &r);
    };
    // Results and requests share one place per seat, so the largest of the four pictures decides
    // its extent; the extra 20 pixels match the width that WipeRequestMark restores.
    int resultWidth = 0, resultHeight = 0;
    for (const Bitmap* picture : {&WinPicture_, &LosePicture_, &PeacePicture_, &HuiPicture_}) {
        resultWidth = std::max(resultWidth, picture->width());
        resultHeight = std::max(resultHeight, picture->height());
    }
    const int stoneWidth = std::max(Stones_[0].width(), Stones_[1].width());
    const int stoneHeight = std::max(Stones_[0].height(), Stones_[1].height());
    for (const TSeatPlaces* seat : {&layout.own, &layout.other}) {
        add(seat->colour, stoneWidth, stoneHeight);
        add(seat->result, resultWidth + 20, resultHeight);
        add(seat->ready, ReadyPicture_.width(), ReadyPicture_.height());
    }
    // The area is clipped to the background, so the own picture never reaches past what the
    // backdrop can fill.
    const RECT panel{0, 0, CleanBackground_.width(), CleanBackground_.height()};
    IntersectRect(&area, &area, &panel);
    // An unchanged area keeps OwnPicture_ and everything drawn on it. A changed area empties it,
    // and OwnDc rebuilds it from the backdrop on next use.
    if (EqualRect(&area, &OwnArea_)) return;
    OwnArea_ = area;
    OwnPicture_.setSize(0, 0);
}

// Creates the own picture lazily: it is sized to OwnArea_, filled from the backdrop, and given a
// shifted viewport so callers draw in panel coordinates. It returns null when there is no backdrop
// or area, and every drawing method then quietly does nothing.
HDC TGobangBoardPanel::OwnDc() {
    if (!OwnPicture_.empty()) return OwnPicture_.dc();
    if (Backdrop_.empty() || IsRectEmpty(&OwnArea_)) return nullptr;
    const int w = OwnArea_.right - OwnArea_.left, h = OwnArea_.bottom - OwnArea_.top;
    OwnPicture_.setSize(w, h);
    HDC dc = OwnPicture_.dc();
    if (!dc) return nullptr;
    // Example: with OwnArea_.left at 40, drawing at panel x 50 lands at bitmap x 10.
    SetViewportOrgEx(dc, -OwnArea_.left, -OwnArea_.top, nullptr);
    BitBlt(dc, OwnArea_.left, OwnArea_.top, w, h, Backdrop_.sourceDc(), OwnArea_.left, OwnArea_.top, SRCCOPY);
    return dc;
}

// Copies rect of the board picture to target in panel coordinates, taking the own picture's pixels
// where rect overlaps OwnArea_ and the backdrop's pixels elsewhere.
void TGobangBoardPanel::CopyBoard(HDC target, const RECT& rect) {
    auto copy = [target](const RECT& r, HDC source) {
        // Empty bands are skipped, for example the top band when own starts at rect's top edge.
        if (r.left < r.right && r.top < r.bottom)
            BitBlt(target, r.left, r.top, r.right - r.left, r.bottom - r.top, source, r.left, r.top, SRCCOPY);
    };
    HDC backdrop = Backdrop_.sourceDc();
    RECT own{};
    if (OwnPicture_.empty() || !IntersectRect(&own, &rect, &OwnArea_)) {
        copy(rect, backdrop);
        return;
    }
    // Each pixel once: the own picture's part, then the backdrop's bands above and below
    // it and beside it.
    copy(own, OwnPicture_.sourceDc());
    // Example: for rect 0..100 by 0..100 and own 20..60 by 30..70, the full-width bands are y
    // 0..30 and y 70..100, and the side pieces are x 0..20 and x 60..100 within y 30..70.
    copy(RECT{rect.left, rect.top, rect.right, own.top}, backdrop);
    copy(RECT{rect.left, own.bottom, rect.right, rect.bottom}, backdrop);
    copy(RECT{rect.left, own.top, own.left, own.bottom}, backdrop);
    copy(RECT{own.right, own.top, rect.right, own.bottom}, backdrop);
}

// The panel's own paint draws the non-windowed visible children, so copying the board straight
// onto the screen over one would cover it. CopyToScreen therefore falls back to invalidating when
// this returns true.
bool TGobangBoardPanel::UnderGraphicChild(const RECT& rect) const {
    for (const Control* c : controls()) {
        if (c->isWindowed() || !c->visible() || c->width() <= 0 || c->height() <= 0) continue;
        const RECT bounds{c->left(), c->top(), c->left() + c->width(), c->top() + c->height()};
        RECT common;
        if (IntersectRect(&common, &bounds, &rect)) return true;
    }
    return false;
}

// When decoding fails, a blank picture of the layout's size stands in so the layout still works.
// The loaded layout and size are recorded for the check in LoadSizeImages.
void TGobangBoardPanel::LoadBackground() {
    const bool big = IsBigLayout();
    if (!table::DecodeJpeg(CleanBackground_, BoardPanelLayout(big).backgrounds[BackgroundType_]))
        CleanBackground_.setSize(big ? 1024 : 800, big ? 734 : 566);
    LayoutLoaded_ = true;
    BigLoaded_ = big;
}

void TGobangBoardPanel::SetBackgroundType(std::uint8_t type) {
    // An out-of-range type falls back to type 0.
    if (type >= edition::kBoardBackgroundTypes) type = 0;
    if (type == BackgroundType_) return;
    BackgroundType_ = type;
    // The next re-layout starts the board picture from it.
    if (LayoutLoaded_) LoadBackground();
}

// Buttons are placed in two rows from layout.start: Start, Draw, Swap, and below them Leave, Undo,
// Resign. Resign's x is computed like Swap's, so it sits under Swap. Example: start x 100,
// 60-pixel buttons and a gap of 5 give x 100, 165 and 230 in both rows.
void TGobangBoardPanel::PlaceButtons() {
    const TBoardPanelLayout& layout = BoardPanelLayout(IsBigLayout());
    auto place = [](TPictureButton* b, int x, int y) { b->setBounds(x, y, b->width(), b->height()); };
    TPictureButton* const* b = Buttons_.data();
    place(b[bStart], layout.start.x, layout.start.y);
    // Each place depends on the position of the button before it, so the order of these calls
    // matters.
    place(b[bDraw], b[bStart]->left() + b[bStart]->width() + layout.gaps.cx, layout.start.y);
    place(b[bSwap], b[bDraw]->left() + b[bDraw]->width() + layout.gaps.cx, layout.start.y);
    const int row2 = b[bStart]->top() + b[bStart]->height() + layout.gaps.cy;
    place(b[bLeave], b[bStart]->left(), row2);
    place(b[bUndo], b[bLeave]->left() + b[bLeave]->width() + layout.gaps.cx, row2);
    place(b[bResign], b[bDraw]->left() + b[bDraw]->width() + layout.gaps.cx, row2);
    // The switch keeps its size and is only moved.
    StepSwitch_->setBounds(layout.stepSwitch.x, layout.stepSwitch.y, StepSwitch_->width(), StepSwitch_->height());
}

void TGobangBoardPanel::PlaceLabels() {
    const TBoardPanelLayout& layout = BoardPanelLayout(IsBigLayout());
    const TSeatPlaces* places[2] = {&layout.own, &layout.other};
    for (int side = 0; side < 2; ++side) {
        BoardLabel* name = NameLabels_[side];
        // Fonts are set before sizing, because fit and fitText measure the text in the current
        // font.
        name->font().setSize(9);
        name->font().setBold(layout.nameBold);
        // Only the uncut label is sized to its text; the hinted label keeps a fixed box of
        // nameWidth by 16.
        if (auto* uncut = dynamic_cast<SeatLabel*>(name)) {
            uncut->maxWidth = layout.nameWidth;
            uncut->setBounds(places[side]->name.x, places[side]->name.y, name->width(), name->height());
            uncut->fit();
        } else {
            name->setBounds(places[side]->name.x, places[side]->name.y, layout.nameWidth, 16);
        }
        // static_cast is enough here because LevelLabels_ holds only SeatLabel objects or null.
        if (auto* level = static_cast<SeatLabel*>(LevelLabels_[side])) {
            level->font().setSize(9);
            level->maxWidth = layout.nameWidth;
            level->setBounds(places[side]->name.x, places[side]->name.y + kLevelBelowName, level->width(),
                             level->height());
            level->fit();
        }
        BoardLabel* hint = SeatHintLabels_[side];
        hint->font().setSize(layout.hintPoints);
        hint->setBounds(places[side]->hint.x, places[side]->hint.y, hint->width(), hint->height());
        hint->fitText();
    }
}

// The order of at must follow the TClockId values, because Clocks_ is indexed by them here and in
// ShowClocks.
void TGobangBoardPanel::PlaceClocks() {
    const TBoardPanelLayout& layout = BoardPanelLayout(IsBigLayout());
    const POINT at[4] = {layout.own.gameClock, layout.own.stepClock, layout.other.gameClock, layout.other.stepClock};
    for (int i = 0; i < 4; ++i) Clocks_[i]->setBounds(at[i].x, at[i].y, Clocks_[i]->width(), Clocks_[i]->height());
}

// An out-of-range ownSeat becomes 0. The whole panel is marked dirty and the result places are
// forgotten, because the own picture is reset to the backdrop below; anything that should show
// must be drawn again afterwards.
void TGobangBoardPanel::BeginRelayout(std::uint8_t ownSeat, bool hideStepClocks) {
    OwnSeat_ = ownSeat > 1 ? 0 : ownSeat;
    DirtyAll_ = true;
    ResultPlaceUsed_.fill(false); // the whole picture is redrawn from the clean background
    const TBoardPanelLayout& layout = BoardPanelLayout(IsBigLayout());
    const POINT at[2] = {layout.own.avatar, layout.other.avatar};
    // seats[0] takes the own place and seats[1] the other, so a seat's avatar moves between places
    // when ownSeat changes.
    const std::uint8_t seats[2] = {OwnSeat_, OtherSeat(OwnSeat_)};
    for (int side = 0; side < 2; ++side) {
        BoardPicture* avatar = Avatars_[seats[side]];
        avatar->setBounds(at[side].x, at[side].y, layout.avatarSize, layout.avatarSize);
        FitAvatar(*avatar);
    }
    if (hideStepClocks) {
        Clocks_[static_cast<int>(TClockId::OwnStep)]->hide();
        Clocks_[static_cast<int>(TClockId::OtherStep)]->hide();
    }
    const RECT bounds = boundsRect();
    // Size-dependent pictures and button places are reloaded only when the bounds changed since
    // the last relayout.
    if (!EqualRect(&bounds, &LastBounds_)) {
        LastBounds_ = bounds;
        LoadSizeImages();
        PlaceButtons();
    }
    // The background may have changed since; what the table drew goes.
    MakeBackdrop();
    // The own picture is reset to the backdrop in place rather than dropped, so it keeps its
    // context; if it was empty, OwnDc builds it fresh on next use.
    if (!OwnPicture_.empty() && !Backdrop_.empty())
        BitBlt(OwnPicture_.dc(), OwnArea_.left, OwnArea_.top, OwnArea_.right - OwnArea_.left,
               OwnArea_.bottom - OwnArea_.top, Backdrop_.sourceDc(), OwnArea_.left, OwnArea_.top, SRCCOPY);
    PlaceLabels();
    PlaceClocks();
    NameHints_.Refresh(hwnd_);
}

// The client re-lays out the panel on every resize except during destruction.
void TGobangBoardPanel::resize() {
    CustomControl::resize();
    if (Client_ && !Destroying_) Client_->Resize();
}

// Dirty_ grows to the bounding box of all touched rectangles, so two far-apart marks become one
// large copy. A union with an empty Dirty_ gives rect itself.
void TGobangBoardPanel::Touch(const RECT& rect) {
    RECT merged;
    UnionRect(&merged, &Dirty_, &rect);
    Dirty_ = merged;
}

// Only what changed in the board picture goes to the screen; the child controls
// invalidate their own places.
void TGobangBoardPanel::PaintChanges() {
    // Both pending states are taken and cleared first, so each change is painted once. A full
    // change invalidates everything. Otherwise the dirty box is copied straight to the screen when
    // possible, which returns without update(); failing that, the box is invalidated and update()
    // paints it at once.
    if (!handleAllocated()) return;
    const bool all = std::exchange(DirtyAll_, false);
    const RECT dirty = std::exchange(Dirty_, RECT{});
    if (all) invalidate();
    else if (!IsRectEmpty(&dirty) && CopyToScreen(dirty)) return;
    else if (!IsRectEmpty(&dirty)) invalidateRect(dirty);
    update();
}

// Refuses when there is no backdrop, the window is hidden, a graphic child overlaps, or an update
// region is already pending; the caller then invalidates instead. On success the client is told,
// just as it is after a WM_PAINT.
bool TGobangBoardPanel::CopyToScreen(const RECT& rect) {
    if (Backdrop_.empty() || !IsWindowVisible(hwnd_) || UnderGraphicChild(rect) || GetUpdateRect(hwnd_, nullptr, FALSE))
        return false;
    WindowDC dc(hwnd_);
    if (!dc.get()) return false;
    CopyBoard(dc.get(), rect);
    if (Client_ && !Destroying_) Client_->Painted();
    return true;
}

// ---- The board picture -----------------------------------------------------------------

void TGobangBoardPanel::DrawOnBoard(int x, int y, const Bitmap& picture) {
    // Without an own picture the drawing is dropped and nothing is marked dirty.
    if (!OwnDc()) return;
    // At its size, without its transparent colour (or by its alpha): done on the pixels,
    // at a fraction of what the system's transparent copy takes.
    OwnPicture_.blend(picture, x - OwnArea_.left, y - OwnArea_.top, 255);
    Touch(RECT{x, y, x + picture.width(), y + picture.height()});
}

// Copies from the clean background, not the backdrop, into the own picture in panel coordinates
// through OwnDc's viewport.
void TGobangBoardPanel::RestoreRect(int left, int top, int right, int bottom) {
    HDC dc = CleanBackground_.empty() ? nullptr : OwnDc();
    if (!dc) return;
    BitBlt(dc, left, top, right - left, bottom - top, CleanBackground_.sourceDc(), left, top, SRCCOPY);
    Touch(RECT{left, top, right, bottom});
}

// Win and loss pictures are centred from the plain stone's size, so all three share the same
// top-left corner. A negative shownNumber draws the picture as it is; otherwise a copy is
// numbered, keeping its transparent colour, and that copy is drawn. Example: CellSize 36 and a
// 34-pixel stone give x = p.X + 1.
void TGobangBoardPanel::DrawStone(TCell cell, TStoneColor color, TStonePicture picture, std::int32_t shownNumber) {
    if (color > 1 || !cell.OnBoard()) return;
    const bool big = IsBigLayout();
    const int s = BoardGeometry(big).CellSize;
    const TPoint p = CellToPixel(big, cell);
    const Bitmap& plain = Stones_[color];
    const Bitmap& chosen = picture == TStonePicture::Win    ? WinStones_[color]
                           : picture == TStonePicture::Loss ? LossStones_[color]
                                                            : plain;
    if (chosen.empty()) return;
    const int x = p.X + s / 2 - plain.width() / 2, y = p.Y + kCellSquareOffsetY + s / 2 - plain.height() / 2;
    if (shownNumber < 0) {
        DrawOnBoard(x, y, chosen);
        return;
    }
    Bitmap numbered;
    numbered.assign(chosen);
    numbered.setTransparent(true);
    numbered.setTransparentColor(chosen.transparentColor());
    // The number is dark on white stones and light on black ones.
    WriteNumber(numbered.canvas(), big, shownNumber, color == kWhite ? 0x000000 : 0xFFFFFE,
                RECT{0, 0, numbered.width(), numbered.height()});
    DrawOnBoard(x, y, numbered);
}

void TGobangBoardPanel::DrawSequenceStone(TCell cell, TStoneColor color, std::int32_t number) {
    DrawSeeThroughStone(cell, color, number, kSequenceColor, kSequenceOnBlackColor);
}

void TGobangBoardPanel::DrawPreferredStone(TCell cell, TStoneColor color, std::int32_t number) {
    DrawSeeThroughStone(cell, color, number, kPreferredColor, kPreferredOnBlackColor);
}

// Always blends the plain stone at kSequenceOpacity, then draws a 2-pixel ring and, for a positive
// number, the number inside the ring's box; zero or a negative number gets only the ring.
void TGobangBoardPanel::DrawSeeThroughStone(TCell cell, TStoneColor color, std::int32_t number, TColor ring,
                                            TColor onBlack) {
    if (color > 1 || !cell.OnBoard()) return;
    HDC dc = OwnDc();
    if (!dc) return;
    const bool big = IsBigLayout();
    const int s = BoardGeometry(big).CellSize;
    const TPoint p = CellToPixel(big, cell);
    const Bitmap& stone = Stones_[color];
    if (stone.empty()) return;
    const int x = p.X + s / 2 - stone.width() / 2, y = p.Y + kCellSquareOffsetY + s / 2 - stone.height() / 2;
    // blend returns the changed area in the own picture's coordinates, so it is shifted back by
    // OwnArea_'s corner before Touch.
    const RECT blended = OwnPicture_.blend(stone, x - OwnArea_.left, y - OwnArea_.top, kSequenceOpacity);
    if (!IsRectEmpty(&blended))
        Touch(RECT{blended.left + OwnArea_.left, blended.top + OwnArea_.top, blended.right + OwnArea_.left,
                   blended.bottom + OwnArea_.top});

    // r is one less than half a cell. Example: CellSize 36 gives r 17 and a 35-pixel ring box
    // around the cell's centre.
    const int cx = p.X + s / 2, cy = p.Y + kCellSquareOffsetY + s / 2, r = s / 2 - 1;
    // The old pen and brush are selected back before the pen is deleted, because a GDI object must
    // not be deleted while it is selected into a context.
    if (HPEN pen = CreatePen(PS_SOLID, 2, colorToRGB(ring))) {
        const HGDIOBJ oldPen = SelectObject(dc, pen);
        const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    if (number > 0)
        WriteNumber(OwnPicture_.canvas(), big, number, color == kWhite ? ring : onBlack,
                    RECT{cx - r, cy - r, cx + r + 1, cy + r + 1});
    // The touched box is one pixel wider on each side than the ring box, to cover the 2-pixel
    // pen's spill.
    Touch(RECT{cx - r - 1, cy - r - 1, cx + r + 2, cy + r + 2});
}

// Nothing happens without a handler, or when the pixel count differs from Width×Height; for
// example, 200×100 needs exactly 20000 pixels. The pixels are copied row by row through At into a
// new bitmap passed to OnChatPicture.
void TGobangBoardPanel::PostChatPicture(const TCurvePicture& picture) {
    if (!OnChatPicture || picture.Width <= 0 || picture.Height <= 0 ||
        picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * picture.Height)
        return;
    Bitmap bitmap(picture.Width, picture.Height);
    for (int y = 0; y < picture.Height; ++y) {
        std::uint32_t* row = bitmap.row(y);
        for (int x = 0; x < picture.Width; ++x) row[x] = picture.At(x, y);
    }
    OnChatPicture(bitmap);
}

// Restores a cell's area of the clean background, widened by one pixel to the left and right.
void TGobangBoardPanel::EraseCell(TCell cell) {
    const bool big = IsBigLayout();
    const int s = BoardGeometry(big).CellSize;
    const TPoint p = CellToPixel(big, cell);
    RestoreRect(p.X - 1, p.Y + 22, p.X + s + 1, p.Y + s + 24);
}

// Draws the four corners of a cell square, each arm a third of the cell. With CellSize 36, t is
// 12, so each arm runs 12 pixels in from its corner and the middle third of every side stays open.
void TGobangBoardPanel::DrawBracket(Canvas& canvas, int x, int y, TColor color) {
    const int s = BoardGeometry(IsBigLayout()).CellSize, t = s / 3;
    canvas.setPenColor(color);
    auto line = [&](int x0, int y0, int x1, int y1) {
        canvas.moveTo(x0, y0);
        canvas.lineTo(x1, y1);
    };
    line(x, y, x + t, y);
    line(x, y, x, y + t);
    line(x + s, y, x + 2 * t, y);
    line(x + s, y, x + s, y + t);
    line(x, y + s, x, y + 2 * t);
    line(x, y + s, x + t, y + s);
    line(x + s, y + s, x + 2 * t, y + s);
    line(x + s, y + s, x + s, y + 2 * t);
}

// The mark is drawn into the own picture, so it survives repaints until something redraws that
// cell. The touched box adds one pixel for the lines drawn at x+s and y+s.
void TGobangBoardPanel::DrawLastMoveMark(TCell cell) {
    if (!cell.OnBoard() || !OwnDc()) return;
    const TPoint p = CellToPixel(IsBigLayout(), cell);
    const int s = BoardGeometry(IsBigLayout()).CellSize, y = p.Y + kCellSquareOffsetY;
    DrawBracket(OwnPicture_.canvas(), p.X, y, kRed);
    Touch(RECT{p.X, y, p.X + s + 1, y + s + 1});
}

// Drawing and erasing both use this, so they cover exactly the same pixels.
RECT TGobangBoardPanel::ForbiddenMarkRect(TCell cell) const {
    const bool big = IsBigLayout();
    const int s = BoardGeometry(big).CellSize;
    const TPoint p = CellToPixel(big, cell);
    const int w = ForbiddenMark_.width(), h = ForbiddenMark_.height();
    const int x = p.X + s / 2 - w / 2, y = p.Y + kCellSquareOffsetY + s / 2 - h / 2;
    return RECT{x, y, x + w, y + h};
}

void TGobangBoardPanel::DrawForbiddenMark(TCell cell) {
    if (!cell.OnBoard() || ForbiddenMark_.empty()) return;
    const RECT r = ForbiddenMarkRect(cell);
    DrawOnBoard(r.left, r.top, ForbiddenMark_);
}

void TGobangBoardPanel::EraseForbiddenMark(TCell cell) {
    if (!cell.OnBoard() || ForbiddenMark_.empty()) return;
    const RECT r = ForbiddenMarkRect(cell);
    RestoreRect(r.left, r.top, r.right, r.bottom);
}

// A clear brush draws the text without filling its background, so the board shows through.
void TGobangBoardPanel::PrepareLabelFont(Canvas& canvas, TColor color) {
    Font font;
    font.setName("Arial");
    font.setCharset(ANSI_CHARSET);
    font.setSize(BoardGeometry(IsBigLayout()).LabelPointSize);
    font.setColor(color);
    canvas.setFont(font);
    canvas.setBrushStyle(BrushStyle::Clear);
}

// Returns the rectangle written, one pixel wider than the text, so DrawCellLabels can record it
// for WipeHover. Rows are numbered from 1.
RECT TGobangBoardPanel::DrawRowLabel(Canvas& canvas, int row, TColor color) {
    const TBoardGeometry& g = BoardGeometry(IsBigLayout());
    PrepareLabelFont(canvas, color);
    const std::string text = std::to_string(row + 1);
    const SIZE size = canvas.textExtent(text);
    const int x = g.RowLabelLeft(), y = g.Origin.Y + row * g.CellSize + g.CellSize / 2 - size.cy / 2 + 23;
    canvas.textOut(x, y, text);
    return RECT{x, y, x + size.cx + 1, y + size.cy};
}

RECT TGobangBoardPanel::DrawColumnLabel(Canvas& canvas, int column, TColor color) {
    const TBoardGeometry& g = BoardGeometry(IsBigLayout());
    PrepareLabelFont(canvas, color);
    // Column 0 is 'a' and column 7 is 'h'.
    const std::string text(1, static_cast<char>('a' + column));
    const SIZE size = canvas.textExtent(text);
    const int x = g.Origin.X + column * g.CellSize + g.CellSize / 2 - size.cx / 2, y = g.ColumnLabelTop();
    canvas.textOut(x, y, text);
    return RECT{x, y, x + size.cx + 1, y + size.cy};
}

// Drawn in black into the backdrop; highlighted copies go straight onto the screen through
// DrawCellLabels.
void TGobangBoardPanel::DrawCoordinates(Canvas& canvas) {
    for (int row = 0; row < kBoardSize; ++row) DrawRowLabel(canvas, row, clBlack);
    for (int column = 0; column < kBoardSize; ++column) DrawColumnLabel(canvas, column, clBlack);
}

// ---- The screen: hover mark, labels, cursor --------------------------------------------

// Brings the board rectangle on the screen back to the board picture. Only the
// places drawn straight onto the screen since the last wipe can differ from it, so
// only those are copied: the screen then matches a copy of the whole rectangle.
void TGobangBoardPanel::WipeHover() {
    // Each recorded mark is clipped to the board rectangle and copied back from the board picture.
    // The list is cleared afterwards, even when no mark overlapped.
    if (!handleAllocated() || Backdrop_.empty() || ScreenMarks_.empty()) return;
    const TRect board = BoardGeometry(IsBigLayout()).BoardRect;
    const RECT boardRect{board.Left, board.Top, board.Right, board.Bottom};
    WindowDC dc(hwnd_);
    if (!dc.get()) return;
    for (const RECT& mark : ScreenMarks_) {
        RECT r;
        if (IntersectRect(&r, &mark, &boardRect)) CopyBoard(dc.get(), r);
    }
    ScreenMarks_.clear();
}

// Drawn only on the screen, never into the board picture, so any repaint removes it; its box is
// recorded for WipeHover.
void TGobangBoardPanel::DrawHoverMark(TCell cell) {
    if (!handleAllocated() || !cell.OnBoard()) return;
    WindowDC dc(hwnd_);
    if (!dc.get()) return;
    Canvas canvas(dc.get());
    const TPoint p = CellToPixel(IsBigLayout(), cell);
    const int s = BoardGeometry(IsBigLayout()).CellSize, y = p.Y + kCellSquareOffsetY;
    DrawBracket(canvas, p.X, y, kGreen);
    ScreenMarks_.push_back(RECT{p.X, y, p.X + s + 1, y + s + 1});
}

// Both labels are redrawn on the screen over the backdrop's black ones, in red or black, and their
// boxes are recorded for WipeHover.
void TGobangBoardPanel::DrawCellLabels(TCell cell, bool highlighted) {
    if (!handleAllocated() || !cell.OnBoard()) return;
    WindowDC dc(hwnd_);
    if (!dc.get()) return;
    Canvas canvas(dc.get());
    ScreenMarks_.push_back(DrawRowLabel(canvas, cell.Y, highlighted ? kRed : clBlack));
    ScreenMarks_.push_back(DrawColumnLabel(canvas, cell.X, highlighted ? kRed : clBlack));
}

// setCursor sets the control's cursor for later use. When the pointer is already inside, the
// cursor is also changed at once, with null meaning the arrow. ShownCursor_ avoids setting the
// same cursor twice, and WM_SETCURSOR and WM_MOUSELEAVE reset it.
void TGobangBoardPanel::SetBoardCursor(TBoardCursor cursor) {
    HCURSOR handle = nullptr;
    switch (cursor) {
    case TBoardCursor::Default: handle = nullptr; break;
    case TBoardCursor::Hand: handle = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)); break;
    case TBoardCursor::BlackStone: handle = BlackCursor_; break;
    case TBoardCursor::WhiteStone: handle = WhiteCursor_; break;
    }
    setCursor(handle);
    if (!handleAllocated() || !PointerInside_) return;
    if (!handle) handle = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    if (handle != ShownCursor_) SetCursor(handle);
    ShownCursor_ = handle;
}

// Releases only a capture that this window holds, leaving any other window's capture alone.
void TGobangBoardPanel::ReleaseMouseCapture() {
    if (handleAllocated() && GetCapture() == hwnd_) ReleaseCapture();
}

// Returns the last WM_MOUSEMOVE position in client coordinates, or none before the pointer entered
// or after it left.
std::optional<TPoint> TGobangBoardPanel::MousePosition() const {
    if (!hwnd_ || !PointerInside_) return std::nullopt;
    return TPoint{PointerInside_->x, PointerInside_->y};
}

void TGobangBoardPanel::createParams(CreateParams& params) {
    CustomControl::createParams(params);
    params.className = ClassName;
}

// Before a backdrop exists the panel is filled with its colour. After that only the paint's clip
// box is copied, and an empty clip region paints nothing.
void TGobangBoardPanel::paint(Canvas& canvas) {
    if (Backdrop_.empty()) {
        canvas.setBrushColor(color());
        canvas.fillRect(clientRect());
        return;
    }
    RECT area;
    if (GetClipBox(canvas.handle(), &area) == NULLREGION) return;
    CopyBoard(canvas.handle(), area);
}

void TGobangBoardPanel::mouseMove(unsigned shift, int x, int y) {
    CustomControl::mouseMove(shift, x, y);
    Client_->MouseMove(x, y);
}

void TGobangBoardPanel::mouseDown(MouseButton button, unsigned shift, int x, int y) {
    CustomControl::mouseDown(button, shift, x, y);
    // The review keys come to the board once it was clicked.
    if (handleAllocated() && GetFocus() != hwnd_) SetFocus(hwnd_);
    Client_->BoardMouseDown(GameButton(button), x, y);
}

// Messages are handled in this order: WM_COPYDATA for the companion, arrow keys claimed from
// dialog navigation, the analyser's progress and done messages, menu commands, right-button-up for
// the context menu, review keys and the wheel, and finally pointer tracking before the default
// handling.
LRESULT TGobangBoardPanel::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Returning TRUE tells the sender that the data was accepted.
        return data && !Destroying_ && Companion_.Message(*data) ? TRUE : FALSE;
    }
    // Without this, a dialog would use the arrow keys to move focus and the review would never
    // receive them.
    if (message == WM_GETDLGCODE) return DLGC_WANTARROWS;
    const bool live = Client_ && !Destroying_;
    if (message == TGameAnalyser::kProgressMessage) {
        // Progress that Current rejects for this wParam is ignored. The two values come packed as
        // the low and high 16 bits of lParam.
        if (live && Analyser_.Current(wParam))
            Client_->AnalysisProgress(static_cast<std::int32_t>(LOWORD(lParam)),
                                      static_cast<std::int32_t>(HIWORD(lParam)));
        return 0;
    }
    if (message == TGameAnalyser::kDoneMessage) {
        // Take is called even during teardown, but its result reaches the client only while the
        // panel is live.
        if (std::optional<TGameAnalysis> analysis = Analyser_.Take(wParam); analysis && live)
            Client_->AnalysisFinished(std::move(*analysis));
        return 0;
    }
    // Only menu commands (lParam 0, notification code 0) that the menu recognises stop here; all
    // others go on to the default handling.
    if (message == WM_COMMAND && lParam == 0 && HIWORD(wParam) == 0 && live && Menu_->Run(LOWORD(wParam))) return 0;
    if (message == WM_RBUTTONUP && live) {
        RightButtonUp(wParam, lParam);
        return 0;
    }
    if (live && ReviewMessage(message, wParam)) return 0;
    if (message == WM_MOUSEMOVE) {
        PointerInside_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    } else if (message == WM_MOUSELEAVE) {
        PointerInside_.reset();
        ShownCursor_ = nullptr;
    } else if (message == WM_SETCURSOR) {
        ShownCursor_ = nullptr; // the system shows what the control asks for
    }
    // A request the host refused ends the user's action at the window procedure.
    const LRESULT result = CustomControl::windowProc(message, wParam, lParam);
    // After a WM_PAINT the client is told, just as CopyToScreen tells it.
    if (message == WM_PAINT && Client_ && !Destroying_) Client_->Painted();
    return result;
}

// Any exception from the default handling is swallowed, so the menu still opens.
void TGobangBoardPanel::RightButtonUp(WPARAM wParam, LPARAM lParam) {
    // The board's context menu; the right button has no other meaning on the board.
    // The control's own handling (capture, mouse-up) runs first.
    try {
        CustomControl::windowProc(WM_RBUTTONUP, wParam, lParam);
    } catch (...) {}
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // lParam holds client coordinates, and the menu needs screen coordinates.
    ClientToScreen(hwnd_, &at);
    Menu_->Open(at);
}

// Returns true when the client consumed the message. Shift presses and focus loss update the
// preferred line but still fall through to the control, and only left, right, Home and End key
// presses are offered to the client.
bool TGobangBoardPanel::ReviewMessage(UINT message, WPARAM wParam) {
    if (message == WM_MOUSEWHEEL) return Client_->ReviewWheel(GET_WHEEL_DELTA_WPARAM(wParam));
    // Shift held shows the line of the move the analysis prefers.
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && wParam == VK_SHIFT) {
        Client_->ShowPreferredLine(message == WM_KEYDOWN);
        return false;
    }
    // After focus is lost no key-up will arrive, so the line is hidden here.
    if (message == WM_KILLFOCUS) Client_->ShowPreferredLine(false);
    if (message != WM_KEYDOWN) return false;
    std::optional<TReviewKey> key;
    switch (wParam) {
    case VK_LEFT: key = TReviewKey::Back; break;
    case VK_RIGHT: key = TReviewKey::Forward; break;
    case VK_HOME: key = TReviewKey::Home; break;
    case VK_END: key = TReviewKey::End; break;
    default: break;
    }
    return key && Client_->ReviewInput(*key);
}

// ---- Seats ----------------------------------------------------------------------------------

void TGobangBoardPanel::DrawSeatColor(TSeatSide side, TStoneColor color) {
    const TBoardPanelLayout& layout = BoardPanelLayout(IsBigLayout());
    const POINT at = side == TSeatSide::Own ? layout.own.colour : layout.other.colour;
    // Any colour other than white draws the black stone.
    DrawOnBoard(at.x, at.y, Stones_[color == kWhite ? 1 : 0]);
}

// Marks the seat's place as used so that WipeRequestMark erases it later. Any picture other than
// Win or Lose draws the peace picture.
void TGobangBoardPanel::DrawResultPicture(TSeatSide side, TResultPicture picture) {
    const TBoardPanelLayout& layout = BoardPanelLayout(IsBigLayout());
    const POINT at = side == TSeatSide::Own ? layout.own.result : layout.other.result;
    ResultPlaceUsed_[std::size_t(SideIndex(side))] = true;
    DrawOnBoard(at.x, at.y,
                picture == TResultPicture::Win    ? WinPicture_
                : picture == TResultPicture::Lose ? LosePicture_
                                                  : PeacePicture_);
}

void TGobangBoardPanel::DrawRequestMark(TSeatSide side, TRequestKind kind) {
    const TBoardPanelLayout& layout = BoardPanelLayout(IsBigLayout());
    const POINT at = side == TSeatSide::Own ? layout.own.result : layout.other.result;
    ResultPlaceUsed_[std::size_t(SideIndex(side))] = true;
    // A request shares the result place: a draw request shows the peace picture, and any other
    // request the Hui picture.
    DrawOnBoard(at.x, at.y, kind == TRequestKind::Draw ? PeacePicture_ : HuiPicture_);
}

// Only a place marked as used is wiped, and its flag is cleared at once. The area wiped is the win
// picture's size plus 20 pixels in width.
void TGobangBoardPanel::WipeRequestMark(TSeatSide side) {
    if (!std::exchange(ResultPlaceUsed_[std::size_t(SideIndex(side))], false)) return;
    const TBoardPanelLayout& layout = BoardPanelLayout(IsBigLayout());
    const POINT at = side == TSeatSide::Own ? layout.own.result : layout.other.result;
    RestoreRect(at.x, at.y, at.x + WinPicture_.width() + 20, at.y + WinPicture_.height());
}

void TGobangBoardPanel::DrawReadyMark(TSeatSide side) {
    const TBoardPanelLayout& layout = BoardPanelLayout(IsBigLayout());
    const POINT at = side == TSeatSide::Own ? layout.own.ready : layout.other.ready;
    DrawOnBoard(at.x, at.y, ReadyPicture_);
}

// The caption is centred on the column at index 7, and its bottom sits 3 pixels above the first
// line's centre.
void TGobangBoardPanel::DrawReviewCaption(std::int32_t step, std::int32_t total, const std::string& source,
                                          const std::string& note) {
    if (!OwnDc()) return;
    // Centred over the grid, in the board's margin above its first line.
    const TBoardGeometry& g = BoardGeometry(IsBigLayout());
    Canvas& canvas = OwnPicture_.canvas();
    Font font;
    font.setName("宋体");
    font.setSize(9);
    font.setColor(kReviewCaptionColor);
    canvas.setFont(font);
    canvas.setBrushStyle(BrushStyle::Clear);
    // The source in full-width brackets is added only when it is non-empty. Example: step 3 of 40
    // ends the caption with " 3/40".
    const std::string text = "复盘" + (source.empty() ? std::string() : "（" + source + "）") + " " +
                             std::to_string(step) + "/" + std::to_string(total);
    const SIZE size = canvas.textExtent(text);
    const int firstLine = g.Origin.Y + kCellSquareOffsetY + g.CellSize / 2;
    const int x = g.Origin.X + 7 * g.CellSize + g.CellSize / 2 - size.cx / 2, y = firstLine - 3 - size.cy;
    canvas.textOut(x, y, text);
    Touch(RECT{x, y, x + size.cx + 1, y + size.cy});
    if (note.empty()) return;
    // The note follows the step in bold, so that a marked move stands out.
    font.setBold(true);
    canvas.setFont(font);
    const SIZE noteSize = canvas.textExtent(note);
    // The note starts half a text height after the end of the caption.
    const int noteX = x + size.cx + size.cy / 2;
    canvas.textOut(noteX, y, note);
    Touch(RECT{noteX, y, noteX + noteSize.cx + 1, y + noteSize.cy});
}

// Avatars are indexed by seat and labels by side. An optional field left empty keeps the current
// name, visibility or level, and an empty level hides its label.
void TGobangBoardPanel::ShowSeatLabels(std::uint8_t seat, TSeatSide side, const TSeatLabels& labels) {
    if (seat > 1) return;
    const int index = SideIndex(side);
    Avatars_[seat]->setVisible(labels.AvatarVisible);
    SeatHintLabels_[index]->setVisible(labels.HintVisible);
    if (labels.NameVisible) NameLabels_[index]->setVisible(*labels.NameVisible);
    if (labels.Name) {
        NameLabels_[index]->setCaption(*labels.Name);
        // An occupied seat's label shows its whole name on hover; a waiting text has no hint.
        if (edition::kSeatNameHints)
            NameHints_.Set(NameLabels_[index], labels.NameVisible.value_or(false) ? *labels.Name : std::string());
    }
    if (BoardLabel* level = LevelLabels_[index]; level && labels.Level) {
        level->setCaption(*labels.Level);
        level->setVisible(!labels.Level->empty());
    }
    if (edition::kSeatNameHints) NameHints_.Refresh(hwnd_);
}

void TGobangBoardPanel::LoadAvatar(std::uint8_t seat, const std::string& path) {
    if (seat > 1) return;
    Picture picture;
    // A missing or unreadable file leaves the current face in place.
    if (!picture.loadFromFile(WideFromGbk(path)) || !picture.graphic()) return;
    Avatars_[seat]->setPicture(*picture.graphic());
    FitAvatar(*Avatars_[seat]);
}

void TGobangBoardPanel::FitAvatar(BoardPicture& avatar) {
    // A face takes its own size, but never more than its seat's frame: the big layout's
    // faces shown in the middle layout are shrunk to it.
    const int size = BoardPanelLayout(IsBigLayout()).avatarSize;
    // Without a picture, the frame's full size is kept. Example: a 96-pixel face in a 64-pixel
    // frame is shown at 64.
    const int w = avatar.hasPicture() ? std::min(avatar.picture().width(), size) : size;
    const int h = avatar.hasPicture() ? std::min(avatar.picture().height(), size) : size;
    avatar.setBounds(avatar.left(), avatar.top(), w, h);
}

// ---- Clocks, buttons, switch --------------------------------------------------------------

void TGobangBoardPanel::SetClock(TClockId clock, std::int32_t seconds) {
    // clock indexes Clocks_ directly, so it must be one of the four TClockId values.
    Clocks_[static_cast<int>(clock)]->SetValue(seconds);
}

void TGobangBoardPanel::ShowClocks(bool gameClocks, bool stepClocks) {
    Clocks_[static_cast<int>(TClockId::OwnGame)]->setVisible(gameClocks);
    Clocks_[static_cast<int>(TClockId::OtherGame)]->setVisible(gameClocks);
    Clocks_[static_cast<int>(TClockId::OwnStep)]->setVisible(stepClocks);
    Clocks_[static_cast<int>(TClockId::OtherStep)]->setVisible(stepClocks);
}

void TGobangBoardPanel::SetButtonStates(const TButtonStates& states) {
    Buttons_[bStart]->setEnabled(states.Start);
    Buttons_[bDraw]->setEnabled(states.Draw);
    Buttons_[bSwap]->setEnabled(states.Swap);
    Buttons_[bResign]->setEnabled(states.Resign);
    Buttons_[bLeave]->setEnabled(states.Leave);
    Buttons_[bUndo]->setEnabled(states.Undo);
}

void TGobangBoardPanel::ShowStepSwitch(bool numbersOn) {
    const Bitmap& picture = numbersOn ? StepOn_ : StepOff_;
    // A picture that was never loaded leaves the switch showing its previous one.
    if (!picture.empty()) StepSwitch_->setPicture(picture);
}

// ---- The game as text ---------------------------------------------------------------------

bool TGobangBoardPanel::CopyText(const std::string& text) {
    // Before the window exists, a null owner is passed.
    return CopyTextToClipboard(handleAllocated() ? hwnd_ : nullptr, text);
}

bool TGobangBoardPanel::SaveTextFile(const std::string& suggestedName, const std::string& contents) {
    // The dialog's owner is the panel's top-level window, or null before the window exists.
    return SaveGameRecordAs(handleAllocated() ? GetAncestor(hwnd_, GA_ROOT) : nullptr, suggestedName, contents);
}

std::optional<IGobangView::TOutsideText> TGobangBoardPanel::OpenTextFile(std::size_t maxBytes) {
    return OpenGameRecord(handleAllocated() ? GetAncestor(hwnd_, GA_ROOT) : nullptr, maxBytes);
}

// maxBytes is passed through to bound what the paste reads.
IGobangView::TOutsideText TGobangBoardPanel::PasteText(std::size_t maxBytes) {
    return PasteGameRecord(handleAllocated() ? hwnd_ : nullptr, maxBytes);
}
