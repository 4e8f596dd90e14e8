#include "tools/server/HallWire.h"

#include "common/ByteReader.h"

namespace penta::hall {

Bytes frame(std::span<const std::uint8_t> body) {
    return ByteWriter().u32(static_cast<std::uint32_t>(body.size())).raw(body).take();
}

Bytes helloFrame(const Hello& h) {
    return frame(ByteWriter().i64(h.user.id).i32(h.user.faceNo).u8(h.takeSeat ? 1 : 0).shortString(h.user.nickName, 20).take());
}

std::optional<Hello> parseHello(std::span<const std::uint8_t> body) {
    ByteReader r(body);
    Hello h;
    h.user.id = r.i64();
    h.user.faceNo = r.i32();
    h.takeSeat = r.u8() != 0;
    h.user.nickName = r.shortString(20);
    h.user.userName = h.user.nickName;
    if (!r.ok() || h.user.id == 0) return std::nullopt;
    return h;
}

Bytes packetFrame(UserId target, std::span<const std::uint8_t> packet) {
    return frame(ByteWriter().i64(target).raw(packet).take());
}

std::optional<Bytes> FrameReader::next() {
    if (broken_ || buffer_.size() < 4) return std::nullopt;
    std::uint32_t length = ByteReader(buffer_.data(), 4).u32();
    if (length > kMaxFrameBody) {
        broken_ = true;
        return std::nullopt;
    }
    if (buffer_.size() < 4 + std::size_t{length}) return std::nullopt;
    Bytes body(buffer_.begin() + 4, buffer_.begin() + 4 + length);
    buffer_.erase(buffer_.begin(), buffer_.begin() + 4 + length);
    return body;
}

} // namespace penta::hall
