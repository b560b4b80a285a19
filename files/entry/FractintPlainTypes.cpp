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

bool IsLoaded(int type, const char* name)
{
    if (type == FT_IFS)
        return FindIfsFormula(name) != nullptr;
    return g_LSystemFormulas.FindNoCase(name) != nullptr;
}

int LoadFile(int type, const char* directory, const char* file)
{
    return type == FT_IFS ? LoadIfsFile(directory, file) : LoadLSystemFile(directory, file);
}

// Loads file from the first folder of the IFS and L-system path, then of
// the formula path, that holds it (or from where it points, when it is a
// full path).
void LoadDefinitionFile(int type, const char* name, const std::string& file)
{
    if (name[0] == 0 || file.empty() || IsLoaded(type, name))
        return;
    if (file.find_first_of("\\/:") != std::string::npos) {
        LoadFile(type, nullptr, file.c_str());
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
        LoadFile(type, folder.c_str(), file.c_str());
        return;
    }
}

char* DefinitionName(Fractal* fractal)
{
    if (IFSParameters* ifs = TypeParameters<IFSParameters>(fractal))
        return ifs->Formula;
    return TypeParameters<LSystemParameters>(fractal)->Formula;
}

void ReadDefinitionKey(Fractal* fractal, bool isFile, const char* value)
{
    int type = fractal->header->Type;
    char* name = DefinitionName(fractal);
    if (isFile) {
        t_Pending.fractal = fractal;
        t_Pending.file = value;
        LoadDefinitionFile(type, name, value);
        return;
    }
    lstrcpynA(name, value, 64);
    if (t_Pending.fractal == fractal)
        LoadDefinitionFile(type, name, t_Pending.file);
}

// A definition's key and its file's (IFS= and IFSFILE=, LNAME= and
// LFILE=), when key is one of them.
bool ReadDefinitionKeys(Fractal* fractal, const char* key, const char* value, const char* nameKey,
                        const char* fileKey)
{
    const bool isFile = strcasecmp(key, fileKey) == 0;
    if (!isFile && strcasecmp(key, nameKey) != 0)
        return false;
    ReadDefinitionKey(fractal, isFile, value);
    return true;
}

int ReadIfsKey(Fractal* fractal, const char* key, const char* value)
{
    return ReadDefinitionKeys(fractal, key, value, "IFS", "IFSFILE") ? 1 : 0;
}

// An L-system's PARAMS= is its order.
int ReadLSystemKey(Fractal* fractal, const char* key, const char* value)
{
    if (ReadDefinitionKeys(fractal, key, value, "LNAME", "LFILE"))
        return 1;
    int order;
    if (strcasecmp(key, "PARAMS") != 0)
        return 0;
    if (sscanf(value, "%d", &order) == 1 && order > 0)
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
    if (!fractal->typeParameters)
        return 0;
    for (const PlainKeyReader& reader : kPlainKeyReaders)
        if (reader.type == fractal->header->Type)
            return reader.read(fractal, key, value);
    return 0;
}
