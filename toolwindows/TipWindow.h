// The Tip of the Day window's table of tips and the choice of the tip
// shown for a stepped index.
#pragma once

struct TipEntry {
    const char* helpPage;
    const char* text;
};

// The program's tips; count receives their number.
const TipEntry* TipTable(int* count);
// The tip for *index in a table of count tips: an index at or past the end
// becomes 0, a negative one the last (written back); null for an empty
// table, which shows no tip.
const TipEntry* TipToShow(const TipEntry* table, int count, int* index);
