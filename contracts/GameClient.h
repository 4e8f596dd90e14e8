#pragma once
// IGameClient: what the hub needs of the game client of a table. The hub turns host
// packets into these calls and reads the client's table parameters, roster and amount
// names through them. The game-client base (game/CustomPluginClient.h) implements it.

#include "common/Edition.h"
#include "contracts/PluginRecords.h"

#include <cstdint>
#include <span>
#include <string>

class IGameHub;

class IGameClient {
public:
    IGameClient() = default;
    virtual ~IGameClient() = default;
    IGameClient(const IGameClient&) = delete;
    IGameClient& operator=(const IGameClient&) = delete;

    // The hub; set by the hub's PluginClient setter, not owned.
    IGameHub* Share = nullptr;

    // ---- Questions the hub asks ----
    virtual void GetAnswerSuffix(std::string& Text) = 0;
    virtual void GetCheckSuffix(std::string& Text) = 0;
    virtual bool ShowResultLines() = 0;
    virtual bool AllowFreeLeave() = 0;
#if !PENTA_EARLIER
    virtual bool AllowAskLeave() = 0;
#endif

    // ---- Table events ----
    virtual void SeatEvent0(std::int32_t Value, std::int64_t UserID) = 0;
    virtual void SeatEvent1(std::int32_t Value, std::int64_t UserID) = 0;
    virtual void SeatData(std::int32_t Value, std::span<const std::uint8_t> Data, std::int64_t UserID) = 0;
    virtual void UserData(std::span<const std::uint8_t> Data, std::int64_t FromUserID) = 0;
    virtual void UserReady(std::uint8_t Seat) = 0;
    virtual void LookPermission(std::uint8_t Value) = 0;
    virtual void GameStart() = 0;
    virtual void GameOver() = 0;
    virtual void AddChatText(const std::string& Text, std::int64_t From) = 0;
    virtual void SafeBoxResult(std::span<const std::uint8_t> Reply, const std::string& Text) = 0;
    virtual void SystemText(const std::string& Text) = 0;
    virtual void ExpelEvent(std::uint8_t Kind, const std::string& Reason, std::int64_t TargetID,
                            std::int64_t RequesterID) = 0;
    // A and B are the low and high halves of the message's 64-bit value.
    virtual void AdminText(std::uint8_t Kind, const std::string& Text, std::int32_t A, std::int32_t B) = 0;
    virtual void UserRightChanged(std::uint8_t Right, std::int64_t UserID) = 0;
    virtual void AddUserList(int Count, const STRU_PLUGIN_USERINFO* Users) = 0;
    virtual void AddUser(const STRU_PLUGIN_USERINFO& User) = 0;
    virtual void DeleteUser(std::int64_t UserID) = 0;
    virtual void UserSeatChanged(std::uint8_t Seat, bool Seated, bool Changed, std::int64_t UserID) = 0;
    virtual void GameScoreResult(std::uint8_t Kind, int Count, const TScoreResultArray& Results) = 0;
    virtual void UserStatusChanged(std::int32_t Status, std::int64_t UserID) = 0;
    virtual void AdminKickEvent(std::uint8_t Kind, const std::string& Reason, std::int64_t TargetID,
                                std::int64_t AdminID) = 0;
    virtual void ServerData(std::span<const std::uint8_t> Data) = 0;
    virtual void UserSitDown(const std::string& NickName, std::int32_t FaceNo, std::uint8_t Seat,
                             std::int64_t UserID) = 0;
    virtual void UserStandUp(std::uint8_t Seat, std::int64_t UserID) = 0;
    virtual void OptionsAccepted() = 0;

    // ---- Life of the table ----
    virtual void Initialize() = 0;
    virtual void Finalize() = 0;
    virtual void LoadOptions() = 0;
    virtual void SaveOptions() = 0;

    // ---- Table parameters, match roster and amount names ----
    virtual const TTableParams& CurrentTableParams() const = 0;
    virtual void GetMoneyName(std::string& Text) const = 0;
    virtual void GetMoney2Name(std::string& Text) const = 0;
    virtual void GetScoreName(std::string& Text) const = 0;
    virtual void FindRosterEntry(TRosterEntry& Entry, std::int64_t UserID) const = 0;
    virtual void GetRosterName(std::string& Text, std::int64_t UserID) const = 0;
    virtual int GetGamesPlayed(std::int64_t UserID) const = 0;
    virtual int GetRequiredGames() const = 0;
    virtual bool MayLeaveMatch(std::int64_t UserID) const = 0;
};
