// A plugin DLL that a host loads with LoadLibraryW and frees again: it installs a warning sink
// of its own, warns into the installed sink on whichever thread the host asks, and puts the
// standard-error sink back before the host frees it. ZavoDevServices.dll is loaded only
// through it.
#include "zavo/DebugMessageMgr.h"

namespace
{

class Ignoring final : public zavo::IDebugWarningSink
{
public:
    void OnDebugWarning(const zavo::DebugWarning& /*warning*/) override {}
};

Ignoring g_sink;

} // namespace

extern "C" __declspec(dllexport) void InstallThePluginSink()
{
    zavo::DebugMessageMgr::InstallSink(&g_sink);
}

extern "C" __declspec(dllexport) void WarnIntoTheInstalledSink()
{
    zavo::DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn(
        "p.cpp", 1, "p::Warn", L"from a host thread", L"exit test", L"2021-07-08");
}

extern "C" __declspec(dllexport) void PutTheStandardErrorSinkBack()
{
    zavo::DebugMessageMgr::InstallSink(nullptr);
}
