// spxui field KIND MIN MAX DECIMALS [ACTION...]: one number field in a
// hidden window, driven by the actions in order (messages are handled after
// each): set=X (SetValue), int=N (SetInteger), type=TEXT (one WM_CHAR per
// character), enter, focus, leave, escape. Commits print their entry line,
// message boxes (a refused text) box="TITLE"; the last line is
// text="TEXT" value=V.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Commands.h"
#include "TableWindow.h"
#include "foundation/MessageBox.h"
#include "ui/FrameWindow.h"
#include "ui/controls/NumberEdit.h"

namespace {

const char* const kUsage = "spxui field real|integer|text MIN MAX DECIMALS [set=X|int=N|type=TEXT|enter|focus|leave|escape ...]";
enum { FIELD_ID = 100 };

int PrintBox(UINT, const char* title, const char*)
{
    printf("box=\"%s\"\n", title != nullptr ? title : "");
    return IDOK;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// One action; false for one that is not known.
bool Act(PNumberEdit* field, PFrameWindow* window, const char* action)
{
    if (strncmp(action, "set=", 4) == 0) {
        field->SetValue(atof(action + 4));
    } else if (strncmp(action, "int=", 4) == 0) {
        field->SetInteger(atoi(action + 4));
    } else if (strncmp(action, "type=", 5) == 0) {
        for (const char* c = action + 5; *c; c++)
            SendMessageA(field->hwnd, WM_CHAR, (unsigned char)*c, 1);
    } else if (strcmp(action, "enter") == 0) {
        SendMessageA(field->hwnd, WM_CHAR, '\r', 1);
    } else if (strcmp(action, "escape") == 0) {
        SendMessageA(field->hwnd, WM_CHAR, 27, 1);
    } else if (strcmp(action, "focus") == 0) {
        SetFocus(field->hwnd);
    } else if (strcmp(action, "leave") == 0) {
        SetFocus(window->hwnd);
    } else {
        return false;
    }
    Pump();
    return true;
}

}  // namespace

int RunFieldCommand(int argc, char** argv)
{
    double minimum, maximum;
    char* end1 = NULL;
    char* end2 = NULL;
    char* end3 = NULL;
    if (argc < 4) {
        fprintf(stderr, "usage: %s\n", kUsage);
        return 2;
    }
    const int kind = strcmp(argv[0], "real") == 0 ? NK_REAL : strcmp(argv[0], "integer") == 0 ? NK_INTEGER
                     : strcmp(argv[0], "text") == 0 ? NK_TEXT : -1;
    minimum = strtod(argv[1], &end1);
    maximum = strtod(argv[2], &end2);
    const long decimals = strtol(argv[3], &end3, 10);
    if (kind < 0 || *end1 != '\0' || *end2 != '\0' || *end3 != '\0') {
        fprintf(stderr, "spxui: bad field \"%s %s %s %s\"\nusage: %s\n", argv[0], argv[1], argv[2], argv[3], kUsage);
        return 2;
    }
    int noFont = 0;
    char** none = NULL;
    if (!StartToolkitWithFont(&noFont, &none))
        return 2;
    PFrameWindow* window = new PFrameWindow("spxui field", 2200, WT_TOOL, true, false, 0, 0, 300, 100, false, false);
    PNumberEdit* field = new PNumberEdit(window, NULL, NULL, FIELD_ID, 0, 10, 10, 200, 22, minimum, maximum, kind,
                                         (int)decimals);
    BindPrintingHandlers(NULL, window);
    // Put back when the command ends: a served process runs others after it.
    struct PrintedBoxes {
        MessageBoxAnswerer saved = g_MessageBoxAnswerer.Get();
        PrintedBoxes() { g_MessageBoxAnswerer = &PrintBox; }
        ~PrintedBoxes() { g_MessageBoxAnswerer = saved; }
    } boxes;
    for (int i = 4; i < argc; i++) {
        if (!Act(field, window, argv[i])) {
            fprintf(stderr, "spxui: unknown action \"%s\"\nusage: %s\n", argv[i], kUsage);
            delete field;
            delete window;
            return 2;
        }
    }
    char text[TEXT_BUFFER_SIZE];
    field->GetText(text);
    printf("text=\"%s\" value=%.17g\n", text, field->value);
    delete field;
    delete window;
    return 0;
}
