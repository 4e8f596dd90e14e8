#pragma once
// A thin wrapper over a device context: a pen, a brush and a font that are made
// when first needed and released (and the context's own objects put back) when
// the canvas goes away. Texts are GBK and drawn with the W functions.

#include <windows.h>

#include <string_view>
#include <vector>

#include "drawing/Colors.h"
#include "framework/Font.h"

namespace penta {

class Graphic;

enum class BrushStyle { Solid, Clear };

// The RGB value of a colour; system colours become their current value.
COLORREF colorToRGB(TColor color);

class Canvas {
public:
    explicit Canvas(HDC dc); // the context is not owned
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC handle() const { return dc_; }

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    void setFontColor(TColor color);
    void setFontHeight(int height);

    TColor brushColor() const { return brushColor_; }
    void setBrushColor(TColor color);
    BrushStyle brushStyle() const { return brushStyle_; }
    void setBrushStyle(BrushStyle style);
    TColor penColor() const { return penColor_; }
    void setPenColor(TColor color);

    void fillRect(const RECT& rect);
    // Outline with the pen, filled with the brush unless the brush is clear.
    void rectangle(const RECT& rect);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    TColor pixel(int x, int y) const;
    void setPixel(int x, int y, TColor color);

    // DrawText flags (DT_*); the font colour, background only with a solid brush.
    void drawText(std::string_view text, RECT rect, UINT flags);
    void textOut(int x, int y, std::string_view text);
    SIZE textExtent(std::string_view text);
    int textWidth(std::string_view text) { return textExtent(text).cx; }

    void draw(int x, int y, const Graphic& graphic);
    void stretchDraw(const RECT& rect, const Graphic& graphic);

private:
    void selectFont();
    // The canvas font, or when it lacks glyphs of the text, a font of the same size
    // and weight that has them: a face the system maps to a font without, say, Latin
    // letters must not draw a name as a row of boxes.
    void selectFontFor(std::wstring_view text);
    void selectBrush();
    void selectPen();
    void prepareText();

    HDC dc_;
    Font font_;
    TColor brushColor_ = clWhite;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    TColor penColor_ = clBlack;
    HFONT fontHandle_ = nullptr;
    HFONT fallbackHandle_ = nullptr; // stands in for fontHandle_ for texts it lacks
    HBRUSH brushHandle_ = nullptr;
    HPEN penHandle_ = nullptr;
    HGDIOBJ savedFont_ = nullptr;
    HGDIOBJ savedBrush_ = nullptr;
    HGDIOBJ savedPen_ = nullptr;
};

} // namespace penta
