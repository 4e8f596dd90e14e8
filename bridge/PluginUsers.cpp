// The hub's users and seats: user list, arrivals, departures, seat changes,
// rights and status and display names (the records themselves are THubUsers').

#include "bridge/CustomPluginShare.h"

#include "bridge/HubText.h"
#include "common/StringFunctions50.h"
#include "contracts/GameClient.h"
#include "contracts/PanelBases.h"

#include <algorithm>
#include <cstring>

using namespace penta;
using penta::hub::Format;

namespace {

// Passes text through FilterChars with the byte range 32-255; every nickname this file shows or
// announces goes through it.
std::string Printable(std::string_view text) { return FilterChars(text, ByteRange(32, 255)); }

} // namespace

// An unknown ID yields a value-initialized record rather than an error.
void TCustomPluginShare::GetUserInfo(STRU_PLUGIN_USERINFO& Rec, std::int64_t UserID) {
    const STRU_PLUGIN_USERINFO* found = FindUser(UserID);
    Rec = found ? *found : STRU_PLUGIN_USERINFO{};
}

// Evicts at most one occupant of Seat through the full leave path; the loop returns at once
// because DoUserLeave can change the present list it walks.
void TCustomPluginShare::ClearSeat(std::uint8_t Seat) {
    for (const auto& rec : Users_.Present())
        if (rec->Seated && rec->Seat == Seat) {
            DoUserLeave(rec->UserID);
            return;
        }
}

std::string TCustomPluginShare::FilteredNickName(const STRU_PLUGIN_USERINFO& Rec) {
    return Printable(FieldText(Rec.NickName));
}

// Falls back in order: "****" for anyone but the own user while names are hidden, then the present
// record's nickname, then the client's roster name cut by hub::CutText to 20, and last the ID in
// angle brackets, so 5012 gives "<5012>".
std::string TCustomPluginShare::GetDisplayName(std::int64_t UserID) {
    if (NamesHidden() && UserID != MyUserID_) return "****";
    if (const STRU_PLUGIN_USERINFO* rec = FindUser(UserID)) return FilteredNickName(*rec);
    if (PluginClient_) {
        std::string name;
        PluginClient_->GetRosterName(name, UserID);
        return Printable(hub::CutText(name, 20));
    }
    return "<" + std::to_string(UserID) + ">";
}

// Unlike GetDisplayName, this ignores NamesHidden, uses the stored own nickname when the own user
// has no record, and returns an empty string without a game client.
std::string TCustomPluginShare::KnownNickName(std::int64_t UserID) {
    if (const STRU_PLUGIN_USERINFO* rec = FindUser(UserID)) return FilteredNickName(*rec);
    if (UserID == MyUserID_) return Printable(MyNickName_);
    if (!PluginClient_) return {};
    std::string name;
    PluginClient_->GetRosterName(name, UserID);
    return Printable(hub::CutText(name, 20));
}

std::string TCustomPluginShare::AnnounceName(const STRU_PLUGIN_USERINFO& Rec) {
    return NamesHidden() ? std::string("****") : FilteredNickName(Rec);
}

// Count is clamped to 0..kMaxUserListCount, so -3 becomes 0, and both panels get the clamped
// value. IDs already present are skipped, and a seated newcomer first evicts whoever holds its
// seat.
void TCustomPluginShare::DoUserList(int Count, const STRU_PLUGIN_USERINFO* Records) {
    Count = std::clamp(Count, 0, kMaxUserListCount);
    for (int i = 0; i < Count; ++i) {
        const STRU_PLUGIN_USERINFO& rec = Records[i];
        if (FindUser(rec.UserID)) continue;
        if (rec.Seated) ClearSeat(rec.Seat);
        STRU_PLUGIN_USERINFO* copy = AddPresentUser(rec);
        if (rec.UserID == MyUserID_) {
            MySeat_ = rec.Seat;
            MySeated_ = rec.Seated != 0;
            Users_.SetMine(copy);
        }
        if (rec.Seated) UserSitDown(FieldText(rec.NickName), rec.FaceNo, rec.Seat, rec.UserID);
    }
    if (PluginClient_) PluginClient_->AddUserList(Count, Records);
    if (PluginUser_) PluginUser_->AddUserList(Count, Records);
    // When the list leaves the own user unseated, ChangeSeat is called for the last known own
    // seat.
    if (!MySeated_) ChangeSeat(MySeat_, true);
}

void TCustomPluginShare::DoUserEnter(const STRU_PLUGIN_USERINFO& Rec) {
    // A repeated arrival is dropped whole, so no notice or panel call repeats.
    if (FindUser(Rec.UserID)) return;
    if (Rec.Seated) ClearSeat(Rec.Seat);
    STRU_PLUGIN_USERINFO* copy = AddPresentUser(Rec);
    // While the own user is seated, its mood text is sent with the newcomer's ID as target.
    if (MySeated_) {
        std::string mood = GetMoodText();
        if (!mood.empty()) SendMood(MySeat_, mood, Rec.UserID, MyUserID_);
    }
    if (Rec.Seated) UserSitDown(FieldText(Rec.NickName), Rec.FaceNo, Rec.Seat, Rec.UserID);
    if (Rec.UserID == MyUserID_) {
        MySeat_ = Rec.Seat;
        MySeated_ = Rec.Seated != 0;
        Users_.SetMine(copy);
    }
    // Administrators arrive without an arrival notice or a watching notice.
    bool admin = ChatLists_.IsAdmin(Rec.UserID);
    if (!admin) {
        std::string name = NamesHidden() && Rec.UserID != MyUserID_ ? std::string("****") : FilteredNickName(Rec);
        ShowNotice(false, Format("\"%s\"进入房间", {name}));
    }
    if (PluginClient_) PluginClient_->AddUser(Rec);
    if (PluginUser_) PluginUser_->AddUser(Rec);

    // The list is walked from its end, and only the first other user seated at Rec.Seat is named.
    if (Rec.UserID != MyUserID_ && !admin) {
        for (auto it = Users_.Present().rbegin(); it != Users_.Present().rend(); ++it) {
            const STRU_PLUGIN_USERINFO& other = **it;
            if (other.UserID == Rec.UserID || !other.Seated || other.Seat != Rec.Seat) continue;
            ShowNotice(false,
                       Format("\"%s\"正在旁观\"%s\"", {GetDisplayName(Rec.UserID), GetDisplayName(other.UserID)}));
            break;
        }
    }
    // The lists are requested for every arrival, including the own user's and administrators'.
    RequestUserLists(Rec.UserID);
}

void TCustomPluginShare::RequestUserLists(std::int64_t UserID) {
    SendPacket(0, outbound::TableMessage(UserID, tmAdminList));
    SendPacket(0, outbound::TableMessage(UserID, tmExtraList));
    SendPacket(0, outbound::TableMessage(0, tmMuteList));
}

// Panels hear of the departure first, even for an ID with no record. The own departure ends in
// Finalize after everything else.
void TCustomPluginShare::DoUserLeave(std::int64_t UserID) {
    if (PluginClient_) PluginClient_->DeleteUser(UserID);
    if (PluginUser_) PluginUser_->DeleteUser(UserID);
    if (STRU_PLUGIN_USERINFO* rec = FindUser(UserID)) {
        if (rec->Seated) UserStandUp(rec->Seat, UserID);
        std::string name = AnnounceName(*rec);
        // An administrator's departure goes to the chat with code 11 instead of a notice, and only
        // when a chat panel exists.
        if (!ChatLists_.IsAdmin(UserID)) {
            ShowNotice(false, Format("\"%s\"离开房间", {name}));
        } else if (PluginChat_) {
            PluginChat_->AddChatText(Format("[管理员]\"%s\"离开房间", {name}), 11);
        }
        // The announcements above may have changed the list: the record moves only if it
        // is still there.
        RememberLeftUser(rec);
    }
    if (UserID == MyUserID_) Finalize();
}

// A zero Changed drops the whole update, including the own seat. The own seat fields change even
// without a record, and panels are told either way.
void TCustomPluginShare::DoUserSeat(std::int64_t UserID, std::uint8_t Seat, std::uint8_t Seated, std::uint8_t Changed) {
    if (!Changed) return;
    if (UserID == MyUserID_) {
        MySeat_ = Seat;
        MySeated_ = Seated != 0;
    }
    if (STRU_PLUGIN_USERINFO* rec = FindUser(UserID)) {
        rec->Seat = Seat;
        rec->Seated = Seated;
        if (Seated) UserSitDown(FieldText(rec->NickName), rec->FaceNo, Seat, UserID);
        else UserStandUp(Seat, UserID);
    }
    if (PluginClient_) PluginClient_->UserSeatChanged(Seat, Seated != 0, true, UserID);
    if (PluginUser_) PluginUser_->UserSeatChanged(Seat, Seated != 0, true, UserID);
}

// The sit-down sound plays for every sitting user, including those in a loaded list. For the own
// user, the mood text goes out with target 0.
void TCustomPluginShare::UserSitDown(const std::string& NickName, std::int32_t FaceNo, std::uint8_t Seat,
                                     std::int64_t UserID) {
    PlaySound("Public_BeOn.wav");
    if (UserID == MyUserID_) {
        std::string mood = GetMoodText();
        if (!mood.empty()) SendMood(Seat, mood, 0, MyUserID_);
    }
    if (PluginClient_) PluginClient_->UserSitDown(NickName, FaceNo, Seat, UserID);
}

void TCustomPluginShare::UserStandUp(std::uint8_t Seat, std::int64_t UserID) {
    PlaySound("Public_BeOff.wav");
    if (PluginClient_) PluginClient_->UserStandUp(Seat, UserID);
}

// Only the own right is kept here; no record changes.
void TCustomPluginShare::DoUserRight(std::int64_t UserID, std::uint8_t Right) {
    if (UserID == MyUserID_) MyRight_ = Right;
    if (PluginClient_) PluginClient_->UserRightChanged(Right, UserID);
    if (PluginUser_) PluginUser_->UserRightChanged(Right, UserID);
}

void TCustomPluginShare::DoUserStatus(std::int64_t UserID, std::int32_t Status) {
    if (STRU_PLUGIN_USERINFO* rec = FindUser(UserID)) rec->Status = Status;
    if (PluginClient_) PluginClient_->UserStatusChanged(Status, UserID);
    if (PluginUser_) PluginUser_->UserStatusChanged(Status, UserID);
}

// Value becomes FaceNo. The name is cut to the field's size, and a name of that size or longer
// fills the field with no terminating zero. Unknown IDs are ignored.
void TCustomPluginShare::UpdateUser(const std::string& Name, std::uint16_t Value, std::int64_t UserID) {
    STRU_PLUGIN_USERINFO* rec = FindUser(UserID);
    if (!rec) return;
    rec->FaceNo = Value;
    std::size_t n = std::min<std::size_t>(Name.size(), sizeof rec->NickName);
    std::memcpy(rec->NickName, Name.data(), n);
    if (n < sizeof rec->NickName) rec->NickName[n] = 0;
}
