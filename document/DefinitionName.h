// Names of IFS and L-system definitions. A definition file finds a name as
// the last word before the entry's brace, outside comments, and a
// parameter entry names the definition in a quoted item: a name that
// either cannot hold would come back cut or changed, and the fractals
// that name it would lose it. Such a name is refused with its reason.
#pragma once

#include <string>

// Why name cannot name a definition in a definition file ("" when it
// can): empty, longer than 63 characters, a blank or control character
// (only the last word would be read), a brace, a ';', parentheses at its
// end (read as a group) or COMMENT (a note). With
// inEntries, also a double quote, which a parameter entry's item cannot
// hold.
std::string DefinitionNameProblem(const char* name, bool inEntries);

// Refuses newName for the definition oldName when it cannot name it: the
// message list says why ("The KIND formula OLD keeps its name: ..."), and
// the answer is true. kind is "IFS" or "L-system".
bool RefuseDefinitionName(const char* kind, const char* oldName, const char* newName);
