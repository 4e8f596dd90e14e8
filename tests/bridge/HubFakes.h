/*
 * A Table owns one Log, Host and Platform, a TPluginShare50 hub, and one fake for the client and
 * for each panel, and its constructor registers each fake with the hub. open sets the host as the
 * hub's interface and then calls Initialize. Packets enter through receive, which hands them to
 * the hub's PrepCommand. The platform's dispatch message calls the hub's DispatchCommand at once,
 * so packet handling finishes inside the call that started it. Ini stores and marker windows live
 * in maps and a Desktop that outlast the objects handed to the hub.
 */
#pragma once
// Recording fakes of everything around the hub: the host, the platform, the game
// client and the panels. Each fake writes what it was asked into one shared log
// (when logging is on), so tests can check calls and their order across partners.

#include "bridge/CustomPluginShare.h"
#include "bridge/PluginShare50.h"
#include "game/CustomPluginClient.h"
#include "contracts/PanelBases.h"

#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fakes {

// Every fake of one Table writes here, in plain-text lines such as "host.AddFriend 2748 20002".
struct Log {
    // When off, add drops lines, and the client and chat fakes also stop filling their own
    // vectors.
    bool on = true;
    std::vector<std::string> lines;
    void add(std::string line) {
        if (on) lines.push_back(std::move(line));
    }
    bool has(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    // Counts the lines that start with prefix: rfind at position 0 can only match there, so
    // count("host.") counts every host call.
    std::size_t count(const std::string& prefix) const {
        std::size_t n = 0;
        for (auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

struct SentPacket {
    // The table key and target exactly as passed to SendPacket.
    std::int64_t tableKey, target;
    std::vector<std::uint8_t> bytes;
};

// Answers every request with success unless its name is in failing. FilterText is the only request
// that logs nothing.
class Host : public penta::IHostRequest {
public:
    explicit Host(Log& log) : log_(log) {}
    std::vector<SentPacket> sent;
    std::string hostDirectory = "C:\\Hall";
    std::set<std::string> failing; // names of requests that answer a failure status
    bool filterIdentity = true;
    std::string filterAnswer;       // used when filterIdentity is false
    std::int32_t filterOutLen = -1; // when >= 0, the length answered instead of the text's
    // GetImageList hands out the address of this int as the image list.
    int images = 0;
    std::vector<std::string> submitted; // texts of SubmitText, in order
    std::string refusedWord;            // SubmitText refuses a text that holds it

    std::int32_t GetHostParam(std::int32_t& value) override {
        log_.add("host.GetHostParam");
        value = 77;
        return status("GetHostParam");
    }
    // Copies the answer into the caller's buffer, at most outLen bytes and with no terminator,
    // then reports the copied length unless filterOutLen overrides it. For example, text "hello"
    // with outLen 3 copies "hel" and answers 3.
    std::int32_t FilterText(std::int64_t, const char* text, std::int32_t len, char*& out,
                            std::int32_t& outLen) override {
        // With filterIdentity off, every text gets filterAnswer, whatever was passed.
        std::string answer = filterIdentity ? std::string(text, std::size_t(len)) : filterAnswer;
        std::size_t n = std::min<std::size_t>(answer.size(), std::size_t(outLen));
        std::memcpy(out, answer.data(), n);
        outLen = filterOutLen >= 0 ? filterOutLen : std::int32_t(n);
        return status("FilterText");
    }
    std::int32_t SubmitText(std::int64_t, const char* text, std::uint8_t& allowed) override {
        // Recorded before the check, so a refused text still appears in submitted. allowed is only
        // ever cleared, never set, so the caller's starting value stands for an accepted text.
        submitted.emplace_back(text);
        log_.add("host.SubmitText");
        if (!refusedWord.empty() && submitted.back().find(refusedWord) != std::string::npos) allowed = 0;
        return status("SubmitText");
    }
    std::int32_t Invite(std::int64_t, std::int64_t arg) override {
        log_.add("host.Invite " + std::to_string(arg));
        return status("Invite");
    }
    std::int32_t PluginClosed(std::int64_t key) override {
        log_.add("host.PluginClosed " + std::to_string(key));
        return status("PluginClosed");
    }
    std::int32_t ShowUserInfo(std::int64_t key, std::int64_t user) override {
        log_.add("host.ShowUserInfo " + std::to_string(key) + " " + std::to_string(user));
        return status("ShowUserInfo");
    }
    std::int32_t AddFriend(std::int64_t key, std::int64_t user) override {
        log_.add("host.AddFriend " + std::to_string(key) + " " + std::to_string(user));
        return status("AddFriend");
    }
    std::int32_t GetHostDirectory(std::int64_t, char* path) override {
        log_.add("host.GetHostDirectory");
        // Copies at most kHostDirectorySize bytes and no terminator, so the caller's buffer must
        // already hold zeros after the text.
        std::memcpy(path, hostDirectory.data(), std::min<std::size_t>(hostDirectory.size(), penta::kHostDirectorySize));
        return status("GetHostDirectory");
    }
    std::int32_t GetImageList(std::int64_t, void*& list) override {
        log_.add("host.GetImageList");
        list = &images;
        return status("GetImageList");
    }
    std::int32_t SendPacket(std::int64_t key, std::int64_t target, std::int32_t len, const void* data) override {
        auto p = static_cast<const std::uint8_t*>(data);
        sent.push_back({key, target, std::vector<std::uint8_t>(p, p + len)});
        // Logs the type byte and, for type 3 packets of at least ten bytes, byte 9 as well. For
        // example, a type 3 packet whose byte 9 is 146 logs "host.SendPacket 3/146".
        log_.add("host.SendPacket " + std::to_string(int(p[0])) +
                 (p[0] == 3 && len >= 10 ? "/" + std::to_string(int(p[9])) : ""));
        return status("SendPacket");
    }

private:
    // Failure is 0x8000FFFF for a name in failing; every other call returns 0.
    std::int32_t status(const std::string& name) { return failing.count(name) ? std::int32_t(0x8000FFFF) : 0; }
    Log& log_;
};

class Ini : public penta::IIniFile {
public:
    std::map<std::string, std::string> values; // "Section/Key" -> value
    std::string ReadString(std::string_view s, std::string_view k, std::string_view def) override {
        auto it = values.find(std::string(s) + "/" + std::string(k));
        return it == values.end() ? std::string(def) : it->second;
    }
    void WriteString(std::string_view s, std::string_view k, std::string_view v) override {
        values[std::string(s) + "/" + std::string(k)] = std::string(v);
    }
};

// An ini file object that reads and writes through to a shared store of values.
class IniView : public penta::IIniFile {
public:
    // Holding the shared store keeps its values alive after the view is destroyed, so what one
    // OpenIniFile view wrote, the next one reads.
    explicit IniView(std::shared_ptr<Ini> ini) : ini_(std::move(ini)) {}
    std::string ReadString(std::string_view s, std::string_view k, std::string_view def) override {
        return ini_->ReadString(s, k, def);
    }
    void WriteString(std::string_view s, std::string_view k, std::string_view v) override {
        ini_->WriteString(s, k, v);
    }

private:
    std::shared_ptr<Ini> ini_;
};

// Marker windows of one desktop, seen by every platform fake that shares it.
struct Desktop {
    // A multiset, so two windows with the same caption both count, and closing one leaves the
    // other.
    std::multiset<std::string> markers;
};

class Marker : public penta::IMarkerWindow {
public:
    Marker(Desktop& d, std::string caption) : desktop_(d), caption_(std::move(caption)) {
        desktop_.markers.insert(caption_);
    }
    // Erases a single copy of its caption; erase by value would remove every marker with that
    // caption.
    ~Marker() override { desktop_.markers.erase(desktop_.markers.find(caption_)); }
    std::string Caption() override { return caption_; }
    // Renaming moves this window's one entry to the new caption.
    void Rename(std::string caption) {
        desktop_.markers.erase(desktop_.markers.find(caption_));
        caption_ = std::move(caption);
        desktop_.markers.insert(caption_);
    }

private:
    Desktop& desktop_;
    std::string caption_;
};

class Platform : public penta::IPluginPlatform {
public:
    Platform(Log& log, Desktop& desktop) : log_(log), desktop_(desktop) {}
    // Set by Table, so that SendDispatchMessage can call back into the hub.
    TCustomPluginShare* hub = nullptr; // receives the dispatch message
    // Returned by TickCount; tests raise it to move time past the hub's intervals.
    std::uint32_t tick = 100000;
    // Version strings by name; an unknown name answers an empty string.
    std::map<std::string, std::string> version = {
        {"Comments", "{00017d3c-1760-4799-ba81-8f3e8eb0f37c}"}, {"InternalName", "Gobang"}, {"FileVersion", "5.0.0.1"}};
    std::string pluginDirectory = "C:\\Plugin";
    std::set<std::string> files;
    std::map<std::string, std::shared_ptr<Ini>> inis; // by path
    // Raw pointer to the last created marker. It is valid only while the window returned by
    // CreateMarkerWindow lives.
    Marker* marker = nullptr;
    penta::TUserMenu lastMenu;

    std::uint32_t TickCount() override { return tick; }
    std::string ModuleVersionString(std::string_view name) override {
        auto it = version.find(std::string(name));
        return it == version.end() ? std::string() : it->second;
    }
    std::string PluginDirectory() override { return pluginDirectory; }
    bool FileExists(const std::string& path) override { return files.count(path) != 0; }
    std::unique_ptr<penta::IIniFile> OpenIniFile(const std::string& path) override {
        log_.add("platform.OpenIniFile " + path);
        // The first open of a path creates its store, and later opens of the same path string
        // share it.
        auto& ini = inis[path];
        if (!ini) ini = std::make_shared<Ini>();
        return std::make_unique<IniView>(ini);
    }
    // Logs only the file name after the last backslash. With no backslash, npos plus one wraps to
    // 0, and the whole path is logged.
    void PlayMedia(const std::string& path) override { log_.add("sound " + path.substr(path.find_last_of('\\') + 1)); }
    bool MarkerWindowExists(const std::string& caption) override { return desktop_.markers.count(caption) != 0; }
    std::unique_ptr<penta::IMarkerWindow> CreateMarkerWindow(const std::string& caption) override {
        log_.add("platform.CreateMarkerWindow " + caption);
        auto m = std::make_unique<Marker>(desktop_, caption);
        marker = m.get();
        return m;
    }
    void SendDispatchMessage(std::int64_t handle) override {
        log_.add("platform.SendDispatchMessage " + std::to_string(handle));
        // Dispatches synchronously, inside the call that posted the message; without a hub, only
        // the log line remains.
        if (hub) hub->DispatchCommand();
    }
    void SetOwnerIconFromBitmap(const std::string& path) override { log_.add("platform.Icon " + path); }
    void FlashOwnerIfInactive() override { log_.add("platform.Flash"); }
    void PopupUserMenu(const penta::TUserMenu& items) override {
        lastMenu = items;
        log_.add("platform.PopupUserMenu");
    }

private:
    Log& log_;
    Desktop& desktop_;
};

// Records what the hub forwards; UserData and Initialize also run the base client's code.
class Client : public TCustomPluginClient {
public:
    explicit Client(Log& log) : log_(log) {}
    bool freeLeave = false;
    bool resultLines = true;
    std::vector<std::pair<std::string, std::int64_t>> chat;
    std::vector<std::vector<std::uint8_t>> userData;

#if !PENTA_EARLIER
    // Compiled only outside the earlier edition; in that edition the base client's GetFacePath
    // answers.
    void GetFacePath(std::string& Path) override { Path = "faces\\"; }
#endif
    bool AllowFreeLeave() override { return freeLeave; }
    bool ShowResultLines() override { return resultLines; }
    void UserData(std::span<const std::uint8_t> Data, std::int64_t From) override {
        if (log_.on) userData.emplace_back(Data.begin(), Data.end());
        log_.add("client.UserData " + std::to_string(From));
        // Forwards to the base after recording, so the base handling still runs.
        TCustomPluginClient::UserData(Data, From);
    }
    void AddChatText(const std::string& Text, std::int64_t From) override {
        if (log_.on) chat.emplace_back(Text, From);
        log_.add("client.AddChatText " + std::to_string(From));
    }
    void UserSitDown(const std::string& Nick, std::int32_t, std::uint8_t Seat, std::int64_t UserID) override {
        log_.add("client.UserSitDown " + std::to_string(Seat) + " " + std::to_string(UserID));
    }
    void UserStandUp(std::uint8_t Seat, std::int64_t UserID) override {
        log_.add("client.UserStandUp " + std::to_string(Seat) + " " + std::to_string(UserID));
    }
    void AddUserList(int Count, const STRU_PLUGIN_USERINFO*) override {
        log_.add("client.AddUserList " + std::to_string(Count));
    }
    void AddUser(const STRU_PLUGIN_USERINFO& U) override { log_.add("client.AddUser " + std::to_string(U.UserID)); }
    void DeleteUser(std::int64_t UserID) override { log_.add("client.DeleteUser " + std::to_string(UserID)); }
    void UserReady(std::uint8_t Seat) override { log_.add("client.UserReady " + std::to_string(Seat)); }
    void ServerData(std::span<const std::uint8_t> Data) override {
        log_.add("client.ServerData " + std::to_string(Data.size()));
    }
    void GameStart() override { log_.add("client.GameStart"); }
    void GameOver() override { log_.add("client.GameOver"); }
    void SystemText(const std::string& Text) override { log_.add("client.SystemText " + Text); }
    void SafeBoxResult(std::span<const std::uint8_t>, const std::string& Text) override {
        log_.add("client.SafeBoxResult " + Text);
    }
    void GameScoreResult(std::uint8_t Kind, int Count, const TScoreResultArray&) override {
        log_.add("client.GameScoreResult " + std::to_string(Kind) + " " + std::to_string(Count));
    }
    void AdminText(std::uint8_t Kind, const std::string& Text, std::int32_t A, std::int32_t B) override {
        log_.add("client.AdminText " + std::to_string(Kind) + " " + Text + " " + std::to_string(A) + " " +
                 std::to_string(B));
    }
    void SeatData(std::int32_t Value, std::span<const std::uint8_t> Data, std::int64_t UserID) override {
        log_.add("client.SeatData " + std::to_string(Value) + " " + std::to_string(Data.size()) + " " +
                 std::to_string(UserID));
    }
    void LookPermission(std::uint8_t Value) override { log_.add("client.LookPermission " + std::to_string(Value)); }
    void ExpelEvent(std::uint8_t Kind, const std::string&, std::int64_t TargetID, std::int64_t) override {
        log_.add("client.ExpelEvent " + std::to_string(Kind) + " " + std::to_string(TargetID));
    }
    void Initialize() override {
        log_.add("client.Initialize");
        TCustomPluginClient::Initialize();
    }
    void Finalize() override { log_.add("client.Finalize"); }
    void LoadOptions() override { log_.add("client.LoadOptions"); }
    void SaveOptions() override { log_.add("client.SaveOptions"); }

private:
    Log& log_;
};

// Log lines for the four calls that every panel receives, tagged with the panel's name.
#define FAKE_BROADCASTS(name)                                                                                          \
    void Initialize() override { log_.add(name ".Initialize"); }                                                       \
    void Finalize() override { log_.add(name ".Finalize"); }                                                           \
    void LoadOptions() override { log_.add(name ".LoadOptions"); }                                                     \
    void SaveOptions() override { log_.add(name ".SaveOptions"); }

class UserPanel : public TCustomPluginUser {
public:
    explicit UserPanel(Log& log) : log_(log) {}
    FAKE_BROADCASTS("user")
    void AddUser(const STRU_PLUGIN_USERINFO& U) override {
        log_.add("user.AddUser " + std::to_string(U.UserID));
        // Also runs the base panel's AddUser after logging.
        TCustomPluginUser::AddUser(U);
    }
    void DeleteUser(std::int64_t UserID) override { log_.add("user.DeleteUser " + std::to_string(UserID)); }
    void AddUserList(int Count, const STRU_PLUGIN_USERINFO*) override {
        log_.add("user.AddUserList " + std::to_string(Count));
    }
    void AdminListChanged(const std::string& L, std::int64_t From) override { log_.add("user.AdminListChanged " + L); }

private:
    Log& log_;
};

class ChatPanel : public TCustomPluginChat {
public:
    explicit ChatPanel(Log& log) : log_(log) {}
    FAKE_BROADCASTS("chat")
    std::vector<std::pair<std::string, std::int64_t>> lines;
    void AddChatText(const std::string& Text, std::int64_t From) override {
        if (log_.on) lines.emplace_back(Text, From);
        log_.add("chat.AddChatText " + std::to_string(From));
    }
    std::vector<std::pair<std::string, bool>> inserted; // text, and whether at the caret
    void InsertInputText(const std::string& Text, bool Insert) override {
        inserted.emplace_back(Text, Insert);
        log_.add("chat.InsertInputText " + Text);
    }

private:
    Log& log_;
};

class ScorePanel : public TCustomPluginScore {
public:
    explicit ScorePanel(Log& log) : log_(log) {}
    FAKE_BROADCASTS("score")
    void HidePanel() override { log_.add("score.HidePanel"); }

private:
    Log& log_;
};

class ActionPanel : public TCustomPluginAction {
public:
    explicit ActionPanel(Log& log) : log_(log) {}
    FAKE_BROADCASTS("action")
    void ShowPanel() override { log_.add("action.ShowPanel"); }

private:
    Log& log_;
};

class OptionPanel : public TCustomPluginOption {
public:
    explicit OptionPanel(Log& log) : log_(log) {}
    FAKE_BROADCASTS("option")
    void ShowPanel() override { log_.add("option.ShowPanel"); }

private:
    Log& log_;
};

class EventsPanel : public TCustomPluginEvents {
public:
    explicit EventsPanel(Log& log) : log_(log) {}
    void ShowEvents(const std::string& Text) override { log_.add("events.ShowEvents " + Text); }

private:
    Log& log_;
};

class AdvicePanel : public TCustomPluginAdvice {
public:
    explicit AdvicePanel(Log& log) : log_(log) {}
    void ShowPanel() override { log_.add("advice.ShowPanel"); }

protected:
    void HidePanel() override { log_.add("advice.HidePanel"); }
    std::string GetSystemInfoText() override { return "sysinfo"; }

private:
    Log& log_;
};

// A dialog that answers from a script of results (1 when the script is empty)
// and records how it was filled.
class Dialog : public TCustomPluginDialog {
public:
    explicit Dialog(Log& log) : log_(log) {}
    void Initialize() override { log_.add("dialog.Initialize"); }
    void Finalize() override {
        log_.add("dialog.Finalize");
        TCustomPluginDialog::Finalize();
    }
    void LoadOptions() override { log_.add("dialog.LoadOptions"); }
    void SaveOptions() override { log_.add("dialog.SaveOptions"); }
    std::deque<TDialogResult> answers; // default: drOK
    // Returned by GetSelectedIndex; stays -1 until a test picks a reason.
    int selected = -1;
    bool inModal = false;
    std::string caption;
    int lifeCount = 0;
    std::optional<TDialogResult> modalResult;

    void setCaption(const std::string& C) override { caption = C; }
    void SetLifeCount(int S) override { lifeCount = S; }
    bool InModal() override { return inModal; }
    void ResetInModal() override { inModal = false; }
    int GetSelectedIndex() override { return selected; }
    int ShowModal() override {
        // The log line holds the caption, text, mode and life count, as they were filled before
        // the call.
        log_.add("dialog.ShowModal " + caption + "|" + Text + "|" + std::to_string(Mode) + "|" +
                 std::to_string(lifeCount));
        TDialogResult r = answers.empty() ? drOK : answers.front();
        if (!answers.empty()) answers.pop_front();
        // Cleared after each show, so the next dialog cannot inherit the previous text.
        SetText("");
        return r;
    }
    void SetModalResult(TDialogResult R) override { modalResult = R; }

private:
    Log& log_;
};

#undef FAKE_BROADCASTS

// A hub wired to a full set of fakes.
struct Table {
    Log log;
    // Declared before desktop. Members initialise in declaration order, so ownDesktop exists when
    // desktop binds to it and before platform takes that reference.
    Desktop ownDesktop;
    Desktop& desktop;
    // Declared after log, which it takes by reference; held by shared pointer because the hub
    // receives it through SetInterface.
    std::shared_ptr<Host> host = std::make_shared<Host>(log);
    Platform platform{log, desktop};
    TPluginShare50 hub{platform};
    Client client{log};
    UserPanel user{log};
    ChatPanel chat{log};
    ScorePanel score{log};
    ActionPanel action{log};
    OptionPanel option{log};
    EventsPanel events{log};
    AdvicePanel advice{log};
    Dialog dialog{log};

    // Passing another Table's Desktop lets two tables see each other's marker windows.
    explicit Table(Desktop* shared = nullptr) : desktop(shared ? *shared : ownDesktop) {
        // Every fake is registered here, so a Table's hub can be opened without more wiring.
        platform.hub = &hub;
        hub.SetPluginUser(&user);
        hub.SetPluginChat(&chat);
        hub.SetPluginClient(&client);
        hub.SetPluginScore(&score);
        hub.SetPluginAction(&action);
        hub.SetPluginDialog(&dialog);
        hub.SetPluginOption(&option);
        hub.SetPluginEvents(&events);
        hub.SetPluginAdvice(&advice);
    }

    void open(std::int64_t tableKey = 0xABC, std::int64_t me = 1001, const std::string& nick = "me") {
        // The host becomes the hub's interface before Initialize, so requests made while
        // initialising reach the fake.
        hub.SetInterface(host);
        hub.Initialize("Table 1", nick, tableKey, 0x1234, me, 0);
    }
    // The option file of the open table (created on first use).
    Ini& options() {
        // Shares its store with any OpenIniFile call on the very same path string.
        auto& ini = platform.inis["C:\\Plugin\\\\{00017D3C-1760-4799-BA81-8F3E8EB0F37C}.ini"];
        if (!ini) ini = std::make_shared<Ini>();
        return *ini;
    }
    // Hands the whole packet to the hub as one command.
    void receive(const std::vector<std::uint8_t>& packet) { hub.PrepCommand(int(packet.size()), packet.data()); }
};

} // namespace fakes
