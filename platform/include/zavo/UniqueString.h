#pragma once

/// \file
/// Process-wide interned texts, which name class types by address.

#include "zavo/HostBuildCheck.h"

#include "zavo/DevServicesExport.h"

#include <string>

namespace zavo
{

/// A process-wide interned text: one object per distinct text, alive and in place until
/// the process ends, so the address of the object and of its characters identify the text.
/// One object per text: neither copyable nor assignable.
class ZAVO_DEVSERVICES_EXPORT UniqueString
{
public:
    /// Returns the interned object holding `text`. When `text` is not interned yet, a new object is
    /// made if `create` is true; otherwise the result is null. Safe from any thread.
    static const UniqueString* Find(const std::string& text, bool create);

    /// Returns the text; its characters stay at one address until the process ends.
    const std::string& GetContent() const noexcept { return m_content; }

    UniqueString(const UniqueString&) = delete;
    UniqueString& operator=(const UniqueString&) = delete;

private:
    explicit UniqueString(std::string content) : m_content(std::move(content)) {}
    friend class UniqueStringTable;

    std::string m_content;
};

} // namespace zavo

ZAVO_CHECK_BOUNDARY_LAYOUT(UNIQUE_STRING, zavo::UniqueString);
