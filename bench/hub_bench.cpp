// Time per inbound packet through the hub (decode, dispatch, handlers), with a
// game client and panels that do nothing, a host that accepts everything.

#include "bridge/PluginShare50.h"
#include "game/CustomPluginClient.h"
#include "contracts/PanelBases.h"
#include "tests/support/HubPackets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

using packets::Bytes;

// Host stub that accepts every request and returns 0; the only state it keeps is the running total
// of bytes the hub asks it to send.
class QuietHost : public penta::IHostRequest {
public:
    // Sets v to 0 and returns that same 0 from the assignment expression.
    std::int32_t GetHostParam(std::int32_t& v) override { return v = 0; }
    std::int32_t FilterText(std::int64_t, const char* text, std::int32_t len, char*& out,
                            std::int32_t& outLen) override {
        // Echoes the text unchanged into the caller's out buffer and reports the same length.
        std::memcpy(out, text, std::size_t(len));
        outLen = len;
        return 0;
    }
    std::int32_t Invite(std::int64_t, std::int64_t) override { return 0; }
    std::int32_t PluginClosed(std::int64_t) override { return 0; }
    std::int32_t GetHostDirectory(std::int64_t, char*) override { return 0; }
    // The comma expression sets images to null and then returns 0.
    std::int32_t GetImageList(std::int64_t, void*& images) override { return images = nullptr, 0; }
    std::int32_t SendPacket(std::int64_t, std::int64_t, std::int32_t len, const void*) override {
        bytes += len;
        return 0;
    }
    std::int64_t bytes = 0;
};

// Every read yields the caller's default and writes are dropped, so the hub sees a settings file
// that never holds a value.
class EmptyIni : public penta::IIniFile {
public:
    std::string ReadString(std::string_view, std::string_view, std::string_view def) override {
        return std::string(def);
    }
    void WriteString(std::string_view, std::string_view, std::string_view) override {}
};

// The hub pointer must be set before any packet arrives, because dispatch calls back through it;
// BenchTable sets it first thing in its constructor.
class QuietPlatform : public penta::IPluginPlatform {
public:
    TCustomPluginShare* hub = nullptr;
    std::uint32_t TickCount() override { return 0; }
    std::string ModuleVersionString(std::string_view) override { return "{00017D3C-1760-4799-BA81-8F3E8EB0F37C}"; }
    std::string PluginDirectory() override { return "C:\\Plugin\\"; }
    bool FileExists(const std::string&) override { return true; }
    std::unique_ptr<penta::IIniFile> OpenIniFile(const std::string&) override { return std::make_unique<EmptyIni>(); }
    void PlayMedia(const std::string&) override {}
    bool MarkerWindowExists(const std::string&) override { return false; }
    std::unique_ptr<penta::IMarkerWindow> CreateMarkerWindow(const std::string&) override { return nullptr; }
    // Dispatches at once instead of posting a message, so the decoding and every handler run
    // inside the same receive call that is timed.
    void SendDispatchMessage(std::int64_t) override { hub->DispatchCommand(); }
    void SetOwnerIconFromBitmap(const std::string&) override {}
    void FlashOwnerIfInactive() override {}
    void PopupUserMenu(const std::array<penta::TUserMenuItem, 13>&) override {}
};

class QuietClient : public TCustomPluginClient {
public:
    void GetFacePath(std::string& Path) override { Path.clear(); }
    void UserData(std::span<const std::uint8_t> Data, std::int64_t From) override {
        received += Data.size();
        // Counts the bytes and then forwards to the base class, so the base handling stays part of
        // the measured work.
        TCustomPluginClient::UserData(Data, From);
    }
    void AddChatText(const std::string& Text, std::int64_t) override { received += Text.size(); }
    std::size_t received = 0;
};

class QuietChat : public TCustomPluginChat {
public:
    // Counts only non-empty lines.
    void AddChatText(const std::string& Text, std::int64_t) override { lines += Text.size() != 0; }
    std::size_t lines = 0;
};

class QuietDialog : public TCustomPluginDialog {
public:
    void setCaption(const std::string&) override {}
    void SetLifeCount(int) override {}
    bool InModal() override { return false; }
    void ResetInModal() override {}
    int ShowModal() override { return drOK; }
    void SetModalResult(TDialogResult) override {}
};

// Member order matters: platform is declared before hub because hub is built from a reference to
// it, and members are initialised in declaration order.
struct BenchTable {
    QuietPlatform platform;
    std::shared_ptr<QuietHost> host = std::make_shared<QuietHost>();
    TPluginShare50 hub{platform};
    QuietClient client;
    QuietChat chat;
    TCustomPluginUser user;
    QuietDialog dialog;

    BenchTable() {
        platform.hub = &hub;
        hub.SetPluginClient(&client);
        hub.SetPluginChat(&chat);
        hub.SetPluginUser(&user);
        hub.SetPluginDialog(&dialog);
        hub.SetInterface(host);
        // Sound is turned off after Initialize so that the media stub is not reached during the
        // timed packets.
        hub.Initialize("Table", "me", 0xABC, 1, 1001, 0);
        hub.SetSoundEnabled(false);
    }
    // Hands the raw packet to the hub, which decodes and dispatches it synchronously through
    // QuietPlatform before returning.
    void receive(const Bytes& p) { hub.PrepCommand(int(p.size()), p.data()); }
};

// Users get ids from 5000 and names user0, user1 and so on; the third argument alternates 0, 1, 0,
// and the fourth is true only for the first two (n = 3 gives 5000/user0/0/true, 5001/user1/1/true,
// 5002/user2/0/false).
std::vector<STRU_PLUGIN_USERINFO> ManyUsers(int n) {
    std::vector<STRU_PLUGIN_USERINFO> users;
    for (int i = 0; i < n; ++i)
        users.push_back(packets::User(5000 + i, "user" + std::to_string(i), std::uint8_t(i % 2), i < 2));
    return users;
}

// The same stone packet is fed on every iteration; reading received after the loop keeps the
// client's counting from being optimised away.
void BM_RemoteStone(benchmark::State& state) {
    BenchTable t;
    Bytes stone = packets::TableMessage(0, 17, Bytes{3, 7, 7, 0});
    for (auto _ : state) t.receive(stone);
    benchmark::DoNotOptimize(t.client.received);
}
BENCHMARK(BM_RemoteStone);

void BM_ChatLine(benchmark::State& state) {
    BenchTable t;
    Bytes chat = packets::TableText(2002, 67, "你好, good game!");
    for (auto _ : state) t.receive(chat);
    benchmark::DoNotOptimize(t.chat.lines);
}
BENCHMARK(BM_ChatLine);

// The table holds 20 users first, so each entry is timed against a roster of that size.
void BM_UserEnter(benchmark::State& state) {
    BenchTable t;
    t.receive(packets::UserList(ManyUsers(20)));
    Bytes enter = packets::UserEnter(packets::User(77, "newcomer", 1, false));
    Bytes leave = packets::UserLeave(77);
    for (auto _ : state) {
        t.receive(enter);
        // The leave runs untimed, so every iteration starts from the same roster of 20 and the
        // next entry of user 77 is never a duplicate.
        state.PauseTiming();
        t.receive(leave);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UserEnter);

// 20,000 users pass through the table, each leaving once 100 later ones came in; the
// time per 1,000 of them at the start and at the end of the crowd.
void BM_UserChurn20000(benchmark::State& state) {
    // At step i guest i enters (while i < 20,000) and guest i - 100 leaves (once i >= 100), so
    // after step 100 exactly 100 guests stay at the table.
    constexpr int kUsers = 20'000, kStay = 100, kSpan = 1'000;
    using Clock = std::chrono::steady_clock;
    double startMs = 0, endMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchTable t;
        t.receive(packets::UserList(ManyUsers(2)));
        std::vector<Bytes> enters, leaves;
        for (int i = 0; i < kUsers; ++i) {
            enters.push_back(packets::UserEnter(packets::User(100'000 + i, "guest" + std::to_string(i), 1, false)));
            leaves.push_back(packets::UserLeave(100'000 + i));
        }
        state.ResumeTiming();
        Clock::time_point spanStart = Clock::now();
        for (int i = 0; i < kUsers + kStay; ++i) {
            if (i < kUsers) t.receive(enters[std::size_t(i)]);
            if (i >= kStay) t.receive(leaves[std::size_t(i - kStay)]);
            // The start span closes after step 999, covering 1,000 entries and 900 leaves.
            if (i == kSpan - 1) startMs += std::chrono::duration<double, std::milli>(Clock::now() - spanStart).count();
            // The end span opens after step 19,100 and closes after the loop, where only leaves
            // remain.
            if (i == kUsers + kStay - kSpan) spanStart = Clock::now();
        }
        endMs += std::chrono::duration<double, std::milli>(Clock::now() - spanStart).count();
        // Passes only when the last guest, 119,999, has gone and user 5000 from the opening list
        // is still present.
        if (t.hub.FindUser(100'000 + kUsers - 1) || !t.hub.FindUser(5000))
            state.SkipWithError("the crowd did not pass");
    }
    // Each repetition runs one iteration, so these are per-run figures; end_to_start above 1 means
    // the late span was slower, and it reads 0 when the start span took no time.
    const double runs = double(state.iterations());
    state.counters["start_per_1000_ms"] = startMs / runs;
    state.counters["end_per_1000_ms"] = endMs / runs;
    state.counters["end_to_start"] = startMs > 0 ? endMs / startMs : 0;
}
BENCHMARK(BM_UserChurn20000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_UserList200(benchmark::State& state) {
    BenchTable t;
    Bytes list = packets::UserList(ManyUsers(200));
    for (auto _ : state) {
        t.receive(list);
        state.PauseTiming();
        // Clearing untimed makes every list land on an empty roster rather than one that already
        // holds the 200.
        t.hub.ClearUsers();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UserList200)->Unit(benchmark::kMicrosecond);

void BM_GameResult200(benchmark::State& state) {
    BenchTable t;
    auto users = ManyUsers(200);
    t.receive(packets::UserList(users));
    TTableParams params{};
    params.ScoreCounted = 1;
    params.MoneyCounted = 1;
    std::vector<TRosterEntry> roster;
    std::vector<TScoreResult> results;
    for (auto& u : users) {
        roster.push_back(packets::Roster(u.UserID, penta::FieldText(u.NickName), 1));
        results.push_back(TScoreResult{u.UserID, 1, 100, 1, 50});
    }
    // The table parameters and a roster of all 200 users are sent before timing, so the result
    // packet applies to every entry.
    t.receive(packets::TableMessage(0, 17, packets::TableParamsRecord(params, roster)));
    Bytes result = packets::GameResult(1, results);
    for (auto _ : state) t.receive(result);
    // Checked after the loop: user 5000 must show a win, or the result was never applied.
    if (t.hub.FindUser(5000)->Wins == 0) state.SkipWithError("the results were not applied");
}
BENCHMARK(BM_GameResult200)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
