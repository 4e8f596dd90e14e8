#pragma once
// Contracts between the hub and the panels of the table window. The hub calls a
// panel only through these operations; a panel reaches the hub only through its
// forwarding operations, which do nothing while no hub is linked (Share empty).
// The concrete panels derive from their skinned window class and from one of
// these contracts, and implement the few window operations declared pure here.

#include "contracts/PluginRecords.h"

#include <cstdint>
#include <string>
#include <vector>

class IPanelHub;

// What every panel contract holds: the link to the hub.
class TCustomPluginPanel {
public:
    TCustomPluginPanel() = default;
    virtual ~TCustomPluginPanel(); // unlinks the panel from its hub
    TCustomPluginPanel(const TCustomPluginPanel&) = delete;
    TCustomPluginPanel& operator=(const TCustomPluginPanel&) = delete;

    // The hub; set by the hub's property setter, not owned.
    IPanelHub* Share = nullptr;
};

class TCustomPluginUser : public TCustomPluginPanel {
public:
    bool CanLook = false;  // spectators may watch my seat
    bool HideInfo = false; // the room hides other users' data

    virtual void SetCanLook(bool Value);
    virtual void SetHideInfo(bool Value);
    virtual std::int64_t GetSelectedUserID();
    virtual void SelectUser(std::int64_t UserID);
    virtual void UserRightChanged(std::uint8_t Right, std::int64_t UserID);
    virtual void AddUserList(int Count, const STRU_PLUGIN_USERINFO* Records);
    // Base: grants a newcomer at the own seat permission to watch (see ApplyWatchRule).
    virtual void AddUser(const STRU_PLUGIN_USERINFO& User);
    virtual void DeleteUser(std::int64_t UserID);
    virtual void UserSeatChanged(std::uint8_t Seat, bool Seated, bool Changed, std::int64_t UserID);
    virtual void GameScoreResult(std::uint8_t Kind, int Count, const TScoreResultArray& Results);
    virtual void UserStatusChanged(std::int32_t Status, std::int64_t UserID);
    virtual void AdminListChanged(const std::string& IDList, std::int64_t UserID);
    virtual void ExtraListChanged(const std::string& IDList, std::int64_t UserID);
    virtual void SendLookPermission(bool Allow, std::int64_t UserID);
    virtual void InsertChatText(const std::string& Text, int Insert);
    virtual void AddScoreDeltas(std::uint8_t Kind, int Count, const TScoreResultArray& Deltas);
    virtual void NotifySelectChange();
    virtual void PlaySound(const std::string& FileName);
    virtual void PopupUserMenu(std::int64_t UserID);
    virtual void Initialize();
    virtual void Finalize();
    virtual void LoadOptions();
    virtual void SaveOptions();

    std::string GetLevelName(std::int64_t Money, std::int64_t Score) const;

protected:
    // Sends look permission for UserID when CanLook is on, the own user is seated
    // and Seat is the own seat.
    void ApplyWatchRule(std::uint8_t Seat, std::int64_t UserID);
};

class TCustomPluginChat : public TCustomPluginPanel {
public:
    bool ChatForbidden = false;

    virtual void SetChatForbidden(bool Value);
    virtual void AddChatText(const std::string& Text, std::int64_t From);
    virtual void SendChatText(const std::string& Text);
    virtual void ShowActionEditor();
    virtual void InsertInputText(const std::string& Text, bool Insert);
    virtual void Initialize();
    virtual void Finalize();
    virtual void LoadOptions();
    virtual void SaveOptions();
};

class TCustomPluginScore : public TCustomPluginPanel {
public:
    virtual void GameScoreResult(std::uint8_t Kind, int Count, const TScoreResultArray& Results);
    virtual void Initialize();
    virtual void Finalize();
    virtual void LoadOptions();
    virtual void SaveOptions();
    // Window operation: hides the panel (the hub hides it when a game starts).
    virtual void HidePanel() = 0;
};

class TCustomPluginAction : public TCustomPluginPanel {
public:
    // Window operation: shows the panel and gives it the focus if it can take it.
    virtual void ShowPanel() = 0;
    virtual void InsertChatText(const std::string& Text, int Insert);
    virtual void Initialize();
    virtual void Finalize();
    virtual void LoadOptions();
    virtual void SaveOptions();
};

class TCustomPluginOption : public TCustomPluginPanel {
public:
    virtual void ShowPanel() = 0;
    virtual void AcceptOptions();
    virtual void Initialize();
    virtual void Finalize();
    virtual void LoadOptions();
    virtual void SaveOptions();
};

class TCustomPluginEvents : public TCustomPluginPanel {
public:
    // Window operation: shows the panel with a system message beginning "@$".
    virtual void ShowEvents(const std::string& Text) = 0;
    virtual void Reserved1();
    virtual void Reserved2();
};

class TCustomPluginAdvice : public TCustomPluginPanel {
public:
    virtual void ShowPanel() = 0;
    // Sends the text with the system-information text through the hub, then hides the panel.
    virtual void SubmitAdvice(const std::string& Text, std::int64_t UserID);
    virtual void Reserved1();
    virtual void Reserved2();

protected:
    virtual void HidePanel() = 0;
    virtual std::string GetSystemInfoText() = 0;
};

class TCustomPluginTip : public TCustomPluginPanel {
public:
    virtual void Reserved1();
    virtual void Reserved2();
};

// Dialog results.
enum TDialogResult : int {
    drTimeout = 0, // the countdown ran out, or the application is ending
    drOK = 1,
    drCancel = 2,
    drClosed = 3,
    drYes = 6,
};

// Whether a dialog result is the user's consent: OK or Yes. A question left
// unanswered or closed counts as refused.
constexpr bool IsConsent(int Result) { return Result == drOK || Result == drYes; }

// The confirmation dialog. Callers set the caption, SetMode, SetText and/or
// SetItemsFrom, the life count, then run ShowModal; 1 (or 6) means consent.
class TCustomPluginDialog : public TCustomPluginPanel {
public:
    std::uint8_t Mode = 0; // 0 OK only, 1 OK and Cancel, 2 OK, Cancel and a choice list
    std::vector<std::string> Items;
    std::string Text;

    virtual void SetMode(std::uint8_t Value);
    virtual void SetText(const std::string& Value);
    virtual int GetSelectedIndex();
    virtual void SetSelectedIndex(int Index);
    // With a list: Items := a copy of it; without (nullptr): Items is cleared.
    virtual void SetItems(const std::vector<std::string>* List);
    virtual void Initialize();
    // Ends a running ShowModal with 3.
    virtual void Finalize();
    virtual void LoadOptions();
    virtual void SaveOptions();

    void SetItemsFrom(const std::vector<std::string>& Entries);

    // ---- Window operations of the concrete dialog ----
    // The dialog's title: the skinned dialog sets it as the caption of its panel.
    virtual void setCaption(const std::string& Caption) = 0;
    // Seconds before the dialog closes by itself with 0.
    virtual void SetLifeCount(int Seconds) = 0;
    // Whether a modal run is in progress; ResetInModal clears that state so that a
    // new run can show over the running one.
    virtual bool InModal() = 0;
    virtual void ResetInModal() = 0;
    // Runs the dialog and returns its result (TDialogResult). Without a form to
    // show it on it returns 1 at once; the text is empty again afterwards.
    virtual int ShowModal() = 0;
    virtual void SetModalResult(TDialogResult Result) = 0;
};
