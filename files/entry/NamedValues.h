// Parameter blocks written and read generically, one key=value item per row
// of their ParameterDescriptor table; only values that differ from a
// default block are written. Rows of file mode 2 travel in one params= item.
#pragma once

class Fractal;

struct ParameterDescriptor;
class TextWriter;

// One item per row of file mode 1 whose value differs from defaultBlock's.
void WriteNamedValues(TextWriter& writer, const ParameterDescriptor* table, const void* defaultBlock,
                      const void* block);
// The params= item of the rows of file mode 2; nothing when there are none.
void WriteParamsKey(TextWriter& writer, const ParameterDescriptor* table, const void* defaultBlock,
                    const void* block);
// Stores valueText into the field of the row named key (without case) and
// returns 1; 0 when no readable row has that key. A value that does not
// parse leaves the field as it was; for a decimal of the view, whose text
// must be a number whole (blanks around it aside), the result is then -1,
// for the caller to refuse the item aloud. A whole number beyond its row's
// range is stored at the nearer limit; outOfRange (when given) tells so.
int ReadNamedValue(void* block, const ParameterDescriptor* table, const char* key, const char* valueText,
                   bool* outOfRange = nullptr, int* fieldOffset = nullptr);
// ReadNamedValue on the fractal's 3D settings; a whole number beyond its
// range (a grid of 0 or fewer points) is stored at the limit with a
// warning naming the entry and the key, and the first such setting is
// noted in the fractal's outOfRange3D.
int ReadDimsValue(Fractal* fractal, const char* key, const char* valueText);
