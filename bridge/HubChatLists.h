#pragma once
// THubChatLists: the users whose chat the table treats apart: the administrators, the
// users with extra rights and the muted ones, as the ID lists the server sends
// ("id,id,"), and the users whose chat the own user blocked.

#include <array>
#include <cstdint>
#include <string>

namespace penta {

class THubChatLists {
public:
    // Whether an ID list ("id,id,") holds the user.
    static bool IDInList(const std::string& List, std::int64_t UserID);

    bool IsAdmin(std::int64_t UserID) const { return IDInList(AdminIDs_, UserID); }
    bool IsExtra(std::int64_t UserID) const { return IDInList(ExtraIDs_, UserID); }
    bool IsMuted(std::int64_t UserID) const { return IDInList(MutedIDs_, UserID); }
    bool IsBlocked(std::int64_t UserID) const;

    void SetAdminIDs(const std::string& List) { AdminIDs_ = List; }
    void SetExtraIDs(const std::string& List) { ExtraIDs_ = List; }
    void SetMutedIDs(const std::string& List) { MutedIDs_ = List; }
    // Blocks or shows again a user's chat. The table has a slot for each ID modulo its
    // size: blocking one user unblocks another of the same slot.
    void SetBlocked(std::int64_t UserID, bool Blocked);

    const std::string& AdminIDs() const { return AdminIDs_; }
    const std::string& ExtraIDs() const { return ExtraIDs_; }
    const std::string& MutedIDs() const { return MutedIDs_; }

private:
    std::array<std::int64_t, 200> BlockTable_{};
    std::string AdminIDs_, ExtraIDs_, MutedIDs_;
};

} // namespace penta
