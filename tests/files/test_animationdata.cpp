// The animation-data file: the settings block with its sixteen items in
// order, the keys as "$N$name" entries that read back under their own
// names, names with blanks, braces, quotes or accents, texts holding a
// closing brace, blocks tried as settings until one is, an entry the
// reader refuses, keys found as the parameter-file reader finds entries,
// a file read with errors that spxanim rewrite never writes over itself, a
// load aborted between keys that no save writes over its file, a key
// vector beyond a double named in Messages, and the one limit of
// fractals an animation makes that reading and saving keep alike.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <string>

#include "document/Animation.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "files/AnimationData.h"
#include "files/entry/EntryWriter.h"
#include "foundation/Messages.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/files/EntryTestSupport.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ToolRunner.h"

namespace {

class AnimationData : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareDocumentModel();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        path = std::string(temp) + "spiralix_animdata_" + std::to_string(GetCurrentProcessId()) + ".anm";
    }
    void TearDown() override { DeleteFileA(path.c_str()); }

    // The file read into a new animation folder; the number of keys read.
    int Load(FractalFolder** out)
    {
        *out = new FractalFolder("", "Loaded", FOLDER_ANIMATION, false, false);
        return LoadAnimDataFile(nullptr, path.c_str(), *out);
    }
    std::string Names(FractalFolder* f)
    {
        std::string out;
        for (ListNode* n = f->keys.GetHead(); n; n = n->next)
            out += std::string(out.empty() ? "" : ",") + n->name;
        return out;
    }

    std::string path;
};

// Every message shown so far, a line each; the list is emptied.
std::string TakeMessages()
{
    std::string messages;
    for (ListNode* n = g_Messages.GetHead(); n; n = n->next)
        messages += static_cast<MessageNode*>(n)->text + std::string("\n");
    DeleteAllMessages();
    return messages;
}

// A layered key of `layers` layer records without fractals: each counts as
// the fractal its "layer:" section makes when read, yet costs no fractal
// here.
Fractal* LayeredKey(const char* name, int layers)
{
    Fractal* f = new Fractal(FT_LAYERED, 0);
    f->SetName(name);
    for (int i = 0; i < layers; i++)
        LayersOf(f)->layers.Append(new Layer());
    return f;
}

}  // namespace

TEST_F(AnimationData, KeysAndSettingsReadBack)
{
    FractalFolder source("", "Source", FOLDER_ANIMATION, false, false);
    strcpy(source.AnimName, "Deep zoom");   // blanks: written quoted, read whole
    source.Width = 400;
    source.Height = 300;
    source.Interpolation = 2;
    source.Startframe = 3;
    source.Endframe = 40;
    source.Savemode = 0;
    source.FPS = 25;
    // Long enough for the writer to cut it over lines.
    const char* comment = "two words } and a brace, then a long tail that the writer has to continue on the next "
                          "line of the file";
    strcpy(source.Comment, comment);
    strcpy(source.Author, "Someone");
    for (const char* name : {"Start", "Start", "End"}) {
        Fractal* f = new Fractal(FT_ESCAPETIME, 0);
        f->SetName(name);
        f->key = 12;
        f->folder = &source;
        source.keys.Append(f);
    }
    ASSERT_TRUE(SaveAnimationDataFile(&source, path.c_str()));
    EXPECT_EQ(Names(&source), "Start,Start,End");   // the keys keep their names

    std::string text = ReadWholeFile(path);
    EXPECT_EQ(text.find("AnimDataSpecification { ; AnimData-file created by Spiralix"), 0u);
    const char* items[] = {"Width=400", "Height=300", "AnimName=\"Deep zoom\"", "Planes=0", "Interpolation=2",
                           "Dimension=0", "Startframe=3", "Endframe=40", "Author=\"Someone\"", "Address=\"\"",
                           "Date=\"\"", "Comment=\"two words", "Copyright=\"\"",
                           "Suggestion=\"\"", "Savemode=0", "FPS=25"};
    size_t at = 0;
    for (const char* item : items) {
        size_t found = text.find(item, at);
        ASSERT_NE(found, std::string::npos) << item << " missing or out of order";
        at = found;
    }
    size_t first = text.find("$1$Start"), second = text.find("$2$Start"), third = text.find("$3$End");
    EXPECT_TRUE(first != std::string::npos && first < second && second < third && third != std::string::npos);

    FractalFolder* loaded = nullptr;
    EXPECT_EQ(Load(&loaded), 3);
    EXPECT_EQ(Names(loaded), "Start,Start,End");
    EXPECT_STREQ(loaded->AnimName, "Deep zoom");
    EXPECT_STREQ(loaded->Comment, comment);
    EXPECT_EQ(loaded->Width, 400);
    EXPECT_EQ(loaded->Interpolation, 2);
    EXPECT_EQ(loaded->Startframe, 3);
    EXPECT_EQ(loaded->Endframe, 40);
    EXPECT_EQ(loaded->Savemode, 0);
    EXPECT_EQ(loaded->FPS, 25);
    EXPECT_EQ(static_cast<Fractal*>(loaded->keys.GetTail())->key, 12);
    delete loaded;
}

// Texts the writer continues over lines read back whole where a piece
// begins with ';' inside its quotes: a Comment's " ;-) " or an Address's
// " ; " just past a cut, a key's credits cut just before their ';'. Once
// such a piece read as a comment: the text came back cut, said as damage,
// and spxanim rewrite refused the program's own file (exit 1).
TEST_F(AnimationData, ContinuedTextsReadBackWholeWhereAPieceBeginsWithASemicolon)
{
    using Fill = void (*)(FractalFolder*, Fractal*, const std::string&);
    using Read = std::string (*)(FractalFolder*);
    const struct {
        const char* what;
        const char* piece;  // how a piece of the item begins after its cut (the file is text: CR LF)
        Fill fill;          // the text, its cut moved by the padding
        Read read;
    } cases[] = {
        {"a comment's smile", "\\\r\n  ;-) ",
         [](FractalFolder* a, Fractal*, const std::string& pad) {
             strcpy(a->Comment, (pad + " ;-) and a tail long enough to be continued once more").c_str());
         },
         [](FractalFolder* a) { return std::string(a->Comment); }},
        // The author moves the address along its line.
        {"an address's semicolon", "\\\r\n  ; ",
         [](FractalFolder* a, Fractal*, const std::string& pad) {
             strcpy(a->Author, "Someone");
             strcpy(a->Address, (pad + " ; Town").c_str());
         },
         [](FractalFolder* a) { return std::string(a->Address); }},
        {"a key's credits", "\\\r\n  ;1/2/2020",
         [](FractalFolder*, Fractal* key, const std::string& pad) {
             key->ClearCredits();
             for (const std::string& author : {pad, std::string("Someone else"), std::string("A third")})
                 key->credits.Append(new CreditEntry(author.c_str(), 2020, 1, 2, 3, 4));
         },
         [](FractalFolder* a) {
             // The save adds its own record, of no author.
             std::string authors;
             for (ListNode* n = static_cast<Fractal*>(a->keys.GetHead())->credits.GetHead(); n; n = n->next)
                 if (static_cast<CreditEntry*>(n)->author[0])
                     authors += static_cast<CreditEntry*>(n)->author + std::string("|");
             return authors;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string written, text;
        for (size_t pad = 1; pad < 72 && written.find(c.piece) == std::string::npos; pad++) {
            FractalFolder source("", "Source", FOLDER_ANIMATION, false, false);
            Fractal* key = new Fractal(FT_PLASMA, 0);
            key->SetName("Key");
            key->folder = &source;
            source.keys.Append(key);
            c.fill(&source, key, std::string(pad, 'x'));
            text = c.read(&source);
            ASSERT_TRUE(SaveAnimationDataFile(&source, path.c_str()));
            written = ReadWholeFile(path);
            source.keys.Remove(key);
            delete key;
        }
        ASSERT_NE(std::string::npos, written.find(c.piece)) << "no cut before the ';':\n" << written;

        // Read whole, and then saved over itself by the program's own
        // rewrite: what it wrote reads back whole again.
        for (int reading = 0; reading < 2; reading++) {
            DeleteAllMessages();
            FractalFolder* loaded = nullptr;
            EXPECT_EQ(1, Load(&loaded));
            EXPECT_EQ(text, c.read(loaded));
            EXPECT_EQ("", TakeMessages());
            EXPECT_EQ("", loaded->partlyReadFile);
            delete loaded;
            if (reading == 0) {
                ToolRun same = RunSibling("spxanim.exe", "rewrite \"" + path + "\" \"" + path + "\"");
                EXPECT_EQ(0u, same.exitCode) << same.output << same.errors;
            }
        }
    }
}

// Blocks before the settings are no keys; an entry that the reader
// refuses is dropped and the others stay.
TEST_F(AnimationData, BlocksBeforeTheSettingsAndRefusedEntries)
{
    ASSERT_TRUE(WriteWholeFile(path,
        "Stray { Type=Escapetime }\r\n"
        "animdataspecification { Width=64 Height=48 AnimName=Run\\\r\n"
        "Away Comment=\"a } inside\" }\r\n"
        "$1$First { Type=Escapetime Subtype=0 NumFrames=5 }\r\n"
        "$2$Broken { Type=NoSuchType }\r\n"
        "$3$Last { Type=Escapetime Subtype=0 }\r\n"));
    FractalFolder* loaded = nullptr;
    EXPECT_EQ(Load(&loaded), 2);
    EXPECT_EQ(Names(loaded), "First,Last");
    EXPECT_STREQ(loaded->AnimName, "RunAway");   // a continued item joined again
    EXPECT_STREQ(loaded->Comment, "a } inside");
    EXPECT_EQ(loaded->Width, 64);
    delete loaded;
}

// A key's vector beyond the range of a double is refused with the key's
// name and the item's key; the key itself is read.
TEST_F(AnimationData, HostileKeyVectorsAreNamed)
{
    ASSERT_TRUE(WriteWholeFile(path,
        "animdataspecification { Width=64 }\r\n"
        "$1$Spin { Type=Quaternion Subtype=0\r\ndimensional:\r\n observer=0/0/-1e309 }\r\n"));
    DeleteAllMessages();
    FractalFolder* loaded = nullptr;
    EXPECT_EQ(Load(&loaded), 1);
    std::string messages = TakeMessages();
    EXPECT_NE(std::string::npos, messages.find("Spin: the value of observer is no finite number")) << messages;
    delete loaded;
}

// AnimName=..\\..\\x wrote the series of frames three folders above the
// one chosen; NumFrames=1e9 made a run or conversion that never ended.
// Both are bounded and said in Messages.
TEST_F(AnimationData, NamesStayInTheirFolderAndFrameGapsAreBounded)
{
    const struct {
        const char* written;
        const char* read;
    } cases[] = {{"..\\..\\..\\x", "x"}, {"C:\\Windows\\evil", "evil"}, {"NUL", "Animation"}, {"..", "Animation"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteWholeFile(path, "AnimDataSpecification { AnimName=" + std::string(c.written) +
                                             " }\r\n$1$Far { Type=Escapetime Subtype=0 NumFrames=1e9 }\r\n"));
        DeleteAllMessages();
        FractalFolder* loaded = nullptr;
        EXPECT_EQ(Load(&loaded), 1);
        EXPECT_STREQ(loaded->AnimName, c.read) << c.written;
        EXPECT_EQ(100000.0, loaded->keys.GetHead()->key);
        std::string messages = TakeMessages();
        EXPECT_NE(std::string::npos, messages.find("The animation name " + std::string(c.written))) << messages;
        EXPECT_NE(std::string::npos, messages.find("NumFrames=1e9 is more frames than a key may take")) << messages;
        delete loaded;
    }
}

// A brace inside the animation's name ends no settings block: the whole
// name and the items after it are read, and written back quoted; a block
// closed by its last item's brace still ends there, before the first key.
// Once, AnimName=a}b read as "a}" without a word, FPS at its default, and
// the next save wrote AnimName=a}.
TEST_F(AnimationData, ANameHoldingABraceIsReadWhole)
{
    const struct {
        const char* settings;
        const char* name;
    } cases[] = {
        {"AnimDataSpecification {\r\n  Width=64 Height=48 AnimName=a}b FPS=12\r\n}\r\n", "a}b"},
        {"AnimDataSpecification { Width=64 AnimName={b FPS=12\r\n}\r\n", "{b"},
        {"AnimDataSpecification { Width=64 AnimName=b FPS=12}\r\n", "b"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteWholeFile(path, c.settings + std::string("$1$A { Type=Escapetime Subtype=0 }\r\n")));
        // As written, then as saved again.
        for (int round = 0; round < 2; ++round) {
            FractalFolder* loaded = nullptr;
            EXPECT_EQ(Load(&loaded), 1) << c.settings << round;
            EXPECT_EQ(Names(loaded), "A") << c.settings << round;
            EXPECT_STREQ(loaded->AnimName, c.name) << c.settings << round;
            EXPECT_EQ(loaded->FPS, 12) << c.settings << round;
            EXPECT_TRUE(SaveAnimationDataFile(loaded, path.c_str()));
            delete loaded;
        }
    }
}

// Keys are found as the parameter-file reader finds its entries, and the
// name is one word, whatever its bytes. Once, a quote left open in key 2
// of 3 hid every later '}': keys 2 and 3 vanished without a word (and a
// run said only that it needs two keys); AnimName=caf\xe9 was read as
// "caf". Saved and read again, the name is what the writer makes of it.
TEST_F(AnimationData, KeysAndNamesReadAsTheEntryReaderReadsThem)
{
    const std::string keys = "$1$A {\r\n Type=Plasma\r\n}\r\n$2$B {\r\n Type=Plasma Creator=\"Ann\r\n}\r\n"
                             "$3$C {\r\n Type=Plasma\r\n}\r\n";
    const struct {
        const char* name;
        const char* read;
        const char* readBack;
    } cases[] = {
        {"Quote", "Quote", "Quote"},
        {"caf\xe9", "caf\xe9", "caf\xe9"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteWholeFile(path, "AnimDataSpecification {\r\n Width=64 AnimName=" + std::string(c.name) +
                                             " FPS=12\r\n}\r\n" + keys));
        DeleteAllMessages();
        for (const char* name : {c.read, c.readBack}) {
            FractalFolder* loaded = nullptr;
            EXPECT_EQ(Load(&loaded), 3) << c.name;
            EXPECT_EQ(Names(loaded), "A,B,C") << c.name;
            EXPECT_STREQ(loaded->AnimName, name) << c.name;
            EXPECT_EQ(loaded->FPS, 12) << c.name;
            EXPECT_EQ(loaded->partlyReadFile, "") << c.name;
            EXPECT_EQ(TakeMessages(), "") << c.name;
            EXPECT_TRUE(SaveAnimationDataFile(loaded, path.c_str()));
            delete loaded;
        }
    }
}

// The settings are read as the block holds them, or what is not is said
// and the file is one read with errors. Once, an open quote took the rest
// of its line (Width, Height, the name and FPS at their defaults), a block
// without its '}' took in the first key (1 key of 2), AnimName=a"b was
// saved as a'b, a name with a blank lost its second word, a byte from 0x80
// up at a line's end was dropped, a key of no item was passed by and
// Author and Comment were cut to their fields, each without a word.
TEST_F(AnimationData, SettingsAreReadAsTheyStandOrSaid)
{
    const std::string keys = "$1$A {\r\n Type=Plasma\r\n}\r\n$2$B {\r\n Type=Plasma\r\n}\r\n";
    const std::string head = "AnimDataSpecification {\r\n";
    const std::string block = " The AnimDataSpecification block of file ";
    const struct {
        const char* what;
        std::string text;
        const char* name;
        int width, fps, keys;
        const char* author;
        const char* message;  // after the block's name and the file's; empty: none
    } cases[] = {
        {"a quote inside a text", head + " Author=a\"b Width=24 Height=20 AnimName=Mid FPS=7\r\n}\r\n" + keys, "Mid", 24,
         7, 2, "a'b", "holds a double quote in Author, which the file cannot keep: it is read as a'b."},
        {"a quote its line does not close", head + " Width=24 Author=\"a b FPS=7\r\n}\r\n" + keys, "Animation", 24,
         15, 2, "a b FPS=7", "opens a quote in Author that its line does not close: the item is read to the line's end."},
        {"no closing brace", head + " Width=24 AnimName=Open FPS=7\r\n" + keys, "Open", 24, 7, 2, "",
         "has no closing brace: it ends before the key $1$A."},
        {"a quote in the name", head + " AnimName=a\"b FPS=7\r\n}\r\n" + keys, "a'b", 320, 7, 2, "",
         "holds a double quote in AnimName, which the file cannot keep: it is read as a'b."},
        {"a name of two words", head + " AnimName=my anim FPS=7\r\n}\r\n" + keys, "my", 320, 7, 2, "",
         "holds text that is no item (\"anim\"): it is not read."},
        {"keys of no item", head + " Speed=3 FPS=7 Colour=2\r\n}\r\n" + keys, "Animation", 320, 7, 2, "",
         "holds text that is no item (\"Speed=3\" and 1 more): it is not read."},
        {"an author longer than its field", head + " Author=\"" + std::string(45, 'x') + "\" FPS=7\r\n}\r\n" + keys,
         "Animation", 320, 7, 2, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
         "cuts Author to the 39 characters it keeps (the file holds 45)."},
        {"accents at the lines' ends", head + " FPS=7 AnimName=caf\xe9\r\n Author=Jos\xe9\r\n}\r\n" + keys,
         "caf\xe9", 320, 7, 2, "Jos\xe9", ""},
        {"a name of accents alone", head + " FPS=7 AnimName=\xe9\xe9\r\n}\r\n" + keys, "\xe9\xe9", 320, 7, 2, "", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteWholeFile(path, c.text));
        DeleteAllMessages();
        FractalFolder* loaded = nullptr;
        EXPECT_EQ(Load(&loaded), c.keys) << c.what;
        EXPECT_STREQ(loaded->AnimName, c.name) << c.what;
        EXPECT_STREQ(loaded->Author, c.author) << c.what;
        EXPECT_EQ(loaded->Width, c.width) << c.what;
        EXPECT_EQ(loaded->FPS, c.fps) << c.what;
        const std::string said = c.message[0] ? block.substr(1) + path + " " + c.message + "\n" : "";
        EXPECT_EQ(TakeMessages(), said) << c.what;
        EXPECT_EQ(loaded->partlyReadFile, c.message[0] ? path : "") << c.what;
        delete loaded;
    }
    // A comment cut to its field is said as well.
    ASSERT_TRUE(WriteWholeFile(path, head + " Comment=\"" + std::string(250, 'c') + "\"\r\n}\r\n" + keys));
    FractalFolder* loaded = nullptr;
    EXPECT_EQ(Load(&loaded), 2);
    EXPECT_EQ(std::string(loaded->Comment), std::string(199, 'c'));
    EXPECT_NE(TakeMessages().find("cuts Comment to the 199 characters it keeps (the file holds 250)."),
              std::string::npos);
    delete loaded;
}

// A file read with errors is never written over itself by spxanim
// rewrite: a key refused for any reason (an unknown type, a compressed
// layer that does not decode, layered fractals nested past the limit; the
// first key, a middle one or the last), a NUL byte in a key, a key
// without its closing brace, a '}' value that leaves text outside the
// keys, a block before the settings. The reason is printed, the exit code
// is 1 and the file stays as it was; into another file what was read is
// written (exit 1 still). Once, every such file was written over without
// what its reader had refused, with exit 0.
TEST_F(AnimationData, FilesReadWithErrorsAreNeverWrittenOverThemselves)
{
    const std::string settings = "AnimDataSpecification {\r\n Width=64 Height=48 AnimName=Kept\r\n}\r\n";
    auto key = [](int number, const std::string& name, const std::string& body) {
        return "$" + std::to_string(number) + "$" + name + " {\r\n" + body + "}\r\n";
    };
    const std::string plasma = " Type=Plasma\r\n", unknown = " Type=NoSuchType\r\n";
    const struct {
        const char* what;
        std::string text;
        std::string reason;
    } cases[] = {
        {"unknown type", settings + key(1, "A", plasma) + key(2, "B", unknown) + key(3, "C", plasma),
         "Unknown type in entry $2$B: NOSUCHTYPE"},
        {"undecodable layer",
         settings + key(1, "A", plasma) +
             key(2, "Q", " Type=Layered_Fractal\r\nlayer:\r\nlayerfractal:\r\n::ZZZZ\r\n") + key(3, "C", plasma),
         "The compressed layer 1 of entry $2$Q cannot be decoded"},
        {"too deep", settings + key(1, "Deep", entrytest::NestedLayeredBody(MAX_ENTRY_NESTING)) + key(2, "B", plasma) +
             key(3, "C", plasma),
         "Entry $1$Deep nests layered fractals more than 8 deep"},
        {"first key", settings + key(1, "A", unknown) + key(2, "B", plasma) + key(3, "C", plasma),
         "Unknown type in entry $1$A"},
        {"last key", settings + key(1, "A", plasma) + key(2, "B", plasma) + key(3, "C", unknown),
         "Unknown type in entry $3$C"},
        {"NUL byte", settings + key(1, "A", plasma) + key(2, "B", std::string(" Type=Plasma\0 Width=64\r\n", 24)),
         " holds 1 NUL byte (the first in line 8), read as blanks."},
        {"no closing brace", settings + key(1, "A", plasma) + key(2, "B", plasma) + "$3$C {\r\n" + plasma,
         "The entry $3$C of file "},
        {"text outside the keys", settings + key(1, "A", plasma) + key(2, "B", " Type=Plasma Height=} Width=64\r\n"),
         "holds text after the entry $2$B that belongs to no entry (\"Width=64\")"},
        {"block before the settings", key(1, "Early", plasma) + settings + key(1, "A", plasma) + key(2, "B", plasma),
         "holds 1 block before its AnimDataSpecification block (the first: $1$Early), which is not read."},
        {"settings without their brace",
         "AnimDataSpecification {\r\n Width=64 Height=48 AnimName=Kept\r\n" + key(1, "A", plasma) + key(2, "B", plasma),
         "block of file " + path + " has no closing brace: it ends before the key $1$A."},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteWholeFile(path, c.text));
        ToolRun same = RunSibling("spxanim.exe", "rewrite \"" + path + "\" \"" + path + "\"");
        EXPECT_EQ(1u, same.exitCode) << c.what << "\n" << same.errors;
        EXPECT_NE(std::string::npos, same.output.find(c.reason)) << c.what << "\n" << same.output;
        EXPECT_NE(std::string::npos, same.errors.find(path + " read with errors: not written over"))
            << c.what << "\n" << same.errors;
        EXPECT_TRUE(ReadWholeFile(path) == c.text) << c.what;
    }
    const std::string other = path + ".other";
    ASSERT_TRUE(WriteWholeFile(path, cases[0].text));
    ToolRun elsewhere = RunSibling("spxanim.exe", "rewrite \"" + path + "\" \"" + other + "\"");
    EXPECT_EQ(1u, elsewhere.exitCode) << elsewhere.errors;
    const std::string written = ReadWholeFile(other);
    EXPECT_NE(std::string::npos, written.find("AnimName=Kept")) << written;
    EXPECT_NE(std::string::npos, written.find("$1$A  {")) << written;
    EXPECT_NE(std::string::npos, written.find("$2$C  {")) << written;
    DeleteFileA(other.c_str());
}

// An abort between keys keeps the keys read before it; the animation is
// then read in part: Messages says how far it got, and its Save never
// writes it over the file. Once, it passed for a copy of its whole file,
// and a save there kept only the keys read. An abort that comes with the
// last key cut nothing off.
TEST_F(AnimationData, ALoadAbortedBetweenKeysKeepsTheSaveOffTheFile)
{
    const std::string text = "AnimDataSpecification {\r\n Width=64 Height=48 AnimName=Kept\r\n}\r\n"
                             "$1$A {\r\n Type=Plasma\r\n}\r\n$2$B {\r\n Type=Plasma\r\n}\r\n"
                             "$3$C {\r\n Type=Plasma\r\n}\r\n";
    ASSERT_TRUE(WriteWholeFile(path, text));
    const struct {
        int stopAtStep;
        const char* kept;
        const char* said;  // "" when nothing is
    } cases[] = {
        {1, "A", "was aborted after its key $1$A (1 key, "},
        {2, "A,B", "was aborted after its key $2$B (2 keys, "},
        {3, "A,B,C", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopAtStep);
        DeleteAllMessages();
        FractalFolder* loaded = nullptr;
        {
            entrytest::AbortAtProgressStep abortAt(c.stopAtStep);
            Load(&loaded);
        }
        EXPECT_EQ(Names(loaded), c.kept);
        const std::string messages = TakeMessages();
        if (c.said[0] == 0) {
            EXPECT_EQ(messages, "");
            EXPECT_EQ(loaded->partlyReadFile, "");
        } else {
            EXPECT_EQ(messages.find("Loading the file " + path + " " + c.said), 0u) << messages;
            EXPECT_NE(messages.find("% of its text): the rest is not read, and the file is not written over with "
                                    "the part that was."),
                      std::string::npos)
                << messages;
            EXPECT_EQ(loaded->partlyReadFile, path);
            ScriptedBoxes boxes;
            EXPECT_TRUE(RefusesToWriteOverPartlyReadFile(loaded, path.c_str()));
            EXPECT_EQ(boxes.Count(), 1u);
        }
        delete loaded;
        EXPECT_TRUE(ReadWholeFile(path) == text);
    }
}

// The settings' numbers are read whole, by the entries' rule: a whole
// number may be spelt as a real, a quoted one is read as it stands; any
// other text, or a number no animation can have (a frame's side beyond 1
// to 16384, a frame rate beyond 1 to 90), is said with the item, left out
// (the default stays) and the file read with errors, which no save writes
// over. Once "Width=1e3" read as 1, "FPS=9e1" as 9, "Width="16"" as 0 and
// "Height=2.5" as 2, without a word; "FPS=-5" wrote an AVI of 2147483647
// frames a second, "Width=0" frames of 640 x 480, and "Width=-16" ran out
// of memory.
TEST_F(AnimationData, SettingsNumbersAreReadWholeOrSaid)
{
    const struct {
        const char* item;
        int32_t Animation::*field;
        int value;
        const char* said;  // null: read without a word
    } cases[] = {
        {"Width=1e3", &Animation::Width, 1000, nullptr},
        {"FPS=9e1", &Animation::FPS, 90, nullptr},
        {"Height=16384", &Animation::Height, 16384, nullptr},
        {"FPS=-5", &Animation::FPS, 15, "The animation settings: the value of FPS lies outside 1 to 90 (-5); the item is "
                                        "left out."},
        {"FPS=0", &Animation::FPS, 15, "The animation settings: the value of FPS lies outside 1 to 90 (0); the item is "
                                       "left out."},
        {"FPS=2147483647", &Animation::FPS, 15, "The animation settings: the value of FPS lies outside 1 to 90 "
                                                "(2147483647); the item is left out."},
        {"Width=0", &Animation::Width, 320, "The animation settings: the value of Width lies outside 1 to 16384 (0); "
                                            "the item is left out."},
        {"Width=-16", &Animation::Width, 320, "The animation settings: the value of Width lies outside 1 to 16384 "
                                              "(-16); the item is left out."},
        {"Height=16385", &Animation::Height, 240, "The animation settings: the value of Height lies outside 1 to "
                                                  "16384 (16385); the item is left out."},
        {"Width=\"16\"", &Animation::Width, 16, nullptr},
        {"Endframe=2.5e3", &Animation::Endframe, 2500, nullptr},
        {"Height=2.5", &Animation::Height, 240,
         "The animation settings: the value of Height is no whole number (2.5); the item is left out."},
        {"FPS=12,5", &Animation::FPS, 15, "The animation settings: the value of FPS is no number (12,5); the item is "
                                          "left out."},
        {"Startframe=5e9", &Animation::Startframe, 1,
         "The animation settings: the value of Startframe lies beyond the whole numbers of 32 bits (5e9); the item "
         "is left out."},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteWholeFile(path, std::string("AnimDataSpecification {\r\n ") + c.item +
                                             "\r\n}\r\n$1$A {\r\n Type=Plasma\r\n}\r\n$2$B {\r\n Type=Plasma\r\n}\r\n"));
        DeleteAllMessages();
        FractalFolder* loaded = nullptr;
        EXPECT_EQ(2, Load(&loaded)) << c.item;
        EXPECT_EQ(c.value, loaded->*c.field) << c.item;
        EXPECT_EQ(c.said ? c.said + std::string("\n") : "", TakeMessages()) << c.item;
        EXPECT_EQ(c.said ? path : "", loaded->partlyReadFile) << c.item;
        delete loaded;
    }
}

// A file marked as UTF-8 is read as UTF-8 into the system's code page
// (the tests' is 1252): "café" is caf\xe9, where it was read byte by byte
// as "cafÃ©" and named the frames so. A character the code page lacks,
// and bytes that are no UTF-8 under the mark, are said and the file read
// with errors; a file without the mark reads as it always did.
TEST_F(AnimationData, FilesMarkedAsUtf8AreReadAsUtf8)
{
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string text;  // the settings' items, on the block's second line
        const char* name;
        const char* author;
        const char* said;  // after "The file PATH "; null: nothing
    } cases[] = {
        {"accents", mark + "AnimName=caf\xC3\xA9 Author=\"Jos\xC3\xA9 M\xC3\xBCller \xE2\x82\xAC\"", "caf\xe9",
         "Jos\xe9 M\xfcller \x80", nullptr},
        {"a letter the code page lacks", mark + "AnimName=caf\xC3\xA9 Author=\"\xCE\xA9 and \xE2\x88\x9E\"",
         "caf\xe9", "? and ?",
         "holds 2 characters that the system's code page cannot hold (the first in line 2), read as '?'."},
        {"bytes that are no UTF-8", mark + "AnimName=caf\xE9", "caf\xe9", "",
         "is marked as UTF-8 text but holds bytes that are no UTF-8 (the first in line 2): it is read byte by byte."},
        {"no mark", "AnimName=caf\xC3\xA9", "caf\xC3\xA9", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string head = c.text.compare(0, 3, mark) == 0 ? mark : "";
        ASSERT_TRUE(WriteWholeFile(path, head + "AnimDataSpecification {\r\n " + c.text.substr(head.size()) +
                                             "\r\n}\r\n$1$A {\r\n Type=Plasma\r\n}\r\n"));
        DeleteAllMessages();
        FractalFolder* loaded = nullptr;
        EXPECT_EQ(1, Load(&loaded));
        EXPECT_STREQ(c.name, loaded->AnimName);
        EXPECT_STREQ(c.author, loaded->Author);
        EXPECT_EQ(c.said ? "The file " + path + " " + c.said + "\n" : "", TakeMessages());
        EXPECT_EQ(c.said ? path : "", loaded->partlyReadFile);
        delete loaded;
    }
}

// A run takes the settings as they were read (spxanim run): a name in a
// file marked as UTF-8 names the pictures with its accent, where the first
// was cafÃ©01.png; a frame rate no animation can have leaves the AVI at
// the default 15 frames a second, where "FPS=-5" wrote 2147483647 with
// exit 0.
TEST_F(AnimationData, RunsTakeTheSettingsAsRead)
{
    const std::string folder = path + ".frames";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string keys = "\r\n}\r\n$1$A {\r\n Type=Plasma\r\n}\r\n$2$B {\r\n Type=Plasma\r\n}\r\n";
    const std::string settings = "AnimDataSpecification {\r\n Width=8 Height=8 Endframe=1 ";

    ASSERT_TRUE(WriteWholeFile(path, "\xEF\xBB\xBF" + settings + "AnimName=caf\xC3\xA9" + keys));
    ToolRun pictures = RunSibling("spxanim.exe", "run \"" + path + "\" --png-series \"" + folder + "\"");
    EXPECT_EQ(0u, pictures.exitCode) << pictures.output << pictures.errors;
    const std::string picture = folder + "\\caf\xe9" "01.png";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(picture.c_str())) << pictures.output;
    DeleteFileA(picture.c_str());

    ASSERT_TRUE(WriteWholeFile(path, settings + "FPS=-5" + keys));
    const std::string avi = folder + "\\rate.avi";
    ToolRun video = RunSibling("spxanim.exe", "run \"" + path + "\" --avi \"" + avi + "\"");
    EXPECT_EQ(0u, video.exitCode) << video.output << video.errors;
    EXPECT_NE(std::string::npos, video.output.find("the value of FPS lies outside 1 to 90 (-5)")) << video.output;
    // The video stream's header: its rate over its scale.
    const std::string bytes = ReadWholeFile(avi);
    const size_t header = bytes.find("strh");
    ASSERT_TRUE(header != std::string::npos && bytes.compare(header + 8, 4, "vids") == 0);
    uint32_t scale = 0, rate = 0;
    memcpy(&scale, bytes.data() + header + 28, 4);
    memcpy(&rate, bytes.data() + header + 32, 4);
    EXPECT_EQ(15u, scale ? rate / scale : 0u) << rate << "/" << scale;
    DeleteFileA(avi.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST_F(AnimationData, MissingOrEmptyFilesReadNothing)
{
    FractalFolder* loaded = nullptr;
    EXPECT_EQ(Load(&loaded), 0);
    EXPECT_EQ(loaded->keys.Count(), 0);
    delete loaded;
    ASSERT_TRUE(WriteWholeFile(path, ""));
    EXPECT_EQ(Load(&loaded), 0);
    EXPECT_STREQ(loaded->AnimName, "Animation");
    delete loaded;
    EXPECT_FALSE(WriteAnimDataFile(nullptr, path.c_str()));
}

// Keys times layers count: two keys of 1,000 layers each make 2,002
// fractals, and were read (about 265 kB each) though far fewer than the
// 1,000 keys the file reader counted; 8 such keys took all memory. A
// compressed key's layers count as well.
TEST_F(AnimationData, FilesMakingTooManyFractalsAreRefusedBeforeAnyKeyIsRead)
{
    std::string layers;
    for (int i = 0; i < 1000; i++)
        layers += "layer:\r\n  caption=\"L\" opacity=50\r\nlayerfractal:\r\n  Type=Plasma\r\n";
    // tools/entry_compress.py over "fractal:" title="S", then 1,000 times
    // "layer:" caption="L".
    const std::string compressed = "::dIFAAgHntjcwJAIIAAAw/OFijRQbQ/aCExABpCxPt9RDR/u75dMylZuvEixZb2rr\r\n"
                                   "  p9Uonfqjvqkvntrz10mUKlSpUKlSpUKlSpUKlSpUKlSpUKlSpUKlSpUKlSpUKlSp\r\n"
                                   "  UKlSpUKlSpUKlSpUKlSpUK/h8FwYMYQS\r\n";
    for (const std::string& body : {"  Type=Layered_Fractal Subtype=0\r\n" + layers, compressed}) {
        std::string text = "AnimDataSpecification { Width=64 Height=48 }\r\n";
        for (int key = 1; key <= 2; key++)
            text += "$" + std::to_string(key) + "$Stack {\r\n" + body + "}\r\n";
        ASSERT_TRUE(WriteWholeFile(path, text));
        DeleteAllMessages();
        FractalFolder* loaded = nullptr;
        EXPECT_EQ(Load(&loaded), 0);
        EXPECT_EQ(loaded->keys.Count(), 0);
        EXPECT_EQ(TakeMessages(), "The animation file " + path +
                                      " holds more than 2000 fractals (keys and their layers): it is not read.\n");
        delete loaded;
    }
}

// What the reader refuses is never written: an animation beyond the limit
// leaves the file as it was, and says so; one at the limit is written.
TEST_F(AnimationData, AnimationsBeyondTheLimitAreNotSaved)
{
    FractalFolder source("", "Source", FOLDER_ANIMATION, false, false);
    strcpy(source.AnimName, "Stack");
    Fractal* first = LayeredKey("First", 999);
    Fractal* second = LayeredKey("Second", 998);
    for (Fractal* key : {first, second}) {
        key->folder = &source;
        source.keys.Append(key);
    }
    EXPECT_EQ(FractalsOfAnimation(source.keys), 1999);
    LayersOf(second)->layers.Append(new Layer());
    EXPECT_EQ(FractalsOfAnimation(source.keys), 2000);
    DeleteAllMessages();
    ASSERT_TRUE(SaveAnimationDataFile(&source, path.c_str()));
    EXPECT_EQ(TakeMessages(), "");

    ASSERT_TRUE(WriteWholeFile(path, "kept"));
    LayersOf(second)->layers.Append(new Layer());
    EXPECT_FALSE(SaveAnimationDataFile(&source, path.c_str()));
    EXPECT_TRUE(ReadWholeFile(path) == "kept");
    EXPECT_EQ(TakeMessages(), "The animation Stack holds more than 2000 fractals (keys and their layers): it is "
                              "not saved to " + path + ".\n");
}
