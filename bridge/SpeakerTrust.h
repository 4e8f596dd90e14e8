#pragma once
// Who may say what to the table. A table message (packet 3) carries its sender in From;
// the hub acts on a sub-code only when this table lets that sender say it, before the
// message reaches the game client or a panel. The other packet kinds name no sender:
// only the hall sends them.

#include <cstdint>
#include <span>

namespace penta {

enum class Speaker : std::uint8_t {
    Hall,          // From 0: the hall or the table server itself
    HallOrSelf,    // also the own user (the hall's answer to the own request)
    Administrator, // also an administrator at the table
    Anyone,        // any player
};

struct SpeakerRule {
    std::uint8_t SubCode;
    Speaker Who;
};

// Game records (tips, table parameters, results) and the table state come from the hall
// only, but for a seat's own moves and requests (below); the ID lists from the hall or as answers to the own requests, the mute
// list also from an administrator. Sub-codes not listed are taken from the hall only.
inline constexpr SpeakerRule kSpeakerRules[] = {
    {17, Speaker::Hall},          {18, Speaker::Hall},           {19, Speaker::Anyone},
    {20, Speaker::Anyone},        {21, Speaker::Anyone},         {33, Speaker::Anyone},
    {49, Speaker::Anyone},        {50, Speaker::Anyone},         {65, Speaker::Anyone},
    {66, Speaker::Anyone},        {67, Speaker::Anyone},         {73, Speaker::Anyone},
    {82, Speaker::Anyone},        {112, Speaker::Anyone},        {145, Speaker::HallOrSelf},
    {146, Speaker::Administrator}, {147, Speaker::HallOrSelf},
};

constexpr Speaker SpeakerOf(std::uint8_t subCode) {
    for (const SpeakerRule& rule : kSpeakerRules)
        if (rule.SubCode == subCode) return rule.Who;
    return Speaker::Hall;
}

// What the hub knows about the sender of a table message.
struct SenderStanding {
    std::int64_t From = 0;
    std::int64_t Me = 0;
    bool Administrator = false; // From is in the administrators' list
    int Seat = -1;              // the seat From holds at the table, -1 when watching
};

constexpr bool MaySay(std::uint8_t subCode, const SenderStanding& sender) {
    if (sender.From == 0) return true;
    switch (SpeakerOf(subCode)) {
    case Speaker::Hall: return false;
    case Speaker::HallOrSelf: return sender.From == sender.Me;
    case Speaker::Administrator: return sender.From == sender.Me || sender.Administrator;
    case Speaker::Anyone: return true;
    }
    return false;
}

// A seat's own moves and requests (stone 3, draw 9, undo 17, swap 19) may reach the
// table under the ID of the player who made them; they are taken from a player only for
// the seat that player holds. Every other game record (results, tips, table parameters)
// comes from the hall alone.
inline bool MayRecord(std::span<const std::uint8_t> record, const SenderStanding& sender) {
    if (sender.From == 0) return true;
    if (record.empty() || sender.Seat < 0) return false;
    std::size_t seatAt = 0;
    switch (record[0]) {
    case 3: seatAt = 1; break;
    case 9:
    case 17:
    case 19: seatAt = 4; break;
    default: return false;
    }
    if (record.size() < seatAt + 4) return false;
    const std::uint32_t seat = record[seatAt] | record[seatAt + 1] << 8 | record[seatAt + 2] << 16 |
                               static_cast<std::uint32_t>(record[seatAt + 3]) << 24;
    return seat == static_cast<std::uint32_t>(sender.Seat);
}

} // namespace penta
