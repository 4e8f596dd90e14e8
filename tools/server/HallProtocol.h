#pragma once
// The byte layouts the table server speaks with the plug-ins at its table: host packets,
// the user and score records, the game records and the table-state text.
//
// The server writes these numbers down itself instead of taking the plug-in's
// (contracts/PluginRecords.h, game/GameRecords.h): it stands for the other end of the
// wire, so a wrong number on either side fails the end-to-end tests instead of being
// shared by both ends. What it does share with the plug-in on purpose is what is not
// about the wire: the Renju judge and the byte reader.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace penta::hall {

using UserId = std::int64_t;
using Bytes = std::vector<std::uint8_t>;

// Packet types (byte 0).
enum PacketType : std::uint8_t {
    kTableMessage = 3,
    kSeatData = 4,
    kAcknowledgeParams = 7,
    kUserRight = 8,
    kUserList = 9,
    kUserEnter = 10,
    kLeaveTable = 11,
    kUserLeave = 12,
    kChangeSeat = 13,
    kUserSeat = 14,
    kGameScores = 16,
    kAdminKickRequest = 18,
    kUserStatus = 30,
    kChallenge = 52,
    kChallengeAnswer = 53,
};

// Sub-codes of table messages (byte 9 of packet 3).
enum SubCode : std::uint8_t {
    kSendUserData = 1,
    kPluginReady = 2,
    kReady = 3,
    kExpel = 4,
    kSafeBox = 5,
    kAskLeave = 6,
    kBecomeVip = 7,
    kVisitSpace = 8,
    kUserData = 17,
    kServerData = 18,
    kUserReady = 19,
    kLookPermission = 33,
    kGameStart = 49,
    kGameOver = 50,
    kSystemText = 65,
    kShout = 66,
    kChat = 67,
    kKindText = 73,
    kAdminText = 81,
    kLeaveSeat = 96,
    kMood = 112,
    kAdvice = 128,
    kAdminList = 145,
    kMuteList = 146,
    kExtraList = 147,
    kSpeakNotice = 148,
};

// Game record types (byte 0 of the user data).
enum RecordType : std::uint8_t {
    kStonePlaced = 2,
    kStone = 3,
    kResign = 6,
    kResult = 7,
    kDrawRequest = 8,
    kDrawAsked = 9,
    kUndoRequest = 16,
    kUndo = 17,
    kSwapRequest = 18,
    kSwapped = 19,
    kTip = 254,
    kTableParams = 255,
};

// Result types of record 7.
enum class ResultType : std::uint8_t {
    None = 0,
    Line = 1,
    Forbidden = 2,
    Draw = 3,
    BlackResigned = 4,
    WhiteResigned = 5,
    BlackTimeout = 6,
    WhiteTimeout = 7,
    Fled = 10,
};

// What the server knows of a user; the fields of the 198-byte user record it fills.
struct HallUser {
    UserId id = 0;
    std::string userName;
    std::string nickName;
    std::int32_t iconIndex = 0;
    std::int32_t faceNo = 0;
    std::int64_t money = 0;
    std::int64_t score = 0;
    std::int32_t wins = 0, losses = 0, draws = 0, escapes = 0, drops = 0;
    std::int32_t status = 0;
    std::uint8_t right = 0;
    std::uint8_t seat = 0;
    bool seated = false;
    bool watchOnly = false; // joined to watch: the server keeps him off the seats
    // The network address he came from; empty for a user in the server's own process.
    std::string address;
};

struct ScoreEntry {
    UserId id = 0;
    std::int64_t scoreChange = 0, score = 0, moneyChange = 0, money = 0;
};

// The fields of the table-state text, in the client's terms.
struct TableSnapshot {
    bool running = false;
    std::uint8_t stateCode = 9;
    bool ready[2] = {false, false};
    std::int32_t stepLimit = 0;
    bool forbiddenRule = true;
    bool swapRule = false;
    bool fifthChoiceRule = false;
    std::uint8_t blackSeat = 0;
    std::uint8_t seatToMove = 0;
    std::int32_t gameTime[2] = {0, 0};
    std::int32_t stepTime[2] = {0, 0};
    std::int32_t resultSeat = -1;
    std::uint8_t resultColor = 0;
    ResultType resultType = ResultType::None;
    std::uint8_t winKind = 0;
    std::uint8_t forbiddenKind = 0;
    bool drawAsked[2] = {false, false};
    bool undoAsked[2] = {false, false};
    std::vector<std::pair<int, int>> moves;
};

Bytes userRecord(const HallUser& user);
Bytes userListPacket(std::span<const HallUser> users);
Bytes userEnterPacket(const HallUser& user);
Bytes userLeavePacket(UserId id);
Bytes userSeatPacket(UserId id, std::uint8_t seat, bool seated);
Bytes userRightPacket(UserId id, std::uint8_t right);
Bytes userStatusPacket(UserId id, std::int32_t status);
Bytes scoresPacket(std::uint8_t kind, std::span<const ScoreEntry> entries);
Bytes challengePacket(std::span<const std::uint8_t, 16> challenge);
// Packet 3: from, sub-code, payload.
Bytes tableMessage(UserId from, std::uint8_t subCode, std::span<const std::uint8_t> payload = {});
Bytes userReadyPayload(UserId id);
// Whether a packet is a text nobody's game depends on: a chat line, a shout, a system or
// kind text, a mood.
bool isChatter(std::span<const std::uint8_t> packet);

Bytes stoneRecord(int seat, int number, int x, int y, std::uint8_t color);
Bytes seatRecord(RecordType type, int seat); // records 9 and 19
Bytes undoRecord(int seat, bool takeBack);
Bytes resultRecord(int seat, ResultType type, std::uint8_t winKind, std::uint8_t forbiddenKind);
// A player of the match roster that the table parameters carry: the hub names the
// result lines after it.
struct RosterPlayer {
    UserId id = 0;
    std::string name;
    std::int32_t gamesPlayed = 0;
};
Bytes tableParamsRecord(std::string_view scoreName, std::span<const RosterPlayer> roster = {});
std::string tableStateText(const TableSnapshot& state);

} // namespace penta::hall

namespace penta::hall {

// Packets a plug-in sends to its table (the computer opponent and the tests use them).
namespace client {
Bytes pluginReady(UserId me);
Bytes ready(UserId me);
Bytes chat(UserId me, std::string_view text);
Bytes leaveTable(UserId me);
Bytes changeSeat(std::uint8_t seat, bool seated);
Bytes gameRecord(UserId me, std::span<const std::uint8_t> record);
Bytes stone(UserId me, int seat, int number, int x, int y, std::uint8_t color);
Bytes request(UserId me, RecordType type, int seat); // records 6, 8, 16 and 18
} // namespace client

} // namespace penta::hall
