// Differential fuzz target of the cache of the kind named ZAVO_FUZZ_KIND against its reference
// model: one program per kind of the list of kinds (tests/fuzz/CMakeLists.txt).
#include "CacheSubjects.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zavo::fuzz::FuzzInput input(data, size);
    zavo::fuzz::CacheProgram<zavo::fuzz::SubjectNamed<ZAVO_FUZZ_KIND>>(input).Run();
    return 0;
}
