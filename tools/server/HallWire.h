#pragma once
// The framing between a host and a table server on the network. Every frame is a
// little-endian Int32 body length followed by the body:
//   host -> server, first frame:  Int64 user ID, Int32 face number, byte take-seat flag,
//                                 ShortString[20] nickname
//   host -> server, then:         Int64 target ID, packet bytes
//   server -> host:               packet bytes

#include "tools/server/HallProtocol.h"

#include <cstdint>
#include <optional>
#include <span>

namespace penta::hall {

// The largest packet the plug-in sends is 65537 bytes, plus the target.
constexpr std::size_t kMaxFrameBody = 65537 + 8;
constexpr std::size_t kFrameHeader = 4;

// IDs 0 to 11 are line kinds to the plug-in's chat, not users: a user's ID starts here.
constexpr UserId kFirstUserId = 12;
// The computer players' IDs, kept from the hosts' users.
constexpr UserId kFirstComputerId = 900001;
constexpr int kMaxComputers = 2;
constexpr bool isComputerId(UserId id) { return id >= kFirstComputerId && id < kFirstComputerId + kMaxComputers; }

struct Hello {
    HallUser user;
    bool takeSeat = true;
};

Bytes frame(std::span<const std::uint8_t> body);
Bytes helloFrame(const Hello& hello);
// The hello of a user known by his ID and nickname alone.
Bytes helloFrame(UserId id, const std::string& nickName, bool takeSeat = true);
// A hello with a user ID below kFirstUserId is refused.
std::optional<Hello> parseHello(std::span<const std::uint8_t> body);
Bytes packetFrame(UserId target, std::span<const std::uint8_t> packet);

// Collects bytes from a stream and cuts them into frame bodies. It holds at most one
// unfinished frame besides the bytes of the last append: callers take the frames after
// every append. Taken frames are passed over, not erased one by one.
class FrameReader {
public:
    explicit FrameReader(std::size_t maxBody = kMaxFrameBody) : maxBody_(maxBody) {}

    // Ignored once the stream is broken.
    void append(std::span<const std::uint8_t> data);
    // The next complete body; nullopt when more bytes are needed. A length above the
    // limit marks the stream broken.
    std::optional<Bytes> next();
    bool broken() const { return broken_; }
    // Bytes held that no frame has taken yet.
    std::size_t buffered() const { return buffer_.size() - offset_; }

private:
    Bytes buffer_;
    std::size_t offset_ = 0;
    std::size_t maxBody_;
    bool broken_ = false;
};

// Bytes waiting for a socket: appended at the back, taken from the front by moving an
// offset. Its size counts only what has not been taken.
class OutputQueue {
public:
    void append(std::span<const std::uint8_t> data);
    std::span<const std::uint8_t> front() const { return std::span(buffer_).subspan(offset_); }
    void consume(std::size_t n);
    std::size_t size() const { return buffer_.size() - offset_; }
    bool empty() const { return size() == 0; }

private:
    Bytes buffer_;
    std::size_t offset_ = 0;
};

} // namespace penta::hall
