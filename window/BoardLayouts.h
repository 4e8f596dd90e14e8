#pragma once
// The layouts of the board panel: where the seats' pictures, labels and clocks, the
// game buttons and the move-number switch go around the board, and the pictures each
// layout uses. The big layout (and the earlier edition's big layout) for the 1024 x 768
// window, the middle layout for the 800 x 600 one.

#include <windows.h>

namespace penta {

// Where one seat's pieces go, in panel pixels.
struct TSeatPlaces {
    POINT avatar, name, hint, colour, result, ready, gameClock, stepClock;
};

// Positions of everything around the board, in panel pixels.
struct TBoardPanelLayout {
    int avatarSize;
    int nameWidth;
    bool nameBold;
    int hintPoints;
    TSeatPlaces own, other;
    POINT start;
    SIZE gaps;
    POINT stepSwitch;
    const wchar_t* backgrounds[2]; // by background type
    const wchar_t* digits;
    const wchar_t* stepOn;
    const wchar_t* stepOff;
    const wchar_t* stones[2];
    int numberFontHeight;
};

// The layout of the big or the middle board, as the edition has it.
const TBoardPanelLayout& BoardPanelLayout(bool big);

} // namespace penta
