#pragma once

// The warning a cache class is expected to report, as the typed suites compare it.

#include "WarningExpectations.h"

#include "zavo/DebugMessageMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace zavo::testing
{

/// Returns the warning that the class of `Traits` reports from `operation` with `message`:
/// at the line of the operation's single reporting statement in the class's source file,
/// with the kind's author and the module's date. Fails the test when the operation has no
/// single reporting statement.
template <class Traits>
DebugWarning ExpectedWarning(const char* operation, const std::wstring& message)
{
    const std::string function = std::string("zavo::") + Traits::kClassName + "::" + operation;
    const int line = LineContaining(Traits::kSourceFile, "ZAVO_WARNING_SITE(\"" + function + "\")");
    EXPECT_NE(line, 0) << "no single reporting statement for " << function;
    return {Traits::kSourceFile, line, function, message, Traits::kAuthor, kWarningDate};
}

} // namespace zavo::testing
