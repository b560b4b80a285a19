// The reader first settles the type from a scan of the body, rebuilds the
// fractal for it (older types become escape-time fractals with the shipped
// "Spiralix" and "FractInt" formulas), then hands every item to the reader
// of its section. The fractal's name, list links and unparsed entry text
// survive, since the type change resets them.
#include "files/entry/EntryReader.h"

#include <windows.h>
#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "document/FormulaSlot.h"
#include "document/FormulaInstance.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/ParameterTransfer.h"
#include "document/EscapetimeParameters.h"
#include "document/FormulaDefaults.h"
#include "document/FractalKinds.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalType.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "files/entry/AttractorSections.h"
#include "files/entry/BaseKeys.h"
#include "files/entry/ColourSections.h"
#include "files/entry/CommentLines.h"
#include "files/entry/CompressedBlock.h"
#include "files/entry/ContinuedLines.h"
#include "files/entry/EntryHead.h"
#include "foundation/EntryTokens.h"
#include "files/entry/EntryFormat.h"
#include "files/entry/EntryTypeNames.h"
#include "files/entry/EscapeTimeSections.h"
#include "files/entry/NamedValues.h"
#include "files/entry/QuaternionSections.h"
#include "formulas/FormulaKind.h"
#include "foundation/Buffers.h"
#include "foundation/Messages.h"
#include "document/AttractorFormula.h"
#include "document/Parameters3D.h"

namespace {

// What a reading keeps of the fractal: nothing (the entry's type and a new
// block), its type (a new block of that type), or its type and block (the
// entry's items and sections read over them).
enum EntryKeep { KEEP_NOTHING, KEEP_TYPE, KEEP_BLOCK };

// A heading of the own form that names no section at all (a misspelt
// "fromula:"), with the items after it up to the next section: passed by
// rather than read into the section before it, and said with its body's
// place ("2.1": the first layer of the second; empty: the entry's own
// body).
struct PassedSection {
    std::string layer, heading;
    int items;
};
using PassedSections = std::vector<PassedSection>;

// passed collects the sections passed by at every depth of layers (null:
// the reading's own list, said when it ends); layer is the body's place.
Fractal* ReadEntryAt(Fractal* fractal, char* text, char* folderName, EntryKeep keep, int mask,
                     double versionOverride, int nesting, bool* readWithErrors = nullptr,
                     PassedSections* passed = nullptr, const std::string& layer = std::string());

// Whether one of the body's tokens is the section header (without case).
bool HasSectionToken(const std::string& body, const char* header)
{
    std::string token;
    for (int position = 0; (position = NextWholeToken(body.c_str(), token, position)) >= 0;)
        if (_stricmp(token.c_str(), header) == 0)
            return true;
    return false;
}

bool StartsWithNoCase(const char* text, const char* prefix)
{
    return _strnicmp(text, prefix, strlen(prefix)) == 0;
}

// Whether a token ends in ':' without an '=': a section's heading.
bool IsHeading(const std::string& token)
{
    return !token.empty() && token.back() == ':' && token.find('=') == std::string::npos;
}

void SetBufferText(GrowBuffer* buffer, const char* text)
{
    if (!buffer)
        return;
    int size = (int)strlen(text) + 1;
    buffer->Reserve(size < 50 ? 50 : size);
    memcpy(buffer->GetData(), text, size);
}

// Each palette channel without a current knot takes its first one.
void SelectFirstKnots(Palette& palette)
{
    for (int c = 0; c < 3; c++) {
        if (!palette.selectedKnot[c] && palette.knots[c].GetHead()) {
            palette.selectedKnot[c] = AsKnot(palette.knots[c].GetHead());
            palette.selectedKnot[c]->selected = 1;
        }
    }
}

void RebuildPalette(Fractal* fractal)
{
    fractal->palette.Rebuild();
    SelectFirstKnots(fractal->palette);
}

// --- Older types -------------------------------------------------------

struct OldTypeFormulas {
    const char *file, *name, *insideFile, *insideName, *outsideFile, *outsideName;
};

// The formulas an old type number reads into; null for types that are not
// converted.
const OldTypeFormulas* FormulasOfOldType(int type)
{
    static const OldTypeFormulas k24 = {"Spiralix", "SX_JulMand24", "Spiralix", "Refactor_JulMand24_I",
                                        "Spiralix", "Refactor_JulMand24_O"};
    static const OldTypeFormulas k8 = {"Spiralix", "SX_JulMand8", "Spiralix", "Refactor_JulMand8_I",
                                       "Spiralix", "Refactor_JulMand8_O"};
    static const OldTypeFormulas kLyapunov = {"Spiralix", "compLyap", "Spiralix", "compLyap", "Spiralix", ""};
    static const OldTypeFormulas kBifurcation = {"Spiralix", "compBif", "", "", "Spiralix", "compBif"};
    static const OldTypeFormulas kTiera = {"Spiralix", "SXTiera_Mandelbrot", "Spiralix", "Refactor_Tierazon",
                                           "Spiralix", "Refactor_Tierazon"};
    static const OldTypeFormulas kFractint = {"FractInt", "", "FractInt", "FractInt_Inside",
                                              "FractInt", "FractInt_Outside"};
    switch (type) {
    case -1: return &kFractint;
    case 0:
    case 1: return &k24;
    case 2:
    case 3:
    case 4: return &k8;
    case 5: return &kLyapunov;
    case 7: return &kBifurcation;
    case 11:
    case 12: return &kTiera;
    default: return nullptr;
    }
}

void PrepareColouring(Fractal* fractal, FormulaSlot& slot)
{
    LookupAndCompile(slot, fractal, FT_ESCAPETIME, FK_COLORING, KindOf(FT_ESCAPETIME).formulaSubKind);
    ApplyFormulaParameters(fractal, &slot.parameters, &slot.functions, slot.holder, 0);
}

// Turns the fractal into the escape-time fractal that stands for an old
// type (or a Fractint entry, type -1), named name before its formulas are
// looked up: what the lookup says names the entry. Returns the type the
// key readers are to see: 4 counts as 3.
int ConvertOldType(Fractal* fractal, const EntryTypeScan& scan, const char* name)
{
    int type = scan.type;
    const OldTypeFormulas* formulas = FormulasOfOldType(type);
    fractal->SetDefaults(FT_ESCAPETIME, 0);
    fractal->SetName(name);
    fractal->ChangeType(FT_ESCAPETIME, 0);
    EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(fractal);
    b->insideColouring.Density = 1.0;
    b->insideColouring.Accel = 1.0;
    b->outsideColouring.Accel = 1.0;
    b->insideColouring.Mapping = 1;
    b->outsideColouring.Mapping = 1;

    char file[64], entry[64];
    lstrcpynA(file, formulas->file, sizeof file);
    lstrcpynA(entry, formulas->name, sizeof entry);
    bool fractintFormula = false;
    if (type == 4) {
        lstrcpynA(file, scan.formulaFile.c_str(), sizeof file);
        lstrcpynA(entry, scan.formulaName.c_str(), sizeof entry);
    } else if (type == 7 && scan.fractint) {
        // Fractint's bifurcation grows its population by Verhulst's rule,
        // p + r*p*(1 - p); the built-in one of the FractInt file draws it.
        lstrcpynA(file, "FractInt", sizeof file);
        lstrcpynA(entry, "bifurcation", sizeof entry);
    } else if (type == -1) {
        if (scan.typeName == "FORMULA") {
            fractintFormula = true;
            lstrcpynA(file, scan.formulaFile.c_str(), sizeof file);
            lstrcpynA(entry, scan.formulaName.c_str(), sizeof entry);
            // A Fractint file that is nowhere to be found: the formula is
            // then looked up by its name alone.
            if (!LocateFormulaEntry(file, entry)) {
                std::string upper = file;
                for (char& c : upper)
                    c = (char)toupper((unsigned char)c);
                if (upper.find(".FRM") != std::string::npos)
                    file[0] = 0;
            }
        } else {
            FormulaNameOfType(scan.typeName.c_str(), entry, sizeof entry);
        }
    }
    b->iteration.SetNames(file, entry, nullptr);
    b->inside.SetNames(formulas->insideFile, formulas->insideName, nullptr);
    b->outside.SetNames(formulas->outsideFile, formulas->outsideName, nullptr);
    if (type == 5 || type == 7) {
        b->Passes = 0;
        b->Eliminate = 0;
    }
    FormulaSlot* slots[] = {&b->iteration, &b->inside, &b->outside};
    for (FormulaSlot* slot : slots) {
        slot->parameters.DeleteAllNodes();
        slot->functions.DeleteAllNodes();
    }
    LookupAndCompile(b->iteration, fractal, FT_ESCAPETIME, FK_ITERATION, KindOf(FT_ESCAPETIME).formulaSubKind);
    ApplyFormulaDefaults(b, fractal, 1, 1);
    if (type != 7)
        PrepareColouring(fractal, b->inside);
    if (type != 5)
        PrepareColouring(fractal, b->outside);

    NodeList* parameters = &b->iteration.parameters;
    if (type >= 0 && type <= 4)
        setSymbolReal(parameters, "fractaltype", type == 1 || type == 3 || type == 4 ? 1.0 : 0.0);
    if (type == 11 || type == 12)
        setSymbolReal(parameters, "fractaltype", type == 12 ? 1.0 : 0.0);
    if (type >= 0)
        setSymbolReal(parameters, "subtype", scan.subtype);
    if (fractintFormula)
        setSymbolReal(parameters, "bFractIntFix", 1.0);
    return type == 4 ? 3 : type;
}

// --- The frame of the items --------------------------------------------

// key=value split at the first '='; a value in double quotes loses them.
bool SplitItem(char* token, char** key, char** value)
{
    char* equals = strchr(token, '=');
    *key = token;
    if (!equals) {
        *value = token + strlen(token);
        return false;
    }
    *equals = 0;
    char* v = equals + 1;
    size_t n = strlen(v);
    if (n >= 2 && v[0] == '"' && v[n - 1] == '"') {
        v[n - 1] = 0;
        v++;
    }
    *value = v;
    return true;
}

// SplitItem leaves a quoted value just after its opening quote.
bool Quoted(const char* value)
{
    return value[-1] == '"';
}

// The section of the items after a heading that names none.
const int SEC_PASSED = -1;

// The headings of the own form's sections; each type reads those it has
// (OwnSection). The heading of another type's section is passed by as it
// always was, its items read on in the section before it: a plasma's
// "formula:" before its own items reads them as the plasma's.
bool NamesOwnSection(const std::string& token)
{
    static const char* const kHeadings[] = {"gradient:", "alpha:", "transform:", "iteration:",
                                            "pixeltransformation:", "layer:", "layerfractal:", "formula:",
                                            "inside:", "outside:", "dims:", "dimensional:", "lighting:"};
    for (const char* heading : kHeadings)
        if (_stricmp(token.c_str(), heading) == 0)
            return true;
    return false;
}

struct OwnFormState {
    Fractal* fractal;
    int section = SEC_NONE;
    FormulaInstance* transformation = nullptr;
    AttractorFormula* map = nullptr;
    AttractorTransformation* pixelTransformation = nullptr;
    Layer* layer = nullptr;
    Fractal* previousLayerFractal = nullptr;
    int nesting = 0;   // how deep in layer fractals this entry stands
    std::string place;  // where its body stands ("2.1"; empty at the top)
    int layers = 0;     // "layer:" sections so far
    PassedSections* passed = nullptr;
    int oldType;
    bool fractint;
    int mask;
    double version;
};

// A section header of the own form: true when token is one for this type.
bool OwnSection(OwnFormState& s, const char* token)
{
    Fractal* f = s.fractal;
    const FractalKind& kind = KindOf(f);
    AttractorParameters* attractor = TypeParameters<AttractorParameters>(f);
    LayeredParameters* layered = LayersOf(f);
    if (_stricmp(token, "gradient:") == 0) {
        f->palette.ClearKnots(-1);
        s.section = SEC_GRADIENT;
    } else if (_stricmp(token, "alpha:") == 0) {
        f->alphaChannel.Clear();
        s.section = SEC_ALPHA;
    } else if (_stricmp(token, "transform:") == 0 && kind.transformations && TransformationList(f)) {
        s.transformation = new FormulaInstance(f, "", "");
        TransformationList(f)->Append(s.transformation);
        s.section = SEC_TRANSFORM;
    } else if (_stricmp(token, "iteration:") == 0 && attractor) {
        s.map = new AttractorFormula();
        attractor->formulas.Append(s.map);
        s.pixelTransformation = nullptr;
        s.section = SEC_ITERATION;
    } else if (_stricmp(token, "pixeltransformation:") == 0 && attractor && s.map) {
        s.pixelTransformation = new AttractorTransformation(s.map);
        s.pixelTransformation->owner = f;
        s.map->transformations.Append(s.pixelTransformation);
        s.section = SEC_PIXELTRANSFORMATION;
    } else if (_stricmp(token, "layer:") == 0 && layered) {
        s.layer = new Layer();
        s.layer->opacity = 50.0;
        // An entry does not keep whether a layer's window was shown: a
        // layer read at any depth keeps its window hidden until the user
        // asks for it (a double click in the layer list).
        s.layer->windowShown = 0;
        layered->layers.Append(s.layer);
        s.layers++;
        s.section = SEC_LAYER;
    } else if (_stricmp(token, "formula:") == 0 && kind.formulaSlots) {
        s.section = SEC_FORMULA;
    } else if (_stricmp(token, "inside:") == 0 && kind.formulaSlots) {
        s.section = SEC_INSIDE;
    } else if (_stricmp(token, "outside:") == 0 && kind.complexPlane) {
        s.section = SEC_OUTSIDE;
    } else if (_stricmp(token, "dims:") == 0 && (kind.heightField || kind.ownRenderer)) {
        s.section = SEC_DIMS;
    } else if (_stricmp(token, "dimensional:") == 0 && kind.cameraAndLights) {
        s.section = kind.ownRenderer ? SEC_DIMENSIONAL : SEC_ATTRACTOR_DIMENSIONAL;
    } else if (_stricmp(token, "lighting:") == 0 && kind.ownRenderer) {
        s.section = SEC_LIGHTING;
    } else {
        return false;
    }
    return true;
}

void InsertLayerFractal(Fractal* parent, Fractal* layerFractal, Fractal* previous)
{
    layerFractal->kind = NODE_KIND_LAYER;
    if (parent->folder)
        parent->folder->InsertLayerFractal(layerFractal, previous, parent);
}

bool IsLayerFractalToken(const std::string& token)
{
    return _stricmp(token.c_str(), "layerfractal:") == 0;
}

// The text after "layerfractal:" (at position) up to the next "layer:" or
// "layerfractal:" token or the closing brace is the layer fractal's entry
// without frame: where it ends. A second "layerfractal:" has lost its
// "layer:" line; read on, its items would change the layer fractal before
// it.
int LayerFractalTextEnd(const char* body, int position)
{
    std::string token;
    int end = position;
    for (;;) {
        int next = NextWholeToken(body, token, end);
        if (next < 0 || token[0] == '}' || StartsWithNoCase(token.c_str(), "LAYER:") || IsLayerFractalToken(token))
            break;
        end = next;
    }
    return end;
}

// The text of a layer fractal (from position to end) framed as an entry
// of its own, NUL-terminated.
std::vector<char> LayerFractalEntry(const char* body, int position, int end)
{
    std::string text = "{\n" + std::string(body + position, end - position) + "\n}";
    return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1);
}

int ReadLayerFractal(OwnFormState& s, const char* body, int position)
{
    int end = LayerFractalTextEnd(body, position);
    // The survey refuses an entry with a layer fractal that has no layer
    // of its own; should one come all the same, it is passed by rather
    // than take the place of the layer's fractal.
    if (!s.layer || s.layer->fractal)
        return end;
    std::vector<char> buffer = LayerFractalEntry(body, position, end);
    Fractal* parent = s.fractal;
    Fractal* child = new Fractal();
    FractalModified(child) = FractalModified(parent);
    child->SetName(s.layer->name);
    child->baseFractal = parent;
    child->layer = s.layer;
    s.layer->fractal = child;
    const std::string place = (s.place.empty() ? "" : s.place + ".") + std::to_string(s.layers);
    if (!ReadEntryAt(child, buffer.data(), nullptr, KEEP_NOTHING, -1, s.version, s.nesting + 1, nullptr, s.passed,
                     place)) {
        // The survey of the outermost entry refuses whatever a layer
        // fractal's reading would; should one still be refused, its layer
        // goes (FinishOwnForm) rather than leave a fractal of no type.
        s.layer->fractal = nullptr;
        delete child;
        return end;
    }
    // The caption is the layer fractal's name, also when it is empty: the
    // reader would name an unnamed fractal "No name".
    child->SetName(s.layer->name);
    RebuildPalette(child);
    InsertLayerFractal(parent, child, s.previousLayerFractal);
    // A layered layer read its own layers before it stood in the folder:
    // they follow it there now.
    s.previousLayerFractal = PlaceLayerFractals(child);
    return end;
}

// Where an item stands, as its refusal names it: a layer's fractal bears
// the layer's caption, which names no entry, so an item of its body is
// named by the layer's place and the outermost entry ("Layer 2.1 of entry
// NAME").
std::string ItemPlaceOf(const Fractal* f, const std::string& layer)
{
    if (layer.empty())
        return "Entry " + std::string(f->name);
    const Fractal* top = f;
    while (top->baseFractal)
        top = top->baseFractal;
    return "Layer " + layer + " of entry " + top->name;
}

void ReadOwnItem(OwnFormState& s, char* token)
{
    Fractal* f = s.fractal;
    char* key;
    char* value;
    SplitItem(token, &key, &value);
    EntryItemScope item(f->name, key, value, Quoted(value), ItemPlaceOf(f, s.place).c_str());
    if (strcmp(key, "version") == 0) {
        ReadRealValue(value, &s.version);
        return;
    }
    int type = f->header->Type;
    if ((s.section >= SEC_TRANSFORM && s.section <= SEC_PIXELTRANSFORMATION) || s.section == SEC_ALPHA) {
        ReadSectionKeys(f, s.section, s.transformation, key, value, s.layer, false, s.version);
        // Each type's own reader takes no keys of another type's fractal.
        ReadQuaternionKeys(f, s.section, key, value);
        ReadAttractorKeys(f, s.map, s.pixelTransformation, s.section, key, value);
        return;
    }
    if (s.section != SEC_NONE && s.section != SEC_DIMS)
        return;
    if (value[0] == '"')
        value++;
    size_t n = strlen(value);
    if (n > 0 && value[n - 1] == '"')
        value[n - 1] = 0;
    const ParameterDescriptor* table = GetParameterTable(type);
    if (ReadOldKeys(f, table, key, value, s.oldType, s.fractint, s.mask))
        return;
    const int named = f->typeParameters ? ReadNamedValue(f->typeParameters, table, key, value) : 0;
    if (named < 0)
        RefuseDecimalItem(f->name, key, value, nullptr);
    if (named)
        return;
    if (ReadDimsValue(f, key, value))
        return;
    ReadKnotKey(f, s.section, key, value);
}

bool IsStrayText(const std::string& token);

void ParseOwnForm(OwnFormState& s, const char* body)
{
    // Tokens of any length: the corners of a deep zoom run to thousands of
    // digits.
    std::string token;
    int position = 0;
    for (;;) {
        int next = NextWholeToken(body, token, position);
        if (next < 0 || token[0] == '}')
            break;
        position = next;
        if (token[0] == '{')
            continue;
        if (IsLayerFractalToken(token) && IsLayered(s.fractal)) {
            position = ReadLayerFractal(s, body, position);
            continue;
        }
        if (OwnSection(s, token.c_str()))
            continue;
        if (IsHeading(token) && !NamesOwnSection(token)) {
            s.section = SEC_PASSED;
            s.passed->push_back({s.place, token.substr(0, 40), 0});
        } else if (s.section == SEC_PASSED) {
            s.passed->back().items++;
        } else if (!IsStrayText(token)) {
            // Text that is no item is said once, by the body's survey.
            ReadOwnItem(s, &token[0]);
        }
    }
}

// --- The layered form ----------------------------------------------------

struct LayeredFormState {
    Fractal* parent;
    int section = -1;
    Fractal* layerFractal = nullptr;
    Fractal* previousLayerFractal = nullptr;
    Layer* layer = nullptr;
    FormulaInstance* transformation = nullptr;
    double version;
    int layers = 0;  // "layer:" sections so far
};

void FinishLayer(LayeredFormState& s)
{
    Fractal* f = s.layerFractal;
    if (!f)
        return;
    RebuildPalette(f);
    f->alphaChannel.Resample();
    EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(f);
    if (b && !b->outside.fileName[0] && !b->outside.entryName[0]) {
        b->outside.SetNames("Spiralix.scl", "UF_None", nullptr);
        LookupAndCompile(b->outside, f, FT_ESCAPETIME, FK_COLORING, KindOf(FT_ESCAPETIME).formulaSubKind);
    }
    InsertLayerFractal(s.parent, f, s.previousLayerFractal);
    s.previousLayerFractal = f;
    s.layerFractal = nullptr;
}

void StartLayer(LayeredFormState& s)
{
    FinishLayer(s);
    Fractal* parent = s.parent;
    Fractal* f = new Fractal(FT_ESCAPETIME, 0);
    f->kind = NODE_KIND_LAYER;
    f->header->DisplayDepth = 24;
    f->header->Width = parent->header->Width;
    f->header->Height = parent->header->Height;
    FractalModified(f) = FractalModified(parent);
    TypeParameters<EscapetimeParameters>(f)->Eliminate = 2;
    // A layer fractal carries no credits or comment of its own (the writer
    // gives it none): a new fractal's would be lost on the first saving.
    f->ClearCredits();
    SetBufferText(f->commentTemplate, "");
    SetBufferText(f->commentText, "");
    Layer* layer = new Layer();
    layer->opacity = 100.0;
    layer->windowShown = 0;
    layer->SetName(f->name);
    layer->fractal = f;
    f->layer = layer;
    f->baseFractal = parent;
    if (LayeredParameters* block = LayersOf(parent))
        block->layers.Append(layer);
    s.layerFractal = f;
    s.layer = layer;
    s.transformation = nullptr;
    s.layers++;
}

// A section name of the layered form at the start of token, or -1.
bool LayeredSection(LayeredFormState& s, const char* token)
{
    static const struct {
        const char* name;
        int code;
        bool needsLayer;
    } kSections[] = {
        {"fractal:", SEC_FRACTAL, false},       {"layer:", SEC_IMPORTED_LAYER, false},
        {"mapping:", SEC_MAPPING, false},       {"gradient:", SEC_IMPORTED_GRADIENT, true},
        {"alpha:", SEC_ALPHA, true},            {"opacity:", SEC_ALPHA, true},
        {"transform:", SEC_TRANSFORM, true},    {"formula:", SEC_FORMULA, true},
        {"inside:", SEC_INSIDE, true},          {"outside:", SEC_OUTSIDE, true},
        {"dimensional:", SEC_DIMENSIONAL, true}, {"lighting:", SEC_LIGHTING, true},
    };
    for (const auto& row : kSections) {
        if (!StartsWithNoCase(token, row.name))
            continue;
        if (row.needsLayer && !s.layerFractal)
            return true;  // skipped: its items count to the section before
        s.section = row.code;
        if (row.code == SEC_IMPORTED_LAYER) {
            StartLayer(s);
        } else if (row.code == SEC_TRANSFORM) {
            NodeList* list = TransformationList(s.layerFractal);
            s.transformation = new FormulaInstance(s.layerFractal, "<empty>", "");
            if (list)
                list->Append(s.transformation);
        } else if (row.code == SEC_IMPORTED_GRADIENT) {
            s.layerFractal->palette.ClearKnots(-1);
            s.layerFractal->palette.knotmode = KNOTMODE_ALL;
        } else if (row.code == SEC_ALPHA) {
            s.layerFractal->alphaChannel.Clear();
        }
        return true;
    }
    return false;
}

void ParseLayeredForm(LayeredFormState& s, const char* body)
{
    std::string token;
    int position = 0;
    for (;;) {
        int next = NextWholeToken(body, token, position);
        if (next < 0 || token[0] == '}')
            break;
        position = next;
        if (token[0] == '{' || LayeredSection(s, token.c_str()))
            continue;
        char* key;
        char* value;
        if (!SplitItem(&token[0], &key, &value) || s.section < 0)
            continue;
        EntryItemScope item(s.parent->name, key, value, Quoted(value),
                            ItemPlaceOf(s.layerFractal ? s.layerFractal : s.parent,
                                        s.layerFractal ? std::to_string(s.layers) : std::string())
                                .c_str());
        if (s.section == SEC_FRACTAL)
            ReadOldKeys(s.parent, nullptr, key, value, FT_ESCAPETIME, false, -1);
        else if (s.section == SEC_MAPPING && !s.layerFractal)
            continue;
        else
            ReadSectionKeys(s.layerFractal ? s.layerFractal : s.parent, s.section, s.transformation, key, value,
                            s.layer, true, s.version);
    }
    FinishLayer(s);
}

// --- Steps after the items ----------------------------------------------

void CommentIntoTemplate(Fractal* f)
{
    const char* templateText = f->commentTemplate ? (const char*)f->commentTemplate->GetData() : nullptr;
    if (!f->commentLines || !f->commentLines[0] || (templateText && templateText[0]))
        return;
    SetBufferText(f->commentTemplate, f->commentLines);
    f->ExpandCommentTemplate();
    free(f->commentLines);
    f->commentLines = nullptr;
}

void AddUnknownArtist(Fractal* f)
{
    if (!f->credits.GetHead() && !f->baseFractal)
        f->credits.Append(new CreditEntry("Unknown Artist", 0, 0, 0, 0, 0));
}

// Quaternion entries of older versions knew neither light positions nor
// some of today's rendering settings; other entries pass untouched.
void UpgradeOldQuaternion(Fractal* f, double version)
{
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    if (!q)
        return;
    if (version <= 3.1 + 1e-9)
        q->aspectRatio = 0.8;
    if (version > 3.99 + 1e-9)
        return;
    const double degree = 3.14159265358979323846 / 180.0;
    double h = q->lightAngleH * degree, v = q->lightAngleV * degree;
    q->roughness = 0;
    q->flipObject = 1;
    q->LightModel = 1;
    q->saturation[0] = 0;
    q->lights.position[0][0] = sin(h) * cos(v) * 1000.0;
    q->lights.position[0][1] = sin(v) * 1000.0;
    q->lights.position[0][2] = -cos(h) * cos(v) * 1000.0;
    double sum = q->lights.ambient[0] + q->lights.diffuse[0];
    if (sum != 0) {
        q->lights.ambient[0] /= sum;
        q->lights.diffuse[0] /= sum;
    }
}

void FinishOwnForm(Fractal* f, int oldType, bool converted, double version)
{
    if (converted && oldType <= 4 && f->typeParameters) {
        EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(f);
        double smooth = 0;
        if (getSymbolReal(&b->inside.parameters, "smooth", &smooth) && smooth > 0.5) {
            b->insideColouring.Mapping = 0;
            uint8_t* solid = b->insideColouring.SolidColor;
            solid[0] = solid[1] = solid[2] = 0;
        }
    }
    CommentIntoTemplate(f);
    AddUnknownArtist(f);
    f->alphaChannel.Resample();
    if (f->params3D && f->params3D->ControlPointList) {
        CurveKnot* first = AsKnot(f->params3D->ControlPointList->GetHead());
        f->params3D->firstSelected = first;
        if (first)
            first->selected = 1;
    }
    UpgradeOldQuaternion(f, version);
    // The survey refuses an entry with a layer that has no fractal; one
    // whose layer fractal was refused all the same goes rather than stay.
    if (LayeredParameters* block = LayersOf(f)) {
        for (ListNode* n = block->layers.GetHead(); n;) {
            Layer* layer = static_cast<Layer*>(n);
            n = n->next;
            if (!layer->fractal)
                RemoveLayer(block, layer, 1);
        }
    }
    RebuildPalette(f);
}

// The entry at text (joined in place where lines were continued): its '{',
// or null without braces; body receives it from '{' to '}' without its
// comments, comment those, and *closeAt (when given) the '}'. Text glued
// to the brace ("{Type=Plasma", "{::" and its sextets) is the body's
// first: the brace stands apart from it in body, or a token that starts
// with one would be passed by and the entry read as a default fractal.
const char* LocateEntry(char* text, std::string& body, std::string& comment, const char** closeAt = nullptr)
{
    JoinContinuedLines(text);
    const char* open = FindUncommentedUnquoted(text, '{');
    const char* close = open ? FindUncommentedUnquoted(open + 1, '}') : nullptr;
    if (!close)
        return nullptr;
    SplitComments(open, (int)(close - open) + 1, body, comment);
    if (body.size() > 1 && (unsigned char)body[1] > ' ')
        body.insert(1, 1, ' ');
    if (closeAt)
        *closeAt = close;
    return open;
}

// The compressed body (from its '{', its ';' comments dropped: a note
// line may stand before the "::"), inflated within *budget and opened with
// a brace again, its NUL bytes blanks (counted in *nulBytes); false when
// it does not decode (tooLarge: it inflates beyond the budget).
bool InflateEntry(const char* body, std::string& decoded, bool* tooLarge, size_t* budget, size_t* nulBytes)
{
    // The first token is "::..."; the block starts at it.
    const char* block = body + 1;
    while (*block && (unsigned char)*block <= ' ')
        block++;
    char* inflated = DecodeCompressedBlock(block, tooLarge, budget, nulBytes);
    if (!inflated)
        return false;
    decoded = std::string("{\r\n") + inflated;
    free(inflated);
    return true;
}

// Whether rest, the text after the brace where a reading stops, holds
// anything but blanks, ';' comments and closing braces. A compressed body
// ends only where its text does; a brace inside it would end the reading
// early, and what follows (items, layers) would be lost without a word.
bool HoldsTextPastItsEnd(const char* rest)
{
    std::string code, comment, token;
    SplitComments(rest, (int)strlen(rest), code, comment);
    for (int position = 0; (position = NextWholeToken(code.c_str(), token, position)) >= 0;)
        if (token[0] != '}')
            return true;
    return false;
}

// Whether the layered form of other programs' files in decoded, read up
// to its first token that starts with a brace, stops before its end.
bool LayeredFormEndsEarly(const std::string& decoded)
{
    std::string token;
    for (int position = 0; (position = NextWholeToken(decoded.c_str(), token, position)) >= 0;)
        if (token[0] == '}')
            return HoldsTextPastItsEnd(decoded.c_str() + position);
    return false;
}

// When the decoded text of a compressed entry is in the own form (it names
// its Type= and is no layered form of other programs), its body and
// comment replace body and comment, scan becomes its scan (the type of
// the fractal kept by a reading that keeps it) and the answer is true;
// *endsEarly tells whether a brace ends its body before its text ends.
bool TakeOwnFormBody(const std::string& decoded, std::string& body, std::string& comment, EntryTypeScan& scan,
                     bool* endsEarly)
{
    std::vector<char> text(decoded.begin(), decoded.end());
    text.push_back(0);
    std::string innerBody, innerComment;
    const char* close = nullptr;
    if (!LocateEntry(text.data(), innerBody, innerComment, &close))
        return false;
    EntryTypeScan inner = ScanEntryType(innerBody.c_str());
    if (inner.layered || inner.compressed || (inner.typeName.empty() && !inner.unknownType))
        return false;
    body.swap(innerBody);
    comment.swap(innerComment);
    scan = inner;
    *endsEarly = HoldsTextPastItsEnd(close + 1);
    return true;
}

// Why the reader refuses an entry, or the entry of one of its layer
// fractals.
enum EntryRefusal {
    ENTRY_READ,
    ENTRY_UNDECODABLE,
    ENTRY_TOO_LARGE,
    ENTRY_UNKNOWN_TYPE,
    ENTRY_TOO_DEEP,
    ENTRY_TOO_MANY_LAYERS,
    ENTRY_LAYER_WITHOUT_FRACTAL,
    ENTRY_FRACTAL_WITHOUT_LAYER,
    ENTRY_ENDS_EARLY,
};

// An entry's text as the reader takes it apart: its brace, its body and
// comment (the own form a compressed body holds in their place), the
// inflated text of a compressed body in another program's layered form,
// and the scan of its type.
struct EntryParts {
    const char* open = nullptr;
    std::string body, comment, decoded;
    EntryTypeScan scan;
    size_t nulBytes = 0;    // of the compressed body, read as blanks
    bool unmarked = false;  // the compressed body has lost its "::"

    // The text the items are read from.
    const char* Items() const { return scan.layered && scan.compressed ? decoded.c_str() : body.c_str(); }
    // Whether reading it makes a layer fractal of each "layerfractal:".
    bool ReadsLayerFractals() const { return KindOf(scan.type).layered && !scan.layered; }
};

// Inflates a compressed body within *budget and settles the type the
// items are read for, as located and scanned in parts (its type the kept
// fractal's with keep set).
EntryRefusal OpenEntryBody(EntryParts& parts, bool keep, size_t* budget)
{
    bool tooLarge = false;
    parts.unmarked = parts.scan.unmarked;
    if (parts.scan.compressed && !InflateEntry(parts.body.c_str(), parts.decoded, &tooLarge, budget, &parts.nulBytes))
        return tooLarge ? ENTRY_TOO_LARGE : ENTRY_UNDECODABLE;
    // A compressed body in the own form (a layered fractal saved as a
    // layer of another) is read as if it stood there plainly.
    bool endsEarly = false;
    if (parts.scan.compressed && TakeOwnFormBody(parts.decoded, parts.body, parts.comment, parts.scan, &endsEarly))
        parts.decoded.clear();
    else if (parts.scan.compressed)
        endsEarly = LayeredFormEndsEarly(parts.decoded);
    if (endsEarly)
        return ENTRY_ENDS_EARLY;
    // The old compound type and the unnamed numbers have no block here.
    const EntryTypeScan& scan = parts.scan;
    if (!keep && (scan.unknownType || scan.type == 13 || scan.type == 19 || scan.type == 20))
        return ENTRY_UNKNOWN_TYPE;
    return ENTRY_READ;
}

// What one body (the entry's own, or a layer fractal's at its place: "2.1"
// for the first layer of the second) holds that is not read as it stands.
// Each is said, and the file is one read with errors.
struct BodyFaults {
    std::string layer;
    size_t nulBytes = 0;      // of compressed text, read as blanks
    bool unmarked = false;    // compressed text without its "::"
    size_t strays = 0;        // tokens passed by
    std::string firstStray;

    bool Any() const { return nulBytes > 0 || unmarked || strays > 0; }
};

// What reading an entry's layer fractals would make and refuse, found
// before any is made: a layer fractal refused on its own would be left in
// the folder as a fractal of no type.
struct LayerSurvey {
    int layers = 0;                      // "layer:" sections at every depth
    size_t budget = MAX_INFLATED_BYTES;  // what the entry may still inflate
    EntryRefusal refusal = ENTRY_READ;
    std::string layer;     // the refused layer: "2", or "2.1" for the first of the second
    std::string typeName;  // its unknown type
    std::vector<BodyFaults> faults;  // of the bodies read, in their order
};

// Whether a token without '=' is text the readers pass by: none of the
// forms that stand alone (the opening brace, a closing one, section
// headings, Fractint's "reset").
bool IsStrayText(const std::string& token)
{
    return !token.empty() && token.find('=') == std::string::npos && token != "{" && token[0] != '}' &&
           !IsHeading(token) && !StartsWithNoCase(token.c_str(), "reset");
}

BodyFaults FaultsOfBody(const EntryParts& parts, const std::string& layer)
{
    BodyFaults faults;
    faults.layer = layer;
    faults.nulBytes = parts.nulBytes;
    faults.unmarked = parts.unmarked;
    return faults;
}

// Walks the layer fractals of a body at depth (the nesting of the entry
// whose body it is), their compressed entries inflated, as deep as the
// reader would read them. Stops at the first refusal, or once the layers
// pass MAX_LAYERS. Each "layer:" has its "layerfractal:" and each
// "layerfractal:" its "layer:", or the entry is refused: a layer without
// its fractal (the next "layer:" or the body's end comes first) the reader
// would drop, a fractal without its layer (it comes first, or after the
// last layer's fractal) pass by or read into the layer fractal before it,
// and the next saving lose it.
void SurveyLayers(const char* body, bool readsLayerFractals, int depth, const std::string& prefix, BodyFaults faults,
                  LayerSurvey& survey)
{
    auto refuse = [&](EntryRefusal refusal, int place) {
        survey.layer = prefix + std::to_string(place);
        survey.refusal = refusal;
    };
    // This level's layers are paired before any layer fractal is opened: a
    // layer fractal that took in the lines of a layer whose "layer:" line is
    // missing may not read, and the fault is named at its own place.
    struct LayerText {
        int start, end;
    };
    std::vector<LayerText> texts;  // each layer's fractal, in order
    std::string token;
    bool withoutFractal = false;  // the last "layer:" has had no "layerfractal:" yet
    for (int position = 0;
         survey.layers <= MAX_LAYERS && (position = NextWholeToken(body, token, position)) >= 0;) {
        if (IsStrayText(token) && faults.strays++ == 0)
            faults.firstStray = token.substr(0, 40);
        if (StartsWithNoCase(token.c_str(), "layer:")) {
            if (withoutFractal && readsLayerFractals) {
                refuse(ENTRY_LAYER_WITHOUT_FRACTAL, (int)texts.size() + 1);
                return;
            }
            survey.layers++;
            withoutFractal = true;
            continue;
        }
        if (!readsLayerFractals || !IsLayerFractalToken(token))
            continue;
        if (!withoutFractal) {
            // Where its layer would stand: behind the last one paired.
            refuse(ENTRY_FRACTAL_WITHOUT_LAYER, (int)texts.size() + 1);
            return;
        }
        withoutFractal = false;
        const int end = LayerFractalTextEnd(body, position);
        texts.push_back({position, end});
        position = end;
    }
    if (survey.layers > MAX_LAYERS)
        return;
    if (withoutFractal && readsLayerFractals) {
        refuse(ENTRY_LAYER_WITHOUT_FRACTAL, (int)texts.size() + 1);
        return;
    }
    if (faults.Any())
        survey.faults.push_back(faults);
    for (size_t i = 0; i < texts.size() && survey.refusal == ENTRY_READ && survey.layers <= MAX_LAYERS; ++i) {
        survey.layer = prefix + std::to_string(i + 1);
        if (depth + 1 >= MAX_ENTRY_NESTING) {
            survey.refusal = ENTRY_TOO_DEEP;
            return;
        }
        std::vector<char> text = LayerFractalEntry(body, texts[i].start, texts[i].end);
        EntryParts parts;
        parts.open = LocateEntry(text.data(), parts.body, parts.comment);
        parts.scan = ScanEntryType(parts.body.c_str());
        survey.refusal = OpenEntryBody(parts, false, &survey.budget);
        survey.typeName = parts.scan.typeName;
        if (survey.refusal == ENTRY_READ)
            SurveyLayers(parts.Items(), parts.ReadsLayerFractals(), depth + 1, survey.layer + ".",
                         FaultsOfBody(parts, survey.layer), survey);
    }
}

// The fractal's name, or the one its entry gives when it has none yet.
std::string NameForMessages(Fractal* fractal, const char* text, const char* open)
{
    return fractal->name[0] ? std::string(fractal->name) : EntryNameBeforeBrace(text, (int)(open - text), nullptr);
}

// The warning that names a refused entry and why; a refused layer
// fractal by the layer's place ("2.1", the first layer of the second).
void WarnRefusedEntry(const LayerSurvey& survey, const std::string& entryName)
{
    const char* name = entryName.c_str();
    const char* layer = survey.layer.c_str();
    const bool inLayer = !survey.layer.empty();
    char message[400];
    switch (survey.refusal) {
    case ENTRY_UNDECODABLE:
    case ENTRY_ENDS_EARLY: {
        const char* why =
            survey.refusal == ENTRY_UNDECODABLE ? "cannot be decoded" : "ends at a brace before its text does";
        if (inLayer)
            snprintf(message, sizeof message, "The compressed layer %s of entry %s %s  (Fractal not loaded)", layer,
                     name, why);
        else
            snprintf(message, sizeof message, "The compressed entry %s %s  (Fractal not loaded)", name, why);
        break;
    }
    case ENTRY_TOO_LARGE:
        if (inLayer)
            snprintf(message, sizeof message,
                     "Entry %s and its compressed layers inflate to more than %d MB in all  (Fractal not loaded)",
                     name, (int)(MAX_INFLATED_BYTES >> 20));
        else
            snprintf(message, sizeof message,
                     "The compressed entry %s inflates to more than %d MB  (Fractal not loaded)", name,
                     (int)(MAX_INFLATED_BYTES >> 20));
        break;
    case ENTRY_UNKNOWN_TYPE:
        if (inLayer)
            snprintf(message, sizeof message, "Unknown type in layer %s of entry %s: %s  (Fractal not loaded)",
                     layer, name, survey.typeName.c_str());
        else
            snprintf(message, sizeof message, "Unknown type in entry %s: %s  (Fractal not loaded)", name,
                     survey.typeName.c_str());
        break;
    case ENTRY_LAYER_WITHOUT_FRACTAL:
        snprintf(message, sizeof message,
                 "The layer %s of entry %s has no layerfractal: section  (Fractal not loaded)", layer, name);
        break;
    case ENTRY_FRACTAL_WITHOUT_LAYER:
        snprintf(message, sizeof message,
                 "The layer fractal %s of entry %s has no layer: section  (Fractal not loaded)", layer, name);
        break;
    case ENTRY_TOO_DEEP:
        snprintf(message, sizeof message, "Entry %s nests layered fractals more than %d deep  (Fractal not loaded)",
                 name, (int)MAX_ENTRY_NESTING);
        break;
    default:
        snprintf(message, sizeof message, "Entry %s holds more than %d layers  (Fractal not loaded)", name,
                 (int)MAX_LAYERS);
        break;
    }
    AddFileWarning(message);
}

// A body by its place: "entry NAME", or "layer 2.1 of entry NAME".
std::string BodyPlace(const std::string& layer, const std::string& entryName)
{
    return layer.empty() ? "entry " + entryName : "layer " + layer + " of entry " + entryName;
}

// What the entry's bodies held that is not read as it stands, said by
// each body's place: the file that holds it is read with errors, as one
// whose own text holds NUL bytes or text outside its entries is, and
// nothing is lost without a word (a body read as a C string ended at its
// first NUL; a compressed body without its "::", read as items, gave a
// default fractal).
void SayBodyFaults(const std::vector<BodyFaults>& faults, const std::string& entryName)
{
    for (const BodyFaults& body : faults) {
        const std::string place = BodyPlace(body.layer, entryName);
        if (body.unmarked)
            AddFileError(("The compressed " + place + " has lost the \"::\" before its text: it is read all the same.")
                             .c_str());
        if (body.nulBytes > 0)
            AddFileError(("The compressed " + place + " holds " + std::to_string(body.nulBytes) +
                          (body.nulBytes == 1 ? " NUL byte" : " NUL bytes") + ", read as blanks.")
                             .c_str());
        if (body.strays > 0) {
            const std::string more =
                body.strays > 1 ? " and " + std::to_string(body.strays - 1) + " more" : std::string();
            AddFileError(("The " + place + " holds text that is no item (\"" + body.firstStray + "\"" + more +
                          "): it is not read.")
                             .c_str());
        }
    }
}

// Each section passed by, by its body's place: the entry is read with
// errors.
void SayPassedSections(const PassedSections& passed, const std::string& entryName)
{
    for (const PassedSection& section : passed) {
        const std::string items = section.items == 0   ? "it is"
                                  : section.items == 1 ? "it and the item after it are"
                                                       : "it and the " + std::to_string(section.items) +
                                                             " items after it are";
        AddFileError(("The " + BodyPlace(section.layer, entryName) + " holds \"" + section.heading +
                      "\", which names no section: " + items + " not read.")
                         .c_str());
    }
}

}  // namespace

Fractal* ReadParameterEntry(Fractal* fractal, char* text, char* folderName, bool keepType, int mask,
                            double versionOverride, bool* readWithErrors)
{
    const int refused = RefusedDecimalItems();
    Fractal* read = ReadEntryAt(fractal, text, folderName, keepType ? KEEP_TYPE : KEEP_NOTHING, mask,
                                versionOverride, 0, readWithErrors);
    // An item left out for text that is no number, at any depth of layers,
    // leaves the entry's text read only in part.
    if (read && readWithErrors && RefusedDecimalItems() != refused)
        *readWithErrors = true;
    return read;
}

Fractal* ApplyEntryOver(Fractal* fractal, char* text, int mask)
{
    return ReadEntryAt(fractal, text, nullptr, KEEP_BLOCK, mask, 0, 0);
}

int FractalsOfEntry(char* text)
{
    EntryParts parts;
    parts.open = LocateEntry(text, parts.body, parts.comment);
    if (!parts.open)
        return 0;
    parts.scan = ScanEntryType(parts.body.c_str());
    LayerSurvey survey;
    // An entry that does not read is refused, but its fractal is made
    // first.
    if (OpenEntryBody(parts, false, &survey.budget) == ENTRY_READ)
        SurveyLayers(parts.Items(), parts.ReadsLayerFractals(), 0, "", BodyFaults(), survey);
    return 1 + survey.layers;
}

int EntryTypeOfText(char* text)
{
    std::string body, comment;
    if (!LocateEntry(text, body, comment))
        return -2;
    EntryTypeScan scan = ScanEntryType(body.c_str());
    return scan.unknownType ? -2 : scan.type;
}

namespace {

Fractal* ReadEntryAt(Fractal* fractal, char* text, char* folderName, EntryKeep keep, int mask,
                     double versionOverride, int nesting, bool* readWithErrors, PassedSections* passed,
                     const std::string& layer)
{
    if (readWithErrors)
        *readWithErrors = false;
    if (!fractal || !text)
        return nullptr;
    // What an earlier entry gave beyond its range is this entry's no more.
    fractal->outOfRange3D = OutOfRange3D{};
    double version = versionOverride > 0 ? versionOverride : 4.0;
    EntryParts parts;
    parts.open = LocateEntry(text, parts.body, parts.comment);
    const char* open = parts.open;
    if (!open)
        return nullptr;
    if (keep != KEEP_NOTHING) {
        parts.scan.type = fractal->header->Type;
        parts.scan.subtype = fractal->header->Subtype;
    } else {
        parts.scan = ScanEntryType(parts.body.c_str());
    }
    // Refused before anything of the fractal changes: beyond these limits
    // a file can only be hostile or damaged, reading it would take all
    // memory, or one of its layers would stay a fractal of no type. The
    // outermost entry surveys its layer fractals at every depth; their
    // entries are within what it found.
    LayerSurvey survey;
    survey.refusal = OpenEntryBody(parts, keep != KEEP_NOTHING, &survey.budget);
    if (survey.refusal == ENTRY_READ && nesting >= MAX_ENTRY_NESTING)
        survey.refusal = ENTRY_TOO_DEEP;
    if (survey.refusal == ENTRY_READ && nesting == 0) {
        SurveyLayers(parts.Items(), parts.ReadsLayerFractals(), 0, "", FaultsOfBody(parts, ""), survey);
        if (survey.refusal == ENTRY_READ && survey.layers > MAX_LAYERS)
            survey.refusal = ENTRY_TOO_MANY_LAYERS;
    }
    if (survey.refusal != ENTRY_READ) {
        if (survey.layer.empty())
            survey.typeName = parts.scan.typeName;
        WarnRefusedEntry(survey, NameForMessages(fractal, text, open));
        if (survey.refusal == ENTRY_UNKNOWN_TYPE) {
            FractalModified(fractal) = 1;
            if (fractal->folder)
                fractal->folder->int2 = 1;
        }
        return nullptr;
    }
    if (nesting == 0) {
        SayBodyFaults(survey.faults, NameForMessages(fractal, text, open));
        if (readWithErrors)
            *readWithErrors = !survey.faults.empty();
    }
    const std::string& body = parts.body;
    const std::string& comment = parts.comment;
    const EntryTypeScan& scan = parts.scan;
    bool hasComment = false;
    for (char c : comment)
        hasComment = hasComment || (unsigned char)c > ' ';

    // The layers of a layered fractal read again go first: they sit behind
    // it in its folder, and the links kept below must not name them.
    if (IsLayered(fractal) && keep != KEEP_BLOCK)
        fractal->FreeFormulas();
    // The name is settled first: the fractal's, else the entry's. The
    // defaults rename the fractal, and what the formulas' lookups say on
    // the way names the entry, not its type.
    const bool named = fractal->name[0] != 0;
    std::string folder;
    const std::string name = named ? std::string(fractal->name)
                                   : EntryNameBeforeBrace(text, (int)(open - text), folderName ? &folder : nullptr);
    ListNode* keptNext = fractal->next;
    ListNode* keptPrev = fractal->prev;
    char* keptPending = fractal->pendingEntryText;

    int oldType = scan.type;
    bool converted = false;
    if (keep == KEEP_NOTHING && FormulasOfOldType(scan.type)) {
        oldType = ConvertOldType(fractal, scan, name.c_str());
        converted = true;
    } else if (keep == KEEP_NOTHING) {
        fractal->SetDefaults(scan.type, scan.subtype);
        fractal->SetName(name.c_str());
        fractal->ChangeType(scan.type, scan.subtype);
    } else if (keep == KEEP_TYPE) {
        fractal->ChangeType(fractal->header->Type, fractal->header->Subtype);
    }
    if (keep == KEEP_NOTHING) {
        SetBufferText(fractal->commentTemplate, "");
        SetBufferText(fractal->commentText, "");
        fractal->ClearCredits();
        free(fractal->commentLines);
        fractal->commentLines = hasComment ? _strdup(comment.c_str()) : nullptr;
    }
    // Maps are appended by their sections: an entry read over the block
    // replaces them only when it brings maps of its own.
    NodeList* maps = FormulaMapList(fractal);
    if (maps != nullptr && (keep != KEEP_BLOCK || HasSectionToken(body, "iteration:")))
        maps->DeleteAllNodes();

    fractal->SetName(name.c_str());
    fractal->next = keptNext;
    fractal->prev = keptPrev;
    fractal->pendingEntryText = keptPending;
    if (folderName && !named)
        lstrcpynA(folderName, folder.c_str(), 64);

    if (scan.layered) {
        LayeredFormState s;
        s.parent = fractal;
        s.version = version;
        ParseLayeredForm(s, parts.Items());
        RebuildPalette(fractal);
        CommentIntoTemplate(fractal);
        AddUnknownArtist(fractal);
        return fractal;
    }
    OwnFormState s;
    s.fractal = fractal;
    s.nesting = nesting;
    s.oldType = oldType;
    s.fractint = scan.fractint;
    s.mask = mask;
    s.version = version;
    s.place = layer;
    PassedSections own;
    s.passed = passed ? passed : &own;
    ParseOwnForm(s, body.c_str());
    FinishOwnForm(fractal, oldType, converted, s.version);
    // What the formulas' compiles left is made again when something reads
    // it: a fractal read is mostly a layer or a fractal not yet shown.
    ReleaseFormulaTables(fractal);
    SayPassedSections(own, name);
    if (readWithErrors && !own.empty())
        *readWithErrors = true;
    return fractal;
}

}  // namespace
