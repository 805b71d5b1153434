// What a cache kind's policy must state: each policy below breaks one rule of the concept
// and must be refused at compile time, the well-formed one accepted.
#include "CollaborationCache/internal/CachePolicy.h"

#include <optional>

namespace zavo::testing
{
namespace
{
// Base of the variants below: a member redeclared in a derived struct hides the inherited one, so
// the variant differs from this accepted policy only in what it spells out.
struct WellFormed
{
    using Value = long long;
    static constexpr Value kNotFound = -1;
    // The refused value may coincide with kNotFound; here both are -1.
    static constexpr std::optional<Value> kRefusedValue = kNotFound;
    static constexpr const wchar_t* kRefusedValueMessage = L"refused";
    static constexpr const wchar_t* kAuthor = L"author";
    static constexpr bool kHoldsIdLists = false;
};
static_assert(zavo::detail::CachePolicy<WellFormed>);

struct RefusingNothing : WellFormed
{
    // Value and message have to go together: the next two policies drop just one of them and are
    // refused.
    static constexpr std::optional<Value> kRefusedValue = std::nullopt;
    static constexpr const wchar_t* kRefusedValueMessage = nullptr;
};
static_assert(zavo::detail::CachePolicy<RefusingNothing>);

struct MessageWithoutRefusedValue : WellFormed
{
    // The inherited message L"refused" stays, now with no value it could belong to.
    static constexpr std::optional<Value> kRefusedValue = std::nullopt;
};
static_assert(!zavo::detail::CachePolicy<MessageWithoutRefusedValue>);

struct RefusedValueWithoutMessage : WellFormed
{
    // The inherited refused value -1 stays. The pointer keeps its type, so the concept has to look
    // at its value as well.
    static constexpr const wchar_t* kRefusedValueMessage = nullptr;
};
static_assert(!zavo::detail::CachePolicy<RefusedValueWithoutMessage>);

struct NarrowMessage : WellFormed
{
    static constexpr const char* kRefusedValueMessage = "refused";
};
static_assert(!zavo::detail::CachePolicy<NarrowMessage>);

struct NotFoundOfAnotherType : WellFormed
{
    // An int converts to long long without loss, so this refusal shows that the type must be Value
    // itself, not merely convertible to it.
    static constexpr int kNotFound = -1;
};
static_assert(!zavo::detail::CachePolicy<NotFoundOfAnotherType>);

struct RefusedValueOfAnotherType : WellFormed
{
    // The same exactness inside the optional: optional<int> would convert to optional<long long>,
    // yet it is refused.
    static constexpr std::optional<int> kRefusedValue = -1;
};
static_assert(!zavo::detail::CachePolicy<RefusedValueOfAnotherType>);

struct WithoutAuthor : WellFormed
{
    static constexpr const wchar_t* kAuthor = nullptr;
};
static_assert(!zavo::detail::CachePolicy<WithoutAuthor>);

struct NarrowAuthor : WellFormed
{
    static constexpr const char* kAuthor = "author";
};
static_assert(!zavo::detail::CachePolicy<NarrowAuthor>);

struct IdListsNotAFlag : WellFormed
{
    // Zero would convert to false, but the flag must be a bool.
    static constexpr int kHoldsIdLists = 0;
};
static_assert(!zavo::detail::CachePolicy<IdListsNotAFlag>);

// Written out in full because a struct derived from WellFormed would inherit kHoldsIdLists and
// could not be without it.
struct WithoutIdLists
{
    using Value = bool;
    static constexpr Value kNotFound = false;
    static constexpr std::optional<Value> kRefusedValue = std::nullopt;
    static constexpr const wchar_t* kRefusedValueMessage = nullptr;
    static constexpr const wchar_t* kAuthor = L"author";
};
static_assert(!zavo::detail::CachePolicy<WithoutIdLists>);

/// A policy of the well-formed shape with values of type `Type`.
template <class Type> struct ValuesOfType : WellFormed
{
    using Value = Type;
    static constexpr Value kNotFound{};
    // Redeclared because the inherited constant is an optional<long long>, which would be the
    // wrong type for any other Value, such as int.
    static constexpr std::optional<Value> kRefusedValue = std::nullopt;
    static constexpr const wchar_t* kRefusedValueMessage = nullptr;
};
// Can be value-initialised and held in an optional, but has no operator==.
struct Incomparable
{
};
// The int case shows that the template itself is acceptable, so the refusal of Incomparable comes
// from its value type.
static_assert(zavo::detail::CachePolicy<ValuesOfType<int>>);
static_assert(!zavo::detail::CachePolicy<ValuesOfType<Incomparable>>);
} // namespace
} // namespace zavo::testing
