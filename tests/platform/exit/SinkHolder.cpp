// A host DLL that holds a warning sink for its whole load, and starts a worker thread that
// stays inside that sink: when the process exits, Windows ends the worker before it detaches
// the DLL, whose sink is then destroyed with the worker's call still recorded as under way.
#include "zavo/DebugMessageMgr.h"

#include "Win32Api.h"

namespace
{

HANDLE g_inside = CreateEventW(nullptr, TRUE, FALSE, nullptr);

class NeverLeaving final : public zavo::ScopedDebugWarningSink
{
public:
    void OnDebugWarning(const zavo::DebugWarning& /*warning*/) override
    {
        SetEvent(g_inside);
        Sleep(INFINITE);
    }
};

NeverLeaving g_sink;

DWORD WINAPI Warn(void* /*unused*/)
{
    zavo::DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn("w.cpp", 1, "w::Warn", L"stays",
                                                               L"exit test", L"2021-07-08");
    return 0;
}

} // namespace

/// Starts the worker and returns once it is inside the sink.
extern "C" __declspec(dllexport) void StartAWorkerInsideTheSink()
{
    const HANDLE worker = CreateThread(nullptr, 0, &Warn, nullptr, 0, nullptr);
    WaitForSingleObject(g_inside, INFINITE);
    CloseHandle(worker);
}
