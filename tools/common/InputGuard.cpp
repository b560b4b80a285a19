// The tools' check of an output that names one of their inputs: the kind
// a file holds is found as the program's loaders find it (signatures,
// the animation's settings block, gradient text, then the name), so a
// file the tool read as something else still counts as what it is.
#include "tools/common/InputGuard.h"

#include <windows.h>
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "files/entry/EntryHead.h"
#include "files/entry/ParameterFile.h"
#include "foundation/FileUtil.h"

namespace {

// The length is passed in rather than measured, since a signature may hold zero bytes that strlen
// would stop at. The size test comes first and keeps memcmp inside a short file: "AVI " at offset
// 8 needs at least 12 bytes.
bool StartsWith(const std::string& bytes, const char* signature, size_t length, size_t at = 0)
{
    return bytes.size() >= at + length && memcmp(bytes.data() + at, signature, length) == 0;
}

// The kinds a file's first bytes tell; FK_NOTHING for none of them.
ToolFileKind KindOfSignature(const std::string& bytes)
{
    // A BMP's four reserved bytes are zeros, which no text holds (a "BM..."
    // entry name is no picture).
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8))
        return FK_PNG;
    if (StartsWith(bytes, "\xff\xd8\xff", 3))
        return FK_JPEG;
    if (StartsWith(bytes, "BM", 2) && StartsWith(bytes, "\0\0\0\0", 4, 6))
        return FK_BMP;
    if (StartsWith(bytes, "GIF8", 4))
        return FK_GIF;
    // RIFF is a container that other formats such as WAV use too, so the form type at offset 8
    // decides. The four bytes between are the chunk's size and are not looked at.
    if (StartsWith(bytes, "RIFF", 4) && StartsWith(bytes, "AVI ", 4, 8))
        return FK_AVI;
    if (StartsWith(bytes, "PK\x03\x04", 4))
        return FK_ZIP;
    // Only the P3 and P6 forms count, and white space has to follow, so a text that starts with a
    // word like "P3x" is not taken for a picture. The cast keeps isspace defined for bytes above
    // 127.
    if (bytes.size() > 3 && bytes[0] == 'P' && (bytes[1] == '3' || bytes[1] == '6') && isspace((unsigned char)bytes[2]))
        return FK_PPM;
    return FK_NOTHING;
}

bool NameEndsWith(const char* path, const char* ending)
{
    size_t length = strlen(path), size = strlen(ending);
    return length >= size && _stricmp(path + length - size, ending) == 0;
}

bool HoldsAnimationSettings(const std::string& text)
{
    EntryRange range;
    // Each search starts just behind the closing brace of the entry before, so the text from there
    // up to the next opening brace is what the entry's name is taken from.
    for (int from = 0; NextEntryRange(text.c_str(), from, &range); from = range.close + 1)
        if (_stricmp(EntryNameBeforeBrace(text.c_str() + from, range.open - from, nullptr).c_str(),
                     "AnimDataSpecification") == 0)
            return true;
    return false;
}

}  // namespace

ToolFileKind KindOfFile(const char* path)
{
    std::string bytes;
    // A file that cannot be read and an empty one give the same answer, and
    // RefusesToWriteOverInput lets both be written over because they hold nothing to lose.
    if (!ReadWholeFile(path, bytes) || bytes.empty())
        return FK_NOTHING;
    ToolFileKind kind = KindOfSignature(bytes);
    if (kind != FK_NOTHING)
        return kind;
    std::string text, problem;
    // Bytes that are neither a known signature nor readable as text still get a kind of their own.
    // It differs from FK_NOTHING, so such an input is protected from a tool that writes something
    // else.
    if (!ReadTextFile(path, text, &problem))
        return FK_BYTES;
    // The content is asked before the name: an animation saved as "x.map" is an animation here,
    // not a Fractint palette.
    if (HoldsAnimationSettings(text))
        return FK_ANIMATION;
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && _strnicmp(text.c_str() + first, "version=", 8) == 0)
        return FK_GRADIENT;
    static const struct {
        const char* ending;
        ToolFileKind kind;
    } kEndings[] = {
        {".map", FK_FRACTINT_MAP}, {".ugr", FK_UF_GRADIENT}, {".frm", FK_FORMULAS}, {".sfm", FK_FORMULAS},
        {".ifs", FK_IFS},          {".l", FK_LSYSTEM},
    };
    // No ending in the table is the tail of another one, so the order of the rows does not matter.
    // A name that matches none of them falls through to a parameter file.
    for (const auto& e : kEndings)
        if (NameEndsWith(path, e.ending))
            return e.kind;
    return FK_PARAMETERS;
}

const char* FileKindWords(ToolFileKind kind)
{
    // Built from the same list as the enum, so a kind's value is also its index here. A row added
    // to TOOL_FILE_KINDS extends both in step.
    static const char* const kWords[] = {
#define KIND_WORDS(id, words) words,
        TOOL_FILE_KINDS(KIND_WORDS)
#undef KIND_WORDS
    };
    return kWords[kind];
}

namespace {

bool IdentityOf(const char* path, BY_HANDLE_FILE_INFORMATION* info)
{
    // Access 0 asks for the file's attributes only, and sharing everything lets the open succeed
    // while another handle reads or writes the file. OPEN_EXISTING creates nothing, and the backup
    // flag lets a folder be opened as well.
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool known = GetFileInformationByHandle(file, info) != 0;
    CloseHandle(file);
    // A file system without file numbers gives zeros: the names decide.
    return known && (info->nFileIndexHigh | info->nFileIndexLow) != 0;
}

}  // namespace

bool IsSameFile(const char* a, const char* b)
{
    BY_HANDLE_FILE_INFORMATION infoA, infoB;
    // Both structures are compared only after both calls have filled them. An output that does not
    // exist yet cannot be opened, so the comparison then falls to the names.
    if (IdentityOf(a, &infoA) && IdentityOf(b, &infoB))
        return infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
               infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
    return SameFilePath(a, b);
}

bool RefusesToWriteOverInput(const char* tool, const char* output, ToolFileKind writes,
                             std::initializer_list<const char*> inputs)
{
    if (output == nullptr)
        return false;
    for (const char* input : inputs) {
        if (input == nullptr || !IsSameFile(input, output))
            continue;
        ToolFileKind holds = KindOfFile(input);
        // Rewriting a file with its own kind is allowed: a parameter file may replace a parameter
        // file, but a PNG picture may not. The kind is found only for an input that is also the
        // output, so other inputs are not read here.
        if (holds == FK_NOTHING || holds == writes)
            continue;
        fprintf(stderr, "%s: %s is the input %s (%s): %s is not written over it\n", tool, output, input,
                FileKindWords(holds), FileKindWords(writes));
        return true;
    }
    return false;
}

bool RefusesToWriteOverPartlyRead(const char* tool, const char* output, const char* input, bool readInPart)
{
    // Unlike the check above, this one does not ask for the kind: even the same kind is refused,
    // because the items the reader left out would be lost.
    if (!readInPart || output == nullptr || input == nullptr || !IsSameFile(input, output))
        return false;
    fprintf(stderr, "%s: %s read with errors: not written over\n", tool, input);
    return true;
}
