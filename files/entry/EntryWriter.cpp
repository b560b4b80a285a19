// The writer lays the body out in the order the reader expects: info items,
// version, base keys, the type's descriptor items, dims:, the type's own
// sections, gradient: and alpha:. "Differs" tests compare against a fresh
// fractal of the same type and subtype, made once per type and subtype for
// the outermost call and shared by the layers written inside it.
#include "files/entry/EntryWriter.h"

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "document/TypeParameters.h"
#include "foundation/FileUtil.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalType.h"
#include "document/Layer.h"
#include "document/EscapetimeParameters.h"
#include "document/ParameterTables.h"
#include "files/entry/AttractorSections.h"
#include "files/entry/BaseKeys.h"
#include "files/entry/ColourSections.h"
#include "files/entry/CommentLines.h"
#include "files/entry/EntryFormat.h"
#include "files/entry/EntryTypeNames.h"
#include "files/entry/EscapeTimeSections.h"
#include "files/entry/NamedValues.h"
#include "files/entry/ParameterFile.h"
#include "files/entry/QuaternionSections.h"
#include "files/entry/TextWriter.h"
#include "formulas/FormulaEdit.h"
#include "foundation/Buffers.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "document/Parameters3D.h"

namespace {

const char* BufferText(const GrowBuffer* buffer)
{
    return buffer && buffer->GetData() ? (const char*)buffer->GetData() : "";
}

// A multi-line text as one quoted value: line feeds become the two
// characters '\' 'n', carriage returns are dropped.
std::string EscapeLines(const char* text)
{
    std::string out;
    for (const char* p = text; *p; p++) {
        if (*p == '\n')
            out += "\\n";
        else if (*p != '\r')
            out += *p;
    }
    return out;
}

std::string TimeItem(const char* key, const SYSTEMTIME& t)
{
    return EntryFormat("%s=%d/%d/%d/%d/%d/%d", key, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

void WriteInfoItems(TextWriter& writer, Fractal* fractal)
{
    FractalHeader& h = *fractal->header;
    if (fractal->credits.GetHead()) {
        std::string credits = "credits=\"";
        for (ListNode* n = fractal->credits.GetHead(); n; n = n->next) {
            const CreditEntry* c = static_cast<const CreditEntry*>(n);
            // ';' separates the records: an author's own becomes ','.
            std::string author = c->author ? c->author : "";
            for (char& ch : author)
                if (ch == ';')
                    ch = ',';
            credits += EntryFormat("%s;%d/%d/%d/%d/%d;", author.c_str(), c->month, c->day, c->year, c->hour,
                                   c->minute);
        }
        credits.back() = '"';
        writer.WriteItem(credits.c_str());
    }
    fractal->ExpandCommentTemplate();
    WriteCommentLines(fractal, writer);
    const char* commentTemplate = BufferText(fractal->commentTemplate);
    if (commentTemplate[0])
        writer.WriteItem(("commentTemplate=\"" + EscapeLines(commentTemplate) + "\"").c_str());
    const char* commentText = BufferText(fractal->commentText);
    if (commentText[0])
        writer.WriteItem(("CommentText=\"" + EscapeLines(commentText) + "\"").c_str());
    writer.WriteItem(TimeItem("creationTime", h.CreationTime).c_str());
    writer.WriteItem(TimeItem("saveTime", h.SaveTime).c_str());
    writer.WriteItem(("Creator=\"" + std::string(BufferText(h.Author)) + "\"").c_str());
    const char* modifiedBy = BufferText(h.ModifiedBy);
    if (modifiedBy[0])
        writer.WriteItem(("ModifiedBy=\"" + std::string(modifiedBy) + "\"").c_str());
    int estimate = fractal->GetEstimatedCalculationTime();
    if (estimate > 0)
        h.CalcTime = estimate;
    writer.WriteItem(EntryFormat("calcTime=%d", h.CalcTime).c_str());
}

// The sections of its own a type writes after the common keys, one row a
// type that has any.
struct OwnSections {
    int type;
    void (*write)(TextWriter& writer, Fractal* fractal, Fractal* defaultFractal, int mask);
};
const OwnSections kOwnSections[] = {
    {FT_ESCAPETIME, [](TextWriter& w, Fractal* f, Fractal*, int mask) { WriteEscapeTimeSections(w, f, mask); }},
    {FT_LAYERED, [](TextWriter& w, Fractal* f, Fractal*, int) { WriteLayers(w, f); }},
    {FT_QUATERNION, [](TextWriter& w, Fractal* f, Fractal* d, int mask) { WriteQuaternionSections(w, f, d, mask); }},
    {FT_ATTRACTOR, [](TextWriter& w, Fractal* f, Fractal*, int mask) { WriteAttractorSections(w, f, mask); }},
};

void WriteBody(TextWriter& writer, Fractal* fractal, Fractal* defaultFractal, bool withInfo, int mask,
               int presetType, bool withBraces)
{
    int type = fractal->header->Type;
    if (withInfo && (mask & 0x1))
        WriteInfoItems(writer, fractal);
    if (withBraces)
        writer.WriteItem("version=4.0");
    if (fractal->paletteAnimation)
        writer.WriteItem("PaletteAnimation=1");
    if (presetType)
        writer.WriteItem(EntryFormat("presetType=%d", presetType).c_str());
    WriteBaseKeys(writer, defaultFractal, fractal, mask);
    if ((mask & 0x8) && fractal->typeParameters) {
        const ParameterDescriptor* table = GetParameterTable(type);
        WriteParamsKey(writer, table, defaultFractal->typeParameters, fractal->typeParameters);
        WriteNamedValues(writer, table, defaultFractal->typeParameters, fractal->typeParameters);
    }
    if ((mask & 0x10) && KindOf(type).heightField && fractal->params3D) {
        writer.WriteSection("dims:");
        WriteNamedValues(writer, GetDimsTable(), defaultFractal->params3D, fractal->params3D);
        WriteHeightKnots(writer, fractal);
    }
    if (const OwnSections* own = TypeRowOf(kOwnSections, type))
        own->write(writer, fractal, defaultFractal, mask);
    if ((mask & 0x20) && !KindOf(type).layered) {
        WriteGradientSection(writer, fractal);
        WriteAlphaSection(writer, fractal);
    }
    writer.WriteRaw("\n");
    writer.column = 0;
    if (withBraces)
        writer.WriteRaw("}");
}

// The fractal, or the first of its layers' fractals at any depth, whose
// type has no Type= name; null when every one has its name.
const Fractal* FractalWithoutTypeName(const Fractal* fractal)
{
    // An entry never opened is written back as it was read, with its own
    // Type= (its fractal has no type of its own yet).
    if (fractal->pendingEntryText)
        return nullptr;
    if (EntryTypeName(fractal->header->Type) == nullptr)
        return fractal;
    if (!IsLayered(fractal) || !fractal->typeParameters)
        return nullptr;
    const LayeredParameters* block = TypeParameters<LayeredParameters>(fractal);
    for (ListNode* n = block->layers.GetHead(); n; n = n->next) {
        const Layer* layer = static_cast<const Layer*>(n);
        if (layer->fractal)
            if (const Fractal* unnamed = FractalWithoutTypeName(layer->fractal))
                return unnamed;
    }
    return nullptr;
}

// False, with the word in Messages, for a fractal whose entry would carry
// no type its reader knows.
bool RefuseTypeWithoutName(const Fractal* fractal)
{
    const Fractal* unnamed = FractalWithoutTypeName(fractal);
    if (!unnamed)
        return true;
    std::string text = "The fractal \"" + std::string(unnamed->name) + "\" is of type " +
                       std::to_string(unnamed->header->Type) +
                       ", which has no name to store in Type=: it is not saved.";
    AddFileWarning(text.c_str());
    return false;
}

bool AskYes(const char* text)
{
    return PMessageBox(MB_STYLE_YESNOCANCEL).Show("Saving parameters", text) == IDYES;
}

const char kOddBytes[] =
    "The file you chose already exists. I'd like\nto append the parameters at the end of the file,\nbut after "
    "looking more closely at it I found out\nthat it contains non standard characters.\nThus I assume that this "
    "file is not a valid\nparameter file.\n\nShould I really append your parameters to this file?";
const char kBrokenAgain[] =
    "I'm very sorry to annoy you again, but after\nchecking the internal format of the file I still\nthink that it "
    "is not a valid parameter file.\n\nAgain, should I really append YOUR parameters\nto THIS file?";
const char kBroken[] =
    "The file you chose already exists. I'd like\nto append the parameters at the end of the file,\nbut after "
    "looking quite closely at it I found\nout that it does not conform to the format of a\nlegal parameter "
    "file.\nThus I assume that this file is not a valid\nparameter file.\n\nShould I really append your "
    "parameters to this file?";
const char kSameName[] =
    "The parameter file you chose already contains\nan entry with the same name as that to be\nadded. Should I "
    "replace that entry or\nshould I just add the new entry to the file?\n\nChoose:\n- YES to overwrite the "
    "existing entry.\n- NO to add the entry\n- CANCEL to abort without saving anything.";

// The fractals the entries being written are compared with. A layered
// fractal writes each layer as an entry of its own; a fresh fractal for
// each of them made the undo step of Add Layer grow with the layers by
// far more than their text. Writers on other threads keep their own.
class DefaultFractals {
public:
    DefaultFractals()
    {
        if (depth_++ == 0)
            made_ = new std::map<std::pair<int, int>, Fractal*>;
    }
    ~DefaultFractals()
    {
        if (--depth_ != 0)
            return;
        for (auto& made : *made_)
            delete made.second;
        delete made_;
        made_ = nullptr;
    }
    Fractal* Of(const Fractal* fractal)
    {
        const std::pair<int, int> key(fractal->header->Type, fractal->header->Subtype);
        Fractal*& slot = (*made_)[key];
        if (slot == nullptr)
            slot = new Fractal(key.first, key.second);
        return slot;
    }

private:
    static thread_local int depth_;
    static thread_local std::map<std::pair<int, int>, Fractal*>* made_;
};

thread_local int DefaultFractals::depth_ = 0;
thread_local std::map<std::pair<int, int>, Fractal*>* DefaultFractals::made_ = nullptr;

}  // namespace

std::string EntryNameForFile(const char* name)
{
    std::string out = name ? name : "";
    for (char& c : out) {
        if (c == '{')
            c = '(';
        else if (c == '}')
            c = ')';
        else if (c == '"')
            c = '\'';
        else if (c == ';')
            c = ',';
        else if (c >= 0 && c < ' ')
            c = ' ';
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out.find_first_not_of(' ') == std::string::npos ? std::string("No name") : out;
}

void WriteLayers(TextWriter& writer, Fractal* layered)
{
    if (!layered || !IsLayered(layered) || !layered->typeParameters)
        return;
    LayeredParameters* block = TypeParameters<LayeredParameters>(layered);
    for (ListNode* n = block->layers.GetHead(); n; n = n->next)
        WriteLayer(writer, static_cast<Layer*>(n), layered);
}

void WriteCommentLines(Fractal* fractal, TextWriter& writer)
{
    if (!fractal->commentLines)
        return;
    CommentTagValues values = CommentTagsNow();
    values.xdots = fractal->header->Width;
    values.ydots = fractal->header->Height;
    values.calcMilliseconds = fractal->GetEstimatedCalculationTime();
    WriteCommentText(writer, fractal->commentLines, values);
}

bool WriteParameterEntry(FILE* stream, Fractal* fractal, const char* path, const char* fileName, bool append,
                         bool withInfo, int mask, int presetType, bool withBraces)
{
    if (!fractal)
        return false;
    if (!RefuseTypeWithoutName(fractal))
        return false;
    FILE* file = stream;
    std::string target;
    if (!file) {
        if (path && fileName)
            target = std::string(path) + "\\" + fileName;
        else if (path || fileName)
            target = path ? path : fileName;
        else
            return false;
        file = OpenReplacement(target.c_str(), append ? "a" : "w");
        if (!file)
            return false;
        withBraces = true;
    }
    DefaultFractals defaults;
    Fractal* defaultFractal = defaults.Of(fractal);
    std::string name = EntryNameForFile(fractal->name);
    if (fractal->pendingEntryText) {
        fprintf(file, "%s  %s", name.c_str(), fractal->pendingEntryText);
    } else {
        TextWriter writer(file, 70);
        if (withBraces)
            fprintf(file, "%s  {\n", name.c_str());
        GetLocalTime(&fractal->header->SaveTime);
        WriteBody(writer, fractal, defaultFractal, withInfo, mask, presetType, withBraces);
    }
    if (!stream) {
        if (append)
            fputs("\n\n\n", file);
        return FinishReplacement(file, target.c_str(), true);
    }
    return true;
}

char* MakeParameterText(Fractal* fractal, bool withInfo, int mask, bool withBraces)
{
    FILE* file = OpenScratchFile();
    if (!file)
        return nullptr;
    if (!WriteParameterEntry(file, fractal, nullptr, nullptr, false, withInfo, mask, 0, withBraces)) {
        fclose(file);
        return nullptr;
    }
    long size = ftell(file);
    rewind(file);
    char* text = (char*)calloc(size + 1, 1);
    size_t n = fread(text, 1, size, file);
    text[n] = 0;
    fclose(file);
    return text;
}

namespace {

// A menu save: its one report of a file not written is the error box; the
// reason each step gives (write protected, held by another program) goes
// to no second place.
bool SaveOrShowError(const char* path, const std::function<bool()>& save)
{
    HeldSaveReports held;
    if (save())
        return true;
    if (held.Failed()) {
        std::string text = "Error while writing to file " + std::string(path) +
                           ".\nEither it is write protected or another application is blocking it\n";
        g_ErrorBox.Show("Error", text.c_str());
    }
    return false;
}

bool AddFractalToParameterFile(Fractal* fractal, const char* path)
{
    // The entry is made in memory: the file chosen is the only one written,
    // so a refusal names that file and no scratch file is left in its folder.
    char* text = MakeParameterText(fractal, true, -1, true);
    if (!text) {
        if (!FractalWithoutTypeName(fractal))
            ReportFailedSave(path, "No scratch file for the entry could be made in the temporary folder");
        return false;
    }
    std::string plain;
    for (const char* c = text; *c; c++)
        if (*c != '\r')
            plain += *c;
    free(text);

    int start = 0, end = 0;
    int flags = CheckParameterFile(path, EntryNameForFile(fractal->name).c_str(), &start, &end);
    EntryPlacement placement = flags & PF_MISSING ? EP_CREATE : EP_APPEND;
    bool proceed = true;
    if (flags & PF_NOT_TEXT)
        proceed = AskYes(kOddBytes);
    if (proceed && (flags & PF_BROKEN))
        proceed = AskYes(flags & PF_NOT_TEXT ? kBrokenAgain : kBroken);
    if (proceed && (flags & PF_NAME_EXISTS)) {
        int answer = PMessageBox(MB_STYLE_YESNOCANCEL).Show("Saving parameters", kSameName);
        if (answer == IDYES)
            placement = EP_REPLACE;
        else if (answer != IDNO)
            proceed = false;
    }
    if (!proceed || !PlaceEntryInFile(path, plain, placement, start, end, 1))
        return false;
    free(fractal->keptEntryText);
    fractal->keptEntryText = _strdup(plain.c_str());
    FractalModified(fractal) = 0;
    fractal->UpdateListings();
    return true;
}

}  // namespace

bool SaveFractalToParameterFile(Fractal* fractal, const char* path)
{
    return SaveOrShowError(path, [&] { return AddFractalToParameterFile(fractal, path); });
}

ParameterFileWriter::ParameterFileWriter(const char* path) : path(path)
{
    // The entries go to a file beside it first, which then replaces the
    // file: a write that fails half-way never leaves it cut short.
    // A file that cannot be opened is reported there, with its reason.
    file = OpenReplacement(path, "w");
}

ParameterFileWriter::~ParameterFileWriter()
{
    if (file)
        FinishReplacement(file, path.c_str(), false);
}

bool ParameterFileWriter::Add(Fractal* fractal)
{
    if (!file || !written)
        return false;
    written = WriteParameterEntry(file, fractal, nullptr, nullptr, true, true, -1, 0, true);
    fputs("\n\n\n", file);
    return written;
}

bool ParameterFileWriter::Finish(bool keep)
{
    if (!file)
        return false;
    FILE* finished = file;
    file = nullptr;
    if (!keep || !written) {
        FinishReplacement(finished, path.c_str(), false);
        return false;
    }
    return FinishReplacement(finished, path.c_str(), true);
}

bool RefusesToWriteOverPartlyReadFile(const FractalFolder* folder, const char* path)
{
    // What the reading of the folder's file left unread is not in the
    // folder: the file written over would lose it.
    if (folder->partlyReadFile.empty() || !SameFilePath(folder->partlyReadFile.c_str(), path))
        return false;
    const std::string what = folder->Kind() == FOLDER_ANIMATION ? "animation" : "folder";
    std::string text = "The file " + std::string(path) +
                       " was read with errors or only in part: the Messages window names what of it could not be "
                       "read, and the " + what + " does not hold that text.\nSaving the " + what +
                       " into this file would lose it, so the file is not written over. Please save the " + what +
                       " into another file.";
    g_ErrorBox.Show("Error", text.c_str());
    return true;
}

bool SaveFolderAsParameterFile(FractalFolder* folder, const char* path)
{
    if (RefusesToWriteOverPartlyReadFile(folder, path))
        return false;
    return SaveOrShowError(path, [&] { return WriteFolderToParameterFile(folder, path); });
}

bool WriteFolderToParameterFile(FractalFolder* folder, const char* path)
{
    ParameterFileWriter writer(path);
    if (!writer.IsOpen())
        return false;
    for (ListNode* n = folder->fractals.GetHead(); n; n = n->next) {
        Fractal* fractal = static_cast<Fractal*>(n);
        if (!fractal->baseFractal && !fractal->layer && !writer.Add(fractal))
            break;
    }
    if (!writer.Finish(true))
        return false;
    for (ListNode* n = folder->fractals.GetHead(); n; n = n->next) {
        Fractal* fractal = static_cast<Fractal*>(n);
        if (!fractal->baseFractal && !fractal->layer)
            FractalModified(fractal) = 0;
    }
    folder->int2 = 0;
    folder->UpdateListings();
    for (ListNode* n = folder->fractals.GetHead(); n; n = n->next)
        static_cast<Fractal*>(n)->UpdateListings();
    return true;
}
