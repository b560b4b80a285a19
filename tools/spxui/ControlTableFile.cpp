// Reading control-table files into control tables and printing the placed
// controls. The keys of a control line are one table (kKeys) so that new
// kinds of rows add a row there.
#include "ControlTableFile.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>

#include "ui/Control.h"
#include "ui/ControlTableLayout.h"
#include "ui/controls/GroupFrame.h"
#include "ui/controls/Label.h"
#include "ui/controls/LabeledSlider.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/SectionHeader.h"
#include "ui/controls/TextField.h"
#include "ui/controls/TrackBar.h"
#include "ui/PaintedPanels.h"

namespace {

// The classes a line may name: the builder's types.
const int kBuildableTypes[] = {CT_NUMBEREDIT, CT_LISTBOX, CT_BUTTON, CT_NUMBERSLIDER, CT_COMBOBOX,
                               CT_CHECKBOX, CT_GROUPFRAME, CT_BITMAPBUTTON, CT_TEXTFIELD, CT_LABEL,
                               CT_EDIT, CT_RADIOBUTTON, CT_TIP, CT_SECTIONHEADER, CT_NOP, CT_PROGRESS,
                               CT_TRACKBAR, CT_LABELEDSLIDER, CT_IMAGEBUTTON, CT_TABCONTROL, CT_DISPLAYFIELD,
                               CT_TIMELINE, CT_TREEVIEW, CT_RICHEDIT, CT_LISTVIEW, CT_COLORSELECTOR,
                               CT_COLORCHOOSER, CT_DATEPICKER};

// Looks the class name up among the builder's types by comparing it with each type's printed name,
// so a table file uses the same names that PrintLine writes. Returns 0 for an unknown name; 0 is
// also the type that ends a control table, so it cannot stand for a class.
int TypeOfClass(const std::string& name)
{
    for (int type : kBuildableTypes)
        if (name == ControlClassName(type))
            return type;
    return 0;
}

// Accepts the text only if the whole of it is one number, and leaves *value as it was otherwise.
// Base 0 lets the prefix choose the base: "16" and "0x10" both give 16, while a leading zero means
// octal, so "010" gives 8.
bool ParseInt(const std::string& text, int* value)
{
    char* end = NULL;
    long v = strtol(text.c_str(), &end, 0);
    // Empty text needs its own test: strtol stops at once on the terminating zero, which would
    // otherwise pass for a number read to its end.
    if (text.empty() || *end != '\0')
        return false;
    *value = (int)v;
    return true;
}

// The same rules as ParseInt, for words that use all 32 bits, such as cell words with the top bit
// set.
bool ParseUnsigned(const std::string& text, unsigned* value)
{
    char* end = NULL;
    unsigned long v = strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0')
        return false;
    *value = (unsigned)v;
    return true;
}

// The same whole-text rule for real numbers; exponents are allowed, so "1e3" gives 1000.
bool ParseDouble(const std::string& text, double* value)
{
    char* end = NULL;
    double v = strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        return false;
    *value = v;
    return true;
}

// C,R,CS,RS or a cell word.
bool ParseCell(const std::string& text, unsigned* cell)
{
    int c, r, cs, rs;
    char tail;
    // The trailing %c catches anything after the fourth number: "1,2,3,4" converts 4 fields,
    // "1,2,3,4x" converts 5 and is not taken as a cell. Such text then fails in ParseUnsigned too,
    // which stops at the first comma.
    if (sscanf(text.c_str(), "%d,%d,%d,%d%c", &c, &r, &cs, &rs, &tail) == 4) {
        // The column has a smaller range than the other three, 0 to 127 against 0 to 255. Values
        // outside are refused here and not tried again as a cell word.
        if (c < 0 || c > 127 || r < 0 || r > 255 || cs < 0 || cs > 255 || rs < 0 || rs > 255)
            return false;
        *cell = GridCell(c, r, cs, rs);
        return true;
    }
    return ParseUnsigned(text, cell);
}

// The words of a line; a double-quoted word keeps its blanks (\" inside).
bool SplitWords(const std::string& line, std::vector<std::string>* words, std::string* error)
{
    size_t i = 0;
    while (i < line.size()) {
        // The carriage return counts as a blank because the file is opened in binary mode, where
        // the line ends of a Windows text file keep it.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            i++;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            i++;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '\\' && i + 1 < line.size())
                    i++;
                word += line[i++];
            }
            if (i >= line.size()) {
                *error = "a text without its closing quote";
                return false;
            }
            i++;
            word = "\"" + word;  // marks a quoted word
        } else {
            // A value may be quoted after its key (pages="A B|C"): the
            // quotes go, the blanks stay.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                if (line[i] != '"') {
                    word += line[i++];
                    continue;
                }
                // Copies a quoted stretch inside a word, so pages="A B|C" becomes the single word
                // pages=A B|C. A backslash has no special meaning here, unlike in a word that
                // begins with a quote.
                for (i++; i < line.size() && line[i] != '"'; i++)
                    word += line[i];
                if (i >= line.size()) {
                    *error = "a text without its closing quote";
                    return false;
                }
                i++;
            }
        }
        // No word is ever empty: a quoted one has at least its mark, an unquoted one at least its
        // first character. Line relies on this when it looks at words[0][0].
        words->push_back(word);
    }
    return true;
}

// Turns one line at a time into entries of the file object. Rows hold plain pointers to texts,
// grids, lists and records, so each of those is allocated on its own and kept by the file object;
// its address then stays the same while the vectors around it grow.
struct Reader {
    ControlTableFile* file;
    std::string error;
    // The page table a control line with page= goes into (null: the
    // window's table) and the tab rows read so far (row index by id).
    PageTableOfFile* page = NULL;
    std::vector<std::pair<int, size_t>> tabRows;

    // Finds the table of one page of a tab control or adds an empty one, so the lines of a page
    // need not stand together in the file. The result stays valid when further tables are added,
    // as each is a separate allocation.
    PageTableOfFile* PageTable(int tabId, int index)
    {
        for (auto& p : file->pageTables)
            if (p->tabId == tabId && p->pageIndex == index)
                return p.get();
        file->pageTables.emplace_back(new PageTableOfFile);
        file->pageTables.back()->tabId = tabId;
        file->pageTables.back()->pageIndex = index;
        return file->pageTables.back().get();
    }

    // Keeps a copy of the text for as long as the file object lives and returns its characters.
    // The string is allocated separately because a short string may store its characters inside
    // itself, and they would move with it if the vector held strings directly.
    const char* Keep(const std::string& text)
    {
        file->texts.emplace_back(new std::string(text));
        return file->texts.back()->c_str();
    }

    // gridNames and grids run in parallel, so an index into one serves for the other. Null means
    // the name was not defined on an earlier line; a grid has to come before the controls that use
    // it.
    GridLayout* FindGrid(const std::string& name)
    {
        for (size_t i = 0; i < file->gridNames.size(); i++)
            if (file->gridNames[i] == name)
                return file->grids[i].get();
        return NULL;
    }

    // Reads the columns, then after "/" the rows. For example "grid g 10:0:0 0:50:1 / 14:0:0"
    // makes two columns and one row. Without a "/" the row list holds nothing but its end mark.
    bool Grid(const std::vector<std::string>& words)
    {
        if (words.size() < 3) {
            error = "grid NAME LINE... / LINE... expected";
            return false;
        }
        if (FindGrid(words[1]) != NULL) {
            error = "grid \"" + words[1] + "\" is defined twice";
            return false;
        }
        std::vector<const GridLineSpec*>* lists[2] = {new std::vector<const GridLineSpec*>,
                                                      new std::vector<const GridLineSpec*>};
        // The file object takes both lists before any line is parsed, so the error returns below
        // have nothing to free.
        file->lineLists.emplace_back(lists[0]);
        file->lineLists.emplace_back(lists[1]);
        int part = 0;
        for (size_t i = 2; i < words.size(); i++) {
            if (words[i] == "/") {
                if (++part > 1) {
                    error = "a grid has one \"/\" between its columns and its rows";
                    return false;
                }
                continue;
            }
            int pixels, weight;
            float units;
            char tail;
            if (sscanf(words[i].c_str(), "%d:%f:%d%c", &pixels, &units, &weight, &tail) != 3 || units < 0 ||
                weight < 0) {
                error = "bad grid line \"" + words[i] + "\" (PIXELS:UNITS:WEIGHT)";
                return false;
            }
            file->lines.emplace_back(new GridLineSpec{pixels, units, weight});
            lists[part]->push_back(file->lines.back().get());
        }
        if (lists[0]->empty()) {
            error = "a grid needs at least one column";
            return false;
        }
        // Checked before the end marks go in, so the limit counts real lines only.
        if (lists[0]->size() > GRID_MAX_LINES || lists[1]->size() > GRID_MAX_LINES) {
            error = "a grid has at most 40 columns and 40 rows";
            return false;
        }
        // Both lists end with a null pointer. It has to be added before the layout is made, since
        // the layout is given the address of the list's data and a later push_back could move it.
        lists[0]->push_back(NULL);
        lists[1]->push_back(NULL);
        file->grids.emplace_back(new GridLayout(lists[0]->data(), lists[1]->data()));
        file->gridNames.push_back(words[1]);
        return true;
    }

    // One KEY=VALUE of a control line.
    bool Key(ControlDescriptor* row, const std::string& key, const std::string& value, int* decimals,
             int* mode, double* span, int* logScale, double* curvature, int* imageFlags, bool* labels)
    {
        // Plain values go straight into the row. Those that belong to a separate record go out
        // through the pointer parameters, because Control builds that record only after the last
        // key. Some keys share a field, and the later one on the line wins: kind and style, id2
        // and image, editwidth and cell2.
        bool good = true;
        if (key == "min") {
            good = ParseDouble(value, &row->minimum);
        } else if (key == "max") {
            good = ParseDouble(value, &row->maximum);
        } else if (key == "kind") {
            const int kind = value == "real" ? NK_REAL : value == "integer" ? NK_INTEGER : value == "text" ? NK_TEXT : -1;
            good = kind >= 0;
            if (good)
                row->parameter = kind;
        } else if (key == "decimals") {
            good = ParseInt(value, decimals);
        } else if (key == "editwidth") {
            int width;
            good = ParseInt(value, &width) && width >= 0 && width < 256;
            // The width sits in bits 8 to 15 below the bit 0x10000, which is why it must stay
            // under 256: editwidth=60 gives 0x10000 | 0x3C00 = 0x13C00.
            if (good)
                row->size = 0x10000u | ((unsigned)width << 8);
        } else if (key == "id2") {
            good = ParseInt(value, &row->secondId);
        } else if (key == "cell2") {
            unsigned cell;
            // A cell word below 0x10000 is refused, and the top bit is set on what is stored. Both
            // keep the value apart from an editwidth, which has the top bit clear.
            good = ParseCell(value, &cell) && cell >= 0x10000;
            if (good)
                row->size = cell | 0x80000000u;
        } else if (key == "style") {
            good = ParseInt(value, &row->parameter);
        } else if (key == "items") {
            // Splits at each bar and ends the list with null: "A||B" gives "A", an empty item and
            // "B", while "A|" gives only "A". The address is taken after the last push_back, when
            // the data no longer moves.
            auto* items = new std::vector<const char*>;
            file->itemLists.emplace_back(items);
            std::stringstream parts(value);
            std::string item;
            while (std::getline(parts, item, '|'))
                items->push_back(Keep(item));
            items->push_back(NULL);
            row->extra = items->data();
        } else if (key == "mode") {
            *mode = value == "absolute" ? NS_ABSOLUTE : value == "relative" ? NS_RELATIVE
                    : value == "magnitude" ? NS_MAGNITUDE : -1;
            good = *mode >= 0;
        } else if (key == "span") {
            good = ParseDouble(value, span);
        } else if (key == "log") {
            // The value is the curvature; giving the key at all is what switches the logarithmic
            // scale on.
            good = ParseDouble(value, curvature);
            *logScale = 1;
        } else if (key == "labels") {
            *labels = value == "yes";
            good = value == "yes" || value == "no";
        } else if (key == "image") {
            good = ParseInt(value, &row->secondId);
        } else if (key == "flags") {
            good = ParseInt(value, imageFlags);
        } else if (key == "pages" && row->type == CT_TABCONTROL) {
            // Pages are numbered from 0 in the order of their captions, and a null caption ends
            // the list. The table of each page stays null until ReadControlTableFile has read
            // every line and can link it. The end entry counts in size(), so more than 1 means at
            // least one page.
            auto* pages = new std::vector<TabPageEntry>;
            file->tabPages.emplace_back(pages);
            std::stringstream parts(value);
            std::string caption;
            for (int index = 0; std::getline(parts, caption, '|'); index++)
                pages->push_back(TabPageEntry{0, index, Keep(caption), NULL});
            pages->push_back(TabPageEntry{0, 0, NULL, NULL});
            row->extra = pages->data();
            row->parameter = 2;  // with pages
            good = pages->size() > 1;
        } else if (key == "page") {
            int tabId, index;
            char tail;
            // TAB:INDEX, so page=5:1 puts the control on the second page of tab control 5. The tab
            // control must have been read by now, but whether it has that many pages is checked
            // only at the end of the file.
            good = sscanf(value.c_str(), "%d:%d%c", &tabId, &index, &tail) == 2 && index >= 0;
            bool known = false;
            for (const auto& tab : tabRows)
                known = known || tab.first == tabId;
            if (good && !known) {
                error = "page=" + value + " names no PTabControl read before";
                return false;
            }
            if (good) {
                page = PageTable(tabId, index);
                row->pageIndex = index;
            }
        } else {
            error = "unknown key \"" + key + "\"";
            return false;
        }
        // The common message for a value that was refused; an unknown key and an unknown tab
        // control have set their own and returned above.
        if (!good)
            error = "bad value \"" + value + "\" of " + key + "=";
        return good;
    }

    // Reads CLASS ID GRID CELL "TEXT" and then any KEY=VALUE words. The row is built in a local
    // variable and added only when everything was accepted, so a bad line adds no row.
    bool Control(const std::vector<std::string>& words)
    {
        const int type = TypeOfClass(words[0]);
        if (type == 0) {
            error = "unknown class \"" + words[0] + "\"";
            return false;
        }
        // The leading quote is the mark SplitWords puts on a quoted word; it tells a missing text
        // from a key in its place.
        if (words.size() < 5 || words[4].empty() || words[4][0] != '"') {
            error = "CLASS ID GRID CELL \"TEXT\" expected";
            return false;
        }
        ControlDescriptor row = {};
        row.type = type;
        if (!ParseInt(words[1], &row.id) || row.id <= 0) {
            error = "bad control id \"" + words[1] + "\"";
            return false;
        }
        // A dash means no grid and leaves row.grid null; any other name must be known already.
        if (words[2] != "-" && (row.grid = FindGrid(words[2])) == NULL) {
            error = "no grid named \"" + words[2] + "\"";
            return false;
        }
        if (!ParseCell(words[3], &row.cell)) {
            error = "bad cell \"" + words[3] + "\" (C,R,CS,RS or a cell word)";
            return false;
        }
        // Drops the quote mark and keeps the text itself.
        row.caption = Keep(words[4].substr(1));
        // Together with the zeroed minimum this gives a range of 0 to 100 unless min= or max= says
        // otherwise.
        row.maximum = 100;
        // page is a member and would still point at the table of the control line before, so a
        // line without page= would land on that page.
        page = NULL;
        if (type == CT_NUMBEREDIT || type == CT_NUMBERSLIDER)
            row.parameter = NK_REAL;
        int decimals = -1, mode = NS_ABSOLUTE, logScale = 0, imageFlags = 0;
        double span = 0, curvature = 0;
        bool labels = false, spanGiven = false;
        for (size_t i = 5; i < words.size(); i++) {
            // Only the first equals sign separates, so a value may contain others.
            const size_t equals = words[i].find('=');
            if (equals == std::string::npos || words[i][0] == '"') {
                error = "KEY=VALUE expected, not \"" + words[i] + "\"";
                return false;
            }
            const std::string key = words[i].substr(0, equals);
            spanGiven = spanGiven || key == "span";
            if (!Key(&row, key, words[i].substr(equals + 1), &decimals, &mode, &span, &logScale, &curvature,
                     &imageFlags, &labels))
                return false;
        }
        if (type == CT_NUMBEREDIT) {
            file->decimals.emplace_back(new int(decimals));
            row.extra = file->decimals.back().get();
        } else if (type == CT_NUMBERSLIDER) {
            if (row.secondId <= 0) {
                error = "a PNumberSlider needs id2= (its bar's id)";
                return false;
            }
            // Built after all keys so that their order does not matter: without span= the span is
            // the whole range, for example min=-5 max=5 gives 10.
            file->sliders.emplace_back(new NumberSliderRecord{
                0, labels ? "" : NULL, mode, spanGiven ? span : row.maximum - row.minimum, decimals, logScale, curvature});
            row.extra = file->sliders.back().get();
        } else if (type == CT_IMAGEBUTTON) {
            file->imageButtons.emplace_back(new ImageButtonRecord{0, imageFlags});
            row.extra = file->imageButtons.back().get();
        }
        if (type == CT_TABCONTROL) {
            if (row.extra == NULL) {
                error = "a PTabControl needs pages=\"A|B...\"";
                return false;
            }
            tabRows.push_back({row.id, file->rows.size()});
        }
        if (page != NULL) {
            page->rows.push_back(row);
            return true;
        }
        file->rows.push_back(row);
        return true;
    }

    // Handles one line, choosing by its first word. Blank lines and those starting with # change
    // nothing; a word that is no directive is taken as the class name of a control.
    bool Line(const std::string& line)
    {
        std::vector<std::string> words;
        if (!SplitWords(line, &words, &error))
            return false;
        if (words.empty() || words[0][0] == '#')
            return true;
        if (words[0] == "size") {
            // Both sizes must be positive, which lets ReadControlTableFile take a width of 0 as a
            // sign that no size line came.
            if (words.size() != 3 || !ParseInt(words[1], &file->width) || !ParseInt(words[2], &file->height) ||
                file->width <= 0 || file->height <= 0) {
                error = "size W H expected";
                return false;
            }
            return true;
        }
        if (words[0] == "docked") {
            file->docked = true;
            return true;
        }
        if (words[0] == "grid")
            return Grid(words);
        return Control(words);
    }
};

}  // namespace

bool ReadControlTableFile(const char* path, ControlTableFile* file, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = std::string("0: cannot read ") + path;
        return false;
    }
    Reader reader{file, ""};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        number++;
        if (!reader.Line(line)) {
            *error = std::to_string(number) + ": " + reader.error;
            return false;
        }
    }
    if (file->width == 0) {
        *error = std::to_string(number) + ": no size line";
        return false;
    }
    // One control pointer per row, null at first. Their addresses are handed out only now that the
    // number of rows is final, because growing the vector would move them.
    file->variables.assign(file->rows.size(), NULL);
    for (size_t i = 0; i < file->rows.size(); i++)
        file->rows[i].variable = &file->variables[i];
    // Every page table lies on its tab control's page, whose entry points
    // at it.
    for (auto& page : file->pageTables) {
        size_t tabRow = 0;
        // Key accepts page= only for a tab control already listed, so a match is certain. If an id
        // occurs twice, the last one read is used.
        for (const auto& tab : reader.tabRows)
            if (tab.first == page->tabId)
                tabRow = tab.second;
        page->variables.assign(page->rows.size(), NULL);
        for (size_t i = 0; i < page->rows.size(); i++) {
            page->rows[i].variable = &page->variables[i];
            // Besides its own variable, a row on a page points at the variable of the tab control
            // it lies on.
            page->rows[i].tabVariable = &file->variables[tabRow];
        }
        // The end row has to go in before the address of the rows is stored in the page entry
        // below, since adding it may move them.
        page->rows.push_back(ControlDescriptor{});
        bool found = false;
        for (TabPageEntry* entry = static_cast<TabPageEntry*>(const_cast<void*>(file->rows[tabRow].extra));
             entry->caption != NULL; entry++)
            if (entry->pageIndex == page->pageIndex) {
                entry->table = page->rows.data();
                found = true;
            }
        // Happens when the index is past the captions, for example page=5:2 with pages="A|B",
        // whose pages are 0 and 1. The line number reported is that of the last line, as this is
        // found only after reading.
        if (!found) {
            *error = std::to_string(number) + ": tab " + std::to_string(page->tabId) + " has no page " +
                     std::to_string(page->pageIndex);
            return false;
        }
    }
    // The zeroed row has type 0, which ends the table for loops such as the one in
    // PrintControlTable. It comes after the variables are linked and so has none itself.
    file->rows.push_back(ControlDescriptor{});
    return true;
}

// Finds the text where each kind of control keeps it: a group frame in its top edge, a section
// header in its caption, a track bar in its label. A labelled slider passes the question on to its
// track bar. Other kinds give their window text, or nothing if they have no window.
std::string ControlText(PControl* control)
{
    char text[TEXT_BUFFER_SIZE] = "";
    switch (control->typeId) {
    case CT_GROUPFRAME: {
        PGroupFrame* frame = static_cast<PGroupFrame*>(control);
        if (frame->topEdge != NULL)
            frame->topEdge->GetText(text);
        return text;
    }
    case CT_SECTIONHEADER:
        return static_cast<PSectionHeader*>(control)->caption->text;
    case CT_LABELEDSLIDER:
        return ControlText(static_cast<PLabeledSlider*>(control)->trackBar);
    case CT_TRACKBAR:
    case CT_NUMBERSLIDER_TRACK: {
        PLabel* label = static_cast<PTrackBar*>(control)->label;
        return label != NULL ? label->text : "";
    }
    }
    if (control->hwnd != NULL)
        control->GetText(text);
    return text;
}

namespace {

void PrintLine(int id, PControl* control, int x, int y, int w, int h)
{
    printf("id=%d class=%s x=%d y=%d w=%d h=%d text=\"%s\"\n", id, ControlClassName(control->typeId), x, y, w, h,
           ControlText(control).c_str());
}

// Takes position and size from the actual window, not from the control's fields, so the output
// shows where the window really is.
void PrintWindowControl(PControl* control)
{
    RECT r;
    GetWindowPlacementRect(control->hwnd, &r);
    PrintLine(control->controlId, control, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The tabs of a tab control, each in the tab control's parent coordinates,
// where a click selects it.
void PrintTabItems(PControl* tab)
{
    // Tab rectangles are relative to the tab control's own client area, so its placed corner is
    // added: a control at x=10 with a tab at 2 prints x=12.
    RECT placed;
    GetWindowPlacementRect(tab->hwnd, &placed);
    const int count = (int)SendMessageA(tab->hwnd, TCM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        RECT r;
        // A tab whose rectangle cannot be had is left out, and the others are still printed.
        if (!SendMessageA(tab->hwnd, TCM_GETITEMRECT, i, (LPARAM)&r))
            continue;
        printf("tabitem id=%d index=%d x=%d y=%d w=%d h=%d\n", tab->controlId, i, (int)(placed.left + r.left),
               (int)(placed.top + r.top), (int)(r.right - r.left), (int)(r.bottom - r.top));
    }
}

}  // namespace

// Takes null for a page without controls. Rows whose control has not been created, or has no
// window, are passed over in silence.
void PrintPageControls(const ControlDescriptor* pageTable)
{
    for (const ControlDescriptor* row = pageTable; row != NULL && row->type != 0; row++)
        if (row->variable != NULL && *row->variable != NULL && (*row->variable)->hwnd != NULL)
            PrintWindowControl(*row->variable);
    fflush(stdout);
}

// Prints the created controls in table order and then the smallest size of the layout. The table
// must end with a row of type 0.
void PrintControlTable(const ControlDescriptor* table, int layoutWidth)
{
    int minWidth = 0;
    for (const ControlDescriptor* row = table; row->type != 0; row++) {
        PControl* control = row->variable != NULL ? *row->variable : NULL;
        // Stands before the test for a missing control on purpose: grids of rows that were never
        // created still count towards the minimum width. The widest grid decides it.
        if (row->grid != NULL) {
            row->grid->Compute(layoutWidth);
            if (row->grid->minWidth > minWidth)
                minWidth = row->grid->minWidth;
        }
        if (control == NULL)
            continue;
        // A number slider is printed as two lines, its bar and its edit, each with its own id and
        // rectangle.
        if (control->typeId == CT_NUMBERSLIDER) {
            PNumberSlider* slider = static_cast<PNumberSlider*>(control);
            PrintWindowControl(slider->TrackBar());
            PrintWindowControl(slider->edit);
        } else if (control->typeId == CT_TABCONTROL) {
            PrintWindowControl(control);
            PrintTabItems(control);
            // The controls of each page follow their tab control. Only the grids of the table's
            // own rows enter the minimum width, not those used on pages.
            for (const TabPageEntry* e = static_cast<const TabPageEntry*>(row->extra); e != NULL && e->caption != NULL;
                 e++)
                PrintPageControls(e->table);
        } else if (control->hwnd != NULL && control->typeId != CT_PROGRESS) {
            PrintWindowControl(control);
        } else {
            // Controls without a window, and progress bars in either case, are printed from the
            // position and size in their own fields, under the id of the row.
            PrintLine(row->id, control, control->x, control->y, control->width, control->height);
        }
    }
    // The width is the largest found above; the height is measured for the given layout width, so
    // it may differ from one width to another.
    printf("min w=%d h=%d\n", minWidth, MeasureControlTable(NULL, table, layoutWidth));
    fflush(stdout);
}
