/*
 * Implements the growable integer list, the optional re-entrant lock and the sorted integer map
 * built from two such lists. TIntMap keeps keys and values in parallel TIntLists at the same index
 * and finds positions by bisection over the keys. Each public map call holds a TSyncGuard, so it
 * runs under the map's lock while thread safety is on. An out-of-range index, count or capacity on
 * a list raises EListError carrying the bad number.
 */
#include "common/CardContainers.h"

#include <algorithm>

namespace {

// Formats the message as "text (value)", e.g. index 7 gives "List index out of bounds (7)".
[[noreturn]] void ListError(const char* message, std::int32_t value) {
    throw EListError(std::string(message) + " (" + std::to_string(value) + ")");
}

} // namespace

EAssertionFailed::EAssertionFailed(const char* unit, int line)
    : std::logic_error("Assertion failure (" + std::string(unit) + ", line " + std::to_string(line) + ")") {}

TSyncObject::~TSyncObject() { SetThreadSafe(false); }

void TSyncObject::SetThreadSafe(bool Enabled) {
    // Enabling twice keeps the existing lock; disabling destroys it, after which Lock and Unlock
    // do nothing.
    if (Enabled && !lock_) lock_ = std::make_unique<std::recursive_mutex>();
    if (!Enabled) lock_.reset();
}

void TSyncObject::Lock() {
    if (lock_) lock_->lock();
}

void TSyncObject::Unlock() {
    if (lock_) lock_->unlock();
}

TIntList::~TIntList() { TIntList::Clear(); }

std::int32_t TIntList::Get(std::int32_t Index) const {
    if (Index < 0 || Index >= count_) ListError("List index out of bounds", Index);
    return items_[Index];
}

// Index may equal Count, which appends. Values from Index on move up one slot before the new value
// is stored, and Notify hears only of non-zero values.
void TIntList::Insert(std::int32_t Index, std::int32_t Value) {
    if (Index < 0 || Index > count_) ListError("List index out of bounds", Index);
    if (count_ == Capacity()) Grow();
    std::copy_backward(items_.begin() + Index, items_.begin() + count_, items_.begin() + count_ + 1);
    items_[Index] = Value;
    ++count_;
    if (Value != 0) Notify(Value, naInserted);
}

void TIntList::Delete(std::int32_t Index) {
    if (Index < 0 || Index >= count_) ListError("List index out of bounds", Index);
    // The value is read before the shift so that Notify reports the removed value, not the one
    // that moves into its slot.
    std::int32_t old = items_[Index];
    std::copy(items_.begin() + Index + 1, items_.begin() + count_, items_.begin() + Index);
    --count_;
    items_[count_] = 0;
    if (old != 0) Notify(old, naDeleted);
}

void TIntList::SetCapacity(std::int32_t N) {
    // Capacity can never drop below Count, and shrink_to_fit releases the storage that is no
    // longer needed.
    if (N < count_ || N > MaxListSize) ListError("List capacity out of bounds", N);
    items_.resize(static_cast<std::size_t>(N));
    items_.shrink_to_fit();
}

void TIntList::SetCount(std::int32_t N) {
    if (N < 0 || N > MaxListSize) ListError("List count out of bounds", N);
    if (N > Capacity()) SetCapacity(N);
    if (N > count_) {
        std::fill(items_.begin() + count_, items_.begin() + N, 0);
        count_ = N;
    } else {
        // Shrinking deletes from the end one by one, so Notify fires for each non-zero value
        // removed; growing fills the new slots with 0 and notifies nothing.
        for (std::int32_t i = count_ - 1; i >= N; --i) Delete(i);
    }
}

void TIntList::Grow() {
    std::int32_t capacity = Capacity();
    // Growth steps are 4 up to capacity 8, 16 up to 64 and a quarter above that, e.g. 0, 4, 8, 12,
    // 28, 44, 60, 76, 95.
    std::int32_t delta = capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4;
    // Past the largest list SetCapacity raises, so a full list never writes beyond its storage.
    SetCapacity(capacity + delta);
}

void TIntList::Clear() {
    SetCount(0);
    SetCapacity(0);
}

// With keys 10, 20, 30 and Key 25: mid 1 (20 < 25, Above), then mid 2 (30 > 25, Below), giving {2,
// Below}; Key 35 ends with {2, Above}.
TIntMap::FindResult TIntMap::Find(std::int32_t Key) const {
    if (keys_.Count() == 0) return {-1, FindState::Empty};
    std::int32_t lo = 0, hi = keys_.Count() - 1, mid = 0;
    FindState state = FindState::Empty;
    while (lo <= hi) {
        mid = lo + (hi - lo) / 2;
        std::int32_t probe = keys_.Get(mid);
        if (probe < Key) {
            state = FindState::Above;
            lo = mid + 1;
        } else if (probe == Key) {
            return {mid, FindState::Found};
        } else {
            state = FindState::Below;
            hi = mid - 1;
        }
    }
    return {mid, state};
}

std::int32_t TIntMap::Count() {
    TSyncGuard guard(*this);
    return keys_.Count();
}

void TIntMap::GetItem(std::int32_t Index, std::int32_t& Key, std::int32_t& Value) {
    TSyncGuard guard(*this);
    // Count takes the lock again inside this guard, which the recursive mutex allows.
    if (Index < 0 || Index >= Count()) throw EAssertionFailed("CardContainers", __LINE__);
    Key = keys_.Get(Index);
    Value = values_.Get(Index);
}

std::int32_t TIntMap::IndexOf(std::int32_t Key) {
    TSyncGuard guard(*this);
    FindResult found = Find(Key);
    return found.state == FindState::Found ? found.position : -1;
}

bool TIntMap::Contains(std::int32_t Key) { return IndexOf(Key) >= 0; }

bool TIntMap::Add(std::int32_t Key, std::int32_t Value) {
    TSyncGuard guard(*this);
    FindResult found = Find(Key);
    if (found.state == FindState::Found) return false;
    // Empty inserts at 0, Above inserts after the probed key and Below at its place; in the
    // example at Find, 25 goes to index 2 and 35 to index 3.
    std::int32_t at = found.state == FindState::Empty   ? 0
                      : found.state == FindState::Above ? found.position + 1
                                                        : found.position;
    keys_.Insert(at, Key);
    values_.Insert(at, Value);
    return true;
}

std::int32_t TIntMap::Remove(std::int32_t Key) {
    TSyncGuard guard(*this);
    FindResult found = Find(Key);
    // An absent key gives 0, the same result as a stored value of 0.
    if (found.state != FindState::Found) return 0;
    std::int32_t value = values_.Get(found.position);
    keys_.Delete(found.position);
    values_.Delete(found.position);
    return value;
}

void TIntMap::Clear() {
    TSyncGuard guard(*this);
    keys_.Clear();
    values_.Clear();
}
