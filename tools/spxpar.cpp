// spxpar: fractals of the document model on the command line.
//
//   spxpar new --type TYPE [--type TYPE ...] [--path DIRS] [--copy] [OUT]
//   spxpar view --type TYPE [--path DIRS] [operations ...]
//   spxpar view FILE --entry NAME [--path DIRS] [operations ...]
//   spxpar dump FILE [--entry NAME] [--path DIRS]
//   spxpar rewrite IN OUT [--path DIRS]
//   spxpar bench [--entries N] [--chunks N] [--empty N]
//
// new makes a fractal of TYPE (a type name of the parameter entries, any
// case: Plasma, Dynamic_System, LSystem, IFS, Escapetime, Layered_Fractal,
// Quaternion, Image, Attractor) and dumps it; with --copy it dumps a copy
// made from it after the original was deleted; with OUT it writes the
// fractal's parameter entry into the file OUT instead. Several --type
// options make one fractal of each type in turn. --path loads the
// formula folders of a ";"-separated search path first; without it the
// built-in default formulas are used.
//
// dump reads every entry of a parameter file (or only the one named) into
// one folder through the program's own reader (notes named "comment" left
// out) and dumps each; what the program's message window would show about
// the file and the entry comes before each dump as "message TEXT" lines.
// An entry the reader refuses is named on standard error and the exit code
// is 1; a missing file or entry gives 2. rewrite reads every entry of IN and
// saves it into OUT as the folder save does, one entry at a time, each
// dropped once written; OUT is replaced only at the end, and never is IN
// written over with what would lose part of it (notes, definitions,
// unread entries).
//
// view makes the fractal and applies the operations in the order given:
//   --size WxH            image size
//   --corners TLR,TLI,BRR,BRI[,TRR,TRI]   decimal texts; six set Stretch 1
//   --angle DEG  --rotate X,Y  --center-mag CX,CY,MAG,XMAG,ROT,SKEW
//   --aspect              match the view's height to the image
//   --pixel X,Y           prints point=RE,IM (y counted up from the bottom)
//   --zoom X,Y,F          Fractal::ZoomAt (column from the left, row from the top)
//   --click X,Y,F         Fractal::Zoom without animation
//   --box X1,Y1,X2,Y2     Fractal::ZoomToBox into that shown box
//   --box-out X1,Y1,X2,Y2 Fractal::ZoomToBox out of it
//   --move DX,DY          Fractal::Move (DX, DY, 1); prints passlimit=N
//   --calculated          every value of the task's value buffer becomes 1.0
//   --undo  --redo        DoUndo
//   --undosteps N         the Undosteps setting, set before anything is recorded
// The fractal gets a task without window or thread (zeroed buffers of its
// size, made again after --size) and first records "###Starting point", as
// selecting it does. At the end view prints the view rows as the dump does
// and V0=, V1=, V2= (the displayed top-left, top-right and bottom-right
// corners); for a quaternion the observer, the viewpoint and the clipping
// planes; then undo=NAME|NAME|... (the steps, oldest first) and cursor=K
// (1-based, 0 for none).
//
// bench chains 200 zooms by 3 at an off-centre pixel and prints the time
// per zoom of the first and of the last ten. With --entries N it times a
// parameter file of N escape-time entries instead: the program's load
// (load=, entries listed, parsed when used), reading every entry as dump
// does (read=, each dropped after its dump) and the dump written to an
// unbuffered stream as to a console (dump=), in seconds. With --chunks N
// it times loading a PNG with N "Parameter" text chunks of one entry each
// (png=, linked=NAME and listed=, the entries of its folder). Each stage's
// processor time follows (cpu.load= ... cpu.png=): the wall-clock time of
// a loaded machine says little about the growth with the file's size.
// With --empty N it reads files of N and of 2N empty entries as dump does
// and as the program loads them, and loads PNGs of the same entries (one
// "Parameter" chunk each); it prints the processor time of each, the
// memory per entry the load and the PNG keep, and the ratios of the times
// (about 2 where the cost per entry stays the same).
//
// The dump: entry=NAME, the header under its entry keys, Creator, credits,
// commentTemplate and comment (line ends as \n), every parameter-table row
// that holds a value under its key (a repeated key gets #2, #3), the 3D
// settings as dims.KEY and dims.knots, the formula slots, gradient and
// alpha channel, and the layers with their fractals' lines prefixed
// layerN. Numbers print with %.10g, arbitrary-precision numbers in full.
// Fractint's frm:, ifs: and lsys: definitions in a parameter file are no
// fractals: dump and rewrite skip them with the message window's line.
// Bad arguments: a message on standard error, exit code 2.
#include <windows.h>
#include <malloc.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <png.h>

#include "app/ServiceBindings.h"
#include "document/FormulaInstance.h"
#include "compiler/CodeTemplate.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/Grammar.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/ParameterTables.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "document/ViewGeometry.h"
#include "document/Layer.h"
#include "foundation/Buffers.h"
#include "foundation/FileUtil.h"
#include "foundation/CrtFormat.h"
#include "foundation/bignum/Apm.h"
#include "formulas/FormulaLoader.h"
#include "document/AttractorFormula.h"
#include "compiler/EnumValues.h"
#include "foundation/MessageBox.h"
#include "document/Parameters3D.h"
#include "document/FractalFolder.h"
#include "files/entry/EntryHead.h"
#include "files/entry/EntryReader.h"
#include "files/entry/EntryTypeNames.h"
#include "tools/common/BenchClock.h"
#include "tools/common/InputGuard.h"
#include "files/entry/EntryWriter.h"
#include "files/ParameterLoad.h"
#include "files/entry/ParameterFile.h"
#include "files/image/ImageLoad.h"
#include "foundation/Messages.h"
#include "document/FractalTask.h"
#include "calc/task/BareTask.h"
#include "app/PresetMenu.h"
#include "document/Undo.h"
#include "files/PresetLibrary.h"
#include "tools/CommandNumbers.h"
#include "tools/ToolGuard.h"
#include "tools/common/ToolServe.h"
#include "tools/common/FractalDump.h"
#include "tools/common/RenderDumps.h"
#include "tools/common/RenderSupport.h"

namespace {

int Fail(const char* format, const char* detail = "")
{
    fprintf(stderr, "spxpar: ");
    fprintf(stderr, format, detail);
    fprintf(stderr, "\n");
    return 2;
}

int Usage()
{
    fprintf(stderr,
            "usage: spxpar new --type TYPE [--type TYPE ...] [--path DIRS] [--copy] [OUT]\n"
            "       spxpar dump FILE [--entry NAME] [--path DIRS]\n"
            "       spxpar rewrite IN OUT [--path DIRS]\n"
            "       spxpar view --type TYPE [--path DIRS] [--size WxH] [--corners TLR,TLI,BRR,BRI[,TRR,TRI]]\n"
            "                   [--angle DEG] [--rotate X,Y] [--center-mag CX,CY,MAG,XMAG,ROT,SKEW] [--aspect]\n"
            "                   [--pixel X,Y] [--zoom X,Y,F] [--click X,Y,F] [--box X1,Y1,X2,Y2]\n"
            "                   [--box-out X1,Y1,X2,Y2] [--move DX,DY] [--calculated] [--undo] [--redo]\n"
            "                   [--undosteps N] ...\n"
            "       spxpar presets PRESETS --type TYPE --mask M\n"
            "       spxpar presets PRESETS --apply ID FILE --entry NAME [--path DIRS]\n"
            "       spxpar bench [--entries N] [--chunks N] [--empty N]\n");
    return 2;
}

int PrintBox(UINT, const char* title, const char* text)
{
    printf("[box] %s: %s\n", title ? title : "", text ? text : "");
    return IDOK;
}

// Splits "a,b,c" into exactly count pieces (or count2 when given).
bool SplitList(const char* text, std::vector<std::string>& parts, size_t count, size_t count2 = 0)
{
    parts.clear();
    std::string rest = text;
    for (;;) {
        size_t comma = rest.find(',');
        parts.push_back(rest.substr(0, comma));
        if (comma == std::string::npos)
            break;
        rest = rest.substr(comma + 1);
    }
    for (const std::string& p : parts)
        if (p.empty())
            return false;
    return parts.size() == count || (count2 && parts.size() == count2);
}

bool ParseDouble(const std::string& text, double& value)
{
    char* end = nullptr;
    value = strtod(text.c_str(), &end);
    return end && *end == 0 && end != text.c_str();
}

void PrintViewRows(const Fractal* f)
{
    Dump d;
    DumpTable(d, GetParameterTable(f->header->Type), f->typeParameters, "", 18);
    BigNumber x[3], y[3];
    f->GetViewCorners(x, y);
    for (int i = 0; i < 3; ++i)
        d.Line("V" + std::to_string(i), FullDecimal(x[i]) + "," + FullDecimal(y[i]));
    if (const QuaternionParameters* q = TypeParameters<QuaternionParameters>(f)) {
        const struct {
            const char* key;
            double value;
        } camera[] = {
            {"Obs_x", q->Obs_x}, {"Obs_y", q->Obs_y}, {"Obs_z", q->Obs_z},
            {"Viewpoint_x", q->Viewpoint_x}, {"Viewpoint_y", q->Viewpoint_y}, {"Viewpoint_z", q->Viewpoint_z},
            {"frontClippingPlane", q->frontClippingPlane}, {"backClippingPlane", q->backClippingPlane},
        };
        for (const auto& c : camera) {
            char text[64];
            CrtFormat(text, sizeof text, "%.17g", c.value);
            d.Line(c.key, text);
        }
    }
    std::string names;
    int cursor = 0, index = 0;
    for (ListNode* n = f->undoSteps.GetHead(); n; n = n->next) {
        names += (index ? "|" : "") + std::string(n->name);
        ++index;
        if (n == f->undoCursor)
            cursor = index;
    }
    d.Line("undo", names);
    d.Int("cursor", cursor);
    Print(d);
}

// Four or three integers (or numbers) of an operation's value.
bool ParseInts(const char* text, int* out, size_t count)
{
    std::vector<std::string> parts;
    if (!SplitList(text, parts, count))
        return false;
    for (size_t k = 0; k < count; ++k) {
        if (!ParseWholeInt(parts[k].c_str(), -2147483647LL - 1, 2147483647, &out[k]))
            return false;
    }
    return true;
}

// --zoom and --click: column, row and factor.
bool ParseZoom(const char* text, int& col, int& row, double& factor)
{
    std::vector<std::string> parts;
    int pixel[2];
    if (!SplitList(text, parts, 3) || !ParseInts((parts[0] + "," + parts[1]).c_str(), pixel, 2) ||
        !ParseDouble(parts[2], factor) || !(factor > 0))
        return false;
    col = pixel[0];
    row = pixel[1];
    return true;
}

// The operations of view, applied in order; 0 when done, else the exit code.
int ApplyViewOperations(Fractal* f, int argc, char** argv, int first)
{
    ViewParameters* v = f->typeParameters;
    for (int i = first; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--undosteps") == 0 && !ParseWholeInt(argv[i + 1], 0, 1000000, &g_UndoSteps))
            return Fail("bad value %s", argv[i + 1]);
    AddUndoStep(f, "###Starting point");
    for (int i = first; i < argc; ++i) {
        const char* a = argv[i];
        bool hasValue = i + 1 < argc;
        std::vector<std::string> parts;
        if (strcmp(a, "--aspect") == 0) {
            f->AdjustAspectRatio();
        } else if (strcmp(a, "--calculated") == 0) {
            FractalTask* t = AttachBareTask(f);
            if (!t)
                return Fail("no buffers for %s", a);
            size_t cells = (size_t)f->GetBufferWidth() * f->header->Height;
            for (size_t k = 0; k < cells; ++k)
                t->values[k] = 1.0f;
        } else if (strcmp(a, "--undo") == 0 || strcmp(a, "--redo") == 0) {
            DoUndo(f, strcmp(a, "--redo") == 0);
        } else if (strcmp(a, "--undosteps") == 0 && hasValue) {
            ++i;   // set before the starting point was recorded
        } else if (strcmp(a, "--path") == 0 && hasValue) {
            ++i;   // loaded before the fractal was made
        } else if (!hasValue) {
            return Fail("missing value or unknown option %s", a);
        } else if (strcmp(a, "--size") == 0) {
            int w = 0, h = 0;
            if (!ParseWholeSize(argv[++i], 16384, &w, &h))
                return Fail("bad size %s", argv[i]);
            FreeBareTask(f);   // made again for the new size
            f->header->Width = w;
            f->header->Height = h;
        } else if (strcmp(a, "--corners") == 0) {
            if (!SplitList(argv[++i], parts, 4, 6))
                return Fail("--corners takes four or six numbers: %s", argv[i]);
            BigNumber c[6];
            for (size_t k = 0; k < parts.size(); ++k)
                if (!c[k].Read(parts[k].c_str()))
                    return Fail("bad number %s", parts[k].c_str());
            v->TopLeftR = c[0];
            v->TopLeftI = c[1];
            v->BottomRightR = c[2];
            v->BottomRightI = c[3];
            if (parts.size() == 6) {
                v->TopRightR = c[4];
                v->TopRightI = c[5];
                v->Stretch = 1;
            }
        } else if (strcmp(a, "--angle") == 0) {
            if (!ParseDouble(argv[++i], v->Angle))
                return Fail("bad angle %s", argv[i]);
        } else if (strcmp(a, "--rotate") == 0) {
            if (!SplitList(argv[++i], parts, 2) || !ParseDouble(parts[0], v->RotateX) ||
                !ParseDouble(parts[1], v->RotateY))
                return Fail("--rotate takes X,Y: %s", argv[i]);
        } else if (strcmp(a, "--center-mag") == 0) {
            BigNumber c[4];
            double rot = 0, skew = 0;
            if (!SplitList(argv[++i], parts, 6))
                return Fail("--center-mag takes CX,CY,MAG,XMAG,ROT,SKEW: %s", argv[i]);
            for (int k = 0; k < 4; ++k)
                if (!c[k].Read(parts[k].c_str()))
                    return Fail("bad number %s", parts[k].c_str());
            if (!ParseDouble(parts[4], rot) || !ParseDouble(parts[5], skew))
                return Fail("bad angle in %s", argv[i]);
            SetCornersFromCenterMag(f, c[0], c[1], c[2], c[3], rot, skew);
        } else if (strcmp(a, "--pixel") == 0) {
            double px, py;
            if (!SplitList(argv[++i], parts, 2) || !ParseDouble(parts[0], px) || !ParseDouble(parts[1], py))
                return Fail("--pixel takes X,Y: %s", argv[i]);
            BigNumber re, im;
            f->PixelToPoint(px, py, re, im);
            printf("point=%s,%s\n", FullDecimal(re).c_str(), FullDecimal(im).c_str());
        } else if (strcmp(a, "--zoom") == 0 || strcmp(a, "--click") == 0) {
            int col, row;
            double factor;
            if (!ParseZoom(argv[++i], col, row, factor))
                return Fail("--zoom and --click take X,Y,F: %s", argv[i]);
            if (!AttachBareTask(f))
                return Fail("no buffers for %s", a);
            if (strcmp(a, "--zoom") == 0)
                f->ZoomAt(col, row, factor);
            else
                f->Zoom(col, row, 0, factor);
        } else if (strcmp(a, "--box") == 0 || strcmp(a, "--box-out") == 0) {
            int box[4];
            if (!ParseInts(argv[++i], box, 4))
                return Fail("--box and --box-out take X1,Y1,X2,Y2: %s", argv[i]);
            FractalTask* t = AttachBareTask(f);
            if (!t)
                return Fail("no buffers for %s", a);
            t->selectionBox[0] = box[0];
            t->selectionBox[1] = box[2];
            t->selectionBox[2] = box[1];
            t->selectionBox[3] = box[3];
            t->selectionBoxShown = 1;
            f->ZoomToBox(strcmp(a, "--box") == 0);
        } else if (strcmp(a, "--move") == 0) {
            int offset[2];
            if (!ParseInts(argv[++i], offset, 2))
                return Fail("--move takes DX,DY: %s", argv[i]);
            FractalTask* t = AttachBareTask(f);
            if (!t)
                return Fail("no buffers for %s", a);
            f->Move(offset[0], offset[1], 1);
            printf("passlimit=%d\n", t->passLimit);
        } else {
            return Fail("unknown option %s", a);
        }
    }
    return 0;
}

// The reader's messages, moved from the message list to standard output
// as "message TEXT" lines.
bool g_QuietMessages = false;  // the bench drops the reader's messages

void FlushMessages()
{
    if (g_QuietMessages)
        DeleteAllMessages();
    else
        PrintMessageLines();
}

// Reads the entries of the file at path (all, or the one named entry) into
// folder, through the program's own reader: a text file as the program
// loads a parameter file (line ends, Ctrl-Z, joined lines, "comment"
// entries and Fractint's definitions left out), an image as it loads the
// entries an image carries. 0 when all were read, 1 when the reader
// refused one or met damage, 2 when the file or the named entry is
// missing. *skipped (when given) receives the names of the entries left
// out. With each, every entry is handed to it as soon as it is read and
// then dropped with its layers: a file of thousands of entries would not
// fit into a 32-bit program together.
int ReadParameterFile(const char* path, const char* entry, FractalFolder* folder,
                      std::vector<std::string>* skipped = nullptr,
                      const std::function<void(FractalFolder*)>& each = nullptr)
{
    int rc = 0;
    ParameterFileEntries file;
    EmbeddedEntryText embedded;
    if (ReadEmbeddedEntryText(path, &embedded)) {
        // An image is read for the entries it carries, as the program loads
        // it: its bytes read as text would give entries of their own.
        for (const std::string& note : embedded.notes)
            AddFileWarning(note.c_str());
        FlushMessages();
        EntryRange first;
        if (!embedded.found || !NextEntryRange(embedded.text.c_str(), 0, &first))
            return Fail("%s carries no parameter entry", path);
        rc = embedded.notes.empty() ? 0 : 1;
        std::string& text = embedded.text;
        file.nulBytes = ReadNulBytesAsBlanks(text, path);
        CutIntoEntries(text.c_str(), path, &file);
    } else if (!embedded.error.empty()) {
        fprintf(stderr, "spxpar: the image %s cannot be read: %s\n", path, embedded.error.c_str());
        return 2;
    } else if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        return Fail("cannot read %s", path);
    } else if (!::ReadParameterFile(path, nullptr, &file)) {
        // An empty file holds no entry; text that cannot be decoded is not
        // read at all (the reader has said why).
        if (file.problem == "cannot be opened")
            return Fail("cannot read %s", path);
        FlushMessages();
        return file.problem == "is empty" ? 0 : 1;
    }
    FlushMessages();
    if (file.nulBytes > 0 || !file.problem.empty())
        rc = 1;
    if (skipped)
        *skipped = file.skipped;
    bool found = false;
    for (const ParameterFileEntries::Entry& e : file.entries) {
        if (entry && _stricmp(e.name.c_str(), entry) != 0)
            continue;
        found = true;
        std::vector<char> buffer(e.text.begin(), e.text.end());
        buffer.push_back(0);
        Fractal* f = new Fractal();
        f->SetName(e.name.c_str());
        f->folder = folder;
        folder->fractals.Append(f);
        bool readWithErrors = false;
        Fractal* read = ReadParameterEntry(f, buffer.data(), nullptr, false, -1, 0, &readWithErrors);
        FlushMessages();
        if (readWithErrors)
            rc = 1;
        if (!read) {
            fprintf(stderr, "spxpar: entry %s not read\n", e.name.c_str());
            folder->fractals.Remove(f);
            rc = 1;
        }
        if (each) {
            if (read)
                each(folder);
            while (ListNode* n = folder->fractals.GetHead())
                delete static_cast<Fractal*>(n);
            if (!read)
                delete f;
        }
    }
    if (entry && !found)
        return Fail("no entry %s", entry);
    return rc;
}

int ReadCommand(int argc, char** argv)
{
    bool rewrite = strcmp(argv[1], "rewrite") == 0;
    std::vector<const char*> files;
    const char* entry = nullptr;
    const char* path = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "--path") == 0 && i + 1 < argc)
            path = argv[++i];
        else if (!rewrite && strcmp(argv[i], "--entry") == 0 && i + 1 < argc)
            entry = argv[++i];
        else if (argv[i][0] == '-')
            return Fail("unknown argument %s", argv[i]);
        else
            files.push_back(argv[i]);
    }
    if (files.size() != (rewrite ? 2u : 1u))
        return Usage();
    if (rewrite && RefusesToWriteOverInput("spxpar", files[1], FK_PARAMETERS, {files[0]}))
        return 1;
    if (path)
        LoadFormulaSearchPath(path);
    // Each entry is dropped once it is dumped or written: a file of
    // thousands of entries would not fit into a 32-bit program together.
    FractalFolder* folder = new FractalFolder();
    std::vector<std::string> skipped;
    // rewrite opens OUT's replacement at its first entry, so that what the
    // reading says comes first; OUT itself changes only at the end.
    std::unique_ptr<ParameterFileWriter> out;
    int read = 0;
    bool writable = true;
    std::function<void(FractalFolder*)> each = [&](FractalFolder* entries) {
        ++read;
        if (rewrite && !out)
            out.reset(new ParameterFileWriter(files[1]));
        for (ListNode* n = entries->fractals.GetHead(); n; n = n->next) {
            Fractal* f = static_cast<Fractal*>(n);
            if (f->baseFractal)
                continue;
            if (!rewrite)
                Print(DumpFractal(f));
            else if (!out->Add(f))
                writable = false;
        }
    };
    int rc = ReadParameterFile(files[0], entry, folder, &skipped, each);
    if (!rewrite || rc == 2)
        return rc;
    if (!out)
        out.reset(new ParameterFileWriter(files[1]));
    // A file is never written over with less than it holds: not when it
    // read with errors, nor when it holds entries the save does not write
    // back (Fractint's definitions, notes named "comment"), nor when it
    // yields no entry at all (a note, a file cut before its first entry,
    // other bytes).
    if (RefusesToWriteOverPartlyRead("spxpar", files[1], files[0], rc != 0)) {
        out->Finish(false);
        return 1;
    }
    if ((!skipped.empty() || read == 0) && SameFilePath(files[0], files[1])) {
        out->Finish(false);
        bool definitions = std::any_of(skipped.begin(), skipped.end(), [](const std::string& name) {
            return name.find(':') != std::string::npos;
        });
        Fail(definitions        ? "%s holds entries that are no fractals: not written over"
             : !skipped.empty() ? "%s holds comment entries, which are not written back: not written over"
                                : "%s holds no entry: not written over",
             files[0]);
        return 1;
    }
    if (!writable || !out->Finish(true))
        return Fail("cannot write %s", files[1]);
    return rc;
}

// spxpar presets: the library read from PRESETS; the list box's names
// ("list NAME") and the slot's popup menu ("ID TEXT", "---" for a
// separator), or a menu id applied to an entry, dumped as dump prints it,
// then "undo=" with the steps after the starting point.
int PresetsCommand(int argc, char** argv)
{
    const char *library = nullptr, *file = nullptr, *entry = nullptr, *path = nullptr;
    int type = -1, mask = -1, apply = -1;
    for (int i = 2; i < argc; ++i) {
        bool more = i + 1 < argc;
        if (strcmp(argv[i], "--type") == 0 && more) {
            if ((type = FindEntryType(argv[++i])) < 0)
                return Fail("unknown type %s", argv[i]);
        } else if (strcmp(argv[i], "--mask") == 0 && more) {
            mask = (int)strtol(argv[++i], nullptr, 0);
        } else if (strcmp(argv[i], "--apply") == 0 && i + 2 < argc) {
            apply = atoi(argv[++i]);
            file = argv[++i];
        } else if (strcmp(argv[i], "--entry") == 0 && more) {
            entry = argv[++i];
        } else if (strcmp(argv[i], "--path") == 0 && more) {
            path = argv[++i];
        } else if (!library && argv[i][0] != '-') {
            library = argv[i];
        } else {
            return Fail("unknown argument %s", argv[i]);
        }
    }
    if (!library || (apply < 0 && (type < 0 || mask < 0)) || (apply >= 0 && !entry))
        return Usage();
    g_PresetLibrary.Load(library);
    if (apply < 0) {
        for (const std::string& name : g_PresetLibrary.FillList(type, mask))
            printf("list %s\n", name.c_str());
        for (const PresetMenuItem& item : g_PresetLibrary.MenuItems(type, mask))
            if (item.id == 0)
                printf("---\n");
            else
                printf("%d %s\n", item.id, item.text.c_str());
        return 0;
    }
    const Preset* preset = g_PresetLibrary.FromMenuId(apply);
    if (!preset)
        return Fail("no preset of id %s", std::to_string(apply).c_str());
    if (path)
        LoadFormulaSearchPath(path);
    FractalFolder* folder = new FractalFolder();
    int rc = ReadParameterFile(file, entry, folder);
    if (rc == 2)
        return rc;
    Fractal* f = static_cast<Fractal*>(folder->fractals.GetHead());
    if (!f)
        return Fail("no entry %s", entry);
    folder->currentFractal = f;
    CurrentFolder = folder;
    AddUndoStep(f, "###Starting point");
    ApplyPreset(f, preset);
    FlushMessages();
    Print(DumpFractal(f));
    std::string names;
    for (ListNode* n = f->undoSteps.GetHead(); n; n = n->next)
        if (strcmp(n->name, "###Starting point") != 0)
            names += (names.empty() ? "" : "|") + std::string(n->name);
    printf("undo=%s\n", names.c_str());
    return rc;
}

int ViewCommand(int type, int argc, char** argv, int i);
int BenchCommand(int argc, char** argv);
int ViewEntryCommand(int argc, char** argv);
void NewFractal(int type, bool copy, FILE* file);

int RunCommand(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    if (strcmp(argv[1], "dump") == 0 || strcmp(argv[1], "rewrite") == 0)
        return ReadCommand(argc, argv);
    if (strcmp(argv[1], "bench") == 0)
        return BenchCommand(argc, argv);
    if (strcmp(argv[1], "presets") == 0)
        return PresetsCommand(argc, argv);
    bool view = strcmp(argv[1], "view") == 0;
    if (!view && strcmp(argv[1], "new") != 0)
        return Usage();
    if (view && argc > 2 && argv[2][0] != '-')
        return ViewEntryCommand(argc, argv);
    int type = -1;
    std::vector<int> types;
    const char* path = nullptr;
    bool copy = false;
    const char* out = nullptr;
    int i = 2;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--type") == 0 && i + 1 < argc) {
            type = FindEntryType(argv[++i]);
            if (type < 0)
                return Fail("unknown type %s", argv[i]);
            types.push_back(type);
        } else if (strcmp(argv[i], "--path") == 0 && i + 1 < argc) {
            path = argv[++i];
        } else if (!view && strcmp(argv[i], "--copy") == 0) {
            copy = true;
        } else if (view) {
            break;   // the operations follow
        } else if (!out && argv[i][0] != '-') {
            out = argv[i];
        } else {
            return Fail("unknown argument %s", argv[i]);
        }
    }
    if (type < 0)
        return Fail("--type is required");
    if (view && types.size() > 1)
        return Fail("view takes one --type");
    if (path)
        LoadFormulaSearchPath(path);
    if (view)
        return ViewCommand(type, argc, argv, i);
    FILE* file = out ? OpenDumpFile("spxpar", out, "w") : nullptr;
    if (out && !file)
        return 1;
    for (int t : types)
        NewFractal(t, copy, file);
    if (file && !CloseDumpFile("spxpar", file, out))
        return 1;
    return 0;
}

// Whatever the readers said and no entry's dump has printed yet (about
// the formula folders, a presets library, a file without entries) is
// printed as well.
int Main(int argc, char** argv)
{
    // The bench's quiet lasts for its own command: a served process runs
    // the next one, whose reader's messages are printed again.
    g_QuietMessages = false;
    int rc = RunCommand(argc, argv);
    FlushMessages();
    return rc;
}

int ViewCommand(int type, int argc, char** argv, int i)
{
    Fractal* f = new Fractal(type, 0);
    if (!f->typeParameters) {
        delete f;
        return Fail("type %s has no view", TypeName(type).c_str());
    }
    int rc = ApplyViewOperations(f, argc, argv, i);
    if (rc == 0)
        PrintViewRows(f);
    FreeBareTask(f);
    delete f;
    return rc;
}

// view FILE --entry NAME: the fractal of one entry of a parameter file,
// then the operations as for a new fractal.
int ViewEntryCommand(int argc, char** argv)
{
    const char* entry = nullptr;
    for (int k = 3; k + 1 < argc; ++k) {
        if (strcmp(argv[k], "--path") == 0)
            LoadFormulaSearchPath(argv[k + 1]);
    }
    int i = 3;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--entry") == 0 && i + 1 < argc)
            entry = argv[++i];
        else if (strcmp(argv[i], "--path") == 0 && i + 1 < argc)
            ++i;
        else
            break;   // the operations follow
    }
    if (!entry)
        return Fail("view FILE needs --entry NAME");
    // The fractals stay until the program ends, as for rewrite.
    FractalFolder* folder = new FractalFolder();
    int rc = ReadParameterFile(argv[2], entry, folder);
    Fractal* f = static_cast<Fractal*>(folder->fractals.GetHead());
    if (rc != 0 || !f)
        return rc != 0 ? rc : 1;
    rc = ApplyViewOperations(f, argc, argv, i);
    if (rc == 0)
        PrintViewRows(f);
    return rc;
}

std::string BenchPath(const char* name)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    return std::string(temp) + name;
}

// The entry of a new escape-time fractal from '{' on.
std::string EscapetimeEntryBody()
{
    std::string path = BenchPath("spxpar-bench-one.par");
    Fractal* f = new Fractal(FT_ESCAPETIME, 0);
    FILE* file = fopen(path.c_str(), "w");
    if (file) {
        WriteParameterEntry(file, f, nullptr, nullptr, false, true, -1, 0, true);
        fclose(file);
    }
    delete f;
    std::string text;
    ReadWholeFile(path.c_str(), text);
    DeleteFileA(path.c_str());
    size_t open = text.find('{');
    return open == std::string::npos ? std::string() : text.substr(open);
}

int BenchEntries(int count)
{
    std::string body = EscapetimeEntryBody();
    std::string path = BenchPath("spxpar-bench.par");
    FILE* file = fopen(path.c_str(), "wb");
    if (!file || body.empty())
        return Fail("cannot write %s", path.c_str());
    for (int i = 1; i <= count; ++i)
        fprintf(file, "E%d %s\r\n\r\n", i, body.c_str());
    fclose(file);

    g_QuietMessages = true;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    double cpuStart = ThreadSeconds();
    ParameterFileEntries entries;
    ::ReadParameterFile(path.c_str(), nullptr, &entries);
    FractalFolder* listed = MakeParameterFolder(entries);
    double load = Seconds(start);
    double loadCpu = ThreadSeconds() - cpuStart;

    // Each entry read and dumped as dump does, then dropped (ten thousand
    // read fractals would not fit into a 32-bit program together).
    std::string text;
    ReadWholeFile(path.c_str(), text);
    std::string dumpPath = BenchPath("spxpar-bench.txt");
    FILE* dump = fopen(dumpPath.c_str(), "w");
    if (!dump)
        return Fail("cannot write %s", dumpPath.c_str());
    setvbuf(dump, nullptr, _IONBF, 0);
    double read = 0, dumped = 0, readCpu = 0, dumpedCpu = 0;
    int parsed = 0;
    WalkEntries(text.c_str(), [&](const EntryRange& range) {
        std::vector<char> buffer(text.begin() + range.begin, text.begin() + range.close + 1);
        buffer.push_back(0);
        LARGE_INTEGER at;
        QueryPerformanceCounter(&at);
        double cpu = ThreadSeconds();
        Fractal* f = new Fractal();
        Fractal* got = ReadParameterEntry(f, buffer.data(), nullptr, false, -1, 0);
        FlushMessages();
        read += Seconds(at);
        readCpu += ThreadSeconds() - cpu;
        if (got) {
            ++parsed;
            QueryPerformanceCounter(&at);
            cpu = ThreadSeconds();
            Print(DumpFractal(f), dump);
            dumped += Seconds(at);
            dumpedCpu += ThreadSeconds() - cpu;
        }
        delete f;
        return true;
    });
    fclose(dump);
    int rc = parsed == count ? 0 : 1;
    DeleteFileA(dumpPath.c_str());
    DeleteFileA(path.c_str());
    printf("entries=%d listed=%d read=%d\n", count, listed ? listed->fractals.Count() : 0, parsed);
    printf("load=%.2f s\nread=%.2f s\ndump=%.2f s\n", load, read, dumped);
    printf("cpu.load=%.2f s\ncpu.read=%.2f s\ncpu.dump=%.2f s\n", loadCpu, readCpu, dumpedCpu);
    return rc;
}

// The bytes of the C runtime's heap in use: what a load keeps, counted
// exactly (the process's committed memory grows and stays in steps of the
// heap's own, and a freed block is taken again by the next load).
double HeapBytesInUse()
{
    _HEAPINFO entry = {};
    double used = 0;
    while (_heapwalk(&entry) == _HEAPOK)
        if (entry._useflag == _USEDENTRY)
            used += entry._size;
    return used;
}

// A 4 x 4 PNG holding one "Parameter" chunk per text (zTXt as the program
// writes them with compressed, else tEXt).
bool WriteChunkPng(const std::string& path, std::vector<std::string>& texts, bool compressed)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    const int side = 4;
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_text> chunks(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        chunks[i] = png_text();
        chunks[i].compression = compressed ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<char*>("Parameter");
        chunks[i].text = &texts[i][0];
        chunks[i].text_length = texts[i].size();
    }
    if (!chunks.empty())
        png_set_text(png, info, chunks.data(), (int)chunks.size());
    png_write_info(png, info);
    std::vector<png_byte> row(side * 3, 128);
    for (int y = 0; y < side; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(file);
    return true;
}

// The PNG at path loaded as the program loads it into pair; *linked is
// the fractal linked with the image. False when the image did not load.
bool LoadChunkPng(const std::string& path, ImageFractalPair& pair, Fractal** linked)
{
    MakeImageFractalPair("Bench", &pair);
    bool loaded = LoadPngWithParameters(path.c_str(), &pair);
    Fractal* image = pair.normal ? pair.normal : pair.fixedSize;
    *linked = loaded && image ? image->linkedFractal : nullptr;
    return loaded && image;
}

void DeleteImagePair(ImageFractalPair& pair)
{
    delete pair.normal;
    delete pair.fixedSize;
}

// Files of count empty entries ("E1 {" and "}"), a parameter file read as
// dump reads it and as the program loads it, and a PNG of one zTXt chunk
// per entry loaded as the program loads it: the processor seconds of each,
// and the heap bytes per entry the load and the PNG keep.
struct EmptyEntryTimes {
    double dump, load, png;
    double loadBytes, pngBytes;
    // Whether the files were written and loaded: a time is no mark of
    // that, as two readings of the thread's clock under Wine can come out
    // a little backwards.
    bool measured;
};
EmptyEntryTimes TimeEmptyEntries(int count)
{
    EmptyEntryTimes failed = {0, 0, 0, 0, 0, false};
    std::string path = BenchPath("spxpar-bench-empty.par");
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return failed;
    std::vector<std::string> entries;
    for (int i = 1; i <= count; ++i) {
        entries.push_back("E" + std::to_string(i) + " {\r\n}\r\n");
        fputs(entries.back().c_str(), file);
    }
    fclose(file);
    FILE* sink = fopen("NUL", "w");
    if (!sink)
        return failed;
    EmptyEntryTimes t = {0, 0, 0, 0, 0, true};
    double start = ThreadSeconds();
    FractalFolder folder;
    ReadParameterFile(path.c_str(), nullptr, &folder, nullptr, [sink](FractalFolder* read) {
        for (ListNode* n = read->fractals.GetHead(); n; n = n->next)
            Print(DumpFractal(static_cast<Fractal*>(n)), sink);
    });
    t.dump = ThreadSeconds() - start;
    fclose(sink);
    double bytes = HeapBytesInUse();
    start = ThreadSeconds();
    FractalFolder* listed = nullptr;
    {
        // The texts as read go once the folder is made: what stays is
        // what the folder keeps.
        ParameterFileEntries read;
        ::ReadParameterFile(path.c_str(), nullptr, &read);
        listed = MakeParameterFolder(read);
    }
    t.load = ThreadSeconds() - start;
    int listedCount = listed ? listed->fractals.Count() : 0;
    t.loadBytes = listedCount == count ? (HeapBytesInUse() - bytes) / count : -1;
    if (listed)
        DeleteFolder(listed, false, false);
    DeleteFileA(path.c_str());
    if (listedCount != count)
        return failed;

    std::string png = BenchPath("spxpar-bench-empty.png");
    if (!WriteChunkPng(png, entries, true))
        return failed;
    bytes = HeapBytesInUse();
    start = ThreadSeconds();
    ImageFractalPair pair;
    Fractal* linked = nullptr;
    LoadChunkPng(png, pair, &linked);
    t.png = ThreadSeconds() - start;
    t.pngBytes = (HeapBytesInUse() - bytes) / count;
    if (linked && linked->folder)
        DeleteFolder(linked->folder, false, false);
    DeleteImagePair(pair);
    DeleteFileA(png.c_str());
    return linked ? t : failed;
}

// --empty N: the empty entries of N and of 2N entries; a reader that costs
// the same per entry takes twice the time for twice the entries.
int BenchEmptyEntries(int count)
{
    // Twice the entries must still fit into one file: beyond the most a
    // file holds the reader stops, and the second size would time fewer
    // entries than it names.
    if (count < 1 || 2 * count > MAX_ENTRIES_PER_FILE)
        return Fail("--empty takes 1 to %s entries (twice that many fit into one file)",
                    std::to_string(MAX_ENTRIES_PER_FILE / 2).c_str());
    g_QuietMessages = true;
    EmptyEntryTimes one = TimeEmptyEntries(count);
    EmptyEntryTimes two = TimeEmptyEntries(2 * count);
    if (!one.measured || !two.measured)
        return Fail("cannot write or load %s", BenchPath("spxpar-bench-empty.*").c_str());
    for (const EmptyEntryTimes* t : {&one, &two})
        printf("empty=%d cpu.dump=%.3f s cpu.load=%.3f s cpu.png=%.3f s kb.load=%.1f kb.png=%.1f\n",
               t == &one ? count : 2 * count, t->dump, t->load, t->png, t->loadBytes / 1024, t->pngBytes / 1024);
    auto ratio = [](double a, double b) { return a > 0 ? b / a : 0.0; };
    printf("ratio.dump=%.2f ratio.load=%.2f ratio.png=%.2f\n", ratio(one.dump, two.dump), ratio(one.load, two.load),
           ratio(one.png, two.png));
    return 0;
}

int BenchChunks(int count)
{
    std::string path = BenchPath("spxpar-bench.png");
    std::vector<std::string> entries(count);
    for (int i = 0; i < count; ++i)
        entries[i] = "P" + std::to_string(i + 1) + " {\r\n  Type=Plasma\r\n}\r\n";
    if (!WriteChunkPng(path, entries, false))
        return Fail("cannot write %s", path.c_str());
    ImageFractalPair pair;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    double cpuStart = ThreadSeconds();
    Fractal* linked = nullptr;
    bool loaded = LoadChunkPng(path, pair, &linked);
    double seconds = Seconds(start);
    double cpu = ThreadSeconds() - cpuStart;
    DeleteFileA(path.c_str());
    if (!loaded)
        return Fail("cannot load %s", path.c_str());
    FlushMessages();
    int listed = linked && linked->folder ? linked->folder->fractals.Count() : 0;
    printf("chunks=%d linked=%s listed=%d\npng=%.2f s\ncpu.png=%.2f s\n", count, linked ? linked->name : "",
           listed, seconds, cpu);
    return 0;
}

// bench: 200 zooms by 3 at an off-centre pixel of a 640 x 480 view; the
// corners gain about 60 digits per zoom. --entries and --chunks time
// reading instead.
int BenchCommand(int argc, char** argv)
{
    int entries = -1, chunks = -1;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "--entries") == 0 && i + 1 < argc)
            entries = atoi(argv[++i]);
        else if (strcmp(argv[i], "--empty") == 0 && i + 1 < argc)
            return BenchEmptyEntries(atoi(argv[++i]));
        else if (strcmp(argv[i], "--chunks") == 0 && i + 1 < argc)
            chunks = atoi(argv[++i]);
        else
            return Usage();
    }
    if (entries >= 0 || chunks >= 0) {
        int rc = 0;
        if (entries >= 0)
            rc = BenchEntries(entries);
        if (chunks >= 0 && rc == 0)
            rc = BenchChunks(chunks);
        return rc;
    }
    Fractal* f = new Fractal(BlockTypeOf<PlasmaParameters>::type, 0);
    const int zooms = 200, sample = 10;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    double first = 0, last = 0;
    for (int k = 0; k < zooms; ++k) {
        QueryPerformanceCounter(&start);
        f->ZoomAt(213, 147, 3.0);
        QueryPerformanceCounter(&end);
        double ms = (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
        if (k < sample)
            first += ms;
        if (k >= zooms - sample)
            last += ms;
    }
    printf("zooms=%d digits=%d\n", zooms, f->typeParameters->TopLeftR.SignificantDigits());
    printf("first=%.3f ms/zoom\nlast=%.3f ms/zoom\n", first / sample, last / sample);
    delete f;
    return 0;
}

// new: a fractal of type, dumped or (with file) written as a parameter
// entry followed by the three line breaks of an appended entry.
void NewFractal(int type, bool copy, FILE* file)
{
    Fractal* f = new Fractal(type, 0);
    if (copy) {
        Fractal* c = new Fractal(*f);
        delete f;
        f = c;
    }
    if (file) {
        WriteParameterEntry(file, f, nullptr, nullptr, false, true, -1, 0, true);
        fputs("\n\n\n", file);
    } else {
        Print(DumpFractal(f));
    }
    delete f;
}

}  // namespace

int main(int argc, char** argv)
{
    if (HelpRequested(argc, argv))
        return ShowToolHelp("spxpar", Usage);
    BindApplicationServices();
    g_MessageBoxAnswerer = &PrintBox;
    PrepareDocumentEngine();
    if (ServeRequested(argc, argv))
        return ServeToolCommands("spxpar", Main);
    return RunToolCommand("spxpar", [&] { return Main(argc, argv); });
}
