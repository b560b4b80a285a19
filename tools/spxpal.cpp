// spxpal: palette and gradient files and the palette editor's operations
// on the command line, headless.
//
//   spxpal read FILE... [--entry NAME]
//   spxpal write FILE OUT [--entry NAME]
//   spxpal edit FILE [--entry NAME] OP...
//
// read loads the files in order into an empty palette list, as the program
// loads its Palettes folder, and prints the loader's messages
// ("message TEXT"), then for each listed palette (or the one named) in
// list order:
//   palette NAME model=CM_xxx knotmode=all|each smooth=0|3 offset=X
//   knots C x:y x:y ...        one line per channel C 0..2
//   j R G B                    the 252 gradient colours
// write prints the loader's messages as read does and saves the palette
// (the first, or the one named) as gradient text into OUT. edit puts a copy of the palette into a fractal that is made
// current and applies the editor's operations in order:
//   --model NAME          the "Gradient" menu's colour model (CM_RGB ...)
//   --simplify 4|10|20    the menu's Reorganize: small, medium, large
//   --add-knot CH,X,Y     a click at (X, Y) on an empty place of channel CH
//   --toggle-knotmode     "Control Point per Component"
// then prints the palette as read does and "undo=LABEL|LABEL..." (the
// fractal's undo steps after "###Starting point", oldest first).
// Exit 0; 1 when no palette was loaded or the named one is missing, when
// read met a file (or a line) it could not read (the message names it), or
// OUT cannot be written; 2 for bad arguments. write never writes over FILE
// when its reading refused an item or stopped short ("spxpal: FILE read
// with errors: not written over", exit 1); into another OUT it writes what
// was read, and the exit code is then 1.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "app/ServiceBindings.h"
#include "tools/ToolGuard.h"
#include "tools/common/InputGuard.h"
#include "tools/common/RenderSupport.h"
#include "tools/common/ToolServe.h"
#include "document/colour/ColorModels.h"
#include "document/colour/Palette.h"
#include "calc/colour/PaletteEditor.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Undo.h"
#include "files/PaletteFile.h"
#include "foundation/CrtFormat.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "toolwindows/PaletteEditorViews.h"

namespace {

int Usage()
{
    fprintf(stderr,
            "usage: spxpal read FILE... [--entry NAME]\n"
            "       spxpal write FILE OUT [--entry NAME]\n"
            "       spxpal edit FILE [--entry NAME] [--model NAME] [--simplify 4|10|20]\n"
            "                   [--add-knot CH,X,Y] [--toggle-knotmode] ...\n");
    return 2;
}

int PrintBox(UINT, const char* title, const char* text)
{
    printf("[box] %s: %s\n", title ? title : "", text ? text : "");
    return IDOK;
}

std::string Number(double v)
{
    char text[64];
    CrtFormat(text, sizeof text, "%g", v);
    return text;
}

void PrintPalette(const Palette& p)
{
    const char* model = ColorModelName(p.colormodel);
    printf("palette %s model=%s knotmode=%s smooth=%d offset=%s\n", p.name,
           model ? model : std::to_string(p.colormodel).c_str(), p.knotmode == KNOTMODE_ALL ? "all" : "each",
           p.smooth, Number(p.offset).c_str());
    for (int c = 0; c < 3; c++) {
        std::string line = "knots " + std::to_string(c);
        for (const ListNode* k = p.knots[c].GetHead(); k; k = k->next)
            line += " " + Number(AsKnot(k)->x) + ":" + Number(AsKnot(k)->y);
        printf("%s\n", line.c_str());
    }
    for (int j = 0; j < PALETTE_SIZE; j++)
        printf("%d %d %d %d\n", j, p.colorTable[j].rgbRed, p.colorTable[j].rgbGreen, p.colorTable[j].rgbBlue);
}

// The palette named, or the first one loaded.
Palette* Chosen(const char* entry)
{
    ListNode* n = entry ? g_Palettes.Find(entry) : g_Palettes.GetHead();
    return static_cast<Palette*>(n);
}

struct Arguments {
    std::vector<const char*> files;
    const char* entry = nullptr;
    std::vector<std::pair<std::string, std::string>> operations;
};

bool Parse(int argc, char** argv, Arguments& a)
{
    for (int i = 0; i < argc; i++) {
        std::string word = argv[i];
        if (word == "--entry" && i + 1 < argc)
            a.entry = argv[++i];
        else if ((word == "--model" || word == "--simplify" || word == "--add-knot") && i + 1 < argc)
            a.operations.push_back({word, argv[++i]});
        else if (word == "--toggle-knotmode")
            a.operations.push_back({word, ""});
        else if (word[0] == '-')
            return false;
        else
            a.files.push_back(argv[i]);
    }
    return true;
}

// Loads the files; false when one (or a line of one) could not be read.
bool Load(const Arguments& a)
{
    bool clean = true;
    for (const char* file : a.files)
        clean = LoadPaletteFile(file, nullptr) && clean;
    return clean;
}

int ReadCommand(const Arguments& a)
{
    if (a.files.empty() || !a.operations.empty())
        return Usage();
    bool clean = Load(a);
    PrintMessageLines();
    if (a.entry) {
        Palette* p = Chosen(a.entry);
        if (!p) {
            fprintf(stderr, "spxpal: no palette %s\n", a.entry);
            return 1;
        }
        PrintPalette(*p);
        return clean ? 0 : 1;
    }
    for (ListNode* n = g_Palettes.GetHead(); n; n = n->next)
        PrintPalette(*static_cast<Palette*>(n));
    return g_Palettes.GetHead() && clean ? 0 : 1;
}

int WriteCommand(const Arguments& a)
{
    if (a.files.size() != 2 || !a.operations.empty())
        return Usage();
    if (RefusesToWriteOverInput("spxpal", a.files[1], FK_GRADIENT, {a.files[0]}))
        return 1;
    Arguments in = a;
    in.files.pop_back();
    const bool clean = Load(in);
    PrintMessageLines();
    Palette* p = Chosen(a.entry);
    if (!p) {
        fprintf(stderr, "spxpal: no palette %s\n", a.entry ? a.entry : "");
        return 1;
    }
    // What the reading left out is not in the palette: written over
    // itself, the file would lose it. Elsewhere the palette is written,
    // and the exit code still says the reading had errors.
    if (RefusesToWriteOverPartlyRead("spxpal", a.files[1], a.files[0], WasReadInPart(a.files[0])))
        return 1;
    if (!SavePaletteFile(p, a.files[1], nullptr)) {
        fprintf(stderr, "spxpal: cannot write %s\n", a.files[1]);
        return 1;
    }
    return clean ? 0 : 1;
}

bool RunOperation(const std::string& op, const std::string& value)
{
    if (op == "--model") {
        int model = ColorModelFromName(value.c_str());
        if (model < 0)
            return false;
        HandlePaletteMenuCommand(nullptr, PALETTE_MENU_RGB + model);
    } else if (op == "--simplify") {
        int tolerance = atoi(value.c_str());
        int id = tolerance == 4    ? PALETTE_MENU_SIMPLIFY_SMALL
                 : tolerance == 10 ? PALETTE_MENU_SIMPLIFY_MEDIUM
                 : tolerance == 20 ? PALETTE_MENU_SIMPLIFY_LARGE
                                   : 0;
        if (!id)
            return false;
        HandlePaletteMenuCommand(nullptr, id);
    } else if (op == "--add-knot") {
        int channel;
        double x, y;
        if (sscanf(value.c_str(), "%d,%lf,%lf", &channel, &x, &y) != 3 || channel < 0 || channel > 2)
            return false;
        AddPaletteKnot(nullptr, channel, x, y);
    } else {
        HandlePaletteMenuCommand(nullptr, PALETTE_MENU_KNOT_PER_COMPONENT);
    }
    return true;
}

int EditCommand(const Arguments& a)
{
    if (a.files.size() != 1)
        return Usage();
    Load(a);
    Palette* p = Chosen(a.entry);
    if (!p) {
        fprintf(stderr, "spxpal: no palette %s\n", a.entry ? a.entry : "");
        return 1;
    }
    // The fractal that holds the palette is a new escape-time one, which
    // looks up its default formulas: without the program's formula folder
    // it would report them missing.
    LoadRenderFormulaFolders(nullptr);
    FractalFolder* folder = new FractalFolder("", "Palettes", FOLDER_PARAMETERS, true, false);
    Fractal* f = new Fractal(FT_ESCAPETIME, 0);
    f->SetName("Palette");
    folder->AddFractal(f, false);
    folder->currentFractal = f;
    CurrentFolder = folder;
    f->palette.CopyFrom(*p);
    f->palette.dragknotmode = p->dragknotmode;
    f->palette.SetName(p->name);
    AddUndoStep(f, "###Starting point");
    for (const auto& op : a.operations)
        if (!RunOperation(op.first, op.second)) {
            fprintf(stderr, "spxpal: bad value %s for %s\n", op.second.c_str(), op.first.c_str());
            return 2;
        }
    PrintMessageLines();
    PrintPalette(f->palette);
    std::string names;
    for (ListNode* n = f->undoSteps.GetHead(); n; n = n->next)
        if (strcmp(n->name, "###Starting point") != 0)
            names += (names.empty() ? "" : "|") + std::string(n->name);
    printf("undo=%s\n", names.c_str());
    return 0;
}

}  // namespace

static int Main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    Arguments a;
    if (!Parse(argc - 2, argv + 2, a))
        return Usage();
    std::string command = argv[1];
    if (command == "read")
        return ReadCommand(a);
    if (command == "write")
        return WriteCommand(a);
    if (command == "edit")
        return EditCommand(a);
    return Usage();
}

int main(int argc, char** argv)
{
    if (HelpRequested(argc, argv))
        return ShowToolHelp("spxpal", Usage);
    if (argc < 2)
        return Usage();
    BindApplicationServices();
    g_MessageBoxAnswerer = &PrintBox;
    PrepareDocumentEngine();
    if (ServeRequested(argc, argv))
        return ServeToolCommands("spxpal", Main);
    return Main(argc, argv);
}
