/*
 * Implements three windowless buttons that pick one of four looks from their state and paint it on
 * the parent's surface. TVevevuButton and TVevevuTextBtn draw frame startIndex_ + state from an
 * image list, and the text button stretches the frame's centre column to any width. TPictureButton
 * draws one of four pictures plus an optional caption. Each button keeps hot_ and pressed_.
 * mouseMove sets hot_ and starts the poll timer, whose ticks call UpdateHot until the pointer has
 * left. mouseDown and mouseUp change pressed_ only if the button outlived the base handler.
 */
#include "controls/VevevuButton.h"

#include "framework/WinControl.h"

using namespace penta;

namespace {

// Poll interval in milliseconds. While the timer runs, each tick calls UpdateHot, so hot_ turns
// false at most about this long after the pointer leaves.
constexpr unsigned kHoverPoll = 200;

// Whether the pointer is over `control` and no other windowless sibling covers it.
bool pointerOver(Control* control) {
    // A disabled or parentless control never counts as under the pointer, which lets
    // enabledChanged clear hot_ when the button is disabled.
    if (!control->enabled() || !control->parent()) return false;
    POINT screen;
    if (!GetCursorPos(&screen)) return false;
    // The hit test goes through the parent because a windowless control has no window of its own.
    // The pointer counts as over this control only when controlAtPos finds this control at that
    // point.
    POINT p = control->parent()->screenToClient(screen);
    return control->parent()->controlAtPos(p, true) == control;
}

} // namespace

// ---- TVevevuButton ----

TVevevuButton::TVevevuButton(Component* owner) : GraphicControl(owner) {
    // The timer is owned by this button and is not started here. mouseMove starts it when the
    // pointer first arrives.
    hoverTimer_ = new Timer(this);
    hoverTimer_->setInterval(kHoverPoll);
    hoverTimer_->onTimer = [this] { UpdateHot(); };
}

TVevevuButton::~TVevevuButton() {
    // Removing the listener after beginDestroy stops the image list from calling invalidate on
    // this button before it is freed.
    beginDestroy();
    if (images_) images_->removeChangeListener(this);
}

// Moves both the change listener and the free notification from the old list to the new one. Any
// change to the list repaints the button, and freeing the list reaches notification. Passing null
// only detaches.
void TVevevuButton::attachImages(ImageList* value) {
    if (images_) {
        images_->removeChangeListener(this);
        images_->removeFreeNotification(this);
    }
    images_ = value;
    if (images_) {
        images_->addChangeListener(this, [this] { invalidate(); });
        images_->freeNotification(this);
    }
}

void TVevevuButton::SetImages(ImageList* value) {
    attachImages(value);
    // The plain button takes the size of one frame; for example, a 16x16 list makes it 16x16 at
    // the same position. A null list leaves the size alone.
    if (images_) setBounds(left(), top(), images_->width(), images_->height());
    invalidate();
}

void TVevevuButton::SetStartIndex(int value) {
    if (value == startIndex_) return;
    startIndex_ = value;
    invalidate();
}

void TVevevuButton::notification(Component* component, Operation operation) {
    GraphicControl::notification(component, operation);
    // When the attached list is being freed, the pointer is dropped so paint falls back to the
    // placeholder.
    if (operation == Operation::Remove && component == images_) {
        images_->removeChangeListener(this);
        images_ = nullptr;
    }
}

// Priority is disabled, then pressed, then hot, then normal. The result is added to startIndex_,
// so a button's frames sit in the order normal, hot, pressed, disabled. For example, startIndex_ 4
// while pressed draws frame 6.
int TVevevuButton::GetDrawState() {
    if (!enabled()) return dsGray;
    if (pressed_) return dsDown;
    if (hot_) return dsMove;
    return dsCommon;
}

// Called by each poll tick, by mouseLeave and by enabledChanged. When hot_ comes out false, the
// timer stops and the button repaints; while the pointer stays over it, nothing changes.
void TVevevuButton::UpdateHot() {
    hot_ = pointerOver(this);
    if (!hot_) {
        hoverTimer_->stop();
        invalidate();
    }
}

// Fills the client area and writes the class name at the top left, so a button with no image list
// still shows.
void TVevevuButton::paintPlaceholder(Canvas& canvas, const char* className) {
    canvas.fillRect(clientRect());
    canvas.textOut(0, 0, className);
}

void TVevevuButton::paint(Canvas& canvas) {
    if (!images_) {
        paintPlaceholder(canvas, "TVevevuButton");
        return;
    }
    images_->draw(canvas, 0, 0, startIndex_ + GetDrawState(), true);
}

void TVevevuButton::mouseMove(unsigned shift, int x, int y) {
    GraphicControl::mouseMove(shift, x, y);
    // Only the first move after the pointer arrives starts the poll and repaints; later moves
    // while hot_ is set add nothing.
    if (!hot_) {
        hot_ = true;
        hoverTimer_->start();
        invalidate();
    }
}

void TVevevuButton::mouseDown(MouseButton button, unsigned shift, int x, int y) {
    // The token is taken before the base handler runs, because that handler may destroy the
    // button. In that case *alive is false and no member is touched afterwards.
    auto alive = aliveToken();
    GraphicControl::mouseDown(button, shift, x, y);
    if (!*alive) return;
    // Any mouse button presses this button, whereas TPictureButton reacts to the left button only.
    pressed_ = true;
    invalidate();
}

void TVevevuButton::mouseUp(MouseButton button, unsigned shift, int x, int y) {
    auto alive = aliveToken();
    GraphicControl::mouseUp(button, shift, x, y);
    if (!*alive) return;
    pressed_ = false;
    invalidate();
}

// ---- TVevevuTextBtn ----

TVevevuTextBtn::TVevevuTextBtn(Component* owner) : TVevevuButton(owner) { setBounds(left(), top(), 75, 25); }

// Keeps the current width and takes only the frame's height, since this button stretches the frame
// sideways.
void TVevevuTextBtn::SetImages(ImageList* value) {
    attachImages(value);
    if (images_) setBounds(left(), top(), width(), images_->height());
    invalidate();
}

void TVevevuTextBtn::paint(Canvas& canvas) {
    if (!images_) {
        paintPlaceholder(canvas, "TVevevuTextBtn");
        return;
    }
    const int frameWidth = images_->width(), frameHeight = images_->height();
    // half is the width of each end piece. For a 21-wide frame, half is 10 and column 10 is the
    // centre that gets stretched.
    const int half = frameWidth / 2;
    const int state = GetDrawState();
    // The frame on fuchsia, one column wider so that an even frame's missing
    // right column stays transparent.
    Bitmap frame(frameWidth + 1, frameHeight);
    // If the bitmap could not be made, the frame is skipped but the caption is still drawn.
    if (!frame.empty()) {
        // The fill colour must match key below, so that pixels the frame leaves undrawn, and the
        // extra column, come out transparent.
        frame.fill(clFuchsia);
        images_->drawInto(frame, 0, 0, startIndex_ + state);
        HDC target = canvas.handle();
        const COLORREF key = RGB(0xFF, 0x00, 0xFF);
        // The centre source column (half), one pixel wide, is stretched between the two end
        // pieces. For example, width 75 with a 21-wide frame fills x 10 to 64. This is skipped
        // when the button is no wider than the two ends.
        if (width() - 2 * half > 0)
            GdiTransparentBlt(target, half, 0, width() - 2 * half, frameHeight, frame.dc(), half, 0, 1, frameHeight,
                              key);
        if (half > 0) {
            GdiTransparentBlt(target, 0, 0, half, frameHeight, frame.dc(), 0, 0, half, frameHeight, key);
            // The right end is read from half + 1, past the centre column. For a 20-wide frame it
            // reads columns 11 to 20, and column 20 is the transparent extra column.
            GdiTransparentBlt(target, width() - half, 0, half, frameHeight, frame.dc(), half + 1, 0, half, frameHeight,
                              key);
        }
    }
    RECT text = clientRect();
    // The pressed state shifts the caption one pixel right and down.
    if (state == dsDown) OffsetRect(&text, 1, 1);
    canvas.setFont(font());
    // A clear brush keeps the frame visible behind the text.
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.drawText(caption(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

// ---- TPictureButton ----

TPictureButton::TPictureButton(Component* owner) : GraphicControl(owner) {
    setBounds(left(), top(), 75, 25);
    // All four pictures exist from construction, so the accessors and GetDrawState dereference
    // them without checks.
    for (auto& picture : pictures_) picture = std::make_unique<Picture>();
    // Only the normal picture is watched; its changes resize the button through
    // CommPictureChanged.
    pictures_[dsCommon]->onChange = [this](Picture& sender) { CommPictureChanged(sender); };
    commFont_.setName("宋体");
    commFont_.setHeight(-12);
    commFont_.setColor(clBlack);
    hoverTimer_ = new Timer(this);
    hoverTimer_->setInterval(kHoverPoll);
    hoverTimer_->onTimer = [this] { UpdateHot(); };
}

void TPictureButton::LoadFaces(const std::wstring& name) {
    Picture* faces[4] = {&CommPicture(), &DownPicture(), &GrayPicture(), &MovePicture()};
    // Each resource name is name plus one digit, '1' + i, giving 1 to 4 in the order of the faces
    // array. For example, name OK loads OK1 to OK4.
    for (int i = 0; i < 4; ++i) faces[i]->loadFromResource((name + static_cast<wchar_t>(L'1' + i)).c_str());
}

TPictureButton::~TPictureButton() {
    beginDestroy();
    // Clearing the callback keeps a picture change during teardown from calling into the
    // half-destroyed button.
    pictures_[dsCommon]->onChange = nullptr;
}

void TPictureButton::CommPictureChanged(Picture& sender) {
    // Only the normal picture with a graphic sets the size. An emptied picture keeps the current
    // size but still repaints.
    if (&sender == pictures_[dsCommon].get() && sender.hasGraphic())
        setBounds(left(), top(), sender.width(), sender.height());
    invalidate();
}

void TPictureButton::SetCommCaption(const std::string& value) {
    if (value == commCaption_) return;
    commCaption_ = value;
    invalidate();
}

void TPictureButton::SetCommX(int value) {
    if (value == commX_) return;
    commX_ = value;
    invalidate();
}

void TPictureButton::SetCommY(int value) {
    if (value == commY_) return;
    commY_ = value;
    invalidate();
}

void TPictureButton::SetCommSize(int value) {
    // Zero and negative sizes are ignored, so the size used when bUseFont_ is false stays
    // positive.
    if (value <= 0 || value == commSize_) return;
    commSize_ = value;
    invalidate();
}

void TPictureButton::SetCommFont(const Font* value) {
    if (!value) return;
    commFont_ = *value;
    invalidate();
}

void TPictureButton::SetBUseFont(bool value) {
    if (value == bUseFont_) return;
    bUseFont_ = value;
    invalidate();
}

int TPictureButton::GetDrawState() {
    // Each state falls back to the normal face when its own picture is empty, so a button with
    // only a normal picture paints in every state.
    if (!enabled()) return GrayPicture().hasGraphic() ? dsGray : dsCommon;
    if (pressed_) return DownPicture().hasGraphic() ? dsDown : dsCommon;
    if (hot_) return MovePicture().hasGraphic() ? dsMove : dsCommon;
    return dsCommon;
}

void TPictureButton::UpdateHot() {
    hot_ = pointerOver(this);
    if (!hot_) {
        hoverTimer_->stop();
        invalidate();
    }
}

void TPictureButton::paint(Canvas& canvas) {
    const Picture& face = *pictures_[GetDrawState()];
    if (face.hasGraphic()) {
        // While pressed, the face is drawn shifted by offsetX_ and offsetY_ (1,1 by default), even
        // when it is the normal face used as a fallback.
        if (pressed_) canvas.draw(offsetX_, offsetY_, *face.graphic());
        else canvas.draw(0, 0, *face.graphic());
    }
    if (commCaption_.empty()) return;
    // With bUseFont_, the whole commFont_ is used; otherwise only the size of the canvas's current
    // font becomes commSize_.
    if (bUseFont_) canvas.setFont(commFont_);
    else {
        Font sized = canvas.font();
        sized.setSize(commSize_);
        canvas.setFont(sized);
    }
    // Nothing is written when the caption measures under one pixel wide.
    if (canvas.textWidth(commCaption_) < 1) return;
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.textOut(commX_, commY_, commCaption_);
}

void TPictureButton::mouseMove(unsigned shift, int x, int y) {
    GraphicControl::mouseMove(shift, x, y);
    if (!hot_) {
        hot_ = true;
        hoverTimer_->start();
        invalidate();
    }
}

void TPictureButton::mouseDown(MouseButton button, unsigned shift, int x, int y) {
    auto alive = aliveToken();
    GraphicControl::mouseDown(button, shift, x, y);
    // Unlike TVevevuButton, only the left button presses this one.
    if (!*alive || button != MouseButton::Left) return;
    pressed_ = true;
    invalidate();
}

void TPictureButton::mouseUp(MouseButton button, unsigned shift, int x, int y) {
    auto alive = aliveToken();
    GraphicControl::mouseUp(button, shift, x, y);
    if (!*alive) return;
    pressed_ = false;
    invalidate();
}
