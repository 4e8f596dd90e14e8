// The input is a byte stream as a table server might send it, or a host: the frame
// reader cuts it in pieces whose sizes the stream's first byte picks, every body is read
// as a hello too, and a host's line reads the same stream from a loopback socket and
// must hand over the same packets.

#include "tools/server/HallWire.h"
#include "tools/server/TableClient.h"

#include <asio.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

using namespace penta::hall;

namespace {

std::deque<Bytes> cutByReader(std::span<const std::uint8_t> stream, std::size_t piece) {
    FrameReader reader;
    std::deque<Bytes> bodies;
    for (std::size_t pos = 0; pos < stream.size() && !reader.broken(); pos += piece) {
        auto chunk = stream.subspan(pos, std::min(piece, stream.size() - pos));
        reader.append(chunk);
        while (auto body = reader.next()) {
            if (auto hello = parseHello(*body); hello && hello->user.id < kFirstUserId) std::abort();
            bodies.push_back(std::move(*body));
        }
        // Never more than one unfinished frame besides the last piece.
        if (reader.buffered() > kFrameHeader + kMaxFrameBody + piece) std::abort();
    }
    return bodies;
}

struct Loopback {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor{io, {asio::ip::make_address("127.0.0.1"), 0}};
};

std::deque<Bytes> readByClient(std::span<const std::uint8_t> stream) {
    static Loopback loopback;
    TableClient client;
    HallUser me;
    me.id = kFirstUserId;
    std::string error;
    if (!client.connect("127.0.0.1:" + std::to_string(loopback.acceptor.local_endpoint().port()), me, error))
        std::abort();
    asio::ip::tcp::socket server(loopback.io);
    loopback.acceptor.accept(server);
    Bytes hello(helloFrame({me, true}).size());
    asio::read(server, asio::buffer(hello));
    asio::write(server, asio::buffer(stream.data(), stream.size()));
    server.shutdown(asio::ip::tcp::socket::shutdown_send);
    std::deque<Bytes> packets;
    for (int i = 0; i < 100000 && client.connected(); ++i)
        for (Bytes& p : client.poll(0)) packets.push_back(std::move(p));
    return packets;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::span<const std::uint8_t> stream(data + 1, size - 1);
    auto bodies = cutByReader(stream, 1 + data[0] % 64);
    if (cutByReader(stream, stream.size() + 1) != bodies) std::abort();
    if (readByClient(stream) != bodies) std::abort();
    return 0;
}
