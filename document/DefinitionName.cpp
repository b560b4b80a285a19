/*
 * Checks a proposed definition name against what definition files and parameter entries can hold,
 * and turns the first problem found into a message that tells the user why the old name stays.
 */
#include "document/DefinitionName.h"

#include <string.h>

#include "foundation/List.h"
#include "foundation/Messages.h"

std::string DefinitionNameProblem(const char* name, bool inEntries)
{
    if (name == nullptr || name[0] == 0)
        return "it is empty";
    size_t length = strlen(name);
    if (length > (size_t)ListNode::NODE_NAME_MAX)
        return "it is longer than 63 characters";
    for (const char* p = name; *p; p++) {
        // Taken unsigned, since bytes above 127 can be negative as plain char and would then fail
        // the test for control characters.
        unsigned char c = (unsigned char)*p;
        if (c < '!')
            return "it holds a blank or a control character";
        if (c == '{' || c == '}')
            return "it holds a brace";
        if (c == ';')
            return "it holds a ';', which starts a comment";
        if (c == '"' && inEntries)
            return "it holds a double quote";
    }
    // Both signs are needed: "Tree(2)" is refused, "Tree(2)b" and "Tree)" pass.
    if (name[length - 1] == ')' && strchr(name, '(') != nullptr)
        return "it ends in parentheses, which are read as a group";
    if (_stricmp(name, "COMMENT") == 0)
        return "COMMENT names a note, not a definition";
    return "";
}

bool RefuseDefinitionName(const char* kind, const char* oldName, const char* newName)
{
    // Checked with the entry rules too, so a double quote is refused here.
    const std::string problem = DefinitionNameProblem(newName, true);
    if (problem.empty())
        return false;
    const std::string text = std::string("The ") + kind + " formula " + oldName + " keeps its name: \"" +
                             (newName ? newName : "") + "\" cannot name it, since " + problem + ".";
    AddErrorMessage(text.c_str());
    return true;
}
