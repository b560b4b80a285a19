// The resources of Spiralix.exe beside the test program (menus,
// accelerators), loaded as data so that tests read what the program shows.
#pragma once

#include <windows.h>
#include <string.h>

#include <vector>

// The program's module as data, null when it is missing; FreeLibrary it.
inline HMODULE LoadProgramResources()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof(path));
    strcpy(strrchr(path, '\\') + 1, "Spiralix.exe");
    return LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
}

// The entries of the program's accelerator table 107 (none when missing).
inline std::vector<ACCEL> ProgramAccelerators(HMODULE program)
{
    HACCEL table = LoadAcceleratorsA(program, MAKEINTRESOURCEA(107));
    if (table == NULL)
        return {};
    std::vector<ACCEL> entries(CopyAcceleratorTableA(table, NULL, 0));
    CopyAcceleratorTableA(table, entries.data(), (int)entries.size());
    return entries;
}
