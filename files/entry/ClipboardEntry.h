// The fractal type of the parameter entry on the clipboard, for the paste
// commands.
#pragma once

// The FractalType of the parameter entry in the clipboard, or -1.
int GetClipboardFractalType();
// The same for a text: -1 unless it looks like a parameter entry; the type
// comes from the entry's type scan alone (old and Fractint types count as
// escape-time).
int EntryTextFractalType(const char* text);
