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
// A broadcast's text after its "[nick]:" head.
constexpr std::size_t kMaxShoutTextBytes = 2 * 80;
// The nickname of a user at this table: the 20 bytes of the user record.
constexpr std::size_t kMaxNickBytes = 20;
// A broadcast as the table relays it, its sender's head included.
constexpr std::size_t kMaxShoutBytes = 1 + kMaxNickBytes + 2 + kMaxShoutTextBytes;

// A token bucket: `burst` at once, then one every `intervalMs`.
class RateAllowance {
public:
    constexpr RateAllowance(int burst, std::int64_t intervalMs) : burst_(burst), intervalMs_(intervalMs) {}

    // Whether one more may go at `nowMs`; counts it when it may.
    bool take(std::int64_t nowMs) {
        if (!available(nowMs)) return false;
        --tokens_;
        return true;
    }
    // Whether one more may go at `nowMs`, without counting it.
    bool available(std::int64_t nowMs) {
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
        return tokens_ > 0;
    }

private:
    int burst_;
    std::int64_t intervalMs_;
    int tokens_ = 0;
    std::int64_t last_ = 0;
    bool started_ = false;
};

// Per user, and once more per address for all its users together: two chat lines per
// 2 s with one line of slack for the network's delays, broadcasts one per 4 s, moods one
// to each of a full table's newcomers at once and four per second after, and a few seat
// changes (each one plays a sound and loads a face on every screen), then one per 2 s.
struct RateAllowances {
    RateAllowance chat{3, 1000};
    RateAllowance shout{2, 4000};
    RateAllowance mood{64, 250};
    RateAllowance seat{4, 2000};
};

} // namespace penta::hall
