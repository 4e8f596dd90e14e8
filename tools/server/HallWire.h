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

struct Hello {
    HallUser user;
    bool takeSeat = true;
};

Bytes frame(std::span<const std::uint8_t> body);
Bytes helloFrame(const Hello& hello);
std::optional<Hello> parseHello(std::span<const std::uint8_t> body);
Bytes packetFrame(UserId target, std::span<const std::uint8_t> packet);

// Collects bytes from a stream and cuts them into frame bodies.
class FrameReader {
public:
    void append(std::span<const std::uint8_t> data) { buffer_.insert(buffer_.end(), data.begin(), data.end()); }
    // The next complete body; nullopt when more bytes are needed. A length above the
    // limit marks the stream broken.
    std::optional<Bytes> next();
    bool broken() const { return broken_; }

private:
    Bytes buffer_;
    bool broken_ = false;
};

} // namespace penta::hall
