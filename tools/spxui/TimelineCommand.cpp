// spxui timeline: the Animation window's timeline (id 503) over the keys
// NAME:FRAMES of an animation folder, in a hidden tool window (shown until
// closed with --show), driven by ACTION words. Prints the scroll range
// first and every key's distance and frame position and the selected key
// last.
#include <stdio.h>
#include <string.h>

#include <string>

#include "Commands.h"
#include "WidgetHost.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "ui/FrameWindow.h"
#include "ui/controls/ComboBox.h"
#include "ui/widgets/Timeline.h"

namespace {

// Fills an animation folder with keys from the command line, shows them in a timeline and prints
// where it places them. Options are read up to the first action word, and only then is the
// timeline made, since its size and keys come from them. The action words are then played into it,
// and a shown window runs until it is closed. Timeline and folder are kept at file level because
// the functions that describe the state take no arguments.
const char* const kScales[] = {"1", "2", "4", "6", "8"};
PTimeline* g_Timeline = NULL;
FractalFolder* g_Animation = NULL;

std::string RangeLine()
{
    SCROLLINFO info = {};
    // GetScrollInfo needs the size and the mask filled in; the other fields start at zero.
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(g_Timeline->hwnd, SB_VERT, &info);
    return "range min=" + Number(info.nMin) + " max=" + Number(info.nMax) + " page=" + Number(info.nPage);
}

// Needs the timeline to exist, as it supplies the positions. The last line has no line break; the
// caller adds it. The cast holds because AddKeys puts only Fractal objects in the list.
std::string StateLines()
{
    std::string lines;
    for (ListNode* n = g_Animation->fractals.GetHead(); n != NULL; n = n->next)
        lines += std::string("key ") + n->name + " frames=" + Number(n->key) +
                 " pos=" + Number(g_Timeline->GetKeyframeOffset(static_cast<Fractal*>(n))) + "\n";
    lines += std::string("selected=") + (g_Timeline->selected != NULL ? g_Timeline->selected->name : "");
    return lines;
}

// The state on one line, fit for a window title.
std::string TitleState()
{
    std::string state = StateLines();
    for (char& c : state)
        if (c == '\n')
            c = ' ';
    return state;
}

// "a:10,b:25.5" adds key a at 10 and key b at 25.5. Keys added before a bad item stay in the
// folder.
bool AddKeys(const char* text)
{
    std::string all = text;
    // The <= lets an empty last item be seen: in "a:1," start becomes 4, the size of the text, and
    // the empty item is refused.
    for (size_t start = 0; start <= all.size();) {
        size_t comma = all.find(',', start);
        std::string item = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The last colon divides the item, so "a:b:12" is the key "a:b" with 12 frames.
        size_t colon = item.rfind(':');
        double frames;
        char end;
        if (colon == std::string::npos || colon == 0 || sscanf(item.c_str() + colon + 1, "%lf%c", &frames, &end) != 1)
            return false;
        Fractal* key = new Fractal();
        key->SetName(item.substr(0, colon).c_str());
        key->key = frames;
        key->folder = g_Animation;
        g_Animation->fractals.Append(key);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

}  // namespace

int RunTimelineCommand(int argc, char** argv)
{
    int width = 300, height = 400, scale = -1;
    bool show = false;
    // Made before the options are read, because --keys appends to it at once; a repeated --keys
    // adds more keys.
    g_Animation = new FractalFolder("", "Animation", FOLDER_ANIMATION, true, false);
    int i = 0;
    // Leaves i at the first action word, where RunActions starts; options after that are not read.
    for (; i < argc && !IsActionWord(argv[i]); i++) {
        const char* option = argv[i];
        if (strcmp(option, "--show") == 0) {
            show = true;
            continue;
        }
        if (i + 1 >= argc)
            return WidgetFail("%s needs a value", option);
        const char* value = argv[++i];
        bool good = true;
        if (strcmp(option, "--size") == 0)
            good = ParseSize(value, &width, &height);
        else if (strcmp(option, "--keys") == 0)
            good = AddKeys(value);
        else if (strcmp(option, "--scale") == 0) {
            good = false;
            for (int s = 0; s < 5; s++)
                if (strcmp(value, kScales[s]) == 0) {
                    // The index in the list is also the combo box entry: "4" gives 2. Without the
                    // option scale stays -1 and the combo box is left alone.
                    scale = s;
                    good = true;
                }
        } else
            return WidgetFail("unknown option %s", option);
        if (!good)
            return WidgetFail("bad value \"%s\" for %s", value, option);
    }
    if (g_Animation->fractals.IsEmpty())
        return WidgetFail("timeline needs --keys NAME:FRAMES,...");

    WidgetHost host;
    // The timeline sits at 10,10, so 20 more each way leaves a margin of 10 all round: 300 by 400
    // needs 320 by 420.
    if (!host.Start("spxui timeline", width + 20, height + 20, show))
        return 1;
    g_Timeline = new PTimeline(host.window, host.window->hwnd, "Timeline", 503, 502, 505, 10, 10, width, height);
    g_Timeline->SetDotPenColor(140, 140, 140);
    g_Timeline->SetFillColor1(100, 100, 100);
    g_Timeline->SetFillColor2(0, 0, 255);
    g_Timeline->SetFillColor3(255, 0, 0);
    g_Timeline->SetAnimation(&g_Animation->fractals);
    if (scale >= 0) {
        g_Timeline->combo->SetCurSel(scale);
        g_Timeline->OnScaleChanged();
    }
    // Must follow the keys and the scale and precede RangeLine, which reads the scroll bar.
    g_Timeline->UpdateScrollRange(-1);
    printf("%s\n", RangeLine().c_str());
    if (!host.RunActions(g_Timeline->hwnd, argc, argv, i))
        return 2;
    host.RunUntilClosed(TitleState);
    printf("%s\n", StateLines().c_str());
    fflush(stdout);
    return 0;
}
