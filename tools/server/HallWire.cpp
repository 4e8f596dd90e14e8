/*
 * Frames the link between a host and a table server: every frame body gets a 4-byte length in
 * front of it, and the first body sent is the hello. FrameReader cuts incoming stream chunks back
 * into bodies, and OutputQueue holds outgoing bytes until the socket takes them. Both classes move
 * an offset over the bytes already taken and compact the buffer only now and then.
 */
#include "tools/server/HallWire.h"

#include "common/ByteReader.h"

#include <algorithm>

namespace penta::hall {

// A 9-byte body becomes a 13-byte frame.
Bytes frame(std::span<const std::uint8_t> body) {
    return ByteWriter().u32(static_cast<std::uint32_t>(body.size())).raw(body).take();
}

Bytes helloFrame(const Hello& h) {
    return frame(
        ByteWriter().i64(h.user.id).i32(h.user.faceNo).u8(h.takeSeat ? 1 : 0).shortString(h.user.nickName, 20).take());
}

Bytes helloFrame(UserId id, const std::string& nickName, bool takeSeat) {
    Hello h;
    h.user.id = id;
    h.user.nickName = nickName;
    h.takeSeat = takeSeat;
    return helloFrame(h);
}

// All fields are read before ok() is checked once. userName copies the nickname because the hello
// carries only one name.
std::optional<Hello> parseHello(std::span<const std::uint8_t> body) {
    ByteReader r(body);
    Hello h;
    h.user.id = r.i64();
    h.user.faceNo = r.i32();
    h.takeSeat = r.u8() != 0;
    h.user.nickName = r.shortString(20);
    h.user.userName = h.user.nickName;
    if (!r.ok() || h.user.id < kFirstUserId) return std::nullopt;
    return h;
}

// The body is the 8-byte target ID followed by the packet bytes.
Bytes packetFrame(UserId target, std::span<const std::uint8_t> packet) {
    return frame(ByteWriter().i64(target).raw(packet).take());
}

void FrameReader::append(std::span<const std::uint8_t> data) {
    if (broken_) return;
    // What is left is at most one unfinished frame: moving it down is paid once per
    // append, not once per frame.
    if (offset_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(offset_));
        offset_ = 0;
    }
    buffer_.insert(buffer_.end(), data.begin(), data.end());
}

// The length is checked against the limit before waiting for the body, so a huge declared length
// fails at once instead of piling up bytes. Once broken, the buffer is freed and every later call
// returns nullopt. Example: a declared length of 5 with 7 bytes buffered needs 4 + 5 = 9, so the
// call waits.
std::optional<Bytes> FrameReader::next() {
    if (broken_ || buffered() < kFrameHeader) return std::nullopt;
    const std::uint8_t* start = buffer_.data() + offset_;
    std::uint32_t length = ByteReader(start, kFrameHeader).u32();
    if (length > maxBody_) {
        broken_ = true;
        buffer_ = {};
        offset_ = 0;
        return std::nullopt;
    }
    if (buffered() < kFrameHeader + std::size_t{length}) return std::nullopt;
    Bytes body(start + kFrameHeader, start + kFrameHeader + length);
    offset_ += kFrameHeader + length;
    // Once every byte has been taken, the buffer is cleared so the next append has nothing to
    // erase.
    if (offset_ == buffer_.size()) {
        buffer_.clear();
        offset_ = 0;
    }
    return body;
}

// Example: with 100 bytes held and an offset of 60, 60 ≥ 50, so the 40 waiting bytes are moved to
// the front before the new ones are added.
void OutputQueue::append(std::span<const std::uint8_t> data) {
    // Move the untaken bytes down once the taken ones are the larger part, so the
    // buffer never grows beyond twice what waits.
    if (offset_ > 0 && offset_ >= buffer_.size() / 2) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(offset_));
        offset_ = 0;
    }
    buffer_.insert(buffer_.end(), data.begin(), data.end());
}

// n is clamped to what waits, so the offset never passes the end; a fully drained queue resets to
// empty.
void OutputQueue::consume(std::size_t n) {
    offset_ += std::min(n, size());
    if (offset_ == buffer_.size()) {
        buffer_.clear();
        offset_ = 0;
    }
}

} // namespace penta::hall
