#pragma once
// TCustomPluginClient, the base of the game client of a table: the operations
// the hub calls when table events arrive, the requests the client forwards to
// the hub (nothing happens while no hub is linked), the table parameters and the
// match roster. A concrete game derives from it and overrides what it handles.

#include "bridge/PluginRecords.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TCustomPluginShare;

// Game record types handled by the base.
enum TBaseRecordType : std::uint8_t {
    rtTip = 254,
    rtTableParams = 255,
};

class TCustomPluginClient {
public:
    TCustomPluginClient() = default;
    virtual ~TCustomPluginClient();
    TCustomPluginClient(const TCustomPluginClient&) = delete;
    TCustomPluginClient& operator=(const TCustomPluginClient&) = delete;

    // The hub; set by the hub's PluginClient setter, not owned.
    TCustomPluginShare* Share = nullptr;

    // ---- Virtual operations, in slot order ----
    virtual void GetAnswerSuffix(std::string& Text);
    virtual void GetCheckSuffix(std::string& Text);
    virtual bool ShowResultLines();
    virtual bool AllowFreeLeave();
    virtual bool AllowAskLeave();
    virtual void GetFacePath(std::string& Path) = 0;
    virtual void SeatEvent0(std::int32_t Value, std::int64_t UserID);
    virtual void SeatEvent1(std::int32_t Value, std::int64_t UserID);
    virtual void SeatData(std::int32_t Value, std::span<const std::uint8_t> Data, std::int64_t UserID);
    // Game data from a user: the base handles tips (254) and table parameters (255).
    virtual void UserData(std::span<const std::uint8_t> Data, std::int64_t FromUserID);
    virtual void UserReady(std::uint8_t Seat);
    virtual void LookPermission(std::uint8_t Value);
    virtual void GameStart();
    virtual void GameOver();
    virtual void AddChatText(const std::string& Text, std::int64_t From);
    virtual void SafeBoxResult(std::span<const std::uint8_t> Reply, const std::string& Text);
    virtual void SystemText(const std::string& Text);
    virtual void ExpelEvent(std::uint8_t Kind, const std::string& Reason, std::int64_t TargetID,
                            std::int64_t RequesterID);
    // A and B are the low and high halves of the message's 64-bit value.
    virtual void AdminText(std::uint8_t Kind, const std::string& Text, std::int32_t A, std::int32_t B);
    virtual void UserRightChanged(std::uint8_t Right, std::int64_t UserID);
    virtual void AddUserList(int Count, const STRU_PLUGIN_USERINFO* Users);
    virtual void AddUser(const STRU_PLUGIN_USERINFO& User);
    virtual void DeleteUser(std::int64_t UserID);
    virtual void UserSeatChanged(std::uint8_t Seat, bool Seated, bool Changed, std::int64_t UserID);
    virtual void GameScoreResult(std::uint8_t Kind, int Count, const TScoreResultArray& Results);
    virtual void UserStatusChanged(std::int32_t Status, std::int64_t UserID);
    virtual void AdminKickEvent(std::uint8_t Kind, const std::string& Reason, std::int64_t TargetID,
                                std::int64_t AdminID);
    virtual void ServerData(std::span<const std::uint8_t> Data);
    virtual void UserSitDown(const std::string& NickName, std::int32_t FaceNo, std::uint8_t Seat,
                             std::int64_t UserID);
    virtual void UserStandUp(std::uint8_t Seat, std::int64_t UserID);
    virtual void SendPluginReady();
    virtual void ChangeSeat(std::uint8_t Seat, bool Seated);
    virtual void SendReady();
    virtual void SendUserData(std::span<const std::uint8_t> Data, std::int64_t ToUserID);
    virtual void SendSeatData(std::span<const std::uint8_t> Data);
    virtual void SendChatText(const std::string& Text);
    virtual void SendSafeBox(std::span<const std::uint8_t, 61> Request);
    virtual void SendLookPermission(bool Allow, std::int64_t UserID);
    virtual void ShowActionEditor();
    virtual void ShowOptionPanel();
    virtual void OptionsAccepted();
    virtual void InsertChatText(const std::string& Text, int Insert);
    virtual void ShowNotice(bool Flash, const std::string& Text);
    virtual void PlaySound(const std::string& FileName);
    virtual void PopupUserMenu(std::int64_t UserID);
    virtual void Initialize();
    virtual void Finalize();
    virtual void LoadOptions();
    virtual void SaveOptions();

    // ---- Non-virtual operations (neutral values without a hub) ----
    bool IsGameRunning() const;
    void SetGameRunning(bool Value);
    std::int64_t GetMyUserID() const;
    std::uint8_t GetMySeat() const;
    bool IsSeated() const;
    void GetMoneyName(std::string& Text) const;
    void GetMoney2Name(std::string& Text) const;
    void GetScoreName(std::string& Text) const;
    void FindRosterEntry(TRosterEntry& Entry, std::int64_t UserID) const;
    void GetRosterName(std::string& Text, std::int64_t UserID) const;
    int GetGamesPlayed(std::int64_t UserID) const;
    int CountActivePlayers() const;
    int GetRequiredGames() const;
    bool MayLeaveMatch(std::int64_t UserID) const;
    int MinPlayerCount() const { return TableParams.MinPlayerCount; }

    // The five table values of the last table-parameter record (nothing reads them).
    std::int32_t TableValues[4] = {};
    std::uint8_t TableValue5 = 0;
    TTableParams TableParams{};
    std::vector<TRosterEntry> Roster;

protected:
    const TRosterEntry* RosterEntry(std::int64_t UserID) const;
    void ApplyTableParams(std::span<const std::uint8_t> Data);
};
