#pragma once

#include <atomic>
#include <cstring>

namespace zavo::detail
{

/// Returns the virtual table an object of a polymorphic class currently dispatches through.
// Both C++ ABIs the module is built for (Itanium and Microsoft) keep the virtual table
// pointer at the start of an object whose polymorphic bases form a single chain, as every
// cache's do. Read as bytes, so no type information of the object's class is needed: a host
// class built without RTTI answers like any other.
inline const void* VirtualTableOf(const void* object) noexcept
{
    const void* table = nullptr;
    std::memcpy(static_cast<void*>(&table), object, sizeof table);
    return table;
}

/// Returns whether `object` is a `Cache` and nothing derived from it, so that every virtual slot
/// holds Cache's own function. A derived class answers false even when it overrides nothing.
template <class Cache> bool IsExactlyOfClass(const Cache& object) noexcept
{
    // Constant-initialised, so no thread-safe guard (see InternClassType); threads racing on
    // the first call store the same table. A cache's default constructor allocates nothing,
    // and once it has run the probe's virtual table is the class's own.
    static std::atomic<const void*> s_ownTable{nullptr};
    const void* ownTable = s_ownTable.load(std::memory_order_relaxed);
    if (ownTable == nullptr)
    {
        const Cache probe;
        ownTable = VirtualTableOf(&probe);
        s_ownTable.store(ownTable, std::memory_order_relaxed);
    }
    return VirtualTableOf(&object) == ownTable;
}

} // namespace zavo::detail
