// Editing formula files: writable files, deleting entries and files. The
// write-back and the new entries are members of FormulaNode
// (FormulaNode::WriteFile, FormulaNode::AddNewEntry).
#pragma once

#include <stdio.h>

#include "foundation/FileUtil.h"
#include "foundation/Seam.h"

class FormulaNode;


// Deletes an entry (after the confirmation question when
// g_ConfirmDeleteFormula is set) or a whole file (always asked) from its
// tree, its file or the disk. True when handled (deleted, or a node kind
// that needs nothing), false when the user declined.
bool DeleteFormula(FormulaNode* node);

// The confirmation option for deleting formulas (on by default).
extern int g_ConfirmDeleteFormula;

// The template of a new entry of a formula kind: the first "%s" takes the
// name, the second the title (the library template has no title).
const char* NewEntryTemplate(int formulaKind);

// The clock of the names of new entries: milliseconds of the local time of
// day while nothing is bound; tests bind a fixed one.
unsigned LocalMillisecondsOfDay();
extern Optional<unsigned(), &LocalMillisecondsOfDay> g_EntryNameClock;
