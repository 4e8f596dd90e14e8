#pragma once
// Layouts of the host packets: decoding of every inbound packet into a plain
// message (bounds-checked; a packet shorter than its layout or otherwise
// malformed decodes to nothing) and building of every outbound packet.

#include "contracts/PluginRecords.h"
#include "common/Edition.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace penta {

using Bytes = std::vector<std::uint8_t>;

namespace inbound {

// Type 4.
struct SeatEvent {
    std::uint8_t Kind;
    std::int64_t UserID;
    std::int32_t Value;
    std::span<const std::uint8_t> Data; // kind 2 only
};
// One line a packet, with its type or sub-code.
// clang-format off
struct UserRight { std::int64_t UserID; std::uint8_t Right; };             // type 8
struct UserList { std::vector<STRU_PLUGIN_USERINFO> Users; };             // type 9, at most 200
struct UserEnter { STRU_PLUGIN_USERINFO User; };                           // type 10
struct UserLeave { std::int64_t UserID; };                                 // type 12
struct UserSeat { std::int64_t UserID; std::uint8_t Seat, Seated, Changed; }; // type 14
struct GameResult { std::uint8_t Kind; std::vector<TScoreResult> Entries; }; // type 16, at most 200
struct AdminKick { std::uint8_t Kind; std::int64_t AdminID, TargetID; std::string Reason; }; // 19
struct UserStatus { std::int64_t UserID; std::int32_t Status; };           // type 30
struct TableText { std::int64_t From; std::string Text; };                 // type 31
struct Challenge { bool Check; std::array<std::uint8_t, kChallengeSize> Bytes; }; // 51, 52

// Type 3 sub-codes; From is the sender in bytes 1-8.
struct UserData { std::int64_t From; std::span<const std::uint8_t> Data; };    // 17
struct ServerData { std::int64_t From; std::span<const std::uint8_t> Data; };  // 18
struct UserReady { std::int64_t From; std::int64_t UserID; std::uint8_t Ready; }; // 19
struct Expel { std::int64_t From; std::int64_t RequesterID, TargetID; std::uint8_t Kind; std::string Reason; }; // 20
struct SafeBox { std::int64_t From; std::span<const std::uint8_t> Reply; };    // 21, at least 11 bytes
struct LookPermission { std::int64_t From; std::int64_t UserID; std::uint8_t Value; }; // 33
struct GameStart { std::int64_t From; };                                        // 49
struct GameOver { std::int64_t From; };                                         // 50
struct Text { std::int64_t From; std::uint8_t SubCode; std::string Value; };  // 65, 66, 67, 73, 145-147
struct AdminText { std::int64_t From; std::int64_t A; std::uint8_t Kind; std::string Value; }; // 82
struct Mood { std::int64_t From; std::int64_t AddresseeID, SenderID, Kind; std::string Value; }; // 112
// clang-format on

} // namespace inbound

using InboundPacket =
    std::variant<inbound::SeatEvent, inbound::UserRight, inbound::UserList, inbound::UserEnter, inbound::UserLeave,
                 inbound::UserSeat, inbound::GameResult, inbound::AdminKick, inbound::UserStatus, inbound::TableText,
                 inbound::Challenge, inbound::UserData, inbound::ServerData, inbound::UserReady, inbound::Expel,
                 inbound::SafeBox, inbound::LookPermission, inbound::GameStart, inbound::GameOver, inbound::Text,
                 inbound::AdminText, inbound::Mood>;

// The wire size of the user records in packets 9 and 10: 198 bytes, or 100 in the
// earlier edition.
enum class UserRecordSize : std::size_t { Current = 198, Earlier = 100 };
inline constexpr UserRecordSize kEditionUserRecordSize = UserRecordSize(edition::kUserRecordSize);

// The hub's user record from a 100-byte record: the fields that record has, the
// rest zero (the user name is the nickname, the status 0).
STRU_PLUGIN_USERINFO UserInfoFromRecord100(const STRU_PLUGIN_USERINFO100& rec);
// The 100-byte record of a hub record, as a hall of the earlier edition sends it.
STRU_PLUGIN_USERINFO100 Record100FromUserInfo(const STRU_PLUGIN_USERINFO& u);

// Decodes one inbound packet. Unknown types and sub-codes, packets shorter than
// their layout and text packets with no text give nothing. List counts are cut to
// 200 and to the whole entries present. Spans point into the packet. User records
// are read in the given wire size and always come out as hub records.
std::optional<InboundPacket> DecodePacket(std::span<const std::uint8_t> packet,
                                          UserRecordSize recordSize = kEditionUserRecordSize);

// Outbound packets; me is the own user ID.
namespace outbound {
Bytes TableMessage(std::int64_t id, std::uint8_t subCode, std::span<const std::uint8_t> payload = {});
Bytes TableText(std::int64_t me, std::uint8_t subCode, std::string_view text);
Bytes Expel(std::int64_t me, std::int64_t targetID, std::uint8_t kind, std::string_view reason);
Bytes UserIDMessage(std::int64_t me, std::uint8_t subCode, std::int64_t userID);
Bytes LookPermission(std::int64_t me, std::int64_t userID, std::uint8_t allow);
Bytes AdminText(std::int64_t me, std::string_view text);
Bytes Mood(std::int64_t me, std::int64_t addresseeID, std::int64_t senderID, std::int64_t kind, std::string_view text);
Bytes Advice(std::int64_t me, std::int64_t userID, std::string_view text, std::string_view sysInfo);
Bytes SeatData(std::int64_t me, std::int32_t seat, std::span<const std::uint8_t> data);
Bytes PlainID(std::uint8_t type, std::int64_t me);
Bytes ChangeSeat(std::uint8_t seat, std::uint8_t seated);
Bytes AdminKick(std::uint8_t kind, std::int64_t targetID, std::string_view reason);
Bytes ChallengeAnswer(std::span<const std::uint8_t> answer);
} // namespace outbound

} // namespace penta
