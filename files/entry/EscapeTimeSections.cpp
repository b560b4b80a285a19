// Escape-time sections: every item is written whatever its value, filename
// and entry before the p_/f_ items, so that a reader fetches and compiles
// the formula (and so knows its parameters) before their values arrive.
// The reader matches keys exactly and value names without case.
#include "files/entry/EscapeTimeSections.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "document/FormulaInstance.h"
#include "compiler/FormulaCompiler.h"
#include "document/EscapetimeParameters.h"
#include "document/FormulaDefaults.h"
#include "document/FractalKinds.h"
#include "document/Fractal.h"
#include "document/FractalType.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "files/entry/BaseKeys.h"
#include "files/entry/ColourSections.h"
#include "files/entry/EntryFormat.h"
#include "files/entry/FormulaItems.h"
#include "files/entry/NamedValues.h"
#include "files/entry/TextWriter.h"
#include "formulas/FormulaKind.h"
#include "formulas/FormulaLoader.h"
#include "formulas/FormulaLookup.h"
#include "formulas/FormulaNode.h"
#include "formulas/convert/ForeignImport.h"
#include "foundation/FileUtil.h"
#include "foundation/Services.h"
#include "foundation/Util.h"
#include "document/Parameters3D.h"

namespace {

// A holder counts as filled only when it exists and its text has at least one character.
// WriteColouring uses this to keep names and parameter items out of an empty slot's section, and
// FetchFormula uses it to decide whether there is anything to compile.
bool HasSource(const FormulaHolder* holder)
{
    return holder && holder->text && holder->text[0];
}

// The order matters to the readers: filename only fills a buffer, while entry starts the lookup
// and compilation with whatever file name that buffer holds by then. With the two swapped, the
// entry would be looked up under the previous file name.
void WriteNames(TextWriter& writer, const char* fileName, const char* entryName)
{
    writer.WriteItem(EntryFormat("filename=\"%s\"", fileName));
    writer.WriteItem(EntryFormat("entry=\"%s\"", entryName));
}

// Serves inside: and outside: alike. The names, p_ and f_ items go out only for a slot with
// source, but the settings from density to alpha go out either way, so a section without a formula
// still carries its transfer and solid colour.
void WriteColouring(TextWriter& writer, const char* header, const FormulaSlot& slot, const ColouringSettings& c)
{
    writer.WriteSection(header);
    if (HasSource(slot.holder)) {
        WriteNames(writer, slot.fileName, slot.entryName);
        WriteFormulaParameters(writer, &slot.parameters);
        WriteFormulaFunctions(writer, &slot.functions);
    }
    writer.WriteItem(EntryFormat("density=%.14lg", c.Density));
    writer.WriteItem(EntryFormat("accel=%.14lg", c.Accel));
    writer.WriteItem(EntryFormat("smooth=%.14lg", c.Smooth));
    // The name table is indexed only with 0 to 9. A Mapping of 12, which the old colour-mode keys
    // can store, is written under the name of entry 0.
    int mapping = c.Mapping >= 0 && c.Mapping < 10 ? c.Mapping : 0;
    writer.WriteItem(EntryFormat("transfer=%s", g_TransferNames[mapping]));
    writer.WriteItem(EntryFormat("repeat=%s", YesNo(c.WrapAround)));
    writer.WriteItem(EntryFormat("offset=%.14lg", c.Offset));
    writer.WriteItem(EntryFormat("solid=%d", (int)RgbFromBytes(c.SolidColor)));
    writer.WriteItem(EntryFormat("alpha=%d", c.SolidOpacity));
}

// A name of the row's list into field; any other text is said, and the
// field keeps its value.
void SetIndex(int* field, const char* const* names, const char* value)
{
    int index;
    if (ReadNameValue(value, names, &index))
        *field = index;
}

// A decimal integer; the field keeps its value when the text is none.
void ReadInt(int* field, const char* value)
{
    ReadIntValue(value, field);
}

void ReadDouble(double* field, const char* value)
{
    ReadRealValue(value, field);
}

// Splits a packed colour into bytes, red first. Bits 24 to 31 are dropped, so a caller that needs
// the opacity takes it from the packed value itself: 0x80FF4000 gives 255, 64, 0.
void SetColour(uint8_t* rgb, unsigned int value)
{
    rgb[0] = (uint8_t)(value >> 16);
    rgb[1] = (uint8_t)(value >> 8);
    rgb[2] = (uint8_t)value;
}

// Looks the formula up by its names and compiles it once, so that its
// parameters and functions are known before their values are read.
void FetchFormula(Fractal* fractal, char* fileName, size_t fileNameSize, const char* entryName, char* foundName,
                  FormulaHolder* holder, int kind, bool always)
{
    // The lookup has to run before the test below, which looks at the holder's text and compile
    // state. The holder is used without a null check, so callers must pass one.
    LookupFormula(fractal, SK_PLANE, fileName, fileNameSize, entryName, foundName, holder);
    // A non-zero word marks a holder that is already compiled and is not compiled again; a result
    // of 0 leaves it open to another try at the next entry key. With always set, as for the
    // iteration formula, CompileHolder runs even for a holder without text.
    if (holder->word == 0 && (always || HasSource(holder))) {
        holder->compiler->setKind(kind);
        holder->word = CompileHolder(holder, fractal, foundName, KindOf(fractal->header->Type).formulaSubKind);
    }
}

// Applies one item of a transform: section to t. The entry item does the real work, fetching the
// formula and preparing the parameter lists; keys that are no setting of the section itself end in
// ReadParmValue, which searches those lists.
void ReadTransformKey(Fractal* fractal, FormulaInstance* t, const char* key, char* value, bool imported)
{
    if (strcmp(key, "filename") == 0) {
        lstrcpynA(t->fileName, value, sizeof t->fileName);
        MapImportedExtension(t->fileName);
    } else if (strcmp(key, "entry") == 0) {
        lstrcpynA(t->entryName, value, sizeof t->entryName);
        char found[64] = "";
        FetchFormula(fractal, t->fileName, sizeof t->fileName, t->entryName, found, t->holder, FK_TRANSFORMATION,
                     false);
        t->SetName(found);
        // Must follow the compilation in FetchFormula, since the parameters and functions are
        // taken from the compiled formula in the holder. The p_ and f_ items that come later then
        // replace these values.
        ApplyFormulaParameters(fractal, &t->parameters, &t->functions, t->holder, 0);
    } else if (strcmp(key, "enabled") == 0) {
        // Only yes, in upper or lower case, switches the transformation on; every other text, an
        // empty one included, switches it off.
        t->active = _stricmp(value, "yes") == 0;
    } else if (strcmp(key, "solid") == 0 && imported) {
        // The imported colour is stored in the fractal's block and not in the one transformation,
        // so the last such item read wins. The top byte is the opacity: 0x80FF0000 gives colour
        // 255, 0, 0 and opacity 128. In the own form this key falls through to the parameters, and
        // mapsolid and mapalpha set these fields.
        unsigned int v;
        EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(fractal);
        if (ReadPackedColour(value, &v) && b != nullptr) {
            SetColour(b->SolidColorTransformation, v);
            b->SolidOpacityTransformation = (int)(v >> 24);
        }
    } else {
        ReadParmValue(&t->parameters, &t->functions, key, value, imported);
    }
}

void ReadFormulaKey(Fractal* fractal, EscapetimeParameters* b, const char* key, char* value, bool imported)
{
    // The index found here is stored as Periodicity, so positions matter. The empty string holds
    // place 2 so that normal stays 3 and rough 4; the value[0] test in the percheck loop keeps an
    // empty value from matching it.
    static const char* const kOldPeriodicity[] = {"off", "conservative", "", "normal", "rough", nullptr};
    FormulaSlot& slot = b->iteration;
    if (strcmp(key, "filename") == 0) {
        lstrcpynA(slot.fileName, value, sizeof slot.fileName);
        MapImportedExtension(slot.fileName);
    } else if (strcmp(key, "entry") == 0) {
        lstrcpynA(slot.entryName, value, sizeof slot.entryName);
        FetchFormula(fractal, slot.fileName, sizeof slot.fileName, slot.entryName, slot.foundName, slot.holder,
                     FK_ITERATION, true);
        // The defaults are applied as soon as the formula is compiled, ahead of the items that
        // follow. Applied any later, they would overwrite values already read from the entry.
        ApplyFormulaDefaults(b, fractal, 0, 0);
    } else if (strcmp(key, "maxiter") == 0) {
        ReadInt(&b->MaxIter, value);
    } else if (strcmp(key, "percheck") == 0) {
        // The other program's names share the indices of today's.
        int index = -1;
        // Today's names are tried first. Once index is no longer negative the inner loop stops, so
        // the older list counts only for a value the first list does not have.
        for (const char* const* names : {g_PeriodicityNames, kOldPeriodicity})
            for (int i = 0; index < 0 && value[0] && names[i]; i++)
                if (_stricmp(names[i], value) == 0)
                    index = i;
        if (index >= 0)
            b->Periodicity = index;
        else
            SayItemRefused("is none of its names");
    } else if (strcmp(key, "passes") == 0) {
        SetIndex(&b->Passes, g_PassNames, value);
    } else if (strcmp(key, "elimination") == 0) {
        SetIndex(&b->Eliminate, g_EliminateNames, value);
    } else if (strcmp(key, "method") == 0) {
        // One key sets two fields: multipass gives Passes 2 and linear gives Passes 0, both with
        // Eliminate 0. Any other word changes neither field.
        if (_stricmp(value, "multipass") == 0) {
            b->Passes = 2;
            b->Eliminate = 0;
        } else if (_stricmp(value, "linear") == 0) {
            b->Passes = 0;
            b->Eliminate = 0;
        }
    } else if (strcmp(key, "mapsolid") == 0) {
        unsigned int v;
        if (ReadPackedColour(value, &v))
            SetColour(b->SolidColorTransformation, v);
    } else if (strcmp(key, "mapalpha") == 0) {
        ReadInt(&b->SolidOpacityTransformation, value);
    } else {
        ReadParmValue(&slot.parameters, &slot.functions, key, value, imported);
    }
}

// Serves both colouring slots; the caller pairs the slot with its settings. Settings keys go to c,
// the names and the remaining keys to the slot, whose parameters exist only once entry has been
// read.
void ReadColouringKey(Fractal* fractal, FormulaSlot& slot, ColouringSettings& c, const char* key, char* value,
                      bool imported)
{
    if (strcmp(key, "filename") == 0) {
        lstrcpynA(slot.fileName, value, sizeof slot.fileName);
        MapImportedExtension(slot.fileName);
    } else if (strcmp(key, "entry") == 0) {
        lstrcpynA(slot.entryName, value, sizeof slot.entryName);
        FetchFormula(fractal, slot.fileName, sizeof slot.fileName, slot.entryName, slot.foundName, slot.holder,
                     FK_COLORING, false);
        ApplyFormulaParameters(fractal, &slot.parameters, &slot.functions, slot.holder, 1);
    } else if (strcmp(key, "density") == 0) {
        ReadDouble(&c.Density, value);
    } else if (strcmp(key, "accel") == 0) {
        ReadDouble(&c.Accel, value);
    } else if (strcmp(key, "smooth") == 0) {
        ReadDouble(&c.Smooth, value);
    } else if (strcmp(key, "offset") == 0) {
        // The imported position is rescaled right after it is read: 200 becomes 200 * 252 / 400 =
        // 126.
        ReadDouble(&c.Offset, value);
        // The other programs' gradients have 400 positions, a Palette 252.
        if (imported)
            c.Offset = c.Offset * 252.0 / 400.0;
    } else if (strcmp(key, "transfer") == 0) {
        SetIndex(&c.Mapping, g_TransferNames, value);
    } else if (strcmp(key, "repeat") == 0) {
        bool yes;
        if (ReadYesNoValue(value, &yes))
            c.WrapAround = yes;
    } else if (strcmp(key, "solid") == 0) {
        // The own form writes colour and opacity as two items, so solid leaves the opacity to
        // alpha. The imported form packs both into one number: 0xFF102030 gives colour 16, 32, 48
        // and opacity 255.
        unsigned int v;
        if (ReadPackedColour(value, &v)) {
            SetColour(c.SolidColor, v);
            if (imported)
                c.SolidOpacity = (int)(v >> 24);
        }
    } else if (strcmp(key, "alpha") == 0) {
        ReadInt(&c.SolidOpacity, value);
    } else {
        ReadParmValue(&slot.parameters, &slot.functions, key, value, imported);
    }
}

}  // namespace

void WriteEscapeTimeSections(TextWriter& writer, Fractal* fractal, int sectionMask)
{
    const EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(fractal);
    if (b == nullptr)
        return;
    if (sectionMask & 0x40) {
        // One section goes out per transformation, in list order and with disabled ones included,
        // so that a reader meets them in the same sequence.
        for (ListNode* n = b->transformations.GetHead(); n; n = n->next) {
            const FormulaInstance* t = static_cast<const FormulaInstance*>(n);
            writer.WriteSection("transform:");
            WriteNames(writer, t->fileName, t->entryName);
            writer.WriteItem(EntryFormat("enabled=%s", YesNo(t->active)));
            WriteFormulaParameters(writer, &t->parameters);
            WriteFormulaFunctions(writer, &t->functions);
        }
    }
    if (sectionMask & 0x80) {
        writer.WriteSection("formula:");
        WriteNames(writer, b->iteration.fileName, b->iteration.entryName);
        writer.WriteItem(EntryFormat("mapsolid=%d", (int)RgbFromBytes(b->SolidColorTransformation)));
        writer.WriteItem(EntryFormat("mapalpha=%d", b->SolidOpacityTransformation));
        WriteFormulaParameters(writer, &b->iteration.parameters);
        WriteFormulaFunctions(writer, &b->iteration.functions);
        writer.WriteItem(EntryFormat("maxiter=%d", b->MaxIter));
        // Each index is checked before it picks a name, and one out of range is written as a fixed
        // entry instead: 2 for passes, 3 for percheck, 2 for elimination. The block itself is not
        // changed.
        writer.WriteItem(EntryFormat("passes=\"%s\"", g_PassNames[b->Passes >= 0 && b->Passes < 4 ? b->Passes : 2]));
        int periodicity = b->Periodicity >= 0 && b->Periodicity < 6 ? b->Periodicity : 3;
        writer.WriteItem(EntryFormat("percheck=\"%s\"", g_PeriodicityNames[periodicity]));
        int eliminate = b->Eliminate >= 0 && b->Eliminate < 3 ? b->Eliminate : 2;
        writer.WriteItem(EntryFormat("elimination=\"%s\"", g_EliminateNames[eliminate]));
    }
    if (sectionMask & 0x100)
        WriteColouring(writer, "inside:", b->inside, b->insideColouring);
    if (sectionMask & 0x200)
        WriteColouring(writer, "outside:", b->outside, b->outsideColouring);
}

// The result tells whether the fractal's type takes the section, not whether the item changed
// anything: a missing transformation or a missing escape-time block also gives 1.
int ReadSectionKeys(Fractal* fractal, int section, FormulaInstance* transformation, const char* key, char* value,
                    Layer* layer, bool imported, double version)
{
    (void)version;
    if (!fractal)
        return 0;
    int type = fractal->header->Type;
    if (!KindOf(type).colouringSections && !(section == SEC_GRADIENT && !imported))
        return 0;
    switch (section) {
    case SEC_LAYER:
    case SEC_GRADIENT:
    case SEC_IMPORTED_LAYER:
    case SEC_MAPPING:
    case SEC_IMPORTED_GRADIENT:
    case SEC_ALPHA:
        ReadColourSectionKey(fractal, section, key, value, layer, imported);
        return 1;
    case SEC_TRANSFORM:
        // Without a current instance, or for a type that has no transformations, the item is
        // consumed without effect.
        if (transformation && KindOf(type).transformations)
            ReadTransformKey(fractal, transformation, key, value, imported);
        return 1;
    case SEC_DIMS:
        // ReadDimsValue is asked first, and only an item it turns down goes on to the knot reader.
        // Without 3D parameters the item is consumed.
        if (fractal->params3D && !ReadDimsValue(fractal, key, value))
            ReadKnotKey(fractal, section, key, value);
        return 1;
    default: break;
    }
    EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(fractal);
    if (!b)
        return 1;
    if (section == SEC_FORMULA)
        ReadFormulaKey(fractal, b, key, value, imported);
    else if (section == SEC_INSIDE)
        ReadColouringKey(fractal, b->inside, b->insideColouring, key, value, imported);
    else if (section == SEC_OUTSIDE)
        ReadColouringKey(fractal, b->outside, b->outsideColouring, key, value, imported);
    return 1;
}

// Searches in two stages: the loaded library by file name and entry, then the folders of the
// search path by file name. Success in either stage puts the library node's name into fileName,
// cut to 63 characters and a terminator.
int LocateFormulaEntry(char* fileName, const char* entryName)
{
    NodeList* library = FormulaRoot(FK_ITERATION);
    if (fileName[0] && library) {
        // More than one library file can match the name, so n steps through the matches until
        // FindFormulaInFile returns null. Only a file that also holds the entry ends the search.
        for (int n = 0;; n++) {
            int counter = 0;
            FormulaNode* node = FindFormulaInFile(library, fileName, n, &counter);
            if (!node)
                break;
            // The text is fetched just to learn whether the entry exists. It belongs to this
            // function, which therefore frees it before going on.
            char* text = node->FindEntryText(entryName, nullptr);
            if (text) {
                free(text);
                lstrcpynA(fileName, node->nameText, 64);
                return 1;
            }
        }
    }
    // The name comes from the entry: it is looked for inside the folders
    // of the search path, never beside or above them.
    if (!NameStaysInFolder(fileName)) {
        std::string inside = FileNameInFolder(fileName);
        if (inside.empty())
            return 0;
        lstrcpynA(fileName, inside.c_str(), 64);
    }
    // The path is a list of folders separated by semicolons and is used from left to right. Each
    // turn cuts off one part: "a;;b" gives a, an empty part that is skipped, then b, after which
    // path is empty and the loop ends.
    std::string path = CompilerFormulaPath ? CompilerFormulaPath : "";
    while (!path.empty()) {
        size_t semicolon = path.find(';');
        std::string folder = path.substr(0, semicolon);
        path = semicolon == std::string::npos ? std::string() : path.substr(semicolon + 1);
        if (folder.empty())
            continue;
        std::string full = folder + "\\" + fileName;
        // Opening the file only tests that it is there and readable. The handle is closed at once,
        // and the import is given the folder and name instead.
        FILE* file = fopen(full.c_str(), "r");
        if (!file)
            continue;
        fclose(file);
        FormulaNode* root = library ? static_cast<FormulaNode*>(library->GetHead()) : nullptr;
        FormulaNode* node = ImportFormulaFile(folder.c_str(), fileName, root);
        // A file that exists but cannot be imported ends the search; the folders after it are not
        // tried.
        if (!node)
            return 0;
        lstrcpynA(fileName, node->nameText, 64);
        // The tree is optional: without one, or for a node without a parent, the file still counts
        // as found.
        if (g_FormulaTrees[FK_ITERATION] && node->parent)
            g_FormulaTrees[FK_ITERATION]->InsertItem(node, node->parent, nullptr, 0, 0, 0);
        return 1;
    }
    return 0;
}
