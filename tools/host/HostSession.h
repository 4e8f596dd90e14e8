#pragma once
// One open table in the host: the plug-in object, the host's request interface for it
// and the user's line to the table server. The host's message loop calls pump().

#include "com/OrbInterfaces.h"
#include "tools/host/HostRequest.h"
#include "tools/server/TableLink.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace penta::hall {

// What went through the session, for the host's report and the tests.
struct SessionLog {
    int delivered = 0; // packets handed to ReceiveCommand
    int refused = 0;   // of those, answered with a failure
    int stones = 0;    // stone records relayed to the plug-in
    int scorePackets = 0;
    int gamesOver = 0;
    bool acknowledgedParams = false; // the plug-in answered the table parameters
    int sent = 0;                    // packets the plug-in sent
    std::optional<std::uint8_t> resultType;
    int resultSeat = -1;
    std::uint8_t winKind = 0, forbiddenKind = 0;
    int usersPresent = 0;   // at the table, by the user list and the arrivals since
    int chatFromOthers = 0; // chat lines of other users
    int readiesSent = 0;    // of the packets the plug-in sent: its player got ready
    int stonesSent = 0;     // and its player's stones
};

// Packets 9 and 10 with the earlier edition's 100-byte user records instead of the
// table server's; every other packet unchanged.
Bytes withEarlierUserRecords(Bytes packet);

class HostSession {
public:
    // Takes a reference on `plugin`. A plug-in of the earlier edition gets that edition's
    // request interface and its 100-byte user records.
    HostSession(IOrbOpenInterface* plugin, TableLink& link, const std::string& hostDirectory, HIMAGELIST icons,
                bool earlier = false);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    HRESULT open(std::int64_t tableKey, const std::string& title, std::int64_t userId, const std::string& nickName,
                 int faceNo);
    // Delivers what arrived from the table; tells the plug-in once when the server is gone.
    // With `holdAfterGameOver`, delivery pauses after a game-over notice until the next call.
    void pump(std::int64_t nowMs, bool holdAfterGameOver = false);
    void close();
    bool closed() const { return request_->closed(); }
    bool serverLost() const { return serverLost_; }
    const SessionLog& log() const { return log_; }
    // Called with every packet of the table server once the plug-in has taken it.
    void onDelivered(std::function<void(const Bytes&)> observer) { delivered_ = std::move(observer); }

private:
    void observeInbound(const Bytes& packet);
    void observeOutbound(std::span<const std::uint8_t> packet);

    IOrbOpenInterface* plugin_;
    TableLink& link_;
    std::deque<Bytes> pending_;
    HostRequest* request_;
    EarlierHostRequest* earlierRequest_ = nullptr;
    bool earlier_;
    SessionLog log_;
    bool open_ = false;
    bool serverLost_ = false;
    std::string title_;
    std::int64_t me_ = 0;
    std::function<void(const Bytes&)> delivered_;
};

} // namespace penta::hall
