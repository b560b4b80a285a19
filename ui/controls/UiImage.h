// Interface pictures: the PNG files of the "UserInterface" folder beside
// the program, listed by id in one table. Each file is read once for the
// whole run; a UiImage composes it into the normal, hover and disabled
// looks of a button or a list row, remade only for a new size.
#pragma once

#include <windows.h>

#include "ui/Object.h"

// The table of pictures: id and file name.
#define UI_IMAGES(X)                   \
    X(6001, "trafo_add.png")           \
    X(6002, "trafo_del.png")           \
    X(6003, "trafo_up.png")            \
    X(6004, "trafo_down.png")          \
    X(6005, "copy_template.png")       \
    X(6006, "reset_credits.png")       \
    X(6007, "layerup.png")             \
    X(6008, "layerdown.png")           \
    X(6009, "layeradd.png")            \
    X(6010, "layerdel.png")            \
    X(6011, "layerclone.png")          \
    X(6012, "texture_select.png")      \
    X(6013, "new.png")                 \
    X(6014, "trash.png")               \
    X(6015, "open.png")                \
    X(6016, "copy.png")                \
    X(6017, "help.png")                \
    X(6018, "select_formula.png")      \
    X(6019, "clear_formula.png")       \
    X(6035, "move_up.png")             \
    X(6036, "move_down.png")           \
    X(6020, "lupe.png")                \
    X(6021, "job_running.png")         \
    X(6022, "job_paused.png")          \
    X(6023, "job_stopped.png")         \
    X(6024, "btn_start.png")           \
    X(6025, "btn_pause.png")           \
    X(6026, "btn_stopped.png")         \
    X(6028, "btn_addjob.png")          \
    X(6029, "btn_deljob.png")          \
    X(6030, "btn_included.png")        \
    X(6031, "btn_excluded.png")        \
    X(6034, "btn_options.png")         \
    X(6037, "expanded.png")            \
    X(6038, "collapsed.png")

enum {
    UI_IMAGE_JOB_RUNNING = 6021,
    UI_IMAGE_JOB_PAUSED = 6022,
    UI_IMAGE_JOB_STOPPED = 6023,
    UI_IMAGE_INCLUDED = 6030,
    UI_IMAGE_EXCLUDED = 6031,
    UI_IMAGE_EXPANDED = 6037,
    UI_IMAGE_COLLAPSED = 6038,
};

// The three looks of a picture.
enum UiImageLook { LOOK_NORMAL, LOOK_HOVER, LOOK_DISABLED };

// The picture pixel value that shows the background.
const unsigned char UI_IMAGE_CLEAR = 192;

// A bitmap that could not be made; asked again at the next size.
#define UI_IMAGE_FAILED ((HBITMAP)(LONG_PTR)-1)

class UiImage : public PObject {
public:
    // The picture of a listed id: its pixels are read from the folder on
    // first use and kept; an unlisted id or an unreadable file gives an
    // empty (0 x 0) picture that shows only the background.
    explicit UiImage(int id);
    ~UiImage() override;

    static bool Exists(int id);

    // The look composed into a w x h bitmap (w rounded up to a multiple of
    // 4), remade only when the size differs from the last one asked;
    // UI_IMAGE_FAILED when the bitmap could not be made.
    HBITMAP GetNormalBitmap(int w, int h) { return GetLook(LOOK_NORMAL, w, h); }
    HBITMAP GetHoverBitmap(int w, int h) { return GetLook(LOOK_HOVER, w, h); }
    HBITMAP GetDisabledBitmap(int w, int h) { return GetLook(LOOK_DISABLED, w, h); }
    HBITMAP GetLook(UiImageLook look, int w, int h);

    const unsigned char* pixels;  // RGB, rows top-down; shared with the table
    int width, height;
    int id;
    HBITMAP bitmaps[3];           // by UiImageLook; null: not made
    int madeWidth[3], madeHeight[3];
};

// The folder the pictures are read from: the start folder's
// "UserInterface" (the executable's folder while the application has set
// none).
void InterfaceImageFolder(char* folder, int size);

// Composes picture pixels (width x height RGB) into a w x h 24-bit
// top-down bitmap (rows of stride bytes, BGR): centred, the clear pixels
// and everything outside showing the background. The hover look moves the
// picture one pixel up and left over a grey gradient (gradient true) or
// RGB(232, 240, 248); the disabled look turns each pixel into a warm grey.
void ComposeUiImage(UiImageLook look, const unsigned char* pixels, int width, int height,
                    unsigned char* bits, int w, int h, int stride, COLORREF face, bool gradient);

// Whether the hover look fills its background with the gradient: Windows
// 98, Windows 2000 or later, on a true-colour display.
bool HoverGradientAvailable();
