// The hub's user context menu: its items, the captions and switches filled in when it
// pops up on a user, and what a click on an item does. Each edition has its own menu;
// the block switch and the mute command live with the chat routing.

#include "bridge/CustomPluginShare.h"

#include "bridge/HubText.h"
#include "bridge/UserMenu.h"
#include "contracts/GameClient.h"

#include <cstdio>

using namespace penta;
using penta::hub::Format;

namespace {

// Formats the rates with two decimals, so 25 becomes "25.00".
std::string Fixed2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Puts in front the same switch mark that ToggleBlock tests and flips.
std::string Switched(bool on, const char* caption) {
    return on ? std::string(usermenu::kSwitchMark) + caption : caption;
}

struct TInitialItem {
    const char* Caption;
    // A parent of -1 leaves the item at the top level.
    int Parent = -1;
};

// The array parameter must have exactly edition::kUserMenuItems entries, or the call does not
// compile. Captions and parents are copied by position.
TUserMenu MenuOf(const TInitialItem (&items)[edition::kUserMenuItems]) {
    TUserMenu menu;
    for (std::size_t i = 0; i < menu.size(); ++i) {
        menu[i].Caption = items[i].Caption;
        menu[i].Parent = items[i].Parent;
    }
    return menu;
}

} // namespace

std::string TCustomPluginShare::WatchedName(const STRU_PLUGIN_USERINFO& Rec) {
    // Only spectators watch somebody. The first other present user seated on the same seat number
    // is named; if there is none, the result is empty.
    if (Rec.Seated) return {};
    for (const auto& other : Users_.Present())
        if (other->UserID != Rec.UserID && other->Seated && other->Seat == Rec.Seat)
            return GetDisplayName(other->UserID);
    return {};
}

void TCustomPluginShare::PopupUserMenu(std::int64_t UserID) {
    // Nothing pops up without a client, while popups are off, for unknown users, or for other
    // users while names are hidden.
    if (!PluginClient_ || !AllowPopup_) return;
    const STRU_PLUGIN_USERINFO* rec = FindUser(UserID);
    if (!rec || (NamesHidden() && UserID != MyUserID_)) return;
    // MenuUserID_ is set before the menu is filled, and the click handlers and ToggleBlock act on
    // it afterwards.
    MenuUserID_ = UserID;
    FillUserMenu(*rec);
    Platform_.PopupUserMenu(UserMenu_);
}

#if PENTA_EARLIER

TUserMenu usermenu::InitialUserMenu() {
    const TInitialItem items[] = {{"昵称[ID]"},
                                  {"做动作"},
                                  {"Bean, Gold"},
                                  {"Level, Score"},
                                  {"胜:%d, 负%d, 平%d"},
                                  {"-"},
                                  {"胜率"},
                                  {"逃跑率"},
                                  {"旁观对象"},
                                  {"网络响应时间间隔"},
                                  {"加为好友"},
                                  {"踢出用户"},
                                  {"24小时踢出", earlier::Kick},
                                  {"永久踢出", earlier::Kick},
                                  {"发起驱逐"},
                                  {kBlockCaption},
                                  {"禁言该玩家"}};
    // Items are placed by position, and the names in usermenu::earlier index them. The two kick
    // variants hang under the kick item through their parent.
    return MenuOf(items);
}

void TCustomPluginShare::FillUserMenu(const STRU_PLUGIN_USERINFO& Rec) {
    namespace E = usermenu::earlier;
    const std::int64_t id = Rec.UserID;
    const bool own = id == MyUserID_;
    auto& m = UserMenu_;
    // The second money is the own user's secret, and nobody's while the room hides data.
    const bool masked = !own || NamesHidden();
    // Rates are computed only when at least one game was played; otherwise the captions show a
    // plain 0.
    const bool played = TotalGames(Rec) > 0;
    m[E::NickName].Caption = Format("%s[%s]", {FilteredNickName(Rec), std::to_string(id)});
    m[E::Money].Caption = Format("%s:%s %s:%s", {GetMoneyName(), std::to_string(Rec.Money), GetMoney2Name(),
                                                 masked ? std::string("****") : std::to_string(Rec.Money2)});
    m[E::Level].Caption =
        Format("等级:%s %s:%s", {GetLevelName(Rec.Money, Rec.Score), GetScoreName(), std::to_string(Rec.Score)});
    m[E::Games].Caption =
        Format("胜:%s 负:%s 平:%s", {std::to_string(Rec.Wins), std::to_string(Rec.Losses), std::to_string(Rec.Draws)});
    m[E::WinRate].Caption = played ? "胜率: " + Fixed2(WinRate(Rec)) : std::string("胜率: 0");
    m[E::EscapeRate].Caption = played ? "逃跑率: " + Fixed2(EscapeRate(Rec)) : std::string("逃跑率: 0");
    m[E::Watching].Caption = "旁观对象: " + WatchedName(Rec);
    m[E::NetInterval].Caption = "网络响应时间间隔: " + std::to_string(Rec.NetInterval);
    // The block and mute captions carry the switch mark when the user is blocked or muted, and
    // ToggleBlock reads that mark back.
    m[E::Block].Caption = Switched(IsBlocked(id), usermenu::kBlockCaption);
    m[E::Mute].Caption = Switched(ChatLists_.IsMuted(id), "禁言此玩家");

    // Commands on somebody else; kicks and the mute need an administrator's rights, the
    // permanent kick more than the lowest, and an expel vote is started from a seat.
    m[E::AddFriend].Visible = m[E::Expel].Visible = m[E::Block].Visible = !own;
    m[E::Kick].Visible = m[E::Mute].Visible = !own && MyRight_ > 0;
    // This item sits under the kick item, which is hidden for the own user.
    m[E::Kick24Hours].Visible = MyRight_ > 0;
    m[E::KickForever].Visible = MyRight_ > 1;
    // The expel item stays visible but is disabled when the user is not seated, matching the check
    // in ExpelPlayer.
    m[E::Expel].Enabled = MySeated_;
}

void TCustomPluginShare::UserMenuClick(int Item) {
    namespace E = usermenu::earlier;
    // A host request after the table was closed would reach a table the host forgot.
    const bool hostOpen = HostIntf_ && !Finalized_;
    switch (Item) {
    case E::NickName:
        if (hostOpen) CheckHost(HostIntf_->ShowUserInfo(TableKey_, MenuUserID_), "ShowUserInfo");
        break;
    // Puts an action template addressed to the menu user into the chat input. ExpandAction later
    // takes "&1" as the Action key and the ID between the angle brackets as the target.
    case E::Action: InsertChatText(Format("&1 <%s>", {std::to_string(MenuUserID_)}), 0); break;
    case E::AddFriend:
        if (hostOpen) CheckHost(HostIntf_->AddFriend(TableKey_, MenuUserID_), "AddFriend");
        break;
    // Only the 24-hour and permanent kinds are wired to clicks.
    case E::Kick24Hours: AdminKickPlayer(1, MenuUserID_); break;
    case E::KickForever: AdminKickPlayer(2, MenuUserID_); break;
    case E::Expel: ExpelPlayer(MenuUserID_); break;
    case E::Block: ToggleBlock(); break;
    case E::Mute: MuteMenuUser(); break;
    default: break;
    }
}

#else

TUserMenu usermenu::InitialUserMenu() {
    const TInitialItem items[] = {
        {"用户名"},       {"昵称"},        {"游戏豆"},           {"-"}, {"局数"},       {"逃跑"}, {"积分"}, {"-"},
        {"请他(她)离开"}, {"成为VIP会员"}, {"进入他(她)的空间"}, {"-"}, {kBlockCaption}};
    // Thirteen items placed by position and read back through the names in usermenu::current.
    return MenuOf(items);
}

void TCustomPluginShare::FillUserMenu(const STRU_PLUGIN_USERINFO& Rec) {
    namespace C = usermenu::current;
    const std::int64_t id = Rec.UserID;
    const bool own = id == MyUserID_;
    auto& m = UserMenu_;
    const std::string idText = std::to_string(id);
    // A nonzero VipLevel is shown with its number; zero shows the ordinary-user text instead.
    m[C::UserName].Caption =
        Rec.VipLevel ? Format("%s[%s]，VIP(%s)", {FieldText(Rec.UserName), idText, std::to_string(Rec.VipLevel)})
                     : Format("%s[%s]，普通用户", {FieldText(Rec.UserName), idText});
    m[C::NickName].Caption = "昵称：" + FieldText(Rec.NickName);
    // The second money is shown only for the own user.
    m[C::Money].Caption = own ? Format("%s：%s  %s：%s", {GetMoneyName(), std::to_string(Rec.Money), GetMoney2Name(),
                                                          std::to_string(Rec.Money2)})
                              : Format("%s：%s", {GetMoneyName(), std::to_string(Rec.Money)});
    m[C::Games].Caption =
        Format("胜：%s  负：%s  平：%s  局数：%s", {std::to_string(Rec.Wins), std::to_string(Rec.Losses),
                                                    std::to_string(Rec.Draws), std::to_string(TotalGames(Rec))});
    m[C::Rates].Caption = Format("胜率：%s%  逃跑率：%s%  断线率：%s%",
                                 {Fixed2(WinRate(Rec)), Fixed2(EscapeRate(Rec)), Fixed2(DropRate(Rec))});
    m[C::Level].Caption =
        Format("游戏等级：%s  %s：%s", {GetLevelName(Rec.Money, Rec.Score), GetScoreName(), std::to_string(Rec.Score)});
    // These captions are rewritten on each popup, and the space item reads differently for the own
    // user.
    m[C::AskLeave].Caption = "请他(她)离开";
    m[C::BecomeVip].Caption = "成为VIP会员";
    m[C::VisitSpace].Caption = own ? "进入我的空间" : "进入他(她)的空间";
    m[C::Block].Caption = Switched(IsBlocked(id), usermenu::kBlockCaption);
    m[C::AskLeave].Enabled = !GameRunning_;
    // PopupUserMenu checks PluginClient_ before it calls this method.
    m[C::AskLeave].Visible = !own && PluginClient_->AllowAskLeave();
    // The block item and its separator line are hidden for the own user.
    m[C::BlockLine].Visible = m[C::Block].Visible = !own;
}

void TCustomPluginShare::UserMenuClick(int Item) {
    namespace C = usermenu::current;
    switch (Item) {
    // Each click sends its request at once, without a dialog.
    case C::AskLeave: SendAskLeave(MenuUserID_); break;
    case C::BecomeVip: SendBecomeVip(); break;
    case C::VisitSpace: SendVisitSpace(MenuUserID_); break;
    case C::Block: ToggleBlock(); break;
    default: break;
    }
}

#endif
