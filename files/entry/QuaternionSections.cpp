// Quaternion entries: the transformations and the two formulas with their
// parameters, then the rendering, camera and light settings, each of the
// latter written only when it differs from a new fractal's.
#include "files/entry/QuaternionSections.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "document/FormulaInstance.h"
#include "compiler/FormulaCompiler.h"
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

namespace {

// Turns the quaternion settings of a fractal into "key=value" items under section headers, and
// takes such items back one at a time. The writer picks blocks by mask bits and compares most
// settings with those of a default fractal; the reader picks one of four key handlers by section
// number. Both work directly on the QuaternionParameters of the fractal, so keys left out keep
// what is already there. Order matters within a formula: the file name comes first, then the entry
// name, which looks up the formula and applies its defaults, then the parameter values that
// replace those defaults.
enum { SEC_FORMULA = 2, SEC_INSIDE = 3, SEC_DIMENSIONAL = 7, SEC_LIGHTING = 8 };

// Writes "key=%.14lg" when there is no default or the value differs.
void Real(TextWriter& writer, const char* key, double value, const double* old)
{
    // The comparison is exact, so a difference too small to show in 14 digits still writes the
    // item.
    if (!old || *old != value)
        writer.WriteItem(EntryFormat("%s=%.14lg", key, value));
}

void Integer(TextWriter& writer, const char* key, int value, const int* old)
{
    if (!old || *old != value)
        writer.WriteItem(EntryFormat("%s=%d", key, value));
}

// v and old point to the first of count doubles lying one after another. Callers pass the address
// of a first member such as Normal_r, so the members that follow it must stay adjacent and in this
// order.
void Vector(TextWriter& writer, const char* key, const double* v, const double* old, int count)
{
    // One differing component writes the whole vector. The comparison is by bytes, so 0.0 and -0.0
    // count as different.
    if (old && memcmp(v, old, count * sizeof(double)) == 0)
        return;
    std::string text = key;
    text += "=";
    // Only the first number goes without a slash: 0, 0, 1, 0 under "normal" gives
    // "normal=0/0/1/0".
    for (int k = 0; k < count; ++k)
        text += EntryFormat(k ? "/%.14lg" : "%.14lg", v[k]);
    writer.WriteItem(text);
}

const char* TransferName(int transfer)
{
    // The name table ends with a null pointer, so its length is counted here. An index outside it
    // falls back to the first name, which keeps the written item readable.
    int count = 0;
    while (g_TransferNames[count])
        ++count;
    return transfer >= 0 && transfer < count ? g_TransferNames[transfer] : g_TransferNames[0];
}

void CopyFileName(char* target, const char* value)
{
    // The target must hold 64 characters; a longer name is cut to 63 and still ends in a null. The
    // extension is then mapped in the copy, leaving value alone.
    lstrcpynA(target, value, 64);
    MapImportedExtension(target);
}

// Fixed setting names are tested first and whatever remains is handed on as a parameter or
// function of the formula, so a formula parameter sharing a setting's name would be taken for the
// setting. A number that fails to read leaves its field unchanged.
void ReadFormulaKey(Fractal* fractal, QuaternionParameters* q, const char* key, const char* value)
{
    double d;
    int n;
    double v[4];
    if (strcmp(key, "filename") == 0) {
        CopyFileName(q->iteration.fileName, value);
    } else if (strcmp(key, "entry") == 0) {
        lstrcpynA(q->iteration.entryName, value, sizeof q->iteration.entryName);
        // The lookup works on the whole iteration instance, so the file name has to be stored
        // before the entry key arrives; the writer puts them out in that order.
        LookupAndCompile(q->iteration, fractal, FT_QUATERNION, FK_ITERATION, SK_QUATERNION);
        // Defaults go in as soon as the formula is known, so that parameter items after the entry
        // name override them. Moving this later would overwrite values from the file.
        ApplyQuaternionFormulaDefaults(q, fractal, 0, 0);
    } else if (strcmp(key, "maxiter") == 0) {
        if (ReadIntValue(value, &n))
            q->MaxIter = n;
    } else if (strcmp(key, "precision") == 0) {
        if (ReadIntValue(value, &n))
            q->precision = n;
    } else if (strcmp(key, "highresmult") == 0) {
        if (ReadRealValue(value, &d))
            q->HighresMult = d;
    } else if (strcmp(key, "backtrace") == 0) {
        if (ReadRealValue(value, &d))
            q->Backtrace = d;
    } else if (strcmp(key, "maxjump") == 0) {
        if (ReadRealValue(value, &d))
            q->Maxjump = d;
    } else if (strcmp(key, "percheck") == 0) {
        if (ReadIntValue(value, &n))
            q->BackgroundDetect = n;
    } else if (strcmp(key, "normal") == 0) {
        // All four components are read into v first, so a malformed vector changes none of them.
        if (ReadVector(value, v, 4)) {
            q->Normal_r = v[0];
            q->Normal_i = v[1];
            q->Normal_j = v[2];
            q->Normal_k = v[3];
        }
    } else if (strcmp(key, "basepoint") == 0) {
        if (ReadVector(value, v, 4)) {
            q->Base_r = v[0];
            q->Base_i = v[1];
            q->Base_j = v[2];
            q->Base_k = v[3];
        }
    } else if (strcmp(key, "passmult") == 0) {
        // The pass multiplier of old entries becomes a precision of at
        // least 8 (its binary logarithm plus one).
        if (ReadRealValue(value, &d) && d > 0) {
            // The logarithm needs the d > 0 test above. A multiplier of 1000 has a binary
            // logarithm of about 9.97, giving 9 + 1 = 10; a multiplier of 20 gives 4 + 1 = 5,
            // which the next line raises to 8.
            int p = (int)floor(log(d) / log(2.0)) + 1;
            q->precision = p < 8 ? 8 : p;
        }
    } else {
        ReadParmValue(&q->iteration.parameters, &q->iteration.functions, key, value, false);
    }
}

// Works like ReadFormulaKey but on the colouring formula: the entry key compiles it and sets its
// defaults, and unknown keys go to its parameters.
void ReadInsideKey(Fractal* fractal, QuaternionParameters* q, const char* key, const char* value)
{
    double d;
    int n;
    if (strcmp(key, "filename") == 0) {
        CopyFileName(q->colouring.fileName, value);
    } else if (strcmp(key, "entry") == 0) {
        lstrcpynA(q->colouring.entryName, value, sizeof q->colouring.entryName);
        LookupAndCompile(q->colouring, fractal, FT_QUATERNION, FK_COLORING, SK_QUATERNION);
        ApplyFormulaParameters(fractal, &q->colouring.parameters, &q->colouring.functions, q->colouring.holder, 1);
    } else if (strcmp(key, "density") == 0) {
        if (ReadRealValue(value, &d))
            q->Density = d;
    } else if (strcmp(key, "accel") == 0) {
        if (ReadRealValue(value, &d))
            q->Accel = d;
    } else if (strcmp(key, "smooth") == 0) {
        if (ReadRealValue(value, &d))
            q->Smooth = d;
    } else if (strcmp(key, "offset") == 0) {
        if (ReadRealValue(value, &d))
            q->Offset = d;
    } else if (strcmp(key, "transfer") == 0) {
        // The same table supplies the names in TransferName, so its order may change the stored
        // index but a written name still finds its own entry. An unknown name keeps the present
        // transfer.
        if (ReadNameValue(value, g_TransferNames, &n))
            q->Transfer = n;
    } else if (strcmp(key, "repeat") == 0) {
        bool yes;
        if (ReadYesNoValue(value, &yes))
            q->WrapAround = yes;
    } else if (strcmp(key, "solid") == 0) {
        if (ReadIntValue(value, &n))
            SetPackedColour(q->SolidColor, n);
    } else if (strcmp(key, "background") == 0) {
        if (ReadIntValue(value, &n))
            SetPackedColour(q->BackgroundColor, n);
    } else {
        ReadParmValue(&q->colouring.parameters, &q->colouring.functions, key, value, false);
    }
}

void ReadDimensionalKey(QuaternionParameters* q, const char* key, const char* value)
{
    double d;
    double v[3];
    if (strcmp(key, "viewpoint") == 0 || strcmp(key, "observer") == 0 || strcmp(key, "topview") == 0) {
        if (!ReadVector(value, v, 3))
            return;
        // The first letter is enough here because the test above admits just three keys, starting
        // with v, o and t.
        double* target = key[0] == 'v' ? &q->Viewpoint_x : key[0] == 'o' ? &q->Obs_x : &q->top_x;
        // Copies three doubles over the x member and the two after it, so x, y and z must be
        // declared together in that order.
        memcpy(target, v, sizeof v);
    } else if (strcmp(key, "relativeToViewpoint") == 0) {
        // Values other than exactly "yes" or "1" switch this off, including "Yes"; unlike the
        // numbers, an odd value does not keep the old setting.
        q->relativeToViewpoint = strcmp(value, "yes") == 0 || strcmp(value, "1") == 0;
    } else {
        // Two keys, backClippingPlane and cdistance, lead to the same field. An unknown key gives
        // a null target and is passed over without reading its value.
        double* target = strcmp(key, "backClippingPlane") == 0 || strcmp(key, "cdistance") == 0 ? &q->backClippingPlane
                         : strcmp(key, "frontClippingPlane") == 0                              ? &q->frontClippingPlane
                         : strcmp(key, "aspectratio") == 0                                     ? &q->aspectRatio
                         : strcmp(key, "viewangle") == 0                                       ? &q->Viewangle
                                                                                               : nullptr;
        if (target && ReadRealValue(value, &d))
            *target = d;
    }
}

void ReadLightingKey(QuaternionParameters* q, const char* key, const char* value)
{
    // Holds pointers to the four per-light arrays, so what ReadLightKey stores through them lands
    // in q. The order matches kColourKeys in the writer.
    LightColourValues colourValues = {{q->saturation, q->luminance, q->saturation2, q->luminance2}};
    if (ReadLightKey(q->lights, &colourValues, key, value))
        return;
    double d;
    int n;
    // This key is matched without regard to case, unlike the ones below.
    if (_stricmp(key, "lightModel") == 0) {
        if (ReadIntValue(value, &n))
            q->LightModel = n;
        return;
    }
    // The key is found before its value is read: a key of no setting is
    // passed by whatever its value.
    static const char* const kKeys[] = {"hlightangle", "vlightangle", "ambient", "diffuse", "intensity",
                                        "reflection"};
    int which = 0;
    while (which < 6 && strcmp(key, kKeys[which]) != 0)
        which++;
    if (which == 6 || !ReadRealValue(value, &d))
        return;
    // The numbers are positions in kKeys, so both must change together. The last four keys set the
    // first light. A reflection d becomes 1 / sqrt(d + 1), so 3 gives 0.5; values of -1 or less
    // are ignored, as they would divide by zero or take the root of a negative number.
    if (which == 0)
        q->lightAngleH = d;
    else if (which == 1)
        q->lightAngleV = d;
    else if (which == 2)
        q->lights.ambient[0] = d;
    else if (which == 3)
        q->lights.diffuse[0] = d;
    else if (which == 4)
        q->lights.intensity[0] = d;
    else if (d > -1.0)
        q->lights.shiny[0] = 1.0 / sqrt(d + 1.0);
}

}  // namespace

void WriteQuaternionSections(TextWriter& writer, Fractal* fractal, Fractal* defaultFractal, int sectionMask)
{
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(fractal);
    if (!q)
        return;
    // With no quaternion defaults d is null, and each comparison below then writes its item.
    const QuaternionParameters* d = TypeParameters<QuaternionParameters>(defaultFractal);

    if (sectionMask & 0x40) {
        for (ListNode* n = q->transformations.GetHead(); n; n = n->next) {
            // The cast is unchecked, so the list must hold nothing but FormulaInstance nodes. Each
            // one gets its own header, in list order.
            FormulaInstance* t = static_cast<FormulaInstance*>(n);
            writer.WriteSection("transform:");
            writer.WriteItem(EntryFormat("filename=\"%s\"", t->fileName));
            writer.WriteItem(EntryFormat("entry=\"%s\"", t->entryName));
            WriteFormulaParameters(writer, &t->parameters);
            WriteFormulaFunctions(writer, &t->functions);
        }
    }
    if (sectionMask & 0x80) {
        writer.WriteSection("formula:");
        writer.WriteItem(EntryFormat("filename=\"%s\"", q->iteration.fileName));
        writer.WriteItem(EntryFormat("entry=\"%s\"", q->iteration.entryName));
        WriteFormulaParameters(writer, &q->iteration.parameters);
        WriteFormulaFunctions(writer, &q->iteration.functions);
        // Written without comparing, as are the formula's names above.
        writer.WriteItem(EntryFormat("maxiter=%d", q->MaxIter));
    }
    // These items have no header of their own and fall under the last one written. The reader
    // expects them in formula:, so this block has to stay directly after that one.
    if (sectionMask & 0x400) {
        Integer(writer, "precision", q->precision, d ? &d->precision : nullptr);
        Real(writer, "highresmult", q->HighresMult, d ? &d->HighresMult : nullptr);
        Real(writer, "backtrace", q->Backtrace, d ? &d->Backtrace : nullptr);
        Real(writer, "maxjump", q->Maxjump, d ? &d->Maxjump : nullptr);
        Integer(writer, "percheck", q->BackgroundDetect, d ? &d->BackgroundDetect : nullptr);
        Vector(writer, "normal", &q->Normal_r, d ? &d->Normal_r : nullptr, 4);
        Vector(writer, "basepoint", &q->Base_r, d ? &d->Base_r : nullptr, 4);
    }
    if (sectionMask & 0x100) {
        writer.WriteSection("inside:");
        // Without a colouring formula text the names and parameters are left out, while the header
        // and the plain colouring settings still follow.
        if (q->colouring.holder && q->colouring.holder->text) {
            writer.WriteItem(EntryFormat("filename=\"%s\"", q->colouring.fileName));
            writer.WriteItem(EntryFormat("entry=\"%s\"", q->colouring.entryName));
            WriteFormulaParameters(writer, &q->colouring.parameters);
            WriteFormulaFunctions(writer, &q->colouring.functions);
        }
        Real(writer, "density", q->Density, d ? &d->Density : nullptr);
        Real(writer, "accel", q->Accel, d ? &d->Accel : nullptr);
        Real(writer, "smooth", q->Smooth, d ? &d->Smooth : nullptr);
        if (!d || d->Transfer != q->Transfer)
            writer.WriteItem(EntryFormat("transfer=%s", TransferName(q->Transfer)));
        if (!d || d->WrapAround != q->WrapAround)
            writer.WriteItem(EntryFormat("repeat=%s", YesNo(q->WrapAround)));
        Real(writer, "offset", q->Offset, d ? &d->Offset : nullptr);
        int solid = PackedColour(q->SolidColor), background = PackedColour(q->BackgroundColor);
        // The zeros are mere fillers: without defaults a null pointer is passed below, so they are
        // not compared.
        int oldSolid = d ? PackedColour(d->SolidColor) : 0, oldBackground = d ? PackedColour(d->BackgroundColor) : 0;
        Integer(writer, "solid", solid, d ? &oldSolid : nullptr);
        Integer(writer, "background", background, d ? &oldBackground : nullptr);
    }
    if (sectionMask & 0x800) {
        writer.WriteSection("dimensional:");
        Vector(writer, "observer", &q->Obs_x, d ? &d->Obs_x : nullptr, 3);
        Vector(writer, "topview", &q->top_x, d ? &d->top_x : nullptr, 3);
        Vector(writer, "viewpoint", &q->Viewpoint_x, d ? &d->Viewpoint_x : nullptr, 3);
        Real(writer, "backClippingPlane", q->backClippingPlane, d ? &d->backClippingPlane : nullptr);
        Real(writer, "frontClippingPlane", q->frontClippingPlane, d ? &d->frontClippingPlane : nullptr);
        if (!d || d->relativeToViewpoint != q->relativeToViewpoint)
            writer.WriteItem(EntryFormat("relativeToViewpoint=%s", YesNo(q->relativeToViewpoint)));
        Real(writer, "aspectratio", q->aspectRatio, d ? &d->aspectRatio : nullptr);
        Real(writer, "viewangle", q->Viewangle, d ? &d->Viewangle : nullptr);
        writer.WriteSection("lighting:");
        Integer(writer, "lightModel", q->LightModel, d ? &d->LightModel : nullptr);
        static const char* const kColourKeys[4] = {"IntensSat", "IntensLum", "SpecularSat", "SpecularLum"};
        const double* values[4] = {q->saturation, q->luminance, q->saturation2, q->luminance2};
        // The pointers stay null without defaults; the !d test in the loop keeps them from being
        // followed.
        const double* defaults[4] = {};
        if (d) {
            defaults[0] = d->saturation;
            defaults[1] = d->luminance;
            defaults[2] = d->saturation2;
            defaults[3] = d->luminance2;
        }
        // Eight lights, each with its own items and then four colour values, under keys such as
        // "light3IntensLum".
        for (int i = 0; i < 8; ++i) {
            WriteLightItems(writer, q->lights, d ? &d->lights : nullptr, i);
            for (int k = 0; k < 4; ++k)
                if (!d || defaults[k][i] != values[k][i])
                    writer.WriteItem(EntryFormat("light%d%s=", i, kColourKeys[k]) + ExactNumber("%.4lg", values[k][i]));
        }
    }
}

// A result of 1 means the item was addressed to a quaternion, not that it was understood: unknown
// sections, unknown keys and unreadable values also give 1. A null key or value gives 0.
int ReadQuaternionKeys(Fractal* fractal, int section, const char* key, char* value)
{
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(fractal);
    if (q == nullptr || !key || !value)
        return 0;
    switch (section) {
    case SEC_FORMULA:
        ReadFormulaKey(fractal, q, key, value);
        break;
    case SEC_INSIDE:
        ReadInsideKey(fractal, q, key, value);
        break;
    case SEC_DIMENSIONAL:
        ReadDimensionalKey(q, key, value);
        break;
    case SEC_LIGHTING:
        ReadLightingKey(q, key, value);
        break;
    default:
        break;
    }
    return 1;
}
