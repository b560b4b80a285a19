// The parameter tables of the fractal types. Rows follow the blocks' fields
// without gaps; the runs that repeat per light are generated, everything
// else is listed row by row. Tables are built once, on first use.
#include "document/ParameterTables.h"
#include <deque>
#include <string>
#include <vector>
#include "foundation/List.h"
#include "document/FractalKinds.h"
#include "document/FractalType.h"

namespace {

// Wide enough to act as no limit, yet finite, so -BIG and comparisons against it work as for other
// doubles.
const double BIG = 1e300;

// Row options: group, written, animatable.
struct Use {
    // Copied as they are into the row's group, written and animatable fields, so the braces below
    // list them in that order.
    int group, written, animatable;
};
// A hidden row still has to be listed: walkers find a field by adding up the widths of the rows
// before it, and leaving one out would shift every later field.
const Use HIDDEN = {PG_HIDDEN, 0, 0};

// Collects rows in the order of the calls, which must be the order of the block's fields. Each
// adding method returns the builder, so calls chain. Finish hands out a pointer into the vector,
// so the builder has to outlive the table, and no row may be added afterwards.
class TableBuilder {
public:
    // The key and display pointers are stored, not copied: pass literals or strings held by Keep.
    // The size counts for text and blob rows only; DescriptorFieldWidth takes the width of the
    // other types from the type itself, which is why they pass 0.
    TableBuilder& Row(const Use& use, const char* key, int type, int size, double mn, double mx,
                      const char* display = nullptr, double step = 0.0, int subKind = 0)
    {
        // Zeroing leaves easing at 0 and valueNames null; no parameter of Row sets either.
        ParameterDescriptor d = {};
        d.group = use.group;
        d.displayName = display ? display : key;
        d.key = key;
        d.subKind = (int16_t)subKind;
        d.valueType = (int16_t)type;
        d.size = (int16_t)size;
        d.step = step;
        d.minimum = mn;
        d.maximum = mx;
        d.written = use.written;
        d.animatable = use.animatable;
        rows.push_back(d);
        return *this;
    }
    TableBuilder& Double(const Use& u, const char* key, double mn, double mx, const char* display = nullptr)
    {
        return Row(u, key, PT_DOUBLE, 0, mn, mx, display);
    }
    TableBuilder& Int(const Use& u, const char* key, double mn, double mx, const char* display = nullptr)
    {
        // The limits are doubles, so a bound such as 1e13 can be stored although the field itself
        // has four bytes.
        return Row(u, key, PT_INT, 0, mn, mx, display);
    }
    TableBuilder& Text(const Use& u, const char* key, int size, double mn = 0, double mx = 0, int sub = 0)
    {
        return Row(u, key, PT_TEXT, size, mn, mx, nullptr, 0.0, sub);
    }
    // The animation's easing mode (4: the logarithm is interpolated) and
    // rule (3: must be equal in every key) of the last row.
    TableBuilder& Easing(int mode)
    {
        // Works on the row added last, so it must directly follow that row in the chain, and it
        // needs at least one row to exist.
        rows.back().easing = (int16_t)mode;
        return *this;
    }
    TableBuilder& Rule(int rule)
    {
        // Replaces the subKind that Row stored, so a row takes either a rule or a variant passed
        // to Row, not both.
        rows.back().subKind = (int16_t)rule;
        return *this;
    }
    // A NodeList held inside the block.
    TableBuilder& List(const char* key = "")
    {
        // The width comes from sizeof, so the rows behind the list stay in step with the block if
        // NodeList changes its size.
        return Row(HIDDEN, key, PT_BLOB, (int)sizeof(NodeList), 0, 0);
    }
    // A run of eight rows "<prefix>N<suffix>" for N = 1..8.
    TableBuilder& Eight(const Use& u, const char* prefix, const char* suffix, int type, double mn, double mx)
    {
        // Prefix "Light" and suffix "_color" give Light1_color to Light8_color. One call covers
        // one array of eight neighbouring fields, so the block holds a property for all eight
        // lights before the next property. With size 0 passed on, only types of fixed width fit
        // here.
        for (int n = 1; n <= 8; ++n)
            Row(u, Keep(prefix + std::to_string(n) + suffix), type, 0, mn, mx);
        return *this;
    }
    const ParameterDescriptor* Finish()
    {
        // The walkers have no row count and stop at this row. A second Finish on the same builder
        // would add another end row and could move the storage already handed out.
        ParameterDescriptor end = {};
        end.valueType = PT_END;
        rows.push_back(end);
        return rows.data();
    }
    static const char* Keep(const std::string& text)
    {
        // A deque does not move its elements when one is appended, so pointers returned earlier
        // stay valid. In a vector the strings would move as it grows, and short ones, stored
        // inside the string object, would leave dangling keys.
        static std::deque<std::string> pool;
        pool.push_back(text);
        return pool.back().c_str();
    }

    std::vector<ParameterDescriptor> rows;
};

// Group, written and animatable of the six groups of view rows, and the
// limits that differ between the tables.
struct ViewUse {
    // PlainView and the constants below fill these by position, so a new or reordered member must
    // be matched in each of them.
    Use corners, topRight, stretch, rotation, inversion, colourMode;
    double inversionLimit, colourModeLimit;
};

// Adds the 18 rows that open each table built here: by DescriptorFieldWidth they cover 100 bytes,
// six BigNumber corners (24), Stretch (4), three rotation doubles (24), the inversion fields (20)
// and the colour mode fields (28). The tables differ in use and limits only, so the layout of this
// part is the same for all.
void ViewRows(TableBuilder& t, const ViewUse& v)
{
    for (const char* key : {"TopLeftR", "TopLeftI", "BottomRightR", "BottomRightI"})
        t.Row(v.corners, key, PT_BIGNUMBER, 0, -BIG, BIG);
    t.Row(v.topRight, "TopRightR", PT_BIGNUMBER, 0, -BIG, BIG);
    t.Row(v.topRight, "TopRightI", PT_BIGNUMBER, 0, -BIG, BIG);
    t.Int(v.stretch, "Stretch", 0, 1);
    t.Double(v.rotation, "RotateX", -1000, 1000);
    t.Double(v.rotation, "RotateY", -1000, 1000);
    t.Double(v.rotation, "Angle", -720, 720);
    t.Double(v.inversion, "InvRadius", -720, 720);
    t.Row(v.inversion, "InvCenterX", PT_BIGNUMBER, 0, -v.inversionLimit, v.inversionLimit);
    t.Row(v.inversion, "InvCenterY", PT_BIGNUMBER, 0, -v.inversionLimit, v.inversionLimit);
    t.Int(v.inversion, "Inversion", 0, 1);
    t.Int(v.colourMode, "ColormodeType", 0, 5);
    // The varying limit holds for speed and acceleration; the smoothing below keeps its range of 0
    // to 1.
    t.Double(v.colourMode, "ColormodeSpeed", -v.colourModeLimit, v.colourModeLimit);
    t.Double(v.colourMode, "ColormodeAccel", -v.colourModeLimit, v.colourModeLimit);
    t.Double(v.colourMode, "ColorSmoothing", 0, 1);
}

const Use GENERAL = {PG_GENERAL, 1, 1};          // written and animated
// Shown in the window, but neither written by the generic writer nor interpolated.
const Use GENERAL_FIXED = {PG_GENERAL, 0, 0};
// Interpolated by the animation, but left out by the generic writer.
const Use GENERAL_ANIMATED = {PG_GENERAL, 0, 1};

// For the types whose blocks show all view rows. The corners and inversion rows are not written by
// the generic writer; stretch, rotation and colour mode are.
ViewUse PlainView(double colourModeLimit)
{
    return {GENERAL_FIXED, GENERAL_FIXED, GENERAL, GENERAL, GENERAL_ANIMATED, {PG_COLOUR, 1, 1},
            BIG, colourModeLimit};
}

// Rotation is the one group here that is both written and animated; the corners are only shown.
const ViewUse kEscapeView = {GENERAL_FIXED, HIDDEN, HIDDEN, GENERAL, HIDDEN, HIDDEN, BIG, BIG};
// All view rows are hidden for this type and the attractor, yet they still take up their 100 bytes
// ahead of the type's own fields.
const ViewUse kQuaternionView = {HIDDEN, HIDDEN, HIDDEN, HIDDEN, HIDDEN, HIDDEN, 1e7, 1e7};
const ViewUse kAttractorView = {HIDDEN, HIDDEN, HIDDEN, HIDDEN, HIDDEN, HIDDEN, BIG, BIG};

// This and the other table functions fill a static builder, which keeps the rows alive after the
// return. Each must run once only: a second call would append all rows again behind the end row
// and might move the storage under pointers already given out. GetParameterTable sees to that with
// its own static.
const ParameterDescriptor* PlasmaTable()
{
    static TableBuilder t;
    ViewRows(t, PlainView(BIG));
    t.Double(GENERAL, "Sigma", -1e7, 1e7).Double(GENERAL, "H", -1e7, 1e7);
    t.Int(GENERAL, "Seed", -1e13, 1e13).Int(GENERAL, "Method", -1e13, 1e13);
    for (const char* key : {"Anglestep", "Octaves", "Power", "Step"})
        t.Double(GENERAL, key, -1e7, 1e7);
    t.Int(GENERAL, "Passes", -1e13, 1e13);
    return t.Finish();
}

const ParameterDescriptor* DynamicSystemTable()
{
    static TableBuilder t;
    ViewRows(t, PlainView(BIG));
    // Ten doubles in this order, 80 bytes of the block.
    for (const char* key : {"A", "B", "C", "X", "Y", "Z", "Time", "Delta", "Alpha", "Beta"})
        t.Double(GENERAL, key, -BIG, BIG);
    t.Int(GENERAL, "Drawmode", 0, 1).Int(GENERAL, "Coloring", 0, 20);
    t.Double(GENERAL, "ColMult", -1e7, 1e7).Int(GENERAL, "WrapAround", 0, 1);
    return t.Finish();
}

const ParameterDescriptor* LSystemTable()
{
    static TableBuilder t;
    ViewRows(t, PlainView(BIG));
    t.Int(GENERAL, "MaxIter", 0, 1e12).Text(GENERAL, "Formula", 64, 0, 10);
    return t.Finish();
}

const ParameterDescriptor* IFSTable()
{
    static TableBuilder t;
    // Kept off the window's pages, but still written to files and interpolated.
    const Use hiddenWritten = {PG_HIDDEN, 1, 1};
    ViewRows(t, PlainView(1e7));
    for (const char* key : {"Alpha", "Beta", "Parm1", "Parm2", "Parm3", "Parm4"})
        t.Double(GENERAL, key, -1e7, 1e7);
    t.Int(GENERAL, "MaxIter", 0, 1e12);
    t.Int(hiddenWritten, "Colormode", 0, 5).Int(hiddenWritten, "WrapAround", 0, 5);
    t.Double(GENERAL, "ColorMult", -1e7, 1e7);
    t.Text(hiddenWritten, "Formula", 64, 0, 10);
    return t.Finish();
}

// A formula slot: file, entry and found name, the two lists, the holder.
// Keys of an animation must name the same formula file and entry.
void SlotRows(TableBuilder& t, const Use& names, const char* file, const char* entry, const char* holder)
{
    // The entry key appears twice, for two separate fields of 64 bytes: the name asked for and the
    // name found. Only the first carries rule 3, so the found name may differ between keys. A
    // search by key alone cannot tell the two rows apart.
    t.Text(names, file, 64).Rule(3).Text(names, entry, 64).Rule(3).Text(names, entry, 64);
    t.List().List();
    // The holder's field is declared as text only to give it a width of four bytes; subKind -1
    // sets it apart from real text rows.
    t.Text(GENERAL_FIXED, holder, 4, 0, 0, -1);
}

const ParameterDescriptor* EscapetimeTable()
{
    static TableBuilder t;
    const Use shown = GENERAL_ANIMATED;   // nothing here goes through the generic writer
    ViewRows(t, kEscapeView);
    // The escape-time, quaternion and attractor tables all continue with this pair after the view
    // rows.
    t.Int(HIDDEN, "Delimiter", 1, 1e13).List();
    // An animation counts iterations up by a constant factor per frame.
    t.Int(shown, "MaxIter", 1, 1e13).Easing(4);
    for (const char* key : {"Passes", "Periodicity", "Eliminate"})
        t.Int(shown, key, 0, 3);
    SlotRows(t, shown, "Formula Filename", "Formula Name", "Formula");
    // The inside and outside slots are each followed by their own colouring rows, so the order
    // slot, colouring, slot, colouring must be kept.
    SlotRows(t, shown, "Formula Filename (Inside)", "Formula Name (Inside)", "Inside Coloring");
    for (const char* key : {"Density (inside)", "Accel (inside)", "Smooth (inside)", "Offset (inside)"})
        t.Double(shown, key, -BIG, BIG);
    t.Int(shown, "Mapping (inside)", -BIG, BIG).Int(shown, "Wrap around (inside)", -BIG, BIG);
    t.Row(shown, "Solid Color (inside)", PT_RGBA, 0, -1e12, 1e12).Int(shown, "Solid Opacity (inside)", -1e12, 1e12);
    SlotRows(t, shown, "Formula Filename (Outside)", "Formula Name (Outside)", "Outside Coloring");
    for (const char* key : {"Density (outside)", "Accel (outside)", "Smooth (outside)", "Offset (outside)"})
        t.Double(shown, key, -BIG, BIG);
    t.Int(shown, "Mapping (outside)", -1e7, 1e7).Int(shown, "Wrap around (outside)", -1e7, 1e7);
    t.Row(shown, "Solid Color (outside)", PT_RGBA, 0, -1e12, 1e12).Int(shown, "Solid Opacity (outside)", -1e7, 1e7);
    t.Row(shown, "Solid Color (Transformation)", PT_RGBA, 0, -1e12, 1e12);
    t.Int(shown, "Solid Opacity (Transformation)", -1e7, 1e7);
    return t.Finish();
}

// The eight lights: positions, colours, flags and strengths.
void LightRows(TableBuilder& t, double strengthLimit)
{
    // Positions have no page in the parameter window, but the animation moves the lights.
    const Use position = {PG_HIDDEN, 0, 1};
    const Use colour = {PG_COLOUR, 0, 1};
    // Positions are grouped by light: Light1_x, Light1_y, Light1_z, then Light2_x, 24 doubles in
    // all. The properties below run the other way, eight lights for each property.
    for (int n = 1; n <= 8; ++n)
        for (const char* axis : {"x", "y", "z"}) {
            // Both strings end with this pass of the loop, while the row keeps bare pointers,
            // hence the copies made by Keep.
            std::string key = "Light" + std::to_string(n) + "_" + axis;
            std::string display = "Light #" + std::to_string(n) + ": " + axis;
            t.Row(position, TableBuilder::Keep(key), PT_DOUBLE, 0, -1e7, 1e7, TableBuilder::Keep(display));
        }
    // Three bytes a colour without padding: 24 bytes for the eight lights, and 24 more for the
    // specular ones.
    t.Eight(colour, "Light", "_color", PT_RGB, 0, 255);
    t.Eight(colour, "LightSpec", "_color", PT_RGB, 0, 255);
    for (const char* flag : {"Enabled", "Shadow", "Relative"})
        t.Eight(colour, "Light", flag, PT_BYTE, 0, 1);
    // Six runs of eight doubles, 384 bytes. With the positions (192), colours (48) and flags (24)
    // the lights cover 648 bytes in 112 rows.
    for (const char* strength : {"Intensity", "Ambient", "Diffuse", "Shiny", "Specular", "Reflection"})
        t.Eight(colour, "Light", strength, PT_DOUBLE, 0, strengthLimit);
}

const ParameterDescriptor* QuaternionTable()
{
    static TableBuilder t;
    const Use value = GENERAL_ANIMATED;
    const Use written = {PG_GENERAL, 1, 1};
    const Use colour = {PG_COLOUR, 0, 1};
    const Use colourWritten = {PG_COLOUR, 1, 1};
    const Use place = {PG_HIDDEN, 0, 1};
    const Use slot = GENERAL_FIXED;
    ViewRows(t, kQuaternionView);
    t.Int(HIDDEN, "Delimiter", 1, 1e13).List();
    // Both slots use the same file and entry keys, so only their position tells the rows of one
    // from those of the other.
    SlotRows(t, slot, "Formula Filename", "Formula Name", "Formula");
    SlotRows(t, slot, "Formula Filename", "Formula Name", "Inside Coloring");
    for (const char* key : {"Density", "Accel", "Smooth", "Offset"})
        t.Double(value, key, -1e7, 1e7);
    t.Int(value, "Transfer", -1e7, 1e7, "Mapping").Int(value, "Wrap around", -1e7, 1e7);
    t.Row(value, "Solid Color", PT_RGBA, 0, -1e12, 1e12).Row(value, "Background Color", PT_RGBA, 0, -1e12, 1e12);
    t.Int(value, "Background Detect", 0, 1).Double(value, "aspectRatio", -1e7, 1e7);
    for (const char* key : {"Normal_r", "Normal_i", "Normal_j", "Normal_k", "Base_r", "Base_i", "Base_j", "Base_k",
                            "Viewpoint_x", "Viewpoint_y", "Viewpoint_z", "HighresMult", "Backtrace", "Maxjump"})
        t.Double(value, key, -1e7, 1e7);
    // Easing must come before precision is added, as it marks the last row. With the logarithm
    // interpolated, halfway from 100 to 10000 iterations lies 1000, not 5050.
    t.Int(value, "MaxIter", 1, 1e13).Easing(4).Int(value, "precision", -1e7, 1e7).Int(value, "calculationMode", -1e7, 1e7);
    t.Int(written, "insideOut", 0, 1);
    // Row is called directly here because Double has no parameter for the step.
    t.Row(value, "frontClippingPlane", PT_DOUBLE, 0, -1e7, 1e7, nullptr, 0.2);
    t.Row(value, "backClippingPlane", PT_DOUBLE, 0, -1e7, 1e7, nullptr, 0.2);
    t.Int(value, "relativeToViewpoint", 0, 1);
    t.Row(value, "Viewangle", PT_DOUBLE, 0, -1e7, 1e7, nullptr, 20);
    LightRows(t, BIG);
    t.Int(colour, "LightModel", 0, 100, "lightModel");
    // The block holds two sets of saturation and luminance, 128 bytes each, under the same keys.
    // Dropping the second run would shift every field from gamma on.
    for (int run = 0; run < 2; ++run) {
        t.Eight(colour, "Light", "Saturation", PT_DOUBLE, 0, BIG);
        t.Eight(colour, "Light", "Luminance", PT_DOUBLE, 0, BIG);
    }
    for (const char* key : {"gamma", "contrast", "roughness"})
        t.Double(written, key, -1e7, 1e7);
    t.Int(written, "POR", -1e7, 1e7);
    for (const char* key : {"Obs_x", "Obs_y", "Obs_z"})
        t.Double(value, key, -1e7, 1e7);
    for (const char* key : {"top_x", "top_y", "top_z"})
        t.Double(place, key, -1e7, 1e7);
    for (const char* key : {"shadowMapMultiplier", "shadowDepth", "fudge"})
        t.Double(written, key, -1e7, 1e7);
    t.Int(written, "softShadow", -1e7, 1e7).Int(written, "flipObject", 0, 1);
    t.Int(colourWritten, "AOEnabled", 0, 1).Int(colourWritten, "AOOnly", 0, 1);
    t.Double(colourWritten, "AORadius", -1e7, 1e7).Double(colourWritten, "AOStrength", 0, 1000);
    t.Double(colourWritten, "AOIntensity", 0, 1).Int(colourWritten, "AOSamples", 0, 1000);
    t.Double(colourWritten, "AOConeRadius", 0, 360);
    t.Int(colourWritten, "DOFEnabled", 0, 1).Int(colourWritten, "DOFAutoAdjust", 0, 1);
    for (const char* key : {"DOFAperture", "DOFFocalLength", "DOFPlaneDistance"})
        t.Double(colourWritten, key, -1e7, 1e7);
    t.Int(colourWritten, "FogEnabled", 0, 1).Int(colourWritten, "FogAutoAdjust", 0, 1);
    for (const char* key : {"FogRed", "FogGreen", "FogBlue"})
        t.Row(colourWritten, key, PT_BYTE, 0, 0, 255);
    // Accounts for the fourth byte after the three fog colours; without it FogFront and all later
    // fields would be read one byte too early.
    t.Row(colour, "Dummy", PT_BYTE, 0, 0, 255);
    t.Double(colourWritten, "FogFront", -1e7, 1e7).Double(colourWritten, "FogBack", -1e7, 1e7);
    t.Double(colourWritten, "FogDensity", -1e7, 1e7, "Fig: Density");
    for (const char* key : {"FogLinear", "FogSquare", "FogExp"})
        t.Double(colourWritten, key, -1e7, 1e7);
    return t.Finish();
}

const ParameterDescriptor* AttractorTable()
{
    static TableBuilder t;
    const Use value = GENERAL_ANIMATED;
    const Use place = {PG_HIDDEN, 0, 1};
    const Use fixedPlace = HIDDEN;
    ViewRows(t, kAttractorView);
    t.Int(HIDDEN, "Delimiter", 1, 1e13).List();
    t.Double(place, "Randomness", 0, 100);
    SlotRows(t, GENERAL_FIXED, "Formula Filename", "Formula Name", "Inside Coloring");
    for (const char* key : {"Density", "Accel", "Smooth", "Offset"})
        t.Double(value, key, -1e7, 1e7);
    t.Int(value, "Transfer", -1e7, 1e7, "Mapping").Int(value, "Wrap around", -1e7, 1e7);
    t.Row(value, "Solid Color", PT_RGBA, 0, -1e12, 1e12).Row(value, "Background Color", PT_RGBA, 0, -1e12, 1e12);
    t.Double(value, "Maxiter", 0, BIG);
    LightRows(t, 100);
    // Hidden, but both written and animated, unlike HIDDEN.
    t.Int({PG_HIDDEN, 1, 1}, "POR", 0, 100);
    t.Int(value, "PreviewPixels", 1, 1e13);
    t.Row(value, "followObject", PT_BYTE, 0, 0, 1, nullptr, 0.0, 1);
    // Three filler bytes that complete the four begun by followObject. They share one key, and are
    // neither written nor animated.
    for (int i = 0; i < 3; ++i)
        t.Row(HIDDEN, "__dummy", PT_BYTE, 0, 0, 255, nullptr, 0.0, 1);
    for (const char* key : {"Gamma", "Contrast", "Brightness"})
        t.Double(value, key, -1e7, 1e7);
    t.Double(value, "WhiteLevel", -1e7, 1e7, "White Level");
    // TaskLayoutOf takes this plus one as the scale of the buffers in both directions: at 10, an
    // image of 800 x 600 needs 11 * 801 + 40 = 8851 columns and 11 * 600 + 40 = 6640 rows, so
    // raising the limit raises the memory an opening may need.
    t.Int(value, "Oversample", 0, 10);
    t.Double(value, "FilterRadius", 0, 5, "Filter Radius").Double(value, "weightThreshold", -1e7, 1e7);
    t.Int(value, "weightRadius", 0, 100).Int(value, "RenderMode", 0, 10, "Render Mode");
    t.Double(value, "Roughness", -1e7, 1e7);
    // Neither animated nor written, whereas the top vector below is interpolated.
    for (const char* key : {"Obs_x", "Obs_y", "Obs_z"})
        t.Double(fixedPlace, key, -1e7, 1e7);
    for (const char* key : {"top_x", "top_y", "top_z"})
        t.Double(place, key, -1e7, 1e7);
    for (const char* key : {"Viewpoint_x", "Viewpoint_y", "Viewpoint_z", "FieldOfView"})
        t.Double(value, key, -1e7, 1e7);
    t.Double(value, "opacity", -1e7, 1e7, "Opacity");
    return t.Finish();
}

// A lone end row, so that walkers count no rows and zero bytes without a special case.
const ParameterDescriptor* EmptyTable()
{
    static const ParameterDescriptor end[1] = {{0, nullptr, nullptr, 0, PT_END, 0, 0, 0, 0, 0, 0, 0, nullptr}};
    return end;
}

}  // namespace

// Returns a shared table that lives as long as the program; callers must not free it. A type that
// is not in FRACTAL_KINDS gets the empty table rather than null.
const ParameterDescriptor* GetParameterTable(int type)
{
    // Each type's table is built once, at its first use.
#define KIND_TABLE(code, name, defaultName, storedName, Block, help, table, subKind, capabilities) \
    if (type == code) {                                                       \
        static const ParameterDescriptor* t = table();                        \
        return t;                                                             \
    }
    // Expands to one if block per kind, each with its own static pointer, so only the table of the
    // type asked for is built. Two kinds must not name the same building function: each pointer
    // would run it once, and the second run would append to the finished table.
    FRACTAL_KINDS(KIND_TABLE)
#undef KIND_TABLE
    return EmptyTable();
}
