#include "window/GameAnalyser.h"

#include <system_error>
#include <utility>

using namespace penta;

void TGameAnalyser::Start(const std::vector<TCell>& stones, bool forbiddenRule) {
    Cancel();
    const HWND target = board_.handleAllocated() ? board_.handle() : nullptr;
    const WPARAM ticket = ++ticket_;
    cancel_ = false;
    try {
        worker_ = std::thread(&TGameAnalyser::Run, this, stones, forbiddenRule, target, ticket);
    } catch (const std::system_error&) {
        // No thread to be had: the analysis runs here, its result still comes by message.
        Run(stones, forbiddenRule, target, ticket);
    }
}

void TGameAnalyser::Run(std::vector<TCell> stones, bool forbiddenRule, HWND target, WPARAM ticket) {
    TGameAnalysis analysis;
    // A game has at most 226 positions: both counts fit a word.
    const TAnalysisProgress progress = [this, target, ticket](int done, int positions) {
        if (target && !cancel_)
            PostMessageW(target, kProgressMessage, ticket,
                         MAKELPARAM(static_cast<WORD>(done), static_cast<WORD>(positions)));
    };
    try {
        analysis = AnalyseGame(stones, forbiddenRule, &cancel_, kAnalysisLimits, &progress);
    } catch (...) {
        // Out of memory: told as an analysis that did not finish.
        analysis.Complete = false;
    }
    if (cancel_) return;
    {
        const std::lock_guard lock(mutex_);
        result_ = std::move(analysis);
    }
    if (target) PostMessageW(target, kDoneMessage, ticket, 0);
}

void TGameAnalyser::Join() {
    if (worker_.joinable()) worker_.join();
}

void TGameAnalyser::Cancel() {
    cancel_ = true;
    Join();
    // A done message already posted finds its ticket outdated.
    ++ticket_;
    const std::lock_guard lock(mutex_);
    result_.reset();
}

std::optional<TGameAnalysis> TGameAnalyser::Take(WPARAM ticket) {
    if (ticket != ticket_) return std::nullopt;
    // The worker posts after its last use of the result: it is about to end.
    Join();
    const std::lock_guard lock(mutex_);
    return std::exchange(result_, std::nullopt);
}
