#pragma once
// TCompanionLink: the board's link to a companion window. The companion registers by
// sending its window handle in decimal (WM_COPYDATA) and leaves with "Close"; the game
// sends it its texts the same way, from the board's window.

#include <windows.h>

#include <string>

#include "framework/WinControl.h"
#include "game/GobangView.h"

class TCompanionLink : public penta::IGobangCompanion {
public:
    // The board's window sends the texts.
    explicit TCompanionLink(penta::WinControl& board) : board_(board) {}

    // Handles one message of the companion window: its handle in decimal registers it,
    // "Close" unregisters it; anything else is ignored. False when not accepted.
    bool Message(const COPYDATASTRUCT& data);
    HWND Window() const { return window_; }
    // Asks a registered companion window to close: the table is going.
    void CloseCompanion();

    bool IsRegistered() const override { return window_ != nullptr; }
    void Send(const std::string& text) override;

private:
    penta::WinControl& board_;
    HWND window_ = nullptr;
};
