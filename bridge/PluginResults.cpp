// Game results, statistics and levels.

#include "bridge/CustomPluginShare.h"

#include "bridge/HubText.h"
#include "common/CommonFunctions50.h"
#include "common/PlayerText.h"
#include "contracts/GameClient.h"
#include "contracts/PanelBases.h"

#include <algorithm>
#include <cstring>

using namespace penta;
using penta::hub::Format;

namespace {

// Format("%-8s: %s"): the name left-aligned in at least 8 bytes, on a line of its own.
std::string ResultLine(const std::string& name, std::int64_t change) {
    // Pads by bytes, not by characters, so a multibyte name can look shorter. "Tom" becomes "Tom
    // ", and the line reads "\rTom     : " followed by SignedIntText of the change.
    std::string padded = name;
    if (padded.size() < 8) padded.append(8 - padded.size(), ' ');
    return "\r" + padded + ": " + SignedIntText(change);
}

} // namespace

TCustomPluginShare::TPlayerInfo TCustomPluginShare::GetPlayerInfo(std::int64_t UserID) {
    // Callers recognise a found player by info.UserID being equal to the ID they asked for.
    TPlayerInfo info;
    if (PluginClient_) {
        TRosterEntry entry;
        PluginClient_->FindRosterEntry(entry, UserID);
        // A roster hit counts only for a positive ID that the entry really carries. The seat is
        // not filled from the roster.
        if (entry.UserID == UserID && UserID > 0) {
            info.UserID = entry.UserID;
            std::memcpy(info.Name, entry.Name, sizeof info.Name);
            return info;
        }
    }
    // Users who have already left are searched next, and for them the seat is copied as well.
    if (const STRU_PLUGIN_USERINFO* left = FindLeftUser(UserID)) {
        info.UserID = left->UserID;
        std::memcpy(info.Name, left->NickName, sizeof info.Name);
        info.Seat = left->Seat;
        return info;
    }
    info.UserID = UserID == 0 ? -1 : 0; // an ID that differs from the one asked for
    return info;
}

std::string TCustomPluginShare::GetLevelName(std::int64_t Money, std::int64_t Score) const {
    // LevelRelateScore_ decides whether levels are reached by score or by money.
    std::int64_t value = LevelRelateScore_ ? Score : Money;
    std::string name;
    // Every level at or below the value overwrites name, so the last such entry in list order
    // wins. With levels 0, 100 and 500 in that order, a value of 150 gets the 100 level, and a
    // value below all of them gets an empty name.
    for (const TLevelNode& level : Levels_)
        if (level.Score <= value) name = level.Name;
    return name;
}

int TCustomPluginShare::TotalGames(const STRU_PLUGIN_USERINFO& Rec) {
    // The counts are summed in 64 bits and then narrowed to int.
    return int(std::int64_t(Rec.Wins) + Rec.Losses + Rec.Draws);
}

static double Rate(std::int32_t count, const STRU_PLUGIN_USERINFO& rec) {
    int total = TCustomPluginShare::TotalGames(rec);
    // Gives a percentage of all games: 3 wins in 12 games give 25.0, and no games give 0.
    return total <= 0 ? 0.0 : double(count) * 100.0 / double(total);
}

double TCustomPluginShare::WinRate(const STRU_PLUGIN_USERINFO& Rec) { return Rate(Rec.Wins, Rec); }
double TCustomPluginShare::EscapeRate(const STRU_PLUGIN_USERINFO& Rec) { return Rate(Rec.Escapes, Rec); }
double TCustomPluginShare::DropRate(const STRU_PLUGIN_USERINFO& Rec) { return Rate(Rec.Drops, Rec); }

void TCustomPluginShare::DoGameResult(std::uint8_t Kind, int Count, const TScoreResultArray& Entries) {
    // Kind 0, a missing client or no entries mean the result is ignored. More than
    // kMaxScoreResults entries are cut to that count.
    if (!PluginClient_ || Count <= 0 || Kind == 0) return;
    Count = std::min(Count, kMaxScoreResults);
    bool scoreLines = false, moneyLines = false;
    std::string scoreText, moneyText;
    // Kind 2 builds no lines and skips the counted check, but it still updates records and reaches
    // the panels.
    if (Kind != 2) {
        const TTableParams& params = PluginClient_->CurrentTableParams();
        scoreLines = params.ScoreCounted > 0;
        moneyLines = params.MoneyCounted > 0;
        // For other kinds, nothing at all happens when the table counts neither score nor money.
        if (!scoreLines && !moneyLines) return;
        if (scoreLines) scoreText = Format("本局%s:", {GetScoreName()});
        if (moneyLines) moneyText = Format("本局%s:", {GetMoneyName()});
    }
    for (int i = 0; i < Count; ++i) {
        const TScoreResult& entry = Entries[std::size_t(i)];
        TPlayerInfo info = GetPlayerInfo(entry.UserID);
        // Entries for users found neither in the roster nor among those who left are skipped, both
        // for the record and for the lines.
        if (info.UserID != entry.UserID) continue;
        if (STRU_PLUGIN_USERINFO* rec = FindUser(entry.UserID)) {
            // Score and money are taken as sent for every kind. Only kind 1 also counts a win,
            // draw or loss, by the sign of the two changes added together.
            rec->Score = entry.Score;
            rec->Money = entry.Money;
            if (Kind == 1) {
                // Wrapping sum, as the 64-bit fields of the packet add up on the wire.
                std::int64_t sum = std::int64_t(std::uint64_t(entry.ScoreChange) + std::uint64_t(entry.MoneyChange));
                if (sum > 0) ++rec->Wins;
                else if (sum == 0) ++rec->Draws;
                else ++rec->Losses;
            }
        }
        if (Kind == 1 && entry.UserID != 0) {
            // While names are hidden, other players are shown by their position in the entries,
            // starting at 1.
            std::string name = NamesHidden() && entry.UserID != MyUserID_
                                   ? "玩家 " + std::to_string(i + 1)
                                   : OneLine(std::string_view(info.Name, strnlen(info.Name, sizeof info.Name)));
            if (scoreLines) scoreText += ResultLine(name, entry.ScoreChange);
            if (moneyLines) moneyText += ResultLine(name, entry.MoneyChange);
        }
    }
    if (Kind != 2 && PluginClient_ && PluginClient_->ShowResultLines()) {
        if (scoreLines) ShowText(scoreText, 6);
        if (moneyLines) ShowText(moneyText, 6);
    }
    if (PluginClient_) PluginClient_->GameScoreResult(Kind, Count, Entries);
    if (PluginUser_) PluginUser_->GameScoreResult(Kind, Count, Entries);
    if (PluginScore_) PluginScore_->GameScoreResult(Kind, Count, Entries);
    if (OnScoreChange) OnScoreChange(*this);
}
