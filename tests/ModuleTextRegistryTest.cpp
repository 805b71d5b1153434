// The module text registry: find, set, remove and clear under one lock, with texts handed
// out as pointers into the table's own storage.
#include "CollaborationCache/internal/ModuleTextRegistry.h"
#include "AllocationHook.h"
#include "StartGate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace zavo::testing
{
namespace
{

using Key = ModuleTextRegistry::Key;

// With 0 and -1 these ends of the key range show that no key value is set aside as a marker for an
// empty slot.
constexpr Key kMin = std::numeric_limits<Key>::min();
constexpr Key kMax = std::numeric_limits<Key>::max();

// A text long enough that no string keeps it inside its own object.
const std::wstring kLongText(200, L'x');

// The registry is reached through static calls, so its entries outlive a test object. Clearing
// after each test lets the next one start from an empty table.
class ModuleTextRegistryTest : public ::testing::Test
{
protected:
    void TearDown() override { ModuleTextRegistry::ClearTexts(); }
};

TEST_F(ModuleTextRegistryTest, EmptyRegistryHasNoEntryForAnyKey)
{
    for (const Key key : {Key{0}, Key{1}, Key{-1}, kMax, kMin})
    {
        EXPECT_EQ(ModuleTextRegistry::FindText(key), nullptr) << key;
        EXPECT_FALSE(ModuleTextRegistry::RemoveText(key)) << key;
    }
}

TEST_F(ModuleTextRegistryTest, SetTextOnANewKeyStoresTheTextWhateverOverwriteSays)
{
    for (const bool overwrite : {false, true})
    {
        // A key of its own for each pass: 1 without overwrite, 2 with it. Sharing one key would
        // turn the second pass into a replacement.
        const Key key = overwrite ? 2 : 1;
        const wchar_t* stored = ModuleTextRegistry::SetText(key, L"zwölf", overwrite);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(std::wstring(stored), L"zwölf");
        // Compares addresses, not characters: a lookup must hand out the same storage that SetText
        // returned.
        EXPECT_EQ(ModuleTextRegistry::FindText(key), stored) << "not a pointer into the table";
    }
}

TEST_F(ModuleTextRegistryTest, SetTextOnAKeyWithAnEntryReplacesItOnlyWithOverwrite)
{
    const wchar_t* old = ModuleTextRegistry::SetText(7, L"old", false);

    // A refused replacement returns the text already there, not null, so a caller can't tell from
    // a non-null result that its own text was stored.
    EXPECT_EQ(ModuleTextRegistry::SetText(7, L"new", false), old);
    EXPECT_EQ(std::wstring(ModuleTextRegistry::FindText(7)), L"old");

    // From here on `old` is not read again, because replacing an entry may end the life of the
    // characters it pointed to.
    const wchar_t* replaced = ModuleTextRegistry::SetText(7, kLongText, true);
    EXPECT_EQ(std::wstring(replaced), kLongText);
    EXPECT_EQ(ModuleTextRegistry::FindText(7), replaced);
}

TEST_F(ModuleTextRegistryTest, EmptyTextIsAnEntryUnlikeAKeyWithoutOne)
{
    const wchar_t* stored = ModuleTextRegistry::SetText(3, L"", false);
    ASSERT_NE(stored, nullptr);
    // The pointer leads to the terminator of a stored empty string, so callers must tell "empty"
    // from "no entry" by null alone.
    EXPECT_EQ(*stored, L'\0');
    EXPECT_EQ(ModuleTextRegistry::FindText(3), stored);
    EXPECT_EQ(ModuleTextRegistry::FindText(4), nullptr);
    EXPECT_TRUE(ModuleTextRegistry::RemoveText(3));
}

TEST_F(ModuleTextRegistryTest, RemoveTextRemovesOnceAndOnlyItsKey)
{
    ModuleTextRegistry::SetText(5, L"five", false);
    ModuleTextRegistry::SetText(6, L"six", false);
    EXPECT_TRUE(ModuleTextRegistry::RemoveText(5));
    EXPECT_FALSE(ModuleTextRegistry::RemoveText(5));
    EXPECT_EQ(ModuleTextRegistry::FindText(5), nullptr);
    EXPECT_EQ(std::wstring(ModuleTextRegistry::FindText(6)), L"six");
}

TEST_F(ModuleTextRegistryTest, ClearTextsEmptiesTheTableWhichThenTakesNewEntries)
{
    // Clearing a table that holds nothing must be harmless.
    ModuleTextRegistry::ClearTexts();
    EXPECT_EQ(ModuleTextRegistry::FindText(0), nullptr);

    for (const Key key : {Key{0}, Key{9}, kMax, kMin})
    {
        ModuleTextRegistry::SetText(key, L"text", false);
    }
    ModuleTextRegistry::ClearTexts();
    for (const Key key : {Key{0}, Key{9}, kMax, kMin})
    {
        EXPECT_EQ(ModuleTextRegistry::FindText(key), nullptr) << key;
        EXPECT_FALSE(ModuleTextRegistry::RemoveText(key)) << key;
    }

    EXPECT_EQ(std::wstring(ModuleTextRegistry::SetText(9, L"again", false)), L"again");
    EXPECT_EQ(std::wstring(ModuleTextRegistry::FindText(9)), L"again");
}

TEST_F(ModuleTextRegistryTest, KeysThatDifferOnlyInTheirUpperHalfAreDistinct)
{
    // All four keys have 5 in their low 32 bits, and the last two are negative as signed values. A
    // table that cut keys to 32 bits would see one key four times.
    const std::vector<Key> keys = {5, Key{5} + (Key{1} << 32),
                                   static_cast<Key>(0x8000000000000005ULL),
                                   static_cast<Key>(0xFFFFFFFF00000005ULL)};
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        // Without overwrite a collision would keep the first text, so key 1 of the list would read
        // back "0" instead of "1". Reading starts only after all keys are set, so that later keys
        // get the chance to disturb earlier ones.
        ModuleTextRegistry::SetText(keys[i], std::to_wstring(i), false);
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(std::wstring(ModuleTextRegistry::FindText(keys[i])), std::to_wstring(i));
    }
}

TEST_F(ModuleTextRegistryTest, HandedOutTextSurvivesChangesToOtherKeys)
{
    // A short text kept inside the string object and a long one on the heap.
    for (const std::wstring& text : {std::wstring(L"short"), kLongText})
    {
        // Needed for the second pass: key 1 would still hold the short text, and SetText without
        // overwrite would return that instead of storing the long one.
        ModuleTextRegistry::ClearTexts();
        const wchar_t* handedOut = ModuleTextRegistry::SetText(1, text, false);

        // Enough new keys to make the table grow several times.
        for (Key key = 2; key < 2000; ++key)
        {
            ModuleTextRegistry::SetText(key, L"other", false);
        }
        ModuleTextRegistry::SetText(2, kLongText, true);
        ModuleTextRegistry::RemoveText(3);

        // The address is checked before the characters are read through it. The short text is the
        // stricter case: its characters move whenever the string object moves, while a heap buffer
        // can pass from one string object to another unmoved.
        EXPECT_EQ(ModuleTextRegistry::FindText(1), handedOut);
        EXPECT_EQ(std::wstring(handedOut), text);
    }
}

TEST_F(ModuleTextRegistryTest, StoredTextIsACopyOfTheCallersString)
{
    std::wstring text = L"mine";
    const wchar_t* stored = ModuleTextRegistry::SetText(1, text, false);
    // A registry that kept a reference to the caller's string would now read "changed".
    text = L"changed";
    EXPECT_NE(stored, text.c_str());
    EXPECT_EQ(std::wstring(ModuleTextRegistry::FindText(1)), L"mine");
}

TEST_F(ModuleTextRegistryTest, FailedAllocationChangesNothingAndReleasesTheLock)
{
    const wchar_t* old = ModuleTextRegistry::SetText(1, L"old", false);
    {
        AllocationWatch probe;
        // Armed separately for each of the two calls: first for adding a key, then for replacing
        // the text of an existing one.
        probe.FailNthAllocation(1);
        EXPECT_THROW(ModuleTextRegistry::SetText(2, L"new entry", false), std::bad_alloc);
        probe.FailNthAllocation(1);
        EXPECT_THROW(ModuleTextRegistry::SetText(1, kLongText, true), std::bad_alloc);
        // Checked while the probe still lives: neither failed call may have left memory behind.
        EXPECT_EQ(probe.OutstandingCount(), 0);
    }
    EXPECT_EQ(ModuleTextRegistry::FindText(2), nullptr);
    EXPECT_EQ(ModuleTextRegistry::FindText(1), old);
    // The pointer from before the failures must still be readable, since the failed replacement
    // must not have touched the old text.
    EXPECT_EQ(std::wstring(old), L"old");

    // Another thread gets the lock: a lock left held would block it for good.
    const wchar_t* fromOtherThread = nullptr;
    std::thread other([&] { fromOtherThread = ModuleTextRegistry::SetText(2, L"later", false); });
    // The join comes before `fromOtherThread` is read, so the other thread's write is complete and
    // visible here.
    other.join();
    EXPECT_EQ(ModuleTextRegistry::FindText(2), fromOtherThread);
}

// Each thread sets, reads, replaces and removes its own keys and looks up everyone's, so
// the threads share the table but never read a text that another thread may change.
TEST_F(ModuleTextRegistryTest, SeveralThreadsSetFindAndRemoveAtOnce)
{
    constexpr int kThreads = 4;
    constexpr Key kKeysPerThread = 16;
    constexpr int kRounds = 300;
    // One counter for each thread, so the counting itself needs no lock.
    std::vector<int> mismatches(kThreads, 0);
    RunOnThreadsAtOnce(
        kThreads,
        [&mismatches](int thread)
        {
            // Thread 2, for example, owns keys 32 to 47; the ranges of two threads don't overlap.
            const Key first = thread * kKeysPerThread;
            for (int round = 0; round < kRounds; ++round)
            {
                for (Key key = first; key < first + kKeysPerThread; ++key)
                {
                    const std::wstring text = std::to_wstring(key) + L"/" + std::to_wstring(round);
                    // Even rounds overwrite, odd rounds don't.
                    const wchar_t* stored = ModuleTextRegistry::SetText(key, text, round % 2 == 0);
                    const wchar_t* found = ModuleTextRegistry::FindText(key);
                    // Without overwrite an entry keeps the text of the round before;
                    // a removed key has none to keep.
                    const int keptRound = key % 4 == 0 ? round : round - round % 2;
                    // In round 7, key 5 still holds "5/6" from the overwriting round 6, while key
                    // 4 was removed at the end of round 6 and so takes "4/7".
                    const std::wstring expected =
                        std::to_wstring(key) + L"/" + std::to_wstring(keptRound);
                    mismatches[thread] += (found != stored || expected != found) ? 1 : 0;
                    // Looks up the matching key of the next thread, wrapping at 64: key 50 leads
                    // to key 2. The result is dropped because its owner may replace or remove that
                    // text at any moment.
                    ModuleTextRegistry::FindText((key + kKeysPerThread) %
                                                 (kThreads * kKeysPerThread));
                    if (key % 4 == 0)
                    {
                        mismatches[thread] += ModuleTextRegistry::RemoveText(key) ? 0 : 1;
                        mismatches[thread] += ModuleTextRegistry::FindText(key) == nullptr ? 0 : 1;
                    }
                }
            }
        });
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
    for (Key key = 0; key < kThreads * kKeysPerThread; ++key)
    {
        const wchar_t* found = ModuleTextRegistry::FindText(key);
        if (key % 4 == 0)
        {
            EXPECT_EQ(found, nullptr) << key;
        }
        else
        {
            ASSERT_NE(found, nullptr) << key;
            // The last round, 299, is odd and doesn't overwrite, so the text of round 298 remains:
            // key 5 ends as "5/298".
            EXPECT_EQ(std::wstring(found),
                      std::to_wstring(key) + L"/" + std::to_wstring(kRounds - 2));
        }
    }
}

// With ClearTexts among them no thread may read a text, so this one checks only pointers.
TEST_F(ModuleTextRegistryTest, ClearTextsRunsWhileOtherThreadsSetFindAndRemove)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<int> nullResults(kThreads, 0);
    // Threads 0 .. kThreads-1 set, find and remove; the last one clears.
    RunOnThreadsAtOnce(kThreads + 1,
                       [&nullResults](int thread)
                       {
                           if (thread == kThreads)
                           {
                               for (int round = 0; round < kRounds / 10; ++round)
                               {
                                   ModuleTextRegistry::ClearTexts();
                               }
                               // The clearing thread must leave here: its number is kThreads, and
                               // nullResults has no element for it.
                               return;
                           }
                           for (int round = 0; round < kRounds; ++round)
                           {
                               // Thread 2 in round 5 gets key 22. Each thread stays on keys with
                               // its own remainder by 4, so only the clearing thread interferes
                               // with its entries.
                               const Key key = (round * kThreads + thread) % 64;
                               // Each SetText must give a non-null pointer even if a clear follows
                               // at once; the pointer is compared with null and never followed.
                               nullResults[thread] +=
                                   ModuleTextRegistry::SetText(key, kLongText, true) == nullptr ? 1
                                                                                                : 0;
                               ModuleTextRegistry::FindText(key);
                               // May find nothing, in the first rounds or after a clear, so its
                               // result is not counted.
                               ModuleTextRegistry::RemoveText(key + 64);
                               ModuleTextRegistry::SetText(key + 64, L"x", false);
                           }
                       });
    EXPECT_EQ(nullResults, std::vector<int>(kThreads, 0));

    // Entries set after the last concurrent clear may remain, so the table is emptied once more
    // before checking both key groups, 0 to 63 and 64 to 127.
    ModuleTextRegistry::ClearTexts();
    for (Key key = 0; key < 128; ++key)
    {
        EXPECT_EQ(ModuleTextRegistry::FindText(key), nullptr) << key;
    }
}

} // namespace
} // namespace zavo::testing
