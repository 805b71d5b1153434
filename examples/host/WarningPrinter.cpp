#include "WarningPrinter.h"

#include "zavo/WideText.h"

namespace zavo::host
{

WarningPrinter::WarningPrinter(std::ostream& out)
    : m_out(out), m_previous(zavo::DebugMessageMgr::InstallSink(this))
{
}

WarningPrinter::~WarningPrinter()
{
    zavo::DebugMessageMgr::InstallSink(m_previous);
}

void WarningPrinter::OnDebugWarning(const zavo::DebugWarning& warning)
{
    m_out << "warning: " << warning.function << ": " << zavo::ToUtf8(warning.message) << " ["
          << warning.file << ':' << warning.line << ", " << zavo::ToUtf8(warning.author) << ", "
          << zavo::ToUtf8(warning.date) << "]\n";
}

} // namespace zavo::host
