#pragma once
// A font description; canvases make the GDI font from it when they draw.

#include <windows.h>

#include <functional>
#include <string>

#include "drawing/Colors.h"

namespace penta {

class Font {
public:
    Font() = default;
    Font(const Font& other)
        : name_(other.name_), height_(other.height_), color_(other.color_), bold_(other.bold_), italic_(other.italic_),
          underline_(other.underline_), charset_(other.charset_) {}
    Font& operator=(const Font& other); // copies the description and fires onChange

    // Face name in GBK.
    const std::string& name() const { return name_; }
    void setName(std::string name);
    // Negative: character height in pixels; positive: cell height.
    int height() const { return height_; }
    void setHeight(int height);
    // Size in points at 96 dots per inch.
    int size() const;
    void setSize(int points);
    TColor color() const { return color_; }
    void setColor(TColor color);
    bool bold() const { return bold_; }
    void setBold(bool bold);
    bool italic() const { return italic_; }
    void setItalic(bool italic);
    bool underline() const { return underline_; }
    void setUnderline(bool underline);
    BYTE charset() const { return charset_; }
    void setCharset(BYTE charset);

    bool sameFace(const Font& other) const;
    // A new GDI font; the caller deletes it.
    HFONT createHandle() const;
    // The same font under another face name and character set.
    HFONT createHandle(const std::wstring& face, BYTE charset) const;

    std::function<void()> onChange;

private:
    void changed() {
        if (onChange) onChange();
    }

    std::string name_ = "宋体";
    int height_ = -12;
    TColor color_ = clBlack;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    BYTE charset_ = GB2312_CHARSET;
};

} // namespace penta
