/*
 * Gives every hub callback a default and relays each request to the hub, doing nothing while Share
 * is null. Incoming user data starts with a kind byte: a tip is shown through the hub, and a
 * table-parameter record fills TableValues, TableValue5 and TableParams, sets the panel, chat and
 * match modes on the hub, acknowledges the table while it is not yet ready, and then replaces the
 * roster. The roster lookups, game counts and MayLeaveMatch read only that stored roster and
 * TableParams, so they give neutral answers until a record arrives. Initialize resets the table
 * values and announces the module's file version through the hub.
 */
#include "game/CustomPluginClient.h"

#include "contracts/PluginHub.h"
#include "common/ByteReader.h"
#include "contracts/PanelBases.h"

#include <algorithm>
#include <cstring>

namespace {

// Upper bound on the tip's bytes after the kind byte.
constexpr std::size_t kTipTextSize = 500;

} // namespace

TCustomPluginClient::~TCustomPluginClient() {
    // The hub gets a notification carrying this pointer from the destructor, while the object is
    // still whole.
    if (Share) Share->Notification(this);
}

// Default answers for derived clients to override: no answer or check suffix, result lines shown,
// free leaving refused.
void TCustomPluginClient::GetAnswerSuffix(std::string& Text) { Text.clear(); }
void TCustomPluginClient::GetCheckSuffix(std::string& Text) { Text.clear(); }
bool TCustomPluginClient::ShowResultLines() { return true; }
bool TCustomPluginClient::AllowFreeLeave() { return false; }
#if !PENTA_EARLIER
bool TCustomPluginClient::AllowAskLeave() { return true; }
#else
// The face folder comes from the hub, or is empty without one.
void TCustomPluginClient::GetFacePath(std::string& Path) { Path = Share ? Share->FaceDir() : std::string(); }
#endif
void TCustomPluginClient::SeatEvent0(std::int32_t, std::int64_t) {}
void TCustomPluginClient::SeatEvent1(std::int32_t, std::int64_t) {}
void TCustomPluginClient::SeatData(std::int32_t, std::span<const std::uint8_t>, std::int64_t) {}

void TCustomPluginClient::UserData(std::span<const std::uint8_t> Data, std::int64_t) {
    if (Data.empty()) return;
    if (Data[0] == penta::grTip) {
        // Up to 500 bytes after the kind byte form the tip, and it ends at the first zero byte; a
        // 600-byte tip is cut to 500, and a zero at offset 10 leaves 10 characters.
        auto text = Data.subspan(1, std::min(Data.size() - 1, kTipTextSize));
        const char* p = reinterpret_cast<const char*>(text.data());
        if (Share) Share->ShowTip(std::string(p, strnlen(p, text.size())));
    } else if (Data[0] == penta::grTableParams) {
        ApplyTableParams(Data);
    }
}

void TCustomPluginClient::ApplyTableParams(std::span<const std::uint8_t> Data) {
    penta::ByteReader r(Data);
    // The first two bytes, the kind and one more, are skipped before the four 32-bit values.
    r.skip(2);
    std::int32_t values[4] = {r.i32(), r.i32(), r.i32(), r.i32()};
    std::uint8_t fifth = r.u8();
    auto params = r.bytes(sizeof(TTableParams));
    if (!r.ok()) return; // too short to hold the parameters
    // Stored values are replaced only after every read succeeded, so a short record leaves them
    // all unchanged.
    std::copy(std::begin(values), std::end(values), TableValues);
    TableValue5 = fifth;
    std::memcpy(&TableParams, params.data(), sizeof TableParams);

    // The hub is updated from the new parameters: info panel hidden or not, chat mode, and in
    // match mode popups off and chat forbidden.
    if (Share) {
        Share->SetUserPanelMode(TableParams.HideInfo != 0);
        Share->SetChatMode(TableParams.ChatForbidden != 0);
        if (TableParams.MatchMode) {
            Share->SetAllowPopup(false);
            Share->ForbidChat();
        }
        // The acknowledgement goes out only while the table is not ready, so later records do not
        // repeat it.
        if (!Share->TableReady()) {
            Share->AcknowledgeTableParams();
            Share->SetTableReady(true);
        }
        Share->NotifyUserSelectChange();
    }

    // The roster part is optional: a record ending after the parameters, or announcing a negative
    // count or more than kMaxRosterEntries, keeps the old roster while the new parameters stay
    // applied.
    std::int32_t count = r.i32();
    if (!r.ok() || count < 0 || count > kMaxRosterEntries) return;
    auto entries = r.bytes(std::size_t(count) * sizeof(TRosterEntry));
    if (!r.ok()) return; // fewer entries than announced: the roster stays as it was
    Roster.resize(std::size_t(count));
    // Entries are taken byte for byte in TRosterEntry layout; a count of 0 empties the roster.
    if (count) std::memcpy(Roster.data(), entries.data(), entries.size());
}

void TCustomPluginClient::UserReady(std::uint8_t) {}
void TCustomPluginClient::LookPermission(std::uint8_t) {}
void TCustomPluginClient::GameStart() {}
void TCustomPluginClient::GameOver() {}
void TCustomPluginClient::AddChatText(const std::string&, std::int64_t) {}
void TCustomPluginClient::SafeBoxResult(std::span<const std::uint8_t>, const std::string&) {}
void TCustomPluginClient::SystemText(const std::string&) {}
void TCustomPluginClient::ExpelEvent(std::uint8_t, const std::string&, std::int64_t, std::int64_t) {}
void TCustomPluginClient::AdminText(std::uint8_t, const std::string&, std::int32_t, std::int32_t) {}
void TCustomPluginClient::UserRightChanged(std::uint8_t, std::int64_t) {}
void TCustomPluginClient::AddUserList(int, const STRU_PLUGIN_USERINFO*) {}
void TCustomPluginClient::AddUser(const STRU_PLUGIN_USERINFO&) {}
void TCustomPluginClient::DeleteUser(std::int64_t) {}
void TCustomPluginClient::UserSeatChanged(std::uint8_t, bool, bool, std::int64_t) {}
void TCustomPluginClient::GameScoreResult(std::uint8_t, int, const TScoreResultArray&) {}
void TCustomPluginClient::UserStatusChanged(std::int32_t, std::int64_t) {}
void TCustomPluginClient::AdminKickEvent(std::uint8_t, const std::string&, std::int64_t, std::int64_t) {}
void TCustomPluginClient::ServerData(std::span<const std::uint8_t>) {}
void TCustomPluginClient::UserSitDown(const std::string&, std::int32_t, std::uint8_t, std::int64_t) {}
void TCustomPluginClient::UserStandUp(std::uint8_t, std::int64_t) {}

// Each relay below does nothing without a hub.
void TCustomPluginClient::SendPluginReady() {
    if (Share) Share->SendPluginReady();
}
void TCustomPluginClient::ChangeSeat(std::uint8_t Seat, bool Seated) {
    if (Share) Share->ChangeSeat(Seat, Seated);
}
void TCustomPluginClient::SendReady() {
    if (Share) Share->SendReady();
}
void TCustomPluginClient::SendUserData(std::span<const std::uint8_t> Data, std::int64_t ToUserID) {
    if (Share) Share->SendUserData(Data, ToUserID);
}
void TCustomPluginClient::SendSeatData(std::span<const std::uint8_t> Data) {
    if (Share) Share->SendSeatData(Data);
}
void TCustomPluginClient::SendChatText(const std::string& Text) {
    if (Share) Share->SendChatText(Text);
}
void TCustomPluginClient::SendSafeBox(std::span<const std::uint8_t, 61> Request) {
    if (Share) Share->SendSafeBox(Request);
}
void TCustomPluginClient::SendLookPermission(bool Allow, std::int64_t UserID) {
    if (Share) Share->SendLookPermission(Allow, UserID);
}
void TCustomPluginClient::ShowActionEditor() {
    if (Share) Share->ShowActionEditor();
}
void TCustomPluginClient::ShowOptionPanel() {
    if (Share) Share->ShowOptionPanel();
}
void TCustomPluginClient::OptionsAccepted() {}
void TCustomPluginClient::InsertChatText(const std::string& Text, int Insert) {
    if (Share) Share->InsertChatText(Text, Insert);
}
void TCustomPluginClient::ShowNotice(bool Flash, const std::string& Text) {
    if (Share) Share->ShowNotice(Flash, Text);
}
void TCustomPluginClient::PlaySound(const std::string& FileName) {
    if (Share) Share->PlaySound(FileName);
}
void TCustomPluginClient::PopupUserMenu(std::int64_t UserID) {
    if (Share) Share->PopupUserMenu(UserID);
}

void TCustomPluginClient::Initialize() {
    // These table values hold until a parameter record replaces them.
    TableValues[0] = 1;
    TableValues[1] = 0;
    TableValues[2] = 1;
    TableValues[3] = 0;
    TableValue5 = 0;
    // The version line is sent through DoKindText with the version read from the platform.
    if (Share) Share->DoKindText("1@[提示]:当前客户端版本为:" + Share->Platform().ModuleVersionString("FileVersion"));
}
void TCustomPluginClient::Finalize() {}
void TCustomPluginClient::LoadOptions() {}
void TCustomPluginClient::SaveOptions() {}

// Without a hub the game counts as not running, the user id and seat as 0 and the user as not
// seated.
bool TCustomPluginClient::IsGameRunning() const { return Share && Share->GameRunning(); }
void TCustomPluginClient::SetGameRunning(bool Value) {
    if (Share) Share->SetGameRunning(Value);
}
std::int64_t TCustomPluginClient::GetMyUserID() const { return Share ? Share->MyUserID() : 0; }
std::uint8_t TCustomPluginClient::GetMySeat() const { return Share ? Share->MySeat() : 0; }
bool TCustomPluginClient::IsSeated() const { return Share && Share->MySeated(); }

void TCustomPluginClient::GetMoneyName(std::string& Text) const {
    Text = penta::ShortStringText(TableParams.MoneyName);
}
void TCustomPluginClient::GetMoney2Name(std::string& Text) const {
    Text = penta::ShortStringText(TableParams.Money2Name);
}
void TCustomPluginClient::GetScoreName(std::string& Text) const {
    Text = penta::ShortStringText(TableParams.ScoreName);
}

const TRosterEntry* TCustomPluginClient::RosterEntry(std::int64_t UserID) const {
    // Ids of 0 or below are never looked up; with duplicate ids the first entry wins.
    if (UserID <= 0) return nullptr;
    for (const TRosterEntry& e : Roster)
        if (e.UserID == UserID) return &e;
    return nullptr;
}

void TCustomPluginClient::FindRosterEntry(TRosterEntry& Entry, std::int64_t UserID) const {
    const TRosterEntry* e = RosterEntry(UserID);
    // A user not in the roster yields a default entry.
    Entry = e ? *e : TRosterEntry{};
}

void TCustomPluginClient::GetRosterName(std::string& Text, std::int64_t UserID) const {
    const TRosterEntry* e = RosterEntry(UserID);
    Text = e ? penta::FieldText(e->Name) : std::string();
}

int TCustomPluginClient::GetGamesPlayed(std::int64_t UserID) const {
    const TRosterEntry* e = RosterEntry(UserID);
    return e ? e->GamesPlayed : 0;
}

int TCustomPluginClient::CountActivePlayers() const {
    // A player is active while its Out field is 0.
    return int(std::count_if(Roster.begin(), Roster.end(), [](const TRosterEntry& e) { return e.Out == 0; }));
}

int TCustomPluginClient::GetRequiredGames() const { return TableParams.RequiredGames; }

bool TCustomPluginClient::MayLeaveMatch(std::int64_t UserID) const {
    const TRosterEntry* e = RosterEntry(UserID);
    // Leaving is allowed for unknown or out players, for those with no game played, and for those
    // who reached RequiredGames; a player mid-match may leave only when fewer than MinPlayerCount
    // are active, so with RequiredGames 5, GamesPlayed 2, 4 active and a minimum of 3 the answer
    // is false.
    if (!e || e->Out || e->GamesPlayed < 1 || e->GamesPlayed >= TableParams.RequiredGames) return true;
    return CountActivePlayers() < TableParams.MinPlayerCount;
}
