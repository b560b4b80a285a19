// The entry of Spiralix.exe: runs the program under the exception guard,
// which reports a failure that escapes everything else. The exit code is
// that of the run (non-zero when the initialisation failed). The command
// line is not read.
#include <windows.h>

#include "app/Application.h"
#include "app/ServiceBindings.h"
#include "foundation/Guard.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    BindApplicationServices();
    int code = 0;
    GuardedReport("WinMain", false, [instance, &code] { code = RunApplication(instance); });
    return code;
}
