/*
 * Keeps the table's user records as owned heap copies: present users in a vector with an ID index
 * into it, and users who left in a bounded vector. A record keeps its address when it moves from
 * present to left, so pointers from Add, Find and Mine stay usable until it is dropped beyond
 * kLeftMax or Clear runs.
 */
#include "bridge/HubUsers.h"

#include <algorithm>

namespace penta {

STRU_PLUGIN_USERINFO* THubUsers::Find(std::int64_t UserID) {
    auto found = Index_.find(UserID);
    return found == Index_.end() ? nullptr : found->second;
}

const STRU_PLUGIN_USERINFO* THubUsers::Find(std::int64_t UserID) const {
    auto found = Index_.find(UserID);
    return found == Index_.end() ? nullptr : found->second;
}

STRU_PLUGIN_USERINFO* THubUsers::Add(const STRU_PLUGIN_USERINFO& Rec) {
    // A second Add of the same ID adds a second present record; the index then points to the
    // newest.
    Present_.push_back(std::make_unique<STRU_PLUGIN_USERINFO>(Rec));
    STRU_PLUGIN_USERINFO* copy = Present_.back().get();
    Index_[std::int64_t{Rec.UserID}] = copy; // a copy: the packed field is not aligned
    return copy;
}

void THubUsers::RememberLeft(STRU_PLUGIN_USERINFO* Rec) {
    // Searched by address, so only this exact record is moved, not another with the same ID.
    auto it = std::find_if(Present_.begin(), Present_.end(), [&](auto& r) { return r.get() == Rec; });
    if (it == Present_.end()) return;
    if (Mine_ == Rec) Mine_ = nullptr;
    std::unique_ptr<STRU_PLUGIN_USERINFO> moved = std::move(*it);
    Present_.erase(it);
    Index_.erase(std::int64_t{moved->UserID});
    // A user who leaves again replaces the earlier entry, so Left_ keeps one record per ID,
    // ordered by the last leaving.
    auto old = std::find_if(Left_.begin(), Left_.end(), [&](auto& r) { return r->UserID == moved->UserID; });
    if (old != Left_.end()) Left_.erase(old);
    Left_.push_back(std::move(moved));
    // The 101st record pushes out the oldest.
    if (Left_.size() > kLeftMax) Left_.erase(Left_.begin());
    // A crowd that has gone gives its memory back.
    if (Present_.capacity() > 64 && Present_.capacity() > 4 * Present_.size()) Present_.shrink_to_fit();
    // rehash(0) lets the map choose the fewest buckets its size needs.
    if (Index_.bucket_count() > 64 && Index_.bucket_count() > 4 * Index_.size()) Index_.rehash(0);
}

STRU_PLUGIN_USERINFO* THubUsers::FindLeft(std::int64_t UserID) {
    for (auto& rec : Left_)
        if (rec->UserID == UserID) return rec.get();
    return nullptr;
}

void THubUsers::Clear() {
    // Every record pointer handed out before this point becomes dangling.
    Present_.clear();
    Index_.clear();
    Left_.clear();
    Mine_ = nullptr;
}

} // namespace penta
