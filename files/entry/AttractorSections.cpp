// Attractor entries: the rendering settings, one iteration: section per map
// with its pixel transformations, the colouring, the camera and the lights.
// Every item is written; numbers that the short formats would cut keep all
// their digits.
#include "files/entry/AttractorSections.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaSymbol.h"
#include "document/FormulaDefaults.h"
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "files/entry/BaseKeys.h"
#include "files/entry/EntryFormat.h"
#include "files/entry/FormulaItems.h"
#include "files/entry/LightItems.h"
#include "files/entry/TextWriter.h"
#include "formulas/FormulaKind.h"
#include "formulas/FormulaLookup.h"
#include "document/AttractorFormula.h"

namespace {

// Writes an attractor's settings as key=value items and takes them back one item at a time.
// WriteAttractorSections walks the parameters, the list of maps and each map's transformations,
// and its mask picks the groups to write. ReadAttractorKeys goes the other way: the caller passes
// the section number and the map and transformation to fill, and one reader per section stores the
// value. Both directions share the name tables and the formula parameter helpers. Where a section
// names a formula, filename has to come before entry, because entry starts the lookup, and the
// writer keeps that order.
enum {
    SEC_FORMULA = 2,
    SEC_INSIDE = 3,
    SEC_LIGHTING = 8,
    SEC_DIMENSIONAL = 9,
    SEC_ITERATION = 10,
    SEC_PIXELTRANSFORMATION = 11,
};

// The stored Oversample is an index into this table, not the factor: 2 is written as "3". The
// closing nullptr is what ends the loop in NameOf.
const char* const kOversampling[] = {"1", "2", "3", "4", "5", nullptr};

// Walks the table instead of indexing it, so a negative index or one past the end gives the first
// name: an Oversample of 7 is written as "1". The table needs at least one name and a closing
// null.
const char* NameOf(const char* const* names, int index)
{
    for (int i = 0; names[i]; ++i)
        if (i == index)
            return names[i];
    return names[0];
}

// "key=" and the value in format, or with more digits when format would
// cut it.
void Number(TextWriter& writer, const char* key, const char* format, double value)
{
    // With "%.2lf" a value of 2.2 comes out as 2.20, while 2.125 would lose its last digit and is
    // written with more.
    writer.WriteItem(std::string(key) + "=" + ExactNumber(format, value));
}

// Takes the rendering items as well as those of formula:, since the writer puts them under the
// same section line. Apart from followobject, a value that cannot be read leaves its field as it
// was.
void ReadFormulaKey(AttractorParameters* a, const char* key, const char* value)
{
    int n;
    double d;
    if (strcmp(key, "followobject") == 0) {
        // Any text other than "yes" turns this off; there is no refused value here.
        a->followObject = _stricmp(value, "yes") == 0 ? 1 : 0;
    } else if (strcmp(key, "previewpixels") == 0) {
        if (ReadIntValue(value, &n))
            a->PreviewPixels = n;
    } else if (strcmp(key, "weightradius") == 0) {
        if (ReadIntValue(value, &n))
            a->weightRadius = n;
    } else if (strcmp(key, "rendermode") == 0) {
        if (ReadNameValue(value, g_AttractorRenderModeNames, &n))
            a->RenderMode = n;
    } else if (strcmp(key, "oversample") == 0) {
        if (ReadNameValue(value, kOversampling, &n))
            a->Oversample = n;
    } else {
        // kKeys and fields run in parallel: the name at position k belongs to the pointer at
        // position k. A new setting goes into both at the same place, and the loop's 10 has to
        // grow with them.
        static const char* const kKeys[] = {"gamma",           "contrast",  "brightness", "whitelevel",
                                            "filterradius",    "weightthreshold", "roughness", "opacity",
                                            "randomness",      "maxiter"};
        double* fields[] = {&a->Gamma,        &a->Contrast,        &a->Brightness, &a->WhiteLevel,
                            &a->FilterRadius, &a->weightThreshold, &a->Roughness,  &a->opacity,
                            &a->Randomness,   &a->Maxiter};
        // The key is found before its value is read: a key of no setting
        // is passed by whatever its value.
        for (int k = 0; k < 10; ++k)
            if (strcmp(key, kKeys[k]) == 0 && ReadRealValue(value, &d))
                *fields[k] = d;
    }
}

// The fixed keys are tested first, so they win over a colouring formula's parameter of the same
// name; what is left goes to the formula.
void ReadInsideKey(Fractal* fractal, AttractorParameters* a, const char* key, const char* value)
{
    int n;
    double d;
    if (strcmp(key, "filename") == 0) {
        // lstrcpynA cuts a long name to the buffer and still ends it with a null. The extension is
        // then swapped in place for one of the same length, such as .ucl for .scl, so the name
        // cannot outgrow the buffer.
        lstrcpynA(a->colouring.fileName, value, sizeof a->colouring.fileName);
        MapImportedExtension(a->colouring.fileName);
    } else if (strcmp(key, "entry") == 0) {
        lstrcpynA(a->colouring.entryName, value, sizeof a->colouring.entryName);
        // The colouring passed on holds whatever file name has been read so far. The formula's
        // parameters are applied only after this lookup, because they are taken against the holder
        // it works on.
        LookupAndCompile(a->colouring, fractal, FT_ATTRACTOR, FK_COLORING, SK_ATTRACTOR);
        ApplyFormulaParameters(fractal, &a->colouring.parameters, &a->colouring.functions, a->colouring.holder, 1);
    } else if (strcmp(key, "transfer") == 0) {
        if (ReadNameValue(value, g_TransferNames, &n))
            a->Transfer = n;
    } else if (strcmp(key, "repeat") == 0) {
        bool yes;
        if (ReadYesNoValue(value, &yes))
            a->WrapAround = yes;
    } else if (strcmp(key, "solid") == 0) {
        if (ReadIntValue(value, &n))
            SetPackedColour(a->SolidColor, n);
    } else if (strcmp(key, "background") == 0) {
        if (ReadIntValue(value, &n))
            SetPackedColour(a->BackgroundColor, n);
    } else if (strcmp(key, "density") == 0 || strcmp(key, "accel") == 0 || strcmp(key, "smooth") == 0 ||
               strcmp(key, "offset") == 0) {
        if (!ReadRealValue(value, &d))
            return;
        // The first letters d, a, s and o are enough to tell the four keys apart, as the condition
        // above admits no other key.
        double* field = key[0] == 'd' ? &a->Density : key[0] == 'a' ? &a->Accel : key[0] == 's' ? &a->Smooth
                                                                                               : &a->Offset;
        *field = d;
    } else {
        ReadParmValue(&a->colouring.parameters, &a->colouring.functions, key, value, false);
    }
}

// Light keys are tried first, and a key that ReadLightKey accepts goes no further. The rest belong
// to the camera.
void ReadDimensionalKey(AttractorParameters* a, const char* key, const char* value)
{
    if (ReadLightKey(a->lights, nullptr, key, value))
        return;
    double v[3];
    if (strcmp(key, "viewpoint") == 0 || strcmp(key, "observer") == 0 || strcmp(key, "topview") == 0) {
        // The three numbers go into v first, so a vector that cannot be read leaves the camera
        // untouched.
        if (!ReadVector(value, v, 3))
            return;
        // Only the x field is addressed, and the copy fills three doubles from there. The x, y and
        // z of each vector must therefore stay next to each other, in that order, in
        // AttractorParameters.
        double* target = key[0] == 'v' ? &a->Viewpoint_x : key[0] == 'o' ? &a->Obs_x : &a->top_x;
        memcpy(target, v, sizeof v);
    } else if (strcmp(key, "fieldofview") == 0) {
        if (ReadRealValue(value, &v[0]))
            a->FieldOfView = v[0];
    }
}

// An unreadable weight or colour keeps the old value, whereas hide is set by whatever text comes:
// all that ParseBool does not know as true clears it.
void ReadIterationKey(AttractorFormula* map, const char* key, const char* value)
{
    double d;
    if (strcmp(key, "weight") == 0) {
        if (ReadRealValue(value, &d))
            map->weight = d;
    } else if (strcmp(key, "color") == 0) {
        if (ReadRealValue(value, &d))
            map->colour = d;
    } else if (strcmp(key, "hide") == 0) {
        map->flags = ParseBool(value) ? 1 : 0;
    }
}

// Keys are compared with case, so postTransform must arrive spelt exactly as the writer spells it.
// Keys not listed here go to the transformation's formula as parameters or functions.
void ReadTransformationKey(Fractal* fractal, AttractorTransformation* t, const char* key, const char* value)
{
    if (strcmp(key, "filename") == 0) {
        lstrcpynA(t->fileName, value, sizeof t->fileName);
        MapImportedExtension(t->fileName);
    } else if (strcmp(key, "entry") == 0) {
        lstrcpynA(t->entryName, value, sizeof t->entryName);
        // Owner and holder are made at the first entry item; a later one for the same
        // transformation reuses them.
        if (!t->owner)
            t->owner = fractal;
        if (!t->holder)
            t->holder = new FormulaHolder(FK_ITERATION);
        LookupFormula(fractal, SK_ATTRACTOR, t->fileName, sizeof t->fileName, t->entryName, t->foundName, t->holder);
        // Compiles only when the lookup left a text and the holder has no compiled word yet, so a
        // holder that already has one is not compiled again. The kind is set on the compiler
        // before it runs.
        if (t->holder->text && t->holder->word == 0) {
            t->holder->compiler->setKind(FK_ITERATION);
            t->holder->word = CompileHolder(t->holder, fractal, t->foundName, SK_ATTRACTOR);
        }
        ApplyFormulaParameters(fractal, &t->parameters, &t->functions, t->holder, 1);
    } else if (strcmp(key, "postTransform") == 0) {
        t->final = ParseBool(value) ? 1 : 0;
    } else if (strcmp(key, "hide") == 0) {
        t->hidden = ParseBool(value) ? 1 : 0;
    } else {
        ReadParmValue(&t->parameters, &t->functions, key, value, false);
    }
}

}  // namespace

bool ParseBool(const char* text)
{
    // Null and every other text, "on" for example, count as false.
    return text && (_stricmp(text, "TRUE") == 0 || _stricmp(text, "YES") == 0 || _stricmp(text, "1") == 0 ||
                    _stricmp(text, "Y") == 0);
}

// mergeNames is only a switch between the two tables; what it points to is not read. The result 0
// also stands for the first name in the table, so it does not tell a match there from a missing or
// null name.
int FindInNameTable(const char* name, const void* mergeNames)
{
    const FunctionTableEntry* table = mergeNames ? g_MergeFunctions : g_MathFunctions;
    int count = mergeNames ? MERGE_FUNCTION_COUNT : MATH_FUNCTION_COUNT;
    for (int i = 0; name && i < count; ++i)
        if (_stricmp(table[i].name, name) == 0)
            return i;
    return 0;
}

// Writes nothing when the fractal has no attractor parameters. The groups come in a fixed order,
// whatever the mask.
void WriteAttractorSections(TextWriter& writer, Fractal* fractal, int sectionMask)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(fractal);
    if (!a)
        return;
    if (sectionMask & 0x80) {
        writer.WriteSection("formula:");
        Number(writer, "maxiter", "%.0lf", a->Maxiter);
        Number(writer, "randomness", "%.2lf", a->Randomness);
    }
    // These items have no section line of their own. They stand here, before the first iteration:
    // line, so that they still fall under formula:, which is why bit 0x80 is tested in two
    // separate places.
    if (sectionMask & 0x400) {
        writer.WriteItem(EntryFormat("previewpixels=%d", a->PreviewPixels));
        writer.WriteItem(EntryFormat("followobject=%s", YesNo(a->followObject)));
        Number(writer, "gamma", "%.2lf", a->Gamma);
        Number(writer, "contrast", "%.2lf", a->Contrast);
        Number(writer, "weightthreshold", "%.2lf", a->weightThreshold);
        writer.WriteItem(EntryFormat("weightradius=%d", a->weightRadius));
        Number(writer, "roughness", "%.8lf", a->Roughness);
        writer.WriteItem(EntryFormat("rendermode=%s", NameOf(g_AttractorRenderModeNames, a->RenderMode)));
        Number(writer, "opacity", "%.2lf", a->opacity);
        Number(writer, "brightness", "%.2lf", a->Brightness);
        Number(writer, "whitelevel", "%.2lf", a->WhiteLevel);
        Number(writer, "filterradius", "%.2lf", a->FilterRadius);
        writer.WriteItem(EntryFormat("oversample=%s", NameOf(kOversampling, a->Oversample)));
    }
    if (sectionMask & 0x80) {
        // No item says which map a transformation belongs to; position alone does. Each map's
        // transformations must follow its iteration: items directly, before the next map starts.
        for (ListNode* n = a->formulas.GetHead(); n; n = n->next) {
            AttractorFormula* map = static_cast<AttractorFormula*>(n);
            writer.WriteSection("iteration:");
            Number(writer, "weight", "%.2lf", map->weight);
            Number(writer, "color", "%.2lf", map->colour);
            writer.WriteItem(EntryFormat("hide=%s", YesNo(map->flags)));
            for (ListNode* m = map->transformations.GetHead(); m; m = m->next) {
                AttractorTransformation* t = static_cast<AttractorTransformation*>(m);
                writer.WriteSection("pixeltransformation:");
                writer.WriteItem(EntryFormat("filename=\"%s\"", t->fileName));
                writer.WriteItem(EntryFormat("entry=\"%s\"", t->entryName));
                // postTransform and hide are left out when off, so reading the entry back relies
                // on a new transformation starting with both clear.
                if (t->final)
                    writer.WriteItem("postTransform=\"true\"");
                if (t->hidden)
                    writer.WriteItem("hide=\"yes\"");
                WriteFormulaParameters(writer, &t->parameters);
                WriteFormulaFunctions(writer, &t->functions);
            }
        }
    }
    if (sectionMask & 0x100) {
        writer.WriteSection("inside:");
        // Without a formula text the names, parameters and functions are left out, but the colour
        // settings below are still written.
        if (a->colouring.holder && a->colouring.holder->text) {
            writer.WriteItem(EntryFormat("filename=\"%s\"", a->colouring.fileName));
            writer.WriteItem(EntryFormat("entry=\"%s\"", a->colouring.entryName));
            WriteFormulaParameters(writer, &a->colouring.parameters);
            WriteFormulaFunctions(writer, &a->colouring.functions);
        }
        writer.WriteItem(EntryFormat("density=%.14lg", a->Density));
        writer.WriteItem(EntryFormat("accel=%.14lg", a->Accel));
        writer.WriteItem(EntryFormat("smooth=%.14lg", a->Smooth));
        writer.WriteItem(EntryFormat("transfer=%s", NameOf(g_TransferNames, a->Transfer)));
        writer.WriteItem(EntryFormat("repeat=%s", YesNo(a->WrapAround)));
        writer.WriteItem(EntryFormat("offset=%.14lg", a->Offset));
        // Each colour travels as one decimal integer, which ReadInsideKey hands to SetPackedColour
        // to unpack.
        writer.WriteItem(EntryFormat("solid=%d", PackedColour(a->SolidColor)));
        writer.WriteItem(EntryFormat("background=%d", PackedColour(a->BackgroundColor)));
    }
    if (sectionMask & 0x800) {
        writer.WriteSection("dimensional:");
        writer.WriteItem(EntryFormat("observer=%.14lg/%.14lg/%.14lg", a->Obs_x, a->Obs_y, a->Obs_z));
        writer.WriteItem(EntryFormat("topview=%.14lg/%.14lg/%.14lg", a->top_x, a->top_y, a->top_z));
        writer.WriteItem(EntryFormat("viewpoint=%.14lg/%.14lg/%.14lg", a->Viewpoint_x, a->Viewpoint_y, a->Viewpoint_z));
        writer.WriteItem(EntryFormat("fieldofview=%.14lg", a->FieldOfView));
        // The eight lights go into the same section as the camera, so ReadDimensionalKey has to
        // know both.
        for (int i = 0; i < 8; ++i)
            WriteLightItems(writer, a->lights, nullptr, i);
    }
}

// Also returns 0 for a null key or value. A result of 1 does not mean that something was stored:
// an unknown key or section, a refused value or an absent map gives 1 too.
int ReadAttractorKeys(Fractal* fractal, AttractorFormula* map, AttractorTransformation* transformation, int section,
                      const char* key, char* value)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(fractal);
    if (a == nullptr || !key || !value)
        return 0;
    switch (section) {
    case SEC_FORMULA:
        ReadFormulaKey(a, key, value);
        break;
    case SEC_INSIDE:
        ReadInsideKey(fractal, a, key, value);
        break;
    case SEC_DIMENSIONAL:
    case SEC_LIGHTING:
        ReadDimensionalKey(a, key, value);
        break;
    case SEC_ITERATION:
        // An iteration item that comes without a map is passed over and still counts as handled.
        if (map)
            ReadIterationKey(map, key, value);
        break;
    case SEC_PIXELTRANSFORMATION:
        // The map is not used by the reader below, but a transformation is filled only when it
        // comes with one.
        if (map && transformation)
            ReadTransformationKey(fractal, transformation, key, value);
        break;
    default:
        break;
    }
    return 1;
}
