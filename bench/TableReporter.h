#pragma once

#include "Cases.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace zavo::bench
{

/// A row measured outside the benchmark library: bytes per entry of a table.
struct MemoryRow
{
    std::string label;
    std::string ids;
    std::size_t size;
    std::string unit; // "B" for bytes, empty for a count
    double module;
    double baseline;
    double stdHash;
    double absl;
    /// Which memory target the row is held to: none, at most the limit, or also equal to
    /// the bare map to the byte.
    enum class Check
    {
        None,
        AtMostLimit,
        EqualAndAtMostLimit
    } check;
};

/// Collects the median of every benchmark run, pairs each case's variants, and prints one
/// table. Progress goes to standard error while the benchmarks run.
class TableReporter final : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& reports) override;

    void AddMemoryRow(MemoryRow row);
    void Print(std::ostream& out) const;

    /// True when a case failed; a missed target is shown in the table, not an error.
    bool HadErrors() const { return !m_errors.empty(); }

private:
    struct Measurement
    {
        double nanosecondsPerOperation = 0;
        double allocationsPerOperation = -1;
        /// A paired case's median ratio of module to bare time per iteration; -1 otherwise.
        double pairedRatio = -1;
        int repetitions = 0;
    };
    using RowKey = std::tuple<std::string, std::string, std::size_t>; // case, ids, size

    bool m_contextPrinted = false;
    std::map<RowKey, std::map<std::string, Measurement>> m_rows;
    std::vector<MemoryRow> m_memoryRows;
    std::vector<std::string> m_errors;
};

} // namespace zavo::bench
