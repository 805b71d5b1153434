#pragma once

#include "TableReporter.h"

#include <cstddef>

namespace zavo::bench
{

/// Adds the memory rows, measured at `entries` dense entries, to the table.
void ReportMemory(TableReporter& table, std::size_t entries);

} // namespace zavo::bench
