/*
 * Holds a font description and turns it into GDI fonts on request. Each setter returns early when
 * the value is equal, and otherwise fires `onChange` once. Assignment copies the description
 * without the listener, then fires once. Handles are built from a `LOGFONTW`, and the caller owns
 * and deletes them.
 */
#include "framework/Font.h"

#include "framework/GbkText.h"

namespace penta {

Font& Font::operator=(const Font& other) {
    if (this == &other) return *this;
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    bold_ = other.bold_;
    italic_ = other.italic_;
    underline_ = other.underline_;
    charset_ = other.charset_;
    // `onChange` fires even when the copied values equal the old ones. The listener itself is not
    // copied, so each object keeps its own.
    changed();
    return *this;
}

void Font::setName(std::string name) {
    if (name == name_) return;
    name_ = std::move(name);
    changed();
}

void Font::setHeight(int height) {
    if (height == height_) return;
    height_ = height;
    changed();
}

// Points come from pixel height at 96 dots per inch, rounded by `MulDiv`. The default height of
// -12 gives -(-864/96) = 9 points, and `setSize(9)` gives -MulDiv(9, 96, 72) = -12 back.
int Font::size() const { return -MulDiv(height_, 72, 96); }

void Font::setSize(int points) { setHeight(-MulDiv(points, 96, 72)); }

void Font::setColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    changed();
}

void Font::setBold(bool bold) {
    if (bold == bold_) return;
    bold_ = bold;
    changed();
}

void Font::setItalic(bool italic) {
    if (italic == italic_) return;
    italic_ = italic;
    changed();
}

void Font::setUnderline(bool underline) {
    if (underline == underline_) return;
    underline_ = underline;
    changed();
}

void Font::setCharset(BYTE charset) {
    if (charset == charset_) return;
    charset_ = charset;
    changed();
}

bool Font::sameFace(const Font& o) const {
    // Colour is left out of the comparison because it is not part of the GDI font.
    return name_ == o.name_ && height_ == o.height_ && bold_ == o.bold_ && italic_ == o.italic_ &&
           underline_ == o.underline_ && charset_ == o.charset_;
}

HFONT Font::createHandle() const { return createHandle(WideFromGbk(name_), charset_); }

HFONT Font::createHandle(const std::wstring& face, BYTE charset) const {
    LOGFONTW lf{};
    lf.lfHeight = height_;
    lf.lfWeight = bold_ ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic_;
    lf.lfUnderline = underline_;
    lf.lfCharSet = charset;
    lf.lfQuality = DEFAULT_QUALITY;
    // Face names longer than `LF_FACESIZE` - 1 characters are cut, and the result is always
    // null-terminated.
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    return CreateFontIndirectW(&lf);
}

} // namespace penta
