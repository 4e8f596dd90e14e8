#pragma once
// The skinned base panel of the table window: a skin picture stretched in nine
// parts around (CenterX, CenterY), a title band with an optional drop shadow, a
// window shape cut from the skin's transparent colour, dragging by the title band
// and a modal life with a countdown.

#include <functional>
#include <memory>

#include "framework/Graphics.h"
#include "framework/WinControl.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Framework dialog result numbers.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrYes = 6 };

class TVevevuPanel : public penta::CustomPanel {
public:
    explicit TVevevuPanel(penta::Component* owner = nullptr);
    ~TVevevuPanel() override;

    penta::Picture& Picture() { return *picture_; }
    // Copies the given picture into the owned one.
    void SetPicture(const penta::Picture* value) { picture_->assign(value); }
    const penta::Bitmap& SkinBitmap() const { return *skinBitmap_; }

    int CenterX() const { return centerX_; }
    void SetCenterX(int value);
    int CenterY() const { return centerY_; }
    void SetCenterY(int value);
    int TitleHeight() const { return titleHeight_; }
    void SetTitleHeight(int value) { setAndRepaint(titleHeight_, value); }
    int TitleLeft() const { return titleLeft_; }
    void SetTitleLeft(int value) { setAndRepaint(titleLeft_, value); }
    int TitleRight() const { return titleRight_; }
    void SetTitleRight(int value) { setAndRepaint(titleRight_, value); }
    int TitleTop() const { return titleTop_; }
    void SetTitleTop(int value) { setAndRepaint(titleTop_, value); }
    TAlignment TitleAlignment() const { return titleAlignment_; }
    void SetTitleAlignment(TAlignment value);
    penta::TColor TitleColor() const { return titleColor_; }
    void SetTitleColor(penta::TColor value) { setAndRepaint(titleColor_, value); }
    penta::TColor TitleShadowColor() const { return titleShadowColor_; }
    void SetTitleShadowColor(penta::TColor value) { setAndRepaint(titleShadowColor_, value); }
    penta::TColor TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(penta::TColor value);
    int TransparentSpace() const { return transparentSpace_; }
    void SetTransparentSpace(int value);

    bool InModal() const { return inModal_; }
    void SetInModal(bool value) { inModal_ = value; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value) { modalResult_ = value; }
    int Life() const { return life_; }
    int LifeCount() const { return lifeCount_; }
    void SetLifeCount(int value) { lifeCount_ = value; }
    bool LockedPoint() const { return lockedPoint_; }
    void SetLockedPoint(bool value) { lockedPoint_ = value; }

    std::function<void(TVevevuPanel& sender)> OnLifeChange;

    virtual void PictureChanged();
    virtual void SetLife(int value);
    // Shows the panel and handles messages until a result is set, the life runs
    // out (0), the application terminates (0) or the panel is destroyed (0).
    virtual int ShowModal();

    // Renders a skin picture around a centre point into a bitmap of the given size
    // (white where the picture is missing).
    static void RenderSkin(const penta::Picture& picture, int centerX, int centerY, penta::Bitmap& target, int width,
                           int height);

protected:
    void paint(penta::Canvas& canvas) override;
    void resize() override;
    void mouseDown(penta::MouseButton button, unsigned shift, int x, int y) override;
    void captionChanged() override { invalidate(); }
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void handleCreated() override;

    // Cuts the window to the non-transparent pixels of `skin` (needs a window and a parent).
    void ApplyRegion(const penta::Bitmap& skin, penta::TColor transparent, int tolerance);
    // Draws the caption in a title rectangle, with a one-pixel shadow unless clNone.
    void DrawTitle(penta::Canvas& canvas, RECT rect, TAlignment alignment, penta::TColor color, penta::TColor shadow);
    // Starts the system's move of the panel with the mouse.
    void StartDrag();
    void BuildSkin();

private:
    template <typename T>
    void setAndRepaint(T& field, T value) {
        if (field == value) return;
        field = value;
        repaint();
    }

    std::unique_ptr<penta::Picture> picture_;
    std::unique_ptr<penta::Bitmap> skinBitmap_;
    int centerX_ = 0;
    int centerY_ = 0;
    int titleLeft_ = 0;
    int titleHeight_ = 0;
    TAlignment titleAlignment_ = TAlignment::taLeftJustify;
    int titleRight_ = 0;
    penta::TColor titleShadowColor_ = penta::clNone;
    penta::TColor titleColor_ = penta::clBlack;
    int titleTop_ = 0;
    penta::TColor transparentColor_ = penta::clFuchsia;
    int transparentSpace_ = 0;
    bool inModal_ = false;
    int modalResult_ = 0;
    int life_ = 0;
    int lifeCount_ = 0;
    bool lockedPoint_ = true;
};
