// The binder: each conversion stores the reported value (and refuses what
// its field cannot take), a bound fractal field is recorded under its label
// with its commit, a hook takes over where the row names one, and every
// BIND line of the tables finds its row. Catches a choice stored as its
// item's index where the item's number is meant, a typed text that does not
// parse overwriting the field, a byte switch stored as 5, a name overrunning
// its field, a radio button storing its state instead of its choice, and a
// BIND line naming a row its table does not have.
#include <stdint.h>

#include <string>

#include "document/EscapetimeParameters.h"
#include "document/TypeParameters.h"
#include "foundation/bignum/BigNumber.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/OtherWindowLayouts.h"

namespace {

int32_t g_whole = -1;
double g_real = -1;
uint8_t g_byte = 0;
BigNumber g_decimal;
struct {
    char text[64];
    char after[8] = {'x'};
} g_name;
uint8_t g_rgb[3];

EntryValue Number(double n)
{
    EntryValue v;
    v.source = REPORTED_NUMBER;
    v.number = n;
    return v;
}

EntryValue Text(const char* text)
{
    EntryValue v;
    v.source = REPORTED_TEXT;
    v.text = text;
    return v;
}

// A choice reports its index and its item's text.
EntryValue Chosen(int index, const char* item)
{
    EntryValue v = Number(index);
    v.source = REPORTED_CHOICE;
    v.text = item;
    return v;
}

ControlBinding Setting(int kind, void* (*field)(Fractal*))
{
    return ControlBinding{kind, field, NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING};
}

TEST(ControlBinding, EachConversionStoresWhatItsFieldTakes)
{
    auto whole = SETTING(g_whole);
    auto real = SETTING(g_real);
    struct Case {
        int kind;
        EntryValue value;
        double expected;  // what the field holds afterwards (starting from -1)
    } const cases[] = {
        {BV_INT, Number(12.9), 12},
        {BV_INT, Number(1e12), 2147483647.0},
        {BV_INT, Text("7"), 7},
        {BV_INT, Text("seven"), -1},
        {BV_CHOICE, Chosen(2, "0.2"), 2},
        {BV_CHOICE_FROM_1, Chosen(2, "3"), 3},
        {BV_DOUBLE, Number(0.25), 0.25},
        {BV_TYPED_NUMBER, Chosen(3, "0.5"), 0.5},
        {BV_TYPED_NUMBER, Text("12.5"), 12.5},
        {BV_TYPED_NUMBER, Text("abc"), -1},
        // A list's item is read for its number, not taken as its index.
        {BV_LISTED_INT, Chosen(0, "2x"), 2},
        {BV_LISTED_INT, Chosen(3, "500"), 500},
        {BV_LISTED_INT, Text("1280"), 1280},
        {BV_LISTED_INT, Text("wide"), -1},
    };
    for (const Case& c : cases) {
        g_whole = -1;
        g_real = -1;
        const bool isReal = c.kind == BV_DOUBLE || c.kind == BV_TYPED_NUMBER;
        EditBinding(nullptr, Setting(c.kind, isReal ? +real : +whole), c.value, 1, 0);
        EXPECT_EQ(c.expected, isReal ? g_real : (double)g_whole) << c.kind << " " << c.value.number;
    }
    EditBinding(nullptr, Setting(BV_BYTE_CHECK, SETTING(g_byte)), Number(5), 1, 0);
    EXPECT_EQ(1, g_byte);
    EditBinding(nullptr, Setting(BV_DECIMAL, SETTING(g_decimal)), Text("-1.25"), 1, 0);
    EXPECT_EQ(-1.25, g_decimal.ToDouble());
    // A name is cut to 63 characters, never written past its 64 bytes; a
    // swatch's colour comes from the colour chooser, never from a reported
    // number.
    const std::string longName(100, 'n');
    EditBinding(nullptr, Setting(BV_NAME, [](Fractal*) -> void* { return g_name.text; }), Text(longName.c_str()), 1,
                0);
    EXPECT_EQ(std::string(63, 'n'), std::string(g_name.text));
    EXPECT_EQ('x', g_name.after[0]);
    EditBinding(nullptr, Setting(BV_SWATCH, SETTING(g_rgb)), Number(255), 1, 0);
    EXPECT_EQ(0, g_rgb[0] | g_rgb[1] | g_rgb[2]);
    EntryValue chosen;
    chosen.source = REPORTED_COLOUR;
    const double rgb[3] = {1.5, 254.4, 512};
    chosen.rgba = rgb;
    EditBinding(nullptr, Setting(BV_SWATCH, SETTING(g_rgb)), chosen, 1, 0);
    EXPECT_EQ(2, g_rgb[0]);
    EXPECT_EQ(254, g_rgb[1]);
    EXPECT_EQ(255, g_rgb[2]);
    // A radio button stores the choice it stands for, whatever it reports.
    ControlBinding radio = Setting(BV_RADIO, SETTING(g_whole));
    radio.choice = 3;
    g_whole = -1;
    EditBinding(nullptr, radio, Number(1), 1, 0);
    EXPECT_EQ(3, g_whole);
}

class BoundFields : public EditingFixture {};

const char kMaxIter[] = "Max Iterations";

TEST_F(BoundFields, AFractalFieldIsRecordedUnderItsLabelWithItsCommit)
{
    const ControlBinding maxIter = {BV_INT, TYPE_FIELD(EscapetimeParameters, MaxIter), kMaxIter,
                                    EC_RECORD_THEN_RECALCULATE, 0, NO_HOOK, NO_SETTING};
    Fractal* f = Make(FT_ESCAPETIME);
    EditBinding(f, maxIter, Number(321), 1, 0);
    EXPECT_EQ(321, TypeParameters<EscapetimeParameters>(f)->MaxIter);
    EXPECT_EQ(kMaxIter, LastUndo(f));
    EXPECT_TRUE(Sent(f, FTC_RECALCULATE));

    // A fractal of another type has no such field: nothing is stored,
    // recorded or sent.
    Fractal* plasma = Make(FT_PLASMA);
    const int steps = plasma->undoSteps.Count();
    EditBinding(plasma, maxIter, Number(5), 1, 0);
    EXPECT_EQ(steps, plasma->undoSteps.Count());
    EXPECT_FALSE(Sent(plasma, FTC_RECALCULATE));
}

std::string g_hooked;

TEST_F(BoundFields, AHookTakesTheEditAndTheShowOverFromThePlainOnes)
{
    static const BindingHook hook = {
        "Recorder",
        [](Fractal*, const ControlBinding& b, const EntryValue& v, int, int) {
            g_hooked = std::string(b.label) + " " + std::to_string((int)v.number);
        },
        [](Fractal*, const ControlBinding&, PControl* control) { control->SetText("from the hook"); },
    };
    const ControlBinding hooked = {BV_INT, SETTING(g_whole), "Hooked", EC_STORE_ONLY, 0, &hook, NO_SETTING};
    g_whole = -1;
    g_hooked.clear();
    EditBinding(nullptr, hooked, Number(9), 1, 0);
    EXPECT_EQ("Hooked 9", g_hooked);
    EXPECT_EQ(-1, g_whole) << "the hook stores, not the plain conversion";
    PNumberEdit* field = Field(4711, "0");
    ShowBinding(nullptr, hooked, field);
    char text[TEXT_BUFFER_SIZE];
    field->GetText(text);
    EXPECT_STREQ("from the hook", text);

    // Without a hook, the field's value is shown.
    g_whole = 42;
    ShowBinding(nullptr, Setting(BV_INT, SETTING(g_whole)), field);
    EXPECT_EQ(42, field->GetValue());
}

TEST_F(BoundFields, AListedNumberSelectsTheItemThatReadsItOrIsTyped)
{
    PComboBox* box = Combo(4712, "");
    for (const char* item : {"2x", "3x", "640", "800"})
        box->AddString(item);
    const ControlBinding listed = Setting(BV_LISTED_INT, SETTING(g_whole));
    g_whole = 3;
    ShowBinding(nullptr, listed, box);
    EXPECT_EQ(1, box->GetCurSel());
    g_whole = 800;
    ShowBinding(nullptr, listed, box);
    EXPECT_EQ(3, box->GetCurSel());
    // A number no item reads is typed into the box.
    g_whole = 1000;
    ShowBinding(nullptr, listed, box);
    EXPECT_EQ(-1, box->GetCurSel());
    char text[TEXT_BUFFER_SIZE];
    box->GetText(text);
    EXPECT_STREQ("1000", text);
}

TEST(BindingLists, EveryBindLineFindsItsRow)
{
    StartToolkitOnce();
    ASSERT_TRUE(BuildWindowLayouts());
    EXPECT_EQ(0, LinkControlBindings());
    // The Size window's scroll-bar switch is bound on both pages, and the
    // Apply buttons are presses.
    for (const ControlDescriptor* table : {SizeFractalTable, SizeWorkAreaTable}) {
        int switches = 0;
        for (const ControlDescriptor* row = table; row->type != 0; row++) {
            if (row->type == CT_BUTTON) {
                ASSERT_NE(nullptr, row->binding) << row->id;
                EXPECT_EQ(BV_PRESS, row->binding->value) << row->id;
            }
            if (row->binding != nullptr && row->binding->label != nullptr)
                switches += std::string(row->binding->label) == "Size changed";
        }
        EXPECT_EQ(1, switches);
    }
}

}  // namespace
