#pragma once
// The hub component placed on the table window; it adds nothing to the base.

#include "bridge/CustomPluginShare.h"

class TPluginShare50 : public TCustomPluginShare {
public:
    using TCustomPluginShare::TCustomPluginShare;
};
