#pragma once
// TCustomPluginShare, the hub of an open table: the only object that talks to the
// host. It keeps the table's seats and owns the table's option file; the users, the
// folders and files and the chat lists it hands to its own THubUsers, THubPaths and
// THubChatLists. It turns host packets into calls on the game client and the panels
// and turns their requests into host packets. Platform services come through
// IPluginPlatform; the game client and the panels are reached only through
// their contracts (game/CustomPluginClient.h, contracts/PanelBases.h).

#include "bridge/HostRequest.h"
#include "bridge/HubChatLists.h"
#include "bridge/HubPaths.h"
#include "bridge/HubUsers.h"
#include "bridge/Packets.h"
#include "contracts/GameClient.h"
#include "contracts/PanelBases.h"
#include "contracts/PluginHub.h"
#include "contracts/PluginPlatform.h"
#include "contracts/PluginRecords.h"
#include "common/Edition.h"
#include "common/MD5.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct TLevelNode {
    std::int64_t Score = 0; // threshold
    std::string Name;
};

class TCustomPluginShare : public IGameHub, public IPanelHub {
public:
    using TNotifyEvent = std::function<void(TCustomPluginShare& sender)>;
    using TChatTextEvent =
        std::function<void(TCustomPluginShare& sender, std::int64_t aint64From, const std::string& astrText)>;
    using TCommandEvent = std::function<void(TCustomPluginShare& sender, int aiLen, const std::uint8_t* alpPackData)>;
    using TPluginUserEvent = std::function<void(TCustomPluginShare& sender, STRU_PLUGIN_USERINFO& alpUserInfo)>;

    // The platform must outlive the hub.
    explicit TCustomPluginShare(penta::IPluginPlatform& platform);
    virtual ~TCustomPluginShare();
    TCustomPluginShare(const TCustomPluginShare&) = delete;
    TCustomPluginShare& operator=(const TCustomPluginShare&) = delete;

    // Published events.
    TNotifyEvent OnInitialize, OnFinialize, OnSetInterface, OnUserList, OnScoreChange;
    TChatTextEvent OnChatText;
    TCommandEvent OnPrepCommand;
    TPluginUserEvent OnAddUser, OnDeleteUser;

    // Partner references (not owned). Setting one links the partner's Share to this hub.
    TCustomPluginUser* PluginUser() const { return PluginUser_; }
    TCustomPluginChat* PluginChat() const { return PluginChat_; }
    IGameClient* PluginClient() const { return PluginClient_; }
    TCustomPluginScore* PluginScore() const { return PluginScore_; }
    TCustomPluginAction* PluginAction() const { return PluginAction_; }
    TCustomPluginDialog* PluginDialog() const { return PluginDialog_; }
    TCustomPluginOption* PluginOption() const { return PluginOption_; }
    TCustomPluginEvents* PluginEvents() const { return PluginEvents_; }
    TCustomPluginAdvice* PluginAdvice() const { return PluginAdvice_; }
    TCustomPluginTip* PluginTip() const { return PluginTip_; }

    // A partner going away (called by the partner's destructor): clears the reference.
    void Notification(const void* partner);

    // ---- Virtual operations, in the order of the component's slots ----
    virtual void SetPluginUser(TCustomPluginUser* Value);
    virtual void SetPluginChat(TCustomPluginChat* Value);
    virtual void SetPluginClient(IGameClient* Value);
    virtual void SetPluginScore(TCustomPluginScore* Value);
    virtual void SetPluginAction(TCustomPluginAction* Value);
    virtual void SetPluginDialog(TCustomPluginDialog* Value);
    virtual void SetPluginOption(TCustomPluginOption* Value);
    virtual void SetPluginEvents(TCustomPluginEvents* Value);
    virtual void SetPluginAdvice(TCustomPluginAdvice* Value);
    virtual void SetPluginTip(TCustomPluginTip* Value);
    virtual void SetInterface(std::shared_ptr<penta::IHostRequest> Host);
    // The owner form's close query: CanClose is always false (the host closes the window).
    virtual void FormCloseQuery(bool& CanClose);

    virtual void DoSeatEvent0(std::int32_t Value, std::int64_t UserID);
    virtual void DoSeatEvent1(std::int32_t Value, std::int64_t UserID);
    virtual void DoSeatData(std::int32_t Value, std::span<const std::uint8_t> Data, std::int64_t UserID);
    virtual void DoUserData(std::span<const std::uint8_t> Data, std::int64_t From);
    virtual void DoServerData(std::span<const std::uint8_t> Data);
    virtual void DoUserReady(std::int64_t UserID, std::uint8_t Ready);
    virtual void DoLookPermission(std::uint8_t Value);
    virtual void DoMood(std::uint8_t Kind, const std::string& Text, std::int64_t AddresseeID, std::int64_t SenderID);
    virtual void DoGameStart();
    virtual void DoGameOver();
    virtual void DoSystemText(const std::string& Text);
    virtual void DoKindText(const std::string& Text);
    virtual void DoExpel(std::int64_t RequesterID, std::int64_t TargetID, std::uint8_t Kind, const std::string& Reason);
    virtual void DoAdminText(std::uint8_t Kind, const std::string& Text, std::int64_t A);
    virtual void DoUserRight(std::int64_t UserID, std::uint8_t Right);
    virtual void DoUserList(int Count, const STRU_PLUGIN_USERINFO* Records);
    virtual void DoUserEnter(const STRU_PLUGIN_USERINFO& Rec);
    virtual void DoUserLeave(std::int64_t UserID);
    virtual void DoUserSeat(std::int64_t UserID, std::uint8_t Seat, std::uint8_t Seated, std::uint8_t Changed);
    virtual void DoGameResult(std::uint8_t Kind, int Count, const TScoreResultArray& Entries);

    virtual void ShowEvent(const std::string& Text);
    virtual void ShowText(const std::string& Text, std::int64_t From);
    virtual void DoSafeBox(std::span<const std::uint8_t> Reply);
    virtual void DoUserStatus(std::int64_t UserID, std::int32_t Status);
    virtual void DoAdminKick(std::uint8_t Kind, const std::string& Reason, std::int64_t TargetID, std::int64_t AdminID);
    virtual void UserSitDown(const std::string& NickName, std::int32_t FaceNo, std::uint8_t Seat, std::int64_t UserID);
    virtual void UserStandUp(std::uint8_t Seat, std::int64_t UserID);
    virtual void DoUserChat(const std::string& Text, std::int64_t From);
    // A shout from a player shows under its sender's nickname unless it starts with it
    // already ("[name]:", as SendShout and the table server put it).
    virtual void DoShout(const std::string& Text, std::int64_t From);
    virtual void DoAdminList(const std::string& Text, std::int64_t From);
    virtual void DoExtraList(const std::string& Text, std::int64_t From);
    virtual void DoMuteList(const std::string& Text, std::int64_t From);

    // Opens the table (from the host's OpenTable). Value16 is accepted and not used.
    virtual void Initialize(const std::string& Title, const std::string& NickName, std::int64_t TableKey,
                            std::int64_t WindowHandle, std::int64_t UserID, std::uint16_t Value16);
    // Closes the table; a second call does nothing.
    virtual void Finalize();
    // A host packet: fires OnPrepCommand, stores it and has the main window dispatch it.
    virtual void PrepCommand(int aiLen, const std::uint8_t* alpPackData);

    virtual void ExpelPlayer(std::int64_t TargetID);
    virtual void SendExpel(std::uint8_t Kind, const std::string& Reason, std::int64_t TargetID);
    virtual void SendAdminText(const std::string& Text);
    virtual void ChangeSeat(std::uint8_t Seat, bool Seated);
    virtual void SendReady();
    virtual void SendUserData(std::span<const std::uint8_t> Data, std::int64_t ToUserID);
    virtual void SendSeatData(std::span<const std::uint8_t> Data);
    virtual void SubmitAdvice(const std::string& Text, const std::string& SysInfo, std::int64_t UserID);
    virtual void SendChatText(const std::string& Text);
    virtual void SendSafeBox(std::span<const std::uint8_t, penta::kSafeBoxRequestSize> Request);
#if !PENTA_EARLIER
    virtual void SendAskLeave(std::int64_t UserID);
    virtual void SendBecomeVip();
    virtual void SendVisitSpace(std::int64_t UserID);
#endif
    virtual void SendLookPermission(bool Allow, std::int64_t UserID);
    virtual void SendMood(std::uint8_t Kind, const std::string& Text, std::int64_t AddresseeID, std::int64_t SenderID);
    virtual void SendAdminKick(std::uint8_t Kind, const std::string& Reason, std::int64_t TargetID);
    virtual void AdminKickPlayer(std::uint8_t Kind, std::int64_t TargetID);

    virtual void ShowNotice(bool Flash, const std::string& Text);
    virtual void ShowActionEditor();
    virtual void ShowOptionPanel();
    virtual void AcceptOptions();
    virtual void ShowAdvicePanel();
    virtual void InsertChatText(const std::string& Text, int Mode);
    virtual void PlaySound(const std::string& FileName);
    virtual void PopupUserMenu(std::int64_t UserID);
    virtual void LoadOptions();
    virtual void SaveOptions();

    // ---- Non-virtual operations ----
    // Decodes and handles the stored packet (the main window's WM_PLUGINCOMMAND handler).
    void DispatchCommand();
    // Decodes and handles one packet directly (what DispatchCommand does with the stored one).
    void HandlePacket(std::span<const std::uint8_t> packet);

    void SendPluginReady();
    void SendLeave();
    int SendShout(const std::string& Text); // 0 when sent, 1 otherwise
    void SendSpeakNotice(std::int64_t UserID);
    void RequestUserLists(std::int64_t UserID);
    void AnswerChallenge(std::span<const std::uint8_t, penta::kChallengeSize> Challenge);
    // The answer the server expects for a check challenge; the check itself has no effect.
    std::optional<penta::MD5Digest> CheckChallenge(std::span<const std::uint8_t, penta::kChallengeSize> Challenge);
    void AcknowledgeTableParams();
    void Invite();
    void ShowHostText(int Len, const char* Text);
    void UpdateUser(const std::string& Name, std::uint16_t Value, std::int64_t UserID);
    void UserMenuClick(int Item);
    void ToggleBlock();
    // The administrator's mute command on the selected user (earlier edition's menu).
    void MuteMenuUser();
    void ShowTip(const std::string& Text);
    // Bars the chat panel's input.
    void ForbidChat();
    bool DialogFree();
    TDialogResult AskConfirmation(const std::string& Caption, const std::string& Text, int LifeSeconds);
    bool CanLeaveFreely();

    std::string GetMoneyName();
    std::string GetMoney2Name();
    std::string GetScoreName();
    bool NamesHidden();
    void SetChatMode(bool Flag);
    void SetUserPanelMode(bool Flag);
    void NotifyUserSelectChange();

    // Users and seats. Users who left are remembered (for the names of a game's results)
    // up to kLeftUsersMax, the oldest forgotten first.
    static constexpr std::size_t kLeftUsersMax = penta::THubUsers::kLeftMax;
    STRU_PLUGIN_USERINFO* FindUser(std::int64_t UserID) { return Users_.Find(UserID); }
    STRU_PLUGIN_USERINFO* FindLeftUser(std::int64_t UserID) { return Users_.FindLeft(UserID); }
    // Adds a present user and returns its record; moves a present user to those who left.
    STRU_PLUGIN_USERINFO* AddPresentUser(const STRU_PLUGIN_USERINFO& Rec) { return Users_.Add(Rec); }
    void RememberLeftUser(STRU_PLUGIN_USERINFO* Rec) { Users_.RememberLeft(Rec); }
    void GetUserInfo(STRU_PLUGIN_USERINFO& Rec, std::int64_t UserID);
    void ClearUsers() { Users_.Clear(); }
    void ClearSeat(std::uint8_t Seat);
    std::string GetDisplayName(std::int64_t UserID);
    // The nickname the table knows for a user, whether or not names are hidden: the user
    // record's, else the own one, else the game's roster; empty for a stranger.
    std::string KnownNickName(std::int64_t UserID);
    const penta::THubUsers::TRecords& Users() const { return Users_.Present(); }
    const penta::THubUsers::TRecords& LeftUsers() const { return Users_.Left(); }

    // Results, statistics and levels.
    struct TPlayerInfo {
        std::int64_t UserID = 0;
        char Name[20] = {};
        std::uint8_t Seat = 0;
    };
    TPlayerInfo GetPlayerInfo(std::int64_t UserID);
    std::string GetLevelName(std::int64_t Money, std::int64_t Score) const;
    static int TotalGames(const STRU_PLUGIN_USERINFO& Rec);
    static double WinRate(const STRU_PLUGIN_USERINFO& Rec);
    static double EscapeRate(const STRU_PLUGIN_USERINFO& Rec);
    static double DropRate(const STRU_PLUGIN_USERINFO& Rec);

    // Chat lists.
    bool IsBlocked(std::int64_t UserID) const { return ChatLists_.IsBlocked(UserID); }
    static bool IDInList(const std::string& List, std::int64_t UserID) {
        return penta::THubChatLists::IDInList(List, UserID);
    }
    std::string GetMoodText();

    // State.
    std::int32_t InterfaceLevel() const { return InterfaceLevel_; }
    std::int64_t TableKey() const { return TableKey_; }
    std::int64_t WindowHandle() const { return WindowHandle_; }
    const std::string& TableTitle() const { return TableTitle_; }
    const std::string& MyNickName() const { return MyNickName_; }
    std::int64_t MyUserID() const { return MyUserID_; }
    std::uint8_t MySeat() const { return MySeat_; }
    bool MySeated() const { return MySeated_; }
    std::uint8_t MyRight() const { return MyRight_; }
    const STRU_PLUGIN_USERINFO* MyRecord() const { return Users_.Mine(); }
    const std::string& ClassIDText() const { return ClassIDText_; }
    const std::string& GameName() const { return GameName_; }
    const std::string& GameCode() const { return GameCode_; }
    const std::string& GameKind() const { return GameKind_; }
    const std::string& HostDir() const { return Paths_.HostDir(); }
    const std::string& FaceSmallDir() const { return Paths_.FaceSmallDir(); }
    const std::string& FaceBigDir() const { return Paths_.FaceBigDir(); }
    // The single face folder of the earlier edition.
    const std::string& FaceDir() const { return Paths_.FaceDir(); }
    const std::string& PluginDir() const { return Paths_.PluginDir(); }
    const std::string& SoundDir() const { return Paths_.SoundDir(); }
    const std::string& ImageDir() const { return Paths_.ImageDir(); }
    void* HostImages() const { return HostImages_; }
    penta::IIniFile* OptionIni() const { return OptionIni_.get(); }
    const std::vector<TLevelNode>& Levels() const { return Levels_; }
    bool LevelRelateScore() const { return LevelRelateScore_; }
    bool HaveSound() const { return HaveSound_; }
    void SetHaveSound(bool v) { HaveSound_ = v; }
    bool NeedShout() const { return NeedShout_; }
    bool Finalized() const { return Finalized_; }
    bool Blocked() const { return Blocked_; }
    bool TableReady() const { return TableReady_; }
    void SetTableReady(bool v) { TableReady_ = v; }
    bool GameRunning() const { return GameRunning_; }
    void SetGameRunning(bool v) { GameRunning_ = v; }
    bool SoundEnabled() const { return SoundEnabled_; }
    void SetSoundEnabled(bool v) { SoundEnabled_ = v; }
    bool AllowPopup() const { return AllowPopup_; }
    void SetAllowPopup(bool v) { AllowPopup_ = v; }
    bool PrintGameLines() const { return PrintGameLines_; }
    void SetPrintGameLines(bool v) { PrintGameLines_ = v; }
    bool CloseQuerying() const { return CloseQuerying_; }
    std::uint8_t LookFlag() const { return LookFlag_; }
    const std::string& AdminIDs() const { return ChatLists_.AdminIDs(); }
    const std::string& ExtraIDs() const { return ChatLists_.ExtraIDs(); }
    const std::string& MutedIDs() const { return ChatLists_.MutedIDs(); }
    std::int64_t MenuUserID() const { return MenuUserID_; }
    const penta::TUserMenu& UserMenu() const { return UserMenu_; }
    penta::IPluginPlatform& Platform() const { return Platform_; }

protected:
    // Hands a packet to the host (nothing without one); a failure raises a PluginError.
    void SendPacket(std::int64_t TargetID, const penta::Bytes& Packet);
    // Runs the dialog; true on consent (1 or 6). A dialog must be linked.
    bool AskDialog(const std::string& Caption, std::uint8_t Mode, const std::string& Text, int LifeCount);

private:
    // User panel, chat panel, game client, score, action, dialog and option panels, in this order.
    template <typename F>
    void ForEachBroadcastPartner(F&& f);
    void Dispatch(const penta::InboundPacket& packet);
    // Whether the sender of a table message may say what it says (bridge/SpeakerTrust.h).
    bool SenderMaySay(std::span<const std::uint8_t> packet) const;
    // The text messages: system, shout, chat, kind text and the three ID lists.
    void DispatchText(const penta::inbound::Text& m);
    // Opening the table: the host's, the faces', the plug-in's, the sounds' and the
    // pictures' folders; the level table; a second copy of the table on this machine
    // (told, then the table closes).
    void ResolveFolders();
    void LoadLevels();
    void RefuseSecondCopy();
    void CheckHost(std::int32_t status, const char* request);
    // The chat text with an action template applied; templateFound tells whether the first
    // word has a template (the line is not expanded when the target's name holds a "<").
    std::string ExpandAction(const std::string& Text, bool& templateFound);
    std::string AnnounceName(const STRU_PLUGIN_USERINFO& Rec);
    std::string FilteredNickName(const STRU_PLUGIN_USERINFO& Rec);
    // Captions and switches of the user menu for the user of this record.
    void FillUserMenu(const STRU_PLUGIN_USERINFO& Rec);
    // The user a spectator watches (the one seated on its seat); empty for a player.
    std::string WatchedName(const STRU_PLUGIN_USERINFO& Rec);
    // Whether an own chat line or broadcast may be sent: always in the current edition;
    // in the earlier one not while muted, and only when the host's check allows it
    // (a refusal is shown as a notice).
    bool SubmitOwnText(const std::string& Text);

    penta::IPluginPlatform& Platform_;

    TCustomPluginUser* PluginUser_ = nullptr;
    TCustomPluginChat* PluginChat_ = nullptr;
    IGameClient* PluginClient_ = nullptr;
    TCustomPluginScore* PluginScore_ = nullptr;
    TCustomPluginAction* PluginAction_ = nullptr;
    TCustomPluginDialog* PluginDialog_ = nullptr;
    TCustomPluginOption* PluginOption_ = nullptr;
    TCustomPluginEvents* PluginEvents_ = nullptr;
    TCustomPluginAdvice* PluginAdvice_ = nullptr;
    TCustomPluginTip* PluginTip_ = nullptr;

    std::int32_t InterfaceLevel_ = 1;
    std::shared_ptr<penta::IHostRequest> HostIntf_;
    std::int32_t HostParam_ = 0;
    void* HostImages_ = nullptr;
    std::int64_t TableKey_ = 0;
    std::int64_t WindowHandle_ = 0;
    std::string TableTitle_, MyNickName_;
    std::int64_t MyUserID_ = 0;
    std::uint8_t MySeat_ = 0;
    bool MySeated_ = false;
    std::uint8_t MyRight_ = 0;
    std::string ClassIDText_;
    std::string GameName_, GameCode_, GameKind_;
    penta::THubPaths Paths_;
    std::unique_ptr<penta::IIniFile> OptionIni_;
    std::vector<TLevelNode> Levels_;
    bool LevelRelateScore_ = true;
    bool HaveSound_ = true, NeedShout_ = true;
    bool SoundEnabled_ = true, AllowPopup_ = true, PrintGameLines_ = true;
    bool Finalized_ = false, Blocked_ = false, GameRunning_ = false, TableReady_ = false;
    bool CloseQuerying_ = false;
    std::unique_ptr<penta::IMarkerWindow> MarkerForm_;
    std::string MarkerKey_;
    penta::THubUsers Users_;
    penta::THubChatLists ChatLists_;
    std::uint32_t LastBroadcastTick_ = 0;
    std::string LastBroadcastText_;
    std::uint8_t LookFlag_ = 0;
    int CommandLength_ = 0;
    const std::uint8_t* CommandData_ = nullptr;
    penta::TUserMenu UserMenu_;
    std::int64_t MenuUserID_ = 0;
};
