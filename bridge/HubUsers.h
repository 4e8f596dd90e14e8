#pragma once
// THubUsers: the users of an open table as the hub knows them: those present, in order
// of arrival and by ID, the own user's record among them, and those who left (for the
// names of a game's results) up to kLeftMax, the oldest forgotten first.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "contracts/PluginRecords.h"

namespace penta {

class THubUsers {
public:
    using TRecords = std::vector<std::unique_ptr<STRU_PLUGIN_USERINFO>>;
    static constexpr std::size_t kLeftMax = 100;

    STRU_PLUGIN_USERINFO* Find(std::int64_t UserID);
    const STRU_PLUGIN_USERINFO* Find(std::int64_t UserID) const;
    STRU_PLUGIN_USERINFO* FindLeft(std::int64_t UserID);
    // Adds a present user and returns the list's own copy of the record.
    STRU_PLUGIN_USERINFO* Add(const STRU_PLUGIN_USERINFO& Rec);
    // Moves a present user to those who left; a record no longer present stays as it is.
    void RememberLeft(STRU_PLUGIN_USERINFO* Rec);
    void Clear();

    const TRecords& Present() const { return Present_; }
    const TRecords& Left() const { return Left_; }
    // The own user's record while the own user is present; null otherwise.
    STRU_PLUGIN_USERINFO* Mine() const { return Mine_; }
    void SetMine(STRU_PLUGIN_USERINFO* Rec) { Mine_ = Rec; }

private:
    TRecords Present_, Left_;                                       // in order of arrival
    std::unordered_map<std::int64_t, STRU_PLUGIN_USERINFO*> Index_; // Present_ by ID
    STRU_PLUGIN_USERINFO* Mine_ = nullptr;
};

} // namespace penta
