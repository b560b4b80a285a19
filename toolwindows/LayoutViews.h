// The views of the layout data. A unit defines LAYOUT_DATA (the data file
// that lists its windows) and LAYOUT_VIEW, then includes this file, which
// turns every row of the data into that view and forgets its macros again:
//   LAYOUT_VIEW_RECORDS  per table a record of the control variables in row
//                        order (the panel record the pages read), each with
//                        its id as <member>Id (g_CommentMain.tabId), and
//                        the declarations of the table and the record
//   LAYOUT_VIEW_LISTS    item lists, list-view columns and tab page lists
//   LAYOUT_VIEW_GRIDS    the line indexes and the variable of each grid
//   LAYOUT_VIEW_TABLES   the control tables and their records
//   LAYOUT_VIEW_BUILD    statements that make the grids (inside a function)
//   LAYOUT_VIEW_LINKS    per table a function storing each row's variable
//                        and grid
//   LAYOUT_VIEW_CATALOG  LayoutTable entries
//   LAYOUT_VIEW_WINDOWS  LayoutWindow entries
//   LAYOUT_VIEW_BINDINGS BoundRow entries of the BIND lines (a family's
//                        *Bindings.cpp reads its one table file this way)
// No include guard: the file is read once per view.

#define LAYOUT_VIEW_RECORDS 1
#define LAYOUT_VIEW_LISTS 2
#define LAYOUT_VIEW_GRIDS 3
#define LAYOUT_VIEW_TABLES 4
#define LAYOUT_VIEW_BUILD 5
#define LAYOUT_VIEW_LINKS 6
#define LAYOUT_VIEW_CATALOG 7
#define LAYOUT_VIEW_WINDOWS 8
#define LAYOUT_VIEW_BINDINGS 9

#define LAYOUT_IGNORE(...)
#define WINDOW LAYOUT_IGNORE
#define GRID LAYOUT_IGNORE
#define SLOT_GRID LAYOUT_IGNORE
#define ITEMS LAYOUT_IGNORE
#define COLUMN_TITLES LAYOUT_IGNORE
#define PAGES LAYOUT_IGNORE
#define TABLE LAYOUT_IGNORE
#define ROW LAYOUT_IGNORE
#define END_TABLE LAYOUT_IGNORE
#define BIND LAYOUT_IGNORE

#if LAYOUT_VIEW == LAYOUT_VIEW_RECORDS
#undef TABLE
#undef ROW
#undef END_TABLE
#define TABLE(name, window) struct name##Controls {
// A control's id is named after its variable, for the code that meets the
// control by its id (a tab change, a list's rename) rather than by the
// variable, which is null while the window is closed.
#define ROW(type, parameter, member, id, ...) \
    PControl* member;                         \
    enum : int { member##Id = (id) };
#define END_TABLE(name) \
    };                  \
    extern name##Controls g_##name; \
    extern ControlDescriptor name##Table[];

#elif LAYOUT_VIEW == LAYOUT_VIEW_LISTS
#undef ITEMS
#undef COLUMN_TITLES
#undef PAGES
#define ITEMS(name, ...) const char* const name[] = {__VA_ARGS__, NULL};
#define COLUMN_TITLES(name, ...)                                   \
    const char* const name##Titles[] = {__VA_ARGS__, NULL};        \
    const ListViewColumns name = {name##Titles, NULL};
#define PAGE(index, caption, table) {0, index, caption, table##Table}
#define CODE_PAGE(index, caption) {0, index, caption, NULL}
#define PAGES(name, ...) const TabPageEntry name[] = {__VA_ARGS__, {0, 0, NULL, NULL}};

#elif LAYOUT_VIEW == LAYOUT_VIEW_GRIDS
#undef GRID
#undef SLOT_GRID
#define COLUMNS(...) {__VA_ARGS__, GRID_LINES_END}
#define ROWS(...) {__VA_ARGS__, GRID_LINES_END}
#define GRID(name, columns, rows)                   \
    const unsigned char name##Columns[] = columns;  \
    const unsigned char name##Rows[] = rows;        \
    GridLayout* name = NULL;
#define SLOT_GRID(name, columns, rows, slotRows, table, member, page) \
    const unsigned char name##Columns[] = columns;                      \
    const unsigned char name##Rows[] = rows;                            \
    GridLayout* name = NULL;

#elif LAYOUT_VIEW == LAYOUT_VIEW_TABLES
#undef TABLE
#undef ROW
#undef END_TABLE
#define TABLE(name, window) \
    name##Controls g_##name = {}; \
    ControlDescriptor name##Table[] = {
#define ROW(type, parameter, member, id, second, caption, grid, cell, size, minimum, maximum, extra, place, keys, \
            help)                                                                                               \
    {type, (int)(parameter), id, second, caption, cell, size, minimum, maximum, NULL, extra, place, help, keys, NULL},
#define END_TABLE(name) \
    {0, 0, 0, 0, NULL, 0, 0, 0, 0, NULL, NULL, NULL, 0, NULL, NULL, NULL} \
    };

#elif LAYOUT_VIEW == LAYOUT_VIEW_BUILD
#undef GRID
#undef SLOT_GRID
#define GRID(name, columns, rows) name = MakeGrid(name##Columns, name##Rows);
#define SLOT_GRID(name, columns, rows, slotRows, table, member, page) \
    name = MakeSlotGrid(name##Columns, name##Rows, &slotRows, &g_##table.member, page);

#elif LAYOUT_VIEW == LAYOUT_VIEW_LINKS
#undef TABLE
#undef ROW
#undef END_TABLE
#define TABLE(name, window)                 \
    void Link##name()                       \
    {                                       \
        ControlDescriptor* row = name##Table; \
        name##Controls& record = g_##name;
#define ROW(type, parameter, member, id, second, caption, gridName, ...) \
    row->variable = &record.member;                                       \
    row->grid = gridName;                                                 \
    row++;
#define END_TABLE(name) }

#elif LAYOUT_VIEW == LAYOUT_VIEW_CATALOG
#undef TABLE
#define TABLE(name, window) {window, #name, name##Table, &Link##name},

#elif LAYOUT_VIEW == LAYOUT_VIEW_WINDOWS
#undef WINDOW
#define WINDOW(id, table) {id, table##Table},

#elif LAYOUT_VIEW == LAYOUT_VIEW_BINDINGS
#undef BIND
#define BIND(table, member, ...) {table##Table, &g_##table.member, {__VA_ARGS__}},

#else
#error "LAYOUT_VIEW names no view"
#endif

#include LAYOUT_DATA

#undef LAYOUT_IGNORE
#undef WINDOW
#undef GRID
#undef SLOT_GRID
#undef ITEMS
#undef COLUMN_TITLES
#undef PAGES
#undef PAGE
#undef CODE_PAGE
#undef COLUMNS
#undef ROWS
#undef TABLE
#undef ROW
#undef END_TABLE
#undef BIND
#undef LAYOUT_VIEW
#undef LAYOUT_VIEW_RECORDS
#undef LAYOUT_VIEW_LISTS
#undef LAYOUT_VIEW_GRIDS
#undef LAYOUT_VIEW_TABLES
#undef LAYOUT_VIEW_BUILD
#undef LAYOUT_VIEW_LINKS
#undef LAYOUT_VIEW_CATALOG
#undef LAYOUT_VIEW_WINDOWS
#undef LAYOUT_VIEW_BINDINGS
