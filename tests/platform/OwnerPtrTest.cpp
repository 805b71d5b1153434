// The three operations on owning pointers, with the calls each deleter receives.
#include "zavo/OwnerPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zavo
{
namespace
{

struct Base
{
    // Virtual, so that deleting a Tracked through a Base pointer is well defined and still reaches
    // the counter.
    virtual ~Base() = default;
};

struct Tracked : Base
{
    // The counter is borrowed and must outlive the object. A Tracked on the stack adds to it as
    // well when its scope ends, so the tests read the count before that.
    explicit Tracked(int* destroyed) : destroyed(destroyed) {}
    ~Tracked() override { ++*destroyed; }
    int* destroyed;
};

// Records every call, so the order of calls of an algorithm can be checked.
class RecordingDeleter final : public DeleterBase
{
public:
    // DestroyObject and DestroySelf only write to the log, so both this deleter and the object it
    // stands for can live on the stack.
    explicit RecordingDeleter(std::vector<std::string>* log) : m_log(log) {}
    void ReleaseObject() override { m_log->push_back("ReleaseObject"); }
    void DestroyObject() override { m_log->push_back("DestroyObject"); }
    void DestroySelf() override { m_log->push_back("DestroySelf"); }
    DeleterBase* CreateEmpty() override { return nullptr; }
    bool IsHeapAllocated() const override { return true; }

private:
    std::vector<std::string>* m_log;
};

bool HoldsSharedStaticDeleter(DeleterBase* deleter)
{
    // The address comparison comes first: short-circuiting keeps the static_cast from being
    // applied to a deleter of another class.
    return deleter == GetSharedStaticDeleter() && !deleter->IsHeapAllocated() &&
           static_cast<SharedStaticDeleter*>(deleter)->GetObject() == nullptr;
}

TEST(OwnerPtrTest, TakingOwnershipAttachesAHeapDeleterOfTheObjectsOwnClass)
{
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    OwnerPtr<Tracked> owner(object);
    ASSERT_EQ(owner.Get(), object);
    // The cast yields null unless the deleter was made for Tracked itself, so a deleter typed for
    // another class fails the assertion below.
    auto* deleter = dynamic_cast<OwnerPtrDeleter<Tracked, std::integral_constant<bool, false>>*>(
        owner.GetDeleter());
    ASSERT_NE(deleter, nullptr);
    EXPECT_TRUE(deleter->IsHeapAllocated());
    EXPECT_EQ(deleter->GetObject(), object);

    // Taking ownership of a typed null pointer must end in the shared deleter, not in a heap
    // deleter made for nothing.
    OwnerPtr<Tracked> empty(static_cast<Tracked*>(nullptr));
    EXPECT_TRUE(HoldsSharedStaticDeleter(empty.GetDeleter()));
    EXPECT_EQ(destroyed, 0);
}

TEST(OwnerPtrTest, ConvertingMoveHandsObjectAndDeleterOverAndLeavesTheStaticDeleter)
{
    int destroyed = 0;
    OwnerPtr<Tracked> source(new Tracked(&destroyed));
    // Both addresses are read before the move, which empties the source. Comparing them afterwards
    // shows that the same deleter travels along rather than a new one being made for Base.
    Tracked* object = source.Get();
    DeleterBase* deleter = source.GetDeleter();

    OwnerPtr<Base> target(std::move(source));
    EXPECT_EQ(target.Get(), object);
    EXPECT_EQ(target.GetDeleter(), deleter);
    EXPECT_EQ(source.Get(), nullptr); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(HoldsSharedStaticDeleter(source.GetDeleter()));
    EXPECT_EQ(destroyed, 0);
}

TEST(OwnerPtrTest, DestroyingCallsDestroyObjectThenDestroySelf)
{
    std::vector<std::string> log;
    RecordingDeleter recording(&log);
    int destroyed = 0;
    Tracked object(&destroyed);
    {
        // The inner scope ends the owner's life before the log is read, while the object and the
        // deleter outlive it.
        OwnerPtr<Tracked> owner(&object, &recording);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"DestroyObject", "DestroySelf"}));

    log.clear();
    {
        OwnerPtr<Tracked> empty;
        OwnerPtr<Tracked> alsoEmpty(nullptr, &recording);
        EXPECT_TRUE(HoldsSharedStaticDeleter(alsoEmpty.GetDeleter()));
        EXPECT_EQ(log, std::vector<std::string>{"DestroySelf"}) << "the deleter is freed at once";
    }
    // Still the one entry from construction: neither destructor at the end of the scope added a
    // call.
    EXPECT_EQ(log, std::vector<std::string>{"DestroySelf"})
        << "a pointer holding nothing destroys nothing";
}

// A heap deleter handed over without an object is freed, not leaked (the leak checkers see
// it), and the pointer is as after Reset.
TEST(OwnerPtrTest, AdoptingNoObjectFreesTheHeapDeleterGiven)
{
    OwnerPtr<Tracked> empty(nullptr, GetSharedStaticDeleter()->CreateEmpty());
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_TRUE(HoldsSharedStaticDeleter(empty.GetDeleter()));
    OwnerPtr<Tracked> fromStatic(nullptr, GetSharedStaticDeleter());
    EXPECT_TRUE(HoldsSharedStaticDeleter(fromStatic.GetDeleter()));
}

TEST(OwnerPtrTest, MoveAssignmentDestroysTheHeldObjectThenTakesTheSources)
{
    std::vector<std::string> log;
    RecordingDeleter recording(&log);
    int destroyed = 0;
    // On the stack, and its deleter only logs, so the count stays 0 until the heap object from the
    // source is destroyed.
    Tracked held(&destroyed);
    OwnerPtr<Tracked> target(&held, &recording);
    OwnerPtr<Tracked> source(new Tracked(&destroyed));
    Tracked* object = source.Get();
    DeleterBase* deleter = source.GetDeleter();

    target = std::move(source);
    EXPECT_EQ(log, (std::vector<std::string>{"DestroyObject", "DestroySelf"}));
    EXPECT_EQ(target.Get(), object);
    EXPECT_EQ(target.GetDeleter(), deleter);
    EXPECT_TRUE(HoldsSharedStaticDeleter(source.GetDeleter())); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(destroyed, 0);
    // The deleter taken from the source is a real one, so this raises the count from 0 to 1. The
    // second Reset below finds no object and must leave it at 1.
    target.Reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(target.Get(), nullptr);
    EXPECT_TRUE(HoldsSharedStaticDeleter(target.GetDeleter()));
    target.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(OwnerPtrTest, HeapDeleterDestroysTheObjectAndFreesItself)
{
    int destroyed = 0;
    {
        // The temporary gives up its object before it is destroyed, so a count of exactly 1 rules
        // out both a leak and a second destruction.
        OwnerPtr<Base> owner(OwnerPtr<Tracked>(new Tracked(&destroyed)));
    }
    EXPECT_EQ(destroyed, 1);
}

// The shared static deleter is constant-initialised only while its class can be constructed
// in a constant expression, as this object is.
constexpr SharedStaticDeleter kConstantlyConstructed{};

TEST(OwnerPtrTest, SharedStaticDeleterIsInertAndMakesEmptyHeapDeleters)
{
    EXPECT_FALSE(kConstantlyConstructed.IsHeapAllocated());
    DeleterBase* shared = GetSharedStaticDeleter();
    // Every empty pointer shares this one object, so none of the three calls may change it; the
    // check after them looks for the same state as before.
    shared->ReleaseObject();
    shared->DestroyObject();
    shared->DestroySelf();
    EXPECT_TRUE(HoldsSharedStaticDeleter(shared));

    DeleterBase* fresh = shared->CreateEmpty();
    auto* typed =
        dynamic_cast<OwnerPtrDeleter<std::nullptr_t, std::integral_constant<bool, false>>*>(fresh);
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(fresh->IsHeapAllocated());
    EXPECT_EQ(typed->GetObject(), nullptr);
    // No OwnerPtr took this deleter over, so the test has to free it, and neither pointer to it
    // may be used afterwards.
    fresh->DestroySelf();
}

} // namespace
} // namespace zavo
