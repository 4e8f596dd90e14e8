#pragma once
// The stand-in hall's tables: a table server with its computer players in one process,
// and pentaserver's computers at a table served on the network.

#include "tools/hall/ComputerPlayer.h"
#include "tools/server/LocalTable.h"

#include <string>

namespace penta::hall {

class TableService;

// A computer player sits down at a table of this process; `playAgain` makes it get ready
// again after each game.
ComputerPlayer& addComputer(LocalTable& table, UserId id, const std::string& nickName, bool playAgain = true,
                            int level = kDefaultLevel);

class LocalHall : public LocalTable {
public:
    using LocalTable::LocalTable;

    ComputerPlayer& addComputer(UserId id, const std::string& nickName, bool playAgain = true,
                                int level = kDefaultLevel) {
        return hall::addComputer(*this, id, nickName, playAgain, level);
    }
};

using LocalHallLink = LocalTableLink;

// A computer player that thinks on a thread of its own: the table's packets queue up for
// it and its answers are taken when the table advances, so a server goes on relaying and
// admitting while it searches. `chooser`, when given, picks its stones (see
// ComputerPlayer::setChooser).
ComputerPlayer& addThinkingComputer(LocalTable& table, UserId id, const std::string& nickName, bool playAgain = true,
                                    int level = kDefaultLevel, ComputerPlayer::MoveChooser chooser = {});

// `computers` computer players (at most kMaxComputers, with the user IDs the wire keeps
// for them) sit down at the service's table once `users` hosts have joined (at once for
// 0); with `playAgain` they get ready again after every game. They think on threads of
// their own.
void addComputersAfter(TableService& service, int users, int computers, bool playAgain = true);

} // namespace penta::hall
