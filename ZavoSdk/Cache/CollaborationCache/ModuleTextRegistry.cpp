#include "CollaborationCache/internal/ModuleTextRegistry.h"

#include "CollaborationCache/internal/ModuleState.h"

#include <mutex>

namespace zavo
{

namespace
{
// Held for the whole of each operation and released on every way out, exceptions
// included. No operation calls another while holding it.
using Guard = std::lock_guard<detail::RegistryLock>;
} // namespace

const wchar_t* ModuleTextRegistry::FindText(Key key)
{
    const Guard guard(detail::TextRegistryLock());
    const detail::TextTable* table = detail::ExistingTextRegistryTable();
    if (table == nullptr)
    {
        return nullptr;
    }
    const auto found = table->find(key);
    return found == table->end() ? nullptr : found->second.c_str();
}

const wchar_t* ModuleTextRegistry::SetText(Key key, const std::wstring& text, bool overwrite)
{
    // Handed out as a null-terminated text, it would end at its first null character.
    if (text.find(L'\0') != std::wstring::npos)
    {
        return nullptr;
    }
    const Guard guard(detail::TextRegistryLock());
    detail::TextTable& table = detail::TextRegistryTable();
    // An entry's string lives in its own node, which no change to other keys moves, so the
    // pointer into it stays valid until this entry itself changes.
    const auto [entry, added] = table.try_emplace(key, text);
    if (!added && overwrite)
    {
        entry->second = text;
    }
    return entry->second.c_str();
}

bool ModuleTextRegistry::RemoveText(Key key)
{
    const Guard guard(detail::TextRegistryLock());
    detail::TextTable* table = detail::ExistingTextRegistryTable();
    return table != nullptr && table->erase(key) != 0;
}

void ModuleTextRegistry::ClearTexts()
{
    const Guard guard(detail::TextRegistryLock());
    if (detail::TextTable* table = detail::ExistingTextRegistryTable())
    {
        table->clear();
    }
}

} // namespace zavo
