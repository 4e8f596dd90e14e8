#include "tools/server/TableClient.h"

#include <asio.hpp>

namespace penta::hall {

struct TableClient::Socket {
    asio::io_context io;
    asio::ip::tcp::socket socket{io};
};

TableClient::TableClient() : socket_(std::make_unique<Socket>()) {}
TableClient::~TableClient() = default;

bool TableClient::connect(const std::string& hostPort, const HallUser& me, std::string& error, bool takeSeat) {
    auto colon = hostPort.rfind(':');
    if (colon == std::string::npos) {
        error = "the server address needs the form host:port";
        return false;
    }
    asio::error_code ec;
    asio::ip::tcp::resolver resolver(socket_->io);
    auto endpoints = resolver.resolve(hostPort.substr(0, colon), hostPort.substr(colon + 1), ec);
    if (!ec) asio::connect(socket_->socket, endpoints, ec);
    if (!ec) asio::write(socket_->socket, asio::buffer(helloFrame({me, takeSeat})), ec);
    if (!ec) socket_->socket.set_option(asio::ip::tcp::no_delay(true), ec);
    if (!ec) socket_->socket.non_blocking(true, ec);
    if (ec) {
        error = "cannot reach the table server at " + hostPort + ": " + ec.message();
        return false;
    }
    connected_ = true;
    return true;
}

void TableClient::send(UserId target, std::span<const std::uint8_t> packet) {
    if (!connected_) return;
    Bytes f = packetFrame(target, packet);
    asio::error_code ec;
    std::size_t done = 0;
    while (done < f.size()) {
        std::size_t n = socket_->socket.write_some(asio::buffer(f.data() + done, f.size() - done), ec);
        if (ec == asio::error::would_block) {
            asio::error_code waitError;
            socket_->socket.wait(asio::ip::tcp::socket::wait_write, waitError);
            continue;
        }
        if (ec) {
            connected_ = false;
            return;
        }
        done += n;
    }
}

std::deque<Bytes> TableClient::poll(std::int64_t) {
    std::deque<Bytes> packets;
    while (connected_) {
        std::uint8_t buffer[8192];
        asio::error_code ec;
        std::size_t n = socket_->socket.read_some(asio::buffer(buffer), ec);
        if (ec == asio::error::would_block) break;
        if (ec) {
            connected_ = false;  // the server closed the line or it broke
            break;
        }
        reader_.append({buffer, n});
    }
    while (auto body = reader_.next()) packets.push_back(std::move(*body));
    if (reader_.broken()) connected_ = false;
    return packets;
}

} // namespace penta::hall
