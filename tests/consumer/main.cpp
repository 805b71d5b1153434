// Uses the installed module as a host project linked against it: a cache class directly,
// the component through the add-in entry functions, MODULE_ID, and a warning sink of its own,
// so that results and warnings cross the boundary both ways. Includes every header the
// package installs, so that each compiles under this project's warnings and language level.

// A third-party header may leave a #pragma pack around its own standard includes, read before
// the package's headers: the containers keep that packing, and the headers must refuse them.
#if defined(CONSUMER_PACKED_STANDARD_HEADERS)
#include <string>
#pragma pack(push, 4)
#include <unordered_map>
#include <vector>
#pragma pack(pop)
#endif

// A host's own packed class, its #pragma pack closed before the package's headers: accepted.
#if defined(CONSUMER_OWN_CLOSED_PACK)
#pragma pack(push, 1)
struct ConsumerPackedRecord
{
    char tag;
    long long value;
};
#pragma pack(pop)
static_assert(sizeof(ConsumerPackedRecord) == 1 + sizeof(long long), "the host's pack applies");
#endif

// A host may open a #pragma pack between two of the package's headers and leave it open: the
// headers after it must refuse to compile.
#include "zavo/ElementId.h"
#if defined(CONSUMER_OPEN_PACK)
#pragma pack(push, 1)
#endif

// Every header the package installs, as this project's CMakeLists.txt lists them.
#include "EveryInstalledHeader.h"

#if defined(_MSVC_LANG)
#define CONSUMER_LANGUAGE_LEVEL _MSVC_LANG
#else
#define CONSUMER_LANGUAGE_LEVEL __cplusplus
#endif
#if CONSUMER_CXX_STANDARD == 17
static_assert(CONSUMER_LANGUAGE_LEVEL == 201703L, "the package raised C++17 to another level");
#elif CONSUMER_CXX_STANDARD == 20
static_assert(CONSUMER_LANGUAGE_LEVEL == 202002L, "the package changed C++20 to another level");
#endif

// Only prefixed names reach a host's include path: none of the package's headers by its bare
// name.
#if __has_include("AddinEntry.h") || __has_include("ElementOwnerManager.h")
#error "a header of the module is on the include path by its bare name"
#endif
#if __has_include("CollaborationCacheExport.h") || __has_include("ElementId.h")
#error "a header of the package is on the include path by its bare name"
#endif

#include <cstdio>
#include <vector>

namespace
{

int g_failures = 0;

void Check(bool holds, const char* what)
{
    if (!holds)
    {
        std::printf("consumer: failed: %s\n", what);
        ++g_failures;
    }
}

// Keeps every warning the module reports while it is installed.
class RecordingSink final : public zavo::ScopedDebugWarningSink
{
public:
    void OnDebugWarning(const zavo::DebugWarning& warning) override;

    std::vector<zavo::DebugWarning> warnings;
};

void RecordingSink::OnDebugWarning(const zavo::DebugWarning& warning)
{
    warnings.push_back(warning);
}

/// A host's own class derived from a cache class, built with this project's flags (without
/// RTTI in one of the consumers): the module's batch Set must still go through its override.
class DoublingOwners : public zavo::ElementOwnerManager
{
public:
    using zavo::ElementOwnerManager::Set;
    void Set(const zavo::ElementId& element, long long ownerId) override
    {
        zavo::ElementOwnerManager::Set(element, 2 * ownerId);
    }
};

} // namespace

int main()
{
    zavo::ElementOwnerManager owners;
    owners.Set(zavo::ElementId(42), 7);
    Check(owners.Get(zavo::ElementId(42)) == 7, "an owner cache keeps the owner it was given");
    Check(owners.Get(7LL) == std::vector<zavo::ElementId>{zavo::ElementId(42)},
          "the reverse lookup's list reaches the host");
    {
        RecordingSink sink;
        Check(owners.Get(zavo::ElementId(-5)) == -1, "an invalid id gets the not-found value");
        Check(sink.warnings.size() == 1, "an invalid id reports one warning to the host's sink");
        if (sink.warnings.size() == 1)
        {
            const zavo::DebugWarning& warning = sink.warnings.front();
            Check(warning.function == "zavo::ElementOwnerManager::Get",
                  "the warning's function name arrives intact");
            Check(warning.message == L"elementId\u4e0d\u5408\u6cd5",
                  "the warning's wide message arrives intact");
            Check(warning.date == L"2021-07-08", "the warning's date arrives intact");
        }
    }

    // Maps and lists that the module fills and the host reads, grows and frees.
    {
        const zavo::ElementMap<long long> found =
            owners.Get(std::vector<zavo::ElementId>{zavo::ElementId(42), zavo::ElementId(43)});
        const auto answer = found.find(zavo::ElementId(42));
        Check(found.size() == 2 && answer != found.end() && answer->second == 7,
              "a batch Get's map reaches the host");
        // Empty, the map the module made holds its one bucket inline.
        Check(owners.Get(std::vector<zavo::ElementId>{}).empty(),
              "a batch Get of no ids answers an empty map");
        zavo::ElementMap<long long> copy = owners.GetAll();
        copy.emplace(zavo::ElementId(9), 1);
        Check(copy.size() == 2, "the host grows a copy of the live table");
    }
    {
        zavo::ElementEditPrivilegeManager privileges;
        privileges.SetElementsLock(
            L"lock \u00f6", std::vector<zavo::ElementId>{zavo::ElementId(1), zavo::ElementId(2)});
        std::vector<zavo::ElementId> locked;
        locked.reserve(16);
        privileges.GetElementIdsByLockId(L"lock \u00f6", locked);
        Check(locked.size() == 2 && locked[1] == zavo::ElementId(2),
              "a lock group reaches the host's reserved list");
        locked.push_back(zavo::ElementId(3));
        Check(privileges.GetAllElementsLock().count(L"lock \u00f6") == 1,
              "the lock groups' live map reaches the host");
    }

    DoublingOwners doubling;
    zavo::IElementOwnerManager& doublingCache = doubling;
    doublingCache.Set(zavo::ElementMap<long long>{{zavo::ElementId(5), 21}});
    Check(doubling.Get(zavo::ElementId(5)) == 42,
          "the batch Set of a host's derived cache goes through its override");
    Check(doublingCache.QueryObject(zavo::ElementOwnerManager::ClassType()) == &doubling,
          "a host's derived cache answers its base class's class type");
    Check(doublingCache.QueryObject(zavo::IElementOwnerManager::InterfaceType()) ==
              static_cast<zavo::IElementOwnerManager*>(&doubling),
          "a host's derived cache answers its interface's class type");

    InitializeAddin();
    const zavo::ICollaborationCacheComponent* component =
        zavo::ICollaborationCacheComponent::GetRegistered();
    Check(component != nullptr, "InitializeAddin registers the component");
    if (component != nullptr)
    {
        auto versions = component->CreateElementVersionManager();
        versions->Set(zavo::ElementId(1), 3);
        Check(versions->Get(zavo::ElementId(1)) == 3, "a version cache from the component works");
        Check(component->FindRegisteredText(1) == nullptr, "the text registry starts empty");
    }
    UnInitializeAddin();
    Check(zavo::ICollaborationCacheComponent::GetRegistered() == nullptr,
          "UnInitializeAddin withdraws the component");

    Check(collaborationcache::MODULE_ID.Data1 == 0x097AD81EU, "MODULE_ID names the module");

    if (g_failures == 0)
    {
        std::printf("consumer: ok\n");
    }
    return g_failures == 0 ? 0 : 1;
}
