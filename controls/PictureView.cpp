/*
 * Shows the frames of an image list as a grid of cells in a view, selects the cell under the
 * pointer and places a preview panel near it. UpdateCounts derives colCount_ and rowCount_ from
 * the frame size plus space_, and it runs again when the list, the spacing or the view size
 * changes. mouseMove, DrawCellOn and SetSelected all map between indices and cells through these
 * counts. A free notification clears images_ when the list is destroyed.
 */
#include "controls/PictureView.h"

#include "framework/Canvas.h"

using namespace penta;

namespace {

// The preview's outline: a blue rectangle over the whole preview.
class PreviewFrameShape : public GraphicControl {
public:
    using GraphicControl::GraphicControl;

protected:
    void paint(Canvas& canvas) override {
        canvas.setBrushStyle(BrushStyle::Clear);
        canvas.setPenColor(0x00FF0000);
        canvas.rectangle(clientRect());
    }
};

constexpr int kLabelHeight = 16;

} // namespace

void TPreviewPanel::paint(Canvas& canvas) {
    // The panel fills with its parent's colour so that it blends into the view behind it.
    canvas.setBrushColor(parent() ? parent()->color() : color());
    canvas.fillRect(clientRect());
}

TPictureView::TPictureView(Component* owner) : CustomControl(owner) {
    setBounds(0, 0, 300, 300);
    setColor(clWhite);
    setDoubleBuffered(true);
    PreviewImage = new Image(this);
    PreviewPanel = new TPreviewPanel(this);
    auto* frame = new PreviewFrameShape(this);
    PreviewLabel = new Label(this);
    PreviewPanel->setVisible(false);
    PreviewPanel->setParent(this);
    PreviewImage->setAlign(Align::Client);
    PreviewImage->setParent(PreviewPanel);
    PreviewLabel->setTransparent(false);
    PreviewLabel->setAlignment(TextAlign::Center);
    PreviewLabel->setBounds(0, 0, 64, kLabelHeight);
    PreviewLabel->setAlign(Align::Bottom);
    PreviewLabel->setVisible(false);
    PreviewLabel->setParent(PreviewPanel);
    frame->setAlign(Align::Client);
    frame->setParent(PreviewPanel);
    // The label is brought in front of the outline shape, which was parented after it.
    PreviewLabel->bringToFront();
    PreviewPanel->setBounds(0, 0, 64, 64);
}

TPictureView::~TPictureView() {
    beginDestroy();
    // The free notification is removed so the image list never notifies a destroyed view.
    if (images_) images_->removeFreeNotification(this);
}

void TPictureView::notification(Component* component, Operation operation) {
    CustomControl::notification(component, operation);
    if (operation == Operation::Remove && component == images_) images_ = nullptr;
}

void TPictureView::UpdateCounts() {
    if (!images_) return;
    const int fw = images_->width() + space_, fh = images_->height() + space_;
    // Trace: 32-pixel frames with space 2 in a 300-pixel view give a pitch of 34. 300 / 34 = 8, so
    // there are 8 columns and 8 rows.
    colCount_ = fw > 0 ? width() / fw : 0;
    rowCount_ = fh > 0 ? height() / fh : 0;
}

void TPictureView::SetImages(ImageList* value) {
    if (images_) images_->removeFreeNotification(this);
    images_ = value;
    if (images_) {
        images_->freeNotification(this);
        UpdateCounts();
    }
}

void TPictureView::resize() {
    CustomControl::resize();
    if (images_) UpdateCounts();
}

void TPictureView::SetSpace(int value) {
    if (value == space_) return;
    space_ = value;
    if (images_) UpdateCounts();
    invalidate();
}

void TPictureView::SetStartIndex(int value) {
    if (value == startIndex_) return;
    startIndex_ = value;
    invalidate();
}

void TPictureView::SetPictureWidth(int value) {
    if (value == pictureWidth_) return;
    pictureWidth_ = value;
    PreviewPanel->setWidth(value);
}

void TPictureView::SetPictureHeight(int value) {
    if (value == pictureHeight_) return;
    pictureHeight_ = value;
    PreviewPanel->setHeight(value + (PreviewLabel->visible() ? PreviewLabel->height() : 0));
}

void TPictureView::mouseMove(unsigned shift, int x, int y) {
    CustomControl::mouseMove(shift, x, y);
    if (!images_) return;
    const int fw = images_->width() + space_, fh = images_->height() + space_;
    if (fw <= 0 || fh <= 0) return;
    // With pitch 34 and space 2, x = 40 gives (40 - 1) / 34 = 1, which is column 1. Row 2, column
    // 1, 8 columns and a start of 0 then select index 17.
    const int col = (x - space_ / 2) / fw, row = (y - space_ / 2) / fh;
    if (x - space_ / 2 < 0 || y - space_ / 2 < 0) return;
    if (col < colCount_ && row < rowCount_) SetSelected(row * colCount_ + startIndex_ + col);
}

void TPictureView::DrawCellOn(Canvas& canvas, int i) {
    if (!images_ || i < 0 || i >= images_->count()) return;
    const int a = i - startIndex_;
    if (a < 0 || colCount_ <= 0 || a >= colCount_ * rowCount_) return;
    const int fw = images_->width(), fh = images_->height(), s = space_;
    const int col = a % colCount_, row = a / colCount_;
    // Cells are fw + 2s wide but placed fw + s apart, so neighbouring cells overlap by s.
    const int x = col * (fw + s), y = row * (fh + s);
    canvas.setPenColor(clHighlight);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setBrushColor(color());
    // The selected cell gets a highlight frame inset by s / 2. Other cells are filled with the
    // background, which erases a frame left from an earlier selection. The frame is then drawn at
    // offset s.
    if (i == selected_) canvas.rectangle({x + s / 2, y + s / 2, x + fw + 2 * s - s / 2, y + fh + 2 * s - s / 2});
    else canvas.fillRect({x, y, x + fw + 2 * s, y + fh + 2 * s});
    images_->draw(canvas, x + s, y + s, i, true);
}

void TPictureView::DrawCell(int index) {
    if (!handleAllocated()) return;
    // Drawing goes straight to the window's device context, outside paint, so a change of
    // selection redraws only the two cells involved.
    HDC dc = GetDC(hwnd_);
    {
        Canvas canvas(dc);
        DrawCellOn(canvas, index);
    }
    ReleaseDC(hwnd_, dc);
    // The preview lies over the cells.
    if (PreviewPanel->visible()) PreviewPanel->invalidate();
}

void TPictureView::paint(Canvas& canvas) {
    canvas.setBrushColor(color());
    canvas.fillRect(clientRect());
    if (!images_) return;
    for (int i = startIndex_; i < images_->count(); ++i) DrawCellOn(canvas, i);
    // The selected cell is drawn again last, because the overlapping fill of the next cell would
    // otherwise cover its frame.
    DrawCellOn(canvas, selected_);
}

void TPictureView::SetSelected(int value) {
    if (value == selected_) return;
    const int old = selected_;
    selected_ = value;
    DrawCell(old);
    DrawCell(selected_);
    if (!images_ || selected_ < 0 || selected_ >= images_->count()) {
        PreviewPanel->hide();
        return;
    }
    const int a = selected_ - startIndex_;
    if (a < 0 || colCount_ <= 0 || a > colCount_ * rowCount_) return;
    const int fw = images_->width(), fh = images_->height(), s = space_;
    const int col = a % colCount_, row = a / colCount_;
    // With more than 3 columns to its right, the preview sits to the right of the cell, otherwise
    // to its left. For example, column 2 with fw 32 and s 2 gives left = 4 * 32 + 2 + 2 = 132.
    const int left = col < colCount_ - 3 ? (col + 2) * fw + s + 2 : (col - 1) * fw - s - 10;
    // Near the bottom rows the preview moves up to the top of the view.
    const int top = row < rowCount_ - 3 ? (row + 2) * fh + s : s + 4;
    // OnChange runs before the caption and picture are read, so its handler can set PreviewCaption
    // and load PreviewImage for this selection.
    if (OnChange) OnChange();
    PreviewLabel->setColor(clHighlight);
    PreviewLabel->font().setColor(clHighlightText);
    PreviewLabel->setVisible(!PreviewCaption.empty());
    PreviewLabel->setCaption(PreviewCaption);
    PreviewPanel->setBounds(left, top, pictureWidth_,
                            pictureHeight_ + (PreviewLabel->visible() ? PreviewLabel->height() : 0));
    const Graphic* graphic = PreviewImage->picture().graphic();
    // A picture larger than the image area is stretched to fit, and a smaller one is centred.
    const bool larger =
        graphic && (graphic->width() > PreviewImage->width() || graphic->height() > PreviewImage->height());
    PreviewImage->setStretch(larger);
    PreviewImage->setCenter(!larger);
    PreviewPanel->show();
    PreviewPanel->bringToFront();
    PreviewPanel->invalidate();
}

LRESULT TPictureView::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A click on the view leaves the activation where it is (the view may sit in a popup).
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return CustomControl::windowProc(message, wParam, lParam);
}
