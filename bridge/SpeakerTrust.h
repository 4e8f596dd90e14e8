#pragma once
// Who may say what to the table. A table message (packet 3) carries its sender in From;
// the hub acts on it only when this table lets that sender say it, before the message
// reaches the game client or a panel. The hall (From 0) may say everything, and so may
// the own ID: a hall may answer a request under the asker's ID. The other packet kinds
// name no sender: only the hall sends them. docs/hosting.md gives the same table for
// halls.

#include "common/ByteReader.h"
#include "contracts/PluginRecords.h"

#include <cstdint>
#include <optional>
#include <span>

namespace penta {

// Who besides the hall and the own ID may send a message.
enum class Speaker : std::uint8_t {
    HallOnly,      // nobody else
    SeatHolder,    // the player who holds the seat the record names
    EitherPlayer,  // either seated player: a take-back carries the other side's consent
    NamedUser,     // the user the message is about
    Administrator, // an administrator at the table
    Anyone,        // any user
};

// One sub-code's sender. Game data (17) and expulsion notices (20) have rows of their
// own below, by record type and by kind.
struct SubCodeTrust {
    TableMessage SubCode;
    Speaker Who;
};
inline constexpr SubCodeTrust kSubCodeTrust[] = {
    {tmServerData, Speaker::HallOnly},   // the table state
    {tmUserReady, Speaker::NamedUser},   // Int64 UserID: that user is ready
    {tmSafeBoxReply, Speaker::HallOnly}, // the answer to the own request
    {tmLookPermission, Speaker::Anyone}, // a player lets the named watcher look
    {tmGameStart, Speaker::HallOnly},
    {tmGameOver, Speaker::HallOnly},
    {tmSystemText, Speaker::HallOnly},
    {tmShout, Speaker::Anyone}, // a broadcast, shown under its sender's name
    {tmChat, Speaker::Anyone},
    {tmKindText, Speaker::HallOnly},
    {tmAdminText, Speaker::Administrator},
    {tmMood, Speaker::Anyone},
    {tmAdminList, Speaker::HallOnly},
    {tmMuteList, Speaker::Anyone}, // From is the user whose mute changed
    {tmExtraList, Speaker::HallOnly},
};

// One game record's sender (sub-code 17). Record types not listed come from the hall.
struct RecordTrust {
    TGameRecordType Record;
    Speaker Who;
};
inline constexpr RecordTrust kRecordTrust[] = {
    {grRelayedStone, Speaker::SeatHolder},
    {grDrawAsked, Speaker::SeatHolder},
    {grUndo, Speaker::SeatHolder}, // a take-back (value other than 0): Speaker::EitherPlayer
    {grSwapped, Speaker::SeatHolder},
    {grResult, Speaker::HallOnly},
    {grTip, Speaker::HallOnly},
    {grTableParams, Speaker::HallOnly},
};

// What a message asks of its sender: who may say it, and about which seat or user.
struct Claim {
    Speaker Who = Speaker::HallOnly;
    std::uint32_t Seat = 0;  // SeatHolder and EitherPlayer
    std::int64_t UserID = 0; // NamedUser
};

// What the hub knows about the sender of a table message.
struct SenderStanding {
    std::int64_t From = 0;
    std::int64_t Me = 0;
    bool Administrator = false; // From is in the administrators' list
    int Seat = -1;              // the seat From holds at the table, -1 when watching
};

constexpr Speaker SpeakerOfSubCode(std::uint8_t subCode) {
    for (const SubCodeTrust& row : kSubCodeTrust)
        if (row.SubCode == subCode) return row.Who;
    return Speaker::HallOnly;
}

constexpr Speaker SpeakerOfRecord(std::uint8_t record) {
    for (const RecordTrust& row : kRecordTrust)
        if (row.Record == record) return row.Who;
    return Speaker::HallOnly;
}

// The claim of a game record: the seat a seat's record names (a stone's at bytes 1-4,
// every other record's at bytes 4-7) and, for an undo, whether it takes moves back.
inline Claim RecordClaim(std::span<const std::uint8_t> record) {
    ByteReader r(record);
    Claim claim{SpeakerOfRecord(r.u8())};
    if (claim.Who == Speaker::HallOnly) return claim;
    if (record[0] != grRelayedStone) r.skip(3);
    claim.Seat = r.u32();
    if (record[0] == grUndo && r.u8() != 0) claim.Who = Speaker::EitherPlayer;
    if (!r.ok()) claim.Who = Speaker::HallOnly; // too short to name a seat
    return claim;
}

// The claim of sub-code 20: Int64 RequesterID, Int64 TargetID, byte Kind. A refusal of the
// own request and an expulsion of the own user are the hall's to say.
inline Claim ExpelClaim(std::span<const std::uint8_t> payload, std::int64_t me) {
    ByteReader r(payload);
    r.i64();
    const std::int64_t target = r.i64();
    const std::uint8_t kind = r.u8();
    const bool aboutAnother = (kind == ekExpelled && target != me) || kind == ekVote;
    return {r.ok() && aboutAnother ? Speaker::Anyone : Speaker::HallOnly};
}

// What a table message asks of its sender, from its sub-code and payload.
inline Claim ClaimOf(std::uint8_t subCode, std::span<const std::uint8_t> payload, std::int64_t me) {
    switch (subCode) {
    case tmRemoteUserData: return RecordClaim(payload);
    case tmExpelEvent: return ExpelClaim(payload, me);
    default: break;
    }
    Claim claim{SpeakerOfSubCode(subCode)};
    if (claim.Who == Speaker::NamedUser) {
        ByteReader r(payload);
        claim.UserID = r.i64();
        if (!r.ok()) claim.Who = Speaker::HallOnly;
    }
    return claim;
}

constexpr bool MaySay(const Claim& claim, const SenderStanding& sender) {
    if (sender.From == 0 || sender.From == sender.Me) return true;
    switch (claim.Who) {
    case Speaker::HallOnly: return false;
    case Speaker::SeatHolder: return sender.Seat >= 0 && std::uint32_t(sender.Seat) == claim.Seat;
    case Speaker::EitherPlayer: return sender.Seat >= 0;
    case Speaker::NamedUser: return sender.From == claim.UserID;
    case Speaker::Administrator: return sender.Administrator;
    case Speaker::Anyone: return true;
    }
    return false;
}

} // namespace penta
