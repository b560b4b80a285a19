// spxui rtf IN OUT [--size N]: the text of IN set into a rich edit (font
// size N half points, 20 by default) as the program sets it; the RTF bytes
// it streamed into the control are written to OUT unchanged.
#include <stdio.h>
#include <string.h>

#include <string>

#include "Commands.h"
#include "WidgetHost.h"
#include "ui/FrameWindow.h"
#include "ui/widgets/RichEdit.h"
#include "tools/common/InputGuard.h"
#include "tools/common/RenderDumps.h"

int RunRtfCommand(int argc, char** argv)
{
    int size = 20;
    char end;
    if (argc == 4 && strcmp(argv[2], "--size") == 0) {
        if (sscanf(argv[3], "%d%c", &size, &end) != 1 || size <= 0)
            return WidgetFail("bad value \"%s\" for --size", argv[3]);
    } else if (argc != 2) {
        return WidgetFail("rtf needs IN and OUT");
    }
    if (RefusesToWriteOverInput("spxui rtf", argv[1], FK_RICH_TEXT, {argv[0]}))
        return 1;
    FILE* in = fopen(argv[0], "rb");
    if (in == NULL)
        return WidgetFail("cannot read %s", argv[0]);
    std::string text;
    char block[4096];
    for (size_t got; (got = fread(block, 1, sizeof block, in)) > 0;)
        text.append(block, got);
    fclose(in);

    WidgetHost host;
    if (!host.Start("spxui rtf", 400, 300, false))
        return 1;
    PRichEdit* edit = new PRichEdit(host.window, host.window->hwnd, NULL, 733, 0, 0, 400, 300, true, false);
    edit->SetText(text.c_str(), size);
    FILE* out = OpenDumpFile("spxui rtf", argv[1], "wb");
    if (out == NULL)
        return 1;
    const char* rtf = static_cast<const char*>(edit->rtf.GetData());
    fwrite(rtf, 1, strlen(rtf), out);
    if (!CloseDumpFile("spxui rtf", out, argv[1]))
        return 1;
    return 0;
}
