/*
 * Gives the panel contracts their base behaviour: most hooks are empty, and each operation that
 * needs the hub forwards to Share and does nothing while no hub is linked. The user panel turns
 * arrivals and seat changes at the own seat into watch permissions through ApplyWatchRule while
 * CanLook is on. Each panel tells its hub when it is destroyed, and the dialog's Finalize ends a
 * running modal run.
 */
#include "contracts/PanelBases.h"

#include "contracts/PluginHub.h"

// Tells the hub that this partner is going, so the hub forgets it; with no hub linked there is
// nothing to unlink.
TCustomPluginPanel::~TCustomPluginPanel() {
    if (Share) Share->Notification(this);
}

// ---- User panel ----

void TCustomPluginUser::SetCanLook(bool Value) { CanLook = Value; }
void TCustomPluginUser::SetHideInfo(bool Value) { HideInfo = Value; }
// The base keeps no selection, so it answers 0 to every call.
std::int64_t TCustomPluginUser::GetSelectedUserID() { return 0; }
void TCustomPluginUser::SelectUser(std::int64_t) {}
void TCustomPluginUser::UserRightChanged(std::uint8_t, std::int64_t) {}
void TCustomPluginUser::AddUserList(int, const STRU_PLUGIN_USERINFO*) {}
void TCustomPluginUser::AddUser(const STRU_PLUGIN_USERINFO& User) { ApplyWatchRule(User.Seat, User.UserID); }
void TCustomPluginUser::DeleteUser(std::int64_t) {}
// Only a real change of seat re-runs the rule; the Seated flag is not looked at.
void TCustomPluginUser::UserSeatChanged(std::uint8_t Seat, bool, bool Changed, std::int64_t UserID) {
    if (Changed) ApplyWatchRule(Seat, UserID);
}
void TCustomPluginUser::GameScoreResult(std::uint8_t, int, const TScoreResultArray&) {}
void TCustomPluginUser::UserStatusChanged(std::int32_t, std::int64_t) {}
void TCustomPluginUser::AdminListChanged(const std::string&, std::int64_t) {}
void TCustomPluginUser::ExtraListChanged(const std::string&, std::int64_t) {}
void TCustomPluginUser::SendLookPermission(bool Allow, std::int64_t UserID) {
    if (Share) Share->SendLookPermission(Allow, UserID);
}
void TCustomPluginUser::InsertChatText(const std::string& Text, int Insert) {
    if (Share) Share->InsertChatText(Text, Insert);
}
void TCustomPluginUser::AddScoreDeltas(std::uint8_t, int, const TScoreResultArray&) {}
void TCustomPluginUser::NotifySelectChange() {}
void TCustomPluginUser::PlaySound(const std::string& FileName) {
    if (Share) Share->PlaySound(FileName);
}
void TCustomPluginUser::PopupUserMenu(std::int64_t UserID) {
    if (Share) Share->PopupUserMenu(UserID);
}
void TCustomPluginUser::Initialize() {}
void TCustomPluginUser::Finalize() {}
void TCustomPluginUser::LoadOptions() {}
void TCustomPluginUser::SaveOptions() {}

// Without a hub the level name is empty.
std::string TCustomPluginUser::GetLevelName(std::int64_t Money, std::int64_t Score) const {
    return Share ? Share->GetLevelName(Money, Score) : std::string();
}

// Only grants, never refuses. Example: CanLook on, own user seated at seat 2, a user arrives at
// seat 2, so permission true is sent for that user; at seat 3, or with the own user standing,
// nothing is sent. Share is checked first because MySeated and MySeat go through it.
void TCustomPluginUser::ApplyWatchRule(std::uint8_t Seat, std::int64_t UserID) {
    if (Share && CanLook && Share->MySeated() && Seat == Share->MySeat()) SendLookPermission(true, UserID);
}

// ---- Chat panel ----

void TCustomPluginChat::SetChatForbidden(bool Value) {
    if (Value != ChatForbidden) ChatForbidden = Value;
}
void TCustomPluginChat::AddChatText(const std::string&, std::int64_t) {}
void TCustomPluginChat::SendChatText(const std::string& Text) {
    if (Share) Share->SendChatText(Text);
}
void TCustomPluginChat::ShowActionEditor() {
    if (Share) Share->ShowActionEditor();
}
void TCustomPluginChat::InsertInputText(const std::string&, bool) {}
void TCustomPluginChat::Initialize() {}
void TCustomPluginChat::Finalize() {}
void TCustomPluginChat::LoadOptions() {}
void TCustomPluginChat::SaveOptions() {}

// ---- Score, action, option, events, advice and tip panels ----

void TCustomPluginScore::GameScoreResult(std::uint8_t, int, const TScoreResultArray&) {}
void TCustomPluginScore::Initialize() {}
void TCustomPluginScore::Finalize() {}
void TCustomPluginScore::LoadOptions() {}
void TCustomPluginScore::SaveOptions() {}

void TCustomPluginAction::InsertChatText(const std::string& Text, int Insert) {
    if (Share) Share->InsertChatText(Text, Insert);
}
void TCustomPluginAction::Initialize() {}
void TCustomPluginAction::Finalize() {}
void TCustomPluginAction::LoadOptions() {}
void TCustomPluginAction::SaveOptions() {}

void TCustomPluginOption::AcceptOptions() {
    if (Share) Share->AcceptOptions();
}
void TCustomPluginOption::Initialize() {}
void TCustomPluginOption::Finalize() {}
void TCustomPluginOption::LoadOptions() {}
void TCustomPluginOption::SaveOptions() {}

void TCustomPluginEvents::Reserved1() {}
void TCustomPluginEvents::Reserved2() {}

void TCustomPluginAdvice::SubmitAdvice(const std::string& Text, std::int64_t UserID) {
    // The system-information text is only gathered when a hub is linked; the panel hides either
    // way.
    if (Share) Share->SubmitAdvice(Text, GetSystemInfoText(), UserID);
    HidePanel();
}
void TCustomPluginAdvice::Reserved1() {}
void TCustomPluginAdvice::Reserved2() {}

void TCustomPluginTip::Reserved1() {}
void TCustomPluginTip::Reserved2() {}

// ---- Dialog ----

void TCustomPluginDialog::SetMode(std::uint8_t Value) { Mode = Value; }
void TCustomPluginDialog::SetText(const std::string& Value) { Text = Value; }
int TCustomPluginDialog::GetSelectedIndex() { return -1; }
void TCustomPluginDialog::SetSelectedIndex(int) {}
void TCustomPluginDialog::SetItems(const std::vector<std::string>* List) {
    if (List) Items = *List;
    else Items.clear();
}
void TCustomPluginDialog::Initialize() {}
// Result 3 is drClosed, which IsConsent counts as refused, so a question still open when the
// dialog is finalized is not taken as consent.
void TCustomPluginDialog::Finalize() { SetModalResult(drClosed); }
void TCustomPluginDialog::LoadOptions() {}
void TCustomPluginDialog::SaveOptions() {}

// Hands SetItems a pointer to a local copy, so an override always gets a non-null list; that
// pointer is only valid during the call.
void TCustomPluginDialog::SetItemsFrom(const std::vector<std::string>& Entries) {
    std::vector<std::string> list(Entries);
    SetItems(&list);
}
