// The capabilities the list of kinds derives from the interfaces, held against what the tests
// expect of each class (CacheExpectations::kCapabilities), so that a changed interface shows
// here before a typed suite stops running on its kind.

#include "CacheClasses.h"

#include <type_traits>

namespace zavo::testing
{
namespace
{

template <class Class> constexpr bool DescribedAsExpected()
{
    using Description = kinds::DescriptionOf<Class>;
    constexpr Capabilities expected = CacheExpectations<Class>::kCapabilities;
    return std::is_same_v<typename Description::Class, Class> &&
           Description::kReverseLookup == expected.reverseLookup &&
           Description::kReturningBatchGet == expected.returningBatchGet &&
           Description::kFillingBatchGet == expected.fillingBatchGet &&
           Description::kLockGroups == expected.lockGroups;
}

static_assert([]<class... Classes>(kinds::TypeList<Classes...>)
              { return (DescribedAsExpected<Classes>() && ...); }(CacheClasses{}));

template <class Interface> struct HasLockGroupsPredicate
{
    static constexpr bool value = kinds::CacheDescription<Interface>::kLockGroups;
};
static_assert(std::is_same_v<kinds::TypesWhere<HasLockGroupsPredicate>,
                             kinds::TypeList<IElementEditPrivilegeManager>>);

// Each kind is found by its name, its interface and its class.
static_assert(
    []<class... Entries>(kinds::TypeList<Entries...>)
    {
        return (std::is_same_v<typename kinds::CacheDescription<typename Entries::Interface>::Class,
                               typename Entries::Class> &&
                ...);
    }(kinds::Kinds{}));
static_assert(
    std::is_same_v<kinds::KindNamed<"edit-privilege">::Class, ElementEditPrivilegeManager>);

} // namespace
} // namespace zavo::testing
