// The capabilities the descriptions derive from the interfaces, held against what each kind
// is known to have, so that a changed interface shows here before in a typed suite.

#include "CacheKindList.h"

#include "CollaborationCache/ElementEditPrivilegeManager.h"
#include "CollaborationCache/ElementOccupantManager.h"
#include "CollaborationCache/ElementOwnerManager.h"
#include "CollaborationCache/ElementVersionManager.h"

#include <type_traits>

namespace zavo
{
namespace
{

template <class Class, class Interface, class Value, bool reverseLookup, bool returningBatchGet,
          bool fillingBatchGet, bool lockGroups>
constexpr bool Describes()
{
    using Description = kinds::DescriptionOf<Class>;
    return std::is_same_v<typename Description::Interface, Interface> &&
           std::is_same_v<typename Description::Value, Value> &&
           Description::kReverseLookup == reverseLookup &&
           Description::kReturningBatchGet == returningBatchGet &&
           Description::kFillingBatchGet == fillingBatchGet &&
           Description::kLockGroups == lockGroups;
}

static_assert(
    Describes<ElementOwnerManager, IElementOwnerManager, long long, true, true, false, false>());
static_assert(Describes<ElementOccupantManager, IElementOccupantManager, long long, true, true,
                        false, false>());
static_assert(
    Describes<ElementVersionManager, IElementVersionManager, int, false, true, true, false>());
static_assert(Describes<ElementEditPrivilegeManager, IElementEditPrivilegeManager, bool, false,
                        false, true, true>());

template <class Interface> struct HasLockGroupsPredicate
{
    static constexpr bool value = kinds::CacheDescription<Interface>::kLockGroups;
};
static_assert(std::is_same_v<kinds::TypesWhere<HasLockGroupsPredicate>,
                             kinds::TypeList<IElementEditPrivilegeManager>>);

} // namespace
} // namespace zavo
