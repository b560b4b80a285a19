// spxui curve: one curve editor in a hidden tool window (shown with
// --show until it is closed), bound by its control id like the program
// binds it (425/1560 the height curve, 2001-2003 a palette channel, 2031
// the alpha channel of a new current fractal; other ids its own knots),
// driven by ACTION words. Prints the knots and the undo steps recorded.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "Commands.h"
#include "WidgetHost.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "document/colour/Palette.h"
#include "document/Parameters3D.h"
#include "ui/FrameWindow.h"
#include "ui/widgets/DisplayField.h"

namespace {

// Options are parsed first, then a tool window, a fractal and one editor are made, the editor is
// pointed at its data, and the action words drive it before the result is printed. The two
// pointers here are the state shared by these steps: the printing helpers take no arguments and
// read them directly, so both must be set before either helper runs. Binding comes before the
// option overrides, because an override writes through the pointers that binding installs.
PDisplayField* g_Editor = NULL;
Fractal* g_Fractal = NULL;

// Lists the knots in list order, without sorting. A knot that is both selected and current ends in
// "sc"; an empty list gives just "knots".
std::string KnotsLine()
{
    std::string line = "knots";
    for (ListNode* n = g_Editor->knots->GetHead(); n != NULL; n = n->next) {
        const CurveKnot* knot = AsKnot(n);
        line += " " + Number(knot->x) + ":" + Number(knot->y);
        if (knot->selected)
            line += "s";
        if (knot == g_Editor->Current())
            line += "c";
    }
    return line;
}

std::string UndoLine()
{
    std::string line = "undo=" + std::to_string(g_Fractal->undoSteps.Count());
    // Only the first name follows a blank, later ones a bar: steps A and B give "undo=2 A|B", no
    // steps "undo=0".
    const char* separator = " ";
    for (ListNode* n = g_Fractal->undoSteps.GetHead(); n != NULL; n = n->next) {
        line += separator;
        line += n->name;
        separator = "|";
    }
    return line;
}

// The editor's data by its control id, as the owner windows bind it.
void BindById(PDisplayField* editor, Fractal* fractal)
{
    // The editor gets pointers into the fractal, not copies, so edits land in the document itself
    // and the fractal must outlive the editor. An id that matches no branch, or a height curve
    // without 3D parameters, keeps what the constructor set up.
    const int id = editor->controlId;
    if (editor->IsHeightCurve() && fractal->params3D != NULL) {
        editor->knots = fractal->params3D->ControlPointList;
        editor->current = &fractal->params3D->firstSelected;
        editor->ownMode = CURVE_MODE_CUBIC;
    } else if (editor->IsPaletteChannel()) {
        Palette& palette = fractal->palette;
        // The channel picks one knot list and its selected knot, but offset, smooth and
        // dragknotmode belong to the whole palette, so --offset or --mode here changes them for
        // every channel.
        const int channel = id - PALETTE_CHANNEL_EDITOR;
        editor->knots = &palette.knots[channel];
        editor->current = &palette.selectedKnot[channel];
        editor->offset = &palette.offset;
        editor->mode = &palette.smooth;
        editor->keepOrder = &palette.dragknotmode;
        editor->wrap = true;
        // The period is one more than the highest x: the positions 0 to PALETTE_SIZE - 1 are all
        // distinct, and PALETTE_SIZE falls on 0 again.
        editor->period = PALETTE_SIZE;
        editor->SetXRange(0, PALETTE_SIZE - 1);
        editor->SetYRange(0, 255);
    } else if (id == ALPHA_CURVE_EDITOR) {
        AlphaChannel& alpha = fractal->alphaChannel;
        editor->knots = &alpha.points;
        editor->current = &alpha.selectedPoint;
        editor->offset = &alpha.offset;
        editor->mode = &alpha.smooth;
        editor->keepOrder = &alpha.dragknotmode;
        editor->wrap = true;
        editor->period = ALPHA_TABLE_SIZE;
        editor->SetXRange(0, ALPHA_TABLE_SIZE - 1);
        editor->SetYRange(0, 255);
    }
}

bool ParseKnots(const char* text, std::vector<std::pair<double, double>>* knots)
{
    std::string all = text;
    size_t start = 0;
    // The test is <= so that a trailing comma is still seen: "1:2," leaves start at 4, the text's
    // size, and the empty item read there is refused.
    while (start <= all.size()) {
        size_t comma = all.find(',', start);
        std::string item = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double x, y;
        char end;
        // The extra %c catches trailing characters: "1:2" converts two fields, "1:2x" three, which
        // fails.
        if (sscanf(item.c_str(), "%lf:%lf%c", &x, &y, &end) != 2)
            return false;
        knots->push_back({x, y});
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return !knots->empty();
}

}  // namespace

int RunCurveCommand(int argc, char** argv)
{
    int id = HEIGHT_SPLINE_EDITOR, current = 0, width = 300, height = 200, mode = -1;
    double wrapPeriod = 0, offset = 0;
    bool show = false, hasX = false, hasY = false, hasOffset = false;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::vector<std::pair<double, double>> knots;
    int i = 0;
    // Stops at the first action word; i then marks where RunActions begins reading.
    for (; i < argc && !IsActionWord(argv[i]); i++) {
        const char* option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : NULL;
        if (strcmp(option, "--show") == 0) {
            show = true;
            continue;
        }
        if (value == NULL)
            return WidgetFail("%s needs a value", option);
        i++;
        char end;
        bool good = true;
        if (strcmp(option, "--id") == 0)
            good = sscanf(value, "%d%c", &id, &end) == 1;
        else if (strcmp(option, "--knots") == 0)
            good = ParseKnots(value, &knots);
        else if (strcmp(option, "--current") == 0)
            good = sscanf(value, "%d%c", &current, &end) == 1;
        else if (strcmp(option, "--x") == 0)
            good = hasX = ParsePair(value, &x0, &x1) && x1 > x0;
        else if (strcmp(option, "--y") == 0)
            good = hasY = ParsePair(value, &y0, &y1) && y1 > y0;
        else if (strcmp(option, "--size") == 0)
            good = ParseSize(value, &width, &height);
        else if (strcmp(option, "--wrap") == 0)
            good = sscanf(value, "%lf%c", &wrapPeriod, &end) == 1 && wrapPeriod > 0;
        else if (strcmp(option, "--offset") == 0)
            good = hasOffset = sscanf(value, "%lf%c", &offset, &end) == 1;
        else if (strcmp(option, "--mode") == 0)
            good = sscanf(value, "%d%c", &mode, &end) == 1;
        else
            return WidgetFail("unknown option %s", option);
        if (!good)
            return WidgetFail("bad value \"%s\" for %s", value, option);
    }

    WidgetHost host;
    // The editor is placed at 10,10, so the extra 20 leaves 10 on the far sides too: 300 by 200
    // asks for 320 by 220.
    if (!host.Start("spxui curve", width + 20, height + 20, show))
        return 1;
    // A new current fractal receives the undo steps.
    FractalFolder* folder = new FractalFolder();
    g_Fractal = new Fractal(FT_ESCAPETIME, 0);
    g_Fractal->SetName("Curve");
    folder->AddFractal(g_Fractal, false);
    SetCurrentFolder(folder);
    folder->currentFractal = g_Fractal;

    g_Editor = new PDisplayField(host.window, host.window->hwnd, id, 10, 10, width, height, NULL);
    BindById(g_Editor, g_Fractal);
    // The ranges given replace those set by the binding, so this has to follow BindById.
    if (hasX)
        g_Editor->SetXRange(x0, x1);
    if (hasY)
        g_Editor->SetYRange(y0, y1);
    if (wrapPeriod > 0) {
        g_Editor->wrap = true;
        g_Editor->period = (int)wrapPeriod;
    }
    if (hasOffset)
        *g_Editor->offset = offset;
    // The initial -1 means no --mode was given; the bound mode then stays.
    if (mode >= 0)
        *g_Editor->mode = mode;
    if (!knots.empty()) {
        *g_Editor->current = NULL;
        // The current pointer is cleared just before this, as it would otherwise point at a
        // deleted knot.
        g_Editor->knots->DeleteAllNodes();
        for (const auto& k : knots)
            g_Editor->knots->Append(new CurveKnot(k.first, k.second));
    }
    // The index counts from 0, so an empty list fails even with the default 0.
    if (current < 0 || current >= g_Editor->knots->Count())
        return WidgetFail("no knot %d", current);
    // Knots already in the fractal may carry selection marks; clearing them leaves the current
    // knot as the only selected one.
    for (ListNode* n = g_Editor->knots->GetHead(); n != NULL; n = n->next)
        AsKnot(n)->selected = 0;
    *g_Editor->current = AsKnot(g_Editor->knots->GetAt(current));
    (*g_Editor->current)->selected = 1;
    g_Editor->focused = true;
    InvalidateRect(g_Editor->hwnd, NULL, FALSE);

    if (!host.RunActions(g_Editor->hwnd, argc, argv, i))
        return 2;
    host.RunUntilClosed(KnotsLine);
    printf("%s\n%s\n", KnotsLine().c_str(), UndoLine().c_str());
    fflush(stdout);
    return 0;
}
