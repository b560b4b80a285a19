// spxui: the window toolkit on its own, for tests and for a look at it.
// The commands live in tools/spxui/, one file each, listed in
// tools/spxui/CommandList.h with their usage lines.
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "app/Application.h"
#include "spxui/Commands.h"
#include "tools/ToolGuard.h"
#include "tools/common/ToolServe.h"
#include "ui/Font.h"
#include "ui/UiHandlers.h"
#include "ui/WindowPlacement.h"
#include "ui/controls/ProgressBar.h"

namespace {

PApplication* g_Application = NULL;
bool g_Serving = false;

int GetRegistryDword(const char* subKey, const char* valueName, DWORD* value)
{
    return g_Application->GetRegistryDword(subKey, valueName, value);
}

int SetRegistryDword(const char* subKey, const char* valueName, DWORD value)
{
    return g_Application->SetRegistryDword(subKey, valueName, value);
}

struct Command {
    const char* word;
    int (*run)(int argc, char** argv);
    bool served;
    const char* usage;
};

const Command kCommands[] = {
#define SPXUI_COMMAND(word, function, served, usage) {word, function, served, usage},
#include "spxui/CommandList.h"
#undef SPXUI_COMMAND
};

int Usage()
{
    fprintf(stderr, "usage:\n");
    for (const Command& c : kCommands)
        fprintf(stderr, "  %s\n", c.usage);
    return 2;
}

int RunCommand(int argc, char** argv)
{
    for (const Command& c : kCommands)
        if (strcmp(argv[1], c.word) == 0)
            return c.run(argc - 2, argv + 2);
    fprintf(stderr, "spxui: unknown command \"%s\"\n", argv[1]);
    return Usage();
}

// The commands a served spxui runs one after another (CommandList.h).
bool Servable(int argc, char** argv)
{
    for (const Command& c : kCommands)
        if (argc >= 2 && c.served && strcmp(argv[1], c.word) == 0)
            return true;
    return false;
}

}  // namespace

bool ServingCommands()
{
    return g_Serving;
}

void MakeFonts()
{
    CreateToolkitFonts("Tahoma", 8);
}

int main(int argc, char** argv)
{
    if (HelpRequested(argc, argv))
        return ShowToolHelp("spxui", Usage);
    if (argc < 2)
        return Usage();
    g_Application = new PApplication(GetModuleHandleA(NULL));
    g_UiHandlers.GetRegistryDword = GetRegistryDword;
    g_UiHandlers.SetRegistryDword = SetRegistryDword;
    if (ServeRequested(argc, argv)) {
        // Each command starts from the handlers, the clock and the window
        // placements a process starts with, not those the command before
        // bound, read or moved.
        g_Serving = true;
        const UiHandlers handlers = g_UiHandlers;
        const auto clock = g_ProgressClock;
        std::vector<WindowDescriptor> placements;
        for (int i = 0; i < WINDOW_DESCRIPTOR_COUNT; i++)
            placements.push_back(*WindowDescriptorAt(i));
        return ServeToolCommands("spxui", [&](int commandArgc, char** commandArgv) {
            g_UiHandlers = handlers;
            g_ProgressClock = clock;
            for (int i = 0; i < WINDOW_DESCRIPTOR_COUNT; i++)
                *WindowDescriptorAt(i) = placements[i];
            return RunCommand(commandArgc, commandArgv);
        }, &Servable);
    }
    return RunCommand(argc, argv);
}
