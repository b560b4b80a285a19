// The clipboard of fractals. The entry text is made in memory, so copying
// leaves no file behind anywhere (a scratch file in the current folder
// would land in whatever folder the user last browsed).
#include "app/FractalClipboard.h"

#include <windows.h>
#include <string.h>

#include <string>

#include "app/FractalWindowOps.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentHooks.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "files/entry/EntryReader.h"
#include "files/entry/EntryWriter.h"
#include "formulas/FormulaNode.h"

namespace {

// The clipboard needs an owner window for SetClipboardData to take the
// text; a message-only window serves whether the main frame exists or not.
HWND ClipboardOwner()
{
    static HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    return owner;
}

}  // namespace

bool CopyFractalToClipboard(Fractal* fractal)
{
    if (fractal == nullptr)
        return false;
    char* entry = MakeParameterText(fractal, true, -1, true);
    if (entry == nullptr)
        return false;
    std::string text;
    for (const char* p = entry; *p; p++) {
        if (*p == '\n' && (p == entry || p[-1] != '\r'))
            text += '\r';
        text += *p;
    }
    free(entry);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 20);
    if (memory == NULL)
        return false;
    char* target = (char*)GlobalLock(memory);
    memset(target, 0, text.size() + 20);
    memcpy(target, text.data(), text.size());
    GlobalUnlock(memory);
    if (!OpenClipboardWhenFree(ClipboardOwner())) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool put = SetClipboardData(CF_TEXT, memory) != NULL;
    CloseClipboard();
    if (!put)
        GlobalFree(memory);
    return put;
}

bool IsFractalText(const char* text)
{
    // Entries write "Type=", older ones "TYPE=": case does not matter.
    return text != nullptr &&
           (StrStrNoCase(text, "FRACTAL:") != nullptr || StrStrNoCase(text, "TYPE=") != nullptr);
}

Fractal* PasteFractalText(const char* text, Fractal* layered)
{
    if (!IsFractalText(text))
        return nullptr;
    std::string buffer(text);
    buffer.append(20, '\0');
    Fractal* fractal = new Fractal();
    char folderName[64] = "";
    if (ReadParameterEntry(fractal, &buffer[0], folderName, false, -1, 0) == nullptr) {
        delete fractal;
        return nullptr;
    }
    if (layered != nullptr) {
        if (AddLayer(layered, fractal, true, true) == nullptr) {
            delete fractal;
            return nullptr;
        }
        layered->CommitAndRecalculate(0, "Layer added");
        SelectFractal(layered, false);
        return fractal;
    }
    FractalFolder* folder = FolderForNewFractals();
    folder->AddFractal(fractal, false);
    PlaceLayerFractals(fractal);
    fractal->Rename(fractal->name, true);
    folder->UpdateListings();
    PictureToTask(fractal, 0, 1, 1, 0, 1, 1);
    SelectFractal(fractal, true);
    return fractal;
}

Fractal* PasteFractalFromClipboard(Fractal* layered)
{
    char* text = g_ClipboardText();
    Fractal* pasted = text != nullptr ? PasteFractalText(text, layered) : nullptr;
    free(text);
    return pasted;
}
