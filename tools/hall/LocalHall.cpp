/*
 * Seats computer players at a LocalTable of this process, either answering each packet in the
 * caller's thread or on a worker thread of their own. The threaded kind queues packets in
 * receive(), and its worker runs ComputerPlayer::receive outside the lock. The answers wait in an
 * outbox until collect() takes them, and busy() tells whether more may still come. The add
 * functions move the wrapper into the table and return a reference to the ComputerPlayer inside
 * it, which lives as long as the table keeps that wrapper. addComputersAfter leaves the seating to
 * the TableService until enough users have joined.
 */
#include "tools/hall/LocalHall.h"

#include "tools/server/TableService.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace penta::hall {

namespace {

// A computer player as a user of a table in this process.
class SeatedComputer final : public InstantPlayer {
public:
    // Answers come back from receive() in the caller's thread, so the table gets them within the
    // same call.
    SeatedComputer(UserId id, bool playAgain, int level) : player(id, playAgain, level) {}
    std::vector<Bytes> start() override { return player.start(); }
    std::vector<Bytes> receive(std::span<const std::uint8_t> packet) override { return player.receive(packet); }

    ComputerPlayer player;
};

class ThinkingComputer final : public InstantPlayer {
public:
    ThinkingComputer(UserId id, bool playAgain, int level, ComputerPlayer::MoveChooser chooser)
        : player(id, playAgain, level) {
        if (chooser) player.setChooser(std::move(chooser));
        // Started in the body, after the player and its chooser are set up, so the worker never
        // sees a half-built player.
        worker_ = std::thread([this] { run(); });
    }
    ~ThinkingComputer() override {
        {
            // stopping_ is set under the lock so that the worker's wait predicate cannot miss it
            // between its check and its sleep.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // Joined before the members go. A move being searched is finished first, and packets still
        // queued are dropped.
        worker_.join();
    }
    // Before any packet reaches the worker: the player is this thread's still.
    std::vector<Bytes> start() override { return player.start(); }
    std::vector<Bytes> receive(std::span<const std::uint8_t> packet) override {
        // Packets that isChatter() reports never reach the worker and get no answer.
        if (isChatter(packet)) return {};
        {
            std::lock_guard lock(mutex_);
            inbox_.emplace_back(packet.begin(), packet.end());
        }
        wake_.notify_one();
        // Always empty here: the worker's answers are handed out later by collect().
        return {};
    }
    std::vector<Bytes> collect() override {
        std::lock_guard lock(mutex_);
        return std::exchange(outbox_, {});
    }
    // True from the moment a packet is queued until the worker has stored its answers, so the
    // table knows that collect() may still yield more.
    bool busy() const override {
        std::lock_guard lock(mutex_);
        return thinking_ || !inbox_.empty();
    }

    ComputerPlayer player; // the worker's once it runs

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // The predicate guards against spurious wakeups. Because stopping_ is checked first, a
            // stop wins over any queued packets.
            wake_.wait(lock, [this] { return stopping_ || !inbox_.empty(); });
            if (stopping_) return;
            Bytes packet = std::move(inbox_.front());
            inbox_.pop_front();
            // Set before the unlock, so that busy() never sees an empty inbox with thinking_ false
            // while a packet is in the middle of being answered.
            thinking_ = true;
            // The search runs without the lock, so receive(), collect() and busy() do not wait for
            // it.
            lock.unlock();
            std::vector<Bytes> answers = player.receive(packet);
            lock.lock();
            thinking_ = false;
            // The answers are appended in the order the player gave them, after any still
            // uncollected.
            for (Bytes& a : answers) outbox_.push_back(std::move(a));
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Bytes> inbox_;
    std::vector<Bytes> outbox_;
    bool thinking_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace

ComputerPlayer& addThinkingComputer(LocalTable& table, UserId id, const std::string& nickName, bool playAgain,
                                    int level, ComputerPlayer::MoveChooser chooser) {
    // The chooser is handed to the constructor, so it is in place before the worker thread starts.
    auto seated = std::make_unique<ThinkingComputer>(id, playAgain, level, std::move(chooser));
    // Taken before the move into the table, while the wrapper is still reachable through seated.
    ComputerPlayer& player = seated->player;
    table.addPlayer(id, nickName, std::move(seated));
    return player;
}

ComputerPlayer& addComputer(LocalTable& table, UserId id, const std::string& nickName, bool playAgain, int level) {
    auto seated = std::make_unique<SeatedComputer>(id, playAgain, level);
    ComputerPlayer& player = seated->player;
    table.addPlayer(id, nickName, std::move(seated));
    return player;
}

void addComputersAfter(TableService& service, int users, int computers, bool playAgain) {
    // A negative count becomes 0, and anything above kMaxComputers is cut down to it.
    const int count = std::clamp(computers, 0, kMaxComputers);
    // count and playAgain are captured by value, because the callback may run long after this call
    // returns.
    service.seatAfter(users, [count, playAgain](LocalTable& table) {
        // Player i gets user ID kFirstComputerId + i. The first player keeps the plain name, and
        // the next ones get their 1-based number appended, so i = 1 is named with a "2".
        for (int i = 0; i < count; ++i)
            addThinkingComputer(table, kFirstComputerId + i, i == 0 ? "电脑" : "电脑" + std::to_string(i + 1),
                                playAgain);
    });
}

} // namespace penta::hall
