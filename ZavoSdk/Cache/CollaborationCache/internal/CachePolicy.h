#pragma once

#include <concepts>
#include <optional>

namespace zavo::detail
{

/// A cache kind's policy: a struct of constants, passed to the cache operations as a template
/// argument so that every test of an entry against the kind's rules is a test against a
/// constant. Each cache's source file defines its own, with
///   Value                 the value type of the element table;
///   kNotFound             the answer for an absent or invalid id;
///   kRefusedValue         the value the single-element Set refuses with a warning and does not
///                         store, if any;
///   kRefusedValueMessage  that warning's message, null exactly where kRefusedValue is empty;
///   kAuthor               the author of the cache's warnings;
///   kHoldsIdLists         whether the cache keeps lists of ids besides its table (the lock
///                         groups).
template <class Policy>
concept CachePolicy =
    std::equality_comparable<typename Policy::Value> &&
    std::same_as<decltype(Policy::kNotFound), const typename Policy::Value> &&
    std::same_as<decltype(Policy::kRefusedValue), const std::optional<typename Policy::Value>> &&
    std::same_as<decltype(Policy::kRefusedValueMessage), const wchar_t* const> &&
    ((Policy::kRefusedValueMessage != nullptr) == Policy::kRefusedValue.has_value()) &&
    std::same_as<decltype(Policy::kAuthor), const wchar_t* const> &&
    (Policy::kAuthor != nullptr) && std::same_as<decltype(Policy::kHoldsIdLists), const bool>;

} // namespace zavo::detail
