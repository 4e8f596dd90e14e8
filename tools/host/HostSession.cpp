/*
 * Runs one table between a plug-in and the link to the table server. The constructor installs a
 * request object whose sink logs and forwards what the plug-in sends. After open(), pump() drains
 * the link into a queue and hands each packet to ReceiveCommand, converting user records first for
 * an earlier-edition plug-in. Packets in both directions update the SessionLog counters. The
 * session ends once the plug-in reports closing.
 */
#include "tools/host/HostSession.h"

#include "bridge/Packets.h"
#include "common/ByteReader.h"

#include <cstring>

namespace penta::hall {

namespace {
constexpr std::uint8_t kListPacket = 9;
constexpr std::uint8_t kEnterPacket = 10;

// Each record is copied out with memcpy because the packet's bytes carry no alignment, then
// converted and appended byte for byte. data must hold count whole records.
void appendRecords(Bytes& out, const std::uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        STRU_PLUGIN_USERINFO u;
        std::memcpy(&u, data + i * sizeof u, sizeof u);
        STRU_PLUGIN_USERINFO100 r = penta::Record100FromUserInfo(u);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&r);
        out.insert(out.end(), bytes, bytes + sizeof r);
    }
}
} // namespace

Bytes withEarlierUserRecords(Bytes packet) {
    if (packet.empty()) return packet;
    // An arrival is its tag and one record. Bytes after that record are dropped, and a packet too
    // short for one record passes through unchanged.
    if (packet[0] == kEnterPacket && packet.size() >= 1 + sizeof(STRU_PLUGIN_USERINFO)) {
        Bytes out{kEnterPacket};
        appendRecords(out, packet.data() + 1, 1);
        return out;
    }
    if (packet[0] == kListPacket && packet.size() >= 5) {
        // The 5-byte head is kept and only whole records follow. With records of s bytes, a packet
        // of 5 + 2s + 3 bytes converts two records and drops the last 3 bytes.
        std::size_t count = (packet.size() - 5) / sizeof(STRU_PLUGIN_USERINFO);
        Bytes out(packet.begin(), packet.begin() + 5);
        appendRecords(out, packet.data() + 5, count);
        return out;
    }
    return packet;
}

HostSession::HostSession(IOrbOpenInterface* plugin, TableLink& link, const std::string& hostDirectory, HIMAGELIST icons,
                         bool earlier)
    : plugin_(plugin), link_(link), earlier_(earlier) {
    plugin_->AddRef();
    // The sink captures this, so the session must outlive every SendPacket call. A packet is
    // logged even when the link is down and it is not sent.
    request_ = new HostRequest(hostDirectory, icons, [this](std::int64_t target, std::span<const std::uint8_t> packet) {
        observeOutbound(packet);
        if (link_.connected()) link_.send(target, packet);
    });
    if (earlier_) {
        earlierRequest_ = new EarlierHostRequest(request_);
        plugin_->SetHostInterface(earlierRequest_);
    } else {
        plugin_->SetHostInterface(request_);
    }
}

HostSession::~HostSession() {
    // The table is closed while the plug-in is still held. The wrapper is released before
    // request_, so the session's own reference to request_ goes last.
    close();
    plugin_->Release();
    if (earlierRequest_) earlierRequest_->Release();
    request_->Release();
}

HRESULT HostSession::open(std::int64_t tableKey, const std::string& title, std::int64_t userId,
                          const std::string& nickName, int faceNo) {
    title_ = title;
    me_ = userId;
    std::int64_t id = userId;
    HRESULT hr = plugin_->OpenTable(tableKey, title.c_str(), &id, nickName.c_str(), faceNo, 0, 0, 0);
    if (SUCCEEDED(hr)) {
        open_ = true;
        plugin_->ActivateWindow(2);
    }
    return hr;
}

void HostSession::pump(std::int64_t nowMs, bool holdAfterGameOver) {
    if (!open_ || closed()) return;
    for (Bytes& packet : link_.poll(nowMs)) pending_.push_back(std::move(packet));
    // closed() is rechecked each round because a packet may make the plug-in close the table. Any
    // packets left then stay queued.
    while (!pending_.empty() && !closed()) {
        Bytes packet = std::move(pending_.front());
        pending_.pop_front();
        int gamesBefore = log_.gamesOver;
        observeInbound(packet); // in the table server's records
        Bytes earlierForm;
        if (earlier_) earlierForm = withEarlierUserRecords(packet);
        const Bytes& handed = earlier_ ? earlierForm : packet;
        ++log_.delivered;
        if (FAILED(plugin_->ReceiveCommand(static_cast<std::int32_t>(handed.size()),
                                           reinterpret_cast<const char*>(handed.data()))))
            ++log_.refused;
        if (delivered_) delivered_(packet);
        // Pausing returns with the remaining packets queued, so the server-lost notice waits for a
        // later call that empties the queue.
        if (holdAfterGameOver && log_.gamesOver > gamesBefore) return;
    }
    // The notice is sent once, and only after every queued packet was delivered, so the plug-in
    // sees the last packets before it.
    if (!link_.connected() && pending_.empty() && !serverLost_ && !closed()) {
        serverLost_ = true;
        Bytes notice = tableMessage(0, kSystemText, {});
        const std::string text = "与游戏服务器的连接已断开，请关闭本桌。";
        notice.insert(notice.end(), text.begin(), text.end());
        ++log_.delivered;
        if (FAILED(plugin_->ReceiveCommand(static_cast<std::int32_t>(notice.size()),
                                           reinterpret_cast<const char*>(notice.data()))))
            ++log_.refused;
    }
}

void HostSession::close() {
    // The plug-in is asked to close only if it has not closed itself. Clearing open_ makes later
    // calls do nothing.
    if (open_ && !closed()) plugin_->CloseTable(0);
    open_ = false;
}

void HostSession::observeInbound(const Bytes& packet) {
    if (packet.empty()) return;
    if (packet[0] == kGameScores) ++log_.scorePackets;
    if (packet[0] == kListPacket && packet.size() >= 5)
        log_.usersPresent = static_cast<int>((packet.size() - 5) / sizeof(STRU_PLUGIN_USERINFO));
    if (packet[0] == kEnterPacket) ++log_.usersPresent;
    if (packet[0] == kUserLeave && log_.usersPresent > 0) --log_.usersPresent;
    if (packet[0] != kTableMessage || packet.size() < 10) return;
    if (packet[9] == kChat && ByteReader(packet.data() + 1, 8).i64() != me_) ++log_.chatFromOthers;
    if (packet[9] == kGameOver) ++log_.gamesOver;
    if (packet[9] != kUserData || packet.size() < 11) return;
    ByteReader r(packet.data() + 10, packet.size() - 10);
    std::uint8_t type = r.u8();
    if (type == kStone) ++log_.stones;
    if (type == kResult) {
        // After the type byte at offset 10, a result holds three skipped bytes, a 4-byte seat and
        // three single bytes, 21 bytes in all. The log keeps these values only when r.ok() holds.
        r.skip(3);
        int seat = r.i32();
        std::uint8_t result = r.u8(), win = r.u8(), forbidden = r.u8();
        if (r.ok()) {
            log_.resultType = result;
            log_.resultSeat = seat;
            log_.winKind = win;
            log_.forbiddenKind = forbidden;
        }
    }
}

void HostSession::observeOutbound(std::span<const std::uint8_t> packet) {
    ++log_.sent;
    if (!packet.empty() && packet[0] == kAcknowledgeParams) log_.acknowledgedParams = true;
    if (packet.size() < 10 || packet[0] != kTableMessage) return;
    if (packet[9] == kReady) ++log_.readiesSent;
    if (packet[9] == kSendUserData && packet.size() > 10 && packet[10] == kStonePlaced) ++log_.stonesSent;
}

} // namespace penta::hall
