#pragma once
// The tests' one way to change a client's state directly: to set up a position, a clock
// or a seat that the game's own flow would take many steps to reach.
#include "game/GobangClient.h"

struct TGobangClientTestAccess {
    static penta::TGobangState& State(TGobangClient& client) { return client.State_; }
};
