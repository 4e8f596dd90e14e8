#pragma once
// A seated player's hands for pentahost's --autoplay: the computer's move picker decides,
// and the host does what a person at the table would do with it. It presses the board's
// Start button when the picker would get ready, and clicks the picked cell on the board
// when it is the seat's turn; the plug-in itself then sends the ready and the stone.
// Presses are posted to the board panel as mouse messages and repeated until the
// plug-in's own packet shows that one took.

#include "tools/hall/ComputerPlayer.h"
#include "tools/host/HostSession.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace penta::hall {

// Where a person presses on the board panel, in its client pixels.
struct BoardPresses {
    // The panel of the table window; nullptr before it shows.
    static HWND findPanel(HWND table);
    // The panel's layout: the big one in a panel taller than 600 pixels.
    static bool bigLayout(HWND panel);
    static POINT startButton(bool big);
    // A point whose press the board takes as the cell.
    static POINT cell(bool big, int x, int y);
};

class AutoPlayer {
public:
    // Plays one game at the picker's `level` as user `me`.
    AutoPlayer(UserId me, int level) : brain_(me, false, level) {}

    // A packet of the table server, once the plug-in has taken it.
    void observe(const Bytes& packet);
    // Presses what is due on the table window; `log` tells what the plug-in has sent.
    void act(HWND table, std::int64_t nowMs, const SessionLog& log);
    // Why the last press could not be made; empty while all is well.
    const std::string& problem() const { return problem_; }

private:
    void press(HWND panel, POINT at);

    ComputerPlayer brain_;
    // The press that is due: Start, or the cell of a stone. `sentBefore` counts the
    // plug-in's packets of its kind when it fell due: one more, and the press took.
    struct Due {
        bool start = false;
        int x = 0, y = 0;
        int sentBefore = -1;
    };
    std::optional<Due> due_;
    std::int64_t lastPressMs_ = -1;
    std::string problem_;
};

} // namespace penta::hall
