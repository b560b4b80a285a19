// Writing and reading the layer:, gradient:, alpha: and height-knot items of
// parameter entries, in the program's own form and in the layered form of
// UltraFractal entries and gradient files (layer:, mapping:, gradient:,
// opacity:). Numbers keep every digit they hold so that entries read back
// equal.
#include "files/entry/ColourSections.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "document/TypeParameters.h"
#include "document/colour/ColorModels.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "document/FractalKinds.h"
#include "files/entry/CompressedBlock.h"
#include "files/entry/EntryFormat.h"
#include "files/entry/EntryWriter.h"
#include "files/entry/TextWriter.h"
#include "foundation/Messages.h"
#include "document/Parameters3D.h"

namespace {

// Section codes of the entry reader.
enum {
    // These numbers arrive as the section argument of ReadColourSectionKey, so they must match
    // what its caller passes. Codes 5, 6 and 104 lead to the readers of the program's own layer,
    // gradient and alpha items, and 101 to 103 to those of the layered form; the alpha reader also
    // takes the key opacity.
    SEC_LAYER = 5,
    SEC_GRADIENT = 6,
    SEC_UF_LAYER = 101,
    SEC_UF_MAPPING = 102,
    SEC_UF_GRADIENT = 103,
    SEC_ALPHA = 104,
};

// Any word but "yes" counts as no here, without a message. ReadLayerKey uses ReadYesNoValue
// instead, which can fail and then leaves the field as it was.
bool IsYes(const char* value)
{
    return _stricmp(value, "yes") == 0;
}

// The search ends at the null pointer that closes the list, so a table passed here must have one.
// The position found is the stored value, which makes the order of the names part of the file
// format.
int NameIndex(const char* const* names, const char* value)
{
    for (int i = 0; names[i]; ++i)
        if (_stricmp(names[i], value) == 0)
            return i;
    return -1;
}

// The three bytes of a colour whose red is in the low byte (UltraFractal).
void SetLowRed(uint8_t* rgb, int colour)
{
    // For example, 255 gives red 255 with green and blue 0, while 16711680 (0xFF0000) gives blue
    // 255. Bits above the lowest 24 are dropped.
    rgb[0] = (uint8_t)(colour & 0xFF);
    rgb[1] = (uint8_t)((colour >> 8) & 0xFF);
    rgb[2] = (uint8_t)((colour >> 16) & 0xFF);
}

// ----- layers

void ReadLayerKey(Layer* layer, const char* key, const char* value)
{
    double d;
    if (strcmp(key, "caption") == 0) {
        layer->SetName(value);
    } else if (strcmp(key, "mergemode") == 0) {
        // A name no mode has is said, and the layer merges as Normal.
        int mode = 0;
        ReadNameValue(value, g_MergeModeFileNames, &mode);
        layer->mergeMode = mode;
    } else if (strcmp(key, "opacity") == 0) {
        if (ReadRealValue(value, &d))
            layer->opacity = d;
    } else if (strcmp(key, "leftoffset") == 0) {
        if (ReadRealValue(value, &d))
            layer->leftOffset = d;
    } else if (strcmp(key, "bottomoffset") == 0) {
        if (ReadRealValue(value, &d))
            layer->bottomOffset = d;
    } else if (strcmp(key, "visible") == 0 || strcmp(key, "mask") == 0 || strcmp(key, "usesAlpha") == 0) {
        bool yes;
        // The first letter is enough to pick the field because the condition above has let through
        // just these three keys. The field is assigned after a successful read, so a refused value
        // keeps the old setting.
        if (ReadYesNoValue(value, &yes))
            (key[0] == 'v' ? layer->visible : key[0] == 'm' ? layer->mask : layer->usesAlpha) = yes;
    }
}

// The layer: section of the layered form: the layer and the settings of
// its escape-time fractal.
void ReadImportedLayerKey(Fractal* fractal, Layer* layer, const char* key, const char* value)
{
    // Both block and layer may be null, and each branch tests the one it needs. A caption still
    // names the fractal when there is no layer.
    EscapetimeParameters* block = TypeParameters<EscapetimeParameters>(fractal);
    int n;
    double d;
    if (strcmp(key, "caption") == 0) {
        fractal->SetName(value);
        if (layer)
            layer->SetName(value);
    } else if (strcmp(key, "method") == 0) {
        // Passes changes for these two words alone; any other method name leaves the count the
        // fractal already has.
        if (block && _stricmp(value, "multipass") == 0)
            block->Passes = 2;
        else if (block && _stricmp(value, "linear") == 0)
            block->Passes = 0;
    } else if (strcmp(key, "mergemode") == 0) {
        if (layer) {
            // An unknown merge mode becomes 0 without a message, unlike in ReadLayerKey, where
            // ReadNameValue handles the name.
            int mode = NameIndex(g_MergeModeFileNames, value);
            layer->mergeMode = mode < 0 ? 0 : mode;
        }
    } else if (strcmp(key, "opacity") == 0) {
        if (layer && ReadRealValue(value, &d))
            layer->opacity = d;
    } else if (strcmp(key, "insolid") == 0 || strcmp(key, "outsolid") == 0 || strcmp(key, "mapsolid") == 0) {
        if (!block || !ReadIntValue(value, &n))
            return;
        // The first letter of the key picks the target: i for the inside colouring, o for the
        // outside one, and m for the transformation. A new key added to the condition above needs
        // a first letter of its own.
        uint8_t* rgb = key[0] == 'i'   ? block->insideColouring.SolidColor
                       : key[0] == 'o' ? block->outsideColouring.SolidColor
                                       : block->SolidColorTransformation;
        SetLowRed(rgb, n);
    } else if (strcmp(key, "inalpha") == 0 || strcmp(key, "outalpha") == 0 || strcmp(key, "mapalpha") == 0) {
        if (!block || !ReadIntValue(value, &n))
            return;
        // Same choice by first letter as for the solid colours. The number is clamped to a byte
        // before it is stored, so an opacity of 300 is kept as 255.
        int* opacity = key[0] == 'i'   ? &block->insideColouring.SolidOpacity
                       : key[0] == 'o' ? &block->outsideColouring.SolidOpacity
                                       : &block->SolidOpacityTransformation;
        *opacity = ClampByte(n);
    } else if (strcmp(key, "alpha") == 0 || strcmp(key, "transparent") == 0) {
        if (layer)
            layer->usesAlpha = IsYes(value);
    } else if (strcmp(key, "visible") == 0) {
        if (layer)
            layer->visible = IsYes(value);
    } else if (strcmp(key, "mask") == 0) {
        if (layer)
            layer->mask = IsYes(value);
    }
}

// The mapping: section: centre, magnification and angle of the view.
void ReadMappingKey(Fractal* fractal, const char* key, char* value)
{
    ViewParameters* view = fractal->typeParameters;
    if (!view)
        return;
    double d;
    if (strcmp(key, "center") == 0) {
        // The value has the form "re/im" and is cut in two at the slash, so it must be writable
        // text. Without a slash the item is passed over and the view stays as it is.
        char* slash = strchr(value, '/');
        if (!slash || !ItemNumbersHoldable())
            return;
        *slash = 0;
        BigNumber re, im;
        // Both halves are read into locals first, so a bad imaginary part cannot leave the view
        // half changed. The slash is put back before the refusal, which then shows the whole
        // value.
        const bool read = re.Read(value) && im.Read(slash + 1);
        *slash = '/';
        if (!read) {
            RefuseDecimalItem(fractal->name, key, value, nullptr);
            return;
        }
        // Both corners get the centre itself, which leaves a view of no extent for the moment. The
        // magn item takes the midpoint of the corners as its centre and spreads them, so center
        // has to come before magn; in the other order the size would be lost.
        view->TopLeftR = re;
        view->BottomRightR = re;
        view->TopLeftI = im;
        view->BottomRightI = im;
    } else if (strcmp(key, "magn") == 0) {
        // Zero is turned away because the extents below are divided by the magnification.
        if (!ReadRealValue(value, &d) || d == 0.0)
            return;
        // r is the image's height over its width, with 3:4 assumed while no width is set. At
        // magnification 1 the view holds an area 4 wide and 3 high, and the side that has room to
        // spare grows. An 800 by 600 image at magn 2 gets half sizes 1 and 0.75; a 1600 by 800
        // image at magn 1 gets 3 and 1.5.
        double r = fractal->header->Width > 0 ? (double)fractal->header->Height / fractal->header->Width : 0.75;
        double halfWidth, halfHeight;
        if (r <= 0.75) {
            halfHeight = 1.5 / d;
            halfWidth = 1.5 / (r * d);
        } else {
            // Images taller than 3:4 fix the width instead: a square image at magn 1 gets half
            // sizes 2 and 2.
            halfWidth = 2.0 / d;
            halfHeight = 2.0 * r / d;
        }
        // The centre is worked out in BigNumber because a deep zoom's centre has more digits than
        // a double holds; the half sizes need no such precision. Both centres must be taken before
        // the first corner is overwritten below.
        BigNumber half(0.5);
        BigNumber centreR = (view->TopLeftR + view->BottomRightR) * half;
        BigNumber centreI = (view->TopLeftI + view->BottomRightI) * half;
        BigNumber w(halfWidth), h(halfHeight);
        view->TopLeftR = centreR - w;
        // The imaginary axis points up, so the top edge is the centre plus the half height and the
        // bottom edge the centre minus it.
        view->TopLeftI = centreI + h;
        view->BottomRightR = centreR + w;
        view->BottomRightI = centreI - h;
        // The corners just set already have the image's proportions, so no stretch is left over
        // from an earlier view.
        view->Stretch = 0;
    } else if (strcmp(key, "angle") == 0) {
        // The angle is stored with its sign turned: angle=30 becomes -30 in the view.
        if (ReadRealValue(value, &d))
            view->Angle = -d;
    }
}

// ----- gradients

const char* const kChannelKeys[3] = {"knotr", "knotg", "knotb"};

// Callers must test the result for null, since the three channels need not hold the same number of
// knots.
CurveKnot* KnotAt(const NodeList& list, int i)
{
    return AsKnot(list.GetAt(i));
}

const char kNoKnot[] = "is no knot in parentheses";

// A knot's numbers in parentheses, "(x,y)" or "(x,r,g,b)", each read whole
// and nothing but blanks after the parenthesis; parts (when given) gets
// the text of each. A number no double holds ("1e999", "nan") reads as
// NaN, for FiniteKnotValues to name the knot. Any other text is refused
// as a number is, and the result is false.
bool ReadKnotNumbers(const char* value, double* v, int count, std::string* parts = nullptr)
{
    if (!ItemNumbersHoldable())
        return false;
    if (value[0] != '(') {
        SayItemRefused(kNoKnot);
        return false;
    }
    const char* p = value + 1;
    for (int i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        // Before the last number a closing parenthesis also stops the scan, so "(5)" is refused
        // where two numbers are due. For the last number just the parenthesis ends it, so in
        // "(1,2,3)" read as two numbers the second part is "2,3", which goes to ReadRealValue as
        // one piece. strcspn stops at the end of the text too, so an unclosed parenthesis is found
        // by the test below.
        const char* end = p + strcspn(p, last ? ")" : ",)");
        if (*end != (last ? ')' : ',')) {
            SayItemRefused(kNoKnot);
            return false;
        }
        const std::string part(p, end - p);
        if (UnholdableNumber(part.c_str()) != nullptr)
            v[i] = NAN;
        else if (!ReadRealValue(part.c_str(), &v[i]))
            return false;
        // The text is kept so that a later range check can quote the one number at fault. When the
        // function returns false, v and parts may be filled in part and must not be used.
        if (parts)
            parts[i] = part;
        p = end + 1;
    }
    // Blanks and tabs may follow the parenthesis; anything else refuses the whole knot, even
    // though its numbers were read.
    if (p[strspn(p, " \t")] != 0) {
        SayItemRefused(kNoKnot);
        return false;
    }
    return true;
}

// Knot values go to the palette as they are read. Values that are no
// finite numbers are left out as refused items, naming the palette and
// the key.
bool FiniteKnotValues(const Palette* palette, const char* key, const char* value, const double* values, int count)
{
    // NaN also stands for a number ReadKnotNumbers found no double can hold, so this check has to
    // run before the position and range checks to give the fitting message.
    for (int i = 0; i < count; ++i)
        if (!isfinite(values[i])) {
            char message[300];
            // The value is cut to 40 characters and snprintf ends the text within the buffer, so a
            // long palette name shortens the message instead of overrunning it.
            snprintf(message, sizeof message,
                     "Gradient %s: the value of %s is no finite number (%.40s); the knot is left out.", palette->name,
                     key, value);
            RefuseEntryItem(message);
            return false;
        }
    return true;
}

// A knot whose position lies off the gradient's 252 entries has nowhere to
// go: it is left out as a refused item naming the palette and the key.
bool KnotOnGradient(const Palette* palette, const char* key, const char* value, double position)
{
    // The half added allows for rounding to the nearest entry: -0.5 and 251.4 pass, 251.5 is
    // refused because it would round to entry 252.
    if (position + 0.5 >= 0 && position + 0.5 < PALETTE_SIZE)
        return true;
    char message[300];
    snprintf(message, sizeof message,
             "Gradient %s: the knot position of %s lies outside 0..%d (%.40s); the knot is left out.", palette->name,
             key, PALETTE_SIZE - 1, value);
    RefuseEntryItem(message);
    return false;
}

// A knot value beyond its channel's range (0 to 255, a hue's degrees 0 to
// 360) would be clamped or wrapped by the rebuild and written back so:
// the knot is refused, the part named.
bool KnotValueInRange(const Palette* palette, int channel, double value, const std::string& part)
{
    // Which range applies depends on the colour model the palette has at this moment. A colormodel
    // item must therefore come before the knots: knotr=(10,300) passes once HSV is set and is
    // refused under RGB. WriteGradientSection writes them in that order.
    const bool hue = channel == 0 && (palette->colormodel == CM_HSV || palette->colormodel == CM_HSL);
    const double top = hue ? 360.0 : 255.0;
    if (value >= 0 && value <= top)
        return true;
    SayItemRefused(EntryFormat("lies outside 0 to %.0f", top).c_str(), part.c_str());
    return false;
}

// Takes one item at a time, so whatever links two items lives in the palette: the colour model for
// the range of later knots, and pendingIndex between an index item and its component. Some keys
// are compared with case and some without, and a key that matches nothing is passed over in
// silence.
void ReadGradientKey(Palette* palette, const char* key, const char* value)
{
    double v[4];
    std::string parts[4];
    int n;
    if (strcmp(key, "smooth") == 0) {
        // Smoothing is stored as 3 for on and 0 for off, and the comparison minds case, so "Yes"
        // reads as off.
        palette->smooth = strcmp(value, "yes") == 0 ? 3 : 0;
    } else if (_stricmp(key, "knotmode") == 0) {
        static const char* const kKnotModes[] = {"each", "all", nullptr};
        // n is the position in the name list, so "all" is 1; reordering the names would swap the
        // modes.
        if (ReadNameValue(value, kKnotModes, &n))
            palette->knotmode = n == 1 ? KNOTMODE_ALL : KNOTMODE_EACH;
    } else if (_stricmp(key, "dragknotmode") == 0) {
        static const char* const kDragModes[] = {"global", "local", nullptr};
        if (ReadNameValue(value, kDragModes, &n))
            palette->dragknotmode = n;
    } else if (_stricmp(key, "colormodel") == 0) {
        int model = ColorModelFromName(value);
        // An unknown name keeps the model the palette had, and the item is reported as refused.
        if (model >= 0)
            palette->colormodel = model;
        else
            SayItemRefused("is none of its names");
    } else if (_stricmp(key, "knotrgb") == 0) {
        // The checks run from left to right and the first failure ends them, so a bad part keeps
        // the knot out of all three channels. Inserting into just some of them would break the
        // pairing by position that WriteGradientSection relies on in this knot mode.
        if (ReadKnotNumbers(value, v, 4, parts) && FiniteKnotValues(palette, key, value, v, 4) &&
            KnotOnGradient(palette, key, value, v[0]) && KnotValueInRange(palette, 0, v[1], parts[1]) &&
            KnotValueInRange(palette, 1, v[2], parts[2]) && KnotValueInRange(palette, 2, v[3], parts[3]))
            for (int channel = 0; channel < 3; ++channel)
                palette->InsertKnot(channel, v[0], v[1 + channel]);
    } else if (_stricmp(key, "Offset") == 0) {
        if (ReadRealValue(value, &v[0]))
            palette->offset = v[0];
    } else if (strcmp(key, "indexR") == 0 || strcmp(key, "indexG") == 0 || strcmp(key, "indexB") == 0) {
        // Channel and position are packed into one number until the component item arrives:
        // indexG=10 is held as 266.
        if (ReadIntValue(value, &n))
            palette->pendingIndex = n + (key[5] == 'R' ? 0 : key[5] == 'G' ? 256 : 512);
    } else if (strcmp(key, "component") == 0) {
        if (!ReadRealValue(value, &v[0]))
            return;
        // Undoes the packing: 266 gives channel 1 and position 266 - 256 = 10. The index stays
        // pending, so a second component without a new index goes to the same position.
        int i = (int)palette->pendingIndex;
        int channel = i < 256 ? 0 : i < 512 ? 1 : 2;
        palette->InsertKnot(channel, i - 256 * channel, v[0]);
    } else {
        // The key is compared first, so the numbers are parsed, and a refusal reported, for the
        // one channel it names.
        for (int channel = 0; channel < 3; ++channel)
            if (_stricmp(key, kChannelKeys[channel]) == 0 && ReadKnotNumbers(value, v, 2, parts) &&
                FiniteKnotValues(palette, key, value, v, 2) && KnotOnGradient(palette, key, value, v[0]) &&
                KnotValueInRange(palette, channel, v[1], parts[1]))
                palette->InsertKnot(channel, v[0], v[1]);
    }
}

// The gradient: section of the layered form and of gradient files: an index
// 0..400 and then the colour at that index.
void ReadImportedGradientKey(Palette* palette, const char* key, const char* value)
{
    int colour;
    if (strcmp(key, "index") == 0) {
        double d;
        if (ReadRealValue(value, &d))
            palette->pendingIndex = d;
    } else if (strcmp(key, "color") == 0) {
        if (!ReadIntValue(value, &colour))
            return;
        // Indices 0..399 cover the 252 gradient entries; any other would
        // land outside the colour table.
        if (!(palette->pendingIndex >= 0 && palette->pendingIndex <= 399)) {
            std::string message = "Gradient index " + EntryFormat("%g", palette->pendingIndex) +
                                  " is outside 0..399: its colour is left out";
            AddFileWarning(message.c_str());
            return;
        }
        // Scales 400 index steps to 252 entries, rounded to nearest: index 100 gives 63, and 399
        // gives 251. Neighbours can meet: indices 1 and 2 both give entry 1.
        double scaled = floor(palette->pendingIndex * PALETTE_SIZE / 400.0 + 0.5);
        int p = (int)scaled;
        // Moves on to the first entry that has no knot yet, so that colours squeezed together do
        // not replace each other: with indices 1, 2 and 3 read in turn, the knots land on 1, 2 and
        // 3. The early break counts on the list being in ascending x. Channel 0 can speak for the
        // others because this reader adds its knots to all three.
        for (ListNode* k = palette->knots[0].GetHead(); k; k = k->next) {
            if (AsKnot(k)->x == p)
                ++p;
            else if (AsKnot(k)->x > p)
                break;
        }
        // The search for a free entry can run off the end, for instance when 251 is already taken;
        // the colour is then dropped, as there is no table entry for it.
        if (p >= PALETTE_SIZE)
            return;
        uint8_t rgb[3];
        SetLowRed(rgb, colour);
        // The colour goes into the table as well as into the knots, so the entry shows it without
        // waiting for the table to be rebuilt from the knots.
        palette->colorTable[p].rgbRed = rgb[0];
        palette->colorTable[p].rgbGreen = rgb[1];
        palette->colorTable[p].rgbBlue = rgb[2];
        for (int channel = 0; channel < 3; ++channel)
            palette->InsertKnot(channel, p, rgb[channel]);
    } else if (strcmp(key, "smooth") == 0) {
        palette->smooth = strcmp(value, "yes") == 0 ? 3 : 0;
    } else if (strcmp(key, "title") == 0) {
        palette->SetName(value);
    }
}

// ----- alpha channel

bool AlphaIsPlain(const AlphaChannel& alpha)
{
    // Plain means opaque throughout with the default settings: no point, or a single one at the
    // start with value 255, and no offset, smoothing or local dragging. WriteAlphaSection leaves
    // such a channel out, so a new setting of the channel needs a test here or it would be lost on
    // saving.
    if (alpha.points.Count() > 1)
        return false;
    const CurveKnot* only = AsKnot(alpha.points.GetHead());
    if (only && (only->x > 0 || only->y != 255))
        return false;
    return !(alpha.offset > 0 || alpha.smooth || alpha.dragknotmode);
}

// An index item is remembered in pendingIndex and the next alpha or opacity item makes the point,
// so the index has to come first. Points are appended in the order of the text and are not sorted
// here.
void ReadAlphaKey(AlphaChannel* alpha, const char* key, const char* value)
{
    double d;
    if (strcmp(key, "index") == 0) {
        if (ReadRealValue(value, &d))
            alpha->pendingIndex = d;
    } else if (strcmp(key, "alpha") == 0 || strcmp(key, "opacity") == 0) {
        // The point goes where the index said, fraction included, so that
        // a point the writer gave more digits comes back where it was.
        if (ReadRealValue(value, &d))
            alpha->points.Append(new CurveKnot(alpha->pendingIndex, ClampComponent(d)));
    } else if (strcmp(key, "smooth") == 0) {
        alpha->smooth = strcmp(value, "yes") == 0 ? 3 : 0;
    } else if (strcmp(key, "title") == 0) {
        alpha->SetName(value);
    } else if (_stricmp(key, "dragknotmode") == 0) {
        alpha->dragknotmode = _stricmp(value, "local") == 0 ? 1 : 0;
    } else if (_stricmp(key, "Offset") == 0) {
        if (ReadRealValue(value, &d))
            alpha->offset = d;
    }
}

// Inserts k into the height curve before the first knot with a larger x.
void InsertHeightKnot(NodeList* list, CurveKnot* k)
{
    // A knot with an equal x goes after those already there, so equal positions keep the order in
    // which they were read. When no knot is larger, before is null and stands for the end of the
    // list.
    ListNode* before = list->GetHead();
    while (before && !(AsKnot(before)->x > k->x))
        before = before->next;
    list->InsertBefore(k, before);
}

// A layered fractal that is itself a layer: the reader takes the text of
// a layer fractal up to the next "layer:", so the inner fractal's own
// layers written plainly would become the outer one's. Its body goes as a
// compressed body instead, which the reader reads as one layer fractal.
void WriteNestedLayered(TextWriter& writer, Fractal* inner)
{
    // The text belongs to this function and is freed once it is encoded. A missing text and a
    // failed encoding both end as an empty block, so the one test below covers both.
    char* body = MakeParameterText(inner, false, -1, false);
    std::string block = body ? EncodeCompressedBlock(body) : std::string();
    free(body);
    if (block.empty()) {
        AddFileWarning(EntryFormat("The layer %s could not be written: its layered fractal is missing from the entry.",
                                   inner->name)
                           .c_str());
        return;
    }
    writer.WriteRaw(("  " + block + "\n").c_str());
}

}  // namespace

// ---------------------------------------------------------------------------
// Writing

void WriteLayer(TextWriter& writer, Layer* layer, Fractal* layered)
{
    (void)layered;
    // Writes the layer's own settings first and then its fractal under layerfractal:. A layer
    // without a fractal gets the section heading and nothing below it.
    writer.WriteSection("layer:");
    writer.WriteItem(EntryFormat("caption=\"%s\"", layer->Name()));
    writer.WriteItem("opacity=" + ExactNumber("%.2lf", layer->opacity));
    writer.WriteItem(EntryFormat("visible=%s", YesNo(layer->visible)));
    // Written just when set; without the item ReadLayerKey does not touch the field.
    if (layer->mask)
        writer.WriteItem("mask=yes");
    // The mode is used as an index into the name table, so a value outside 0 to 18 is written as
    // mode 0 and not looked up.
    int mode = layer->mergeMode >= 0 && layer->mergeMode <= 18 ? layer->mergeMode : 0;
    writer.WriteItem(EntryFormat("mergemode=\"%s\"", g_MergeModeFileNames[mode]));
    writer.WriteItem("leftoffset=" + ExactNumber("%.0lf", layer->leftOffset));
    writer.WriteItem("bottomoffset=" + ExactNumber("%.0lf", layer->bottomOffset));
    writer.WriteItem(EntryFormat("usesAlpha=\"%s\"", YesNo(layer->usesAlpha)));
    writer.WriteSection("layerfractal:");
    if (layer->fractal && IsLayered(layer->fractal))
        WriteNestedLayered(writer, layer->fractal);
    else if (layer->fractal) {
        // The inner entry is written straight to the file, past this writer, so what is already
        // buffered is flushed before it.
        fflush(writer.file);
        WriteParameterEntry(writer.file, layer->fractal, nullptr, nullptr, false, false, -1, 0, false);
    }
    // The writer has not counted what went out past it, so its column is set back for the next
    // item to start as on a fresh line.
    writer.column = 0;
}

// The settings go out before the knots because the reader checks each knot against the colour
// model read so far.
void WriteGradientSection(TextWriter& writer, Fractal* fractal)
{
    const Palette& p = fractal->palette;
    writer.WriteSection("gradient:");
    writer.WriteItem(EntryFormat("smooth=%s", YesNo(p.smooth)));
    const char* model = ColorModelName(p.colormodel);
    writer.WriteItem(EntryFormat("colormodel=%s", model ? model : "CM_RGB"));
    writer.WriteItem(EntryFormat("knotmode=%s", p.knotmode == KNOTMODE_ALL ? "all" : "each"));
    writer.WriteItem(EntryFormat("dragknotmode=%s", p.dragknotmode ? "local" : "global"));
    writer.WriteItem("Offset=" + ExactNumber("%.2lg", p.offset));
    // In this mode the three channels share their positions, so channel 0 supplies x and the
    // others are matched by place in the list. Knots (10,255), (10,128) and (10,0) become
    // knotrgb=(10,255,128,0); a channel with too few knots is written as 0.
    if (p.knotmode == KNOTMODE_ALL) {
        int i = 0;
        for (ListNode* n = p.knots[0].GetHead(); n; n = n->next, ++i) {
            const CurveKnot* g = KnotAt(p.knots[1], i);
            const CurveKnot* b = KnotAt(p.knots[2], i);
            writer.WriteItem("knotrgb=(" + ExactNumber("%.0lf", AsKnot(n)->x) + "," +
                                  ExactNumber("%.0lf", AsKnot(n)->y) + "," + ExactNumber("%.0lf", g ? g->y : 0.0) +
                                  "," + ExactNumber("%.0lf", b ? b->y : 0.0) + ")");
        }
        return;
    }
    // Here the channels have independent positions, so each knot is written under its own
    // channel's key.
    for (int channel = 0; channel < 3; ++channel)
        for (ListNode* n = p.knots[channel].GetHead(); n; n = n->next)
            writer.WriteItem(std::string(kChannelKeys[channel]) + "=(" + ExactNumber("%.0lf", AsKnot(n)->x) + "," +
                                  ExactNumber("%.0lf", AsKnot(n)->y) + ")");
}

void WriteAlphaSection(TextWriter& writer, Fractal* fractal)
{
    const AlphaChannel& a = fractal->alphaChannel;
    // Leaving the section out is how a plain channel is stored, so nothing in the entry says that
    // it was skipped.
    if (!HasAlphaChannel(fractal) || AlphaIsPlain(a))
        return;
    writer.WriteSection("alpha:");
    writer.WriteItem(EntryFormat("smooth=%s", YesNo(a.smooth)));
    writer.WriteItem("Offset=" + ExactNumber("%.1lg", a.offset));
    writer.WriteItem(EntryFormat("dragknotmode=%s", a.dragknotmode ? "local" : "global"));
    for (ListNode* n = a.points.GetHead(); n; n = n->next) {
        // The index must be written before its alpha, since ReadAlphaKey places a point at the
        // last index it saw.
        writer.WriteItem("index=" + ExactNumber("%.0lf", AsKnot(n)->x));
        writer.WriteItem("alpha=" + ExactNumber("%.1lf", AsKnot(n)->y));
    }
}

void WriteHeightKnots(TextWriter& writer, Fractal* fractal)
{
    if (!fractal->params3D || !fractal->params3D->ControlPointList)
        return;
    // The first knot has its own key because ReadKnotKey clears the old curve on it; written as
    // plain Knot items, the curve would be added to the points already there. An empty list writes
    // nothing and so clears nothing on reading.
    bool first = true;
    for (ListNode* n = fractal->params3D->ControlPointList->GetHead(); n; n = n->next) {
        writer.WriteItem(std::string(first ? "FirstKnot=(" : "Knot=(") + ExactNumber("%.1lf", AsKnot(n)->x) + "," +
                              ExactNumber("%.1lf", AsKnot(n)->y) + ")");
        first = false;
    }
}

// ---------------------------------------------------------------------------
// Reading

void ReadColourSectionKey(Fractal* fractal, int section, const char* key, char* value, Layer* layer, bool imported)
{
    (void)imported;
    if (!fractal || !key || !value)
        return;
    // The gradient is handled ahead of the test of the fractal's kind, so every kind can take it.
    // The sections below are for kinds with colouring sections, and their items are dropped for
    // the others.
    if (section == SEC_GRADIENT) {
        ReadGradientKey(&fractal->palette, key, value);
        return;
    }
    if (!KindOf(fractal).colouringSections)
        return;
    switch (section) {
    case SEC_LAYER:
        // Without a layer to fill, the item is ignored. SEC_UF_LAYER goes on without one, because
        // it also sets up the fractal.
        if (layer)
            ReadLayerKey(layer, key, value);
        break;
    case SEC_UF_LAYER:
        ReadImportedLayerKey(fractal, layer, key, value);
        break;
    case SEC_UF_MAPPING:
        ReadMappingKey(fractal, key, value);
        break;
    case SEC_UF_GRADIENT:
        ReadImportedGradientKey(&fractal->palette, key, value);
        break;
    case SEC_ALPHA:
        ReadAlphaKey(&fractal->alphaChannel, key, value);
        break;
    default:
        break;
    }
}

void ReadGradientFileKey(Palette* palette, const char* key, const char* value)
{
    // The index forms are older than gradient files.
    static const char* const kEntryOnly[] = {"indexR", "indexG", "indexB", "component"};
    // Compared with case, just as ReadGradientKey compares these four keys, so the filter stops
    // exactly the spellings that function would act on.
    for (const char* only : kEntryOnly)
        if (strcmp(key, only) == 0)
            return;
    ReadGradientKey(palette, key, value);
}

// Reads both the numbered form, knotx and knoty with a knot number, and the FirstKnot and Knot
// pairs. The result is 0 on every path, taken or not, so a caller cannot tell from it whether the
// key was used.
int ReadKnotKey(Fractal* fractal, int section, const char* key, const char* value)
{
    (void)section;
    if (!fractal || !fractal->params3D || !key || !value)
        return 0;
    Parameters3D* p3d = fractal->params3D;
    NodeList* list = p3d->ControlPointList;
    double x, y;
    int n;
    if (_strnicmp(key, "knotx", 5) == 0 || _strnicmp(key, "knoty", 5) == 0) {
        // The knot's number follows the five letters: knotx3 is the x of knot 3. A key without a
        // whole number there, or with a bad value, changes nothing.
        if (!SpellsIntValue(key + 5, &n) || !ReadRealValue(value, &x))
            return 0;
        CurveKnot* found = nullptr;
        // Knots are found by their number and not by their place, as the list is ordered by x.
        for (ListNode* k = list->GetHead(); k && !found; k = k->next)
            if (k->key == n)
                found = AsKnot(k);
        bool isX = key[4] == 'x' || key[4] == 'X';
        if (found) {
            (isX ? found->x : found->y) = x;
        } else if (isX) {
            // The x item creates the knot with height 0 and the y item then fills it in. A knoty
            // whose number has no knot yet is dropped, so knotx must come first.
            CurveKnot* k = new CurveKnot(x, 0);
            k->key = n;
            InsertHeightKnot(list, k);
        }
        return 0;
    }
    bool firstKnot = _stricmp(key, "FirstKnot") == 0;
    if (!firstKnot && _stricmp(key, "Knot") != 0)
        return 0;
    double xy[2];
    if (!ReadKnotNumbers(value, xy, 2))
        return 0;
    // ReadKnotNumbers returns true with NaN for a number no double can hold, so such a knot has to
    // be stopped here, before it enters the ordered list.
    if (!isfinite(xy[0]) || !isfinite(xy[1])) {
        SayItemRefused("is no finite number");
        return 0;
    }
    x = xy[0];
    y = xy[1];
    // The old points are cleared after the new values have passed the checks, so a refused
    // FirstKnot leaves the existing curve as it is.
    if (firstKnot)
        p3d->ClearControlPoints();
    CurveKnot* k = new CurveKnot(x, y);
    // Numbers follow the order of reading: after FirstKnot has cleared the list they run 1, 2, 3,
    // whatever place InsertHeightKnot gives each knot by its x.
    k->key = list->Count() + 1;
    InsertHeightKnot(list, k);
    return 0;
}
