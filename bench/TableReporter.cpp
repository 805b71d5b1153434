/*
 * Collects benchmark results into rows keyed by case, id kind and size, and prints them as one
 * fixed-width table with a verdict beside each ratio. ReportRuns splits each benchmark's name and
 * stores a measurement per variant, and AddMemoryRow queues rows measured elsewhere. Print comes
 * after both: it walks the catalogue, so rows follow the catalogue's order and a stored key that
 * the catalogue lacks is not printed. Failed runs are echoed to stderr as they arrive and listed
 * again below the table.
 */
#include "TableReporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>

namespace zavo::bench
{
namespace
{

// Print spells this limit out again in its "<=44" texts, so the two must change together.
constexpr double kMemoryLimitBytes = 44.0;

struct ParsedName
{
    std::string key;
    std::string ids;
    std::size_t size = 0;
    std::string variantName;
};

// Splits from the right, so that the key may hold slashes of its own: "a/b/dense/1000/module"
// gives key "a/b", ids "dense", size 1000 and variant "module". A name with fewer than three
// slashes returns false and leaves `parsed` untouched.
bool Parse(const std::string& name, ParsedName& parsed)
{
    const std::size_t last = name.rfind('/');
    const std::size_t third = last == std::string::npos ? last : name.rfind('/', last - 1);
    const std::size_t second = third == std::string::npos ? third : name.rfind('/', third - 1);
    if (second == std::string::npos)
    {
        return false;
    }
    parsed.key = name.substr(0, second);
    parsed.ids = name.substr(second + 1, third - second - 1);
    // std::stoull throws when this part does not begin with a number.
    parsed.size = std::stoull(name.substr(third + 1, last - third - 1));
    parsed.variantName = name.substr(last + 1);
    return true;
}

// A negative time is the marker for "not measured" and prints as a dash. Others are scaled to the
// unit that fits, so 1500 gives "1.50 us".
std::string FormatNanoseconds(double nanoseconds)
{
    char text[32];
    if (nanoseconds < 0)
    {
        return "-";
    }
    if (nanoseconds < 1e3)
    {
        std::snprintf(text, sizeof text, "%.2f ns", nanoseconds);
    }
    else if (nanoseconds < 1e6)
    {
        std::snprintf(text, sizeof text, "%.2f us", nanoseconds / 1e3);
    }
    else
    {
        std::snprintf(text, sizeof text, "%.2f ms", nanoseconds / 1e6);
    }
    return text;
}

std::string FormatAmount(double amount, const std::string& unit)
{
    if (amount < 0)
    {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return unit.empty() ? std::string(text) : std::string(text) + " " + unit;
}

// The finite check also turns NaN and infinity into a dash. The third decimal keeps a near miss
// visible: 1.052 would read as 1.05 with two.
std::string FormatRatio(double ratio)
{
    if (!std::isfinite(ratio) || ratio < 0)
    {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ratio);
    return text;
}

std::string FormatSize(std::size_t size)
{
    const std::string digits = std::to_string(size);
    std::string grouped;
    for (std::size_t index = 0; index < digits.size(); ++index)
    {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before index 1 (six left) and index 4 (three left), giving 1,234,567. The index test
        // keeps 100000 from starting with a comma.
        if (index > 0 && (digits.size() - index) % 3 == 0)
        {
            grouped.push_back(',');
        }
        grouped.push_back(digits[index]);
    }
    return grouped;
}

std::string Pad(std::string text, std::size_t width, bool right)
{
    // Counts characters, not bytes, so that a "µ" or "≤" does not shift a column.
    std::size_t length = 0;
    for (const char byte : text)
    {
        // In UTF-8 every byte of a character after its first has the form 10xxxxxx; skipping those
        // counts the two-byte "µ" once.
        if ((static_cast<unsigned char>(byte) & 0xC0U) != 0x80U)
        {
            ++length;
        }
    }
    // Text too wide for its column is kept whole, which shifts the rest of that row rather than
    // losing characters.
    if (length >= width)
    {
        return text;
    }
    const std::string fill(width - length, ' ');
    return right ? fill + text : text + fill;
}

struct Verdict
{
    std::string target;
    std::string status; // "ok", "MISS" or empty when nothing is checked
};

// `ratio` is the module's time over its baseline's, so lower is better; a negative one means that
// a side was not measured.
Verdict Judge(Target target, std::size_t size, double ratio)
{
    switch (target)
    {
    case Target::SingleElement:
    {
        if (ratio < 0)
        {
            break;
        }
        // Small tables get the looser limit: a ratio of 1.08 passes at 1,000 entries and misses at
        // 10,000.
        const double limit = size <= 1000 ? 1.10 : 1.05;
        return {size <= 1000 ? "<=1.10" : "<=1.05", ratio <= limit ? "ok" : "MISS"};
    }
    case Target::Batch:
        return {"<=1.05", ratio <= 1.05 ? "ok" : "MISS"};
    case Target::BelowBare:
        return {"<1.00", ratio < 1.0 ? "ok" : "MISS"};
    case Target::ReverseLookup:
        return {"<=1.02", ratio <= 1.02 ? "ok" : "MISS"};
    case Target::Lever:
        return {"lever", ""};
    // These targets are not decided by the ratio limits here; Print puts its own verdict in place
    // of the dash for the first two.
    case Target::TwoAllocations:
    case Target::ConstantNoCopy:
    case Target::None:
        break;
    }
    return {"-", ""};
}

} // namespace

bool TableReporter::ReportContext(const Context& context)
{
    // The context is printed once, however often the library calls this, and goes to stderr, apart
    // from the stream given to Print. Returning true lets the benchmarks go on.
    if (!m_contextPrinted)
    {
        PrintBasicContext(&std::cerr, context);
        m_contextPrinted = true;
    }
    return true;
}

void TableReporter::ReportRuns(const std::vector<Run>& reports)
{
    for (const Run& run : reports)
    {
        ParsedName parsed;
        if (!Parse(run.run_name.function_name, parsed))
        {
            continue;
        }
        if (run.error_occurred)
        {
            m_errors.push_back(run.benchmark_name() + ": " + run.error_message);
            std::cerr << "ERROR " << run.benchmark_name() << ": " << run.error_message << "\n";
            continue;
        }
        // A benchmark run once is taken as it is. With repetitions only the median aggregate
        // counts; otherwise single repetitions, the mean or the deviation would overwrite the same
        // row entry.
        const bool single = run.repetitions <= 1 && run.run_type == Run::RT_Iteration;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (!single && !median)
        {
            continue;
        }
        // One iteration may do many operations: 5000 ns with an "ops" counter of 500 is 10 ns per
        // operation. Without the counter an iteration counts as one operation. The adjusted time
        // comes in the benchmark's own unit, so benchmarks must be registered in nanoseconds.
        const auto operations = run.counters.find("ops");
        const double perIteration =
            operations == run.counters.end() ? 1.0 : static_cast<double>(operations->second);
        Measurement measurement;
        measurement.nanosecondsPerOperation = run.GetAdjustedRealTime() / perIteration;
        measurement.repetitions = static_cast<int>(run.repetitions);
        if (const auto allocations = run.counters.find("allocations_per_op");
            allocations != run.counters.end())
        {
            measurement.allocationsPerOperation = allocations->second.value;
        }
        // The first variant of a case creates its row and later ones join it; a repeated variant
        // replaces the earlier measurement.
        auto& variants = m_rows[{parsed.key, parsed.ids, parsed.size}];
        if (parsed.variantName == kPairedVariant)
        {
            // Both variants' times are the paired case's counters.
            Measurement bare = measurement;
            // A paired benchmark must publish both time counters, since at() throws when one is
            // absent.
            measurement.nanosecondsPerOperation = run.counters.at("module_ns_per_op").value;
            bare.nanosecondsPerOperation = run.counters.at("bare_ns_per_op").value;
            if (const auto ratio = run.counters.find("module_over_bare");
                ratio != run.counters.end())
            {
                // `bare` was copied before this, so only the module's entry carries the paired
                // ratio, which is where Print looks for it.
                measurement.pairedRatio = ratio->second.value;
            }
            variants[variant::kModule] = measurement;
            variants[variant::kBare] = bare;
        }
        else
        {
            variants[parsed.variantName] = measurement;
        }
        std::cerr << run.benchmark_name() << "  "
                  << FormatNanoseconds(measurement.nanosecondsPerOperation) << "/op\n";
    }
}

void TableReporter::AddMemoryRow(MemoryRow row)
{
    m_memoryRows.push_back(std::move(row));
}

void TableReporter::Print(std::ostream& out) const
{
    constexpr std::size_t kLabel = 58;
    constexpr std::size_t kIds = 12;
    constexpr std::size_t kSize = 11;
    constexpr std::size_t kValue = 11;
    constexpr std::size_t kRatio = 7;
    constexpr std::size_t kTarget = 12;
    // Writes one row of ten cells. Right-aligned columns are padded to one more than their nominal
    // width, which leaves the gap between neighbours.
    auto line = [&](const std::string& label, const std::string& ids, const std::string& size,
                    const std::string& module, const std::string& baseline,
                    const std::string& ratio, const std::string& target, const std::string& reserve,
                    const std::string& stdHash, const std::string& absl)
    {
        out << Pad(label, kLabel, false) << Pad(ids, kIds, false) << Pad(size, kSize, true)
            << Pad(module, kValue + 1, true) << Pad(baseline, kValue + 1, true)
            << Pad(ratio, kRatio + 1, true) << "  " << Pad(target, kTarget, false)
            << Pad(reserve, kValue, true) << Pad(stdHash, kValue + 1, true)
            << Pad(absl, kValue + 1, true) << "\n";
    };
    line("case", "ids", "n", "module", "baseline", "ratio", "target", "+reserve", "std::hash",
         "absl");
    line(std::string(kLabel - 1, '-'), std::string(kIds - 1, '-'), std::string(kSize - 1, '-'),
         std::string(kValue, '-'), std::string(kValue, '-'), std::string(kRatio, '-'),
         std::string(kTarget - 1, '-'), std::string(kValue - 1, '-'), std::string(kValue, '-'),
         std::string(kValue, '-'));

    for (const CaseInfo& info : Catalogue())
    {
        // The smallest size's time of each id kind, for the constant-time rows.
        std::map<std::string, double> smallest;
        for (const auto& [key, variants] : m_rows)
        {
            const auto& [caseKey, ids, size] = key;
            if (caseKey != info.key)
            {
                continue;
            }
            // Gives -1 for a variant that was not measured, which the formatters show as a dash.
            auto value = [&variants = variants](const char* name)
            {
                const auto found = variants.find(name);
                return found == variants.end() ? -1.0 : found->second.nanosecondsPerOperation;
            };
            const double module = value(variant::kModule);
            double baseline =
                value(info.target == Target::Lever ? variant::kAlternative : variant::kBare);
            // The quotient of the two times is the fallback. A positive paired ratio replaces it,
            // so the printed ratio need not equal the printed module time divided by the printed
            // baseline.
            double ratio = baseline > 0 && module >= 0 ? module / baseline : -1;
            if (const auto paired = variants.find(variant::kModule);
                paired != variants.end() && paired->second.pairedRatio > 0)
            {
                ratio = paired->second.pairedRatio;
            }
            Verdict verdict = Judge(info.target, size, ratio);
            if (info.target == Target::ConstantNoCopy)
            {
                // The first row met of each id kind sets the reference, so this relies on `m_rows`
                // yielding a case's sizes in ascending order.
                if (!smallest.contains(ids))
                {
                    smallest[ids] = module;
                }
                baseline = smallest[ids];
                // Measured against the smallest size instead of another variant: 20 ns there and
                // 28 ns here give 1.4, within the 1.5 allowed. The reference row itself gives 1.
                ratio = baseline > 0 ? module / baseline : -1;
                const auto found = variants.find(variant::kModule);
                const bool noAllocation =
                    found != variants.end() && found->second.allocationsPerOperation == 0;
                verdict = {"no alloc, =", noAllocation && ratio <= 1.5 ? "ok" : "MISS"};
            }
            if (info.target == Target::TwoAllocations)
            {
                const auto found = variants.find(variant::kModule);
                // The count must be exactly 2, so a fractional average such as 2.01 misses, as
                // does a row without a module measurement.
                const bool two =
                    found != variants.end() && found->second.allocationsPerOperation == 2;
                verdict = {"2 allocs", two ? "ok" : "MISS"};
            }
            line(info.label, ids, FormatSize(size), FormatNanoseconds(module),
                 FormatNanoseconds(baseline), FormatRatio(ratio),
                 verdict.target + (verdict.status.empty() ? "" : " " + verdict.status),
                 FormatNanoseconds(value(variant::kBareReserve)),
                 FormatNanoseconds(value(variant::kStdHash)),
                 FormatNanoseconds(value(variant::kAbsl)));
        }
    }

    for (const MemoryRow& row : m_memoryRows)
    {
        // A baseline of zero or less gives no ratio, and the column shows a dash.
        const double ratio = row.baseline > 0 ? row.module / row.baseline : -1;
        std::string target = "-";
        const bool withinLimit = row.module <= kMemoryLimitBytes;
        if (row.check == MemoryRow::Check::AtMostLimit)
        {
            target = std::string("<=44 ") + (withinLimit ? "ok" : "MISS");
        }
        else if (row.check == MemoryRow::Check::EqualAndAtMostLimit)
        {
            // Needs exact equality as well as the limit: 40 against 40 passes, while 40 against 41
            // misses though both are under 44.
            const bool ok = withinLimit && row.module == row.baseline;
            target = std::string("=, <=44 ") + (ok ? "ok" : "MISS");
        }
        // Memory rows carry no figure for the "+reserve" column, hence the fixed dash.
        line(row.label, row.ids, FormatSize(row.size), FormatAmount(row.module, row.unit),
             FormatAmount(row.baseline, row.unit), FormatRatio(ratio), target, "-",
             FormatAmount(row.stdHash, row.unit), FormatAmount(row.absl, row.unit));
    }

    for (const std::string& error : m_errors)
    {
        out << "ERROR " << error << "\n";
    }
}

} // namespace zavo::bench
