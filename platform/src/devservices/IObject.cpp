#include "zavo/IObject.h"

namespace zavo
{

IObject::~IObject() = default;

} // namespace zavo
