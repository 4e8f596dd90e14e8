#pragma once
// TPictureView: a grid of the frames of an image list. The pointer selects the frame
// under it; the selected cell is framed and an enlarged preview (picture and name)
// shows beside it, filled by the owner's OnChange handler.

#include "framework/ImageList.h"
#include "framework/StdControls.h"
#include "framework/WinControl.h"

class TPictureView;

// The preview beside the selected cell: the picture, a blue frame round it and the
// name line at the bottom.
class TPreviewPanel : public penta::CustomControl {
public:
    using penta::CustomControl::CustomControl;

protected:
    void paint(penta::Canvas& canvas) override;
};

class TPictureView : public penta::CustomControl {
public:
    explicit TPictureView(penta::Component* owner = nullptr);
    ~TPictureView() override;

    penta::ImageList* Images() const { return images_; }
    void SetImages(penta::ImageList* value);
    int Space() const { return space_; }
    void SetSpace(int value);
    int StartIndex() const { return startIndex_; }
    void SetStartIndex(int value);
    int PictureWidth() const { return pictureWidth_; }
    void SetPictureWidth(int value);
    int PictureHeight() const { return pictureHeight_; }
    void SetPictureHeight(int value);
    int Selected() const { return selected_; }
    void SetSelected(int value);
    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }

    // The preview's parts; OnChange handlers load PreviewImage and set PreviewCaption.
    penta::Image* PreviewImage = nullptr;
    TPreviewPanel* PreviewPanel = nullptr;
    penta::Label* PreviewLabel = nullptr;
    std::string PreviewCaption;

    penta::NotifyEvent OnChange;

    virtual void DrawCell(int index);

protected:
    void paint(penta::Canvas& canvas) override;
    void mouseMove(unsigned shift, int x, int y) override;
    void resize() override;
    void notification(penta::Component* component, penta::Operation operation) override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateCounts();
    void DrawCellOn(penta::Canvas& canvas, int index);

    penta::ImageList* images_ = nullptr;
    int space_ = 2;
    int startIndex_ = 0;
    int pictureWidth_ = 64;
    int pictureHeight_ = 64;
    int selected_ = 0;
    int colCount_ = 0;
    int rowCount_ = 0;
};
