/*
 * Collects the warnings reported while a capture lives, and looks up line numbers in source files.
 * Construction installs the object as sink and destruction puts the previous one back, so nested
 * captures must end in reverse order. Reporting, reading and clearing share one mutex.
 */
#include "WarningCapture.h"

#include <fstream>

namespace zavo::testing
{

WarningCapture::WarningCapture() : m_previous(DebugMessageMgr::InstallSink(this)) {}

WarningCapture::~WarningCapture()
{
    DebugMessageMgr::InstallSink(m_previous);
}

void WarningCapture::OnDebugWarning(const DebugWarning& warning)
{
    const std::lock_guard lock(m_mutex);
    m_warnings.push_back(warning);
}

std::vector<DebugWarning> WarningCapture::Warnings() const
{
    const std::lock_guard lock(m_mutex);
    return m_warnings;
}

std::vector<std::wstring> WarningCapture::Messages() const
{
    std::vector<std::wstring> messages;
    // The loop walks a copy made under the lock, so a warning arriving meanwhile cannot invalidate
    // it.
    for (const DebugWarning& warning : Warnings())
    {
        messages.push_back(warning.message);
    }
    return messages;
}

void WarningCapture::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_warnings.clear();
}

int LineContaining(const std::string& relativePath, const std::string& needle)
{
    std::ifstream source(std::string(ZAVO_SOURCE_DIR) + "/" + relativePath);
    int found = 0;
    int lineNumber = 0;
    for (std::string line; std::getline(source, line);)
    {
        ++lineNumber;
        if (line.find(needle) != std::string::npos)
        {
            if (found != 0)
            {
                return 0;
            }
            found = lineNumber;
        }
    }
    return found;
}

} // namespace zavo::testing
