#pragma once
// TCustomPluginClient, the base of the game client of a table: the operations
// the hub calls when table events arrive (IGameClient), the requests the client
// forwards to the hub (nothing happens while no hub is linked), the table parameters
// and the match roster. A concrete game derives from it and overrides what it handles.

#include "common/Edition.h"
#include "contracts/GameClient.h"
#include "contracts/PluginRecords.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TCustomPluginClient : public IGameClient {
public:
    TCustomPluginClient() = default;
    virtual ~TCustomPluginClient();
    TCustomPluginClient(const TCustomPluginClient&) = delete;
    TCustomPluginClient& operator=(const TCustomPluginClient&) = delete;

    // ---- Virtual operations, in slot order ----
    void GetAnswerSuffix(std::string& Text) override;
    void GetCheckSuffix(std::string& Text) override;
    bool ShowResultLines() override;
    bool AllowFreeLeave() override;
#if !PENTA_EARLIER
    bool AllowAskLeave() override;
    virtual void GetFacePath(std::string& Path) = 0;
#else
    // The hub's single face folder (not a virtual operation in this edition).
    void GetFacePath(std::string& Path);
#endif
    void SeatEvent0(std::int32_t Value, std::int64_t UserID) override;
    void SeatEvent1(std::int32_t Value, std::int64_t UserID) override;
    void SeatData(std::int32_t Value, std::span<const std::uint8_t> Data, std::int64_t UserID) override;
    // Game data from a user: the base handles tips (254) and table parameters (255).
    void UserData(std::span<const std::uint8_t> Data, std::int64_t FromUserID) override;
    void UserReady(std::uint8_t Seat) override;
    void LookPermission(std::uint8_t Value) override;
    void GameStart() override;
    void GameOver() override;
    void AddChatText(const std::string& Text, std::int64_t From) override;
    void SafeBoxResult(std::span<const std::uint8_t> Reply, const std::string& Text) override;
    void SystemText(const std::string& Text) override;
    void ExpelEvent(std::uint8_t Kind, const std::string& Reason, std::int64_t TargetID,
                    std::int64_t RequesterID) override;
    // A and B are the low and high halves of the message's 64-bit value.
    void AdminText(std::uint8_t Kind, const std::string& Text, std::int32_t A, std::int32_t B) override;
    void UserRightChanged(std::uint8_t Right, std::int64_t UserID) override;
    void AddUserList(int Count, const STRU_PLUGIN_USERINFO* Users) override;
    void AddUser(const STRU_PLUGIN_USERINFO& User) override;
    void DeleteUser(std::int64_t UserID) override;
    void UserSeatChanged(std::uint8_t Seat, bool Seated, bool Changed, std::int64_t UserID) override;
    void GameScoreResult(std::uint8_t Kind, int Count, const TScoreResultArray& Results) override;
    void UserStatusChanged(std::int32_t Status, std::int64_t UserID) override;
    void AdminKickEvent(std::uint8_t Kind, const std::string& Reason, std::int64_t TargetID,
                        std::int64_t AdminID) override;
    void ServerData(std::span<const std::uint8_t> Data) override;
    void UserSitDown(const std::string& NickName, std::int32_t FaceNo, std::uint8_t Seat, std::int64_t UserID) override;
    void UserStandUp(std::uint8_t Seat, std::int64_t UserID) override;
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
    void OptionsAccepted() override;
    virtual void InsertChatText(const std::string& Text, int Insert);
    virtual void ShowNotice(bool Flash, const std::string& Text);
    virtual void PlaySound(const std::string& FileName);
    virtual void PopupUserMenu(std::int64_t UserID);
    void Initialize() override;
    void Finalize() override;
    void LoadOptions() override;
    void SaveOptions() override;

    // ---- Table state, roster and amount names (neutral values without a hub) ----
    bool IsGameRunning() const;
    void SetGameRunning(bool Value);
    std::int64_t GetMyUserID() const;
    std::uint8_t GetMySeat() const;
    bool IsSeated() const;
    void GetMoneyName(std::string& Text) const override;
    void GetMoney2Name(std::string& Text) const override;
    void GetScoreName(std::string& Text) const override;
    void FindRosterEntry(TRosterEntry& Entry, std::int64_t UserID) const override;
    void GetRosterName(std::string& Text, std::int64_t UserID) const override;
    int GetGamesPlayed(std::int64_t UserID) const override;
    int CountActivePlayers() const;
    int GetRequiredGames() const override;
    bool MayLeaveMatch(std::int64_t UserID) const override;
    int MinPlayerCount() const { return TableParams.MinPlayerCount; }
    const TTableParams& CurrentTableParams() const override { return TableParams; }

    // The five table values of the last table-parameter record (nothing reads them).
    std::int32_t TableValues[4] = {};
    std::uint8_t TableValue5 = 0;
    TTableParams TableParams{};
    std::vector<TRosterEntry> Roster;

protected:
    const TRosterEntry* RosterEntry(std::int64_t UserID) const;
    void ApplyTableParams(std::span<const std::uint8_t> Data);
};
