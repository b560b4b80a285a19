/*
 * Resolves a formula name, with or without a file name, to source text and stores that text in a
 * FormulaHolder. LookupFormula drives the work: it picks the tree and the default text from the
 * slot kind and the compiler's kind, and walks the tree with one of two recursive searches. With a
 * file name, FindFormulaInFile yields the matching files one after another until one holds the
 * entry. Without one, the known-formula table is asked first, and FindFormulaInFiles searches the
 * "orgform" folders only when the table has no answer. If nothing is found, the built-in default
 * becomes the source and the returned name gets a prefix that FormulaNotFound recognises.
 */
#include "formulas/FormulaLookup.h"

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "foundation/Messages.h"
#include "foundation/Services.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/CompileHost.h"
#include "formulas/FormulaNode.h"
#include "foundation/Util.h"

namespace {

// The defaults are complete formula sources, so a failed lookup still leaves the holder with text.
// This one iterates z=z*z+pixel from zero while |z|<16, and its title tells the user that the
// formula is missing.
const char kQz001[] =
    "qz_001\n{\n\n\tvoid init(void)\n\t{\n\t\tz=0;\n\t}\n\tvoid loop(void)\n\t{\n\t\tz=z*z+pixel;\n\t}\n"
    "\tbool bailout(void)\n\t{\n\t\treturn(|z|<16);\n\t}\n\tvoid description(void)\n\t{\n"
    "\t\tthis.title=\"Formula Not Found\";\n\t}\n}";
const char kQz002[] =
    "qz_002\n{\n\tvoid final(void)\n\t{\n\t\tindex=numiter/256;\n\t}\n\tvoid description(void)\n\t{\n"
    "\t\tthis.title = \"Avg Coloring\";\n\t}\n}";
const char kQz003[] =
    "qz_003 {\n\n\tvoid transform(void)\n\t{\n\t\tpixel=pixel;\n\t}\n\tvoid description(void)\n\t{\n"
    "\t\tthis.title=\"Transformation Not Found\";\n\t}\n}";
// Unlike the plane default, z starts from the parameter c and pixel is added in each loop. The
// description supplies the defaults for c and Bailout.
const char kQz004[] =
    "qz_004(QUATERNION)\n{parameter real Bailout;\nparameter quaternion c;\n\n\tvoid init(void)\n\t{\n"
    "\t\tz=c;\n\t}\n\tvoid loop(void)\n\t{\n\t\tz=z*z+pixel;\n\t}\n\tbool bailout(void)\n\t{\n"
    "\t\treturn(|z|<=Bailout);\n\t}\n\tvoid description(void)\n\t{\n\t\tthis.title=\"Formula Not Found\";\n"
    "\t\tc.default=(0.3,0.2,0.3,-0.4);\n\t\tBailout.default=16;\n\t\tthis.maxiter=9;\n\t}\n}";
const char kQz005[] =
    "qz_005(QUATERNION)\n{\n\tvoid final(void)\n\t{\n\t\tindex=abs(sin((real(pixel))+cos(imag(pixel))));\n"
    "\t}\n\tvoid description(void)\n\t{\n\t\tthis.title = \"Avg Coloring\";\n\t}\n}";
const char kQz006[] =
    "qz_006(QUATERNION) {\n\n\tvoid transform(void)\n\t{\n\t\tpixel=pixel;\n\t}\n\tvoid description(void)\n"
    "\t{\n\t\tthis.title=\"Transformation Not Found\";\n\t}\n}";
const char kAttractorDefault[] =
    "Attractor_Default(ATTRACTOR)\n{\n\tvoid loop(void)\n\t{\n\t\tindex=partx(abs(z))/3;\n\t}\n"
    "\tvoid description(void)\n\t{\n\t\tthis.title = \"Attractor Def Coloring\";\n"
    "\t\tthis.helpfile = \"Spiralix.chm\";\n\t\tthis.helptopic = \"Coloring Formula\";\n\t}\n}";
// Picks a random point on the surface of the cube from -1 to 1: n*6 chooses the face, h and v the
// place on it. With h=0.5, v=0.25 and n=0.4, n becomes 2.4, so the n<3 branch gives posY=-1,
// posX=0 and posZ=-0.5.
const char kUnitCube[] =
    "unitcube(ATTRACTOR)\n{\nreal h,v,n;\nreal posX,posY,posZ;\n\n\tvoid loop(void)\n\t{\n"
    "\t\th=random.real();\n\t\tv=random.real();\n\t\tn=random.real();\n\t\tn=n*6;\n"
    "\t\tif (n<1) {\n\t\t\tposX=-1;\n\t\t\tposY=h*2-1;\n\t\t\tposZ=v*2-1;\n"
    "\t\t} else if (n<2) {\n\t\t\tposX=1;\n\t\t\tposY=h*2-1;\n\t\t\tposZ=v*2-1;\n"
    "\t\t} else if (n<3) {\n\t\t\tposY=-1;\n\t\t\tposX=h*2-1;\n\t\t\tposZ=v*2-1;\n"
    "\t\t} else if (n<4) {\n\t\t\tposY=1;\n\t\t\tposX=h*2-1;\n\t\t\tposZ=v*2-1;\n"
    "\t\t} else if (n<5) {\n\t\t\tposZ=-1;\n\t\t\tposX=h*2-1;\n\t\t\tposY=v*2-1;\n"
    "\t\t} else {\n\t\t\tposZ=1;\n\t\t\tposX=h*2-1;\n\t\t\tposY=v*2-1;\n\t\t}\n"
    "\t\tz=vector(posX,posY,posZ);\n\t}\n\tvoid description(void)\n\t{\n\t\tthis.title=\"Unit Cube\";\n"
    "\t\tthis.helpfile = \"Spiralix.chm\";\n\t\tthis.helptopic = \"Iteration Formula\";\n\t}\n}";

// Length of a file name without a three-letter extension.
size_t BaseLength(const char* name)
{
    size_t n = strlen(name);
    // Only a dot exactly four characters from the end counts: "FractInt.sfm" gives 8, "a.frm.sfm"
    // gives 5 (just the last extension goes), and "a.c" keeps its full length 3. The length test
    // comes first so that a short name is not read before its start.
    return n >= 4 && name[n - 4] == '.' ? n - 4 : n;
}

bool SameBaseName(const char* a, const char* b)
{
    size_t na = BaseLength(a), nb = BaseLength(b);
    // The lengths must agree before the prefix compare, otherwise "abc" would match "abcd.sfm".
    return na == nb && _strnicmp(a, b, na) == 0;
}

// A file answers to its name with or without the extension. A foreign
// file's name ("a.frm") finds only its twin ("a.frm.sfm"), never a file of
// the own language of the same base name (the shipped "FractInt.sfm"); the
// twin also answers to "a.sfm", as entries of older versions name it.
bool SameFileName(const char* fileName, const char* wanted)
{
    std::string twin = TwinFileName(wanted);
    // A changed name means that wanted is a foreign file name. It is then compared whole,
    // extension included, and the looser base name test below is not reached.
    if (twin != wanted)
        return _stricmp(fileName, twin.c_str()) == 0;
    if (SameBaseName(fileName, wanted))
        return true;
    // Covers the short form: for "a.frm.sfm" and "a.sfm" the base names "a.frm" and "a" differ, so
    // only the legacy name can match.
    std::string legacy = LegacyTwinName(fileName);
    return !legacy.empty() && _stricmp(legacy.c_str(), wanted) == 0;
}

// The fractal as the lookup messages name it.
std::string FractalClause(const CompileHost* fractal, const char* layerFormat, const char* fractalFormat,
                          const char* noFractal)
{
    char text[400];
    if (fractal == NULL)
        return noFractal;
    // A host with a base name is reported as a layer within that fractal, so layerFormat needs two
    // %s, layer first. fractalFormat needs one.
    if (fractal->HostBaseName() != NULL)
        snprintf(text, sizeof(text), layerFormat, fractal->HostName(), fractal->HostBaseName());
    else
        snprintf(text, sizeof(text), fractalFormat, fractal->HostName());
    return text;
}

void AddTwoLines(const std::string& first, const std::string& second, int type)
{
    // The null entry ends the list. The pointers belong to the two strings, which outlive this
    // call.
    const char* lines[3] = {first.c_str(), second.c_str(), NULL};
    AddMessage(lines, type, 0, 0, 0, 0, 0, 0, true);
    RaiseMessageWindow();
}

}  // namespace

// A null result also matters to LookupFormula, which then searches no tree at all. Attractor slots
// have no transformation default, so that pair gives null.
const char* DefaultFormulaText(int subKind, int formulaKind)
{
    switch (subKind) {
    case SK_PLANE:
        return formulaKind == FK_ITERATION ? kQz001
               : formulaKind == FK_COLORING ? kQz002
               : formulaKind == FK_TRANSFORMATION ? kQz003
                                                  : NULL;
    case SK_QUATERNION:
        return formulaKind == FK_ITERATION ? kQz004
               : formulaKind == FK_COLORING ? kQz005
               : formulaKind == FK_TRANSFORMATION ? kQz006
                                                  : NULL;
    case SK_ATTRACTOR:
        return formulaKind == FK_ITERATION ? kUnitCube : formulaKind == FK_COLORING ? kAttractorDefault : NULL;
    default:
        return NULL;
    }
}

// The counter is shared by all recursion levels, so n numbers the matches over the whole tree and
// not per folder. If n is 1 and the first folder holds one match, the counter leaves that folder
// at 1 and the next match is returned.
FormulaNode* FindFormulaInFile(NodeList* list, const char* fileName, int n, int* counter)
{
    if (list == NULL || counter == NULL)
        return NULL;
    if (fileName == NULL)
        fileName = "";
    for (ListNode* l = list->GetHead(); l != NULL; l = l->next) {
        FormulaNode* node = static_cast<FormulaNode*>(l);
        if (node->kind == FNK_FILE) {
            // Both the node's name and its nameText, when set, are tried, but a file counts once
            // even if both match.
            bool match = fileName[0] == 0 || SameFileName(node->name, fileName) ||
                         (node->nameText != NULL && SameFileName(node->nameText, fileName));
            if (match) {
                if (*counter == n)
                    return node;
                (*counter)++;
            }
        } else if (node->kind == FNK_FOLDER) {
            if (FormulaNode* found = FindFormulaInFile(&node->children, fileName, n, counter))
                return found;
        }
    }
    return NULL;
}

// The walk goes on after the first hit, because the caller needs the full count to warn about
// duplicates.
FormulaNode* FindFormulaInFiles(NodeList* list, const char* formulaName, const char* folderName, int* count)
{
    if (list == NULL || count == NULL)
        return NULL;
    FormulaNode* result = NULL;
    // Only the direct parent folder decides: files in a subfolder "orgform\extra" are skipped, as
    // the recursion passes "extra" down.
    bool inOrgform = folderName != NULL && _stricmp(folderName, "orgform") == 0;
    for (ListNode* l = list->GetHead(); l != NULL; l = l->next) {
        FormulaNode* node = static_cast<FormulaNode*>(l);
        if (node->kind == FNK_FILE) {
            if (!inOrgform)
                continue;
            char* text = node->FindEntryText(formulaName, NULL);
            if (text != NULL) {
                // The text serves only as proof that the entry exists. It is allocated for the
                // caller, so it must be freed here.
                free(text);
                (*count)++;
                if (result == NULL)
                    result = node;
            }
        } else if (node->kind == FNK_FOLDER) {
            FormulaNode* found = FindFormulaInFiles(&node->children, formulaName, node->name, count);
            if (result == NULL)
                result = found;
        }
    }
    return result;
}

void LookupFormula(CompileHost* fractal, int subKind, char* fileName, size_t fileNameSize,
                   const char* formulaName, char* foundName, FormulaHolder* holder)
{
    if (holder == NULL)
        return;
    // 1. The formula name counts up to its first "(".
    holder->SetSource(NULL);
    std::string name = formulaName != NULL ? formulaName : "";
    // "qz_004(QUATERNION)" is therefore looked up as "qz_004".
    size_t paren = name.find('(');
    if (paren != std::string::npos)
        name.erase(paren);

    // 2. Default and tree.
    int kind = holder->compiler != NULL ? holder->compiler->kind : FK_ITERATION;
    const char* defaultText = DefaultFormulaText(subKind, kind);
    // A null root makes both searches return null at once, so a combination without a default ends
    // in step 7 with an empty source.
    NodeList* root = defaultText != NULL ? FormulaRoot(kind) : NULL;

    // 3.
    char found[ListNode::NODE_NAME_SIZE] = "";
    char title[ListNode::NODE_NAME_SIZE] = "";
    char* source = NULL;
    std::string file = fileName != NULL ? fileName : "";

    if (file.empty()) {
        // 4. Without a file name: the known-formula table, or a search of
        // the "orgform" folders.
        FormulaNode* fileNode = NULL;
        int count = 0;
        int known = Services().findKnownFormula(name.c_str());
        if (known < 0) {
            fileNode = FindFormulaInFiles(root, name.c_str(), NULL, &count);
            if (fileNode != NULL) {
                CopyCut(fileName, fileNameSize, fileNode->name);
                // Storing the count along with the file lets later lookups skip the tree walk and
                // still give the duplicate warning.
                Services().addKnownFormula(name.c_str(), fileNode->name, count);
            }
        } else {
            int counter = 0;
            fileNode = FindFormulaInFile(root, Services().knownFormulaFile(known), 0, &counter);
            CopyCut(found, sizeof(found), name.c_str());
            count = Services().knownFormulaCount(known);
        }
        // Both branches meet here. The search freed its copy of the text, so the entry is read
        // again, this time with its title.
        if (fileNode != NULL && count >= 1) {
            source = fileNode->FindEntryText(name.c_str(), title);
            if (title[0] != 0)
                CopyCut(found, sizeof(found), title);
            if (count > 1) {
                char first[300];
                snprintf(first, sizeof(first),
                         "Warning: Formula %s has been found in more than one file. Using first file.",
                         name.c_str());
                AddTwoLines(first,
                            FractalClause(fractal, "Layer \"%s\" in fractal \"%s\" might not be correct.",
                                          "Fractal \"%s\" might not be correct.",
                                          "Fractal might not be correct."),
                            MSG_WARNING);
            }
        }
    } else {
        // 5. With a file name: every file of that name in tree order until
        // one holds the entry.
        for (int n = 0;; n++) {
            // Each pass walks the tree from the start, so the counter must restart at 0. With two
            // matching files, n=0 gives the first, n=1 the second, and n=2 gives null, which ends
            // the loop.
            int counter = 0;
            FormulaNode* fileNode = FindFormulaInFile(root, file.c_str(), n, &counter);
            if (fileNode == NULL)
                break;
            // Set before the entry is read, so that when a file matches but lacks the entry, the
            // "Not Found:" note still shows the formula name.
            CopyCut(found, sizeof(found), name.c_str());
            source = fileNode->FindEntryText(name.c_str(), title);
            if (source != NULL) {
                if (title[0] != 0)
                    CopyCut(found, sizeof(found), title);
                break;
            }
        }
    }

    // 6.
    if (foundName != NULL)
        CopyCut(foundName, ListNode::NODE_NAME_SIZE, found);

    // 7. The default formula.
    if (source == NULL) {
        // An empty formula name gets the default without an error message.
        if (!name.empty()) {
            char first[400];
            snprintf(first, sizeof(first), "Error: Unable to find formula %s (in %s)", name.c_str(),
                     file.c_str());
            AddTwoLines(first,
                        FractalClause(fractal,
                                      "Layer \"%s\" in fractal \"%s\" cannot be calculated. Using default "
                                      "formula instead",
                                      "Fractal \"%s\" cannot be calculated. Using default formula instead",
                                      "Fractal cannot be calculated. Using default formula instead"),
                        MSG_ERROR);
        }
        holder->SetSource(defaultText != NULL ? defaultText : "");
        if (foundName != NULL) {
            char notFound[200];
            snprintf(notFound, sizeof(notFound), "Not Found: %s", found);
            CopyCut(foundName, ListNode::NODE_NAME_SIZE, notFound);
        }
    } else {
        holder->SetSource(source);
        // FindEntryText hands over ownership of the text, so it is released once the holder has
        // been given it. SetSource must not keep this pointer.
        free(source);
    }

    // 8.
    holder->word = 0;
}

bool FormulaNotFound(const char* foundName)
{
    // Must stay the beginning of the text that LookupFormula writes into foundName, as this prefix
    // is the only sign that the default was used.
    static const char kNotFound[] = "Not Found:";
    return foundName != NULL && StartsWith(foundName, kNotFound);
}
