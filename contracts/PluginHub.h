#pragma once
// The hub as its partners see it. The game client reaches the hub only through
// IGameHub and the panel contracts only through IPanelHub: each holds the operations
// that side uses, and neither hands out another partner. The hub of the table
// (bridge/CustomPluginShare.h) implements both.

#include "contracts/PanelBases.h"
#include "contracts/PluginPlatform.h"
#include "contracts/PluginRecords.h"

#include <cstdint>
#include <span>
#include <string>

// What both sides ask of the hub: the own seat and the users.
class IHubPartnerServices {
public:
    virtual ~IHubPartnerServices() = default;

    // A partner going away (called by the partner's destructor): the hub forgets it.
    virtual void Notification(const void* partner) = 0;

    virtual std::int64_t MyUserID() const = 0;
    virtual std::uint8_t MySeat() const = 0;
    virtual bool MySeated() const = 0;
    virtual STRU_PLUGIN_USERINFO* FindUser(std::int64_t UserID) = 0;
    virtual std::string GetDisplayName(std::int64_t UserID) = 0;
    // The nickname the table knows for a user, whether or not names are hidden; empty for a stranger.
    virtual std::string KnownNickName(std::int64_t UserID) = 0;
    virtual std::string GetLevelName(std::int64_t Money, std::int64_t Score) const = 0;
    virtual penta::IIniFile* OptionIni() const = 0;
    virtual penta::IPluginPlatform& Platform() const = 0;

    virtual void SendLookPermission(bool Allow, std::int64_t UserID) = 0;
    virtual void SendChatText(const std::string& Text) = 0;
    virtual void InsertChatText(const std::string& Text, int Mode) = 0;
    virtual void ShowNotice(bool Flash, const std::string& Text) = 0;
    virtual void ShowActionEditor() = 0;
    virtual void PlaySound(const std::string& FileName) = 0;
    virtual void PopupUserMenu(std::int64_t UserID) = 0;
};

// The hub as the game client uses it.
class IGameHub : public virtual IHubPartnerServices {
public:
    virtual bool GameRunning() const = 0;
    virtual void SetGameRunning(bool v) = 0;
    virtual bool TableReady() const = 0;
    virtual void SetTableReady(bool v) = 0;
    virtual bool NamesHidden() = 0;
    virtual const std::string& ClassIDText() const = 0;
    virtual const std::string& PluginDir() const = 0;
    virtual const std::string& FaceBigDir() const = 0;
    // The single face folder of the earlier edition.
    virtual const std::string& FaceDir() const = 0;

    // What the table parameters switch.
    virtual void SetUserPanelMode(bool Flag) = 0;
    virtual void SetChatMode(bool Flag) = 0;
    virtual void SetAllowPopup(bool v) = 0;
    // Forbids the chat panel's input (a table of a match without chat).
    virtual void ForbidChat() = 0;
    virtual void AcknowledgeTableParams() = 0;
    virtual void NotifyUserSelectChange() = 0;

    // Requests to the host.
    virtual void SendPluginReady() = 0;
    virtual void ChangeSeat(std::uint8_t Seat, bool Seated) = 0;
    virtual void SendReady() = 0;
    virtual void SendUserData(std::span<const std::uint8_t> Data, std::int64_t ToUserID) = 0;
    virtual void SendSeatData(std::span<const std::uint8_t> Data) = 0;
    virtual void SendSafeBox(std::span<const std::uint8_t, penta::kSafeBoxRequestSize> Request) = 0;

    // What the table shows.
    virtual void ShowOptionPanel() = 0;
    virtual void ShowTip(const std::string& Text) = 0;
    virtual void DoKindText(const std::string& Text) = 0;
    // Whether the table's confirmation dialog is free for a question.
    virtual bool DialogFree() = 0;
    // Asks a yes/no question in the confirmation dialog; without one the question
    // counts as refused (drTimeout).
    virtual TDialogResult AskConfirmation(const std::string& Caption, const std::string& Text, int LifeSeconds) = 0;
};

// The hub as the panels use it.
class IPanelHub : public virtual IHubPartnerServices {
public:
    virtual void AcceptOptions() = 0;
    virtual void SubmitAdvice(const std::string& Text, const std::string& SysInfo, std::int64_t UserID) = 0;
    virtual int SendShout(const std::string& Text) = 0; // 0 when sent, 1 otherwise
    virtual const std::string& AdminIDs() const = 0;
    virtual const std::string& MutedIDs() const = 0;
    // The table's confirmation dialog (the advice panel asks through it).
    virtual TCustomPluginDialog* PluginDialog() const = 0;
};
