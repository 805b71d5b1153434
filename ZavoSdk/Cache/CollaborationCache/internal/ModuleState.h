#pragma once

// The objects of static storage duration that the module builds at load. Only the code
// that owns each object reaches it through these functions.

#include "CollaborationCache/internal/RegistryLock.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace zavo
{

class CollaborationCacheComponent;

namespace detail
{
using TextTable = std::unordered_map<std::int64_t, std::wstring>;

RegistryLock& TextRegistryLock() noexcept;
TextTable& TextRegistryTable() noexcept;
} // namespace detail

namespace detail
{
/// The module's one component, the one that InitializeAddin registers.
CollaborationCacheComponent& TheComponent() noexcept;
} // namespace detail

} // namespace zavo
