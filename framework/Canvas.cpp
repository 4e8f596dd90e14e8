#include "framework/Canvas.h"

#include "common/GbkText.h"
#include "framework/Graphics.h"

namespace penta {

COLORREF colorToRGB(TColor color) {
    if (isSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0x00FFFFFF;
}

Canvas::Canvas(HDC dc) : dc_(dc) {}

Canvas::~Canvas() {
    if (savedFont_) SelectObject(dc_, savedFont_);
    if (savedBrush_) SelectObject(dc_, savedBrush_);
    if (savedPen_) SelectObject(dc_, savedPen_);
    if (fontHandle_) DeleteObject(fontHandle_);
    if (brushHandle_) DeleteObject(brushHandle_);
    if (penHandle_) DeleteObject(penHandle_);
}

// Selects `object`, remembering the context's own object the first time.
static void selectInto(HDC dc, HGDIOBJ object, HGDIOBJ& saved) {
    HGDIOBJ old = SelectObject(dc, object);
    if (!saved) saved = old;
}

// Puts the context's own object back and deletes ours.
static void dropObject(HDC dc, HGDIOBJ saved, auto& handle) {
    if (!handle) return;
    SelectObject(dc, saved);
    DeleteObject(handle);
    handle = nullptr;
}

void Canvas::setFont(const Font& font) {
    bool same = font_.sameFace(font);
    font_ = font;
    if (!same) dropObject(dc_, savedFont_, fontHandle_);
}

void Canvas::setFontColor(TColor color) { font_.setColor(color); }

void Canvas::setFontHeight(int height) {
    Font f = font_;
    f.setHeight(height);
    setFont(f);
}

void Canvas::setBrushColor(TColor color) {
    brushStyle_ = BrushStyle::Solid;
    if (color == brushColor_) return;
    brushColor_ = color;
    dropObject(dc_, savedBrush_, brushHandle_);
}

void Canvas::setBrushStyle(BrushStyle style) { brushStyle_ = style; }

void Canvas::setPenColor(TColor color) {
    if (color == penColor_) return;
    penColor_ = color;
    dropObject(dc_, savedPen_, penHandle_);
}

void Canvas::selectFont() {
    if (!fontHandle_) fontHandle_ = font_.createHandle();
    if (fontHandle_) selectInto(dc_, fontHandle_, savedFont_);
}

void Canvas::selectBrush() {
    if (brushStyle_ == BrushStyle::Clear) {
        selectInto(dc_, GetStockObject(NULL_BRUSH), savedBrush_);
        return;
    }
    if (!brushHandle_) brushHandle_ = CreateSolidBrush(colorToRGB(brushColor_));
    selectInto(dc_, brushHandle_, savedBrush_);
}

void Canvas::selectPen() {
    if (!penHandle_) penHandle_ = CreatePen(PS_SOLID, 1, colorToRGB(penColor_));
    selectInto(dc_, penHandle_, savedPen_);
}

void Canvas::fillRect(const RECT& rect) {
    if (brushStyle_ == BrushStyle::Clear) return;
    HBRUSH brush = CreateSolidBrush(colorToRGB(brushColor_));
    FillRect(dc_, &rect, brush);
    DeleteObject(brush);
}

void Canvas::rectangle(const RECT& rect) {
    selectPen();
    selectBrush();
    Rectangle(dc_, rect.left, rect.top, rect.right, rect.bottom);
}

void Canvas::moveTo(int x, int y) { MoveToEx(dc_, x, y, nullptr); }

void Canvas::lineTo(int x, int y) {
    selectPen();
    LineTo(dc_, x, y);
}

TColor Canvas::pixel(int x, int y) const { return GetPixel(dc_, x, y); }

void Canvas::setPixel(int x, int y, TColor color) { SetPixelV(dc_, x, y, colorToRGB(color)); }

void Canvas::prepareText() {
    selectFont();
    SetTextColor(dc_, colorToRGB(font_.color()));
    if (brushStyle_ == BrushStyle::Clear) {
        SetBkMode(dc_, TRANSPARENT);
    } else {
        SetBkMode(dc_, OPAQUE);
        SetBkColor(dc_, colorToRGB(brushColor_));
    }
}

void Canvas::drawText(std::string_view text, RECT rect, UINT flags) {
    prepareText();
    std::wstring wide = WideFromGbk(text);
    DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &rect, flags | DT_NOPREFIX);
}

void Canvas::textOut(int x, int y, std::string_view text) {
    prepareText();
    std::wstring wide = WideFromGbk(text);
    TextOutW(dc_, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

SIZE Canvas::textExtent(std::string_view text) {
    selectFont();
    std::wstring wide = WideFromGbk(text);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size;
}

void Canvas::draw(int x, int y, const Graphic& graphic) {
    if (graphic.empty()) return;
    graphic.draw(*this, RECT{x, y, x + graphic.width(), y + graphic.height()});
}

void Canvas::stretchDraw(const RECT& rect, const Graphic& graphic) {
    if (graphic.empty()) return;
    graphic.draw(*this, rect);
}

}  // namespace penta
