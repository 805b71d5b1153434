// A host that loads a plugin DLL with LoadLibraryW, has a worker thread of its own warn through
// it into the plugin's sink, puts the standard-error sink back, frees the plugin (and with it
// the last user of ZavoDevServices.dll), and only then lets the worker end. Exits with status 0
// once the worker has ended and the process has exited; status 1 if the worker has not ended
// within 10 seconds, status 2 if the plugin cannot be loaded. Anything the platform took per
// thread and gave back only as the worker ended would run there, after the DLL's last user
// was freed.
#include "Win32Api.h"

#include <cstdio>

namespace
{

using Function = void (*)();

HANDLE g_warned = CreateEventW(nullptr, TRUE, FALSE, nullptr);
HANDLE g_mayEnd = CreateEventW(nullptr, TRUE, FALSE, nullptr);
Function g_warn = nullptr;

Function Named(HMODULE library, const char* name)
{
    // Through void(*)(), which a function pointer may be cast to and from without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

DWORD WINAPI Worker(void* /*unused*/)
{
    g_warn();
    SetEvent(g_warned);
    WaitForSingleObject(g_mayEnd, INFINITE);
    return 0;
}

} // namespace

int main()
{
    const HMODULE plugin = LoadLibraryW(ZAVO_FREED_PLUGIN_PATH);
    if (plugin == nullptr)
    {
        std::fprintf(stderr, "cannot load the plugin: error %lu\n", GetLastError());
        return 2;
    }
    Named(plugin, "InstallThePluginSink")();
    g_warn = Named(plugin, "WarnIntoTheInstalledSink");
    const HANDLE worker = CreateThread(nullptr, 0, &Worker, nullptr, 0, nullptr);
    WaitForSingleObject(g_warned, INFINITE);
    Named(plugin, "PutTheStandardErrorSinkBack")();
    FreeLibrary(plugin);
    SetEvent(g_mayEnd);
    if (WaitForSingleObject(worker, 10000) != WAIT_OBJECT_0)
    {
        std::fputs("the worker did not end after the plugin was freed\n", stderr);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 1);
    }
    CloseHandle(worker);
    return 0;
}
