// The type scan reads the same tokens as the parser later does, but only
// looks for the few keys that decide how the rest is read.
#include "files/entry/EntryHead.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "foundation/EntryTokens.h"
#include "foundation/NumberSpelling.h"
#include "files/entry/EntryFormat.h"
#include "files/entry/CompressedBlock.h"
#include "files/entry/EntryTypeNames.h"

std::string EntryNameBeforeBrace(const char* text, int brace, std::string* folder)
{
    int end = brace - 1;
    while (end >= 0 && (unsigned char)text[end] <= ' ')
        end--;
    int start = end;
    while (start > 0 && (unsigned char)text[start - 1] >= ' ')
        start--;
    std::string name = end >= 0 ? std::string(text + start, end - start + 1) : std::string();
    // A ';' outside quotes starts a comment: a comment line above an
    // unnamed entry is no name, and a comment behind a name not part of it.
    bool quoted = false;
    for (size_t i = 0; i < name.size(); i++) {
        if (name[i] == '"') {
            quoted = !quoted;
        } else if (name[i] == ';' && !quoted) {
            name.resize(i);
            break;
        }
    }
    while (!name.empty() && (unsigned char)name.back() <= ' ')
        name.pop_back();
    if (name.empty())
        return "No name";
    if (folder != nullptr && name[0] == '[') {
        size_t close = name.find("].");
        if (close != std::string::npos) {
            *folder = name.substr(1, close - 1);
            name = name.substr(close + 2);
        }
    }
    if (name.size() > 63)
        name.resize(63);
    return name;
}

namespace {

std::string Upper(const char* text, size_t limit = std::string::npos)
{
    std::string out;
    for (const char* p = text; *p != 0 && out.size() < limit; p++)
        out += (char)toupper((unsigned char)*p);
    return out;
}

}  // namespace

EntryTypeScan ScanEntryType(const char* body)
{
    EntryTypeScan scan;
    bool typeKnown = false;
    bool subtypeKnown = false;
    char token[TOKEN_CAPACITY];
    int count = 0;
    for (int start = 0, pos = NextToken(body, token, 0); pos >= 0; start = pos, pos = NextToken(body, token, pos)) {
        count++;
        if (token[0] == '}')
            break;
        // A body that kept one ':' of its mark, or none, is compressed all
        // the same: read as items, its sextet lines gave a default fractal.
        if (count == 2 && (token[0] == ':' || HoldsUnmarkedBlock(body + start))) {
            scan.compressed = true;
            scan.unmarked = strncmp(token, "::", 2) != 0;
            scan.layered = true;
            scan.type = 15;
            typeKnown = true;
            break;
        }
        std::string upper = Upper(token);
        if (upper == "FRACTAL:" && count < 3) {
            scan.layered = true;
            scan.type = 15;
            typeKnown = true;
            break;
        }
        if (upper.compare(0, 5, "RESET") == 0)
            scan.fractint = true;
        // A formula parameter named "subtype" (p_subtype=, which the old
        // types' formulas have) is no subtype of the fractal: the key
        // counts where no name character stands before it.
        size_t sub = upper.find("SUBTYPE=");
        bool partOfName = sub != std::string::npos && sub > 0 &&
                          (isalnum((unsigned char)upper[sub - 1]) || upper[sub - 1] == '_');
        if (sub != std::string::npos && !partOfName) {
            // Only a whole number is a subtype: the item's own reading says
            // any other text.
            int value = 0;
            if (ReadIntText(upper.c_str() + sub + 8, &value) == NUMBER_READ &&
                UnholdableNumber(upper.c_str() + sub + 8) == nullptr) {
                scan.subtype = value;
                subtypeKnown = true;
            }
        }
        if (upper.find("FORMULAFILE=") != std::string::npos && upper.size() > 12)
            scan.formulaFile = upper.substr(12, 63);
        if (upper.find("FORMULANAME=") != std::string::npos && upper.size() > 12)
            scan.formulaName = upper.substr(12, 63);
        if (upper.compare(0, 5, "TYPE=") == 0) {
            if (typeKnown)
                break;
            scan.typeName = upper.substr(5);
            int type = FindEntryType(scan.typeName.c_str());
            if (type >= 0) {
                scan.type = type;
                typeKnown = true;
            } else if (IsFractintType(scan.typeName.c_str())) {
                scan.fractint = true;
                typeKnown = true;
            } else {
                scan.unknownType = true;
                return scan;
            }
        }
    }
    // Fractint's types the program draws itself stay its own; the others
    // read into escape-time fractals with the built-in Fractint formulas.
    int own = scan.fractint ? FindEntryType(scan.typeName.c_str()) : -1;
    bool ownType = own == 5 || own == 6 || own == 7 || own == 9 || own == 10;
    if (scan.fractint && !ownType) {
        scan.type = -1;
        scan.subtype = -1;
    } else {
        if (!typeKnown)
            scan.type = 3;
        if (!subtypeKnown)
            scan.subtype = 0;
    }
    return scan;
}
