// spxui editor FILE [--fold-style N] [--line-numbers 0|1] [--caret P |
// --select A,B] [--fold LINE]: a formula editor in a hidden tool window
// gets FILE through SetText and reports what it holds: length, lines and
// undo state, the word at the caret, the fold markers, the margin widths,
// every line's character styles and, after toggling a fold, the lines
// still shown. With --show the window stays on screen until it is closed.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include <scintilla/Scintilla.h>

#include "Commands.h"
#include "ui/FormulaEditor.h"
#include "ui/FrameWindow.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowClasses.h"

namespace {

// Appends to whatever the string already holds, and returns false only when the file can't be
// opened. Binary mode keeps CR LF pairs as they are on disk, so offsets in the string match
// offsets in the file.
bool ReadFile(const char* path, std::string* bytes)
{
    FILE* f = fopen(path, "rb");
    if (f == NULL)
        return false;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes->append(buffer, n);
    fclose(f);
    return true;
}

// Returns 2, so a caller can print the reason and leave in one statement; an unreadable file or a
// missing editor window gives 1 instead.
int BadArguments(const char* why)
{
    fprintf(stderr, "spxui editor: %s\n", why);
    return 2;
}

}  // namespace

// argv[0] is FILE here, not the program name, so options are read from index 1.
int RunEditorCommand(int argc, char** argv)
{
    if (argc < 1)
        return BadArguments("no file");
    // -1 stands for "not given", which leaves 0 usable as a position or line; the later tests are
    // all >= 0.
    int caret = -1, selectFrom = -1, selectTo = -1, foldLine = -1;
    bool show = false;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--show") == 0) {
            show = true;
            continue;
        }
        // Every option except --show takes a value, so a last argument without one is refused
        // before its name is even looked at.
        const char* value = i + 1 < argc ? argv[i + 1] : NULL;
        if (value == NULL)
            return BadArguments("an option without its value");
        if (strcmp(argv[i], "--fold-style") == 0)
            FoldingStyle = atoi(value);
        else if (strcmp(argv[i], "--line-numbers") == 0)
            ShowLineNumbers = atoi(value) != 0;
        else if (strcmp(argv[i], "--caret") == 0)
            caret = atoi(value);
        else if (strcmp(argv[i], "--select") == 0) {
            if (sscanf(value, "%d,%d", &selectFrom, &selectTo) != 2)
                return BadArguments("--select takes A,B");
        } else if (strcmp(argv[i], "--fold") == 0)
            foldLine = atoi(value);
        else
            return BadArguments("unknown option");
        // Steps over the value; the loop's own increment then moves to the next option.
        i++;
    }
    std::string text;
    if (!ReadFile(argv[0], &text)) {
        fprintf(stderr, "spxui editor: cannot read %s\n", argv[0]);
        return 1;
    }

    // The window classes have to be registered before the first window is created from them.
    HINSTANCE instance = GetModuleHandleA(NULL);
    InitToolkit(instance);
    if (RegisterWindowClasses(instance) != 0)
        return BadArguments("the window classes could not be registered");
    MakeFonts();
    PFrameWindow* window = new PFrameWindow("editor", 1800, WT_TOOL, true, false, 0, 0, 600, 400, false, false);
    // On a page as in the Fractal Formulas window: the page folds a block
    // on a click in the fold margin.
    PScrollPane* pane = new PScrollPane(window->hwnd, 7772, 0);
    pane->SetBounds(0, 0, 580, 360, NULL);
    PFormulaEditor* editor = new PFormulaEditor(window, pane->hwnd, "", 1804, 0, 0, 580, 360, 0, false);
    // Tested before the first message, because the whole report is read through this handle.
    if (editor->hwnd == NULL) {
        fprintf(stderr, "spxui editor: no window of the class \"Scintilla\" (SciLexer.DLL missing)\n");
        return 1;
    }
    // No length goes along with the pointer, so only a zero byte can mark the end of the text.
    editor->SetText(text.c_str());
    // A selection wins when both --select and --caret are given.
    if (selectFrom >= 0)
        editor->SelectRange(selectFrom, selectTo, false);
    else if (caret >= 0)
        SendMessageA(editor->hwnd, SCI_GOTOPOS, caret, 0);

    HWND e = editor->hwnd;
    const int length = (int)SendMessageA(e, SCI_GETLENGTH, 0, 0);
    const int lines = (int)SendMessageA(e, SCI_GETLINECOUNT, 0, 0);
    printf("length=%d lines=%d undo=%d\n", length, lines, (int)SendMessageA(e, SCI_CANUNDO, 0, 0));
    char word[FORMULA_WORD_SIZE];
    editor->GetWordAtCaret(word);
    printf("word=\"%s\"\n", word);
    printf("markers=");
    // Scintilla keeps markers 25 to 31 for folding; this order fixes the order of the printed
    // symbols.
    const int kMarkers[7] = {30, 31, 25, 27, 26, 29, 28};
    for (int i = 0; i < 7; i++)
        printf(i ? ",%d" : "%d", (int)SendMessageA(e, SCI_MARKERSYMBOLDEFINED, kMarkers[i], 0));
    printf("\nmargins=%d,%d\n", (int)SendMessageA(e, SCI_GETMARGINWIDTHN, 0, 0),
           (int)SendMessageA(e, SCI_GETMARGINWIDTHN, 1, 0));
    for (int line = 0; line < lines; line++) {
        const int start = (int)SendMessageA(e, SCI_POSITIONFROMLINE, line, 0);
        // The end position leaves out the line break, so an empty line prints a bare "styles=". A
        // line from 10 to 13 prints three styles, one for each byte.
        const int end = (int)SendMessageA(e, SCI_GETLINEENDPOSITION, line, 0);
        printf("styles=");
        for (int p = start; p < end; p++)
            printf(p > start ? ",%d" : "%d", (int)SendMessageA(e, SCI_GETSTYLEAT, p, 0));
        printf("\n");
    }
    if (foldLine >= 0) {
        SendMessageA(e, SCI_TOGGLEFOLD, foldLine, 0);
        printf("visible=");
        bool first = true;
        for (int line = 0; line < lines; line++) {
            if (!SendMessageA(e, SCI_GETLINEVISIBLE, line, 0))
                continue;
            printf(first ? "%d" : ",%d", line);
            first = false;
        }
        printf("\n");
    }
    if (show) {
        // Redirected output is buffered, so without the flush the report could stay unseen until
        // the window is closed.
        fflush(stdout);
        // Installed before the window appears, so that closing it posts the quit message that ends
        // the loop below.
        g_UiHandlers.ConfirmWindowClose = [](PFrameWindow*) {
            PostQuitMessage(0);
            return 0;
        };
        ShowWindow(window->hwnd, SW_SHOW);
        MSG msg;
        // GetMessageA returns 0 for WM_QUIT and -1 on an error; > 0 stops on both.
        while (GetMessageA(&msg, NULL, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // Deleted in reverse order of creation, since the editor was made inside the pane and the pane
    // inside the window.
    delete editor;
    delete pane;
    delete window;
    return 0;
}
