// Table commands of the hub: seats, readiness, game start and end, leaving, the
// quit confirmation, expulsion votes, admin kicks, safe box and look permission.

#include "bridge/CustomPluginShare.h"

#include "bridge/HubText.h"
#include "common/PlayerText.h"
#include "contracts/GameClient.h"
#include "contracts/PanelBases.h"

#include <array>

using namespace penta;
using penta::hub::Format;

namespace {

// Dialog items for ExpelPlayer; the index the dialog returns picks the reason that is sent.
const std::vector<std::string> kExpelReasons = {"防碍游戏的进行", "说话不文明", "恶意中伤他人", "有明显作弊嫌疑"};
// Dialog items for AdminKickPlayer, picked the same way.
const std::vector<std::string> kKickReasons = {"阻碍游戏", "说脏话", "有作弊嫌疑"};

// Kinds 0 to 2 are the ordinary, 24-hour and permanent kicks. Any other kind gives nullptr, and
// DoAdminKick then stops after the client event.
const char* KickKindText(std::uint8_t kind) {
    switch (kind) {
    case 0: return "踢出";
    case 1: return "24小时踢出";
    case 2: return "永久踢出";
    default: return nullptr;
    }
}

const char* SafeBoxCodeText(std::uint8_t code) {
    static const std::array<const char*, 7> texts = {
        "对不起，您还没有启用保险箱功能。", "对不起，您没有权限。",
        "对不起，只有会员才有权限。",       "对不起，您已经固定机器使用该功能，不能用其他机器。",
        "正在游戏中，不允许使用该功能。",   "对不起，您输入的数量有误。",
        "对不起，密保答案不正确。"};
    // Codes 2 to 8 map to the seven texts in order; code 5, for example, maps to the fourth. Codes
    // 0, 1 and anything above 8 give nullptr, so DoSafeBox keeps the text it composed.
    return code >= 2 && code <= 8 ? texts[code - 2] : nullptr;
}

} // namespace

void TCustomPluginShare::ChangeSeat(std::uint8_t Seat, bool Seated) {
    // A request for the seat state already held sends nothing.
    if (Blocked_ || (Seated == MySeated_ && Seat == MySeat_)) return;
    // Only standing up asks for confirmation, and not while another modal dialog is open. Without
    // a dialog, the request is sent at once.
    if (!Seated && PluginDialog_) {
        if (PluginDialog_->InModal()) return;
        if (!AskDialog("确认", 1, "您确定真的要离开位置吗？", 30)) return;
    }
    SendPacket(0, outbound::ChangeSeat(Seat, Seated));
}

void TCustomPluginShare::SendReady() {
    if (Blocked_) return;
    // The score panel of the previous game is hidden once the user is ready again.
    if (PluginScore_) PluginScore_->HidePanel();
    SendPacket(0, outbound::TableMessage(MyUserID_, tmReady));
}

void TCustomPluginShare::DoUserReady(std::int64_t UserID, std::uint8_t Ready) {
    // Only a ready state reaches the sound and the client; an unready one is ignored.
    if (!Ready) return;
    STRU_PLUGIN_USERINFO rec;
    GetUserInfo(rec, UserID);
    PlaySound("Ready.wav");
    if (PluginClient_) PluginClient_->UserReady(rec.Seat);
}

void TCustomPluginShare::DoGameStart() {
    // The line and the sound belong to the transition, so a repeated start while running only
    // repeats the client call and the panel hiding.
    if (!GameRunning_) {
        if (PrintGameLines_) ShowText("****游戏开始****", 8);
        PlaySound("Start.wav");
    }
    GameRunning_ = true;
    if (PluginClient_) PluginClient_->GameStart();
    if (PluginScore_) PluginScore_->HidePanel();
}

void TCustomPluginShare::DoGameOver() {
    // The sound plays on every game over, but the line only when a game was running.
    if (GameRunning_ && PrintGameLines_) ShowText("****游戏结束****", 8);
    PlaySound("GameOver.wav");
    GameRunning_ = false;
    if (PluginClient_) PluginClient_->GameOver();
}

void TCustomPluginShare::SendLeave() {
    if (!HostIntf_) return;
    // With a client, a seated user always announces leaving the seat; without one, only during a
    // running game. The table leave follows in either case.
    bool sendLeaveSeat = PluginClient_ ? MySeated_ : MySeated_ && GameRunning_;
    if (sendLeaveSeat) SendPacket(0, outbound::TableMessage(MyUserID_, tmLeave));
    SendPacket(0, outbound::PlainID(ptLeaveTable, MyUserID_));
}

bool TCustomPluginShare::CanLeaveFreely() {
    // Leaving is free when the user is not seated, when there is no client, or when the client
    // permits it. Otherwise the table must be outside match mode with both leave penalties zero.
    if (!MySeated_ || !PluginClient_ || PluginClient_->AllowFreeLeave()) return true;
    const TTableParams& p = PluginClient_->CurrentTableParams();
    return !p.MatchMode && p.LeavePenalty1 == 0 && p.LeavePenalty2 == 0;
}

void TCustomPluginShare::FormCloseQuery(bool& CanClose) {
    // CanClose never becomes true. The window closes only through Finalize: at once when the
    // dialog or client is missing, or after consent.
    CanClose = false;
    if (!PluginDialog_ || !PluginClient_) {
        Finalize();
        return;
    }
    // CloseQuerying_ stops a second question while the first is open. It is reset whether
    // AskDialog returns or throws.
    if (CloseQuerying_ || PluginDialog_->InModal()) return;
    std::string text = "您确定真的要退出游戏吗？";
    std::string warn = Format("将会扣除您的%s或%s! ", {GetScoreName(), GetMoneyName()});
    bool confirmStyle = true;
    // The checks run in order: match mode, then a running game that the table does not allow
    // leaving, then too few games played. When none applies, the plain question stays and keeps
    // the confirm caption.
    if (!CanLeaveFreely()) {
        int required = PluginClient_->GetRequiredGames();
        int played = PluginClient_->GetGamesPlayed(MyUserID_);
        const TTableParams& p = PluginClient_->CurrentTableParams();
        confirmStyle = false;
        if (p.MatchMode) {
            text = "正在比赛中，您确定要退出比赛吗？";
        } else if (GameRunning_ && !p.LeaveInGame) {
            text = "正在游戏中,如果您现在退出,\r\n" + warn;
        } else if (!PluginClient_->MayLeaveMatch(MyUserID_)) {
            // Played and required game counts appear only in this case.
            text = "您已经玩" + std::to_string(played) + "局,未玩满" + std::to_string(required) + "局,退出\r\n" + warn;
        } else {
            confirmStyle = true;
        }
    }
    CloseQuerying_ = true;
    bool consent = false;
    try {
        // The warning caption is used whenever one of the penalty cases was found.
        consent = AskDialog(confirmStyle ? "确认" : "警告", 1, text, 30);
    } catch (...) {
        CloseQuerying_ = false;
        throw;
    }
    CloseQuerying_ = false;
    if (consent) Finalize();
}

void TCustomPluginShare::ExpelPlayer(std::int64_t TargetID) {
    // Nobody can expel himself, and only a seated user can start an expel.
    if (TargetID == MyUserID_ || !MySeated_) return;
    std::string reason = "妨碍游戏进行";
    if (PluginDialog_) {
        if (PluginDialog_->InModal()) return;
        PluginDialog_->setCaption("请选择驱逐的原因");
        PluginDialog_->SetItemsFrom(kExpelReasons);
        // Mode 2 is the mode used here with an item list, and the dialog lives 30. A result that
        // is not consent cancels the expel.
        PluginDialog_->SetMode(2);
        PluginDialog_->SetText("");
        PluginDialog_->SetLifeCount(30);
        if (!IsConsent(PluginDialog_->ShowModal())) return;
        int index = PluginDialog_->GetSelectedIndex();
        // An out-of-range selection keeps the default reason, which is also the one sent when
        // there is no dialog.
        if (index >= 0 && index < int(kExpelReasons.size())) reason = kExpelReasons[std::size_t(index)];
    }
    SendExpel(ekRequest, reason, TargetID);
}

void TCustomPluginShare::SendExpel(std::uint8_t Kind, const std::string& Reason, std::int64_t TargetID) {
    if (Blocked_) return;
    // Reasons are cut to 40 before sending.
    SendPacket(0, outbound::Expel(MyUserID_, TargetID, Kind, hub::CutText(Reason, 40)));
}

void TCustomPluginShare::DoExpel(std::int64_t RequesterID, std::int64_t TargetID, std::uint8_t Kind,
                                 const std::string& Reason) {
    // The client hears every expel event before any handling here, including kinds that are
    // ignored below.
    if (PluginClient_) PluginClient_->ExpelEvent(Kind, Reason, TargetID, RequesterID);
    const std::string target = GetDisplayName(TargetID);
    const std::string reason = OneLine(Reason);
    switch (Kind) {
    case ekRequest:
        // A request that comes back to its own requester is reported to him as an invalid expel;
        // requests by others stay silent.
        if (RequesterID != MyUserID_) break;
        if (PluginDialog_) {
            PlaySound("Public_Error.wav");
            PluginDialog_->setCaption("无效驱逐");
            PluginDialog_->SetText(Format("驱逐玩家\"%s\"无效\r\n原因：\"%s\"", {target, reason}));
            PluginDialog_->SetMode(0);
            PluginDialog_->SetLifeCount(10);
            PluginDialog_->ShowModal();
        } else {
            ShowText(Format("驱逐玩家\"%s\"无效，原因：\"%s\"", {target, reason}), 7);
        }
        break;
    case ekVote:
        // Only other seated users, who are neither requester nor target, are asked. Agreeing sends
        // a vote with the reason as received, not its one-line form.
        if (!PluginDialog_ || RequesterID == MyUserID_ || TargetID == MyUserID_ || !MySeated_ ||
            PluginDialog_->InModal())
            break;
        if (AskDialog("驱逐", 1, Format("是否同意将玩家\"%s\"驱逐? \r\n原因：%s", {target, reason}), 30))
            SendExpel(ekVote, Reason, TargetID);
        break;
    case ekExpelled:
        if (TargetID != MyUserID_) {
            ShowText(Format("玩家\"%s\"已被驱逐离开房间。\r\n原因：%s", {target, reason}), 7);
            break;
        }
        // Being expelled while seated during a running game is ignored here.
        if (GameRunning_ && MySeated_) break;
        // Blocked_ is set before the dialog, so nothing is sent while it shows. ResetInModal lets
        // this dialog open even over one already showing, and Finalize follows whether or not a
        // dialog exists.
        Blocked_ = true;
        if (PluginDialog_) {
            PlaySound("Public_Error.wav");
            PluginDialog_->ResetInModal();
            PluginDialog_->setCaption("退出");
            PluginDialog_->SetText(Format("其他玩家请您离开此桌,请换桌继续游戏!\r\n原因：%s", {reason}));
            PluginDialog_->SetMode(0);
            PluginDialog_->SetLifeCount(10);
            PluginDialog_->ShowModal();
        }
        Finalize();
        break;
    default: break;
    }
}

void TCustomPluginShare::AdminKickPlayer(std::uint8_t Kind, std::int64_t TargetID) {
    // Rights of 0 allow no kick, and the permanent kind 2 needs rights above 1. Nobody can kick
    // himself.
    if (TargetID == MyUserID_ || MyRight_ == 0 || (MyRight_ <= 1 && Kind == 2)) return;
    std::string reason = "阻碍游戏";
    if (PluginDialog_) {
        if (PluginDialog_->InModal()) return;
        static const char* const captions[3] = {"请选择踢出的原因", "请选择24小时踢出的原因", "请选择永久踢出的原因"};
        // Kinds above 2 keep whatever caption the dialog already had.
        if (Kind <= 2) PluginDialog_->setCaption(captions[Kind]);
        PluginDialog_->SetItemsFrom(kKickReasons);
        PluginDialog_->SetMode(2);
        PluginDialog_->SetText("");
        PluginDialog_->SetLifeCount(60);
        if (!IsConsent(PluginDialog_->ShowModal())) return;
        int index = PluginDialog_->GetSelectedIndex();
        if (index >= 0 && index < int(kKickReasons.size())) reason = kKickReasons[std::size_t(index)];
    }
    SendAdminKick(Kind, reason, TargetID);
}

void TCustomPluginShare::SendAdminKick(std::uint8_t Kind, const std::string& Reason, std::int64_t TargetID) {
    if (Blocked_) return;
    // Reasons are cut to 200 before sending.
    SendPacket(0, outbound::AdminKick(Kind, TargetID, hub::CutText(Reason, 200)));
}

void TCustomPluginShare::DoAdminKick(std::uint8_t Kind, const std::string& Reason, std::int64_t TargetID,
                                     std::int64_t AdminID) {
    if (PluginClient_) PluginClient_->AdminKickEvent(Kind, Reason, TargetID, AdminID);
    const char* kind = KickKindText(Kind);
    if (!kind) return;
    const std::string reason = OneLine(Reason);
    // A kick of another user becomes a chat notice. Only a kick of the own user blocks and closes
    // the table.
    if (TargetID != MyUserID_) {
        ShowText(Format("%s已经被管理员%s,原因：%s", {GetDisplayName(TargetID), kind, reason}), 7);
        return;
    }
    Blocked_ = true;
    if (PluginDialog_) {
        PlaySound("Public_Error.wav");
        PluginDialog_->ResetInModal();
        PluginDialog_->setCaption("执行踢出");
        PluginDialog_->SetText(Format("您已经被管理员%s。\r\n原因：%s", {kind, reason}));
        PluginDialog_->SetMode(0);
        PluginDialog_->SetLifeCount(3);
        PluginDialog_->ShowModal();
    }
    Finalize();
}

void TCustomPluginShare::SendSafeBox(std::span<const std::uint8_t, kSafeBoxRequestSize> Request) {
    // Unlike most table messages in this file, the first SendPacket argument here is the own ID
    // rather than 0. The request has the fixed size kSafeBoxRequestSize.
    SendPacket(MyUserID_, outbound::TableMessage(MyUserID_, tmSafeBox, Request));
}

void TCustomPluginShare::DoSafeBox(std::span<const std::uint8_t> Reply) {
    // A reply shorter than 11 bytes is ignored. Byte 0 selects the reply type, byte 1 is read for
    // type 1, and byte 10 is the result code.
    if (Reply.size() < 11) return;
    std::uint8_t code = Reply[10];
    std::string text;
    if (Reply[0] == 0) {
        if (code == 0) text = "请求成功。";
        else if (code == 1) text = "请求失败。";
    } else if (Reply[0] == 1) {
        // For type 1, the values 0 and 1 of byte 1 each put their own word in front of the result
        // text. Any other value leaves the result word on its own.
        text = Reply[1] == 0 ? "取出" : Reply[1] == 1 ? "存入" : "";
        if (code == 0) text += "成功。";
        else if (code == 1) text += "失败。";
    }
    // A specific text for codes 2 to 8 replaces whatever was composed above. With other codes, an
    // unknown type or an unknown code leaves the text empty.
    if (const char* t = SafeBoxCodeText(code)) text = t;
    if (PluginClient_) PluginClient_->SafeBoxResult(Reply, text);
}

void TCustomPluginShare::SendLookPermission(bool Allow, std::int64_t UserID) {
    if (Blocked_) return;
    SendPacket(0, outbound::LookPermission(MyUserID_, UserID, Allow));
}

void TCustomPluginShare::DoLookPermission(std::uint8_t Value) {
    // The flag is stored before the client is told, so it already holds the new value when the
    // client reacts.
    LookFlag_ = Value;
    if (PluginClient_) PluginClient_->LookPermission(Value);
}

#if !PENTA_EARLIER
// These three requests exist only in the current edition, whose user menu calls them.
void TCustomPluginShare::SendAskLeave(std::int64_t UserID) {
    SendPacket(MyUserID_, outbound::UserIDMessage(MyUserID_, tmAskLeave, UserID));
}

void TCustomPluginShare::SendBecomeVip() { SendPacket(MyUserID_, outbound::TableMessage(MyUserID_, tmBecomeVip)); }

void TCustomPluginShare::SendVisitSpace(std::int64_t UserID) {
    SendPacket(MyUserID_, outbound::UserIDMessage(MyUserID_, tmVisitSpace, UserID));
}
#endif
