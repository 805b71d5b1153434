// The module text registry: find, set, remove and clear under one lock, with texts handed
// out as pointers into the table's own storage.
#include "CollaborationCache/internal/ModuleTextRegistry.h"
#include "AllocationHook.h"
#include "CollaborationCache/AddinEntry.h"
#include "FailurePoints.h"
#include "StartGate.h"

#include "zavo/ICollaborationCacheComponent.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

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

constexpr Key kMin = std::numeric_limits<Key>::min();
constexpr Key kMax = std::numeric_limits<Key>::max();

// A text long enough that no string keeps it inside its own object.
const std::wstring kLongText(200, L'x');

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
        const Key key = overwrite ? 2 : 1;
        const wchar_t* stored = ModuleTextRegistry::SetText(key, L"zwölf", overwrite);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(std::wstring(stored), L"zwölf");
        EXPECT_EQ(ModuleTextRegistry::FindText(key), stored) << "not a pointer into the table";
    }
}

TEST_F(ModuleTextRegistryTest, SetTextOnAKeyWithAnEntryReplacesItOnlyWithOverwrite)
{
    const wchar_t* old = ModuleTextRegistry::SetText(7, L"old", false);

    EXPECT_EQ(ModuleTextRegistry::SetText(7, L"new", false), old);
    EXPECT_EQ(std::wstring(ModuleTextRegistry::FindText(7)), L"old");

    const wchar_t* replaced = ModuleTextRegistry::SetText(7, kLongText, true);
    EXPECT_EQ(std::wstring(replaced), kLongText);
    EXPECT_EQ(ModuleTextRegistry::FindText(7), replaced);
}

TEST_F(ModuleTextRegistryTest, TextWithANullCharacterIsRefusedAndChangesNothing)
{
    using namespace std::string_literals;
    const wchar_t* kept = ModuleTextRegistry::SetText(3, L"kept", false);
    for (const std::wstring& text : {L"cut\0short"s, L"\0"s, L"end\0"s, kLongText + L'\0'})
    {
        for (const bool overwrite : {false, true})
        {
            EXPECT_EQ(ModuleTextRegistry::SetText(3, text, overwrite), nullptr) << overwrite;
            EXPECT_EQ(ModuleTextRegistry::SetText(4, text, overwrite), nullptr) << overwrite;
        }
    }
    EXPECT_EQ(ModuleTextRegistry::FindText(3), kept);
    EXPECT_EQ(std::wstring(kept), L"kept");
    EXPECT_EQ(ModuleTextRegistry::FindText(4), nullptr);
}

TEST_F(ModuleTextRegistryTest, EmptyTextIsAnEntryUnlikeAKeyWithoutOne)
{
    const wchar_t* stored = ModuleTextRegistry::SetText(3, L"", false);
    ASSERT_NE(stored, nullptr);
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
    const std::vector<Key> keys = {5, Key{5} + (Key{1} << 32),
                                   static_cast<Key>(0x8000000000000005ULL),
                                   static_cast<Key>(0xFFFFFFFF00000005ULL)};
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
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
        ModuleTextRegistry::ClearTexts();
        const wchar_t* handedOut = ModuleTextRegistry::SetText(1, text, false);

        // Enough new keys to make the table grow several times.
        for (Key key = 2; key < 2000; ++key)
        {
            ModuleTextRegistry::SetText(key, L"other", false);
        }
        ModuleTextRegistry::SetText(2, kLongText, true);
        ModuleTextRegistry::RemoveText(3);

        EXPECT_EQ(ModuleTextRegistry::FindText(1), handedOut);
        EXPECT_EQ(std::wstring(handedOut), text);
    }
}

TEST_F(ModuleTextRegistryTest, StoredTextIsACopyOfTheCallersString)
{
    std::wstring text = L"mine";
    const wchar_t* stored = ModuleTextRegistry::SetText(1, text, false);
    text = L"changed";
    EXPECT_NE(stored, text.c_str());
    EXPECT_EQ(std::wstring(ModuleTextRegistry::FindText(1)), L"mine");
}

// Longer than any string keeps inside its own object, so that storing it allocates.
const std::wstring kTextThatAllocates(64, L'n');

/// The registry holding a few texts; emptied again when the case ends, so that the texts
/// count as released.
struct RegistryCase
{
    RegistryCase()
    {
        ModuleTextRegistry::ClearTexts();
        for (const Key key : {Key{1}, Key{2}, Key{1} << 32})
        {
            handedOut[key] = ModuleTextRegistry::SetText(key, std::wstring(40, L'a'), false);
        }
    }
    ~RegistryCase() { ModuleTextRegistry::ClearTexts(); }
    RegistryCase(const RegistryCase&) = delete;
    RegistryCase& operator=(const RegistryCase&) = delete;

    /// Expects every key to read as before: the same text at the same address.
    void ExpectTableAsBefore(Key absentKey) const
    {
        for (const auto& [key, text] : handedOut)
        {
            EXPECT_EQ(ModuleTextRegistry::FindText(key), text) << key;
            EXPECT_EQ(std::wstring(text), std::wstring(40, L'a')) << key;
        }
        EXPECT_EQ(ModuleTextRegistry::FindText(absentKey), nullptr);
    }

    /// Expects registry calls on another thread to complete, as they do only if the lock was
    /// released; were it still held, the join would never return and the test would time out.
    static void ExpectLockReleased()
    {
        const wchar_t* found = nullptr;
        const wchar_t* stored = nullptr;
        std::thread other(
            [&found, &stored]
            {
                found = ModuleTextRegistry::FindText(2);
                stored = ModuleTextRegistry::SetText(4, L"later", false);
            });
        other.join();
        EXPECT_NE(found, nullptr);
        EXPECT_EQ(ModuleTextRegistry::FindText(4), stored);
    }

    std::map<Key, const wchar_t*> handedOut;
};

/// SetText of `key` with a text that allocates: after a failure the table is as it was and
/// the lock free; after success the key holds the new text and the other keys their own.
struct SetTextCase : RegistryCase
{
    SetTextCase(Key setKey, bool setOverwrite) : key(setKey), overwrite(setOverwrite) {}

    Key key;
    bool overwrite;
    const wchar_t* stored = nullptr;

    void Run() { stored = ModuleTextRegistry::SetText(key, kTextThatAllocates, overwrite); }
    void CheckAfterFailure()
    {
        ExpectTableAsBefore(3);
        ExpectLockReleased();
    }
    void CheckAfterSuccess()
    {
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(std::wstring(stored), kTextThatAllocates);
        EXPECT_EQ(ModuleTextRegistry::FindText(key), stored);
        EXPECT_EQ(std::wstring(ModuleTextRegistry::FindText(1)), std::wstring(40, L'a'));
    }
};

// SetText with each of its allocations failing in turn: the failure reaches the caller
// unchanged, nothing leaks, the lock is released and the table is as it was.
TEST_F(ModuleTextRegistryTest, FailedSetTextOfANewKeyLeavesTheTableAndReleasesTheLock)
{
    ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK();
    EXPECT_GT(RunAtEveryFailurePoint("ModuleTextRegistry::SetText(new key)",
                                     [] { return SetTextCase(3, false); }),
              0U);
}

TEST_F(ModuleTextRegistryTest, FailedSetTextOverwritingKeepsTheOldTextAndReleasesTheLock)
{
    ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK();
    EXPECT_GT(RunAtEveryFailurePoint("ModuleTextRegistry::SetText(overwrite)",
                                     [] { return SetTextCase(Key{1} << 32, true); }),
              0U);
}

std::wstring TextOf(int thread, int round)
{
    return L"thread " + std::to_wstring(thread) + L", round " + std::to_wstring(round) +
           L", long enough to live outside the string object";
}

// Through the component as well: own keys with known answers, and keys every thread sets
// without overwriting, whose first text stays.
TEST_F(ModuleTextRegistryTest, RegistryOperationsFromManyThreadsKeepEveryKeysOwnText)
{
    constexpr int kThreads = 8;
    InitializeAddin();
    constexpr int kRounds = 2000;
    constexpr int kSharedKeys = 4;
    // What each thread was handed for each shared key, which no thread replaces or removes.
    std::vector<std::array<std::wstring, kSharedKeys>> sharedSeen(kThreads);
    std::vector<int> mismatches(kThreads, 0);

    RunOnThreadsAtOnce(kThreads,
                       [&](int thread)
                       {
                           const ICollaborationCacheComponent* component =
                               ICollaborationCacheComponent::GetRegistered();
                           for (int round = 0; round < kRounds; ++round)
                           {
                               // Keys of this thread alone: every answer is known.
                               const Key own = (Key{thread + 1} << 32) + round % 16;
                               const std::wstring text = TextOf(thread, round);
                               const wchar_t* stored = ModuleTextRegistry::SetText(own, text, true);
                               mismatches[thread] += stored == nullptr || text != stored;
                               const wchar_t* found = component->FindRegisteredText(own);
                               mismatches[thread] += found == nullptr || text != found;
                               if (round % 3 == 0)
                               {
                                   mismatches[thread] += !ModuleTextRegistry::RemoveText(own);
                                   mismatches[thread] +=
                                       ModuleTextRegistry::FindText(own) != nullptr;
                               }

                               // Keys every thread sets without overwriting: the first text stays.
                               const int shared = round % kSharedKeys;
                               const wchar_t* first =
                                   ModuleTextRegistry::SetText(shared, text, false);
                               if (sharedSeen[thread][shared].empty())
                               {
                                   sharedSeen[thread][shared] = first;
                               }
                               mismatches[thread] += sharedSeen[thread][shared] != first;
                           }
                       });

    for (int thread = 0; thread < kThreads; ++thread)
    {
        EXPECT_EQ(mismatches[thread], 0) << "thread " << thread;
        for (int shared = 0; shared < kSharedKeys; ++shared)
        {
            ASSERT_NE(ModuleTextRegistry::FindText(shared), nullptr);
            EXPECT_EQ(sharedSeen[thread][shared], ModuleTextRegistry::FindText(shared));
        }
    }
    ModuleTextRegistry::ClearTexts();
    for (int shared = 0; shared < kSharedKeys; ++shared)
    {
        EXPECT_EQ(ModuleTextRegistry::FindText(shared), nullptr);
    }
    UnInitializeAddin();
}

// Each thread sets, reads, replaces and removes its own keys and looks up everyone's, so
// the threads share the table but never read a text that another thread may change.
TEST_F(ModuleTextRegistryTest, SeveralThreadsSetFindAndRemoveAtOnce)
{
    constexpr int kThreads = 4;
    constexpr Key kKeysPerThread = 16;
    constexpr int kRounds = 300;
    std::vector<int> mismatches(kThreads, 0);
    RunOnThreadsAtOnce(
        kThreads,
        [&mismatches](int thread)
        {
            const Key first = thread * kKeysPerThread;
            for (int round = 0; round < kRounds; ++round)
            {
                for (Key key = first; key < first + kKeysPerThread; ++key)
                {
                    const std::wstring text = std::to_wstring(key) + L"/" + std::to_wstring(round);
                    const wchar_t* stored = ModuleTextRegistry::SetText(key, text, round % 2 == 0);
                    const wchar_t* found = ModuleTextRegistry::FindText(key);
                    // Without overwrite an entry keeps the text of the round before;
                    // a removed key has none to keep.
                    const int keptRound = key % 4 == 0 ? round : round - round % 2;
                    const std::wstring expected =
                        std::to_wstring(key) + L"/" + std::to_wstring(keptRound);
                    mismatches[thread] += (found != stored || expected != found) ? 1 : 0;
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
                               return;
                           }
                           for (int round = 0; round < kRounds; ++round)
                           {
                               const Key key = (round * kThreads + thread) % 64;
                               nullResults[thread] +=
                                   ModuleTextRegistry::SetText(key, kLongText, true) == nullptr ? 1
                                                                                                : 0;
                               ModuleTextRegistry::FindText(key);
                               ModuleTextRegistry::RemoveText(key + 64);
                               ModuleTextRegistry::SetText(key + 64, L"x", false);
                           }
                       });
    EXPECT_EQ(nullResults, std::vector<int>(kThreads, 0));

    ModuleTextRegistry::ClearTexts();
    for (Key key = 0; key < 128; ++key)
    {
        EXPECT_EQ(ModuleTextRegistry::FindText(key), nullptr) << key;
    }
}

} // namespace
} // namespace zavo::testing
