// Writing and reading animation-data files. Reading first lays the file's
// tokens out again (comments dropped, pieces of a continued item joined),
// then walks it block by block: the first block that is the settings
// block sets the animation, every block after it is a key. Braces inside quoted
// texts (a comment holding "}") neither open nor close a block.
#include "files/AnimationData.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "document/Animation.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/entry/EntryReader.h"
#include "foundation/EntryTokens.h"
#include "files/entry/EntryWriter.h"
#include "files/entry/ParameterFile.h"
#include "files/entry/TextWriter.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "foundation/Progress.h"


namespace {

const char kHeader[] = "AnimDataSpecification";

// The number and text items of the block, in file order.
enum ItemKind { ITEM_NUMBER, ITEM_NAME, ITEM_TEXT };
struct Item {
    const char* key;
    ItemKind kind;
    size_t offset;
    size_t size;
};

#define ANIM_NUMBER(field) {#field, ITEM_NUMBER, offsetof(Animation, field), sizeof(int32_t)}
#define ANIM_TEXT(field) {#field, ITEM_TEXT, offsetof(Animation, field), sizeof(((Animation*)0)->field)}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
const Item kItems[] = {
    ANIM_NUMBER(Width), ANIM_NUMBER(Height), {"AnimName", ITEM_NAME, offsetof(Animation, AnimName), Animation::NAME_SIZE},
    ANIM_NUMBER(Planes), ANIM_NUMBER(Interpolation), ANIM_NUMBER(Dimension), ANIM_NUMBER(Startframe), ANIM_NUMBER(Endframe),
    ANIM_TEXT(Author), ANIM_TEXT(Address), ANIM_TEXT(Date), ANIM_TEXT(Comment), ANIM_TEXT(Copyright), ANIM_TEXT(Suggestion),
    ANIM_NUMBER(Savemode), ANIM_NUMBER(FPS),
};
#pragma GCC diagnostic pop
#undef ANIM_NUMBER
#undef ANIM_TEXT

char* Field(Animation* a, const Item& item)
{
    return reinterpret_cast<char*>(a) + item.offset;
}

const char* Field(const Animation* a, const Item& item)
{
    return reinterpret_cast<const char*>(a) + item.offset;
}

// Step 3 of reading: tokens of every line, comments dropped, a token that
// ends in '\' joined to the next without a blank.
std::string LayOutTokens(const std::string& file)
{
    std::string out;
    std::vector<char> token(TOKEN_CAPACITY + 1);
    size_t start = 0;
    while (start < file.size()) {
        size_t end = file.find('\n', start);
        if (end == std::string::npos)
            end = file.size();
        std::string line = file.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        char* whole = nullptr;
        bool continued = false;
        for (int pos = 0; (pos = NextWholeToken(line.c_str(), &whole, pos)) >= 0;) {
            std::string t = whole ? whole : "";
            free(whole);
            whole = nullptr;
            if (!t.empty() && t[0] == ';')
                break;
            continued = !t.empty() && t.back() == '\\';
            if (continued) {
                t.pop_back();
                out += t;
            } else {
                out += t;
                out += ' ';
            }
        }
        // An item cut at the line's end goes on with the next line's first
        // token: no line break between the pieces.
        if (!continued)
            out += '\n';
    }
    return out;
}

// The display name: the part after the last '\' or ':', each run of
// letters with a capital first letter.
std::string DisplayName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == ':')
            name = p + 1;
    std::string out(name);
    bool inWord = false;
    for (char& c : out) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter)
            c = inWord ? (char)tolower(c) : (char)toupper(c);
        inWord = letter;
    }
    return out;
}

// The value of an item: quotes taken off.
std::string Unquote(const char* value)
{
    std::string v(value);
    if (!v.empty() && v[0] == '"') {
        size_t close = v.find('"', 1);
        return v.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return v;
}

// The position after "AnimDataSpecification {" at the start of text
// (blanks skipped), or -1 when the text does not begin a settings block.
int AfterSettingsHead(const char* text)
{
    char token[TOKEN_CAPACITY + 1];
    int pos = NextToken(text, token, 0);
    if (pos < 0 || _stricmp(token, kHeader) != 0)
        return -1;
    pos = NextToken(text, token, pos);
    return pos < 0 || strcmp(token, "{") != 0 ? -1 : pos;
}

// The '}' that ends the settings block at the start of text: its first
// token that is a '}' alone, as the settings reader ends at it. A name
// such as AnimName=a}b holds a brace of its own; ended there, the block
// lost the rest of the name and every item after it without a word. Null
// when text begins no settings block, or the next block opens first (a
// block closed as "Height=48}").
const char* SettingsBlockEnd(const char* text)
{
    int pos = AfterSettingsHead(text);
    if (pos < 0)
        return nullptr;
    std::string token;
    while ((pos = NextWholeToken(text, token, pos)) >= 0) {
        if (token == "}")
            return text + pos - 1;
        if (FindUnquoted(token.c_str(), '{'))
            return nullptr;
    }
    return nullptr;
}

// Calls visit(block, position of its '}') for every block of the laid-out
// text as the reader walks it, while visit returns true. A block runs from
// the end of the one before to its own '}': only the block is copied (a
// copy of all the rest for every key made reading a long animation
// quadratic in its length).
template <class Visit>
void ForEachBlock(const std::string& text, Visit&& visit)
{
    size_t position = 0;
    for (;;) {
        const char* start = text.c_str() + position;
        const char* open = FindUnquoted(start, '{');
        const char* close = open ? FindUnquoted(open, '}') : nullptr;
        if (const char* end = close ? SettingsBlockEnd(start) : nullptr)
            close = end;
        if (!close)
            return;
        size_t closeAt = close - text.c_str();
        if (!visit(text.substr(position, closeAt + 1 - position), closeAt))
            return;
        position = closeAt + 1;
    }
}

// The fractals the keys of the laid-out text would make, counted up to one
// beyond the most an animation may make.
int FractalsOfFile(const std::string& text)
{
    int count = 0;
    bool specified = false;
    ForEachBlock(text, [&](const std::string& block, size_t) {
        if (!specified) {
            specified = AfterSettingsHead(block.c_str()) >= 0;
            return true;
        }
        std::vector<char> copy(block.begin(), block.end());
        copy.push_back(0);
        count += FractalsOfEntry(copy.data());
        return count <= MAX_ANIMATION_FRACTALS;
    });
    return count;
}

void WriteAnimDataBlock(const Animation* animation, FILE* file)
{
    fputs("AnimDataSpecification { ; AnimData-file created by Spiralix\n", file);
    TextWriter writer(file);
    for (const Item& item : kItems) {
        std::string text = item.key;
        const char* field = Field(animation, item);
        char number[20];
        switch (item.kind) {
        case ITEM_NUMBER:
            snprintf(number, sizeof number, "%d", *reinterpret_cast<const int32_t*>(field));
            text += "=";
            text += number;
            break;
        case ITEM_NAME:
            // One word as it always was; a name with blanks or braces is
            // quoted so that it reads back whole.
            text += strpbrk(field, " {}") ? "=\"" + std::string(field) + "\"" : "=" + std::string(field);
            break;
        case ITEM_TEXT:
            text += "=\"" + std::string(field) + "\"";
            break;
        }
        writer.WriteItem(text);
    }
    fputs("\n}\n\n", file);
}

}  // namespace

bool WriteAnimDataFile(const Animation* animation, const char* path)
{
    FILE* file = animation ? OpenReplacement(path, "w") : nullptr;
    if (!file)
        return false;
    WriteAnimDataBlock(animation, file);
    return FinishReplacement(file, path, true);
}

bool SaveAnimationDataFile(Animation* animation, const char* path)
{
    if (animation && FractalsOfAnimation(animation->keys) > MAX_ANIMATION_FRACTALS) {
        AddFileWarning(AnimationLimitMessage(std::string("The animation ") + animation->AnimName,
                                             ("it is not saved to " + std::string(path)).c_str())
                           .c_str());
        return false;
    }
    FILE* file = animation ? OpenReplacement(path, "w") : nullptr;
    if (!file)
        return false;
    WriteAnimDataBlock(animation, file);
    int number = 1;
    for (ListNode* n = FirstKey(animation->keys); n; n = ListNode::NextNonLayer(n), number++) {
        Fractal* key = static_cast<Fractal*>(n);
        char original[ListNode::NODE_NAME_SIZE];
        lstrcpynA(original, key->name, sizeof original);
        char numbered[ListNode::NODE_NAME_SIZE];
        snprintf(numbered, sizeof numbered, "$%d$%s", number, original);
        key->SetName(numbered);
        WriteParameterEntry(file, key, nullptr, nullptr, true, true, -1, 0, true);
        fputs("\n\n\n", file);
        key->SetName(original);
    }
    return FinishReplacement(file, path, true);
}

int ReadAnimDataSpecification(Animation* animation, const char* text)
{
    char token[TOKEN_CAPACITY + 1];
    int pos = AfterSettingsHead(text);
    if (pos < 0)
        return 0;
    animation->Reset();
    while ((pos = NextToken(text, token, pos)) >= 0) {
        if (strcmp(token, "}") == 0)
            break;
        char* equals = strchr(token, '=');
        if (!equals)
            continue;
        *equals = 0;
        const char* value = equals + 1;
        for (const Item& item : kItems) {
            if (_stricmp(token, item.key) != 0)
                continue;
            char* field = Field(animation, item);
            if (item.kind == ITEM_NUMBER) {
                long number = 0;
                sscanf(value, "%ld", &number);
                *reinterpret_cast<int32_t*>(field) = (int32_t)number;
            } else if (item.kind == ITEM_NAME) {
                // The name becomes the file name of the frames in the
                // folder the user chooses: it may not lead out of it.
                std::string name = Unquote(value);
                std::string inside = FileNameInFolder(name.c_str());
                if (inside != name)
                    AddWarningMessage(("The animation name " + name +
                                       (inside.empty() ? " names no file: the name stays " + std::string(field)
                                                       : " leads out of its folder: it is read as " + inside))
                                          .c_str());
                if (!inside.empty())
                    lstrcpynA(field, inside.c_str(), (int)item.size);
            } else {
                lstrcpynA(field, Unquote(value).c_str(), (int)item.size);
            }
        }
    }
    return 1;
}

int LoadAnimDataFile(const char* directory, const char* fileName, FractalFolder* folder)
{
    std::string path;
    if (directory && *directory && fileName && *fileName)
        path = std::string(directory) + "\\" + fileName;
    else
        path = directory && *directory ? directory : fileName ? fileName : "";
    std::string file;
    if (!folder || path.empty() || !ReadWholeFile(path.c_str(), file) || file.empty())
        return 0;
    g_Progress.text(("Loading animation data " + DisplayName(path.c_str())).c_str());
    std::string text = LayOutTokens(file);
    if (FractalsOfFile(text) > MAX_ANIMATION_FRACTALS) {
        AddFileWarning(AnimationLimitMessage("The animation file " + path, "it is not read").c_str());
        return 0;
    }
    bool specified = false;
    int read = 0;
    ForEachBlock(text, [&](const std::string& block, size_t closeAt) {
        if (WorkerCancelState != 0)
            return false;
        g_Progress.step((double)closeAt / text.size());
        if (!specified) {
            specified = ReadAnimDataSpecification(folder, block.c_str()) == 1;
            return true;
        }
        Fractal* key = new Fractal();
        key->folder = folder;
        folder->fractals.Append(key);
        std::vector<char> copy(block.begin(), block.end());
        copy.push_back(0);
        char folderName[ListNode::NODE_NAME_SIZE] = "";
        if (!ReadParameterEntry(key, copy.data(), folderName, false, -1, 0)) {
            folder->fractals.Remove(key);
            key->folder = nullptr;
            delete key;
        } else {
            if (folderName[0])
                key->kind = NODE_KIND_LAYER;
            read++;
        }
        return true;
    });
    for (ListNode* n = folder->fractals.GetHead(); n; n = n->next) {
        if (n->kind == NODE_KIND_LAYER || n->name[0] != '$')
            continue;
        const char* second = strchr(n->name + 1, '$');
        if (second) {
            char rest[ListNode::NODE_NAME_SIZE];
            lstrcpynA(rest, second + 1, sizeof rest);
            n->SetName(rest);
        }
    }
    return read;
}
