// A DLL shaped like the module (an exported class, a C entry point, exported data) with one
// export more, which no list names: the export check must report that export and no other.
#include "ProbeExport.h"

namespace zavo
{

class ZAVO_PROBE_EXPORT ProbeCache
{
public:
    ProbeCache();
    ProbeCache(const ProbeCache&) = default;
    ProbeCache& operator=(const ProbeCache&) = default;
    virtual ~ProbeCache();
    virtual int Value() const;

private:
    int m_value;
};

ProbeCache::ProbeCache() : m_value(1) {}

ProbeCache::~ProbeCache() = default;

int ProbeCache::Value() const
{
    return m_value;
}

} // namespace zavo

namespace probe
{
extern ZAVO_PROBE_EXPORT const int kProbeData;
const int kProbeData = 7;
} // namespace probe

extern "C" ZAVO_PROBE_EXPORT void InitializeProbe() {}

extern "C" ZAVO_PROBE_EXPORT int StrayExport()
{
    return 1;
}
