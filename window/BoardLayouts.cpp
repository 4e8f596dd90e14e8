#include "window/BoardLayouts.h"

#include "common/Edition.h"
#include "game/GobangPublic.h"

namespace penta {

namespace {

constexpr TBoardPanelLayout kBigLayout{
    42,
    80,
    true,
    18,
    {{95, 397}, {80, 514}, {118, 434}, {68, 355}, {130, 350}, {481, 475}, {110, 542}, {110, 562}},
    {{95, 97}, {80, 215}, {118, 172}, {68, 57}, {130, 52}, {481, 215}, {110, 242}, {110, 262}},
    {kBigStartButton.X, kBigStartButton.Y},
    {28, 9},
    {50, 620},
    {L"VIVUvAded_Big_BackGround01", L"VIVUVADED_BIG_BACKGROUND11"},
    L"VIVUvAded_Big_Mumber1",
    L"VIVUvAded_Big_ShowStep2",
    L"VIVUvAded_Big_NotShowStep1",
    {L"VIVUvAded_Big_Sblack", L"VIVUvAded_Big_Swhite"},
    -11};

// The middle layout has pictures of its own sizes: 25-pixel stones that fit its
// 26-pixel squares, a smaller digit strip and a smaller move-number switch.
constexpr TBoardPanelLayout kMiddleLayout{
    32,
    57,
    false,
    14,
    {{69, 320}, {65, 435}, {72, 364}, {41, 290}, {87, 282}, {450, 382}, {72, 460}, {72, 485}},
    {{69, 76}, {65, 190}, {72, 174}, {41, 45}, {87, 37}, {450, 193}, {72, 219}, {72, 239}},
    {kMiddleStartButton.X, kMiddleStartButton.Y},
    {6, 4},
    {18, 510},
    {L"VIVUvAded_Middle_BackGround01", L"VIVUVADED_MIDDLE_BACKGROUND11"},
    L"VIVUvAded_Middle_Mumber1",
    L"VIVUvAded_Middle_ShowStep2",
    L"VIVUvAded_Middle_NotShowStep1",
    {L"VIVUvAded_Middle_Sblack", L"VIVUvAded_Middle_Swhite"},
    -9};

// The earlier edition's big layout: the start button, the button gaps, the name labels
// and the clocks sit a little higher and closer.
constexpr TBoardPanelLayout kEarlierBigLayout{
    42,
    80,
    true,
    18,
    {{95, 397}, {80, 506}, {118, 434}, {68, 355}, {130, 350}, {481, 475}, {106, 531}, {106, 553}},
    {{95, 97}, {80, 214}, {118, 172}, {68, 57}, {130, 52}, {481, 215}, {106, 236}, {106, 257}},
    {kEarlierBigStartButton.X, kEarlierBigStartButton.Y},
    {21, 7},
    {50, 620},
    {L"VIVUvAded_Big_BackGround01", L"VIVUVADED_BIG_BACKGROUND11"},
    L"VIVUvAded_Big_Mumber1",
    L"VIVUvAded_Big_ShowStep2",
    L"VIVUvAded_Big_NotShowStep1",
    {L"VIVUvAded_Big_Sblack", L"VIVUvAded_Big_Swhite"},
    -11};

} // namespace

const TBoardPanelLayout& BoardPanelLayout(bool big) {
    if (!big) return kMiddleLayout;
    return penta::edition::kEarlier ? kEarlierBigLayout : kBigLayout;
}

} // namespace penta
