// Differential fuzz target of the edit-privilege cache against its reference model.
#include "CacheSubjects.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zavo::fuzz::FuzzInput input(data, size);
    zavo::fuzz::CacheProgram<zavo::fuzz::EditPrivilegeSubject>(input).Run();
    return 0;
}
