// The class types of every cache class and interface: interned once, whatever the threads.
#include "CacheTraits.h"
#include "StartGate.h"
#include "WarningExpectations.h"
#include "WarningSinks.h"

#include "zavo/UniqueString.h"
#include "zavo/WeakReferenceable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace zavo::testing
{
namespace
{
constexpr int kClassTypeThreads = 16;

struct ClassTypeNames
{
    const char* name;
    const char* (*classType)();
};

/// Every cache class's and interface's class type and the text it must be, from the list of
/// kinds and the expectations of each class.
const auto kClassTypes = []<class... Classes>(kinds::TypeList<Classes...>)
{
    return std::array<ClassTypeNames, 2 * sizeof...(Classes)>{
        {{CacheExpectations<Classes>::kClassName, &Classes::ClassType}...,
         {CacheExpectations<Classes>::kInterfaceName,
          &kinds::CacheInterfaceOf<Classes>::InterfaceType}...}};
}(CacheClasses{});

// CTest runs every test in a process of its own, so these are the first calls of the
// process: nothing in the module or the platform asks for a class type at load.
TEST(ClassTypeTest, FirstCallsFromManyThreadsAtOnceAllGetTheInternedText)
{
    ASSERT_EQ(UniqueString::Find(kClassTypes.front().name, false), nullptr)
        << "a class type was asked for before the test";

    std::vector<std::array<const char*, kClassTypes.size()>> seen(kClassTypeThreads);
    RunOnThreadsAtOnce(kClassTypeThreads,
                       [&seen](int thread)
                       {
                           // Each thread walks the classes from a different one, so that every
                           // class has several first callers at once.
                           for (std::size_t step = 0; step < kClassTypes.size(); ++step)
                           {
                               const std::size_t index = (step + thread) % kClassTypes.size();
                               seen[thread][index] = kClassTypes[index].classType();
                           }
                       });

    for (std::size_t index = 0; index < kClassTypes.size(); ++index)
    {
        const UniqueString* interned = UniqueString::Find(kClassTypes[index].name, false);
        ASSERT_NE(interned, nullptr) << kClassTypes[index].name;
        for (int thread = 0; thread < kClassTypeThreads; ++thread)
        {
            EXPECT_EQ(seen[thread][index], interned->GetContent().c_str())
                << kClassTypes[index].name << " on thread " << thread;
            EXPECT_STREQ(seen[thread][index], kClassTypes[index].name);
        }
    }
}

} // namespace
} // namespace zavo::testing
