// The one check every tool makes before it writes a file it may also have
// read: an output that names an input (in any spelling: case, "./", "..",
// another link to the same file) is refused when that file holds another
// kind than the tool writes, since the write would replace what was read
// by something no reader of it takes. The same kind may be rewritten.
#pragma once

#include <initializer_list>

// What a file on disk holds, or what a tool writes (the last rows before
// FK_TEXT are never found on disk: a tool's dumps and scenes are never
// what it reads).
#define TOOL_FILE_KINDS(X)                                   \
    X(FK_NOTHING, "nothing")                                 \
    X(FK_PARAMETERS, "a parameter file")                     \
    X(FK_ANIMATION, "an animation file")                     \
    X(FK_GRADIENT, "a gradient file")                        \
    X(FK_UF_GRADIENT, "an UltraFractal gradient file")       \
    X(FK_FRACTINT_MAP, "a Fractint palette")                 \
    X(FK_FORMULAS, "a formula file")                         \
    X(FK_IFS, "an IFS formula file")                         \
    X(FK_LSYSTEM, "an L-system formula file")                \
    X(FK_PNG, "a PNG picture")                               \
    X(FK_JPEG, "a JPEG picture")                             \
    X(FK_BMP, "a BMP picture")                               \
    X(FK_GIF, "a GIF picture")                               \
    X(FK_PPM, "a PPM picture")                               \
    X(FK_AVI, "an AVI video")                                \
    X(FK_ZIP, "a ZIP archive")                               \
    X(FK_DUMP, "a dump")                                     \
    X(FK_SCENE, "a 3D scene")                                \
    X(FK_RICH_TEXT, "rich text")                             \
    X(FK_TEXT, "text")                                       \
    X(FK_BYTES, "other bytes")

enum ToolFileKind {
#define KIND_ID(id, words) id,
    TOOL_FILE_KINDS(KIND_ID)
#undef KIND_ID
};

// The kind of the file at path as the program would take it: by its
// signature (pictures, videos, archives), an AnimDataSpecification block
// (animation), gradient text's "version=" start, else by its name as the
// program's load command goes (".map", ".ugr", ".frm", ".ifs", ".l") and
// otherwise a parameter file. FK_NOTHING when it is missing or empty.
ToolFileKind KindOfFile(const char* path);
const char* FileKindWords(ToolFileKind kind);

// Whether a and b name the same file: by the file's identity (volume and
// file index) when both can be opened, else by their full names without
// case.
bool IsSameFile(const char* a, const char* b);

// True, said on standard error as "TOOL: OUT is the input IN (KIND): WHAT
// is not written over it", when output names one of the inputs (null ones
// are passed by) and that file holds another kind than writes.
bool RefusesToWriteOverInput(const char* tool, const char* output, ToolFileKind writes,
                             std::initializer_list<const char*> inputs);

// True, said on standard error as "TOOL: IN read with errors: not written
// over", when output names the input and the input's reading refused an
// item or left part of it unread (readInPart): the file holds what the
// output would not. Elsewhere what was read may be written.
bool RefusesToWriteOverPartlyRead(const char* tool, const char* output, const char* input, bool readInPart);
