#pragma once

// The names under which the module exports what a host looks up. The entry functions have
// C linkage and so plain names; MODULE_ID is a C++ variable, so its name is the compiler's
// mangled one.

namespace zavo::loader
{

inline constexpr const char* kInitializeAddinSymbol = "InitializeAddin";
inline constexpr const char* kUnInitializeAddinSymbol = "UnInitializeAddin";

#if defined(_MSC_VER)
inline constexpr const char* kModuleIdSymbol = "?MODULE_ID@collaborationcache@@3U_GUID@@B";
#else
inline constexpr const char* kModuleIdSymbol = "_ZN18collaborationcache9MODULE_IDE";
#endif

/// The type of InitializeAddin and UnInitializeAddin.
using AddinEntryFunction = void (*)();

} // namespace zavo::loader
