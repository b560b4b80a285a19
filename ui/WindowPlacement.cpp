// Window placement: the 24 descriptors, their one-time load and the
// write-through setters.
#include "ui/WindowPlacement.h"

#include <stdio.h>
#include <string.h>

#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"

namespace {

// Half of what the full-screen client area leaves beside 450 pixels: a width of 1280 gives (1280 -
// 450) / 2 = 415. A width below 450 gives a negative position.
int TipX() { return (GetSystemMetrics(SM_CXFULLSCREEN) - 450) / 2; }
int TipY() { return (GetSystemMetrics(SM_CYFULLSCREEN) - 400) / 2; }

// One constructor call per row of the included table, with thickFrame 1 for each. The objects are
// built during static initialisation, so the constructor only stores defaults; the font and the
// registry wait for Load.
WindowDescriptor g_Descriptors[] = {
#define WINDOW_DESCRIPTOR(name, minHeight, x, y, w, h, opened, attached, dockable, minimized) \
    WindowDescriptor(name, minHeight, 1, x, y, w, h, opened, attached, dockable, minimized),
#include "ui/WindowDescriptors.h"
#undef WINDOW_DESCRIPTOR
};

// WindowDescriptorAt checks its index against the constant, not the array, so the two must agree
// or an index could run past the end.
static_assert(sizeof(g_Descriptors) / sizeof(g_Descriptors[0]) == WINDOW_DESCRIPTOR_COUNT,
              "one descriptor per window name");

// A non-zero answer from the handler means no usable value, and the fallback stands. The cast back
// to int keeps negative positions: -5 is stored as 0xFFFFFFFB and read as -5.
int ReadValue(const char* key, const char* valueName, int fallback)
{
    DWORD value = 0;
    if (g_UiHandlers.GetRegistryDword(key, valueName, &value) != 0)
        return fallback;
    return (int)value;
}

}  // namespace

bool HasDockContainer()
{
    return g_DockContainer != NULL;
}

int DecodeWindowSize(int encoded, float fontUnit)
{
    // FontUnits sets the top bit, so a size with a clear upper half is already plain pixels.
    // FontUnits(10, 20) is 0x80000A14; with a font unit of 7.8 it gives 10 + 20 * 7 = 150, the
    // unit being truncated before it is multiplied.
    if (((unsigned)encoded & 0xFFFF0000u) == 0)
        return encoded;
    int pixels = (int)(((unsigned)encoded >> 8) & 0xFFFF);
    int units = (int)((unsigned)encoded & 0xFF);
    return pixels + units * (int)fontUnit;
}

WindowDescriptor::WindowDescriptor(const char* windowName, int minimumHeight, int thick, int x,
                                   int y, int width, int height, int opened, int attached,
                                   int canDock, int minimized)
    : name(windowName),
      minHeight(minimumHeight),
      thickFrame((unsigned char)thick),
      dockable((unsigned char)canDock),
      definition(NULL),
      controlTable(NULL),
      loaded(false),
      isOpened(opened != 0),
      isMinimized(minimized != 0),
      isAttached(attached != 0),
      X(x),
      Y(y),
      Width(width),
      Height(height)
{
    snprintf(key, sizeof(key), "Windows\\%s", name);
}

// The defaults are decoded first because they are the fallbacks of the reads below; stored sizes
// are taken as they are, in pixels. Without a font the units count as 0 and Save would keep that
// smaller size, so the first load belongs after the GUI font exists.
void WindowDescriptor::Load()
{
    if (loaded)
        return;
    PFont* font = GuiFont();
    Width = DecodeWindowSize(Width, font != NULL ? font->averageCharWidth : 0);
    Height = DecodeWindowSize(Height, font != NULL ? font->charHeight : 0);
    X = ReadValue(key, "X", X);
    Y = ReadValue(key, "Y", Y);
    Width = ReadValue(key, "Width", Width);
    Height = ReadValue(key, "Height", Height);
    isOpened = ReadValue(key, "isOpened", isOpened) != 0;
    isMinimized = ReadValue(key, "isMinimized", isMinimized) != 0;
    isAttached = ReadValue(key, "isAttached", isAttached) != 0;
    // Overrides even a stored value, and the Save below writes the cleared flag back.
    if (!HasDockContainer())
        isAttached = false;
    Save();
    loaded = true;
}

void WindowDescriptor::Write(const char* valueName, DWORD value)
{
    g_UiHandlers.SetRegistryDword(key, valueName, value);
}

void WindowDescriptor::Save()
{
    Write("isOpened", isOpened);
    Write("isMinimized", isMinimized);
    Write("isAttached", isAttached);
    Write("X", X);
    Write("Y", Y);
    Write("Width", Width);
    Write("Height", Height);
}

// The getters load first, so callers do not see a size still in font units.
bool WindowDescriptor::IsOpened() { Load(); return isOpened; }
bool WindowDescriptor::IsMinimized() { Load(); return isMinimized; }
bool WindowDescriptor::IsAttached() { Load(); return isAttached; }
int WindowDescriptor::GetX() { Load(); return X; }
int WindowDescriptor::GetY() { Load(); return Y; }
int WindowDescriptor::GetWidth() { Load(); return Width; }
int WindowDescriptor::GetHeight() { Load(); return Height; }

// Booleans are taken from the low byte of the argument.
void WindowDescriptor::SetOpened(int value) { isOpened = (value & 0xFF) != 0; Write("isOpened", isOpened); }
void WindowDescriptor::SetMinimized(int value) { isMinimized = (value & 0xFF) != 0; Write("isMinimized", isMinimized); }
void WindowDescriptor::SetAttached(int value) { isAttached = (value & 0xFF) != 0; Write("isAttached", isAttached); }
// The setters do not load. A value set before the first Load is already in the registry, where
// Load reads it back in place of the default.
void WindowDescriptor::SetX(int value) { X = value; Write("X", value); }
void WindowDescriptor::SetY(int value) { Y = value; Write("Y", value); }
void WindowDescriptor::SetWidth(int value) { Width = value; Write("Width", value); }
void WindowDescriptor::SetHeight(int value) { Height = value; Write("Height", value); }

WindowDescriptor* WindowDescriptorAt(int index)
{
    if (index < 0 || index >= WINDOW_DESCRIPTOR_COUNT)
        return NULL;
    return &g_Descriptors[index];
}

// The comparison is exact, including case; an unknown name gives null.
WindowDescriptor* FindWindowDescriptor(const char* name)
{
    for (WindowDescriptor& descriptor : g_Descriptors)
        if (strcmp(descriptor.name, name) == 0)
            return &descriptor;
    return NULL;
}
