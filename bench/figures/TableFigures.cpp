// Figures of the table window: a click to the stone record handed to the host, a
// remote stone to the repainted board, a pointer move, with and without the stone
// sound installed; opening a table and the memory of ten open tables.
// Targets: click 2 ms, remote stone 5 ms, pointer move 1 ms, open 300 ms, 30 MB a table.

#include "bench/figures/Baselines.h"
#include "bench/figures/Figures.h"
#include "tests/e2e/HandleCounter.h"
#include "tests/e2e/TableDriver.h"

#include "window/GobangBoardPanel.h"

#include <mmsystem.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace penta::e2e;
using penta::figures::Clock;
using penta::figures::Milliseconds;
using penta::figures::TimesMs;

namespace {

// Committed private memory of this process, in bytes.
// A short silent sound at the place the hub plays the stone sound from, as an
// installed game has it; removed again when the figures are taken.
class StoneSound {
public:
    StoneSound() {
        wchar_t dll[MAX_PATH] = {};
        GetModuleFileNameW(Plugin().module(), dll, MAX_PATH);
        std::wstring dir(dll);
        dir.resize(dir.find_last_of(L"\\/") + 1);
        dir += L"Sound\\";
        soundFolder_ = dir;
        CreateDirectoryW(dir.c_str(), nullptr);
        dir += kPluginClassIDText;
        CreateDirectoryW(dir.c_str(), nullptr);
        folder_ = dir;
        path_ = dir + L"\\Chess_Fall.wav";
        // 8 kHz, 8 bits, mono, 0.05 s of silence.
        const std::uint32_t samples = 400;
        std::vector<std::uint8_t> wav;
        auto text = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        auto u16 = [&](std::uint16_t v) {
            wav.push_back(static_cast<std::uint8_t>(v));
            wav.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        text("RIFF");
        u32(36 + samples);
        text("WAVE");
        text("fmt ");
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(8000);
        u16(1);
        u16(8);
        text("data");
        u32(samples);
        wav.insert(wav.end(), samples, 128);
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (file != INVALID_HANDLE_VALUE) {
            WriteFile(file, wav.data(), static_cast<DWORD>(wav.size()), &written, nullptr);
            CloseHandle(file);
        }
    }
    ~StoneSound() {
        // The hub keeps its last sounds open; the file can go only when they are closed.
        mciSendStringW(L"close all", nullptr, 0, nullptr);
        DeleteFileW(path_.c_str());
        RemoveDirectoryW(folder_.c_str());
        RemoveDirectoryW(soundFolder_.c_str());
    }

private:
    std::wstring soundFolder_, folder_, path_;
};

void SendMouse(HWND board, UINT message, WPARAM keys, POINT p);

// The recording host with the moment of the last packet handed to it.
class TimedHost final : public IOrbOpenInterfaceReq {
public:
    explicit TimedHost(RecordingHost& inner) : inner_(inner) {}
    penta::figures::Clock::time_point lastPacket{};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IOrbOpenInterfaceReq) {
            *ppv = static_cast<IOrbOpenInterfaceReq*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetHostParam(std::int32_t* v) override { return inner_.GetHostParam(v); }
    HRESULT STDMETHODCALLTYPE Reserved2(std::int64_t k, std::int32_t a) override { return inner_.Reserved2(k, a); }
    HRESULT STDMETHODCALLTYPE Reserved3(std::int64_t k, std::int32_t a) override { return inner_.Reserved3(k, a); }
    HRESULT STDMETHODCALLTYPE Reserved4(std::int64_t k, std::int32_t a) override { return inner_.Reserved4(k, a); }
    HRESULT STDMETHODCALLTYPE Reserved5(std::int64_t k, std::int32_t a) override { return inner_.Reserved5(k, a); }
    HRESULT STDMETHODCALLTYPE FilterText(std::int64_t k, const char* t, std::int32_t n, char** o,
                                         std::int32_t* on) override {
        return inner_.FilterText(k, t, n, o, on);
    }
    HRESULT STDMETHODCALLTYPE Reserved7(std::int64_t k, std::int32_t a) override { return inner_.Reserved7(k, a); }
    HRESULT STDMETHODCALLTYPE Reserved8(std::int64_t k, std::int32_t a) override { return inner_.Reserved8(k, a); }
    HRESULT STDMETHODCALLTYPE Invite(std::int64_t k, std::int64_t a) override { return inner_.Invite(k, a); }
    HRESULT STDMETHODCALLTYPE Reserved10(std::int64_t k, std::int32_t a) override { return inner_.Reserved10(k, a); }
    HRESULT STDMETHODCALLTYPE Reserved11(std::int64_t k, std::int32_t a) override { return inner_.Reserved11(k, a); }
    HRESULT STDMETHODCALLTYPE PluginClosed(std::int64_t k) override { return inner_.PluginClosed(k); }
    HRESULT STDMETHODCALLTYPE ShowUserInfo(std::int64_t k, std::int64_t u) override {
        return inner_.ShowUserInfo(k, u);
    }
    HRESULT STDMETHODCALLTYPE GetHostDirectory(std::int64_t k, char** p) override {
        return inner_.GetHostDirectory(k, p);
    }
    HRESULT STDMETHODCALLTYPE GetImageList(std::int64_t k, void** i) override { return inner_.GetImageList(k, i); }
    HRESULT STDMETHODCALLTYPE AddFriend(std::int64_t k, std::int64_t u) override { return inner_.AddFriend(k, u); }
    HRESULT STDMETHODCALLTYPE Reserved17(std::int64_t k, std::int32_t a) override { return inner_.Reserved17(k, a); }
    HRESULT STDMETHODCALLTYPE Reserved18(std::int64_t k, std::int32_t a) override { return inner_.Reserved18(k, a); }
    HRESULT STDMETHODCALLTYPE SendPacket(std::int64_t k, std::int64_t t, std::int32_t n, const void* d) override {
        lastPacket = penta::figures::Clock::now();
        return inner_.SendPacket(k, t, n, d);
    }

private:
    RecordingHost& inner_;
};

void SendMouse(HWND board, UINT message, WPARAM keys, POINT p) {
    SendMessageW(board, message, keys, MAKELPARAM(p.x, p.y));
}

// Clicks on an empty cell of the own turn, timed to the moment the stone record
// reaches the host; nothing when a click sent no record.
std::vector<double> ClickTimes() {
    RecordingHost recorder;
    TimedHost host(recorder);
    GameTable t(0, &host);
    const POINT cell = CellMouse(kBig, {7, 7});
    std::vector<double> clicks;
    for (int i = 0; i < penta::figures::Runs(100); ++i) {
        t.ServerState(RunningGame(0, {}));
        SendMouse(t.board, WM_MOUSEMOVE, 0, cell);
        const std::size_t mark = recorder.Calls.size();
        const auto start = Clock::now();
        SendMouse(t.board, WM_LBUTTONDOWN, MK_LBUTTON, cell);
        SendMouse(t.board, WM_LBUTTONUP, 0, cell);
        if (recorder.Calls.size() != mark + 1) return {};
        clicks.push_back(Milliseconds(host.lastPacket - start));
    }
    return clicks;
}

std::vector<double> RemoteStoneTimes() {
    GameTable t;
    const Bytes remote = TableMessage(0, 17, StoneRecord(3, 1, 2, {8, 8}, 1));
    return TimesMs(
        100,
        [&] {
            t.ServerState(RunningGame(1, {{7, 7}}));
        },
        [&] { t.Receive(remote); });
}

} // namespace

PENTA_FIGURE(table_click_to_stone_record, "ms") { return ClickTimes(); }
PENTA_FIGURE(table_remote_stone_repainted, "ms") { return RemoteStoneTimes(); }
PENTA_BASELINE(table_remote_stone_repainted, 2, penta::figures::BareBoardBlit);

PENTA_FIGURE(table_pointer_move_to_new_cell, "ms") {
    GameTable t;
    t.ServerState(RunningGame(0, {}));
    int step = 0;
    return TimesMs(
        100, [] {},
        [&] {
            SendMouse(t.board, WM_MOUSEMOVE, 0, CellMouse(kBig, {3 + (step++ % 2), 4}));
        });
}

// With the stone sound installed, played through MCI on every stone.
PENTA_FIGURE(table_click_to_stone_record_with_sound, "ms") {
    StoneSound sound;
    return ClickTimes();
}

PENTA_FIGURE(table_remote_stone_repainted_with_sound, "ms") {
    StoneSound sound;
    return RemoteStoneTimes();
}
PENTA_BASELINE(table_remote_stone_repainted_with_sound, 0, penta::figures::BareBoardBlit);

namespace {

struct OpenFigures {
    std::vector<double> opensMs;
    double megabytesPerTable = 0;
};

// Ten tables opened one after another and kept open until all are measured.
const std::optional<OpenFigures>& TenTables() {
    static const std::optional<OpenFigures> figures = []() -> std::optional<OpenFigures> {
        OpenFigures out;
        std::vector<std::unique_ptr<PluginTable>> tables;
        const std::size_t before = CommittedPrivateBytes();
        for (int i = 0; i < 10; ++i) {
            auto table = std::make_unique<PluginTable>();
            if (table->plugin->SetHostInterface(&table->host) != S_OK) return std::nullopt;
            std::int64_t me = 5000 + i;
            const auto start = Clock::now();
            if (table->plugin->OpenTable(0x9000 + i, "figures", &me, "me", 0, 0, 0, 0) != S_OK) return std::nullopt;
            out.opensMs.push_back(Milliseconds(Clock::now() - start));
            tables.push_back(std::move(table));
        }
        out.megabytesPerTable = static_cast<double>(CommittedPrivateBytes() - before) / 10 / (1024 * 1024);
        for (auto& table : tables) table->plugin->CloseTable(0);
        return out;
    }();
    return figures;
}

} // namespace

PENTA_FIGURE(table_open_to_visible_window, "ms") { return TenTables() ? TenTables()->opensMs : std::vector<double>{}; }
PENTA_BASELINE(table_open_to_visible_window, 0, penta::figures::BarePictureWindowShown);

// The media driver's part of a table's opening: the music's OPEN that the table sends
// while it opens (the music file is not there), sent bare, once a run. Wine's driver
// builds a player with a thread of its own before it finds no file.
PENTA_FIGURE(table_open_music_command_bare, "ms") {
    wchar_t dll[MAX_PATH] = {};
    GetModuleFileNameW(Plugin().module(), dll, MAX_PATH);
    std::wstring dir(dll);
    dir.resize(dir.find_last_of(L"\\/") + 1);
    const std::wstring command =
        L"OPEN \"" + dir + L"Sound\\" + kPluginClassIDText + L"\\\u80cc\u666f\u97f3\u4e50.mp3\" ALIAS NN";
    return TimesMs(
        10, [] {}, [&] { mciSendStringW(command.c_str(), nullptr, 0, nullptr); });
}

PENTA_FIGURE(table_memory_per_open_table_of_ten, "MB") {
    return TenTables() ? std::vector<double>{TenTables()->megabytesPerTable} : std::vector<double>{};
}

namespace {

// The repaint after a remote stone in a middle game with the forbidden crosses off
// and on (the exact judge scans the whole board after the stone). Off and on
// alternate run by run, so that the load of the machine falls on both alike.
const std::array<std::vector<double>, 2>& CrossTimes() {
    static const std::array<std::vector<double>, 2> samples = [] {
        std::array<std::vector<double>, 2> out;
        GameTable t;
        const std::vector<BoardCell> game{{11, 9}, {12, 3}, {6, 6},  {7, 13}, {5, 5}, {8, 5}, {8, 9}, {6, 10},
                                          {5, 9},  {2, 8},  {7, 3},  {8, 6},  {5, 7}, {4, 9}, {7, 7}, {7, 8},
                                          {1, 5},  {8, 4},  {14, 6}, {3, 8},  {7, 9}, {7, 6}, {6, 5}};
        const Bytes remote = TableMessage(0, 17, StoneRecord(3, 1, 24, {8, 8}, 1));
        for (int i = 0; i < penta::figures::Runs(200); ++i) {
            const int on = (i + 1) % 2; // the switch starts off; each run turns it over
            SendMessageW(t.board, WM_COMMAND, MAKEWPARAM(TGobangBoardPanel::cmdForbiddenMarks, 0), 0);
            const std::vector<double> one = TimesMs(
                1, [&] { t.ServerState(RunningGame(1, game)); }, [&] { t.Receive(remote); });
            out[on].push_back(one.front());
        }
        return out;
    }();
    return samples;
}

} // namespace

// Target: the crosses add less than 1 ms.
PENTA_FIGURE(table_remote_stone_repainted_23_stones, "ms") { return CrossTimes()[0]; }
PENTA_BASELINE(table_remote_stone_repainted_23_stones, 2, penta::figures::BareBoardBlit);
PENTA_FIGURE(table_remote_stone_repainted_23_stones_with_forbidden_crosses, "ms") { return CrossTimes()[1]; }
PENTA_BASELINE(table_remote_stone_repainted_23_stones_with_forbidden_crosses, 0, penta::figures::BareBoardBlit);
