// What the entry reader and writer do with hostile or odd text: nothing the
// writer writes swallows the next entry, no value is lost to a stray quote,
// a long token or a number that is not finite or too close to 0 for a
// double, knot values are kept as read, and bodies that would take all
// memory (a compressed bomb, thousands of layers) are refused with a
// warning naming the entry.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include <zlib.h>

#include "document/EscapetimeParameters.h"
#include "document/FractalKinds.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "files/entry/CompressedBlock.h"
#include "files/entry/EntryHead.h"
#include "files/entry/ParameterFile.h"
#include "foundation/Buffers.h"
#include "foundation/bignum/Apm.h"
#include "tests/files/EntryTestSupport.h"

using entrytest::EntryTest;
using entrytest::Messages;
using entrytest::Read;
using entrytest::Text;

namespace {

class EntryHostile : public EntryTest {};

std::string BufferText(const GrowBuffer* b)
{
    return b && b->GetData() ? (const char*)b->GetData() : "";
}

void SetBuffer(GrowBuffer*& buffer, const std::string& text)
{
    if (!buffer)
        buffer = new GrowBuffer((int)text.size() + 1);
    buffer->Reset((int)text.size() + 1);
    memcpy(buffer->GetData(), text.c_str(), text.size() + 1);
}

// Every entry of a parameter text read into its own fractal, as the
// program's loaders cut them.
std::vector<Fractal*> ReadAll(const std::string& text)
{
    std::vector<Fractal*> read;
    WalkEntries(text.c_str(), [&](const EntryRange& range) {
        Fractal* f = new Fractal();
        f->SetName(EntryNameBeforeBrace(text.c_str() + range.begin, range.open - range.begin, nullptr).c_str());
        if (Read(text.substr(range.begin, range.close + 1 - range.begin), f))
            read.push_back(f);
        else
            delete f;
        return true;
    });
    return read;
}

void DeleteAll(std::vector<Fractal*>& fractals)
{
    for (Fractal* f : fractals)
        delete f;
    fractals.clear();
}

std::string Full(const BigNumber& v)
{
    int digits = v.SignificantDigits();
    std::vector<char> text(FormatBigNumberSize(v, digits) + 2);
    FormatBigNumber(v, text.data(), digits);
    return text.data();
}

// The compressed-entry form of a body: four bytes, the zlib stream, in
// sextets packed little-endian.
std::string CompressedEntry(const std::string& name, const std::string& body)
{
    uLongf size = compressBound((uLong)body.size());
    std::vector<unsigned char> bytes(4 + size);
    compress2(bytes.data() + 4, &size, (const Bytef*)body.data(), (uLong)body.size(), 9);
    bytes.resize(4 + size);
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text = name + "  {\n::";
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        unsigned long v = 0;
        for (size_t k = 0; k < n; ++k)
            v |= (unsigned long)bytes[i + k] << (8 * k);
        for (size_t k = 0; k < 4; ++k)
            text += k <= n ? kAlphabet[(v >> (6 * k)) & 63] : '=';
        if (i % 48 == 45)
            text += "\n  ";
    }
    return text + "\n}";
}

}  // namespace

// Texts with the characters the format gives a meaning (quotes, ';',
// braces, '\', tabs) are written so that they read back, and the entry
// after them is still found: a double quote becomes an apostrophe, the
// only character the format cannot hold inside a quoted value.
TEST_F(EntryHostile, SpecialCharactersReadBackAndSwallowNothing)
{
    const std::string special = "Ann \"Q\" ; {x} \\ tab\there \\";
    Fractal* f = new Fractal(FT_LAYERED, 0);
    f->SetName("A \"b\" {c};d");
    SetBuffer(f->header->Author, special);
    SetBuffer(f->header->ModifiedBy, "\"");
    SetBuffer(f->commentTemplate, "line \"one\" {\nline } two; three");
    LayeredParameters* block = TypeParameters<LayeredParameters>(f);
    Layer* layer = new Layer();
    block->layers.Append(layer);
    Fractal* layerFractal = new Fractal(FT_PLASMA, 0);
    layerFractal->SetName("Cap \"x\" ;");
    layer->fractal = layerFractal;
    layerFractal->layer = layer;
    Fractal* next = new Fractal(FT_IFS, 0);
    next->SetName("Next");
    std::string text = Text(f) + "\n\n" + Text(next);

    std::vector<Fractal*> read = ReadAll(text);
    ASSERT_EQ(2u, read.size()) << text;
    EXPECT_STREQ("A 'b' (c),d", read[0]->name);
    EXPECT_EQ("Ann 'Q' ; {x} \\ tab\there \\", BufferText(read[0]->header->Author));
    EXPECT_EQ("'", BufferText(read[0]->header->ModifiedBy));
    EXPECT_EQ("line 'one' {\nline } two; three", BufferText(read[0]->commentTemplate));
    LayeredParameters* readBlock = TypeParameters<LayeredParameters>(read[0]);
    ASSERT_EQ(1, readBlock->layers.Count());
    EXPECT_STREQ("Cap 'x' ;", static_cast<Layer*>(readBlock->layers.GetHead())->fractal->name);
    EXPECT_STREQ("Next", read[1]->name);
    EXPECT_EQ(FT_IFS, read[1]->header->Type);
    DeleteAll(read);
    delete f;
    delete next;
}

// A quote left open ends with its line: the items after it are read.
TEST_F(EntryHostile, StrayQuoteEndsWithItsLine)
{
    Fractal* f = new Fractal();
    ASSERT_EQ(f, Read("A  {\n Creator=\"Ann\n Type=IFS\n}", f));
    EXPECT_EQ(FT_IFS, f->header->Type);
    EXPECT_EQ("Ann", BufferText(f->header->Author));
    delete f;
}

// Infinities and NaN are never written (the item is left out, so the
// reader keeps the default), and their text is refused when read, with a
// warning: "1.#INF" would otherwise read as 1.
TEST_F(EntryHostile, NonFiniteNumbersAreNeitherWrittenNorRead)
{
    Fractal* f = new Fractal(FT_ESCAPETIME, 0);
    EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(f);
    f->header->ColCycSpeed = NAN;
    b->insideColouring.Density = INFINITY;
    std::string text = Text(f);
    EXPECT_EQ(std::string::npos, text.find('#')) << text;
    EXPECT_EQ(std::string::npos, text.find("ColCycSpeed")) << text;
    Fractal* back = new Fractal();
    ASSERT_TRUE(Read(text, back));
    EXPECT_EQ(4.0, back->header->ColCycSpeed);
    EXPECT_EQ(1.0, TypeParameters<EscapetimeParameters>(back)->insideColouring.Density);

    const char* hostile[] = {"ColCycSpeed=1.#INF", "ColCycSpeed=-1.#IND", "ColCycSpeed=1.#QNAN",
                             "ColCycSpeed=inf", "ColCycSpeed=1e999"};
    for (const char* item : hostile) {
        DeleteAllMessages();
        Fractal* p = new Fractal();
        ASSERT_TRUE(Read(std::string("P  {\n Type=Plasma ") + item + "\n}", p)) << item;
        EXPECT_EQ(4.0, p->header->ColCycSpeed) << item;
        delete p;
    }
    DeleteAllMessages();
    Fractal* p = new Fractal();
    ASSERT_TRUE(Read("P  {\n Type=Plasma Sigma=2.5/1.#QNAN\n}", p));
    EXPECT_NE(std::string::npos, Messages().find("Entry P: the value of Sigma is no finite number")) << Messages();
    delete p;

    // A number too close to 0 for a double would read as 0 (or a subnormal
    // of a few digits): refused the same way. 0 itself, and the view's
    // corners, held with every digit, are read.
    for (const char* item : {"ColCycSpeed=1e-400", "ColCycSpeed=3e-320"}) {
        DeleteAllMessages();
        Fractal* tiny = new Fractal();
        ASSERT_TRUE(Read(std::string("T  {\n Type=Plasma ") + item + "\n}", tiny)) << item;
        EXPECT_EQ(4.0, tiny->header->ColCycSpeed) << item;
        EXPECT_NE(std::string::npos,
                  Messages().find("Entry T: the value of ColCycSpeed lies below the smallest normal double"))
            << item << Messages();
        delete tiny;
    }
    DeleteAllMessages();
    Fractal* exact = new Fractal();
    ASSERT_TRUE(Read("E  {\n Type=Plasma ColCycSpeed=0.0e-400 Corners=0/1e-400/0/1e-400\n}", exact));
    EXPECT_EQ(0.0, exact->header->ColCycSpeed);
    EXPECT_EQ("", Messages());
    delete exact;
    delete back;
    delete f;
}

// The view's decimals read as the fields read them: blanks around a number
// are passed by (a quoted value holds them), the forms files hold keep
// reading, and a value that is no number is left out aloud, naming the
// entry and the item, the entry read with errors (so that its file is not
// written over), also in a layer. Catches "-2 " and "-0,8" read as 0 with
// only the library's warning on standard error.
TEST_F(EntryHostile, ViewDecimalsPassBlanksByAndRefuseWhatIsNoNumber)
{
    const struct {
        const char* items;
        const char* topLeftR;  // null: the item is refused
        const char* said;
    } cases[] = {
        {"Corners=\"-1 /1/-1.5/1.5\"", "-1", nullptr},
        {"Corners=\" -0.7  /1/-1.5/1.5\"", "-0.7", nullptr},
        {"Corners=+1.5E-003/1/-1.5/1.5", "0.0015", nullptr},
        {"Corners=-0,8/1/-1.5/1.5", nullptr,
         "Entry E: the value of Corners (-0,8/1/-1.5/1.5) holds \"-0,8\", which is no number; the item is left out."},
        {"Corners=-1/-0.5xyz/-1.5/1.5", nullptr, "Entry E: the value of Corners (-1/-0.5xyz/-1.5/1.5) holds \"-0.5xyz\","},
        {"Corners=-1//-1.5/1.5", nullptr, "Entry E: the value of Corners (-1//-1.5/1.5) holds \"\", which is no number"},
        {"center-mag=-0.5/abc/2", nullptr, "Entry E: the value of center-mag (-0.5/abc/2) holds \"abc\", which"},
    };
    Fractal* fresh = new Fractal();
    ASSERT_TRUE(Read("E  {\n Type=Plasma\n}", fresh));
    const ViewParameters& before = *fresh->typeParameters;
    auto readEntry = [](const std::string& text, Fractal* f, bool* withErrors) {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        return ReadParameterEntry(f, buffer.data(), nullptr, false, -1, 0, withErrors);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        DeleteAllMessages();
        Fractal* f = new Fractal();
        bool withErrors = false;
        ASSERT_TRUE(readEntry(std::string("E  {\n Type=Plasma ") + c.items + "\n}", f, &withErrors));
        const ViewParameters& view = *f->typeParameters;
        if (c.topLeftR != nullptr) {
            EXPECT_TRUE(view.TopLeftR == BigNumber(c.topLeftR));
            EXPECT_FALSE(withErrors);
            EXPECT_EQ("", Messages());
        } else {
            EXPECT_TRUE(view.TopLeftR == before.TopLeftR && view.BottomRightR == before.BottomRightR &&
                        view.TopLeftI == before.TopLeftI && view.BottomRightI == before.BottomRightI);
            EXPECT_TRUE(withErrors);
            EXPECT_NE(std::string::npos, Messages().find(c.said)) << Messages();
        }
        delete f;
    }
    // In a layer fractal the item is left out alike, and the whole entry
    // is read with errors.
    DeleteAllMessages();
    Fractal* layered = new Fractal();
    bool withErrors = false;
    ASSERT_TRUE(readEntry("L  {\n Type=Layered_Fractal\nlayer:\n caption=\"P\"\nlayerfractal:\n Type=Plasma "
                          "Corners=-0,8/1/-1/1\n}",
                          layered, &withErrors));
    EXPECT_TRUE(withErrors);
    // Said by the layer's place, not its caption "P", which names no entry.
    EXPECT_NE(std::string::npos,
              Messages().find("Layer 1 of entry L: the value of Corners (-0,8/1/-1/1) holds \"-0,8\""))
        << Messages();
    Layer* layer = static_cast<Layer*>(LayersOf(layered)->layers.GetHead());
    ASSERT_NE(nullptr, layer);
    ASSERT_NE(nullptr, layer->fractal);
    EXPECT_TRUE(layer->fractal->typeParameters->TopLeftR == before.TopLeftR);
    delete layered;
    delete fresh;
}

// Every number of an entry is read whole or refused aloud, by one rule:
// blanks around it are passed by, a whole number may be spelt as a real
// that is one. Each case was read otherwise without a word (the digits
// before a stray character, "1e6" as 1, a text item taken for a number),
// and a rewrite wrote the changed value over the file: a refusal now
// leaves the item out (held: what the reading writes back; absent: what
// it must not) and reads the entry with errors, as do the refusals that
// were only warnings (no finite number, no image size).
TEST_F(EntryHostile, NumbersAreReadWholeOrRefusedAloud)
{
    const struct {
        const char* items;
        const char* held;    // null: nothing to look for
        const char* absent;  // null: nothing to look for
        const char* said;    // null: read without a word
    } cases[] = {
        {"Type=Escapetime\nformula:\n maxiter=1e6", "maxiter=1000000", nullptr, nullptr},
        {"Type=Escapetime\nformula:\n maxiter=2500.7", nullptr, "maxiter=2500",
         "Entry E: the value of maxiter is no whole number (2500.7); the item is left out."},
        {"Type=Escapetime\nformula:\n maxiter=1e12", nullptr, "maxiter=2147483647",
         "Entry E: the value of maxiter lies beyond the whole numbers of 32 bits (1e12); the item is left out."},
        {"Type=Plasma Width=1e3", "Width=1000", nullptr, nullptr},
        {"Type=Plasma Angle=12,5", nullptr, "Angle=12", "Entry E: the value of Angle is no number (12,5); the item "
                                                         "is left out."},
        {"Type=Escapetime invert=-0,8/0/0", nullptr, "transform:",
         "Entry E: the value of invert (-0,8/0/0) holds \"-0,8\", which is no number; the item is left out."},
        {"Type=Plasma center-mag=0/0/1/1/12,5/0", nullptr, "Angle=12",
         "Entry E: the value of center-mag (0/0/1/1/12,5/0) holds \"12,5\", which is no number; the item is left "
         "out."},
        {"Type=Plasma Creator=inf", "Creator=\"inf\"", nullptr, nullptr},
        {"Type=Layered_Fractal\nlayer:\n caption=nan opacity=5O\nlayerfractal:\n Type=Plasma", "caption=\"nan\"",
         "opacity=5.00",
         "Entry E: the value of opacity is no number (5O); the item is left out."},
        {"Type=Plasma Width=0", nullptr, "Width=0", "Entry E: Width=0 is not an image size of 1 to 16384: it is not "
                                                    "read"},
        {"Type=Plasma ColCycSpeed=inf", nullptr, "ColCycSpeed", "Entry E: the value of ColCycSpeed is no finite "
                                                                "number (inf); the item is left out."},
        {"Type=Dynamic_System Coloring=25", nullptr, "Coloring=20", "Entry E: the value of Coloring lies outside 0 "
                                                                    "to 20 (25); the item is left out."},
        {"reset=2004 type=mandel params=0.3/0,6", nullptr, nullptr, "Entry E: the value of params (0.3/0,6) holds "
                                                                    "\"0,6\", which is no number; the item is left "
                                                                    "out."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        DeleteAllMessages();
        Fractal* f = new Fractal();
        const std::string entry = std::string("E  {\n ") + c.items + "\n}";
        std::vector<char> buffer(entry.begin(), entry.end());
        buffer.push_back(0);
        bool withErrors = false;
        ASSERT_TRUE(ReadParameterEntry(f, buffer.data(), nullptr, false, -1, 0, &withErrors));
        const std::string text = Text(f);
        if (c.held) {
            EXPECT_NE(std::string::npos, text.find(c.held)) << text;
        }
        if (c.absent) {
            EXPECT_EQ(std::string::npos, text.find(c.absent)) << text;
        }
        EXPECT_EQ(c.said != nullptr, withErrors);
        // The formula compiler's tips may come beside the reader's line.
        if (c.said) {
            EXPECT_NE(std::string::npos, Messages().find(std::string(c.said) + "\n")) << Messages();
        } else {
            EXPECT_EQ(std::string::npos, Messages().find("Entry E")) << Messages();
        }
        delete f;
    }
}

// A vector with a component beyond a double or NaN is refused whole with
// the entry's name and key, and the vector keeps its default.
TEST_F(EntryHostile, HostileVectorsKeepTheirDefaults)
{
    struct Case {
        const char* type;
        const char* section;
        const char* item;
        const char* key;
    };
    const Case cases[] = {
        {"Quaternion", "dimensional:", "observer=0/0/-1e309", "observer"},
        {"Quaternion", "dimensional:", "topview=-1e309/1/0", "topview"},
        {"Quaternion", "dimensional:", "viewpoint=nan/0/0", "viewpoint"},
        {"Quaternion", "formula:", "basepoint=0/1e400/0/0", "basepoint"},
        {"Quaternion", "lighting:", "light0pos=1/2/1E999", "light0pos"},
        {"Attractor", "dimensional:", "observer=1e309/0/0", "observer"},
    };
    // The vectors every case may touch, as doubles in the block.
    auto vectors = [](Fractal* f) {
        std::vector<double> v;
        if (f->header->Type == FT_QUATERNION) {
            auto* q = TypeParameters<QuaternionParameters>(f);
            v = {q->Obs_x,  q->Obs_y,  q->Obs_z,  q->top_x,  q->top_y,  q->top_z,  q->Viewpoint_x,
                 q->Viewpoint_y, q->Viewpoint_z, q->Base_r, q->Base_i, q->Base_j, q->Base_k};
            v.insert(v.end(), q->lights.position[0], q->lights.position[0] + 3);
        } else {
            auto* a = TypeParameters<AttractorParameters>(f);
            v = {a->Obs_x, a->Obs_y, a->Obs_z};
        }
        return v;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        DeleteAllMessages();
        Fractal* fresh = new Fractal();
        ASSERT_TRUE(Read(std::string("Q  {\n Type=") + c.type + "\n}", fresh));
        Fractal* f = new Fractal();
        ASSERT_TRUE(Read(std::string("Q  {\n Type=") + c.type + "\n" + c.section + "\n " + c.item + "\n}", f));
        EXPECT_EQ(vectors(fresh), vectors(f));
        EXPECT_NE(std::string::npos,
                  Messages().find(std::string("Entry Q: the value of ") + c.key + " is no finite number"))
            << Messages();
        delete f;
        delete fresh;
    }
}

// An image size the program could never open a window of is not read,
// with a warning naming the entry and the key: the size stays 640 x 480.
TEST_F(EntryHostile, ImageSizesBeyondAWindowAreNotRead)
{
    const char* hostile[] = {"Width=2147483647", "Height=2147483647", "Width=0", "Height=-5", "Width=16385"};
    for (const char* item : hostile) {
        DeleteAllMessages();
        Fractal* p = new Fractal();
        p->SetName("Big");
        ASSERT_TRUE(Read(std::string("Big  {\n Type=Plasma ") + item + "\n}", p)) << item;
        EXPECT_EQ(640, p->header->Width) << item;
        EXPECT_EQ(480, p->header->Height) << item;
        EXPECT_NE(std::string::npos, Messages().find(std::string("Entry Big: ") + item + " is not an image size of 1 to 16384"))
            << Messages();
        delete p;
    }
    DeleteAllMessages();
    Fractal* p = new Fractal();
    ASSERT_TRUE(Read("Big  {\n Type=Plasma Width=16384 Height=1\n}", p));
    EXPECT_EQ(16384, p->header->Width);
    EXPECT_EQ(1, p->header->Height);
    EXPECT_EQ("", Messages());
    delete p;
}

// Corners of thousands of digits (a deep zoom) read back whole, written
// by the program or by hand on one line.
TEST_F(EntryHostile, LongCornersReadBackWhole)
{
    // A view 2e-701 wide: its corners are written with 705 digits.
    std::string digits(700, '7');
    std::string left = "0." + digits + "1", right = "0." + digits + "3";
    Fractal* f = new Fractal(FT_PLASMA, 0);
    f->typeParameters->TopLeftR = BigNumber(left.c_str());
    f->typeParameters->BottomRightR = BigNumber(right.c_str());
    f->typeParameters->BottomRightI = BigNumber(left.c_str());
    f->typeParameters->TopLeftI = BigNumber(right.c_str());
    Fractal* back = new Fractal();
    ASSERT_TRUE(Read(Text(f), back));
    EXPECT_EQ(Full(f->typeParameters->TopLeftI), Full(back->typeParameters->TopLeftI));
    EXPECT_EQ(Full(f->typeParameters->BottomRightI), Full(back->typeParameters->BottomRightI));
    Fractal* hand = new Fractal();
    ASSERT_TRUE(Read("H  {\n Type=Plasma Corners=" + left + "/" + right + "/" + left + "/" + right + "\n}", hand));
    EXPECT_EQ(Full(f->typeParameters->TopLeftI), Full(hand->typeParameters->TopLeftI));
    delete hand;
    delete back;
    delete f;
}

// A knot value beyond its channel (0 to 255, a hue's degrees 0 to 360) is
// refused with its part and the knot left out, the entry read with
// errors; values at the limits are kept. Once, such values were kept
// without a word and the rebuild clamped them or wrapped the hue.
TEST_F(EntryHostile, KnotValuesBeyondTheirChannelAreRefused)
{
    struct Case {
        const char* model;
        const char* knots;
        const char* refused;   // the first refusal's words
        int kept[3];           // knots left on each channel
    };
    const Case cases[] = {
        {"CM_HSV", "knotr=(0,400) knotg=(0,300) knotb=(0,255) knotr=(9,360)",
         "Entry G: the value of knotr ((0,400)) holds \"400\", which lies outside 0 to 360", {1, 0, 1}},
        {"CM_HSL", "knotrgb=(0,-20,100,5) knotrgb=(100,0,255,0)",
         "Entry G: the value of knotrgb ((0,-20,100,5)) holds \"-20\", which lies outside 0 to 360", {1, 1, 1}},
        {"CM_RGB", "knotr=(0,359) knotg=(0,-1) knotb=(0,9)",
         "Entry G: the value of knotr ((0,359)) holds \"359\", which lies outside 0 to 255", {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knots);
        DeleteAllMessages();
        Fractal* f = new Fractal();
        bool withErrors = false;
        const std::string text =
            std::string("G  {\n Type=Plasma\ngradient:\n colormodel=") + c.model + " knotmode=each " + c.knots + "\n}";
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        ASSERT_NE(nullptr, ReadParameterEntry(f, buffer.data(), nullptr, false, -1, 0, &withErrors));
        EXPECT_TRUE(withErrors);
        EXPECT_NE(std::string::npos, Messages().find(std::string(c.refused) + "; the item is left out.")) << Messages();
        for (int channel = 0; channel < 3; channel++)
            EXPECT_EQ(c.kept[channel], f->palette.knots[channel].Count()) << channel;
        delete f;
    }
    DeleteAllMessages();
}

// A layer's empty caption stays empty, and layers of other programs'
// layered entries carry no credits or comment of a new fractal, so that
// saving and reading again changes nothing.
TEST_F(EntryHostile, LayerNamesAndForeignLayersSurviveSaving)
{
    Fractal* own = new Fractal();
    ASSERT_TRUE(Read("L  {\n Type=Layered_Fractal\nlayer:\n caption=\"\"\nlayerfractal:\n Type=Plasma\n}", own));
    Layer* layer = static_cast<Layer*>(TypeParameters<LayeredParameters>(own)->layers.GetHead());
    ASSERT_NE(nullptr, layer);
    EXPECT_STREQ("", layer->fractal->name);

    Fractal* foreign = new Fractal();
    ASSERT_TRUE(Read("Two  {\n; a comment\nfractal:\n  credits=\"Fred;7/8/2002\"\nlayer:\n  caption=\"Back\"\n}",
                     foreign));
    Fractal* layerFractal =
        static_cast<Layer*>(TypeParameters<LayeredParameters>(foreign)->layers.GetHead())->fractal;
    EXPECT_EQ(nullptr, layerFractal->credits.GetHead());
    EXPECT_EQ("", BufferText(layerFractal->commentTemplate));
    EXPECT_EQ("a comment", BufferText(foreign->commentTemplate));
    std::string once = Text(foreign);
    Fractal* again = new Fractal();
    ASSERT_TRUE(Read(once, again));
    EXPECT_EQ(entrytest::WithoutSaveTime(once), entrytest::WithoutSaveTime(Text(again)));
    delete again;
    delete foreign;
    delete own;
}

// A layer fractal the reader cannot read, a layer without one or one
// without its layer refuses the whole entry before the fractal changes,
// with a warning naming the entry and the layer ("1.1": the first layer
// of the first). Once, such a layer stayed in the layered fractal as a
// fractal of no type, which nothing could draw or save; a layer without
// its "layerfractal:" line was dropped without a word (at any depth, a
// doubled "layer:" line renumbering the rest), a layer fractal without
// its "layer:" line was dropped or read into the layer fractal before it
// (an escape-time layer with the quaternion's formula and MaxIter), and
// so was every layer behind a brace inside a compressed body; the next
// saving made it for good.
TEST_F(EntryHostile, LayersThatCannotBeReadRefuseTheEntry)
{
    const std::string nested = EncodeCompressedBlock(" Type=Layered_Fractal\nlayer:\nlayerfractal:\n Type=Nosuch\n");
    const std::string escape = " Type=Escapetime Width=16 Height=12\r\nformula:\r\n maxiter=40\r\n";
    const std::string quaternion16 = " Type=Quaternion Width=16 Height=12\r\nformula:\r\n maxiter=7\r\n";
    const std::string layered = "Q {\r\n Type=Layered_Fractal Width=16 Height=12\r\n";
    const entrytest::LayerTree plasma = {" Type=Plasma\r\n", {}};
    const entrytest::LayerTree threeLevels = {"", {{"", {{"", {plasma, plasma}}}}}};
    const std::string braced = EncodeCompressedBlock(" Type=Layered_Fractal\r\nlayer:\r\nlayerfractal:\r\n Type=Plasma\r\n}"
                                                     "\r\nlayer:\r\nlayerfractal:\r\n Type=IFS\r\n");
    const std::string ball =
        "Q {\r\n Type=Layered_Fractal Width=16 Height=12\r\nlayer:\r\n caption=\"Ball\" opacity=100\r\n";
    const std::string quaternion = " Type=Quaternion Width=16 Height=12\r\n}\r\n";
    ASSERT_EQ(124u, (ball + quaternion).size());
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"a compressed layer that does not decode",
         "Q {\r\n Type=Layered_Fractal Width=64 Height=48\r\nlayer:\r\nlayerfractal:\r\n::ZZZZ\r\n}\r\n",
         "The compressed layer 1 of entry Q cannot be decoded  (Fractal not loaded)"},
        {"an unknown type in the second layer",
         "Q {\n Type=Layered_Fractal\nlayer:\nlayerfractal:\n Type=Plasma\nlayer:\nlayerfractal:\n Type=Nosuch\n}",
         "Unknown type in layer 2 of entry Q: NOSUCH  (Fractal not loaded)"},
        {"an unknown type in a nested layer", "Q {\n Type=Layered_Fractal\nlayer:\nlayerfractal:\n" + nested + "\n}",
         "Unknown type in layer 1.1 of entry Q: NOSUCH  (Fractal not loaded)"},
        {"a layer without its layerfractal: line", ball + quaternion,
         "The layer 1 of entry Q has no layerfractal: section  (Fractal not loaded)"},
        {"a doubled layer: line", "Q {\n Type=Layered_Fractal\nlayer:\n" + ball.substr(ball.find("layer:")) +
                                      "layerfractal:\n" + quaternion,
         "The layer 1 of entry Q has no layerfractal: section  (Fractal not loaded)"},
        {"the last layer without its fractal",
         "Q {\n Type=Layered_Fractal\nlayer:\nlayerfractal:\n Type=Plasma\nlayer:\n caption=\"Ball\"\n}",
         "The layer 2 of entry Q has no layerfractal: section  (Fractal not loaded)"},
        {"a layer five levels deep without its fractal", "Q {\r\n" + entrytest::NestedLayeredBody(5, false) + "}\r\n",
         "The layer 1.1.1.1.1 of entry Q has no layerfractal: section  (Fractal not loaded)"},
        {"the second layer without its layer: line",
         layered + "layer:\r\n caption=\"A\"\r\nlayerfractal:\r\n" + escape + " caption=\"B\" opacity=50\r\nlayerfractal:\r\n" +
             quaternion16 + "}\r\n",
         "The layer fractal 2 of entry Q has no layer: section  (Fractal not loaded)"},
        {"the first layer without its layer: line",
         layered + " caption=\"A\"\r\nlayerfractal:\r\n" + escape + "layer:\r\n caption=\"B\"\r\nlayerfractal:\r\n" +
             quaternion16 + "}\r\n",
         "The layer fractal 1 of entry Q has no layer: section  (Fractal not loaded)"},
        {"a layer fractal and no layer: line at all", layered + "layerfractal:\r\n" + escape + "}\r\n",
         "The layer fractal 1 of entry Q has no layer: section  (Fractal not loaded)"},
        {"a layer three levels down without its layer: line",
         "Q {\r\n" + entrytest::LayerTreeBody(threeLevels, "1.1.2") + "}\r\n",
         "The layer fractal 1.1.2 of entry Q has no layer: section  (Fractal not loaded)"},
        {"a brace inside a compressed layer before its second layer",
         "Q {\r\n Type=Layered_Fractal\r\nlayer:\r\nlayerfractal:\r\n" + braced + "\r\n}\r\n",
         "The compressed layer 1 of entry Q ends at a brace before its text does  (Fractal not loaded)"},
        {"a brace inside another program's compressed layers",
         CompressedEntry("Q", "fractal:\nlayer:\n caption=\"One\"\n}\nlayer:\n caption=\"Two\"\n"),
         "The compressed entry Q ends at a brace before its text does  (Fractal not loaded)"},
    };
    for (const auto& c : cases) {
        DeleteAllMessages();
        Fractal* f = new Fractal(FT_PLASMA, 0);
        f->SetName("Q");
        EXPECT_EQ(nullptr, Read(c.text, f)) << c.what;
        EXPECT_EQ(FT_PLASMA, f->header->Type) << c.what;
        EXPECT_NE(std::string::npos, Messages().find(c.message)) << c.what << "\n" << Messages();
        delete f;
    }
    // With its line the layer is there, and so are the five levels.
    const struct {
        std::string text;
        int depth;
    } good[] = {{ball + "layerfractal:\r\n" + quaternion, 1},
                {"Q {\r\n" + entrytest::NestedLayeredBody(5) + "}\r\n", 5}};
    for (const auto& g : good) {
        DeleteAllMessages();
        Fractal* f = new Fractal();
        f->SetName("Q");
        ASSERT_EQ(f, Read(g.text, f)) << Messages();
        int depth = 0;
        for (Fractal* level = f; IsLayered(level); ++depth) {
            ASSERT_EQ(1, LayersOf(level)->layers.Count()) << depth;
            level = static_cast<Layer*>(LayersOf(level)->layers.GetHead())->fractal;
            ASSERT_NE(nullptr, level) << depth;
            EXPECT_GE(level->header->Type, 0) << depth;
        }
        EXPECT_EQ(g.depth, depth);
        EXPECT_EQ("", Messages());
        delete f;
    }
}

// Every "layer:" line of a nested entry deleted in turn (its caption and
// "layerfractal:" lines stay) refuses the entry, named by the place of the
// layer that lost it; whole, the entry reads with every layer at its
// place. Once, each deletion read without a word: the layer fractal was
// read into the one before it, dropped, or took the layers below it along.
TEST_F(EntryHostile, EveryLayerLineDeletedRefusesTheEntry)
{
    const entrytest::LayerTree tree = entrytest::NestedLayerTree();
    const std::vector<std::string> places = entrytest::LayerPlaces(tree);
    ASSERT_EQ(7u, places.size());
    for (const std::string& place : places) {
        DeleteAllMessages();
        Fractal* f = new Fractal(FT_PLASMA, 0);
        f->SetName("Q");
        EXPECT_EQ(nullptr, Read("Q {\r\n" + entrytest::LayerTreeBody(tree, place) + "}\r\n", f)) << place;
        EXPECT_EQ(FT_PLASMA, f->header->Type) << place;
        const std::string message = "The layer fractal " + place + " of entry Q has no layer: section  (Fractal not loaded)";
        EXPECT_NE(std::string::npos, Messages().find(message)) << place << "\n" << Messages();
        delete f;
    }
    DeleteAllMessages();
    Fractal* f = new Fractal();
    f->SetName("Q");
    ASSERT_EQ(f, Read("Q {\r\n" + entrytest::LayerTreeBody(tree) + "}\r\n", f)) << Messages();
    // Each layer at every depth, in order, named by its place.
    std::vector<std::string> read;
    std::function<void(Fractal*)> walk = [&](Fractal* layered) {
        ForEachLayerRecord(layered, [&](Layer* layer) {
            read.push_back(std::string(layer->name).substr(1));
            ASSERT_NE(nullptr, layer->fractal) << layer->name;
            walk(layer->fractal);
        });
    };
    walk(f);
    EXPECT_EQ(places, read);
    EXPECT_EQ("", Messages());
    delete f;
}

// Compressed layers damaged by a seeded run of changed, dropped and
// doubled characters: each entry reads whole, every layer with a fractal
// of a type, or is refused with a warning naming it. Once, about one in
// five read with a layer of no type.
TEST_F(EntryHostile, DamagedCompressedLayersLeaveNoLayerWithoutAType)
{
    int refused = 0, read = 0;
    for (const std::string& damaged : entrytest::DamagedCompressedLayers(60)) {
        const std::string text =
            "M {\n Type=Layered_Fractal\nlayer:\nlayerfractal:\n" + damaged + "\nlayer:\nlayerfractal:\n Type=IFS\n}";
        DeleteAllMessages();
        Fractal* f = new Fractal();
        f->SetName("M");
        if (Read(text, f)) {
            ++read;
            int layers = 0;
            ForEachLayerRecord(f, [&](Layer* layer) {
                ++layers;
                ASSERT_NE(nullptr, layer->fractal) << damaged;
                EXPECT_GE(layer->fractal->header->Type, 0) << damaged;
            });
            EXPECT_EQ(2, layers) << damaged;
        } else {
            ++refused;
            EXPECT_NE(std::string::npos, Messages().find("entry M")) << damaged << "\n" << Messages();
        }
        delete f;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

// Beyond the limits the entry is refused before the fractal changes, with
// a warning naming it: a zlib bomb, more layers than any real file holds,
// compressed layers that inflate beyond the limit together.
TEST_F(EntryHostile, MemoryBombsAreRefused)
{
    std::string bomb(MAX_INFLATED_BYTES + 1000, ' ');
    std::string bombEntry = CompressedEntry("Bomb", "fractal:\n" + bomb);
    EXPECT_LT(bombEntry.size(), 20000u);
    Fractal* f = new Fractal(FT_PLASMA, 0);
    f->SetName("Bomb");
    EXPECT_EQ(nullptr, Read(bombEntry, f));
    EXPECT_EQ(FT_PLASMA, f->header->Type);
    EXPECT_NE(std::string::npos, Messages().find("The compressed entry Bomb inflates to more than 8 MB")) << Messages();
    Fractal* small = new Fractal();
    EXPECT_EQ(small, Read(CompressedEntry("Small", "fractal:\nlayer:\n caption=\"One\"\n"), small));
    delete small;

    DeleteAllMessages();
    std::string layers = "Many  {\n Type=Layered_Fractal\n";
    for (int i = 0; i <= MAX_LAYERS; ++i)
        layers += "layer:\nlayerfractal:\n Type=Plasma\n";
    f->SetName("Many");
    EXPECT_EQ(nullptr, Read(layers + "}", f));
    EXPECT_EQ(FT_PLASMA, f->header->Type);
    EXPECT_NE(std::string::npos, Messages().find("Entry Many holds more than 1000 layers")) << Messages();

    // Each layer within the limit, the two beyond it: the limit holds for
    // the entry in all, so a few kilobytes cannot ask for minutes of
    // inflating, a thousand such layers for gigabytes.
    DeleteAllMessages();
    const std::string half =
        EncodeCompressedBlock(" Type=Plasma\n" + std::string(MAX_INFLATED_BYTES / 2 + 1000, ' '));
    std::string twice = "Twice  {\n Type=Layered_Fractal\n";
    for (int i = 0; i < 2; ++i)
        twice += "layer:\nlayerfractal:\n" + half + "\n";
    EXPECT_LT(twice.size(), 40000u);
    f->SetName("Twice");
    EXPECT_EQ(nullptr, Read(twice + "}", f));
    EXPECT_EQ(FT_PLASMA, f->header->Type);
    EXPECT_NE(std::string::npos,
              Messages().find("Entry Twice and its compressed layers inflate to more than 8 MB in all  (Fractal not "
                              "loaded)"))
        << Messages();
    delete f;
}
