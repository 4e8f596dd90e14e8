#pragma once
// Packed records shared by the hub, the game client and the panels, and the
// packet type and sub-code numbers of the host protocol. All little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#pragma pack(push, 1)

// The user record of packets 9 and 10, of the hub's user lists and of the panels.
struct STRU_PLUGIN_USERINFO {
    std::uint8_t Seat;
    std::uint8_t Seated;
    std::int64_t UserID;
    char UserName[20];
    char NickName[20];
    // The network response interval of the earlier edition's 100-byte record (its user
    // menu shows it); the current edition's record has nothing the plug-in reads here.
    std::int32_t NetInterval;
    std::uint8_t Reserved1[25];
    std::int32_t IconIndex;
    std::int32_t FaceNo;
    std::uint8_t Reserved2[12];
    std::int64_t Money;
    std::int64_t Money2;
    std::uint8_t Reserved3[8];
    std::int64_t Score;
    std::int32_t Wins;
    std::int32_t Losses;
    std::int32_t Draws;
    std::int32_t Escapes;
    std::int32_t Drops;
    std::uint8_t VipLevel;
    std::uint8_t Reserved4[42];
    std::int32_t Status;
};

// The user record of packets 9 and 10 in the earlier edition: 100 bytes.
struct STRU_PLUGIN_USERINFO100 {
    std::int64_t UserID;
    char NickName[20];
    std::uint16_t FaceNo;
    std::int32_t NetInterval; // network response interval
    std::int64_t Score;
    std::uint8_t Seat;
    std::uint8_t Seated;
    std::int32_t Wins;
    std::int32_t Losses;
    std::int32_t Draws;
    std::int32_t Escapes;
    std::int64_t Money2;
    std::uint8_t Reserved[24];
    std::int64_t Money;
};

// One user's result of a finished game (packet 16).
struct TScoreResult {
    std::int64_t UserID;
    std::int64_t ScoreChange;
    std::int64_t Score;
    std::int64_t MoneyChange;
    std::int64_t Money;
};

// One entry of the match roster inside a table-parameter record.
struct TRosterEntry {
    std::int64_t UserID;
    char Name[20];
    std::int32_t Reserved1;
    std::uint8_t Out;
    std::int32_t GamesPlayed;
    std::uint8_t Reserved2[2];
    std::int32_t Reserved3[2];
    std::int64_t Reserved4[2];
};

// The table parameters the server sends to every table (record 255, offset 19).
struct TTableParams {
    std::int32_t RequiredGames;
    std::int32_t ScoreCounted;
    std::int32_t MoneyCounted;
    std::int32_t LeavePenalty1;
    std::int32_t LeavePenalty2;
    std::uint8_t Reserved1[12];
    std::int32_t MinPlayerCount;
    std::uint8_t Reserved2[4];
    std::uint8_t MatchMode;
    std::uint8_t HideInfo;
    std::uint8_t ChatForbidden;
    std::uint8_t Reserved3;
    std::uint8_t LeaveInGame;
    std::uint8_t Money2Name[42]; // ShortString[41]
    std::uint8_t MoneyName[21];  // ShortString[20]
    std::uint8_t ScoreName[20];  // ShortString[19]
    std::uint8_t Reserved4;
};

#pragma pack(pop)

static_assert(sizeof(STRU_PLUGIN_USERINFO) == 198);
static_assert(offsetof(STRU_PLUGIN_USERINFO, UserID) == 2);
static_assert(offsetof(STRU_PLUGIN_USERINFO, NickName) == 30);
static_assert(offsetof(STRU_PLUGIN_USERINFO, NetInterval) == 50);
static_assert(offsetof(STRU_PLUGIN_USERINFO, IconIndex) == 79);
static_assert(offsetof(STRU_PLUGIN_USERINFO, FaceNo) == 83);
static_assert(offsetof(STRU_PLUGIN_USERINFO, Money) == 99);
static_assert(offsetof(STRU_PLUGIN_USERINFO, Money2) == 107);
static_assert(offsetof(STRU_PLUGIN_USERINFO, Score) == 123);
static_assert(offsetof(STRU_PLUGIN_USERINFO, Wins) == 131);
static_assert(offsetof(STRU_PLUGIN_USERINFO, Drops) == 147);
static_assert(offsetof(STRU_PLUGIN_USERINFO, VipLevel) == 151);
static_assert(offsetof(STRU_PLUGIN_USERINFO, Status) == 194);
static_assert(sizeof(STRU_PLUGIN_USERINFO100) == 100);
static_assert(offsetof(STRU_PLUGIN_USERINFO100, FaceNo) == 28);
static_assert(offsetof(STRU_PLUGIN_USERINFO100, NetInterval) == 30);
static_assert(offsetof(STRU_PLUGIN_USERINFO100, Score) == 34);
static_assert(offsetof(STRU_PLUGIN_USERINFO100, Seat) == 42);
static_assert(offsetof(STRU_PLUGIN_USERINFO100, Wins) == 44);
static_assert(offsetof(STRU_PLUGIN_USERINFO100, Escapes) == 56);
static_assert(offsetof(STRU_PLUGIN_USERINFO100, Money2) == 60);
static_assert(offsetof(STRU_PLUGIN_USERINFO100, Money) == 92);
static_assert(sizeof(TScoreResult) == 40);
static_assert(sizeof(TRosterEntry) == 63);
static_assert(offsetof(TRosterEntry, Out) == 32);
static_assert(offsetof(TRosterEntry, GamesPlayed) == 33);
static_assert(sizeof(TTableParams) == 129);
static_assert(offsetof(TTableParams, MinPlayerCount) == 32);
static_assert(offsetof(TTableParams, MatchMode) == 40);
static_assert(offsetof(TTableParams, LeaveInGame) == 44);
static_assert(offsetof(TTableParams, Money2Name) == 45);
static_assert(offsetof(TTableParams, MoneyName) == 87);
static_assert(offsetof(TTableParams, ScoreName) == 108);

constexpr int kMaxScoreResults = 200;
constexpr int kMaxUserListCount = 200;
constexpr int kMaxRosterEntries = 200;
using TScoreResultArray = std::array<TScoreResult, kMaxScoreResults>;

namespace penta {

// Packet types (byte 0).
enum PacketType : std::uint8_t {
    ptTableMessage = 3,
    ptSeatEvent = 4,
    ptTableParamsAck = 7,
    ptUserRight = 8,
    ptUserList = 9,
    ptUserEnter = 10,
    ptLeaveTable = 11,
    ptUserLeave = 12,
    ptChangeSeat = 13,
    ptUserSeat = 14,
    ptGameResult = 16,
    ptAdminKickRequest = 18,
    ptAdminKick = 19,
    ptUserStatus = 30,
    ptTableText = 31,
    ptCheckChallenge = 51,
    ptAskChallenge = 52,
    ptChallengeAnswer = 53,
};

// Sub-codes of type 3 table messages (byte 9).
enum TableMessage : std::uint8_t {
    tmUserData = 1,
    tmPluginReady = 2,
    tmReady = 3,
    tmExpel = 4,
    tmSafeBox = 5,
    tmAskLeave = 6,
    tmBecomeVip = 7,
    tmVisitSpace = 8,
    tmRemoteUserData = 17,
    tmServerData = 18,
    tmUserReady = 19,
    tmExpelEvent = 20,
    tmSafeBoxReply = 21,
    tmLookPermission = 33,
    tmGameStart = 49,
    tmGameOver = 50,
    tmSystemText = 65,
    tmShout = 66,
    tmChat = 67,
    tmKindText = 73,
    tmAdminTextOut = 81,
    tmAdminText = 82,
    tmLeave = 96,
    tmMood = 112,
    tmAdvice = 128,
    tmAdminList = 145,
    tmMuteList = 146,
    tmExtraList = 147,
    tmSpeakNotice = 148,
};

// Game records (the first byte of the game data of sub-codes 1 and 17).
enum TGameRecordType : std::uint8_t {
    grStone = 2,         // sent: the client placed a stone or chose a fifth-move candidate
    grRelayedStone = 3,  // received: a stone of a seat
    grResign = 6,        // sent
    grResult = 7,        // received: game result
    grDrawRequest = 8,   // sent: draw request, or consent to the other side's
    grDrawAsked = 9,     // received: the seat asks for a draw
    grUndoRequest = 16,  // sent: undo request, or consent to the other side's
    grUndo = 17,         // received: undo request (value 0) or take back moves
    grSwap = 18,         // sent: colours swapped
    grSwapped = 19,      // received: the seat swapped colours
    grTip = 254,         // received: a tip for the dialog
    grTableParams = 255, // received: the table parameters
};

// Kinds of an expulsion (sub-codes 4 and 20).
enum TExpelKind : std::uint8_t {
    ekRequest = 0,  // sent: a player asks to expel a user; received: that request was refused
    ekVote = 1,     // a player asks the others to agree, or agrees
    ekExpelled = 2, // a user was expelled
};

// Size of the type 3 header: type, sender or target ID, sub-code.
constexpr std::size_t kTableMessageHeader = 10;
// Outgoing packets are built in a block of this size.
constexpr std::size_t kOutgoingBlockSize = 65537;
constexpr std::size_t kSafeBoxRequestSize = 61;
constexpr std::size_t kChallengeSize = 16;

// The text of a char[n] field up to its first zero byte.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
// The text of a ShortString[n] field; a length byte beyond the field is cut to it.
template <std::size_t N>
std::string ShortStringText(const std::uint8_t (&field)[N]) {
    std::size_t len = field[0] < N - 1 ? field[0] : N - 1;
    return std::string(reinterpret_cast<const char*>(field + 1), len);
}

// Copies a record out of raw bytes; the caller checked the size.
template <typename Record>
Record RecordFromBytes(std::span<const std::uint8_t> bytes) {
    Record r{};
    std::memcpy(&r, bytes.data(), bytes.size() < sizeof(Record) ? bytes.size() : sizeof(Record));
    return r;
}

} // namespace penta
