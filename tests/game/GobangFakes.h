#pragma once
// Recording fakes for the Gobang client: the view, the prompts, the companion,
// the music, and a hub on a fake platform and host, so that a table can be
// played through host packets without a window.

#include <deque>
#include <set>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/CustomPluginShare.h"
#include "bridge/HostRequest.h"
#include "contracts/PluginPlatform.h"
#include "common/ByteReader.h"
#include "game/AnalysisCurve.h"
#include "game/GobangClient.h"
#include "tests/support/HubPackets.h"

namespace penta::testing {

struct TDrawnStone {
    std::uint8_t Color;
    TStonePicture Picture;
    std::int32_t Number;
    friend bool operator==(const TDrawnStone&, const TDrawnStone&) = default;
};

// Keeps what the board picture and the seats would show.
class RecordingView : public IGobangView {
public:
    bool Big = true;
    std::map<int, TDrawnStone> Stones; // by cell index
    std::vector<TCell> LastMoveMarks;  // every mark drawn, in order
    std::map<TSeatSide, TResultPicture> Results;
    std::map<TSeatSide, TRequestKind> Requests;
    std::map<TSeatSide, bool> ReadyMarks;
    std::map<TSeatSide, std::uint8_t> SeatColors;
    std::map<TSeatSide, TSeatLabels> Labels;
    std::map<int, bool> AvatarShown; // by seat
    std::map<TClockId, std::int32_t> Clocks;
    bool GameClocksShown = false, StepClocksShown = false;
    TButtonStates Buttons;
    TBoardCursor Cursor = TBoardCursor::Default;
    std::optional<TCell> HoverMark;
    std::vector<std::pair<TCell, bool>> CellLabels;
    std::optional<TPoint> Mouse;
    std::vector<std::pair<int, std::string>> Avatars;
    bool NumbersSwitch = false;
    std::set<int> Crosses; // cells with a forbidden cross on the board picture
    int CrossesDrawn = 0;
    int CrossesOnStones = 0; // crosses drawn or erased where a stone stands: must stay 0
    std::string Clipboard, SavedName, SavedFile;
    bool SaveAccepted = true; // what the user does in the save dialog
    int Relayouts = 0, Repaints = 0;
    // The background type the board picture starts from at each re-layout.
    std::uint8_t BackgroundType = 0;
    std::vector<std::uint8_t> RelayoutBackgrounds;

    bool IsBigLayout() const override { return Big; }
    void BeginRelayout(std::uint8_t, bool hideStepClocks) override {
        ++Relayouts;
        RelayoutBackgrounds.push_back(BackgroundType);
        Stones.clear();
        Sequence.clear();
        Preferred.clear();
        Results.clear();
        Requests.clear();
        ReadyMarks.clear();
        ReviewCaption.clear();
        SeatColors.clear();
        Crosses.clear();
        if (hideStepClocks) StepClocksShown = false;
    }
    // The window paints the board picture, then tells the client.
    std::function<void()> OnPaint;
    void PaintChanges() override {
        ++Repaints;
        if (OnPaint) OnPaint();
    }
    void SetBackgroundType(std::uint8_t type) override { BackgroundType = type; }
    void DrawStone(TCell cell, TStoneColor color, TStonePicture picture, std::int32_t shown) override {
        Stones[cell.Index()] = {color, picture, shown};
        Crosses.erase(cell.Index()); // the stone covers it
    }
    void EraseCell(TCell cell) override {
        Stones.erase(cell.Index());
        Crosses.erase(cell.Index());
    }
    void DrawLastMoveMark(TCell cell) override { LastMoveMarks.push_back(cell); }
    void DrawForbiddenMark(TCell cell) override {
        CrossesOnStones += Stones.contains(cell.Index());
        Crosses.insert(cell.Index());
        ++CrossesDrawn;
    }
    void EraseForbiddenMark(TCell cell) override {
        CrossesOnStones += Stones.contains(cell.Index());
        Crosses.erase(cell.Index());
    }
    bool CopyText(const std::string& text) override {
        Clipboard = text;
        return true;
    }
    bool SaveTextFile(const std::string& name, const std::string& contents) override {
        if (!SaveAccepted) return false;
        SavedName = name;
        SavedFile = contents;
        return true;
    }
    // What the open dialog and the clipboard give; no file: the dialog is cancelled.
    std::optional<TOutsideText> OpenedFile;
    TOutsideText PastedText{.Source = "剪贴板"};
    std::optional<TOutsideText> OpenTextFile(std::size_t) override { return OpenedFile; }
    TOutsideText PasteText(std::size_t) override { return PastedText; }
    void WipeHover() override { HoverMark.reset(); }
    void DrawHoverMark(TCell cell) override { HoverMark = cell; }
    void DrawCellLabels(TCell cell, bool highlighted) override { CellLabels.push_back({cell, highlighted}); }
    void SetBoardCursor(TBoardCursor cursor) override { Cursor = cursor; }
    void ReleaseMouseCapture() override {}
    std::optional<TPoint> MousePosition() const override { return Mouse; }
    void DrawSeatColor(TSeatSide side, TStoneColor color) override { SeatColors[side] = color; }
    void DrawResultPicture(TSeatSide side, TResultPicture picture) override { Results[side] = picture; }
    void DrawRequestMark(TSeatSide side, TRequestKind kind) override { Requests[side] = kind; }
    void WipeRequestMark(TSeatSide side) override { Requests.erase(side); }
    void DrawReadyMark(TSeatSide side) override { ReadyMarks[side] = true; }
    // The review caption of the board picture as "step/total", led by "source " and
    // followed by " note" when it has them; empty when none is drawn.
    std::string ReviewCaption;
    void DrawReviewCaption(std::int32_t step, std::int32_t total, const std::string& source,
                           const std::string& note) override {
        ReviewCaption = (source.empty() ? "" : source + " ") + std::to_string(step) + "/" + std::to_string(total) +
                        (note.empty() ? "" : " " + note);
    }
    // The stones of the sequence shown over the review, by cell index.
    std::map<int, TDrawnStone> Sequence;
    void DrawSequenceStone(TCell cell, TStoneColor color, std::int32_t number) override {
        Sequence[cell.Index()] = {color, TStonePicture::Plain, number};
        Crosses.erase(cell.Index());
    }
    std::vector<TCurvePicture> ChatPictures;
    void PostChatPicture(const TCurvePicture& picture) override { ChatPictures.push_back(picture); }
    std::map<int, TDrawnStone> Preferred;
    void DrawPreferredStone(TCell cell, TStoneColor color, std::int32_t number) override {
        Preferred[cell.Index()] = {color, TStonePicture::Plain, number};
        Crosses.erase(cell.Index());
    }
    void ShowSeatLabels(std::uint8_t seat, TSeatSide side, const TSeatLabels& labels) override {
        Labels[side] = labels;
        AvatarShown[seat] = labels.AvatarVisible;
    }
    void LoadAvatar(std::uint8_t seat, const std::string& path) override { Avatars.push_back({seat, path}); }
    void SetClock(TClockId clock, std::int32_t seconds) override { Clocks[clock] = seconds; }
    void ShowClocks(bool game, bool step) override {
        GameClocksShown = game;
        StepClocksShown = step;
    }
    void SetButtonStates(const TButtonStates& states) override { Buttons = states; }
    void ShowStepSwitch(bool on) override { NumbersSwitch = on; }

    std::optional<TDrawnStone> StoneAt(TCell cell) const {
        auto it = Stones.find(cell.Index());
        if (it == Stones.end()) return std::nullopt;
        return it->second;
    }
};

class FakePrompts : public IGobangPrompts {
public:
    std::deque<bool> WarningAnswers;         // default: No
    std::deque<TDialogResult> DialogAnswers; // default: drTimeout (ran out)
    bool DialogFree = true;
    std::vector<std::string> Warnings;
    std::vector<std::pair<std::string, std::string>> Dialogs; // caption, text
    std::vector<int> DialogLives;

    bool ConfirmWarning(const std::string& text) override {
        Warnings.push_back(text);
        bool yes = !WarningAnswers.empty() && WarningAnswers.front();
        if (!WarningAnswers.empty()) WarningAnswers.pop_front();
        return yes;
    }
    bool IsDialogFree() override { return DialogFree; }
    // Runs once inside the next dialog, as packets arriving while it waits do.
    std::function<void()> WhileOpen;
    TDialogResult AskConfirmation(const std::string& caption, const std::string& text, int life) override {
        Dialogs.push_back({caption, text});
        DialogLives.push_back(life);
        if (auto during = std::exchange(WhileOpen, nullptr)) {
            DialogFree = false;
            during();
            DialogFree = true;
        }
        TDialogResult answer = DialogAnswers.empty() ? drTimeout : DialogAnswers.front();
        if (!DialogAnswers.empty()) DialogAnswers.pop_front();
        return answer;
    }
};

class FakeCompanion : public IGobangCompanion {
public:
    bool Registered = true;
    std::vector<std::string> Texts;
    bool IsRegistered() const override { return Registered; }
    void Send(const std::string& text) override { Texts.push_back(text); }
};

class FakeMusic : public IGobangMusic {
public:
    std::vector<std::string> Commands;
    void SendCommand(const std::string& command) override { Commands.push_back(command); }
};

// Keeps the analyses asked for; the test hands the results back.
class FakeAnalyser : public IGobangAnalyser {
public:
    std::vector<std::vector<TCell>> Started;
    int Cancels = 0;
    void Start(const std::vector<TCell>& stones, bool) override { Started.push_back(stones); }
    void Cancel() override { ++Cancels; }
};

class MemoryIni : public IIniFile {
public:
    std::map<std::string, std::string> Values;
    std::string ReadString(std::string_view s, std::string_view k, std::string_view def) override {
        auto it = Values.find(std::string(s) + "/" + std::string(k));
        return it == Values.end() ? std::string(def) : it->second;
    }
    void WriteString(std::string_view s, std::string_view k, std::string_view v) override {
        Values[std::string(s) + "/" + std::string(k)] = std::string(v);
    }
};

class NullMarker : public IMarkerWindow {
public:
    std::string Caption() override { return {}; }
};

class FakePlatform : public IPluginPlatform {
public:
    std::vector<std::string> Played; // media paths
    // What the option and level file hold ("Section/Key" to value).
    std::map<std::string, std::string> IniValues;

    std::uint32_t TickCount() override { return 100000; }
    std::string ModuleVersionString(std::string_view) override { return "5.0.0.1"; }
    std::string PluginDirectory() override { return "C:\\Plug\\"; }
    bool FileExists(const std::string&) override { return true; }
    std::unique_ptr<IIniFile> OpenIniFile(const std::string&) override {
        auto ini = std::make_unique<MemoryIni>();
        ini->Values = IniValues;
        return ini;
    }
    void PlayMedia(const std::string& path) override { Played.push_back(path); }
    bool MarkerWindowExists(const std::string&) override { return false; }
    std::unique_ptr<IMarkerWindow> CreateMarkerWindow(const std::string&) override {
        return std::make_unique<NullMarker>();
    }
    void SendDispatchMessage(std::int64_t) override {}
    void SetOwnerIconFromBitmap(const std::string&) override {}
    void FlashOwnerIfInactive() override { ++Flashes; }
    int Flashes = 0;
    void PopupUserMenu(const TUserMenu&) override {}

    // Sound file names played, in order, without their folder.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const std::string& p : Played) names.push_back(p.substr(p.find_last_of('\\') + 1));
        return names;
    }
};

class FakeHost : public IHostRequest {
public:
    std::vector<std::vector<std::uint8_t>> Sent;

    std::int32_t GetHostParam(std::int32_t& value) override {
        value = 0;
        return 0;
    }
    std::int32_t FilterText(std::int64_t, const char*, std::int32_t, char*&, std::int32_t&) override { return 0; }
    std::int32_t Invite(std::int64_t, std::int64_t) override { return 0; }
    std::int32_t PluginClosed(std::int64_t) override { return 0; }
    std::int32_t GetHostDirectory(std::int64_t, char* path) override {
        std::memcpy(path, "C:\\Host", 7);
        return 0;
    }
    std::int32_t GetImageList(std::int64_t, void*& images) override {
        images = nullptr;
        return 0;
    }
    std::int32_t SendPacket(std::int64_t, std::int64_t, std::int32_t len, const void* data) override {
        auto p = static_cast<const std::uint8_t*>(data);
        Sent.emplace_back(p, p + len);
        return 0;
    }

    // The game records the client sent (packet 3, sub-code 1), without the header.
    std::vector<std::vector<std::uint8_t>> Records() const {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& p : Sent)
            if (p.size() >= 10 && p[0] == 3 && p[9] == 1) out.emplace_back(p.begin() + 10, p.end());
        return out;
    }
    // Sub-codes of the type 3 packets sent.
    std::vector<int> TableMessages() const {
        std::vector<int> out;
        for (const auto& p : Sent)
            if (p.size() >= 10 && p[0] == 3) out.push_back(p[9]);
        return out;
    }
};

// A table with the real hub, the Gobang client and fakes all around.
// The own user is 1001; the opponent 2002.
class TTable {
public:
    static constexpr std::int64_t kMe = 1001, kOpponent = 2002, kServer = 0;

    FakePlatform Platform;
    std::shared_ptr<FakeHost> Host = std::make_shared<FakeHost>();
    RecordingView View;
    FakePrompts Prompts;
    FakeCompanion Companion;
    FakeMusic Music;
    FakeAnalyser Analyser;
    TCustomPluginShare Hub{Platform};
    TGobangClient Client{View, Prompts, Companion, Music, Analyser};

    // The table opens with the option and level file holding iniValues.
    explicit TTable(std::map<std::string, std::string> iniValues = {}) {
        Platform.IniValues = std::move(iniValues);
        View.OnPaint = [this] { Client.Painted(); };
        Hub.SetPluginClient(&Client);
        Hub.SetInterface(Host);
        Hub.Initialize("Gobang", "me", 77, 0, kMe, 0);
    }
    ~TTable() { Hub.SetPluginClient(nullptr); }

    static STRU_PLUGIN_USERINFO User(std::int64_t id, std::uint8_t seat, bool seated, const char* nick) {
        return packets::User(id, nick, seat, seated);
    }

    void Deliver(const std::vector<std::uint8_t>& packet) { Hub.HandlePacket(packet); }

    // Both users at the table: the own user on mySeat, the opponent on the other.
    void SeatBoth(std::uint8_t mySeat = 0) {
        Deliver(packets::UserList({User(kMe, mySeat, true, "me"), User(kOpponent, 1 - mySeat, true, "rival")}));
    }

    void TableMessage(std::int64_t from, std::uint8_t subCode, const std::vector<std::uint8_t>& payload = {}) {
        Deliver(packets::TableMessage(from, subCode, payload));
    }
    void Ready(std::int64_t user) { Deliver(packets::UserReady(kServer, user)); }
    void Start() { TableMessage(kServer, 49); }
    void Over() { TableMessage(kServer, 50); }
    void State(std::string_view text) {
        TableMessage(kServer, 18, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    void Record(const std::vector<std::uint8_t>& record, std::int64_t from = kServer) {
        TableMessage(from, 17, record);
    }
    // A stone as the server relays it.
    static std::vector<std::uint8_t> Stone(std::int32_t seat, std::int32_t number, TCell cell, std::uint8_t color) {
        return packets::StoneRecord(3, seat, number, {cell.X, cell.Y}, color);
    }

    // A left click in the middle of a cell's square, as the mouse delivers it.
    void Click(TCell cell) {
        const TBoardGeometry& g = BoardGeometry(View.Big);
        TPoint p = CellToPixel(View.Big, cell);
        Client.BoardMouseDown(TMouseButton::Left, p.X - kMouseToBoard.X + g.CellSize / 2,
                              p.Y - kMouseToBoard.Y + g.CellSize / 2);
    }
};

struct TRules {
    bool Forbidden = true;
    bool FifthChoice = false;
    bool Swap = false;
};

// A running game: both seated (own seat mySeat), black on seat 0, 60 s moves,
// 900 s game time, the given rules.
inline void StartGame(TTable& t, std::uint8_t mySeat = 0, TRules rules = {}) {
    t.SeatBoth(mySeat);
    t.Client.StartClick();
    t.Ready(TTable::kMe);
    t.Ready(TTable::kOpponent);
    t.Start();
    // running, -, code, ready 0, ready 1, -, step limit, forbidden, -, fifth, swap, last forbidden,
    // -, black seat, seat to move, times, move count, result seat, ...
    std::string state = "1,0,0,1,1,0,3C,";
    state += rules.Forbidden ? "1" : "0";
    state += ",0,";
    state += rules.FifthChoice ? "1," : "0,";
    state += rules.Swap ? "1," : "0,";
    state += "0,0,0,0,384,3C,384,3C,0,FFFFFFFF,0,0,0,0,0,0,0,0,0,0,,";
    t.State(state);
}

} // namespace penta::testing
