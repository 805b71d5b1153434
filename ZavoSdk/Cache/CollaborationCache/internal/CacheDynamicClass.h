#pragma once

#include <atomic>
#include <cstring>

namespace zavo::detail
{

/// Returns the virtual table an object of a polymorphic class currently dispatches through.
// The module is built for the Itanium C++ ABI only: by GCC for Linux and by mingw-w64's GCC for
// Windows, which uses it too. That ABI keeps the virtual table pointer at the start of an object
// whose polymorphic bases form a single non-virtual chain, as every cache's do. Read as bytes,
// so no type information of the object's class is needed: a host class built without RTTI
// answers like any other.
inline const void* VirtualTableOf(const void* object) noexcept
{
    const void* table = nullptr;
    std::memcpy(static_cast<void*>(&table), object, sizeof table);
    return table;
}

/// Returns where Cache's own virtual table is kept: null until a Cache is first constructed.
// Constant-initialised, so no thread-safe guard (see InternClassType).
template <class Cache> std::atomic<const void*>& ClassVirtualTableSlot() noexcept
{
    static std::atomic<const void*> s_table{nullptr};
    return s_table;
}

/// Records Cache's own virtual table from `self`: called in the body of Cache's default
/// constructor, where `self` dispatches through Cache's table whatever class it is a part of.
/// The copy and move constructors need not: their source is a Cache already constructed, and
/// the first Cache of all, whose constructor happened before, was default-constructed. Threads
/// that construct caches at once store the same table.
template <class Cache> void RecordClassVirtualTable(const Cache& self) noexcept
{
    ClassVirtualTableSlot<Cache>().store(VirtualTableOf(&self), std::memory_order_relaxed);
}

/// Returns whether `object` is a `Cache` and nothing derived from it, so that every virtual slot
/// holds Cache's own function. A derived class answers false even when it overrides nothing.
template <class Cache> bool IsExactlyOfClass(const Cache& object) noexcept
{
    return VirtualTableOf(&object) ==
           ClassVirtualTableSlot<Cache>().load(std::memory_order_relaxed);
}

} // namespace zavo::detail
