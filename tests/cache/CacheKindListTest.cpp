// The capabilities the list of kinds derives from the interfaces, held against what the tests
// expect of each class (CacheExpectations::kCapabilities), so that a changed interface shows
// here before a typed suite stops running on its kind.

#include "CacheClasses.h"

#include <cstddef>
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
// Each kind is found by its own name, the names of two kinds sharing a first letter too, and
// every kind is where the list holds it.
template <class Entry> struct NameFinds;
template <class Interface, class Class, kinds::Text Name, kinds::Text ValueName, auto Create>
struct NameFinds<kinds::Kind<Interface, Class, Name, ValueName, Create>>
{
    static constexpr bool value =
        std::is_same_v<kinds::KindNamed<Name>,
                       kinds::Kind<Interface, Class, Name, ValueName, Create>>;
};
static_assert([]<class... Entries>(kinds::TypeList<Entries...>)
              { return (NameFinds<Entries>::value && ...); }(kinds::Kinds{}));
static_assert(
    []<class... Entries>(kinds::TypeList<Entries...>)
    {
        std::size_t position = 0;
        return ((kinds::kIndexOf<Entries, kinds::Kinds> == position++) && ...);
    }(kinds::Kinds{}));
static_assert(kinds::kIndexOf<int, kinds::Kinds> == kinds::kCount<kinds::Kinds>);

} // namespace
} // namespace zavo::testing
