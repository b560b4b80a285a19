// Fractint entries of the types the program draws without a formula: ifs,
// lsystem and plasma. Their keys go into the type's block; an IFS or
// L-system entry names its definition and the file that holds it, and the
// file is loaded from the formula folders when the definition is not there
// yet.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "document/Fractal.h"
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

// Fractint's plasma: grain (its displacement per pixel of distance),
// algorithm, seed (0 draws a new one each time) and a 16-bit flag.
void ReadPlasmaParams(PlasmaParameters* block, const char* value)
{
    double grain = 2, algorithm = 0, seed = 0;
    int count = sscanf(value, "%lf/%lf/%lf", &grain, &algorithm, &seed);
    if (count >= 1 && grain > 0)
        block->Sigma = grain * 0.2;
    block->H = 0;
    block->Method = 0;
    if (count >= 3 && seed != 0)
        block->Seed = (int)seed;
}

}  // namespace

int ReadFractintPlainKey(Fractal* fractal, const char* key, const char* value)
{
    int type = fractal->header->Type;
    if (!fractal->typeParameters)
        return 0;
    if (type == FT_IFS || type == FT_LSYSTEM) {
        bool ifs = type == FT_IFS;
        if (strcasecmp(key, ifs ? "IFS" : "LNAME") == 0 || strcasecmp(key, ifs ? "IFSFILE" : "LFILE") == 0) {
            ReadDefinitionKey(fractal, strcasecmp(key, ifs ? "IFSFILE" : "LFILE") == 0, value);
            return 1;
        }
        int order;
        if (!ifs && strcasecmp(key, "PARAMS") == 0) {
            if (sscanf(value, "%d", &order) == 1 && order > 0)
                TypeParameters<LSystemParameters>(fractal)->MaxIter = order;
            return 1;
        }
        return 0;
    }
    PlasmaParameters* plasma = TypeParameters<PlasmaParameters>(fractal);
    if (plasma && strcasecmp(key, "PARAMS") == 0) {
        ReadPlasmaParams(plasma, value);
        return 1;
    }
    return 0;
}
