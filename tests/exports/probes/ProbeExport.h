#pragma once

// The export macro of the probe DLLs, which are built apart from the project's libraries and
// its generated export headers.
#if defined(_WIN32)
#define ZAVO_PROBE_EXPORT __declspec(dllexport)
#else
#define ZAVO_PROBE_EXPORT __attribute__((visibility("default")))
#endif
