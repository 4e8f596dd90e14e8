#pragma once
// TMciMusic: the game's background music, played by the media control interface's
// command strings.

#include <string>

#include "game/GobangView.h"

class TMciMusic : public penta::IGobangMusic {
public:
    void SendCommand(const std::string& command) override;
};
