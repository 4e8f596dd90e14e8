#pragma once
// Small integer containers: a growable list of 32-bit values and a sorted map from
// 32-bit keys to 32-bit values, with an optional re-entrant lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// A list index, count or capacity out of range; the message names the bad value.
class EListError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A broken precondition of a caller: "Assertion failure (unit, line n)".
class EAssertionFailed : public std::logic_error {
public:
    EAssertionFailed(const char* unit, int line);
};

// A base whose Lock and Unlock guard a re-entrant lock while thread safety is on and
// do nothing otherwise.
class TSyncObject {
public:
    virtual ~TSyncObject();
    void SetThreadSafe(bool Enabled);
    bool ThreadSafe() const { return lock_ != nullptr; }
    void Lock();
    void Unlock();

private:
    std::unique_ptr<std::recursive_mutex> lock_;
};

// Holds a TSyncObject's lock for a scope.
class TSyncGuard {
public:
    explicit TSyncGuard(TSyncObject& object) : object_(object) { object_.Lock(); }
    ~TSyncGuard() { object_.Unlock(); }
    TSyncGuard(const TSyncGuard&) = delete;
    TSyncGuard& operator=(const TSyncGuard&) = delete;

private:
    TSyncObject& object_;
};

class TIntList {
public:
    enum TNotifyAction : int { naInserted = 0, naDeleted = 2 };
    static constexpr std::int32_t MaxListSize = 134217727;

    TIntList() = default;
    TIntList(const TIntList&) = delete;
    TIntList& operator=(const TIntList&) = delete;
    // Clears the list; a derived class that wants Notify for the remaining values
    // calls Clear in its own destructor.
    virtual ~TIntList();

    std::int32_t Get(std::int32_t Index) const;
    void Insert(std::int32_t Index, std::int32_t Value);
    void Delete(std::int32_t Index);
    void SetCapacity(std::int32_t N);
    void SetCount(std::int32_t N);
    void Grow();
    virtual void Clear();

    const std::int32_t* Items() const { return items_.data(); }
    std::int32_t Count() const { return count_; }
    std::int32_t Capacity() const { return static_cast<std::int32_t>(items_.size()); }

protected:
    // Called after a non-zero value was inserted or deleted.
    virtual void Notify(std::int32_t Value, TNotifyAction Action) {}

private:
    std::vector<std::int32_t> items_; // size() is the capacity
    std::int32_t count_ = 0;
};

// Keys ascending (signed), unique; Values[i] belongs to Keys[i]. Every public operation
// runs under the object's lock.
class TIntMap : public TSyncObject {
public:
    std::int32_t Count();
    void GetItem(std::int32_t Index, std::int32_t& Key, std::int32_t& Value);
    std::int32_t IndexOf(std::int32_t Key);
    bool Contains(std::int32_t Key);
    // Inserts at the sorted position; false (and no change) when Key is present.
    bool Add(std::int32_t Key, std::int32_t Value);
    // Removes Key's entry and returns its value; 0 when Key is absent.
    std::int32_t Remove(std::int32_t Key);
    void Clear();

    const TIntList& Keys() const { return keys_; }
    const TIntList& Values() const { return values_; }

private:
    enum class FindState { Empty = -2, Below = -1, Found = 0, Above = 1 };
    struct FindResult {
        std::int32_t position;
        FindState state;
    };
    // Bisection over Keys: the last position probed and how its key compares with Key.
    FindResult Find(std::int32_t Key) const;

    TIntList keys_;
    TIntList values_;
};
