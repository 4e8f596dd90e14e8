// Chat and broadcast routing of the hub: what is sent, what is shown, action
// templates, blocking and muting, the broadcast limits and the ID lists as they come
// (the lists themselves are THubChatLists').

#include "bridge/CustomPluginShare.h"

#include "bridge/HubText.h"
#include "bridge/UserMenu.h"
#include "common/PlayerText.h"
#include "common/StringFunctions50.h"
#include "contracts/GameClient.h"
#include "contracts/PanelBases.h"

#include <vector>

using namespace penta;
using penta::hub::Format;

namespace {

// Limit handed to hub::CutText for chat and broadcast lines; it is applied before any typed action
// text is appended.
constexpr std::size_t kChatLineLimit = 200;
constexpr std::size_t kShoutCharacterLimit = 80;
// Minimum gap in milliseconds between two broadcasts, measured against differences of
// Platform_.TickCount() in SendShout.
constexpr std::int64_t kShoutInterval = 5000;
constexpr const char* kRefusedWordsNotice = "非法词汇,请重新输入!";
constexpr const char* kMutedNotice = "您已被管理员禁言";
constexpr const char* kAdminNotMutable = "不可禁言管理员";

// Plain substring test, used for the '&' action marker, the "\x07" expanded-line marker and the
// refused link fragments.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

} // namespace

std::string TCustomPluginShare::GetMoodText() {
    if (!OptionIni_) return {};
    // A missing key gives an empty mood. The stored text is cut to 20, the same limit SendMood
    // applies to what it sends.
    return hub::CutText(OptionIni_->ReadString("Mood", "GameMood", ""), 20);
}

void TCustomPluginShare::ShowText(const std::string& Text, std::int64_t From) {
    if (!HostIntf_) return;
    std::string line;
    if constexpr (edition::kSubmitOwnChat) {
        // Own lines were checked by the host before they were sent: shown as they are.
        line = Text;
    } else {
        // Ten spare bytes beyond the input give the host room to answer a slightly longer text.
        // outLen goes in as the capacity and comes back as the length of the answer.
        std::vector<char> buffer(Text.size() + 10, 0);
        char* out = buffer.data();
        std::int32_t outLen = std::int32_t(buffer.size());
        CheckHost(HostIntf_->FilterText(TableKey_, Text.data(), std::int32_t(Text.size()), out, outLen), "FilterText");
        // A non-positive answered length drops the line entirely, so nothing is shown or sounded.
        if (outLen <= 0 || !out) return;
        // The host may answer more bytes than the buffer it was given holds.
        if (std::size_t(outLen) > buffer.size()) outLen = std::int32_t(buffer.size());
        line.assign(out, std::size_t(outLen));
    }

    // Everything from the first '&' on is removed from the shown line and used whole as a key of
    // the ActionSound section. SendChatText appends the typed action text after an expanded line,
    // so a line ending in "&1 <42>" looks up the key "&1 <42>" and shows only what comes before
    // it.
    std::size_t amp = line.find('&');
    if (amp != std::string::npos) {
        std::string key = line.substr(amp);
        line.erase(amp);
        if (OptionIni_) {
            std::string sound = OptionIni_->ReadString("ActionSound", key, "");
            if (!sound.empty()) PlaySound(sound);
        }
    }
    // Only sources above 10000 that are not the own user chime. The small kinds passed by this
    // file's notices (6, 7, 8) stay silent, and so do the own echoed lines.
    if (From > 10000 && From != MyUserID_) PlaySound("Public_Information.wav");
    // The same line goes to both panels, whichever of them exist.
    if (PluginClient_) PluginClient_->AddChatText(line, From);
    if (PluginChat_) PluginChat_->AddChatText(line, From);
}

// Returns Text unchanged unless it contains '&' and its first space-separated token is a key of
// the Action section of OptionIni_.
std::string TCustomPluginShare::ExpandAction(const std::string& Text, bool& templateFound) {
    templateFound = false;
    if (!Contains(Text, "&") || !OptionIni_) return Text;
    std::string word = GetToken(Text, 0, " ");
    std::string pattern = OptionIni_->ReadString("Action", word, "");
    if (pattern.empty()) return Text;
    // The second token is the addressee; in "&1 <42>" it is "<42>".
    std::string target = GetToken(Text, 1, " ");
    templateFound = true; // the typed text travels along, whether the line expands or not
    std::string name;
    // With no addressee, the line is aimed at a fixed group name instead of at a user.
    if (target.empty()) {
        name = "大家";
    } else {
        std::size_t lt = target.find('<');
        if (lt != std::string::npos) {
            std::size_t gt = target.find('>', lt + 1);
            // Keeps what lies between '<' and the next '>', or everything after '<' when no '>'
            // follows; "<42>" becomes "42".
            target = target.substr(lt + 1, gt == std::string::npos ? std::string::npos : gt - lt - 1);
        }
        // A target that does not parse as an integer resolves through ID 0.
        name = GetDisplayName(hub::ParseInt64(target).value_or(0));
    }
    // If the resolved name still holds '<', the text is left unexpanded, while templateFound stays
    // true.
    if (Contains(name, "<")) return Text;
    std::string nick = MyNickName_;
    // Any "%2" inside either name is swapped for this two-byte guard before the pattern is filled.
    // Without it, a nick containing "%2" put in by the %1 step would be expanded again by the %2
    // step. The guard is turned back into "%2" afterwards.
    const std::string guard("\x01\x02", 2);
    hub::ReplaceAll(nick, "%2", guard);
    hub::ReplaceAll(name, "%2", guard);
    hub::ReplaceAll(pattern, "%1", nick);
    hub::ReplaceAll(pattern, "%2", name);
    hub::ReplaceAll(pattern, guard, "%2");
    // The leading "\x07" marks an expanded action line, and SendShout strips it. The own nick
    // follows in parentheses.
    return "\x07" + pattern + "(" + MyNickName_ + ")";
}

// Returns whether the line may be sent. Editions without own-text submission always allow it. The
// others refuse muted users with a kind 7 notice and otherwise leave the decision to the host's
// SubmitText, whose allowed byte starts at 1.
bool TCustomPluginShare::SubmitOwnText(const std::string& Text) {
    if constexpr (!edition::kSubmitOwnChat) {
        (void)Text;
        return true;
    } else {
        if (!HostIntf_) return false;
        if (ChatLists_.IsMuted(MyUserID_)) {
            ShowText(kMutedNotice, 7);
            return false;
        }
        std::uint8_t allowed = 1;
        CheckHost(HostIntf_->SubmitText(TableKey_, Text.c_str(), allowed), "SubmitText");
        if (allowed) return true;
        ShowText(kRefusedWordsNotice, 7);
        return false;
    }
}

void TCustomPluginShare::SendChatText(const std::string& Text) {
    // Blocked_ is set after a kick or an expulsion; from then on nothing is sent.
    if (Blocked_) return;
    // An administrator on the extra list announces himself before each line he sends.
    if (MyRight_ > 0 && ChatLists_.IsExtra(MyUserID_)) SendSpeakNotice(MyUserID_);
    // For administrators, a leading "->" routes the rest as admin text. The local echo keeps the
    // prefix and uses kind 8.
    if (MyRight_ > 0 && Text.starts_with("->")) {
        SendAdminText(Text.substr(2));
        ShowText(Text, 8);
        return;
    }
    bool withTemplate = false;
    std::string line = ExpandAction(Text, withTemplate);
    if (line.empty()) return;
    // The cut comes before the typed action text is appended, so the appended part is never
    // shortened by this limit.
    line = hub::CutText(line, kChatLineLimit);
    if (!HostIntf_) return;
    if (withTemplate) line += Text; // the typed action word travels along for the sound
    // The host check comes before sending. A refused or muted line is not sent, not passed to
    // OnChatText and not shown.
    if (!SubmitOwnText(line)) return;
    SendPacket(0, outbound::TableText(MyUserID_, tmChat, line));
    if (OnChatText) OnChatText(*this, MyUserID_, line);
    ShowText(line, MyUserID_);
}

void TCustomPluginShare::SendAdminText(const std::string& Text) { SendPacket(0, outbound::AdminText(MyUserID_, Text)); }

void TCustomPluginShare::SendSpeakNotice(std::int64_t UserID) {
    SendPacket(0, outbound::TableMessage(UserID, tmSpeakNotice));
}

// Returns 0 when the broadcast was sent, and 1 on any refusal, on a missing host or on an
// exception. Refusals for links, repeats, length and frequency each show a kind 7 notice.
int TCustomPluginShare::SendShout(const std::string& Text) {
    try {
        if (Text.empty() || Blocked_) return 1;
        bool withTemplate = false;
        std::string text = ExpandAction(Text, withTemplate);
        // Drops the first character of an expanded action line, which ExpandAction begins with
        // "\x07".
        if (Contains(text, "\x07")) text.erase(0, 1);
        if (text.empty()) return 1;
        text = hub::CutText(text, kChatLineLimit);
        if (Contains(text, "http:") || Contains(text, "www.")) {
            ShowText("无效广播信息,请重新输入!", 7);
            return 1;
        }
        // The comparison is with the last broadcast actually sent, taken after expansion and
        // cutting.
        if (text == LastBroadcastText_) {
            ShowText("不可重复相同广播信息,请重新输入!", 7);
            return 1;
        }
        if (!HostIntf_) return 1;
        // CharacterCount counts characters, so the limit of 80 holds for multibyte text
        // independently of the chat-line cut above.
        if (hub::CharacterCount(text) > kShoutCharacterLimit) {
            ShowText("广播信息不能超过80个字符！", 7);
            return 1;
        }
        std::uint32_t now = Platform_.TickCount();
        // The unsigned subtraction keeps the elapsed time correct across a TickCount wrap. A
        // refusal needs at least one whole second left: 3000 ms elapsed leaves 2000 and is
        // refused, while 4200 ms leaves 800, which divides to 0, so the broadcast is sent.
        std::int64_t wait = kShoutInterval - std::int64_t(std::uint32_t(now - LastBroadcastTick_));
        if (wait / 1000 > 0) {
            ShowText("不能频繁发送广播信息!", 7);
            return 1;
        }
        if (!SubmitOwnText(text)) return 1;
        // Tick and text are recorded only after the host has accepted, so refused attempts do not
        // restart the interval.
        LastBroadcastTick_ = now;
        LastBroadcastText_ = text;
        // The sender's nick is put in front as "[nick]:", the form DoShout recognises and does not
        // prefix again.
        SendPacket(0, outbound::TableText(MyUserID_, tmShout, Format("[%s]:%s", {MyNickName_, text})));
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

void TCustomPluginShare::DoUserChat(const std::string& Text, std::int64_t From) { ShowText(Text, From); }

void TCustomPluginShare::DoShout(const std::string& Text, std::int64_t From) {
    // A user at this table speaks under his own name; a sender who is not at the table
    // is the hall passing on a broadcast from elsewhere, shown as it came.
    std::string line = Text;
    // A sender of 0, or one whose nick comes back empty, gets no prefix, and the text is shown
    // unchanged.
    const std::string nick = From != 0 ? KnownNickName(From) : std::string();
    if (!nick.empty() && !Text.starts_with("[" + nick + "]:")) line = "[" + nick + "]:" + Text;
    if (PluginClient_) PluginClient_->AddChatText(line, 10);
    if (PluginChat_) PluginChat_->AddChatText(line, 10);
}

void TCustomPluginShare::DoSystemText(const std::string& Text) {
    // Lines beginning with "@$" are events rather than text, and they reach neither panel here.
    if (Text.starts_with("@$")) {
        ShowEvent(Text);
        return;
    }
    if (PluginClient_) PluginClient_->SystemText(Text);
    if (PluginChat_) PluginChat_->AddChatText(Text, 7);
}

void TCustomPluginShare::DoKindText(const std::string& Text) {
    // Expects "kind@text", and a text without '@' is dropped. For example, "7@hello" shows "hello"
    // as kind 7.
    std::size_t at = Text.find('@');
    if (at == std::string::npos) return;
    // A prefix that does not parse becomes 0, and the line is then dropped below.
    std::int64_t kind = hub::ParseInt64(std::string_view(Text).substr(0, at)).value_or(0);
    if (kind < INT32_MIN || kind > INT32_MAX) kind = 0; // an integer field in the sender
    if (kind == 0) return;
    // Result lines keep their line breaks in the chat: a text from outside never does.
    std::string rest = kind == 6 ? OneLine(Text.substr(at + 1)) : Text.substr(at + 1);
    if (PluginClient_) PluginClient_->SystemText(rest);
    if (PluginChat_) PluginChat_->AddChatText(rest, kind);
}

void TCustomPluginShare::ShowNotice(bool Flash, const std::string& Text) {
    // The notice may be empty, in which case only the flash happens.
    if (Flash) Platform_.FlashOwnerIfInactive();
    if (!Text.empty() && PluginChat_) PluginChat_->AddChatText(Text, 8);
}

void TCustomPluginShare::DoAdminList(const std::string& Text, std::int64_t From) {
    // The list is replaced first, so the user panel already sees the new state.
    ChatLists_.SetAdminIDs(Text);
    if (PluginUser_) PluginUser_->AdminListChanged(Text, From);
}

void TCustomPluginShare::DoExtraList(const std::string& Text, std::int64_t From) {
    ChatLists_.SetExtraIDs(Text);
    if (PluginUser_) PluginUser_->ExtraListChanged(Text, From);
}

void TCustomPluginShare::DoMuteList(const std::string& Text, std::int64_t From) {
    ChatLists_.SetMutedIDs(Text);
    // A list with sender 0 changes the lists silently. Otherwise the notice reports whether the
    // user given as From is muted in the updated list.
    if (From == 0) return;
    std::string name = GetDisplayName(From);
    ShowNotice(false, ChatLists_.IsMuted(From) ? Format("\"%s\"已被管理员禁言", {name})
                                               : Format("\"%s\"已被管理员解除禁言", {name}));
}

void TCustomPluginShare::SendMood(std::uint8_t Kind, const std::string& Text, std::int64_t AddresseeID,
                                  std::int64_t SenderID) {
    if (Blocked_) return;
    // The mood text is cut to 20, as GetMoodText also does.
    SendPacket(0, outbound::Mood(MyUserID_, AddresseeID, SenderID, Kind, hub::CutText(Text, 20)));
}

void TCustomPluginShare::ToggleBlock() {
    // MenuUserID_ is the user the menu last popped up on.
    std::int64_t target = MenuUserID_;
    if (ChatLists_.IsAdmin(target)) {
        ShowNotice(false, "不可屏蔽管理员的聊天信息");
        return;
    }
    std::string& caption = UserMenu_[usermenu::kBlockItem].Caption;
    const std::string mark = usermenu::kSwitchMark;
    // The caption acts as the switch. It flips between the plain block caption and the same
    // caption behind the switch mark, and the blocked state is then read back from it.
    // FillUserMenu rewrites this caption from IsBlocked on each popup, which keeps the two in
    // step.
    caption = caption.starts_with(mark) ? std::string(usermenu::kBlockCaption) : mark + usermenu::kBlockCaption;
    bool blocked = caption.starts_with(mark);
    ChatLists_.SetBlocked(target, blocked);
    std::string name = GetDisplayName(target);
    ShowNotice(false,
               blocked ? Format("您已屏蔽玩家\"%s\"的信息", {name}) : Format("您已恢复显示玩家\"%s\"的信息", {name}));
}

void TCustomPluginShare::MuteMenuUser() {
    if constexpr (edition::kMuteCommand) {
        std::int64_t target = MenuUserID_;
        if (ChatLists_.IsAdmin(target)) {
            ShowNotice(false, kAdminNotMutable);
            return;
        }
        // Only the request is sent here; ChatLists_ is not changed locally.
        SendPacket(0, outbound::TableMessage(target, tmMuteList));
    }
}
