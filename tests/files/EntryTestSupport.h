// What the entry writer and reader tests share: the program's formula
// folder scanned once per test program (the older types and Fractint
// entries are read into its formulas), reading an entry from a string,
// entry texts compared without their save time, and a load aborted at a
// step of its progress.
#pragma once

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "document/Fractal.h"
#include "files/entry/CompressedBlock.h"
#include "files/entry/EntryReader.h"
#include "files/entry/EntryWriter.h"
#include "formulas/FormulaLoader.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "foundation/Progress.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/TestData.h"

namespace entrytest {

// The program's formula folder of this checkout, as a Windows path.
inline std::string FormulaFolder()
{
    std::string data = SPIRALIX_TEST_DATA;
    std::string folder = data.substr(0, data.size() - strlen("/tests/data")) + "/Formulas";
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    return folder;
}

inline std::string Messages()
{
    std::string all;
    LockMessageList();
    for (ListNode* n = g_Messages.GetHead(); n; n = n->next)
        all += std::string(static_cast<MessageNode*>(n)->text) + "\n";
    UnlockMessageList();
    return all;
}

// Reads text into fractal (a new unnamed one when null); the result of
// the reader.
inline Fractal* Read(const std::string& text, Fractal* fractal, bool keepType = false, char* folderName = nullptr)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    return ReadParameterEntry(fractal, buffer.data(), folderName, keepType, -1, 0);
}

// The entry text of a fractal with info items and braces.
inline std::string Text(Fractal* fractal, bool withInfo = true)
{
    char* text = MakeParameterText(fractal, withInfo, -1, true);
    std::string out = text ? text : "";
    free(text);
    return out;
}

// The text with every save time blanked: the values of saveTime=, and the
// digits of the credits' stamp and of the comment the save expands (its
// date and clock): a file of two entries saved a second apart differs in
// all three, and so does an entry saved on the turn of a second.
inline std::string WithoutSaveTime(std::string text)
{
    for (size_t at = text.find("saveTime="); at != std::string::npos; at = text.find("saveTime=", at + 10)) {
        size_t end = text.find_first_of(" \r\n", at);
        text.replace(at, end == std::string::npos ? std::string::npos : end - at, "saveTime=?");
    }
    auto blankDigits = [&text](const char* from, const char* to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
            size_t end = text.find(to, at + strlen(from));
            for (size_t i = at; i < end && i < text.size(); ++i)
                if (text[i] >= '0' && text[i] <= '9')
                    text[i] = '#';
        }
    };
    blankDigits("credits=\";", "\"");
    blankDigits("CommentText=\"Saved on", "creationTime=");
    return text;
}

// The body of a layered fractal nesting layered fractals depth deep, a
// plasma fractal at the bottom: each layered fractal below the outermost
// is a layer of another, so its entry is compressed, as the writer writes
// it. Without bottomFractalLine the deepest layer misses its
// "layerfractal:" line, the plasma's items following its "layer:".
inline std::string NestedLayeredBody(int depth, bool bottomFractalLine = true)
{
    std::string body = " Type=Plasma\r\n";
    for (int level = 1; level <= depth; ++level)
        body = " Type=Layered_Fractal\r\nlayer:\r\n" +
               std::string(level > 1 || bottomFractalLine ? "layerfractal:\r\n" : "") +
               (level == 1 ? body : EncodeCompressedBlock(body) + "\r\n");
    return body;
}

// Two entries whose compressed text holds a NUL byte: B, a layered fractal
// whose second layer is a layered fractal of two layers with the NUL in
// its head line, and W, an escape-time fractal compressed whole with the
// NUL between its Width= and Height=. Read as a C string, the text ended
// at the NUL: B lost its layers 2.1 and 2.2, W its height and formula.
inline std::string EntriesWithNulInCompressedText()
{
    using namespace std::string_literals;
    const std::string escape = " Type=Escapetime Width=16 Height=12\r\nformula:\r\n maxiter=40\r\n";
    const std::string inner = " Type=Layered_Fractal Width=16 Height=12\0\r\nlayer:\r\n caption=\"L2.1\"\r\n"
                              "layerfractal:\r\n"s +
                              escape + "layer:\r\n caption=\"L2.2\"\r\nlayerfractal:\r\n Type=Plasma Width=16 Height=12\r\n";
    return "B  {\r\n Type=Layered_Fractal Width=16 Height=12\r\nlayer:\r\n caption=\"L1\"\r\nlayerfractal:\r\n" +
           escape + "layer:\r\n caption=\"L2\"\r\nlayerfractal:\r\n" + EncodeCompressedBlock(inner) + "\r\n}\r\n" +
           "W  {\r\n" + EncodeCompressedBlock(" Type=Escapetime Width=64\0 Height=48\r\nformula:\r\n maxiter=77\r\n"s) +
           "\r\n}\r\n";
}

// A layered fractal as a tree of its layers: a layer with layers of its
// own is a layered fractal, one without them a layer fractal of items.
struct LayerTree {
    std::string items;
    std::vector<LayerTree> layers;
};

// The places of a tree's layers at every depth, each before its own
// layers ("2.1": the first layer of the second).
inline std::vector<std::string> LayerPlaces(const LayerTree& tree, const std::string& prefix = "")
{
    std::vector<std::string> places;
    for (size_t i = 0; i < tree.layers.size(); ++i) {
        const std::string place = prefix + std::to_string(i + 1);
        places.push_back(place);
        for (const std::string& inner : LayerPlaces(tree.layers[i], place + "."))
            places.push_back(inner);
    }
    return places;
}

// The body of a layered tree, each layer captioned with its place and each
// layered layer's entry compressed, as the writer writes it. The layer at
// missing loses its "layer:" line (its caption and "layerfractal:" lines
// stay); with missing empty, none does.
inline std::string LayerTreeBody(const LayerTree& tree, const std::string& missing = "",
                                 const std::string& prefix = "")
{
    if (tree.layers.empty())
        return tree.items;
    std::string body = " Type=Layered_Fractal Width=16 Height=12\r\n";
    for (size_t i = 0; i < tree.layers.size(); ++i) {
        const std::string place = prefix + std::to_string(i + 1);
        const LayerTree& layer = tree.layers[i];
        const std::string inner = LayerTreeBody(layer, missing, place + ".");
        body += (place == missing ? "" : "layer:\r\n") + std::string(" caption=\"L") + place +
                "\"\r\nlayerfractal:\r\n" + (layer.layers.empty() ? inner : EncodeCompressedBlock(inner) + "\r\n");
    }
    return body;
}

// A layered fractal of an escape-time layer, a layered layer (of an
// escape-time layer, a quaternion and a layered layer of a plasma) and a
// plasma: seven layers on three levels, each type's items as the writer
// writes them.
inline LayerTree NestedLayerTree()
{
    const LayerTree escape = {" Type=Escapetime Width=16 Height=12\r\nformula:\r\n maxiter=40\r\n", {}};
    const LayerTree quaternion = {" Type=Quaternion Width=16 Height=12\r\nformula:\r\n maxiter=7\r\n", {}};
    const LayerTree plasma = {" Type=Plasma Width=16 Height=12\r\n", {}};
    return {"", {escape, {"", {escape, quaternion, {"", {plasma}}}}, plasma}};
}

// A compressed layer fractal's entry damaged count times over by a seeded
// run of changed, dropped and doubled characters (the same run each time).
inline std::vector<std::string> DamagedCompressedLayers(int count)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string block = EncodeCompressedBlock(" Type=Plasma Width=64 Height=48\r\n");
    unsigned seed = 20261216;
    auto draw = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return (size_t)((seed >> 8) % n);
    };
    std::vector<std::string> damaged;
    for (int round = 0; round < count; ++round) {
        std::string text = block;
        const size_t at = 2 + draw(block.size() - 2);  // after the "::"
        if (round % 3 == 0)
            text[at] = kAlphabet[draw(64)];
        else if (round % 3 == 1)
            text.erase(at, 1);
        else
            text.insert(at, 1, text[at]);
        damaged.push_back(text);
    }
    return damaged;
}

// The shipped formulas scanned once, the application's services bound.
class EntryTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        previousApp = g_App;
        app = new PApplication(GetModuleHandleA(nullptr));
        g_App = app;
        std::string folder = FormulaFolder();
        ScanFormulaFolder(folder.c_str(), folder.c_str());
        previousMessageCount = g_NumberOfOutputMessages;
        g_NumberOfOutputMessages = 1000;
    }
    static void TearDownTestSuite()
    {
        formulatest::ClearFormulaTrees();
        DeleteAllMessages();
        g_NumberOfOutputMessages = previousMessageCount;
        g_App = previousApp;
        delete app;
        app = nullptr;
    }
    void SetUp() override { DeleteAllMessages(); }

    static PApplication* app;
    static PApplication* previousApp;
    static int previousMessageCount;
};

inline PApplication* EntryTest::app = nullptr;
inline PApplication* EntryTest::previousApp = nullptr;
inline int EntryTest::previousMessageCount = 0;

// The user's abort of a load, pressed when the progress reaches its step
// number: the load's own walk then stops at the next entry or key. Every
// step hook is the test's while the object lives.
class AbortAtProgressStep {
public:
    explicit AbortAtProgressStep(int step) : saved_(g_Progress)
    {
        stopAt() = step;
        taken() = 0;
        g_Progress.step = [](double) {
            if (++taken() == stopAt())
                WorkerCancelState = 1;
        };
    }
    ~AbortAtProgressStep()
    {
        g_Progress = saved_;
        WorkerCancelState = 0;
    }
    AbortAtProgressStep(const AbortAtProgressStep&) = delete;
    AbortAtProgressStep& operator=(const AbortAtProgressStep&) = delete;

private:
    static int& stopAt()
    {
        static int step;
        return step;
    }
    static int& taken()
    {
        static int steps;
        return steps;
    }
    ProgressHooks saved_;
};

}  // namespace entrytest
