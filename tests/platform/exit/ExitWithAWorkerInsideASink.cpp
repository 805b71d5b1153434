// Exits, by returning from main or by ExitProcess (argument "exit-process"), while a thread
// is inside the warning sink a DLL holds. Exits with status 0; a sink wait that waited for
// the ended thread would hang here instead.
#include "Win32Api.h"

#include <cstring>

extern "C" __declspec(dllimport) void StartAWorkerInsideTheSink();

int main(int argc, char** argv)
{
    StartAWorkerInsideTheSink();
    if (argc > 1 && std::strcmp(argv[1], "exit-process") == 0)
    {
        ExitProcess(0);
    }
    return 0;
}
