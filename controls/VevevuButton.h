#pragma once
// The owner-drawn buttons of the table window. None has a window of its own: each
// is painted on its parent's surface with one of four looks (normal, mouse over,
// pressed, disabled) and follows the pointer with a 200 ms hover poll.

#include <memory>
#include <string>

#include "framework/Control.h"
#include "framework/Graphics.h"
#include "framework/ImageList.h"
#include "framework/Timer.h"

enum TButtonDrawState : int { dsCommon = 0, dsMove = 1, dsDown = 2, dsGray = 3 };

// Draws frame StartIndex + state of an image list.
class TVevevuButton : public penta::GraphicControl {
public:
    explicit TVevevuButton(penta::Component* owner = nullptr);
    ~TVevevuButton() override;

    penta::ImageList* Images() const { return images_; }
    virtual void SetImages(penta::ImageList* value);
    int StartIndex() const { return startIndex_; }
    void SetStartIndex(int value);
    bool Pressed() const { return pressed_; }
    bool Hot() const { return hot_; }
    const penta::Timer& HoverTimer() const { return *hoverTimer_; }

    virtual int GetDrawState();
    // Re-checks whether the pointer is over the button; stops the poll when not.
    void UpdateHot();

protected:
    void paint(penta::Canvas& canvas) override;
    void paintPlaceholder(penta::Canvas& canvas, const char* className);
    void mouseMove(unsigned shift, int x, int y) override;
    void mouseDown(penta::MouseButton button, unsigned shift, int x, int y) override;
    void mouseUp(penta::MouseButton button, unsigned shift, int x, int y) override;
    void mouseLeave() override { UpdateHot(); }
    void enabledChanged() override {
        UpdateHot();
        invalidate();
    }
    void notification(penta::Component* component, penta::Operation operation) override;
    void attachImages(penta::ImageList* value);

    penta::ImageList* images_ = nullptr;
    int startIndex_ = 0;
    penta::Timer* hoverTimer_ = nullptr;
    bool pressed_ = false;
    bool hot_ = false;
};

// A button of any width: the frame's halves at the ends, its centre column stretched
// between them, the caption centred on top.
class TVevevuTextBtn : public TVevevuButton {
public:
    explicit TVevevuTextBtn(penta::Component* owner = nullptr);
    void SetImages(penta::ImageList* value) override;

protected:
    void paint(penta::Canvas& canvas) override;
    void captionChanged() override { invalidate(); }
};

// Draws one of four pictures and an optional caption at a fixed point.
class TPictureButton : public penta::GraphicControl {
public:
    explicit TPictureButton(penta::Component* owner = nullptr);
    ~TPictureButton() override;

    penta::Picture& CommPicture() { return *pictures_[dsCommon]; }
    penta::Picture& MovePicture() { return *pictures_[dsMove]; }
    penta::Picture& DownPicture() { return *pictures_[dsDown]; }
    penta::Picture& GrayPicture() { return *pictures_[dsGray]; }
    void SetCommPicture(const penta::Picture* value) { CommPicture().assign(value); }
    void SetMovePicture(const penta::Picture* value) { MovePicture().assign(value); }
    void SetDownPicture(const penta::Picture* value) { DownPicture().assign(value); }
    void SetGrayPicture(const penta::Picture* value) { GrayPicture().assign(value); }
    // The four faces from the resources name + "1" (normal), "2" (pressed), "3"
    // (disabled) and "4" (pointer over it); a missing one stays empty.
    void LoadFaces(const std::wstring& name);

    int OffsetX() const { return offsetX_; }
    void SetOffsetX(int value) { offsetX_ = value; }
    int OffsetY() const { return offsetY_; }
    void SetOffsetY(int value) { offsetY_ = value; }
    const std::string& CommCaption() const { return commCaption_; }
    void SetCommCaption(const std::string& value);
    int CommX() const { return commX_; }
    void SetCommX(int value);
    int CommY() const { return commY_; }
    void SetCommY(int value);
    int CommSize() const { return commSize_; }
    void SetCommSize(int value);
    const penta::Font& CommFont() const { return commFont_; }
    void SetCommFont(const penta::Font* value);
    bool BUseFont() const { return bUseFont_; }
    void SetBUseFont(bool value);
    bool Pressed() const { return pressed_; }
    bool Hot() const { return hot_; }

    virtual int GetDrawState();
    void UpdateHot();

protected:
    void paint(penta::Canvas& canvas) override;
    void mouseMove(unsigned shift, int x, int y) override;
    void mouseDown(penta::MouseButton button, unsigned shift, int x, int y) override;
    void mouseUp(penta::MouseButton button, unsigned shift, int x, int y) override;
    void mouseLeave() override { UpdateHot(); }
    void enabledChanged() override {
        UpdateHot();
        invalidate();
    }
    void CommPictureChanged(penta::Picture& sender);

private:
    std::unique_ptr<penta::Picture> pictures_[4];
    penta::Timer* hoverTimer_ = nullptr;
    bool pressed_ = false;
    bool hot_ = false;
    int offsetY_ = 1;
    int offsetX_ = 1;
    std::string commCaption_;
    int commX_ = 0;
    int commY_ = 0;
    int commSize_ = 10;
    penta::Font commFont_;
    bool bUseFont_ = false;
};
