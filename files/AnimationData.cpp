// Writing and reading animation-data files. Reading first lays the file's
// lines out again (comments dropped, pieces of a continued item joined),
// then finds the settings block, the first block that is one, and walks
// the keys after it as the parameter-file reader walks its entries: braces
// inside quoted texts (a comment holding "}") neither open nor close a
// block, and a quote left open ends with its line. What the reading could
// not take (a key refused, text outside the keys, NUL bytes) is said and
// makes the file one that a save never writes over.
#include "files/AnimationData.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/Animation.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/entry/ContinuedLines.h"
#include "files/entry/EntryFormat.h"
#include "files/entry/EntryHead.h"
#include "files/entry/EntryReader.h"
#include "foundation/EntryTokens.h"
#include "files/entry/EntryWriter.h"
#include "files/entry/ParameterFile.h"
#include "files/entry/TextWriter.h"
#include "files/ParameterLoad.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "foundation/Progress.h"


namespace {

const char kHeader[] = "AnimDataSpecification";

// The number and text items of the block, in file order. A number
// outside its range is one no animation can have: a frame of no pixels
// or of billions, a frame rate the Animation window cannot set.
enum ItemKind { ITEM_NUMBER, ITEM_NAME, ITEM_TEXT };
struct Item {
    const char* key;
    ItemKind kind;
    size_t offset;
    size_t size;
    int32_t low, high;
};

#define ANIM_NUMBER(field, low, high) {#field, ITEM_NUMBER, offsetof(Animation, field), sizeof(int32_t), low, high}
#define ANIM_ANY_NUMBER(field) ANIM_NUMBER(field, INT32_MIN, INT32_MAX)
#define ANIM_TEXT(field) {#field, ITEM_TEXT, offsetof(Animation, field), sizeof(((Animation*)0)->field), 0, 0}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
const Item kItems[] = {
    ANIM_NUMBER(Width, 1, LARGEST_IMAGE_SIDE), ANIM_NUMBER(Height, 1, LARGEST_IMAGE_SIDE),
    {"AnimName", ITEM_NAME, offsetof(Animation, AnimName), Animation::NAME_SIZE, 0, 0},
    ANIM_ANY_NUMBER(Planes), ANIM_ANY_NUMBER(Interpolation), ANIM_ANY_NUMBER(Dimension), ANIM_ANY_NUMBER(Startframe),
    ANIM_ANY_NUMBER(Endframe), ANIM_TEXT(Author), ANIM_TEXT(Address), ANIM_TEXT(Date), ANIM_TEXT(Comment),
    ANIM_TEXT(Copyright), ANIM_TEXT(Suggestion), ANIM_ANY_NUMBER(Savemode),
    ANIM_NUMBER(FPS, 1, Animation::MOST_FRAMES_PER_SECOND),
};
#pragma GCC diagnostic pop
#undef ANIM_NUMBER
#undef ANIM_ANY_NUMBER
#undef ANIM_TEXT

// The item of a key (without case), or null.
const Item* ItemOfKey(const std::string& key)
{
    for (const Item& item : kItems)
        if (_stricmp(key.c_str(), item.key) == 0)
            return &item;
    return nullptr;
}

char* Field(Animation* a, const Item& item)
{
    return reinterpret_cast<char*>(a) + item.offset;
}

const char* Field(const Animation* a, const Item& item)
{
    return reinterpret_cast<const char*>(a) + item.offset;
}

// Step 3 of reading: the pieces of every item the writer continued over
// lines ending in '\' joined first, as the parameter-file reader joins
// them (a piece may begin with ';' inside its quotes: cut into tokens
// alone, it would read as a comment); then every line from its first
// token to its last, comments dropped. What stands between the tokens is
// kept: the settings reader splits the items of the block in its own way.
std::string LayOutTokens(const std::string& file)
{
    std::vector<char> joined(file.begin(), file.end());
    joined.push_back(0);
    JoinContinuedLines(joined.data());
    const std::string text(joined.data());
    std::string out;
    std::string token;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        int first = -1, last = -1;
        bool continued = false;
        for (int pos = 0; (pos = NextWholeToken(line.c_str(), token, pos)) >= 0;) {
            if (token[0] == ';')
                break;
            if (first < 0)
                first = pos - (int)token.size();
            last = pos;
            continued = token.back() == '\\';
        }
        if (first >= 0)
            out.append(line, first, last - first - (continued ? 1 : 0));
        // A '\' that blanks follow still joins the next line's first
        // token, as it always did: no line break between the pieces.
        if (!continued)
            out += " \n";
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

bool IsBlank(char c)
{
    return (unsigned char)c <= ' ';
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

// The next item of a settings block at or after pos: a key, '=' and its
// value, or a word without '=' (the block's "}" among them). A value in
// double quotes runs to its closing quote, blanks included; when its line
// ends first, to the line's end, as an entry's items read (*openQuote
// set). Any other value is one word up to the next blank, a quote or a
// brace in it part of it: a quote (a"b) took the rest of its line and the
// items on it, a brace (a}b) ended the block.
int NextSettingsItem(const char* text, std::string& item, int pos, bool* openQuote = nullptr)
{
    if (openQuote)
        *openQuote = false;
    const char* start = text + pos;
    while (*start && IsBlank(*start))
        start++;
    if (!*start)
        return -1;
    const char* end = start;
    while (*end && !IsBlank(*end) && *end != '=')
        end++;
    if (*end == '=' && end[1] == '"') {
        const char* close = strpbrk(end + 2, "\"\r\n");
        if (close && *close == '"') {
            end = close + 1;
        } else {
            if (openQuote)
                *openQuote = true;
            end += strcspn(end, "\r\n");
            while (end > start && IsBlank(end[-1]))
                end--;
        }
    } else {
        while (*end && !IsBlank(*end))
            end++;
    }
    item.assign(start, end);
    return (int)(end - text);
}

// A word of the settings block that opens the next block: the brace of a
// key whose name stands before it.
bool OpensBlock(const std::string& item)
{
    return item.find('=') == std::string::npos && item.find('{') != std::string::npos;
}

// The '}' that ends the settings block at the start of text: its first
// item that is a '}' alone, as the settings reader ends at it. A name
// such as AnimName=a}b holds a brace of its own; ended there, the block
// lost the rest of the name and every item after it without a word. Null
// when text begins no settings block, or the next block opens first
// (*next, when given, its '{'; a block closed as "Height=48}", or one
// without its closing brace).
const char* SettingsBlockEnd(const char* text, const char** next = nullptr)
{
    int pos = AfterSettingsHead(text);
    if (pos < 0)
        return nullptr;
    std::string item;
    while ((pos = NextSettingsItem(text, item, pos)) >= 0) {
        if (item == "}")
            return text + pos - 1;
        if (OpensBlock(item)) {
            if (next)
                *next = text + pos - item.size() + item.find('{');
            return nullptr;
        }
    }
    return nullptr;
}

// Where the settings block of the laid-out text stands: the first block
// that is one, from the end of the block before it to its '}' as the
// settings reader ends at it, or, without its '}', to the name line of the
// key after it (unclosed). The blocks before it are no keys: counted, the
// first named.
struct SettingsPlace {
    bool found = false;
    bool unclosed = false;
    std::string keyAfter;  // the key that follows settings without their '}'
    size_t begin = 0, close = 0;
    int blocksBefore = 0;
    std::string firstBefore;
};

SettingsPlace FindSettingsBlock(const std::string& text)
{
    SettingsPlace place;
    const char* all = text.c_str();
    EntryRange range;
    for (int from = 0; NextEntryRange(all, from, &range); from = range.close + 1) {
        if (AfterSettingsHead(all + from) >= 0) {
            const char* next = nullptr;
            const char* end = SettingsBlockEnd(all + from, &next);
            place.found = true;
            place.begin = (size_t)from;
            place.close = end ? (size_t)(end - all) : (size_t)range.close;
            // The first '}' lies in a key: the settings lack their own, and
            // end where that key's name begins.
            if (!end && next && all + range.close > next) {
                place.unclosed = true;
                place.keyAfter = EntryNameBeforeBrace(all, (int)(next - all), nullptr);
                const int name = EntryNameLineStart(all, from, (int)(next - all));
                place.close = (size_t)(name > range.open ? name - 1 : range.open);
            }
            return place;
        }
        if (place.blocksBefore++ == 0)
            place.firstBefore = EntryNameBeforeBrace(all + from, range.open - from, nullptr);
    }
    return place;
}

// The keys after the settings block, walked as the parameter-file reader
// walks its entries; visit(key text, position of its '}' in text) returns
// false to stop. The walk's ranges are those of the text from keysFrom on.
template <class Visit>
EntryWalk WalkKeys(const std::string& text, size_t keysFrom, Visit&& visit)
{
    const char* keys = text.c_str() + keysFrom;
    return WalkEntries(keys, [&](const EntryRange& range) {
        return visit(std::string(keys + range.begin, (size_t)(range.close + 1 - range.begin)),
                     keysFrom + (size_t)range.close);
    });
}

// The fractals the keys of the laid-out text would make, counted up to one
// beyond the most an animation may make.
int FractalsOfFile(const std::string& text)
{
    int count = 0;
    SettingsPlace settings = FindSettingsBlock(text);
    if (!settings.found)
        return 0;
    WalkKeys(text, settings.close + 1, [&](const std::string& block, size_t) {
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

int ReadAnimDataSpecification(Animation* animation, const char* text, std::vector<std::string>* problems)
{
    int pos = AfterSettingsHead(text);
    if (pos < 0)
        return 0;
    animation->Reset();
    auto say = [problems](const std::string& problem) {
        if (problems)
            problems->push_back(problem);
    };
    std::vector<std::string> strays;  // words and keys that are no item
    std::string token;
    bool openQuote = false;
    while ((pos = NextSettingsItem(text, token, pos, &openQuote)) >= 0) {
        if (token == "}")
            break;
        size_t equals = token.find('=');
        const Item* item = equals == std::string::npos ? nullptr : ItemOfKey(token.substr(0, equals));
        if (!item) {
            strays.push_back(token);
            continue;
        }
        const char* value = token.c_str() + equals + 1;
        char* field = Field(animation, *item);
        if (item->kind == ITEM_NUMBER) {
            EntryItemScope scope("", item->key, value, false, "The animation settings");
            // The block's closing brace may stand right after its last
            // number ("FPS=12}").
            std::string number = Unquote(value);
            if (number.size() > 1 && number.back() == '}' && text[pos] == 0)
                number.pop_back();
            int read = 0;
            if (!ReadIntValue(number.c_str(), &read))
                continue;
            if (read < item->low || read > item->high)
                SayItemRefused(EntryFormat("lies outside %d to %d", item->low, item->high).c_str());
            else
                *reinterpret_cast<int32_t*>(field) = read;
            continue;
        }
        std::string words = Unquote(value);
        if (openQuote)
            say("opens a quote in " + std::string(item->key) +
                " that its line does not close: the item is read to the line's end.");
        // The format has no escape for a quote: it would be saved as the
        // writer's apostrophe.
        if (words.find('"') != std::string::npos) {
            std::replace(words.begin(), words.end(), '"', '\'');
            say("holds a double quote in " + std::string(item->key) + ", which the file cannot keep: it is read as " +
                words + ".");
        }
        if (item->kind == ITEM_NAME) {
            // The name becomes the file name of the frames in the folder
            // the user chooses: it may not lead out of it.
            std::string inside = FileNameInFolder(words.c_str());
            if (inside != words)
                AddWarningMessage(("The animation name " + words +
                                   (inside.empty() ? " names no file: the name stays " + std::string(field)
                                                   : " leads out of its folder: it is read as " + inside))
                                      .c_str());
            if (inside.empty())
                continue;
            words = inside;
        }
        if (words.size() >= item->size)
            say("cuts " + std::string(item->key) + " to the " + std::to_string(item->size - 1) +
                " characters it keeps (the file holds " + std::to_string(words.size()) + ").");
        lstrcpynA(field, words.c_str(), (int)item->size);
    }
    if (!strays.empty())
        say("holds text that is no item (\"" + strays[0].substr(0, 40) + "\"" +
            (strays.size() > 1 ? " and " + std::to_string(strays.size() - 1) + " more" : std::string()) +
            "): it is not read.");
    return 1;
}

namespace {

// The keys of the laid-out text after the settings block read into the
// folder; the number read. *readWithErrors is set when a key was refused,
// read otherwise than it stands, or the walk left text unread (said in the
// message window, by the key's name, which holds its place), and when an
// abort stopped the walk before a key (the file is then read in part).
int ReadKeys(const std::string& text, size_t keysFrom, const std::string& path, FractalFolder* folder,
             bool* readWithErrors)
{
    int read = 0;
    bool aborted = false;
    std::string lastRead;
    double reached = 0;
    EntryWalk walk = WalkKeys(text, keysFrom, [&](const std::string& block, size_t closeAt) {
        if (WorkerCancelState != 0) {
            aborted = true;
            return false;
        }
        reached = (double)(closeAt + 1) / text.size();
        g_Progress.step((double)closeAt / text.size());
        Fractal* key = new Fractal();
        key->folder = folder;
        folder->fractals.Append(key);
        std::vector<char> copy(block.begin(), block.end());
        copy.push_back(0);
        char folderName[ListNode::NODE_NAME_SIZE] = "";
        bool keyWithErrors = false;
        if (!ReadParameterEntry(key, copy.data(), folderName, false, -1, 0, &keyWithErrors)) {
            folder->fractals.Remove(key);
            key->folder = nullptr;
            delete key;
            *readWithErrors = true;
        } else {
            if (folderName[0])
                key->kind = NODE_KIND_LAYER;
            *readWithErrors = *readWithErrors || keyWithErrors;
            lastRead = key->name;
            read++;
        }
        return true;
    });
    // What the walk would have said of the rest is unknown then: the abort
    // is what the user needs to hear.
    std::string problem = aborted ? AbortedLoadNote(path, read, "key", "keys", lastRead, reached)
                                  : EntryWalkProblem(walk, text.c_str() + keysFrom, path.c_str());
    if (!problem.empty()) {
        AddFileError(problem.c_str());
        *readWithErrors = true;
    }
    return read;
}

// The text of a file marked as UTF-8 in the program's text; false, said,
// when it is not read as it stands: a character the code page lacks (read
// as '?'), or bytes that are no UTF-8 (the text then read byte by byte).
bool ReadUtf8Text(std::string& file, const std::string& path)
{
    Utf8Conversion converted;
    if (!Utf8ToCodePage(file, &converted)) {
        AddFileError(("The file " + path + " is marked as UTF-8 text but holds bytes that are no UTF-8 (the first in line " +
                      std::to_string(converted.badLine) + "): it is read byte by byte.")
                         .c_str());
        return false;
    }
    if (converted.lost == 0)
        return true;
    AddFileError(("The file " + path + " holds " + std::to_string(converted.lost) +
                  (converted.lost == 1 ? " character" : " characters") +
                  " that the system's code page cannot hold (the first in line " +
                  std::to_string(converted.firstLostLine) + "), read as '?'.")
                     .c_str());
    return false;
}

// The keys' names without their "$N$" (the number kept them apart in the
// file).
void DropKeyNumbers(FractalFolder* folder)
{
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
}

}  // namespace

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
    // The program's text is the system's code page: a file marked as
    // UTF-8 is read as UTF-8, or a name with an accent would name the
    // frames with the two bytes of its accent.
    bool readWithErrors = DropByteOrderMark(file) && !ReadUtf8Text(file, path);
    g_Progress.text(("Loading animation data " + DisplayName(path.c_str())).c_str());
    readWithErrors = ReadNulBytesAsBlanks(file, path) > 0 || readWithErrors;
    std::string text = LayOutTokens(file);
    int read = 0;
    SettingsPlace settings = FindSettingsBlock(text);
    if (!settings.found) {
        AddFileError(("The file " + path + " holds no " + kHeader + " block: nothing is read from it.").c_str());
        readWithErrors = true;
    } else if (FractalsOfFile(text) > MAX_ANIMATION_FRACTALS) {
        AddFileWarning(AnimationLimitMessage("The animation file " + path, "it is not read").c_str());
        readWithErrors = true;
    } else {
        if (settings.blocksBefore > 0) {
            AddFileError(("The file " + path + " holds " + std::to_string(settings.blocksBefore) +
                          (settings.blocksBefore == 1 ? " block" : " blocks") + " before its " + kHeader +
                          " block (the first: " + settings.firstBefore + "), which " +
                          (settings.blocksBefore == 1 ? "is" : "are") + " not read.")
                             .c_str());
            readWithErrors = true;
        }
        std::vector<std::string> problems;
        if (settings.unclosed)
            problems.push_back("has no closing brace: it ends before the key " + settings.keyAfter + ".");
        // A setting whose number is left out is said by the number reader
        // and counted with the entries' refused items.
        const int refused = RefusedDecimalItems();
        ReadAnimDataSpecification(folder, text.substr(settings.begin, settings.close + 1 - settings.begin).c_str(),
                                  &problems);
        for (const std::string& problem : problems)
            AddFileError(("The " + std::string(kHeader) + " block of file " + path + " " + problem).c_str());
        readWithErrors = readWithErrors || !problems.empty() || RefusedDecimalItems() != refused;
        read = ReadKeys(text, settings.close + 1, path, folder, &readWithErrors);
        DropKeyNumbers(folder);
    }
    // The file a save offers again.
    folder->readFile = path;
    // What was not read is not in the folder: a save over the file would
    // lose it.
    if (readWithErrors)
        folder->partlyReadFile = path;
    return read;
}
