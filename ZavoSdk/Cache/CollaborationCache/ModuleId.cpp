#include "CollaborationCache/ModuleId.h"

namespace collaborationcache
{

// In memory, little-endian: 1E D8 7A 09 A2 7D 1C 4C A3 56 5D AB FC FF 56 E0.
const GUID MODULE_ID = {
    0x097AD81EU, 0x7DA2U, 0x4C1CU, {0xA3, 0x56, 0x5D, 0xAB, 0xFC, 0xFF, 0x56, 0xE0}};

} // namespace collaborationcache
