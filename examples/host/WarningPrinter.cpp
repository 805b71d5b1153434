/*
 * Formats each warning through DebugWarningLine and ends it without flushing.
 */
#include "WarningPrinter.h"

namespace zavo::host
{

void WarningPrinter::OnDebugWarning(const zavo::DebugWarning& warning)
{
    m_out << zavo::DebugWarningLine(warning) << '\n';
}

} // namespace zavo::host
