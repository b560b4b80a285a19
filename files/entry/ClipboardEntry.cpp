// The fractal type of a parameter entry offered on the clipboard: the
// paste commands are enabled by it, so it is settled from the entry's type
// scan alone, without reading the entry.
#include "files/entry/ClipboardEntry.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "document/DocumentHooks.h"
#include "document/FractalType.h"
#include "files/entry/CompressedBlock.h"
#include "files/entry/EntryHead.h"

int EntryTextFractalType(const char* text)
{
    if (!text)
        return -1;
    const char* open = strchr(text, '{');
    if (strlen(text) <= 40 || !open || !strchr(text, '}'))
        return -1;
    // p: the first character after the brace that is no blank, comment
    // lines skipped.
    const char* p = open + 1;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
            ++p;
        if (*p != ';')
            break;
        while (*p && *p != '\n')
            ++p;
    }
    bool compressed = p[0] == ':' && p[1] == ':';
    std::string upper(text);
    for (char& c : upper)
        c = (char)toupper((unsigned char)c);
    if (!compressed && upper.find("FRACTAL:") == std::string::npos && upper.find("TYPE=") == std::string::npos)
        return -1;
    std::string body = std::string(open);
    if (compressed) {
        char* decoded = DecodeCompressedBlock(p);
        if (!decoded)
            return -1;
        body = std::string("{\r\n") + decoded;
        free(decoded);
    }
    EntryTypeScan scan = ScanEntryType(body.c_str());
    if (scan.unknownType || scan.type == 13 || scan.type == 19 || scan.type == 20)
        return -1;
    if (scan.layered)
        return FT_LAYERED;
    // The reader turns old types and Fractint entries into escape-time fractals.
    switch (scan.type) {
    case -1: case 0: case 1: case 2: case 3: case 4: case 5: case 7: case 11: case 12: return FT_ESCAPETIME;
    default: return scan.type;
    }
}

int GetClipboardFractalType()
{
    char* text = g_ClipboardText();
    if (!text)
        return -1;
    int type = EntryTextFractalType(text);
    free(text);
    return type;
}
