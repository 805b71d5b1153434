#pragma once

// The objects of static storage duration that the module keeps. Only the code that owns each
// object reaches it through these functions.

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
/// Returns the registry's table, or null while it holds no table (before the first text is stored,
/// and after the module's teardown). Under TextRegistryLock().
TextTable* ExistingTextRegistryTable() noexcept;
/// Returns the registry's table, made when there is none; throws std::bad_alloc, changing nothing,
/// when it cannot be made. Under TextRegistryLock().
TextTable& TextRegistryTable();

/// Returns the module's one component, the one that InitializeAddin registers.
CollaborationCacheComponent& TheComponent() noexcept;
} // namespace detail

} // namespace zavo
