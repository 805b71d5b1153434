#pragma once

// Reference models of the caches and of the module text registry: the behaviour the code
// under test must show, written as plainly as possible on ordered standard containers, with
// nothing taken from the code under test. The fuzz targets run both side by side.

#include "FuzzSupport.h"
#include "WarningExpectations.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zavo::fuzz::reference
{

/// One cache's table of elements, keyed by the id's value, for a class whose expectations
/// are `Expected` (testing::CacheExpectations): its Value, kNotFound (the answer for an
/// invalid or absent element) and kRefusedValueMessage (Set refuses kNotFound with this
/// warning; null: stores it). Expected warnings are appended to `warnings` in the order the
/// operations report them.
template <class Expected> class ElementTable
{
public:
    using Value = typename Expected::Value;
    using Entries = std::map<std::int64_t, Value>;

    const Entries& entries() const { return m_entries; }

    void Set(std::int64_t element, Value value, std::vector<ExpectedWarning>& warnings)
    {
        if (element < 0)
        {
            warnings.push_back({WarnedOperation::kSet, testing::kInvalidIdMessage});
            return;
        }
        if (Expected::kRefusedValueMessage != nullptr && value == Expected::kNotFound)
        {
            warnings.push_back({WarnedOperation::kSet, Expected::kRefusedValueMessage});
            return;
        }
        m_entries[element] = value;
    }

    Value Get(std::int64_t element, std::vector<ExpectedWarning>& warnings) const
    {
        if (element < 0)
        {
            warnings.push_back({WarnedOperation::kGet, testing::kInvalidIdMessage});
            return Expected::kNotFound;
        }
        const auto found = m_entries.find(element);
        return found == m_entries.end() ? Expected::kNotFound : found->second;
    }

    void Delete(std::int64_t element) { m_entries.erase(element); }
    void Clear() { m_entries.clear(); }

    /// Writes through the writable whole-table view: no test at all.
    void Write(std::int64_t element, Value value) { m_entries[element] = value; }
    /// Replaces the whole table through the writable view.
    void Replace(Entries entries) { m_entries = std::move(entries); }

    /// Returns the batch Get: every valid listed element once, with its single Get's answer.
    Entries BatchGet(const std::vector<std::int64_t>& elements,
                     std::vector<ExpectedWarning>& warnings) const
    {
        Entries answers;
        for (const std::int64_t element : elements)
        {
            if (element >= 0)
            {
                answers[element] = Get(element, warnings);
            }
        }
        return answers;
    }

    /// Runs the batch Get into the caller's map: nothing at all for an empty list, otherwise
    /// the caller's map becomes exactly the batch Get's answer.
    void FillingGet(const std::vector<std::int64_t>& elements, Entries& callers,
                    std::vector<ExpectedWarning>& warnings) const
    {
        if (!elements.empty())
        {
            callers = BatchGet(elements, warnings);
        }
    }

    /// Returns the elements whose stored value is `value`, whatever their ids; none for
    /// kNotFound.
    std::vector<std::int64_t> ElementsWith(Value value) const
    {
        std::vector<std::int64_t> elements;
        if (value == Expected::kNotFound)
        {
            return elements;
        }
        for (const auto& [element, stored] : m_entries)
        {
            if (stored == value)
            {
                elements.push_back(element);
            }
        }
        return elements;
    }

private:
    Entries m_entries;
};

/// The lock groups of the edit-privilege cache.
class LockGroups
{
public:
    using Groups = std::map<std::wstring, std::vector<std::int64_t>>;

    const Groups& groups() const { return m_groups; }

    void Set(const std::wstring& lockId, const std::vector<std::int64_t>& elements)
    {
        if (!lockId.empty() && !elements.empty())
        {
            m_groups[lockId] = elements;
        }
    }

    std::vector<std::int64_t> Get(const std::wstring& lockId) const
    {
        const auto found = m_groups.find(lockId);
        return found == m_groups.end() ? std::vector<std::int64_t>{} : found->second;
    }

    void Delete(const std::wstring& lockId) { m_groups.erase(lockId); }
    void DeleteAll() { m_groups.clear(); }

private:
    Groups m_groups;
};

/// The module text registry: one text per key.
class TextRegistry
{
public:
    std::optional<std::wstring> Find(std::int64_t key) const
    {
        const auto found = m_texts.find(key);
        return found == m_texts.end() ? std::nullopt : std::optional(found->second);
    }

    /// Sets the text of `key` as the registry does; returns the text stored under `key`
    /// afterwards.
    std::wstring Set(std::int64_t key, const std::wstring& text, bool overwrite)
    {
        const auto found = m_texts.find(key);
        if (found == m_texts.end() || overwrite)
        {
            m_texts[key] = text;
        }
        return m_texts.at(key);
    }

    bool Remove(std::int64_t key) { return m_texts.erase(key) == 1; }
    void Clear() { m_texts.clear(); }

    const std::map<std::int64_t, std::wstring>& texts() const { return m_texts; }

private:
    std::map<std::int64_t, std::wstring> m_texts;
};

} // namespace zavo::fuzz::reference
