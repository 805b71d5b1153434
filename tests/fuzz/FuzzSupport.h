#pragma once

// What every differential fuzz target shares: reading operations from the input bytes,
// recording the warnings the code under test reports, and stopping at the first mismatch.

#include "WarningSinks.h"

#include "zavo/DebugMessageMgr.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zavo::fuzz
{

/// Stops the process on a mismatch between the code under test and its reference model:
/// libFuzzer keeps the input as a crash, a corpus replay fails.
[[noreturn]] inline void Mismatch(const char* file, int line, const char* what)
{
    std::fprintf(stderr, "%s:%d: mismatch with the reference model: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

#define ZAVO_FUZZ_CHECK(condition)                                                                 \
    ((condition) ? static_cast<void>(0) : ::zavo::fuzz::Mismatch(__FILE__, __LINE__, #condition))

/// The input bytes, read front to back; past the end every read gives zero.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) noexcept : m_data(data), m_size(size) {}

    bool AtEnd() const noexcept { return m_position >= m_size; }

    std::uint8_t Byte() noexcept { return AtEnd() ? 0 : m_data[m_position++]; }

    /// Reads a count in [0, limit].
    std::size_t Count(std::size_t limit) noexcept { return Byte() % (limit + 1); }

    /// Reads an id value: mostly a few small valid ids, so that operations meet each other's
    /// elements; also small negative ids and the extremes.
    std::int64_t ElementValue() noexcept
    {
        const std::uint8_t byte = Byte();
        if (byte < 192)
        {
            return byte % 12;
        }
        if (byte < 240)
        {
            return -1 - byte % 4;
        }
        switch (byte % 4)
        {
        case 0:
            return std::numeric_limits<std::int64_t>::min();
        case 1:
            return std::numeric_limits<std::int64_t>::max();
        case 2:
            return std::int64_t{1} << 32;
        default:
            return 0;
        }
    }

    /// Reads a value of an integer type: mostly small, -1 included, sometimes an extreme.
    template <class Integer> Integer IntegerValue() noexcept
    {
        const std::uint8_t byte = Byte();
        if (byte < 240)
        {
            return static_cast<Integer>(static_cast<int>(byte % 8) - 2);
        }
        return byte % 2 == 0 ? std::numeric_limits<Integer>::min()
                             : std::numeric_limits<Integer>::max();
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

/// The operations whose warnings a reference model predicts.
enum class WarnedOperation : std::uint8_t
{
    kSet,
    kGet,
    kOther,
};

/// The parts of a warning that a reference model predicts. The message points to one of
/// the texts the recorder is given, so that recording a warning allocates nothing.
struct ExpectedWarning
{
    WarnedOperation operation;
    const wchar_t* message;

    friend bool operator==(const ExpectedWarning&, const ExpectedWarning&) = default;
};

/// What every warning of one reporting class carries, and the messages it may report.
struct WarningSource
{
    const char* className; // without namespace
    const char* file;
    const wchar_t* author;
    std::array<const wchar_t*, 2> messages; // null for none
};

/// Installed as the warning sink for its lifetime. Checks the parts of each warning that
/// every warning of its source shares as the warning arrives, and keeps the rest; then, with
/// a reaction set, runs it inside the callback: a sink re-entering the code that warned.
class WarningRecorder final : public testing::ScopedWarningSink
{
public:
    explicit WarningRecorder(const WarningSource& source) noexcept : m_source(source) {}

    void OnDebugWarning(const DebugWarning& warning) override
    {
        ZAVO_FUZZ_CHECK(warning.file == m_source.file);
        ZAVO_FUZZ_CHECK(warning.line > 0);
        ZAVO_FUZZ_CHECK(warning.author == m_source.author);
        ZAVO_FUZZ_CHECK(warning.date == L"2021-07-08");
        m_warnings.push_back({OperationOf(warning.function), MessageOf(warning.message)});
        if (m_react != nullptr)
        {
            m_react(m_reactionContext);
        }
    }

    /// Runs `react(context)` after recording each warning from now on.
    void ReactWith(void (*react)(void*), void* context) noexcept
    {
        m_react = react;
        m_reactionContext = context;
    }

    /// Returns the warnings since the last Forget().
    const std::vector<ExpectedWarning>& Warnings() const noexcept { return m_warnings; }
    void Forget() noexcept { m_warnings.clear(); }

private:
    /// Returns the operation that `function`, "zavo::CLASS::OPERATION", names; kOther for any
    /// other text.
    WarnedOperation OperationOf(std::string_view function) const
    {
        constexpr std::string_view kNamespace = "zavo::";
        const std::string_view className = m_source.className;
        if (!function.starts_with(kNamespace) ||
            function.substr(kNamespace.size(), className.size()) != className)
        {
            return WarnedOperation::kOther;
        }
        const std::string_view operation = function.substr(kNamespace.size() + className.size());
        if (operation == "::Set")
        {
            return WarnedOperation::kSet;
        }
        return operation == "::Get" ? WarnedOperation::kGet : WarnedOperation::kOther;
    }

    /// Returns the source's text equal to `message`, or one that no model predicts.
    const wchar_t* MessageOf(const std::wstring& message) const
    {
        for (const wchar_t* known : m_source.messages)
        {
            if (known != nullptr && message == known)
            {
                return known;
            }
        }
        return kUnknownMessage;
    }

    static constexpr const wchar_t* kUnknownMessage = L"(a message no model predicts)";

    WarningSource m_source;
    std::vector<ExpectedWarning> m_warnings;
    void (*m_react)(void*) = nullptr;
    void* m_reactionContext = nullptr;
};

} // namespace zavo::fuzz
