#pragma once
// Connections to a TableService held in memory: the tests and the fuzz target play
// clients from any address, cut their bytes where they like and stop reading at will,
// with no socket and no clock of the system.

#include "tools/server/TableService.h"

#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace penta::hall {

// What passes between one client and the service.
struct MemoryPipe {
    Bytes toServer;
    std::size_t toServerTaken = 0;
    Bytes toClient;
    // Bytes the client's side holds before the service's writes would block: a client
    // that stops reading sets it.
    std::size_t clientRoom = std::numeric_limits<std::size_t>::max();
    bool clientHungUp = false;
    bool serverClosed = false; // the service let go of the line

    void send(std::span<const std::uint8_t> bytes) { toServer.insert(toServer.end(), bytes.begin(), bytes.end()); }
    // Takes what the service sent so far.
    Bytes receive() { return std::exchange(toClient, {}); }
};

class MemoryLine final : public ClientLine {
public:
    explicit MemoryLine(std::shared_ptr<MemoryPipe> pipe) : pipe_(std::move(pipe)) {}
    ~MemoryLine() override { pipe_->serverClosed = true; }

    std::size_t read(std::span<std::uint8_t> buffer, Status& status) override {
        const std::size_t waiting = pipe_->toServer.size() - pipe_->toServerTaken;
        if (waiting == 0) {
            status = pipe_->clientHungUp ? Status::Closed : Status::WouldBlock;
            return 0;
        }
        const std::size_t n = std::min(waiting, buffer.size());
        std::copy_n(pipe_->toServer.begin() + static_cast<std::ptrdiff_t>(pipe_->toServerTaken), n, buffer.begin());
        pipe_->toServerTaken += n;
        status = Status::Done;
        return n;
    }
    std::size_t write(std::span<const std::uint8_t> bytes, Status& status) override {
        if (pipe_->clientHungUp) {
            status = Status::Closed;
            return 0;
        }
        const std::size_t room = pipe_->clientRoom - std::min(pipe_->clientRoom, pipe_->toClient.size());
        const std::size_t n = std::min(room, bytes.size());
        status = n == 0 && !bytes.empty() ? Status::WouldBlock : Status::Done;
        pipe_->toClient.insert(pipe_->toClient.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        return n;
    }
    bool hungUp() override { return pipe_->clientHungUp; }

private:
    std::shared_ptr<MemoryPipe> pipe_;
};

class MemoryListener final : public Listener {
public:
    // A client knocks from `address`; the service accepts it in its next step.
    std::shared_ptr<MemoryPipe> connect(const std::string& address) {
        auto pipe = std::make_shared<MemoryPipe>();
        knocking_.emplace_back(pipe, address);
        return pipe;
    }
    std::unique_ptr<ClientLine> accept(std::string& address) override {
        if (knocking_.empty()) return nullptr;
        auto [pipe, from] = std::move(knocking_.front());
        knocking_.pop_front();
        address = std::move(from);
        return std::make_unique<MemoryLine>(std::move(pipe));
    }

private:
    std::deque<std::pair<std::shared_ptr<MemoryPipe>, std::string>> knocking_;
};

} // namespace penta::hall
