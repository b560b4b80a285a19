// The command id of each New command of the menu table, by the name of
// the type code it hands NewFractal ("FT_PLASMA"): tests open fractals
// through the commands a user picks, and check every type has one.
#pragma once

#include <string.h>

#include <map>
#include <string>

inline std::map<std::string, int> NewFractalCommands()
{
    struct Row {
        const char* routine;
        int id;
        const char* parameter;
    };
    const Row commands[] = {
#define MENU_COMMAND(name, id, routine, parameter, state, hint) {#routine, id, #parameter},
#define MENU_ITEM(name, id, hint)
#define MENU_KEY(name, id, routine, parameter, item)
#include "app/MenuCommandList.h"
#undef MENU_COMMAND
#undef MENU_ITEM
#undef MENU_KEY
    };
    std::map<std::string, int> ids;
    for (const Row& row : commands)
        if (strcmp(row.routine, "NewFractal") == 0)
            ids[row.parameter] = row.id;
    return ids;
}
