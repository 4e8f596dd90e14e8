#pragma once
// What the table relays of a user's texts: no longer and no more often than the plug-in
// itself sends them, so that a client of its own making cannot flood the table.
//
// The plug-in cuts a chat line to 200 bytes and may append the typed action word (an
// input of at most 200 characters, two bytes each in GBK); it sends one line per 2 s by
// the say button and another by the Enter key. A hall broadcast is "[nick]:" and at most
// 80 characters, one per 5 s. Moods go out when the user sits down and to each newcomer.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace penta::hall {

constexpr std::size_t kMaxChatBytes = 200 + 2 * 200;
// The nickname is the host's: room for 64 bytes of it.
constexpr std::size_t kMaxShoutBytes = 1 + 64 + 2 + 2 * 80;

// A token bucket: `burst` at once, then one every `intervalMs`.
class RateAllowance {
public:
    constexpr RateAllowance(int burst, std::int64_t intervalMs) : burst_(burst), intervalMs_(intervalMs) {}

    // Whether one more may go at `nowMs`; counts it when it may.
    bool take(std::int64_t nowMs) {
        if (!started_) {
            started_ = true;
            tokens_ = burst_;
            last_ = nowMs;
        }
        if (nowMs > last_) {
            std::int64_t earned = (nowMs - last_) / intervalMs_;
            if (earned > 0) {
                tokens_ = static_cast<int>(std::min<std::int64_t>(burst_, tokens_ + earned));
                last_ = tokens_ == burst_ ? nowMs : last_ + earned * intervalMs_;
            }
        }
        if (tokens_ == 0) return false;
        --tokens_;
        return true;
    }

private:
    int burst_;
    std::int64_t intervalMs_;
    int tokens_ = 0;
    std::int64_t last_ = 0;
    bool started_ = false;
};

// Per user: two chat lines per 2 s with one line of slack for the network's delays,
// broadcasts one per 4 s, moods one to each of a full table's newcomers at once and four
// per second after.
struct RateAllowances {
    RateAllowance chat{3, 1000};
    RateAllowance shout{2, 4000};
    RateAllowance mood{64, 250};
};

} // namespace penta::hall
