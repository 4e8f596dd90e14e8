#pragma once
// TTimeNumber: a clock of the board, minutes and seconds composed from a strip of
// eleven glyphs (0 to 9 and a colon) into a face that the control shows.

#include <windows.h>

#include <cstdint>

#include "framework/Control.h"
#include "framework/Graphics.h"

class TTimeNumber : public penta::GraphicControl {
public:
    explicit TTimeNumber(penta::Component* owner = nullptr);

    // Takes the bitmap resource ResName of Instance as the digit strip and sizes the
    // control to five glyphs; false (and nothing changed) when there is no such bitmap.
    bool LoadDigits(HINSTANCE Instance, const wchar_t* ResName);
    void SetValue(std::int32_t Seconds);
    std::int32_t Value() const { return Value_; }
    const penta::Bitmap& Face() const { return Face_; }

protected:
    void paint(penta::Canvas& canvas) override;

private:
    void Compose();

    penta::Bitmap Digits_;
    penta::Bitmap Face_;
    std::int32_t Value_ = 0;
};
