// Fractint entries of the types the program draws without a formula. Their
// keys go into the type's block through the reader of the entry's type. An
// IFS or L-system entry names its definition and the file that holds it,
// and the file is loaded from the formula folders when the definition is
// not there yet.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "document/Fractal.h"
#include "document/FractalType.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "files/entry/EntryFormat.h"
#include "files/entry/OldKeyValues.h"
#include "files/formulafiles/IfsFile.h"
#include "files/formulafiles/LSystemFile.h"
#include "files/settings/Settings.h"
#include "formulas/FormulaLoader.h"
#include "document/ifs/IfsFormula.h"
#include "document/lsystem/LSystemFormula.h"

namespace {

// The file a definition's entry named before its name came (Fractint
// writes "ifsfile=" before "ifs="), for the fractal being read.
struct PendingFile {
    const Fractal* fractal = nullptr;
    std::string file;
};
thread_local PendingFile t_Pending;

// Where a kind of definition is named and loaded: its entry's keys for
// the name and the file, whether a definition of a name is there, and the
// loading of a file (from a folder, or from where a full path points).
struct DefinitionFiles {
    const char* nameKey;
    const char* fileKey;
    bool (*isLoaded)(const char* name);
    int (*load)(const char* directory, const char* file);
};
const DefinitionFiles kIfsFiles = {"IFS", "IFSFILE", [](const char* name) { return FindIfsFormula(name) != nullptr; },
                                   LoadIfsFile};
const DefinitionFiles kLSystemFiles = {
    "LNAME", "LFILE", [](const char* name) { return g_LSystemFormulas.FindNoCase(name) != nullptr; },
    LoadLSystemFile};

// Loads file from the first folder of the IFS and L-system path, then of
// the formula path, that holds it (or from where it points, when it is a
// full path).
void LoadDefinitionFile(const DefinitionFiles& files, const char* name, const std::string& file)
{
    if (name[0] == 0 || file.empty() || files.isLoaded(name))
        return;
    if (file.find_first_of("\\/:") != std::string::npos) {
        files.load(nullptr, file.c_str());
        return;
    }
    std::string folders = std::string(FormulaPath) + ";" + (CompilerFormulaPath ? CompilerFormulaPath : "");
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(';', start);
        std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? folders.size() + 1 : end + 1;
        if (folder.empty())
            continue;
        std::string path = folder + "\\" + file;
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        files.load(folder.c_str(), file.c_str());
        return;
    }
}

void ReadDefinitionKey(Fractal* fractal, const DefinitionFiles& files, bool isFile, const char* value)
{
    char* name = DefinitionName(fractal);
    if (isFile) {
        t_Pending.fractal = fractal;
        t_Pending.file = value;
        LoadDefinitionFile(files, name, value);
        return;
    }
    lstrcpynA(name, value, 64);
    if (t_Pending.fractal == fractal)
        LoadDefinitionFile(files, name, t_Pending.file);
}

// A definition's key and its file's (IFS= and IFSFILE=, LNAME= and
// LFILE=), when key is one of them.
bool ReadDefinitionKeys(Fractal* fractal, const char* key, const char* value, const DefinitionFiles& files)
{
    const bool isFile = strcasecmp(key, files.fileKey) == 0;
    if (!isFile && strcasecmp(key, files.nameKey) != 0)
        return false;
    ReadDefinitionKey(fractal, files, isFile, value);
    return true;
}

int ReadIfsKey(Fractal* fractal, const char* key, const char* value)
{
    return ReadDefinitionKeys(fractal, key, value, kIfsFiles) ? 1 : 0;
}

// An L-system's PARAMS= is its order.
int ReadLSystemKey(Fractal* fractal, const char* key, const char* value)
{
    if (ReadDefinitionKeys(fractal, key, value, kLSystemFiles))
        return 1;
    int order;
    if (strcasecmp(key, "PARAMS") != 0)
        return 0;
    if (ReadIntValue(value, &order) && order > 0)
        TypeParameters<LSystemParameters>(fractal)->MaxIter = order;
    return 1;
}

// The readers by type code.
struct PlainKeyReader {
    int type;
    int (*read)(Fractal* fractal, const char* key, const char* value);
};
const PlainKeyReader kPlainKeyReaders[] = {
    {FT_IFS, ReadIfsKey},
    {FT_LSYSTEM, ReadLSystemKey},
    {FT_PLASMA, ReadFractintPlasmaKey},
};

}  // namespace

int ReadFractintPlainKey(Fractal* fractal, const char* key, const char* value)
{
    const PlainKeyReader* reader = TypeRowOf(kPlainKeyReaders, fractal);
    return reader != nullptr ? reader->read(fractal, key, value) : 0;
}
