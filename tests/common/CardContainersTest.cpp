/*
 * Checks two integer containers. TIntList is a growable list of 32-bit values that reports bad
 * indices, counts and capacities through EListError with the value in the message, grows by a step
 * that depends on its capacity, and calls a virtual Notify when non-zero values enter or leave.
 * TIntMap keeps keys sorted with their values, refuses duplicate keys, returns 0 when removing an
 * absent key and can guard its operations with a re-entrant lock. RecordingList overrides Notify
 * to capture each notification in order.
 */
#include "common/CardContainers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Copies the values through the Items pointer and Count, so the check sees the storage itself.
std::vector<std::int32_t> Contents(const TIntList& list) {
    return std::vector<std::int32_t>(list.Items(), list.Items() + list.Count());
}

// Returns the EListError message, or "no error" if the action completes; other exceptions pass
// through.
template <typename F>
std::string ListErrorOf(F&& action) {
    try {
        action();
    } catch (const EListError& error) {
        return error.what();
    }
    return "no error";
}

// Records every notification the list sends.
class RecordingList : public TIntList {
public:
    std::vector<std::pair<std::int32_t, int>> notes;
    // Clear runs here because a base destructor would no longer reach this class's Notify
    // override, and the final deletions would go unrecorded.
    ~RecordingList() override { Clear(); }

protected:
    void Notify(std::int32_t Value, TNotifyAction Action) override { notes.emplace_back(Value, Action); }
};

TEST(TIntList, InsertsAndDeletesMovingTheTail) {
    TIntList list;
    list.Insert(0, 10);
    list.Insert(1, 30);
    list.Insert(1, 20);
    list.Insert(3, 40); // Index = Count appends
    list.Insert(0, 0);
    EXPECT_EQ(Contents(list), (std::vector<std::int32_t>{0, 10, 20, 30, 40}));
    list.Delete(2);
    list.Delete(0);
    EXPECT_EQ(Contents(list), (std::vector<std::int32_t>{10, 30, 40}));
    EXPECT_EQ(list.Get(2), 40);
}

TEST(TIntList, RejectsBadIndicesCountsAndCapacitiesNamingTheValue) {
    TIntList list;
    list.SetCount(3);
    EXPECT_EQ(ListErrorOf([&] { list.Insert(4, 1); }), "List index out of bounds (4)");
    EXPECT_EQ(ListErrorOf([&] { list.Insert(-1, 1); }), "List index out of bounds (-1)");
    EXPECT_EQ(ListErrorOf([&] { list.Get(3); }), "List index out of bounds (3)");
    EXPECT_EQ(ListErrorOf([&] { list.Get(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(ListErrorOf([&] { list.Delete(3); }), "List index out of bounds (3)");
    EXPECT_EQ(ListErrorOf([&] { list.SetCapacity(2); }), "List capacity out of bounds (2)");
    // 134217728, 2^27, is refused for capacity and count alike, and a capacity of 2 is refused
    // because it is below the count of 3.
    EXPECT_EQ(ListErrorOf([&] { list.SetCapacity(134217728); }), "List capacity out of bounds (134217728)");
    EXPECT_EQ(ListErrorOf([&] { list.SetCount(-1); }), "List count out of bounds (-1)");
    EXPECT_EQ(ListErrorOf([&] { list.SetCount(134217728); }), "List count out of bounds (134217728)");
    EXPECT_EQ(list.Count(), 3) << "a rejected operation changes nothing";
}

TEST(TIntList, GrowsByAQuarterSixteenOrFour) {
    // Pairs of capacity before and after Grow. Up to 8 the step is 4, up to 64 it is 16, and above
    // that it is a quarter: 65/4 = 16 gives 81 and 100/4 = 25 gives 125.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 4}, {8, 12}, {9, 25}, {64, 80}, {65, 81}, {100, 125}};
    for (auto [capacity, grown] : cases) {
        TIntList list;
        list.SetCapacity(capacity);
        list.Grow();
        EXPECT_EQ(list.Capacity(), grown) << capacity;
    }
    TIntList list;
    for (int i = 0; i < 5; ++i) list.Insert(i, i);
    // The first insert grows capacity 0 to 4; the fifth finds the list full and grows 4 to 8.
    EXPECT_EQ(list.Capacity(), 8) << "inserting into a full list grows it first";
}

TEST(TIntList, SetCountFillsWithZerosAndShrinksByDeletingFromTheEnd) {
    RecordingList list;
    list.Insert(0, 7);
    list.Insert(1, 0);
    list.Insert(2, 9);
    // Growing the count fills the new places with zeros and sends no notes.
    list.SetCount(5);
    EXPECT_EQ(Contents(list), (std::vector<std::int32_t>{7, 0, 9, 0, 0}));
    list.notes.clear();
    // Cutting 7,0,9,0,0 down to 7 deletes four values, but only the 9 is non-zero, so there is one
    // note.
    list.SetCount(1);
    EXPECT_EQ(Contents(list), (std::vector<std::int32_t>{7}));
    EXPECT_EQ(list.notes, (std::vector<std::pair<std::int32_t, int>>{{9, TIntList::naDeleted}}));
    list.SetCount(3);
    EXPECT_EQ(Contents(list), (std::vector<std::int32_t>{7, 0, 0})) << "values once deleted come back as zeros";
}

TEST(TIntList, NotifiesOnlyForNonZeroValues) {
    RecordingList list;
    // Inserting and deleting the 0 send nothing; only the 5 is reported.
    list.Insert(0, 0);
    list.Insert(1, 5);
    list.Delete(0);
    list.Delete(0);
    EXPECT_EQ(list.notes,
              (std::vector<std::pair<std::int32_t, int>>{{5, TIntList::naInserted}, {5, TIntList::naDeleted}}));
}

TEST(TIntList, ClearEmptiesAndReleasesTheStorage) {
    RecordingList list;
    list.Insert(0, 3);
    list.Insert(1, 4);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    // The last note is for 3, so Clear deletes from the end toward the front.
    EXPECT_EQ(list.notes.back(), (std::pair<std::int32_t, int>{3, TIntList::naDeleted}));
}

// Reads every entry through GetItem by index, in the map's stored order.
std::vector<std::pair<std::int32_t, std::int32_t>> Entries(TIntMap& map) {
    std::vector<std::pair<std::int32_t, std::int32_t>> entries;
    for (std::int32_t i = 0; i < map.Count(); ++i) {
        std::int32_t key, value;
        map.GetItem(i, key, value);
        entries.emplace_back(key, value);
    }
    return entries;
}

TEST(TIntMap, KeepsKeysSortedWithTheirValues) {
    TIntMap map;
    EXPECT_TRUE(map.Add(5, 50));
    EXPECT_TRUE(map.Add(1, 10));
    EXPECT_TRUE(map.Add(3, 30));
    EXPECT_EQ(Entries(map), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 10}, {3, 30}, {5, 50}}));
    EXPECT_EQ(map.IndexOf(3), 1);
    EXPECT_EQ(map.IndexOf(4), -1);
    EXPECT_TRUE(map.Contains(5));
    EXPECT_FALSE(map.Contains(0));
}

TEST(TIntMap, SortsSignedKeysOverAnyInsertionOrder) {
    TIntMap map;
    // The keys include both int32 extremes, in no order. The value ~key differs for every key, so
    // a value that drifted from its key would show.
    const std::int32_t keys[] = {7, -3, 2147483647, 0, -2147483647 - 1, 12, 4, -8, 9, 1, 2, 3};
    for (std::int32_t key : keys) ASSERT_TRUE(map.Add(key, ~key));
    auto entries = Entries(map);
    ASSERT_EQ(entries.size(), std::size(keys));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].second, ~entries[i].first);
        if (i > 0) {
            EXPECT_LT(entries[i - 1].first, entries[i].first);
        }
    }
    // IndexOf and Keys agree for every key.
    for (std::int32_t key : keys) EXPECT_EQ(map.Keys().Get(map.IndexOf(key)), key);
}

TEST(TIntMap, AddOfAPresentKeyAndRemoveOfAnAbsentOneChangeNothing) {
    TIntMap map;
    map.Add(1, 10);
    map.Add(2, 20);
    EXPECT_FALSE(map.Add(2, 99));
    // Removing an absent key returns 0, and the map keeps both entries unchanged.
    EXPECT_EQ(map.Remove(7), 0);
    EXPECT_EQ(Entries(map), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 10}, {2, 20}}));
    EXPECT_EQ(map.Remove(1), 10);
    EXPECT_EQ(Entries(map), (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 20}}));
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.Remove(2), 0);
}

TEST(TIntMap, GetItemOutsideTheEntriesIsAnAssertionFailure) {
    TIntMap map;
    map.Add(1, 10);
    std::int32_t key = 0, value = 0;
    for (std::int32_t index : {-1, 1}) {
        try {
            map.GetItem(index, key, value);
            ADD_FAILURE() << "no assertion failure for index " << index;
        } catch (const EAssertionFailed& failure) {
            // rfind at position 0 tests that the message starts with the given text.
            EXPECT_EQ(std::string(failure.what()).rfind("Assertion failure (CardContainers", 0), 0u) << failure.what();
        }
    }
}

TEST(TIntMap, ThreadSafeMapTakesConcurrentWriters) {
    TIntMap map;
    map.SetThreadSafe(true);
    map.Lock(); // the lock is re-entrant: operations inside a held lock still run
    EXPECT_TRUE(map.Add(-1, 1));
    map.Unlock();

    constexpr int kPerThread = 2000;
    // Two threads add disjoint keys, even and odd, so with the -1 from above every add must land:
    // 2×2000+1 = 4001 entries.
    auto writer = [&](int first) {
        for (int i = 0; i < kPerThread; ++i) map.Add(first + i * 2, i);
    };
    std::thread even(writer, 0), odd(writer, 1);
    even.join();
    odd.join();
    EXPECT_EQ(map.Count(), 2 * kPerThread + 1);
    for (int key = 0; key < 2 * kPerThread; ++key) ASSERT_TRUE(map.Contains(key)) << key;

    map.SetThreadSafe(false);
    EXPECT_FALSE(map.ThreadSafe());
    // With thread safety off, Lock and Unlock have nothing to act on.
    map.Lock(); // no lock any more: does nothing
    map.Unlock();
}

} // namespace
