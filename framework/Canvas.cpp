/*
 * Wraps a device context whose pen, brush and font objects are created lazily from the stored
 * settings, selected just before each drawing call, and dropped when the matching setting changes.
 * The context's own object of each kind is remembered on first selection and put back before ours
 * is deleted, on a change and in the destructor. Text calls convert GBK input to UTF-16 and may
 * swap in a fallback font that covers more of the text's glyphs.
 */
#include "framework/Canvas.h"

#include "framework/GbkText.h"
#include "framework/Graphics.h"

namespace penta {

COLORREF colorToRGB(TColor color) {
    // A system colour's low byte is the GetSysColor index; other colours lose their top byte.
    if (isSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0x00FFFFFF;
}

Canvas::Canvas(HDC dc) : dc_(dc) {}

Canvas::~Canvas() {
    // The saved originals are restored first so that none of our objects is still selected when it
    // is deleted.
    if (savedFont_) SelectObject(dc_, savedFont_);
    if (savedBrush_) SelectObject(dc_, savedBrush_);
    if (savedPen_) SelectObject(dc_, savedPen_);
    if (fontHandle_) DeleteObject(fontHandle_);
    if (fallbackHandle_) DeleteObject(fallbackHandle_);
    if (brushHandle_) DeleteObject(brushHandle_);
    if (penHandle_) DeleteObject(penHandle_);
}

// Selects `object`, remembering the context's own object the first time.
static void selectInto(HDC dc, HGDIOBJ object, HGDIOBJ& saved) {
    HGDIOBJ old = SelectObject(dc, object);
    // Only the first old object is kept; later selections return our own objects, which must not
    // be taken for the context's.
    if (!saved) saved = old;
}

// Puts the context's own object back and deletes ours.
static void dropObject(HDC dc, HGDIOBJ saved, auto& handle) {
    if (!handle) return;
    // Restoring the original deselects the handle so it can be deleted.
    SelectObject(dc, saved);
    DeleteObject(handle);
    handle = nullptr;
}

void Canvas::setFont(const Font& font) {
    bool same = font_.sameFace(font);
    font_ = font;
    // When the face differs, both the main and fallback handles are dropped so the next text call
    // builds them from the new font; a colour change alone keeps them.
    if (!same) {
        dropObject(dc_, savedFont_, fontHandle_);
        dropObject(dc_, savedFont_, fallbackHandle_);
    }
}

void Canvas::setFontColor(TColor color) { font_.setColor(color); }

void Canvas::setFontHeight(int height) {
    Font f = font_;
    f.setHeight(height);
    setFont(f);
}

void Canvas::setBrushColor(TColor color) {
    // Setting a colour also makes the brush solid again, even when the colour is unchanged.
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

namespace {

// How many characters of the text the selected font has no glyph for.
int missingGlyphs(HDC dc, std::wstring_view text) {
    if (text.empty()) return 0;
    // Counts glyphs marked 0xFFFF by GGI_MARK_NONEXISTING_GLYPHS, skipping control characters
    // below space; a failed query counts as nothing missing.
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc, text.data(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
        GDI_ERROR)
        return 0;
    int missing = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (glyphs[i] == 0xFFFF && text[i] >= L' ') ++missing;
    return missing;
}

int CALLBACK addFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM list) {
    auto& faces = *reinterpret_cast<std::vector<std::wstring>*>(list);
    const std::wstring face = font->lfFaceName;
    // Keeps only TrueType faces, skips vertical faces starting with '@', ignores duplicates and
    // stops adding after 24; returning 1 keeps the enumeration going.
    if ((type & TRUETYPE_FONTTYPE) && !face.empty() && face[0] != L'@' && faces.size() < 24) {
        bool known = false;
        for (const std::wstring& f : faces) known = known || f == face;
        if (!known) faces.push_back(face);
    }
    return 1;
}

// Faces to try when a font lacks glyphs, once per process: the system's own choice
// for no face at all, the message font, then the TrueType families that declare
// Chinese characters (they usually carry Latin letters too).
const std::vector<std::wstring>& fallbackFaces() {
    static const std::vector<std::wstring> faces = [] {
        // The empty face comes first so the system's own mapping is tried before any named face.
        std::vector<std::wstring> list{L""};
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            list.push_back(metrics.lfMessageFont.lfFaceName);
        HDC screen = GetDC(nullptr);
        LOGFONTW wanted{};
        // With an empty face name, the enumeration lists every family that declares this charset.
        wanted.lfCharSet = GB2312_CHARSET;
        EnumFontFamiliesExW(screen, &wanted, addFamily, reinterpret_cast<LPARAM>(&list), 0);
        ReleaseDC(nullptr, screen);
        return list;
    }();
    return faces;
}

} // namespace

void Canvas::selectFontFor(std::wstring_view text) {
    selectFont();
    // Nothing more is done when the main font could not be created or already has every glyph.
    if (!fontHandle_ || missingGlyphs(dc_, text) == 0) return;
    // A fallback kept from an earlier text is tried first; if it misses glyphs of this text it is
    // deselected, deleted and the search starts again.
    if (fallbackHandle_) {
        SelectObject(dc_, fallbackHandle_);
        if (missingGlyphs(dc_, text) == 0) return;
        SelectObject(dc_, fontHandle_);
        DeleteObject(fallbackHandle_);
        fallbackHandle_ = nullptr;
    }
    // fewest starts at the main font's count, so a candidate is kept only when it strictly
    // improves on the best so far; the main font is reselected after each test so a rejected
    // candidate can be deleted.
    int fewest = missingGlyphs(dc_, text);
    for (const std::wstring& face : fallbackFaces()) {
        HFONT candidate = font_.createHandle(face, DEFAULT_CHARSET);
        if (!candidate) continue;
        SelectObject(dc_, candidate);
        const int missing = missingGlyphs(dc_, text);
        SelectObject(dc_, fontHandle_);
        if (missing >= fewest) {
            DeleteObject(candidate);
            continue;
        }
        if (fallbackHandle_) DeleteObject(fallbackHandle_);
        fallbackHandle_ = candidate;
        fewest = missing;
        if (missing == 0) break;
    }
    // When no candidate did better, the main font stays selected.
    if (fallbackHandle_) SelectObject(dc_, fallbackHandle_);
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
    // Uses a temporary brush, leaving the selected brush untouched.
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
    // The text colour is applied on every call because setFontColor does not drop the font handle.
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
    selectFontFor(wide);
    // DT_NOPREFIX is always added so an '&' in the text is drawn as written.
    DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &rect, flags | DT_NOPREFIX);
}

void Canvas::textOut(int x, int y, std::string_view text) {
    prepareText();
    std::wstring wide = WideFromGbk(text);
    selectFontFor(wide);
    TextOutW(dc_, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

SIZE Canvas::textExtent(std::string_view text) {
    std::wstring wide = WideFromGbk(text);
    // Measuring needs only the font, so colours and background mode are not set.
    selectFontFor(wide);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size;
}

void Canvas::draw(int x, int y, const Graphic& graphic) {
    // An empty graphic is skipped; otherwise it is drawn at its own size with its top-left corner
    // at (x, y).
    if (graphic.empty()) return;
    graphic.draw(*this, RECT{x, y, x + graphic.width(), y + graphic.height()});
}

void Canvas::stretchDraw(const RECT& rect, const Graphic& graphic) {
    if (graphic.empty()) return;
    graphic.draw(*this, rect);
}

} // namespace penta
