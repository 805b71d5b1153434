/*
 * Implements the floor's caches on one element map per cache and creates them by interface type. A
 * base template holds the map, the changes to it and the single lookup; the tables derived from it
 * add the batch and reverse forms of Get that their interface declares. MakeFloorObject goes
 * through the list of kinds and constructs the table that FloorOf names for the matching
 * interface. Negative ids are left out only where a batch Get builds its answer: changes and
 * single lookups treat them like other ids.
 */
#include "AbiFloor.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace zavo::bench
{
namespace
{

/// The operations every interface shares, each the least its contract allows.
template <class Interface, class Value> class FloorTable : public Interface
{
public:
    // Merges into the table: entries that `values` does not mention stay. {1: 5, 2: 6} set with
    // {2: 9} becomes {1: 5, 2: 9}.
    void Set(const ElementMap<Value>& values) override
    {
        for (const auto& [element, value] : values)
        {
            m_table.insert_or_assign(element, value);
        }
    }
    void Set(const ElementId& element, Value value) override
    {
        m_table.insert_or_assign(element, value);
    }
    void Delete(const std::vector<ElementId>& elements) override
    {
        for (const ElementId& element : elements)
        {
            // An id without an entry is no error; erase then removes nothing.
            m_table.erase(element);
        }
    }
    void Delete(const ElementId& element) override { m_table.erase(element); }
    Value Get(const ElementId& element) const override
    {
        const auto found = m_table.find(element);
        // A stored value equal to kNotFound reads the same as no entry.
        return found == m_table.end() ? kNotFound<Interface> : found->second;
    }
    const ElementMap<Value>& GetAll() const override { return m_table; }
    // Hands out the live table: what a caller writes through the reference is seen by the next
    // lookup.
    ElementMap<Value>& GetAll() override { return m_table; }
    void Clear() override { m_table.clear(); }

protected:
    /// Stores every valid listed element with the table's answer into `result`.
    void FindEachInto(const std::vector<ElementId>& elements, ElementMap<Value>& result) const
    {
        for (const ElementId& element : elements)
        {
            // A negative id gets no key at all, while a valid id without an entry gets kNotFound.
            // With only 4 stored as 7, the owner table answers {4, -2, 9} with {4: 7, 9: -1}.
            if (element.AsInt64() >= 0)
            {
                result.insert_or_assign(element, Get(element));
            }
        }
    }

    std::vector<ElementId> ElementsWith(Value value) const
    {
        std::vector<ElementId> elements;
        // kNotFound stands for "no entry", so asking who holds it finds nobody, even if it was
        // stored as a value.
        if (value == kNotFound<Interface>)
        {
            return elements;
        }
        // There is no index by value: each reverse lookup walks the whole table, and the ids come
        // out in the table's order.
        for (const auto& [element, stored] : m_table)
        {
            if (stored == value)
            {
                elements.push_back(element);
            }
        }
        return elements;
    }

    ElementMap<Value> m_table;
};

/// Owner and occupant: the reverse lookup and the returning batch Get.
template <class Interface> class FloorPersonTable final : public FloorTable<Interface, long long>
{
    using Base = FloorTable<Interface, long long>;

public:
    using Base::Get;
    // Overrides declared here hide the base's Get overloads; the using-declaration keeps the
    // single-element one callable on this type.
    const std::vector<ElementId> Get(long long value) const override
    {
        return Base::ElementsWith(value);
    }
    const ElementMap<long long> Get(const std::vector<ElementId>& elements) const override
    {
        ElementMap<long long> result;
        Base::FindEachInto(elements, result);
        return result;
    }
};

class FloorVersionTable final : public FloorTable<IElementVersionManager, int>
{
public:
    using FloorTable::Get;
    const ElementMap<int> Get(const std::vector<ElementId>& elements) const override
    {
        ElementMap<int> result;
        FindEachInto(elements, result);
        return result;
    }
    void Get(const std::vector<ElementId>& elements, ElementMap<int>& versions) const override
    {
        // An empty request leaves the caller's map as it was. Any other request replaces its
        // contents, so one with negative ids alone leaves it empty.
        if (elements.empty())
        {
            return;
        }
        versions.clear();
        FindEachInto(elements, versions);
    }
};

class FloorEditPrivilegeTable final : public FloorTable<IElementEditPrivilegeManager, bool>
{
public:
    using FloorTable::Get;
    bool Get(const std::vector<ElementId>& elements, ElementMap<bool>& privileges) const override
    {
        // No elements means nothing is locked out: the answer is true and the map keeps its
        // contents.
        if (elements.empty())
        {
            return true;
        }
        privileges.clear();
        bool all = true;
        for (const ElementId& element : elements)
        {
            if (element.AsInt64() >= 0)
            {
                const bool editable = Get(element);
                privileges.insert_or_assign(element, editable);
                // The loop goes on after the first false, because the map must receive every valid
                // element. Negative ids do not count: {-1} alone gives true and an empty map.
                all = all && editable;
            }
        }
        return all;
    }
    void SetElementsLock(const std::wstring& lockId,
                         const std::vector<ElementId>& elements) override
    {
        // With an empty lock id or no elements the call does nothing, so an existing group is not
        // emptied this way. Otherwise the new list replaces the group's old one.
        if (!lockId.empty() && !elements.empty())
        {
            m_locks.insert_or_assign(lockId, elements);
        }
    }
    void GetElementIdsByLockId(const std::wstring& lockId,
                               std::vector<ElementId>& elements) const override
    {
        const auto found = m_locks.find(lockId);
        if (found == m_locks.end())
        {
            elements.clear();
        }
        else
        {
            elements = found->second;
        }
    }
    const ElementLockGroupMap& GetAllElementsLock() const override { return m_locks; }
    void DeleteElementsLock(const std::wstring& lockId) override { m_locks.erase(lockId); }
    void DeleteAllElementsLock() override { m_locks.clear(); }

private:
    // Separate from the element entries: Clear and Delete leave the lock groups in place.
    ElementLockGroupMap m_locks;
};

} // namespace

namespace
{
/// The floor's table of each kind, by its interface.
template <class Interface> struct FloorOf;
// The primary template has no definition, so a kind in the list without a specialization here
// fails to compile in MakeFloorObject.
template <> struct FloorOf<IElementOwnerManager>
{
    using type = FloorPersonTable<IElementOwnerManager>;
};
template <> struct FloorOf<IElementOccupantManager>
{
    using type = FloorPersonTable<IElementOccupantManager>;
};
template <> struct FloorOf<IElementVersionManager>
{
    using type = FloorVersionTable;
};
template <> struct FloorOf<IElementEditPrivilegeManager>
{
    using type = FloorEditPrivilegeTable;
};
} // namespace

// Returns null if no kind matches. `interfaceType` must be a terminated string, since it is
// compared by its text and not by its address.
std::unique_ptr<IObject> MakeFloorObject(const char* interfaceType)
{
    std::unique_ptr<IObject> made;
    kinds::ForEachType<kinds::CacheInterfaces>(
        [&]<class Interface>(std::type_identity<Interface>)
        {
            if (std::strcmp(interfaceType, Interface::InterfaceType()) == 0)
            {
                made = std::make_unique<typename FloorOf<Interface>::type>();
            }
        });
    return made;
}

} // namespace zavo::bench
