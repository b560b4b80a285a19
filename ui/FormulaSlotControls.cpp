// The widgets of a formula row. They are made hidden above the page (y -50)
// in the label column's x and the grid engine moves them into place; a
// hint of the formula replaces every default tooltip but the complex pick
// button's, which always says what the button does.
#include "ui/FormulaSlotControls.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "compiler/EnumValues.h"
#include "compiler/FormulaSymbol.h"
#include "compiler/Predefined.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/GridLayout.h"
#include "ui/PanelBuilder.h"
#include "ui/PopupHolders.h"
#include "ui/Toolkit.h"
#include "ui/controls/BitmapButton.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/SectionHeader.h"
#include "ui/controls/TextField.h"
#include "ui/controls/UiImage.h"
#include "ui/widgets/ColorSelector.h"

// Builds, shows and deletes the widgets of one parameter row. CreateControls chooses the widgets
// by kind, and for header rows by rowId, fills them from values, caption and listText, and stores
// them in controls, hidden and tied to their entries in boundRows. A widget's place in that array
// also gives its id, firstId plus the index, so IdCount has to agree with what CreateControls
// makes. The row owns its widgets, hint and list text; DeleteFormulaRow releases them after
// telling the colour popup to let go of the widget.
const char* const kPickButtonTip = "Click to select a complex value from any fractal image";

namespace {

enum { PICK_BUTTON_BITMAP = 28008, HIDDEN_Y = -50, LIST_HEIGHT = 350, FIELD_WIDTH = 100 };
// The interface pictures of the rows' buttons.
enum {
    IMAGE_TEXTURE_SELECT = 6012,
    IMAGE_HELP = 6017,
    IMAGE_SELECT_FORMULA = 6018,
    IMAGE_CLEAR_FORMULA = 6019,
    IMAGE_MOVE_UP = 6035,
    IMAGE_MOVE_DOWN = 6036,
};

// Indexed by component: a complex row uses the first two, a quaternion row all four.
const char* const kComplexTips[] = {"Click to specify the real part of the complex number",
                                    "Click to specify the imaginary part of the complex number",
                                    "Click to specify the j part of the complex number",
                                    "Click to specify the k part of the complex number"};
const char* const kVectorTips[] = {"Click to specify the x part of the vector", "Click to specify the y part of the vector",
                                   "Click to specify the z part of the vector"};

// The enumerator names of a packed list, in order (the caller frees the
// array, not the names, which point into the list).
int EnumNames(const char* list, int size, const char** names, int most)
{
    int count = 0;
    int length = EnumListLength(list, size);
    // A missing or empty list gives no names, so the combo box made from it stays empty.
    if (list == nullptr || length <= 0)
        return 0;
    const char* p = list;
    while (count < most) {
        int32_t index;
        // Names of differing length leave the next index at any address, so it is copied out
        // instead of read through an int pointer.
        memcpy(&index, p, 4);
        // A negative index marks the end of the list.
        if (index < 0)
            break;
        names[count++] = p + 4;
        // Steps over the index, the name and its terminating zero: a name of three characters
        // moves p by 4 + 3 + 1 = 8 bytes.
        p += 4 + strlen(p + 4) + 1;
    }
    return count;
}

}  // namespace

// Must cover the highest id CreateControls hands out: a complex row takes 3, for its two number
// fields and the pick button, and the button row takes 4, because its text field uses up a place
// although it is given no id.
int FormulaSlotControls::IdCount() const
{
    if (kind == FORMULA_ROW_LIST)
        return rowId == FORMULA_ROW_NAME ? 1 : rowId == FORMULA_ROW_BUTTONS ? 4 : 5;
    switch (kind) {
    case DT_COMPLEX: return 3;
    case DT_QUATERNION: return 4;
    case DT_VECTOR: return 3;
    case DT_ARRAY:
    case DT_PREDEFINED_ARRAY:
    case DT_SEPARATOR: return 2;
    default: return 1;
    }
}

// Counts lines, not widgets: a complex row's pick button and an array row's image button add none,
// so those rows take 2 and 1.
int FormulaSlotControls::LineCount() const
{
    return kind == DT_COMPLEX ? 2 : kind == DT_QUATERNION ? 4 : kind == DT_VECTOR ? 3 : 1;
}

// The old copy is freed before the new one is made, so text must not point into the row's own
// hint. Widgets already made keep their tooltips, since CreateControls reads the hint just once.
void FormulaSlotControls::SetHint(const char* text)
{
    free(hint);
    hint = text != nullptr ? _strdup(text) : nullptr;
}

// Meant to run once for a row: the pointers in controls are overwritten without deleting what they
// held. The lambdas share count, so the order of their calls fixes both the ids and the places in
// controls.
void FormulaSlotControls::CreateControls()
{
    const GridUnits units = CurrentGridUnits();
    // Sizes follow the font, with fractions cut off: a character height of 13 gives 19.
    const int h = (int)(1.5f * units.charHeight);
    const int x = (int)(16 * units.charWidth) + 10;
    const int y = HIDDEN_Y;
    PControl* made[FORMULA_ROW_CONTROLS] = {};
    int count = 0;
    // An empty hint counts as none, so the default tooltips stay.
    const char* tip = hint != nullptr && hint[0] != 0 ? hint : nullptr;
    auto field = [&](const char* label, int kindOfNumber, int decimals, const char* defaultTip) {
        PNumberEdit* edit = new PNumberEdit(owner, parent, label, firstId + count, 0, x, y, FIELD_WIDTH, h, minimum,
                                            maximum, kindOfNumber, decimals);
        // count serves as the component index here, which holds because the number fields are the
        // first controls of their rows.
        edit->SetValue(values[count]);
        edit->SetToolTip(tip != nullptr ? tip : defaultTip);
        made[count++] = edit;
    };
    auto imageButton = [&](int image, int w, const char* defaultTip) {
        PImageButton* button = new PImageButton(owner, parent, firstId + count, image, x, y, w, 22, 0,
                                                IMAGE_CENTRE_X | IMAGE_CENTRE_Y);
        button->SetToolTip(defaultTip);
        made[count++] = button;
    };
    auto combo = [&](const char* const* items, int itemCount, const char* defaultTip) {
        PComboBox* box = new PComboBox(owner, parent, caption, firstId + count, x, y, FIELD_WIDTH, LIST_HEIGHT,
                                       CBS_DROPDOWNLIST);
        for (int i = 0; i < itemCount; i++)
            box->AddString(items[i]);
        // Rounds to the nearest entry, so 2.9999 selects 3. The value is a position in the list;
        // the indices stored in an enumerator list play no part.
        box->SetCurSel((int)(values[0] + 0.5));
        box->SetToolTip(tip != nullptr ? tip : defaultTip);
        made[count++] = box;
    };
    auto checkBox = [&](const char* text, bool checked, const char* defaultTip) {
        PCheckBox* box = new PCheckBox(owner, parent, text, firstId + count, x, y, FIELD_WIDTH, h, 0);
        box->SetCheck(checked);
        // Without a default tip the box gets no tooltip at all, even when the row has a hint.
        if (defaultTip != nullptr)
            box->SetToolTip(tip != nullptr ? tip : defaultTip);
        made[count++] = box;
    };
    auto sectionHeader = [&](int left, int w) {
        PSectionHeader* header = new PSectionHeader(owner, parent, caption, firstId + count, left, y, w, h, 1);
        bool expanded = values[0] != 0;
        header->SetExpanded(expanded);
        made[count++] = header;
    };

    if (kind == FORMULA_ROW_LIST) {
        if (rowId == FORMULA_ROW_NAME) {
            sectionHeader(3, 100);
        } else if (rowId == FORMULA_ROW_BUTTONS) {
            PTextField* text = new PTextField(owner, parent, nullptr, x, y, FIELD_WIDTH, h, TEXT_LEFT, 0, WS_EX_CLIENTEDGE);
            text->SetText(caption);
            // Counted although it got no id, so the buttons after it start at firstId + 1.
            made[count++] = text;
            imageButton(IMAGE_SELECT_FORMULA, 38, "Change the current formula");
            imageButton(IMAGE_CLEAR_FORMULA, 22, "Remove this formula");
            imageButton(IMAGE_HELP, 22, "Help");
        } else {
            imageButton(IMAGE_SELECT_FORMULA, 22, "Add another formula after this formula");
            imageButton(IMAGE_MOVE_UP, 22, "Move the formula up");
            imageButton(IMAGE_MOVE_DOWN, 22, "Move the formula down");
            // The two boxes are controls 3 and 4 of the row but show values 0 and 1, so a
            // control's index is not its value's index here.
            checkBox("Final", values[0] != 0, nullptr);
            checkBox("Hide", values[1] != 0, nullptr);
        }
    } else {
        switch (kind) {
        case DT_COMPLEX: {
            field(caption, NK_REAL, -15, kComplexTips[0]);
            field(nullptr, NK_REAL, -15, kComplexTips[1]);
            // An automatic check box that looks like a push button: it stays down after a click
            // until it is clicked again.
            PBitmapButton* pick = new PBitmapButton(owner, parent, firstId + count, PICK_BUTTON_BITMAP, x, y, 20, 20,
                                                    BS_AUTOCHECKBOX | BS_PUSHLIKE, false);
            pick->SetToolTip(kPickButtonTip);
            made[count++] = pick;
            break;
        }
        case DT_REAL:
            field(caption, NK_REAL, -15, "Click to specify the number");
            break;
        case DT_INT:
            if (listText != nullptr) {
                // The names point into listText, and names beyond the 256th are left out.
                const char* names[256];
                int n = EnumNames(listText, listTextSize, names, 256);
                combo(names, n, "Select an option from the drop down list");
            } else {
                field(caption, NK_INTEGER, -1, "Click to specify the number");
            }
            break;
        case DT_BOOL:
            checkBox(caption, values[0] != 0, "Check or uncheck this option");
            break;
        case DT_QUATERNION:
            field(caption, NK_REAL, -15, kComplexTips[0]);
            for (int i = 1; i < 4; i++)
                field(nullptr, NK_REAL, -15, kComplexTips[i]);
            break;
        case DT_ARRAY:
        case DT_PREDEFINED_ARRAY: {
            PTextField* text = new PTextField(owner, parent, caption, x, y, FIELD_WIDTH, h, TEXT_LEFT, 0, WS_EX_CLIENTEDGE);
            // For these kinds listText holds plain text, the image name, not the packed list an
            // integer row keeps there.
            text->SetText(listText != nullptr ? listText : "");
            if (tip != nullptr)
                text->SetToolTip(tip);
            made[count++] = text;
            // The width follows the row height up to 24: a height of 19 gives 19, a height of 30
            // gives 24.
            imageButton(IMAGE_TEXTURE_SELECT, h < 24 ? h : 24, tip != nullptr ? tip : "Click to select another image map.");
            break;
        }
        case DT_COLOR: {
            PColorSelector* swatch = new PColorSelector(owner, parent, caption, firstId + count, x, y, FIELD_WIDTH, h,
                                                        COLOR_SELECTOR_LABEL);
            swatch->SetColor(values[0], values[1], values[2]);
            swatch->SetToolTip(tip != nullptr ? tip : "Click to adjust the color");
            made[count++] = swatch;
            break;
        }
        case DT_SEPARATOR:
            sectionHeader(x, 200);
            break;
        case DT_VECTOR:
            field(caption, NK_REAL, -15, kVectorTips[0]);
            field(nullptr, NK_REAL, -15, kVectorTips[1]);
            field(nullptr, NK_REAL, -15, kVectorTips[2]);
            break;
        case FORMULA_ROW_FUNCTION:
            // The number must not exceed the entries of the table, as combo reads that many; the
            // same goes for the merge modes below.
            combo(g_MathFunctionChoices, 33, "Select a function to use in the formula");
            break;
        case FORMULA_ROW_MERGE_FUNCTION:
            combo(g_MergeModeChoices, 19, "Select a function to use in the formula");
            break;
        // An unknown kind makes no widgets, and the loop below then has nothing to do.
        default:
            break;
        }
    }
    for (int i = 0; i < count; i++) {
        controls[i] = made[i];
        if (made[i] == nullptr)
            continue;
        // Hidden until the row is placed, whether or not it has bound rows.
        made[i]->Show(0);
        if (boundRows == nullptr)
            continue;
        // A plain pointer into the shared array, which therefore needs an entry for each control
        // made and has to outlive the widgets.
        made[i]->row = boundRows.get() + i;
        // A section header's click comes from its fold button.
        if (made[i]->typeId == CT_SECTIONHEADER && static_cast<PSectionHeader*>(made[i])->button != nullptr)
            static_cast<PSectionHeader*>(made[i])->button->row = made[i]->row;
        // A chooser left open on this row's colour while the row was made
        // again reports to the new swatch.
        g_ColorChoosePopup.TakeSwatch(made[i]);
    }
}

// Does not unlink the row: a neighbour's next, or the list's head, still points to it, so the
// caller has to deal with that.
void DeleteFormulaRow(FormulaSlotControls* row)
{
    if (row == nullptr)
        return;
    // Goes through all eight places, so unused ones must be null. The popup forgets the widget
    // before it is deleted and would otherwise keep a dangling pointer.
    for (PControl*& control : row->controls) {
        g_ColorChoosePopup.ForgetSwatch(control);
        delete control;
        control = nullptr;
    }
    free(row->hint);
    free(row->listText);
    // Comes last because it drops the row's share of boundRows, to which the widgets pointed until
    // they were deleted.
    delete row;
}

void DeleteFormulaRows(FormulaSlotControls** first)
{
    // The caller's head is cleared before the first deletion, so code that looks at the list
    // meanwhile finds it empty instead of half deleted.
    FormulaSlotControls* row = *first;
    *first = nullptr;
    while (row != nullptr) {
        // Read first, since the row is gone after the next call.
        FormulaSlotControls* next = row->next;
        DeleteFormulaRow(row);
        row = next;
    }
}

// The type check has to precede the cast; null or another kind of control is ignored. Just the
// swatch changes, not the row's stored values.
void ShowFormulaColour(PControl* swatch, const double rgb[3])
{
    if (swatch == nullptr || swatch->typeId != CT_COLORSELECTOR)
        return;
    static_cast<PColorSelector*>(swatch)->SetColor(rgb[0], rgb[1], rgb[2]);
}
