#pragma once
// TGameAnalyser: runs the analysis of a finished game on a worker thread of its own,
// so that the table stays responsive. The worker never touches a window: it posts
// kProgressMessage to the board's window after each position, keeps its result and
// posts kDoneMessage, whose thread takes the result with Take. Starting again,
// cancelling and destruction stop the worker and wait for it; a result of a stopped
// worker is never taken, nor its count of positions shown.

#include <windows.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "framework/WinControl.h"
#include "game/GameAnalysis.h"
#include "game/GobangView.h"

class TGameAnalyser : public penta::IGobangAnalyser {
public:
    // Posted to the board's window when a result waits; wParam is the ticket to take it with.
    static constexpr UINT kDoneMessage = WM_APP + 0x51;
    // Posted after each position: wParam the ticket, lParam the positions done (low
    // word) and the game's positions (high word).
    static constexpr UINT kProgressMessage = WM_APP + 0x52;

    explicit TGameAnalyser(penta::WinControl& board) : board_(board) {}
    ~TGameAnalyser() override { Cancel(); }
    TGameAnalyser(const TGameAnalyser&) = delete;
    TGameAnalyser& operator=(const TGameAnalyser&) = delete;

    void Start(const std::vector<penta::TCell>& stones, bool forbiddenRule) override;
    void Cancel() override;
    // The result announced by the done message with this ticket; nothing when that
    // analysis was cancelled or its result already taken.
    std::optional<penta::TGameAnalysis> Take(WPARAM ticket);
    // Whether a message with this ticket comes from the analysis started last and not
    // cancelled.
    bool Current(WPARAM ticket) const { return ticket == ticket_; }
    // Whether a worker thread exists that was not waited for yet.
    bool Running() const { return worker_.joinable(); }

private:
    void Run(std::vector<penta::TCell> stones, bool forbiddenRule, HWND target, WPARAM ticket);
    void Join();

    penta::WinControl& board_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::optional<penta::TGameAnalysis> result_; // guarded by mutex_
    // The ticket of the analysis started last; used on the board's thread only.
    WPARAM ticket_ = 0;
};
