// Fonts and text measuring.
#include "ui/Font.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <commdlg.h>

#include "ui/FrameWindow.h"
#include "ui/MessageBox.h"
#include "ui/Toolkit.h"

namespace {

// Builds GDI fonts and keeps their pixel metrics, so that texts can be measured without a device
// context. Create and Choose make a font handle, select it into the main frame's device context
// and let Measure fill the width table; MeasureTextWith and ShortenTextWith then just add up table
// entries. CreateToolkitFonts fills the toolkit's font slots and FontOfKind picks from them; while
// a slot is NULL, texts measure as 0.
HWND MainFrameWindow()
{
    return g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
}

int PointsToHeight(int points, HDC dc)
{
    // The negative sign asks GDI for a character height instead of a cell height. A point is 1/72
    // inch: 10 points at 96 pixels per inch are 13.33, rounded to 13, so the result is -13.
    return -(int)floor(points * GetDeviceCaps(dc, LOGPIXELSY) / 72.0 + 0.5);
}

}  // namespace

PFont::PFont()
    : bold(0), italic(0), pointSize(0), hFont(NULL), charHeight(0), averageCharWidth(0),
      maxCharWidth(0)
{
    faceName[0] = '\0';
    memset(charWidths, 0, sizeof(charWidths));
    HWND frame = MainFrameWindow();
    HDC dc = GetDC(frame);
    Measure(dc);
    ReleaseDC(frame, dc);
}

PFont::~PFont()
{
    if (hFont != NULL)
        DeleteObject(hFont);
    hFont = NULL;
    charHeight = averageCharWidth = maxCharWidth = 0;
}

// Reads whatever font dc has selected, so a caller selects its font first. When the text metrics
// cannot be read, the three general values stay as they were.
void PFont::Measure(HDC dc)
{
    TEXTMETRICA metrics;
    if (GetTextMetricsA(dc, &metrics)) {
        charHeight = (float)metrics.tmHeight;
        averageCharWidth = (float)(metrics.tmAveCharWidth + 1);
        maxCharWidth = (float)metrics.tmMaxCharWidth;
    }
    // Each byte value is measured alone, so sums of these widths hold no kerning.
    for (int c = 0; c < 256; ++c) {
        char one = (char)c;
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, &one, 1, &size);
        charWidths[c] = (float)size.cx;
    }
}

void PFont::Create(const char* face, int points, int isBold, int isItalic)
{
    HWND frame = MainFrameWindow();
    HDC dc = GetDC(frame);
    LOGFONTA font;
    memset(&font, 0, sizeof(font));
    font.lfHeight = PointsToHeight(points, dc);
    font.lfWeight = isBold ? 700 : 400;
    font.lfItalic = isItalic ? 0xFF : 0;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfClipPrecision = CLIP_STROKE_PRECIS;
    font.lfQuality = DRAFT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH;
    lstrcpynA(font.lfFaceName, face ? face : "", LF_FACESIZE);

    lstrcpynA(faceName, face ? face : "", sizeof(faceName));
    bold = isBold;
    italic = isItalic;
    pointSize = points;
    HFONT created = CreateFontIndirectA(&font);
    // The old handle is deleted only once its successor exists; if creation fails, the old one
    // stays and is measured again.
    if (created != NULL) {
        if (hFont != NULL)
            DeleteObject(hFont);
        hFont = created;
    }
    HGDIOBJ previous = hFont != NULL ? SelectObject(dc, hFont) : NULL;
    Measure(dc);
    // The former font goes back in, because hFont must not be selected in a device context when it
    // is deleted later.
    if (previous != NULL)
        SelectObject(dc, previous);
    ReleaseDC(frame, dc);
}

bool PFont::Choose()
{
    HDC screen = GetDC(NULL);
    int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(NULL, screen);

    // The dialog edits this local description, filled from the current fields; the object itself
    // changes only after the user confirms.
    LOGFONTA font;
    memset(&font, 0, sizeof(font));
    font.lfHeight = -(int)floor(pointSize * pixelsPerInch / 72.0 + 0.5);
    font.lfWeight = bold ? 700 : 400;
    font.lfItalic = italic ? 0xFF : 0;
    lstrcpynA(font.lfFaceName, faceName, LF_FACESIZE);

    CHOOSEFONTA choose;
    memset(&choose, 0, sizeof(choose));
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = MainFrameWindow();
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    choose.nFontType = SCREEN_FONTTYPE;
    if (!RunFontDialog(&choose))
        return false;

    HFONT created = CreateFontIndirectA(&font);
    if (created != NULL) {
        if (hFont != NULL)
            DeleteObject(hFont);
        hFont = created;
    }
    HWND frame = MainFrameWindow();
    HDC dc = GetDC(frame);
    HGDIOBJ previous = hFont != NULL ? SelectObject(dc, hFont) : NULL;
    Measure(dc);
    if (previous != NULL)
        SelectObject(dc, previous);
    ReleaseDC(frame, dc);
    // The weight shrinks to a flag here: 700 counts as bold, 600 does not.
    bold = font.lfWeight > 600;
    italic = (unsigned char)font.lfItalic > 128;
    lstrcpynA(faceName, font.lfFaceName, sizeof(faceName));
    // Inverse of the height formula: at 96 pixels per inch a height of -13 gives 9.75, rounded to
    // 10 points.
    pointSize = (int)floor(abs(font.lfHeight) * 72.0 / pixelsPerInch + 0.5);
    return true;
}

PFont* FontOfKind(int fontKind)
{
    if (fontKind == 1)
        return g_Toolkit.fonts[FONT_GUI];
    if (fontKind == 2)
        return g_Toolkit.fonts[FONT_BOLD_GUI];
    return g_Toolkit.fonts[FONT_SMALL];
}

int MeasureTextWith(const PFont* font, const char* text)
{
    if (font == NULL || text == NULL)
        return 0;
    float width = 0;
    // Read as unsigned, bytes above 127 index the upper half of the table instead of a negative
    // position.
    for (const unsigned char* c = (const unsigned char*)text; *c; ++c)
        if (*c != '&' && *c != '_')
            width += font->charWidths[*c];
    return (int)width;
}

int MeasureText(const char* text, int fontKind)
{
    return MeasureTextWith(FontOfKind(fontKind), text);
}

float ShortenTextWith(const PFont* font, char* text, int maxWidth)
{
    if (font == NULL || text == NULL)
        return 0;
    if (maxWidth < 0)
        maxWidth = 0;
    const float ellipsis = 3 * font->charWidths[(unsigned char)'.'];
    size_t length = strlen(text);
    float width = 0;
    for (size_t i = 0; i < length; ++i)
        width += font->charWidths[(unsigned char)text[i]];
    if (width <= maxWidth)
        return width;
    // Characters come off the end until the rest and the dots fit. With maxWidth 50, dots of 4 and
    // ten characters of 8, the width falls from 80 to 32 (the limit is 38), four characters stay
    // and 44 is returned. If even the dots are too wide, they alone remain.
    while (width > maxWidth - ellipsis && length > 0) {
        --length;
        width -= font->charWidths[(unsigned char)text[length]];
    }
    memcpy(text + length, "...", 4);
    return width + ellipsis;
}

float ShortenText(char* text, int fontKind, int maxWidth)
{
    return ShortenTextWith(FontOfKind(fontKind), text, maxWidth);
}

void CreateToolkitFonts(const char* guiFace, int guiPoints)
{
    struct Spec {
        int slot;
        const char* face;
        int points;
        int bold;
    } specs[] = {
        {FONT_SMALL, guiFace, guiPoints - 1, 0},
        {FONT_GUI, guiFace, guiPoints, 0},
        {FONT_SANS9, "MS Sans Serif", 9, 0},
        {FONT_BOLD_GUI, guiFace, guiPoints, 1},
    };
    for (const Spec& spec : specs) {
        PFont* font = new PFont;
        font->Create(spec.face, spec.points, spec.bold, 0);
        // The new font is finished before the slot's former one goes; pointers to the former one
        // are invalid from here on.
        delete g_Toolkit.fonts[spec.slot];
        g_Toolkit.fonts[spec.slot] = font;
    }
}
