// Who gets in at the table service, and who stays: hellos that wait for the pace, crowds
// that come and go, nicknames, the addresses that keep IDs, a full table and a player who
// does not read for a while. The clients are held in memory (MemoryLine.h), so they come
// from any address, cut their bytes anywhere and stop reading at will; the service's
// clock is the test's own counter.

#include "common/ByteReader.h"
#include "tests/support/Deadline.h"
#include "tools/hall/LocalHall.h"
#include "tools/server/MemoryLine.h"
#include "tools/server/TableService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace penta;
using namespace penta::hall;

namespace {

constexpr std::int64_t kStepMs = 10;

bool isMessage(const Bytes& p, std::uint8_t sub) { return p.size() >= 10 && p[0] == kTableMessage && p[9] == sub; }
bool isStone(const Bytes& p) { return isMessage(p, kUserData) && p.size() >= 11 && p[10] == kStone; }

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A client in memory. With `sits`, it asks for the seat its own record names, as the
// plug-in does.
struct Peer {
    UserId id = 0;
    bool sits = false;
    std::shared_ptr<MemoryPipe> pipe;
    FrameReader reader;
    std::vector<Bytes> inbox;

    void send(UserId target, const Bytes& packet) { pipe->send(packetFrame(target, packet)); }
    void pull() {
        reader.append(pipe->receive());
        while (auto packet = reader.next()) take(std::move(*packet));
    }
    void take(Bytes packet) {
        if (sits && !packet.empty() && packet[0] == kUserList) {
            ByteReader r(packet);
            r.u8();
            for (int n = r.i32(); n > 0 && r.ok(); --n) {
                std::uint8_t seat = r.u8();
                bool seated = r.u8() != 0;
                UserId who = r.i64();
                r.skip(188);
                if (who == id && !seated) send(0, client::changeSeat(seat, true));
            }
        }
        inbox.push_back(std::move(packet));
    }
    bool cutOff() const { return pipe->serverClosed; }
    std::size_t count(std::uint8_t sub) const {
        return static_cast<std::size_t>(
            std::count_if(inbox.begin(), inbox.end(), [sub](auto& p) { return isMessage(p, sub); }));
    }
    std::size_t stones() const { return static_cast<std::size_t>(std::count_if(inbox.begin(), inbox.end(), isStone)); }
    std::vector<std::string> texts(std::uint8_t sub) const {
        std::vector<std::string> out;
        for (const Bytes& p : inbox)
            if (isMessage(p, sub)) out.emplace_back(p.begin() + 10, p.end());
        return out;
    }
};

class Admission : public ::testing::Test {
protected:
    ServiceOptions options;
    TableRules rules = [] {
        TableRules r;
        r.gameSeconds = r.stepSeconds = 1'000'000;
        return r;
    }();
    MemoryListener* door = nullptr;
    std::unique_ptr<TableService> service;
    std::vector<std::unique_ptr<Peer>> peers;
    std::vector<std::string> log;
    std::int64_t now = 0;
    std::function<void()> crowd = [] {}; // what the crowd does every step

    void start() {
        auto listener = std::make_unique<MemoryListener>();
        door = listener.get();
        peers.clear();
        service = std::make_unique<TableService>(std::move(listener), options, rules,
                                                 [this](const std::string& line) { log.push_back(line); });
    }
    Peer& connect(const std::string& address, UserId id = 0, bool sits = false) {
        peers.push_back(std::make_unique<Peer>());
        Peer& p = *peers.back();
        p.id = id;
        p.sits = sits;
        p.pipe = door->connect(address);
        return p;
    }
    void step() {
        crowd();
        now += kStepMs;
        service->step(now);
        for (auto& p : peers) p->pull();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    bool stepUntil(const std::function<bool()>& done, int most = 20'000) {
        for (int i = 0; i < most && !done(); ++i) step();
        return done();
    }
    const HallUser* user(UserId id) const { return service->hall().server().findUser(id); }
    bool seated(UserId id) const { return user(id) && user(id)->seated; }
    // A player joins as his plug-in does: the hello, and the plug-in's ready a step later.
    Peer& player(const std::string& address, UserId id, const std::string& nick) {
        Peer& p = connect(address, id, true);
        p.pipe->send(helloFrame(id, nick));
        step();
        p.send(0, client::pluginReady(id));
        return p;
    }
    // Two seated players play a game to black's five in a row; true when every stone
    // reached both.
    bool playAGame(Peer& black, Peer& white) {
        for (Peer* p : {&black, &white}) p->send(0, client::ready(p->id));
        if (!stepUntil([&] { return service->hall().server().game().running(); }, 1000)) return false;
        const int blackSeat = user(black.id)->seat;
        const std::size_t before = black.stones();
        for (int move = 0; move < 9; ++move) {
            Peer& mover = move % 2 == 0 ? black : white;
            const int seat = move % 2 == 0 ? blackSeat : 1 - blackSeat;
            mover.send(0, client::stone(mover.id, seat, move + 1, 3 + move / 2, move % 2 == 0 ? 7 : 9,
                                        static_cast<std::uint8_t>(move % 2)));
            const std::size_t want = before + static_cast<std::size_t>(move) + 1;
            if (!stepUntil([&] { return black.stones() == want && white.stones() == want; }, 1000)) return false;
        }
        return stepUntil([&] { return !service->hall().server().game().running(); }, 100) &&
               black.count(kGameOver) > 0 && white.count(kGameOver) > 0;
    }
};

TEST_F(Admission, TheReadyPacketOfAWaitingHelloComesInALaterSegmentAndIsKept) {
    options.helloBurst = 1;
    options.helloIntervalMs = 1000;
    start();
    Peer& alice = player("127.0.0.1", 21, "Alice");
    ASSERT_TRUE(stepUntil([&] { return seated(21); }));
    Peer& bob = connect("10.0.0.2", 22, true);
    bob.pipe->send(helloFrame(22, "Bob"));
    steps(3);
    ASSERT_EQ(service->hellosDeferred(), 1);
    bob.send(0, client::pluginReady(22)); // a later segment, while the hello waits
    steps(3);
    EXPECT_FALSE(bob.cutOff());
    EXPECT_EQ(user(22), nullptr);
    ASSERT_TRUE(stepUntil([&] { return seated(22); }));
    EXPECT_EQ(service->cutOff(), 0);
    EXPECT_EQ(bob.count(kServerData), 1u); // the answer to its ready packet
    EXPECT_TRUE(playAGame(alice, bob));
}

TEST_F(Admission, FramesSplitAtEveryByteBoundaryAreTakenWhole) {
    const Bytes stream = joined(
        {helloFrame(22, "Bob"), packetFrame(0, client::pluginReady(22)), packetFrame(0, client::chat(22, "hi"))});
    for (bool waits : {false, true}) {
        for (std::size_t cut = 1; cut < stream.size(); ++cut) {
            SCOPED_TRACE(std::string(waits ? "waiting, " : "") + "cut at " + std::to_string(cut));
            options.helloBurst = waits ? 1 : 16;
            options.helloIntervalMs = 1000;
            start();
            Peer& alice = connect("127.0.0.1", 21);
            alice.pipe->send(helloFrame(21, "Alice"));
            ASSERT_TRUE(stepUntil([&] { return user(21) != nullptr; }));
            Peer& bob = connect("10.0.0.2", 22);
            bob.pipe->send(std::span(stream).first(cut));
            step();
            bob.pipe->send(std::span(stream).subspan(cut));
            ASSERT_TRUE(stepUntil([&] { return alice.count(kChat) > 0; }, 500));
            steps(2);
            EXPECT_EQ(alice.texts(kChat), std::vector<std::string>{"hi"});
            EXPECT_EQ(bob.count(kServerData), 1u);
            EXPECT_EQ(service->cutOff(), 0);
        }
    }
}

TEST_F(Admission, ANewcomerRightAfterTwoHundredChurningConnectionsIsAdmittedAndPlaysAGame) {
    start();
    Peer& alice = player("127.0.0.1", 21, "Alice");
    ASSERT_TRUE(stepUntil([&] { return seated(21); }));
    // Every step a newcomer from one of 8 addresses says hello, its plug-in's ready a step
    // later, and hangs up three steps after it came.
    struct Churner {
        std::shared_ptr<MemoryPipe> pipe;
        int age = 0;
    };
    std::vector<Churner> churning;
    int arrivals = 0;
    crowd = [&] {
        for (Churner& c : churning) {
            if (++c.age == 1) c.pipe->send(packetFrame(0, client::pluginReady(1000 + arrivals)));
            if (c.age == 3) c.pipe->clientHungUp = true;
        }
        std::erase_if(churning, [](const Churner& c) { return c.age >= 3; });
        const UserId id = 1000 + arrivals;
        churning.push_back({door->connect("10.0.0." + std::to_string(1 + arrivals % 8))});
        churning.back().pipe->send(helloFrame(id, "churn" + std::to_string(id)));
        ++arrivals;
    };
    while (arrivals < 200) step();
    EXPECT_GT(service->hellosDeferred(), 0);
    // Bob comes right after, while the crowd goes on.
    Peer& bob = player("127.0.0.2", 22, "Bob");
    const std::int64_t knocked = now;
    ASSERT_TRUE(stepUntil([&] { return user(22) != nullptr; }));
    // His address was admitted least lately: the next hello the pace lets in is his, within
    // one pace of the service's steps (of the test's own clock).
    const std::int64_t stepsWaited = (now - knocked) / kStepMs;
    const std::int64_t stepsOfOnePace = options.helloIntervalMs / kStepMs;
    EXPECT_LE(stepsWaited, stepsOfOnePace + 2);
    ASSERT_TRUE(stepUntil([&] { return seated(22); }));
    EXPECT_TRUE(playAGame(alice, bob));
    EXPECT_FALSE(alice.cutOff());
    EXPECT_FALSE(bob.cutOff());
    EXPECT_GT(arrivals, 200); // the crowd went on during the game
}

TEST_F(Admission, NicknamesThatDoNotShowAsTheyStandAreRefusedWithAReason) {
    start();
    player("127.0.0.1", 21, "Alice");
    ASSERT_TRUE(stepUntil([&] { return seated(21); }));
    struct Case {
        std::string nick;
        bool in;
    };
    const Case cases[] = {
        {"Al\x01ice", false},
        {"Alice\x7f", false},
        {std::string("Alice\0", 6), false},
        {std::string("Al\0ice", 6), false},
        {"[Alice]", false},
        {"Alice:", false},
        {"Al]ce", false},
        {"Alice ", false},
        {"Alice\t", false},
        {"Alice Liddell", true},
        {"张三", true},
    };
    UserId id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nick);
        log.clear();
        Peer& p = connect("10.0.0." + std::to_string(id), id);
        p.pipe->send(helloFrame(id, c.nick, false));
        ASSERT_TRUE(stepUntil([&] { return user(id) != nullptr || p.cutOff(); }, 500));
        EXPECT_EQ(user(id) != nullptr, c.in);
        if (!c.in) {
            EXPECT_TRUE(
                std::any_of(log.begin(), log.end(), [](auto& l) { return l.find("nickname") != std::string::npos; }));
        }
        ++id;
    }
}

TEST_F(Admission, AnIdStaysWithItsAddressWhileItWasSeenWithinTheHour) {
    options.rememberedIds = 4;
    start();
    auto comes = [&](UserId id, const std::string& from) {
        Peer& p = connect(from, id);
        p.pipe->send(helloFrame(id, "user" + std::to_string(id), false));
        stepUntil([&] { return user(id) != nullptr || p.cutOff(); }, 1000);
        return &p;
    };
    auto leaves = [&](Peer* p) {
        p->pipe->clientHungUp = true;
        stepUntil([&] { return user(p->id) == nullptr; }, 100);
    };
    // Four IDs come from one address and leave one after another.
    for (UserId id = 30; id < 34; ++id) {
        Peer* p = comes(id, "10.0.0.1");
        ASSERT_NE(user(id), nullptr);
        steps(100);
        leaves(p);
    }
    // The list is full and every ID was seen within the hour: a fifth is admitted without
    // being kept, and none of the four can be taken from elsewhere.
    Peer* fifth = comes(40, "10.0.0.2");
    EXPECT_NE(user(40), nullptr);
    EXPECT_FALSE(service->keepsId(40));
    leaves(fifth);
    Peer* thief = comes(30, "10.0.0.2");
    EXPECT_TRUE(thief->cutOff());
    for (UserId id = 30; id < 34; ++id) EXPECT_TRUE(service->keepsId(id)) << id;
    // An hour later the ID seen least lately makes room, and only it.
    now += options.idKeptMs;
    Peer* sixth = comes(41, "10.0.0.3");
    EXPECT_NE(user(41), nullptr);
    EXPECT_TRUE(service->keepsId(41));
    EXPECT_FALSE(service->keepsId(30));
    for (UserId id = 31; id < 34; ++id) EXPECT_TRUE(service->keepsId(id)) << id;
    // A kept ID of a user at the table is never the one forgotten.
    now += options.idKeptMs;
    comes(42, "10.0.0.4");
    EXPECT_TRUE(service->keepsId(41));
    EXPECT_FALSE(service->keepsId(31));
    EXPECT_FALSE(sixth->cutOff());
}

TEST_F(Admission, AddressesAreComparedInOneForm) {
    struct Case {
        const char* address;
        const char* normal;
    };
    for (Case c : {Case{"10.1.2.3", "10.1.2.3"}, Case{"::ffff:10.1.2.3", "10.1.2.3"}, Case{"fe80::1%eth0", "fe80::/64"},
                   Case{"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"}, Case{"2001:db8:1:2:ffff::1", "2001:db8:1:2::/64"},
                   Case{"not an address%x", "not an address"}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(normalAddress(c.address), c.normal);
    }
    options.maxPerAddress = 2;
    options.members[77] = "::ffff:10.0.0.7";
    options.members[78] = "2001:db8::1%eth0";
    start();
    // Three hosts of one /64, and an IPv4 address in both forms: the third is turned away.
    for (const char* net : {"2001:db8:0:1::", "::ffff:10.0.0.9|10.0.0.9"}) {
        SCOPED_TRACE(net);
        std::vector<Peer*> hosts;
        const std::string text = net;
        const auto bar = text.find('|');
        for (const std::string& from :
             bar == std::string::npos
                 ? std::vector<std::string>{text + "1", text + "2", text + "ffff:3"}
                 : std::vector<std::string>{text.substr(0, bar), text.substr(bar + 1), text.substr(0, bar)})
            hosts.push_back(&connect(from));
        step();
        EXPECT_FALSE(hosts[0]->cutOff());
        EXPECT_FALSE(hosts[1]->cutOff());
        EXPECT_TRUE(hosts[2]->cutOff());
        for (Peer* h : hosts) h->pipe->clientHungUp = true;
        steps(2);
    }
    // Members come from their addresses written in another form.
    for (auto [id, from] : {std::pair{UserId{77}, "10.0.0.7"}, std::pair{UserId{78}, "2001:db8::2"}}) {
        Peer& m = connect(from, id);
        m.pipe->send(helloFrame(id, "member" + std::to_string(id), false));
        EXPECT_TRUE(stepUntil([&] { return user(id) != nullptr; }, 1000)) << id;
    }
    Peer& elsewhere = connect("10.0.0.8", 79);
    elsewhere.pipe->send(helloFrame(77, "impostor", false));
    EXPECT_TRUE(stepUntil([&] { return elsewhere.cutOff(); }, 1000));
}

TEST_F(Admission, AFullTableLetsAMemberInInPlaceOfTheIdlestWatcher) {
    options.members[77] = "10.9.9.9";
    start();
    Peer& alice = player("127.0.0.1", 21, "Alice");
    Peer& bob = player("127.0.0.1", 22, "Bob");
    ASSERT_TRUE(stepUntil([&] { return seated(21) && seated(22); }));
    // 62 idle watchers from 16 addresses fill the table.
    std::vector<Peer*> watchers;
    for (int i = 0; i < 62; ++i) {
        const UserId id = 100 + i;
        watchers.push_back(&connect("10.1.0." + std::to_string(1 + i % 16), id));
        watchers.back()->pipe->send(helloFrame(id, "idle" + std::to_string(id), false));
        step();
    }
    ASSERT_TRUE(stepUntil([&] { return service->users() == 64; }));
    ASSERT_EQ(service->connections(), options.maxConnections);
    // The first watcher says something: the second one is the idlest now.
    watchers[0]->send(0, client::chat(100, "still here"));
    steps(2);
    // A stranger does not get in; the member does, and the idlest watcher makes room.
    Peer& stranger = connect("10.9.9.8", 90);
    stranger.pipe->send(helloFrame(90, "stranger", false));
    ASSERT_TRUE(stepUntil([&] { return stranger.cutOff(); }, 1000));
    Peer& member = connect("10.9.9.9", 77);
    member.pipe->send(helloFrame(77, "member", false));
    ASSERT_TRUE(stepUntil([&] { return user(77) != nullptr; }, 1000));
    steps(2);
    const auto gone = std::count_if(watchers.begin(), watchers.end(), [](Peer* w) { return w->cutOff(); });
    EXPECT_EQ(gone, 1);
    EXPECT_TRUE(watchers[1]->cutOff());
    EXPECT_FALSE(watchers[0]->cutOff());
    EXPECT_TRUE(seated(21));
    EXPECT_TRUE(seated(22));
    EXPECT_LE(service->connections(), options.maxConnections);
    EXPECT_TRUE(playAGame(alice, bob));
}

TEST_F(Admission, APlayerInADialogKeepsHisSeatUnderAChatAndMoodFlood) {
    start();
    Peer& alice = player("127.0.0.1", 21, "Alice");
    Peer& bob = player("127.0.0.2", 22, "Bob");
    ASSERT_TRUE(stepUntil([&] { return seated(21) && seated(22); }));
    for (Peer* p : {&alice, &bob}) p->send(0, client::ready(p->id));
    ASSERT_TRUE(stepUntil([&] { return service->hall().server().game().running(); }));
    // 25 watchers from 25 addresses chat and send moods as fast as they may.
    std::vector<Peer*> flood;
    for (int i = 0; i < 25; ++i) {
        const UserId id = 100 + i;
        flood.push_back(&connect("10.2.0." + std::to_string(1 + i), id));
        flood.back()->pipe->send(helloFrame(id, "loud" + std::to_string(id), false));
    }
    ASSERT_TRUE(stepUntil([&] { return service->users() == 27; }));
    const std::string line(kMaxChatBytes, 'x');
    crowd = [&] {
        for (Peer* p : flood) {
            p->send(0, client::chat(p->id, line));
            p->send(0,
                    tableMessage(p->id, kMood, ByteWriter().i64(0).i64(p->id).i64(1).shortString("loud", 20).take()));
        }
    };
    // Bob's host shows a dialog for 30 s: his plug-in reads nothing. Alice moves.
    bob.pull();
    bob.pipe->clientRoom = 0;
    ASSERT_EQ(user(21)->seat, 0); // black in the first game
    alice.send(0, client::stone(21, 0, 1, 7, 7, 0));
    steps(3000);
    EXPECT_FALSE(bob.cutOff());
    EXPECT_GT(service->chatterDropped(), 0);
    // He reads again: he has his seat, the stone and the count of what he missed.
    bob.pipe->clientRoom = std::numeric_limits<std::size_t>::max();
    crowd = [] {};
    ASSERT_TRUE(stepUntil([&] { return bob.count(kSystemText) > 0; }, 1000));
    EXPECT_TRUE(seated(22));
    EXPECT_TRUE(service->hall().server().game().running());
    EXPECT_EQ(bob.stones(), 1u);
    EXPECT_EQ(alice.stones(), 1u);
    EXPECT_EQ(service->cutOff(), 0);
    const auto notes = bob.texts(kSystemText);
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](auto& t) { return t.find("未送达") != std::string::npos; }));
}

// Holds the computer's search until the test lets it go.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> searches{0};
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

TEST_F(Admission, RelaysAndAdmissionsGoOnWhileTheComputerThinks) {
    start();
    auto gate = std::make_shared<Gate>();
    // However the test ends, the search ends before the service goes.
    struct Releaser {
        std::shared_ptr<Gate> gate;
        ~Releaser() { gate->release(); }
    } releaser{gate};
    service->seatAfter(1, [gate](LocalTable& table) {
        addThinkingComputer(table, kFirstComputerId, "电脑", true, kDefaultLevel,
                            [gate](const Board& board, std::int8_t, bool) -> std::optional<std::pair<int, int>> {
                                ++gate->searches;
                                std::unique_lock lock(gate->mutex);
                                gate->opened.wait(lock, [&] { return gate->open; });
                                for (int cell = 0; cell < hall::kBoardSize * hall::kBoardSize; ++cell)
                                    if (board[cell] == hall::kEmpty)
                                        return std::pair{cell % hall::kBoardSize, cell / hall::kBoardSize};
                                return std::nullopt;
                            });
    });
    auto until = [&](const std::function<bool()>& done) {
        return penta::test::waitUntil(
            std::chrono::seconds(20), done, [&] { step(); }, std::chrono::milliseconds(1));
    };
    Peer& alice = player("127.0.0.1", 21, "Alice");
    ASSERT_TRUE(until([&] { return seated(21) && seated(kFirstComputerId); }));
    alice.send(0, client::ready(21));
    ASSERT_TRUE(until([&] { return service->hall().server().game().running(); }));
    ASSERT_EQ(user(21)->seat, 0); // black in the first game
    alice.send(0, client::stone(21, 0, 1, 7, 7, 0));
    ASSERT_TRUE(until([&] { return gate->searches == 1; }));
    // While it thinks, Carol's chat reaches Alice and Dave gets in.
    Peer& carol = connect("10.0.0.3", 23);
    carol.pipe->send(helloFrame(23, "Carol", false));
    carol.send(0, client::chat(23, "hello"));
    Peer& dave = connect("10.0.0.4", 24);
    dave.pipe->send(helloFrame(24, "Dave", false));
    ASSERT_TRUE(until([&] {
        auto chat = alice.texts(kChat);
        return user(24) != nullptr && std::find(chat.begin(), chat.end(), "hello") != chat.end();
    }));
    EXPECT_EQ(alice.stones(), 1u);
    EXPECT_TRUE(service->hall().busy());
    gate->release();
    ASSERT_TRUE(until([&] { return alice.stones() == 2; }));
    // The computer reads its own stone back as the table relays it, then goes quiet.
    EXPECT_TRUE(until([&] { return !service->hall().busy(); }));
}

} // namespace
