#pragma once
// A 24-bit top-down device-independent bitmap with direct pixel access, a row
// table and its own memory context, with brightness and grey effects on selected
// colour channels (bits: 4 blue, 2 green, 1 red).

#include <windows.h>

#include <cstdint>
#include <vector>

#include "framework/Graphics.h"

class TIrisBitmap : public penta::Graphic {
public:
    TIrisBitmap() { Allocate(0, 0); }
    ~TIrisBitmap() override { FreeBits(); }
    TIrisBitmap(const TIrisBitmap&) = delete;
    TIrisBitmap& operator=(const TIrisBitmap&) = delete;

    int width() const override { return Width; }
    int height() const override { return Height; }
    bool empty() const override { return !Allocated; }
    // A one-to-one copy to the rectangle's top-left corner, the rectangle's size wide.
    void draw(penta::Canvas& canvas, const RECT& rect) const override;

    void SetSize(int W, int H);
    void SetWidth(int W) { SetSize(W, Height); }
    void SetHeight(int H) { SetSize(Width, H); }
    void Clear() { SetSize(0, 0); }
    void Assign(const TIrisBitmap* source);
    void Assign(const penta::Bitmap& source) {
        FromBitmap(source);
        changed();
    }

    void Allocate(int W, int H);
    void FreeBits();
    // False when the size stays the same.
    bool Resize(int W, int H);
    void FromBitmap(const penta::Bitmap& bitmap);
    void ToBitmap(penta::Bitmap& bitmap) const;

    void Brightness(int Amount, int Channels);
    void Gray(int Channels);

    std::uint8_t* Row(int y) const { return Rows[y]; }

    int RowTail = 0;
    int RowSize = 0;
    int ImageSize = 0;
    std::vector<std::uint8_t*> Rows;
    std::uint8_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    HBITMAP DIB = nullptr;
    HDC DC = nullptr;
    BITMAPINFOHEADER Header{};
    bool Allocated = false;

private:
    HGDIOBJ savedBitmap_ = nullptr;
};
