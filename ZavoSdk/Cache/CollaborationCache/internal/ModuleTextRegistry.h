#pragma once

#include <cstdint>
#include <string>

namespace zavo
{

/// The module-wide table from a 64-bit key to a wide text, shared by every thread and
/// guarded by one lock that each operation holds from start to end. It starts empty.
///
/// A handed-out text points into the table's own storage and ends with a null character.
/// It stays valid until its entry is replaced (SetText with overwrite), removed
/// (RemoveText, ClearTexts) or the module is unloaded; changes to other keys leave it
/// valid. The lock does not cover reading a text after the operation has returned. The
/// module's teardown (at unload, or at process exit) frees every text and leaves the table
/// empty, not destroyed: an operation called after it, from a host's global destroyed later,
/// finds no text.
class ModuleTextRegistry
{
public:
    using Key = std::int64_t;

    ModuleTextRegistry() = delete;

    /// Returns the text stored under `key`, or null when the key has no entry.
    static const wchar_t* FindText(Key key);

    /// Adds an entry holding a copy of `text` when `key` has none. Otherwise replaces the
    /// stored text when `overwrite` is true and keeps it when false. Returns the text stored
    /// under `key` afterwards. Should a copy fail to allocate, the table is unchanged. A text
    /// that holds a null character, which a null-terminated text handed out could not show
    /// whole, is refused: the table is unchanged and the result is null.
    static const wchar_t* SetText(Key key, const std::wstring& text, bool overwrite);

    /// Removes the entry under `key`; returns false when there was none.
    static bool RemoveText(Key key);

    /// Removes every entry.
    static void ClearTexts();
};

} // namespace zavo
