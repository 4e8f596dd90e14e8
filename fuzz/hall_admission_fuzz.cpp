// The table service's admission with clients held in memory. The input is a script: each
// command's first byte picks one of eight clients and what it does (knock, say hello,
// send bytes or a packet, hang up, stop or go on reading), lets the clock run, or hands
// the service the next piece of an honest newcomer's stream: its hello and its plug-in's
// ready packet, cut where the script says. After the script the clock runs on, and the
// newcomer must be admitted with its ready packet answered, never cut off, unless the
// script kept its hello from coming within its deadline.

#include "common/ByteReader.h"
#include "tools/server/MemoryLine.h"
#include "tools/server/TableService.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

using namespace penta;
using namespace penta::hall;

namespace {

constexpr UserId kHonestId = 9999;
constexpr std::int64_t kStepMs = 10;
constexpr std::size_t kClients = 8;

struct Script {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool more() const { return pos < size; }
    std::uint8_t next() { return pos < size ? data[pos++] : 0; }
};

const char* const kAddresses[] = {"10.0.0.1",    "10.0.0.2",         "::ffff:10.0.0.1",
                                  "2001:db8::1", "2001:db8::2%eth0", "fe80::1"};
const char* const kNicks[] = {"u", "[u]", "u ", "u\x01", "u:", "u\x7f"};

// A packet of the kinds a plug-in sends, picked by the script.
Bytes packetFor(UserId me, Script& s) {
    switch (s.next() % 8) {
    case 0: return client::pluginReady(me);
    case 1: return client::ready(me);
    case 2: return client::changeSeat(s.next() % 3, s.next() % 2);
    case 3: return client::chat(me, std::string(s.next() * 3u, 'c'));
    case 4: {
        Bytes mood =
            ByteWriter().i64(0).i64(me).i64(static_cast<std::int64_t>(s.next()) * 3 - 100).shortString("m", 20).take();
        return tableMessage(me, kMood, mood);
    }
    case 5: return client::stone(me, s.next() % 2, 1, s.next() % 16, s.next() % 16, 0);
    case 6: return client::leaveTable(me);
    default: return tableMessage(me, kShout, Bytes(s.next(), 's'));
    }
}

// The honest newcomer: its hello and its plug-in's ready packet, handed to the service in
// the pieces the script cuts, and everything the service answered it.
class Newcomer {
public:
    explicit Newcomer(MemoryListener& door) : door_(door) {
        stream_ = helloFrame(kHonestId, "honest", true);
        helloSize_ = stream_.size();
        const Bytes ready = packetFrame(0, client::pluginReady(kHonestId));
        stream_.insert(stream_.end(), ready.begin(), ready.end());
    }

    void deliver(std::size_t n, std::int64_t now) {
        if (!pipe_) {
            pipe_ = door_.connect("192.168.7.7");
            knockedAt_ = now + kStepMs; // accepted in the next step at the soonest
        }
        n = std::min(n, stream_.size() - delivered_);
        pipe_->send(std::span(stream_).subspan(delivered_, n));
        delivered_ += n;
        if (delivered_ >= helloSize_ && helloDoneAt_ < 0) helloDoneAt_ = now;
    }
    void deliverAll(std::int64_t now) { deliver(stream_.size(), now); }

    // Reads what the service sent; true once its table state came.
    bool read() {
        if (!pipe_) return false;
        reader_.append(pipe_->receive());
        while (auto packet = reader_.next())
            answered_ =
                answered_ || (packet->size() >= 10 && (*packet)[0] == kTableMessage && (*packet)[9] == kServerData);
        return answered_;
    }

    bool cutOff() const { return pipe_ && pipe_->serverClosed; }
    bool answered() const { return answered_; }
    bool helloCameWithin(std::int64_t deadlineMs) const { return helloDoneAt_ - knockedAt_ < deadlineMs; }

private:
    MemoryListener& door_;
    Bytes stream_;
    std::size_t helloSize_ = 0;
    std::shared_ptr<MemoryPipe> pipe_;
    std::size_t delivered_ = 0;
    std::int64_t knockedAt_ = 0;
    std::int64_t helloDoneAt_ = -1;
    FrameReader reader_;
    bool answered_ = false;
};

// The service and its eight scripted clients.
class AdmissionRun {
public:
    AdmissionRun() {
        auto owned = std::make_unique<MemoryListener>();
        door_ = owned.get();
        options_.maxConnections = 16;
        // A pace that a few clients spend: the newcomer's hello often waits.
        options_.helloBurst = 2;
        service_ = std::make_unique<TableService>(std::move(owned), options_);
        newcomer_ = std::make_unique<Newcomer>(*door_);
    }

    void play(Script& s) {
        while (s.more()) {
            playCommand(s);
            newcomer_->read();
        }
    }

    // The newcomer's stream comes in full, and the clock runs on until it is answered.
    // It must be, unless the script kept its hello from coming within its deadline.
    bool newcomerAdmitted() {
        newcomer_->deliverAll(now_);
        for (int i = 0; i < 2000 && !newcomer_->read() && !newcomer_->cutOff(); ++i) step(100);
        const bool helloInTime = newcomer_->helloCameWithin(options_.helloDeadlineMs - 1000);
        return !helloInTime ||
               (!newcomer_->cutOff() && newcomer_->answered() && service_->hall().server().findUser(kHonestId));
    }

private:
    void step(std::int64_t ms) {
        now_ += ms;
        service_->step(now_);
        for (auto& c : clients_)
            if (c) c->receive();
    }

    void playCommand(Script& s) {
        const std::uint8_t command = s.next();
        auto& c = clients_[command % kClients];
        const UserId id = kFirstUserId + command % kClients;
        switch ((command >> 3) % 8) {
        case 0:
            if (c) c->clientHungUp = true;
            c = door_->connect(kAddresses[s.next() % std::size(kAddresses)]);
            break;
        case 1:
            if (c) {
                const std::uint8_t pick = s.next();
                c->send(helloFrame(id + pick % 3, kNicks[pick % std::size(kNicks)] + std::to_string(pick % 5),
                                   pick & 0x80));
            }
            break;
        case 2:
            if (c) {
                const std::size_t n = std::min<std::size_t>(s.next(), s.size - s.pos);
                c->send({s.data + s.pos, n});
                s.pos += n;
            }
            break;
        case 3:
            if (c) c->send(packetFrame(s.next() % 2 ? 0 : id, packetFor(id, s)));
            break;
        case 4:
            if (c) c->clientHungUp = true;
            break;
        case 5:
            if (c) c->clientRoom = s.next() % 2 ? std::numeric_limits<std::size_t>::max() : 0;
            break;
        case 6: step(kStepMs * (s.next() % 32)); break;
        default: newcomer_->deliver(1 + s.next() % 16, now_); break;
        }
    }

    MemoryListener* door_ = nullptr;
    ServiceOptions options_;
    std::unique_ptr<TableService> service_;
    std::unique_ptr<Newcomer> newcomer_;
    std::array<std::shared_ptr<MemoryPipe>, kClients> clients_;
    std::int64_t now_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AdmissionRun run;
    Script script{data, size};
    run.play(script);
    if (!run.newcomerAdmitted()) std::abort();
    return 0;
}
