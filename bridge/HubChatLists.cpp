/*
 * Answers who is an administrator, has extra rights, is muted or is blocked, from comma-ended ID
 * lists and a fixed table of blocked IDs.
 */
#include "bridge/HubChatLists.h"

namespace penta {

namespace {

// Maps any ID, negative ones too, into 0..199: -3 gives 197.
std::size_t BlockSlot(std::int64_t id) { return std::size_t(((id % 200) + 200) % 200); }

} // namespace

bool THubChatLists::IDInList(const std::string& List, std::int64_t UserID) {
    // The leading comma lets the first ID match, and each entry must end with a comma: in "5,12,"
    // the ID 2 is not found but 12 is.
    return ("," + List).find("," + std::to_string(UserID) + ",") != std::string::npos;
}

bool THubChatLists::IsBlocked(std::int64_t UserID) const {
    // ID 0 marks an empty slot, so it is never reported as blocked.
    return UserID != 0 && BlockTable_[BlockSlot(UserID)] == UserID;
}

void THubChatLists::SetBlocked(std::int64_t UserID, bool Blocked) {
    BlockTable_[BlockSlot(UserID)] = Blocked ? UserID : 0;
}

} // namespace penta
