// The turtle that draws an expanded L-system: its state, the stack of
// saved states, and the interpretation of one run of command characters
// (F G D M + - | ! \ / C < > @ [ ]). Coordinates are the turtle's own; the
// view maps them to image pixels (rows counted from the bottom).
#pragma once
#include <windows.h>
#include <stdint.h>

class Fractal;

struct TurtleState {
    double x, y;
    double direction;       // step direction, radians
    double colour;
    double length;          // step length
    double angleStep;       // radians per '+' or '-'
    double freeDirection;   // direction of 'D' and 'M', radians
    int32_t swap;           // '!' swaps the senses of the turns
};

enum { TURTLE_STACK_ROOM = 500, TURTLE_STACK_USED = 491 };

// A formula as the calculation reads it: copied under the formulas' lock,
// so the main thread may edit or delete the original meanwhile.
struct LSystemCopy {
    char* axiom;              // heap, never null once copied
    char* rules[256];         // replacement by symbol (first rule wins), heap or null
    int ruleLength[256];      // strlen of each replacement
    double angleDivisor;
};

// What the turtle's last steps worked out, so that a run of short steps in
// one direction and colour costs no trigonometry and no pixel mapping.
// Keyed by the exact bits of the values (zeroed: nothing known), so a
// restored or changed turtle simply misses.
struct TurtleStepCache {
    bool haveDirection, haveColour, haveBox;
    double direction;
    double cosine, sine;        // of direction
    double colour;
    int index;                  // palette index of colour
    // Turtle coordinates within these bounds map to the pixel (boxColumn,
    // boxRow), confirmed through the mapping itself.
    double boxLeft, boxRight, boxBottom, boxTop;
    int boxColumn, boxRow;
    // Turtle coordinates at or beyond these bounds lie a pixel or more off
    // the image. offImage: 0 not worked out yet, 1 known, 2 the view has none.
    int offImage;
    double offLeft, offRight, offBottom, offTop;
};

struct LSystemDrawContext {
    Fractal* fractal;
    int32_t maxDepth;
    double left, top, right, bottom;
    HDC dc;
    const LSystemCopy* formula;
    TurtleState turtle;
    TurtleState* stack;       // TURTLE_STACK_ROOM records
    int32_t saved;
    TurtleStepCache cache;
    // A measuring pass draws nothing and only widens the bounds of the
    // drawn lines (the turtle's coordinates).
    bool measuring;
    bool measured;
    double lowX, highX, lowY, highY;
};

// Converts the run of digits and '.' at position with "%lf" (at most 99
// characters of it; an empty run gives 0) and sets *last to the index of the
// run's last character (position - 1 when the run is empty).
double ReadLSystemNumber(const char* string, int position, int* last);

// Interprets length characters of string (numbers may run beyond). Returns
// how many characters the numbers read beyond length, or length when the
// turtle stack overflowed (the saved states are dropped).
int DrawLSystemString(LSystemDrawContext* context, const char* string, int length);
