// The hub component: wiring, table open and close, options, sounds, forwarding
// operations, packet dispatch and the outbound packets.

#include "bridge/CustomPluginShare.h"

#include "bridge/HubText.h"
#include "bridge/SpeakerTrust.h"
#include "bridge/UserMenu.h"
#include "common/ByteReader.h"
#include "common/MD5.h"
#include "common/PlayerText.h"
#include "common/StringFunctions50.h"
#include "contracts/GameClient.h"
#include "contracts/PanelBases.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

using namespace penta;
using penta::hub::Format;

namespace {

constexpr int kMaxLevels = 1000; // a level file asking for more is cut here

// Upper-cases ASCII letters only, then wraps the text in braces unless it already starts with '{':
// "ab-1" becomes "{AB-1}", "{ab}" becomes "{AB}", and an empty text becomes "{}".
std::string BracedUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (text.empty() || text.front() != '{') text = "{" + text + "}";
    return text;
}

// Stores the partner and points its Share back at the hub. A null value only empties the slot and
// leaves the Share of the partner it held before untouched.
template <typename T>
void Link(T*& slot, T* value, TCustomPluginShare* hub) {
    slot = value;
    if (value) value->Share = hub;
}

} // namespace

// Paths_ is built from ClassIDText_, so ClassIDText_ must be declared before Paths_ in the class,
// since members are initialized in declaration order.
TCustomPluginShare::TCustomPluginShare(IPluginPlatform& platform)
    : Platform_(platform), ClassIDText_(BracedUpper(platform.ModuleVersionString("Comments"))), Paths_(ClassIDText_) {
    UserMenu_ = usermenu::InitialUserMenu();
    GameName_ = platform.ModuleVersionString("ProductName");
    GameCode_ = platform.ModuleVersionString("InternalName");
    GameKind_ = platform.ModuleVersionString("OriginalFileName");
}

TCustomPluginShare::~TCustomPluginShare() {
    ClearUsers();
    // Partners keep a plain reference to the hub; it must not outlive the hub.
    auto unlink = [](auto* partner) {
        if (partner) partner->Share = nullptr;
    };
    unlink(PluginUser_);
    unlink(PluginChat_);
    unlink(PluginClient_);
    unlink(PluginScore_);
    unlink(PluginAction_);
    unlink(PluginDialog_);
    unlink(PluginOption_);
    unlink(PluginEvents_);
    unlink(PluginAdvice_);
    unlink(PluginTip_);
}

void TCustomPluginShare::SetPluginUser(TCustomPluginUser* Value) { Link(PluginUser_, Value, this); }
void TCustomPluginShare::SetPluginChat(TCustomPluginChat* Value) { Link(PluginChat_, Value, this); }
void TCustomPluginShare::SetPluginClient(IGameClient* Value) { Link(PluginClient_, Value, this); }
void TCustomPluginShare::SetPluginScore(TCustomPluginScore* Value) { Link(PluginScore_, Value, this); }
void TCustomPluginShare::SetPluginAction(TCustomPluginAction* Value) { Link(PluginAction_, Value, this); }
void TCustomPluginShare::SetPluginDialog(TCustomPluginDialog* Value) { Link(PluginDialog_, Value, this); }
void TCustomPluginShare::SetPluginOption(TCustomPluginOption* Value) { Link(PluginOption_, Value, this); }
void TCustomPluginShare::SetPluginEvents(TCustomPluginEvents* Value) { Link(PluginEvents_, Value, this); }
void TCustomPluginShare::SetPluginAdvice(TCustomPluginAdvice* Value) { Link(PluginAdvice_, Value, this); }
void TCustomPluginShare::SetPluginTip(TCustomPluginTip* Value) { Link(PluginTip_, Value, this); }

// Empties every slot holding the given address. Comparing as void* lets one call serve every
// partner type, and a partner held in two slots is dropped from both.
void TCustomPluginShare::Notification(const void* partner) {
    auto clear = [partner](auto*& slot) {
        if (slot && static_cast<const void*>(slot) == partner) slot = nullptr;
    };
    clear(PluginUser_);
    clear(PluginChat_);
    clear(PluginClient_);
    clear(PluginScore_);
    clear(PluginAction_);
    clear(PluginDialog_);
    clear(PluginOption_);
    clear(PluginEvents_);
    clear(PluginAdvice_);
    clear(PluginTip_);
}

// Reaches just these seven slots, in this order. The events, advice and tip partners get no
// Initialize, LoadOptions, SaveOptions or Finalize through it.
template <typename F>
void TCustomPluginShare::ForEachBroadcastPartner(F&& f) {
    if (PluginUser_) f(PluginUser_);
    if (PluginChat_) f(PluginChat_);
    if (PluginClient_) f(PluginClient_);
    if (PluginScore_) f(PluginScore_);
    if (PluginAction_) f(PluginAction_);
    if (PluginDialog_) f(PluginDialog_);
    if (PluginOption_) f(PluginOption_);
}

// A negative status throws PluginError naming the request, while zero and positive statuses pass.
void TCustomPluginShare::CheckHost(std::int32_t status, const char* request) {
    if (status < 0) throw PluginError(PluginError::Kind::HostRequest, std::string("host request failed: ") + request);
}

// OnSetInterface runs before the host parameters are read, so it still sees the old HostParam_. A
// null host skips the request but still fires the callback.
void TCustomPluginShare::SetInterface(std::shared_ptr<IHostRequest> Host) {
    HostIntf_ = std::move(Host);
    if (OnSetInterface) OnSetInterface(*this);
    if (HostIntf_) CheckHost(HostIntf_->GetHostParam(HostParam_), "GetHostParam");
}

// Order matters here: folders are resolved first because the option and level files are found
// through them, partners initialize after the options are loaded, and the second-copy check runs
// last. The final parameter is ignored.
void TCustomPluginShare::Initialize(const std::string& Title, const std::string& NickName, std::int64_t TableKey,
                                    std::int64_t WindowHandle, std::int64_t UserID, std::uint16_t) {
    LastBroadcastTick_ = Platform_.TickCount();
    TableKey_ = TableKey;
    WindowHandle_ = WindowHandle;
    TableTitle_ = Title;
    MyUserID_ = UserID;
    MyNickName_ = NickName;
    // Clearing the flag lets Finalize run again for this table.
    Finalized_ = false;
    MySeated_ = false;
    MySeat_ = 0;

    ResolveFolders();
    if (edition::kAsksHostImages && HostIntf_)
        CheckHost(HostIntf_->GetImageList(TableKey_, HostImages_), "GetImageList");

    OptionIni_ = Platform_.OpenIniFile(Paths_.OptionFile());
    LoadOptions();

    std::string icon = Paths_.ImageDir() + GameCode_ + ".bmp";
    if (Platform_.FileExists(icon)) Platform_.SetOwnerIconFromBitmap(icon);
    LoadLevels();

    ForEachBroadcastPartner([](auto* p) { p->Initialize(); });
    if (OnInitialize) OnInitialize(*this);

    // The marker is the class id plus the table key in hex, so a second copy on the same table
    // finds the first one's window.
    std::string marker = ClassIDText_ + "-" + hub::HexText(TableKey_);
    // Kept compressed so a later user-ready packet can compare it with the marker window's
    // caption.
    MarkerKey_ = CompressString(marker);
    if (Platform_.MarkerWindowExists(marker)) {
        // Returning here means the refused copy creates no marker window and sends no ready
        // packet.
        RefuseSecondCopy();
        return;
    }
    MarkerForm_ = Platform_.CreateMarkerWindow(marker);
    // Stays false until AcknowledgeTableParams sends the acknowledgement.
    TableReady_ = false;
    SendPluginReady();
}

// The host directory is read into a fixed buffer and cut at the first NUL or at the buffer's end,
// whichever comes first. Without a host, the paths are resolved from the plugin directory alone.
void TCustomPluginShare::ResolveFolders() {
    if (HostIntf_) {
        char path[kHostDirectorySize] = {};
        CheckHost(HostIntf_->GetHostDirectory(TableKey_, path), "GetHostDirectory");
        Paths_.SetHostDir(std::string(path, strnlen(path, sizeof path)));
    }
    Paths_.Resolve(Platform_.PluginDirectory());
}

// The level count is clamped, so LevelCount=2000 gives 1000 entries and a negative count gives
// none. Level i, counted from 1, reads "Level<i>Score" and "Level<i>Name", and a score that fails
// to parse becomes 0. Without a file the list is left empty and LevelRelateScore_ keeps its old
// value.
void TCustomPluginShare::LoadLevels() {
    Levels_.clear();
    auto levelFile = Platform_.OpenIniFile(Paths_.LevelFile());
    if (!levelFile) return;
    int count = std::clamp(levelFile->ReadInteger("Level", "LevelCount", 0), 0, kMaxLevels);
    LevelRelateScore_ = levelFile->ReadBool("Level", "LevelRelateScore", true);
    Levels_.resize(std::size_t(count));
    for (int i = 1; i <= count; ++i) {
        std::string n = std::to_string(i);
        TLevelNode& node = Levels_[std::size_t(i - 1)];
        node.Score = hub::ParseInt64(levelFile->ReadString("Level", "Level" + n + "Score", "0")).value_or(0);
        node.Name = levelFile->ReadString("Level", "Level" + n + "Name", "");
    }
    // Whatever the file says, the first level's score is replaced by -2147483647.
    if (!Levels_.empty()) Levels_[0].Score = -2147483647;
}

// Blocked_ is set first, so from here on no ready packet, user data or advice is sent and incoming
// user data is dropped. Without a dialog the copy is finalized silently.
void TCustomPluginShare::RefuseSecondCopy() {
    Blocked_ = true;
    if (PluginDialog_) {
        PlaySound("Public_Error.wav");
        PluginDialog_->setCaption("作弊嫌疑");
        PluginDialog_->SetMode(0);
        PluginDialog_->SetText("同一桌不可启动两个号,您不能坐在这里！");
        PluginDialog_->SetLifeCount(10);
        PluginDialog_->ShowModal();
    }
    Finalize();
}

// Finalized_ is set before the leave packet and the partner calls, so a re-entry from any of them
// returns at once. The host is told last, after the options are saved and the partners are
// finalized.
void TCustomPluginShare::Finalize() {
    if (Finalized_) return;
    HostImages_ = nullptr;
    PlaySound("Public_Exit.wav");
    Finalized_ = true;
    SendLeave();
    SaveOptions();
    ForEachBroadcastPartner([](auto* p) { p->Finalize(); });
    if (OnFinialize) OnFinialize(*this);
    if (HostIntf_) CheckHost(HostIntf_->PluginClosed(TableKey_), "PluginClosed");
}

// A missing key reads as true. With no option file, the hub keeps its current flags, but the
// partners still load theirs.
void TCustomPluginShare::LoadOptions() {
    if (OptionIni_) {
        HaveSound_ = OptionIni_->ReadBool("Option", "HaveSound", true);
        NeedShout_ = OptionIni_->ReadBool("Option", "NeedShout", true);
    }
    ForEachBroadcastPartner([](auto* p) { p->LoadOptions(); });
}

// Only the partners save here; HaveSound_ and NeedShout_ are not written back.
void TCustomPluginShare::SaveOptions() {
    ForEachBroadcastPartner([](auto* p) { p->SaveOptions(); });
}

void TCustomPluginShare::PlaySound(const std::string& FileName) {
    // Needs both the user's option and the separate SoundEnabled_ switch.
    if (!HaveSound_ || !SoundEnabled_) return;
    Platform_.PlayMedia(Paths_.SoundFile(FileName, Platform_));
}

// ---- Forwarding operations ----

void TCustomPluginShare::ShowEvent(const std::string& Text) {
    if (PluginEvents_) PluginEvents_->ShowEvents(Text);
}
void TCustomPluginShare::ShowActionEditor() {
    if (PluginAction_) PluginAction_->ShowPanel();
}
void TCustomPluginShare::ShowOptionPanel() {
    if (PluginOption_) PluginOption_->ShowPanel();
}
void TCustomPluginShare::AcceptOptions() {
    if (PluginClient_) PluginClient_->OptionsAccepted();
}
void TCustomPluginShare::ShowAdvicePanel() {
    if (PluginAdvice_) PluginAdvice_->ShowPanel();
}
void TCustomPluginShare::InsertChatText(const std::string& Text, int Mode) {
    if (PluginChat_) PluginChat_->InsertInputText(Text, Mode != 0);
}

void TCustomPluginShare::ShowTip(const std::string& Text) {
    // A tip is skipped while another dialog is modal, so tips never stack. Any std::exception the
    // dialog throws is swallowed.
    if (!PluginDialog_ || PluginDialog_->InModal()) return;
    try {
        PluginDialog_->SetMode(0);
        PluginDialog_->setCaption("提示");
        PluginDialog_->SetText(Text); // only the hall sends tips: their line breaks stand
        PluginDialog_->SetLifeCount(3);
        PluginDialog_->ShowModal();
    } catch (const std::exception&) {
        // A failed tip is not worth ending the packet's handling for.
    }
}

void TCustomPluginShare::ForbidChat() {
    if (PluginChat_) PluginChat_->SetChatForbidden(true);
}

bool TCustomPluginShare::DialogFree() { return PluginDialog_ && !PluginDialog_->InModal(); }

// With no dialog the answer is drTimeout, the same as letting the question lapse. Mode 1 is used
// here, where tips use mode 0.
TDialogResult TCustomPluginShare::AskConfirmation(const std::string& Caption, const std::string& Text,
                                                  int LifeSeconds) {
    if (!PluginDialog_) return drTimeout;
    PluginDialog_->SetMode(1);
    PluginDialog_->setCaption(Caption);
    PluginDialog_->SetText(Text);
    PluginDialog_->SetLifeCount(LifeSeconds);
    return static_cast<TDialogResult>(PluginDialog_->ShowModal());
}

// Falls back to a fixed name when no client is linked; otherwise the client fills the string.
std::string TCustomPluginShare::GetMoneyName() {
    if (!PluginClient_) return "游戏豆";
    std::string s;
    PluginClient_->GetMoneyName(s);
    return s;
}
std::string TCustomPluginShare::GetMoney2Name() {
    if (!PluginClient_) return "Kelvar币";
    std::string s;
    PluginClient_->GetMoney2Name(s);
    return s;
}
std::string TCustomPluginShare::GetScoreName() {
    if (!PluginClient_) return "积分";
    std::string s;
    PluginClient_->GetScoreName(s);
    return s;
}

// With no user panel linked, names count as hidden.
bool TCustomPluginShare::NamesHidden() { return !PluginUser_ || PluginUser_->HideInfo; }

// True forbids chat and hides the nick-name menu item. The menu is updated even when no chat
// partner is linked.
void TCustomPluginShare::SetChatMode(bool Flag) {
    if (PluginChat_) PluginChat_->SetChatForbidden(Flag);
    UserMenu_[usermenu::kNickNameItem].Visible = !Flag;
}

void TCustomPluginShare::SetUserPanelMode(bool Flag) {
    if (PluginUser_) PluginUser_->SetHideInfo(Flag);
}

void TCustomPluginShare::NotifyUserSelectChange() {
    if (PluginUser_) PluginUser_->NotifySelectChange();
}

// Without a host nothing is sent and the table stays not ready. If the send throws, TableReady_
// also stays false.
void TCustomPluginShare::AcknowledgeTableParams() {
    if (!HostIntf_) return;
    SendPacket(0, outbound::PlainID(ptTableParamsAck, MyUserID_));
    TableReady_ = true;
}

void TCustomPluginShare::Invite() {
    if (HostIntf_) CheckHost(HostIntf_->Invite(TableKey_, 0), "Invite");
}

void TCustomPluginShare::ShowHostText(int Len, const char* Text) {
    // Copies at most Len bytes, stopping at a NUL. A null text or a length of zero or less gives
    // an empty line, which is still shown to both partners.
    std::string line = Text && Len > 0 ? std::string(Text, strnlen(Text, std::size_t(Len))) : std::string();
    if (PluginClient_) PluginClient_->AddChatText(line, 0);
    if (PluginChat_) PluginChat_->AddChatText(line, 0);
}

// Uses PluginDialog_ without checking it, so callers need a dialog linked. The result is the
// ShowModal value passed through IsConsent.
bool TCustomPluginShare::AskDialog(const std::string& Caption, std::uint8_t Mode, const std::string& Text,
                                   int LifeCount) {
    PluginDialog_->setCaption(Caption);
    PluginDialog_->SetMode(Mode);
    PluginDialog_->SetText(Text);
    PluginDialog_->SetLifeCount(LifeCount);
    return IsConsent(PluginDialog_->ShowModal());
}

// ---- Packets ----

void TCustomPluginShare::SendPacket(std::int64_t TargetID, const Bytes& Packet) {
    // Dropped silently without a host; the size is narrowed to 32 bits for the host call.
    if (!HostIntf_) return;
    CheckHost(HostIntf_->SendPacket(TableKey_, TargetID, std::int32_t(Packet.size()), Packet.data()), "SendPacket");
}

// The packet is only borrowed, and DispatchCommand can reach it only while SendDispatchMessage is
// running. Forget's destructor clears the pointer on return or on an exception, so a later
// dispatch finds nothing. OnPrepCommand sees the bytes before they are stored.
void TCustomPluginShare::PrepCommand(int aiLen, const std::uint8_t* alpPackData) {
    if (aiLen <= 0 || !alpPackData) return;
    if (OnPrepCommand) OnPrepCommand(*this, aiLen, alpPackData);
    CommandLength_ = aiLen;
    CommandData_ = alpPackData;
    struct Forget {
        TCustomPluginShare* hub;
        ~Forget() {
            hub->CommandData_ = nullptr;
            hub->CommandLength_ = 0;
        }
    } forget{this};
    Platform_.SendDispatchMessage(WindowHandle_);
}

void TCustomPluginShare::DispatchCommand() {
    if (!CommandData_ || CommandLength_ <= 0) return;
    HandlePacket({CommandData_, std::size_t(CommandLength_)});
}

// The sender check runs before decoding, and a packet that fails to decode is dropped.
void TCustomPluginShare::HandlePacket(std::span<const std::uint8_t> packet) {
    if (!SenderMaySay(packet)) return;
    if (auto decoded = DecodePacket(packet)) Dispatch(*decoded);
}

// Only table messages carry a sender, laid out as type byte, 64-bit sender id, sub-code and then
// the body. Any other type, or a header too short to read, is passed on to DecodePacket. Seat is
// filled in only when the sender is found seated in Users_.
bool TCustomPluginShare::SenderMaySay(std::span<const std::uint8_t> packet) const {
    ByteReader r(packet);
    if (r.u8() != ptTableMessage) return true; // no sender: only the hall sends these
    SenderStanding sender;
    sender.From = r.i64();
    const std::uint8_t subCode = r.u8();
    if (!r.ok()) return true; // too short to decode at all
    sender.Me = MyUserID_;
    sender.Administrator = ChatLists_.IsAdmin(sender.From);
    if (const STRU_PLUGIN_USERINFO* user = Users_.Find(sender.From); user && user->Seated) sender.Seat = user->Seat;
    return MaySay(ClaimOf(subCode, r.rest(), MyUserID_), sender);
}

// Shouts need NeedShout_ unless they are our own. Chats from ourselves or from blocked users are
// dropped, and unknown sub-codes are ignored.
void TCustomPluginShare::DispatchText(const inbound::Text& m) {
    switch (m.SubCode) {
    case tmSystemText: DoSystemText(m.Value); break;
    case tmShout:
        if (NeedShout_ || m.From == MyUserID_) DoShout(m.Value, m.From);
        break;
    case tmChat:
        if (m.From != MyUserID_ && !IsBlocked(m.From)) DoUserChat(m.Value, m.From);
        break;
    case tmKindText: DoKindText(m.Value); break;
    case tmAdminList: DoAdminList(m.Value, m.From); break;
    case tmMuteList: DoMuteList(m.Value, m.From); break;
    case tmExtraList: DoExtraList(m.Value, m.From); break;
    default: break;
    }
}

// There is one branch per alternative; a type with no branch compiles to nothing. Seat events of a
// kind other than 0, 1 or 2 are ignored.
void TCustomPluginShare::Dispatch(const InboundPacket& packet) {
    std::visit(
        [this](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, inbound::SeatEvent>) {
                if (m.Kind == 0) DoSeatEvent0(m.Value, m.UserID);
                else if (m.Kind == 1) DoSeatEvent1(m.Value, m.UserID);
                else if (m.Kind == 2) DoSeatData(m.Value, m.Data, m.UserID);
            } else if constexpr (std::is_same_v<T, inbound::UserRight>) {
                DoUserRight(m.UserID, m.Right);
            } else if constexpr (std::is_same_v<T, inbound::UserList>) {
                DoUserList(int(m.Users.size()), m.Users.data());
            } else if constexpr (std::is_same_v<T, inbound::UserEnter>) {
                DoUserEnter(m.User);
            } else if constexpr (std::is_same_v<T, inbound::UserLeave>) {
                DoUserLeave(m.UserID);
            } else if constexpr (std::is_same_v<T, inbound::UserSeat>) {
                DoUserSeat(m.UserID, m.Seat, m.Seated, m.Changed);
            } else if constexpr (std::is_same_v<T, inbound::GameResult>) {
                // make_unique value-initializes the array, so slots past the copied entries stay
                // zeroed. The copy writes m.Entries.size() elements, so that count must fit the
                // array.
                auto entries = std::make_unique<TScoreResultArray>();
                std::copy(m.Entries.begin(), m.Entries.end(), entries->begin());
                DoGameResult(m.Kind, int(m.Entries.size()), *entries);
            } else if constexpr (std::is_same_v<T, inbound::AdminKick>) {
                DoAdminKick(m.Kind, m.Reason, m.TargetID, m.AdminID);
            } else if constexpr (std::is_same_v<T, inbound::UserStatus>) {
                DoUserStatus(m.UserID, m.Status);
            } else if constexpr (std::is_same_v<T, inbound::TableText>) {
                // Result lines keep their line breaks in the chat: a text from outside never does.
                ShowText(m.From == 6 ? OneLine(m.Text) : m.Text, m.From);
            } else if constexpr (std::is_same_v<T, inbound::Challenge>) {
                if (m.Check) CheckChallenge(m.Bytes);
                else AnswerChallenge(m.Bytes);
            } else if constexpr (std::is_same_v<T, inbound::UserData>) {
                DoUserData(m.Data, m.From);
            } else if constexpr (std::is_same_v<T, inbound::ServerData>) {
                DoServerData(m.Data);
            } else if constexpr (std::is_same_v<T, inbound::UserReady>) {
                // If the marker window's caption no longer matches the stored key, the plugin is
                // finalized, and the ready event is still delivered afterwards.
                if (MarkerForm_ && CompressString(MarkerForm_->Caption()) != MarkerKey_) Finalize();
                DoUserReady(m.UserID, m.Ready);
            } else if constexpr (std::is_same_v<T, inbound::Expel>) {
                DoExpel(m.RequesterID, m.TargetID, m.Kind, m.Reason);
            } else if constexpr (std::is_same_v<T, inbound::SafeBox>) {
                DoSafeBox(m.Reply);
            } else if constexpr (std::is_same_v<T, inbound::LookPermission>) {
                // Only a permission naming our own user is acted on.
                if (m.UserID == MyUserID_) DoLookPermission(m.Value);
            } else if constexpr (std::is_same_v<T, inbound::GameStart>) {
                DoGameStart();
            } else if constexpr (std::is_same_v<T, inbound::GameOver>) {
                DoGameOver();
            } else if constexpr (std::is_same_v<T, inbound::Text>) {
                DispatchText(m);
            } else if constexpr (std::is_same_v<T, inbound::AdminText>) {
                DoAdminText(m.Kind, m.Value, m.A);
            } else if constexpr (std::is_same_v<T, inbound::Mood>) {
                // The kind is checked against 255 before it is narrowed to a byte.
                CheckRange(m.Kind, 255, "mood kind out of range");
                DoMood(std::uint8_t(m.Kind), m.Value, m.AddresseeID, m.SenderID);
            }
        },
        packet);
}

void TCustomPluginShare::DoSeatEvent0(std::int32_t Value, std::int64_t UserID) {
    if (PluginClient_) PluginClient_->SeatEvent0(Value, UserID);
}
void TCustomPluginShare::DoSeatEvent1(std::int32_t Value, std::int64_t UserID) {
    if (PluginClient_) PluginClient_->SeatEvent1(Value, UserID);
}
void TCustomPluginShare::DoSeatData(std::int32_t Value, std::span<const std::uint8_t> Data, std::int64_t UserID) {
    if (PluginClient_) PluginClient_->SeatData(Value, Data, UserID);
}
void TCustomPluginShare::DoUserData(std::span<const std::uint8_t> Data, std::int64_t From) {
    // Once the copy is blocked, user data never reaches the client.
    if (!Blocked_ && PluginClient_) PluginClient_->UserData(Data, From);
}
void TCustomPluginShare::DoServerData(std::span<const std::uint8_t> Data) {
    if (PluginClient_) PluginClient_->ServerData(Data);
}
// Moods are accepted and discarded.
void TCustomPluginShare::DoMood(std::uint8_t, const std::string&, std::int64_t, std::int64_t) {}
// A is split into its low and high 32 bits: 0x0000000500000003 passes 3 and then 5.
void TCustomPluginShare::DoAdminText(std::uint8_t Kind, const std::string& Text, std::int64_t A) {
    if (PluginClient_)
        PluginClient_->AdminText(Kind, Text, std::int32_t(std::uint64_t(A) & 0xFFFFFFFFu),
                                 std::int32_t(std::uint64_t(A) >> 32));
}

// Joins the class id, the raw challenge bytes and the suffix. The length is given explicitly, so
// NUL bytes in the challenge are kept.
static std::string ChallengeText(const std::string& classID, std::span<const std::uint8_t, kChallengeSize> challenge,
                                 const std::string& suffix) {
    return classID + std::string(reinterpret_cast<const char*>(challenge.data()), challenge.size()) + suffix;
}

// The answer is the MD5 of that text with the client's answer suffix, sent to target 0, and it
// needs both a host and a client.
void TCustomPluginShare::AnswerChallenge(std::span<const std::uint8_t, kChallengeSize> Challenge) {
    if (!HostIntf_ || !PluginClient_) return;
    std::string suffix;
    PluginClient_->GetAnswerSuffix(suffix);
    MD5Digest answer = MD5String(ChallengeText(ClassIDText_, Challenge, suffix));
    SendPacket(0, outbound::ChallengeAnswer(answer));
}

// Builds the same kind of digest with the check suffix but returns it instead of sending it;
// Dispatch discards the result.
std::optional<MD5Digest> TCustomPluginShare::CheckChallenge(std::span<const std::uint8_t, kChallengeSize> Challenge) {
    if (!HostIntf_ || !PluginClient_) return std::nullopt;
    std::string suffix;
    PluginClient_->GetCheckSuffix(suffix);
    return MD5String(ChallengeText(ClassIDText_, Challenge, suffix));
}

// ---- Outbound senders ----

void TCustomPluginShare::SendPluginReady() {
    // A blocked copy never announces itself.
    if (Blocked_) return;
    SendPacket(0, outbound::TableMessage(MyUserID_, tmPluginReady));
}

void TCustomPluginShare::SendUserData(std::span<const std::uint8_t> Data, std::int64_t ToUserID) {
    // A record that does not fit the outgoing block is not sent.
    if (Blocked_ || Data.size() > kOutgoingBlockSize - kTableMessageHeader) return;
    SendPacket(ToUserID, outbound::TableMessage(MyUserID_, tmUserData, Data));
}

void TCustomPluginShare::SendSeatData(std::span<const std::uint8_t> Data) {
    // Sent only while seated, with a body of at most 65518 bytes.
    if (!MySeated_ || Data.size() >= 65519) return;
    SendPacket(0, outbound::SeatData(MyUserID_, MySeat_, Data));
}

void TCustomPluginShare::SubmitAdvice(const std::string& Text, const std::string& SysInfo, std::int64_t UserID) {
    // A blocked copy sends no advice.
    if (Blocked_) return;
    SendPacket(0, outbound::Advice(MyUserID_, UserID, Text, SysInfo));
}
