// spxui preview IMAGE [--area WxH] [--ppm OUT]: the texture chooser's
// preview of the image for a preview area of W x H pixels (default
// 200x150), as the dialog shows it on a selection. Prints
// "preview=WxH at=X,Y" (the preview's size and its place in the pane) and
// the three texts as "width=TEXT", "height=TEXT", "size=TEXT"; --ppm
// writes the preview's pixels as a binary PPM. Exit 1 when nothing could
// be previewed, 2 for bad arguments.
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "Commands.h"
#include "ui/ImagePreviewDialog.h"
#include "tools/common/InputGuard.h"
#include "tools/common/RenderDumps.h"

int RunPreviewCommand(int argc, char** argv)
{
    const char* usage = "spxui preview IMAGE [--area WxH] [--ppm OUT]";
    const char *image = nullptr, *ppm = nullptr;
    int width = 200, height = 150;
    for (int i = 0; i < argc; i++) {
        if (strcmp(argv[i], "--area") == 0 && i + 1 < argc) {
            if (sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 || width > 4000 ||
                height > 4000) {
                fprintf(stderr, "spxui: bad area %s\nusage: %s\n", argv[i], usage);
                return 2;
            }
        } else if (strcmp(argv[i], "--ppm") == 0 && i + 1 < argc) {
            ppm = argv[++i];
        } else if (!image && argv[i][0] != '-') {
            image = argv[i];
        } else {
            fprintf(stderr, "usage: %s\n", usage);
            return 2;
        }
    }
    if (!image) {
        fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    if (RefusesToWriteOverInput("spxui", ppm, FK_PPM, {image}))
        return 1;
    ImagePreviewDialog preview;
    preview.SetArea(width, height);
    preview.LoadPreview(NULL, image);
    if (preview.previewWidth <= 0 || preview.previewHeight <= 0) {
        fprintf(stderr, "spxui: no preview of %s\n", image);
        return 1;
    }
    POINT at = preview.PreviewPlace();
    printf("preview=%dx%d at=%ld,%ld\nwidth=%s\nheight=%s\nsize=%s\n", preview.previewWidth, preview.previewHeight,
           at.x, at.y, preview.shownTexts[0].c_str(), preview.shownTexts[1].c_str(), preview.shownTexts[2].c_str());
    if (ppm) {
        FILE* out = OpenDumpFile("spxui", ppm, "wb");
        if (!out)
            return 1;
        fprintf(out, "P6\n%d %d\n255\n", preview.previewWidth, preview.previewHeight);
        for (int y = 0; y < preview.previewHeight; y++)
            for (int x = 0; x < preview.previewWidth; x++) {
                const unsigned char* p = preview.PixelAt(x, y);
                unsigned char rgb[3] = {p[2], p[1], p[0]};
                fwrite(rgb, 1, 3, out);
            }
        if (!CloseDumpFile("spxui", out, ppm))
            return 1;
    }
    return 0;
}
