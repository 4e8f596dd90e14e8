#pragma once
// Positions of the items of the hub's user menu, one table per edition. The hub
// fills captions and switches when the menu pops up (PluginUserMenu.cpp), and a
// click reports the item's position.

#include "contracts/PluginPlatform.h"
#include "common/Edition.h"

namespace penta::usermenu {

// The current edition's 13 items.
namespace current {
enum : int {
    UserName = 0,
    NickName = 1,
    Money = 2,
    Games = 4,
    Rates = 5,
    Level = 6,
    AskLeave = 8,
    BecomeVip = 9,
    VisitSpace = 10,
    BlockLine = 11,
    Block = 12,
    Count = 13
};
} // namespace current

// The earlier edition's 17 items; Kick24Hours and KickForever form the submenu of Kick.
namespace earlier {
enum : int {
    NickName = 0,
    Action,
    Money,
    Level,
    Games,
    Line,
    WinRate,
    EscapeRate,
    Watching,
    NetInterval,
    AddFriend,
    Kick,
    Kick24Hours,
    KickForever,
    Expel,
    Block,
    Mute,
    Count
};
} // namespace earlier

static_assert((edition::kEarlierUserMenu ? int(earlier::Count) : int(current::Count)) == int(edition::kUserMenuItems));

// The nickname line (hidden while the room forbids chat) and the block switch.
inline constexpr int kNickNameItem = edition::kEarlierUserMenu ? int(earlier::NickName) : int(current::NickName);
inline constexpr int kBlockItem = edition::kEarlierUserMenu ? int(earlier::Block) : int(current::Block);

inline constexpr const char* kBlockCaption = "屏蔽该玩家信息";
// The mark in front of a switch item's caption while the switch is on.
inline constexpr const char* kSwitchMark = "◆";

// The menu with the captions it has before it first pops up.
TUserMenu InitialUserMenu();

} // namespace penta::usermenu
