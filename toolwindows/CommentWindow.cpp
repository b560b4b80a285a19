// The Comments window shows the base fractal's expanded comment, its
// template and its credits (author and date), one page at a time; its two
// buttons put the default template in place and start the credits anew.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalThreads.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "foundation/Buffers.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/FrameWindow.h"
#include "ui/widgets/ListView.h"
#include "ui/widgets/RichEdit.h"

// Keeps the three pages of the window in step with the base fractal: a fractal passed in is first
// resolved to its base, then the page chosen by g_CommentTab is filled from that base's buffers or
// credit list. Edits travel the other way: the rich edit's modified mark tells whether the
// template page holds unsaved typing, the commit hands that text to the control binder, and
// TakeCommentTemplate stores a text and clears the mark. Every store of a template is followed by
// ExpandCommentTemplate, so the comment is expanded from the new text.
int g_CommentTab = 0;

namespace {

Fractal* BaseOf(Fractal* fractal)
{
    return fractal != nullptr ? GetBaseFractal(fractal) : nullptr;
}

// A missing buffer and one without data both read as an empty text, so callers never pass null on
// to a control.
const char* BufferText(const GrowBuffer* buffer)
{
    return buffer != nullptr && buffer->GetData() != nullptr ? static_cast<const char*>(buffer->GetData()) : "";
}

// The rich edit with the text; its modified mark is cleared, as the text
// is the fractal's and not a user's edit.
void ShowRichText(PControl* control, const char* text)
{
    // The type is checked before the cast, and a null control is simply skipped.
    if (control == nullptr || control->typeId != CT_RICHEDIT)
        return;
    PRichEdit* edit = static_cast<PRichEdit*>(control);
    edit->SetText(text, edit->fontSize);
    SendMessageA(edit->hwnd, EM_SETMODIFY, FALSE, 0);
}

void FillCredits(Fractal* base)
{
    PControl* control = g_CommentCredits.credits;
    if (control == nullptr || control->typeId != CT_LISTVIEW)
        return;
    PListView* list = static_cast<PListView*>(control);
    // Emptied first, so that showing the page again does not list the credits twice.
    list->DeleteAllRows();
    for (ListNode* n = base->credits.GetHead(); n != nullptr; n = n->next) {
        const CreditEntry* credit = static_cast<const CreditEntry*>(n);
        char date[64];
        CreditDateText(credit->year, credit->month, credit->day, credit->hour, credit->minute, date, sizeof date);
        const char* row[3] = {credit->author != nullptr ? credit->author : "", date, nullptr};
        list->AddRow(row);
    }
}

}  // namespace

void ShowCommentText(Fractal* fractal)
{
    Fractal* base = BaseOf(fractal);
    if (base != nullptr)
        ShowRichText(g_CommentText.text, BufferText(base->commentText));
}

// Page 0 is the comment, 1 the template and 2 the credits; any other n changes nothing.
void ShowCommentTab(Fractal* fractal, int n)
{
    if (n < 0 || n > 2)
        return;
    // Remembered before the fractal is looked at, so the chosen page is kept even when there is no
    // fractal to fill it from.
    g_CommentTab = n;
    ShowTabIn(g_CommentMain.tab, n);
    Fractal* base = BaseOf(fractal);
    if (base == nullptr)
        return;
    if (n == 0)
        ShowCommentText(base);
    else if (n == 1)
        ShowRichText(g_CommentTemplate.templateText, BufferText(base->commentTemplate));
    else
        FillCredits(base);
}

void RefreshCommentWindow(Fractal* fractal)
{
    if (!IsToolWindowOpen(WID_COMMENT) || fractal == nullptr)
        return;
    ShowCommentTab(fractal, g_CommentTab);
    BaseOf(fractal)->ExpandCommentTemplate();
}

// True only while the template's rich edit exists and carries the modified mark. Texts put there
// by ShowRichText clear the mark, so they do not count as edits.
bool CommentTemplateEdited()
{
    PControl* control = g_CommentTemplate.templateText;
    return control != nullptr && control->typeId == CT_RICHEDIT && control->hwnd != nullptr &&
           SendMessageA(control->hwnd, EM_GETMODIFY, 0, 0) != 0;
}

void CommitEditedCommentTemplate()
{
    if (!CommentTemplateEdited())
        return;
    // The page's text goes to the binder as the edit would report it.
    PControl* control = g_CommentTemplate.templateText;
    char* text = control->GetTextCopy();
    EntryValue value;
    value.source = REPORTED_TEXT;
    // EntryValue points into the copy, which therefore must live until EditBoundControl has
    // returned.
    value.text = text != nullptr ? text : "";
    EditBoundControl(control, value, 1, 0);
    free(text);
}

// Both fractal and text must be non-null here.
void TakeCommentTemplate(Fractal* fractal, const char* text, const char* label)
{
    Fractal* base = BaseOf(fractal);
    // The control gives its lines with CR LF; the template keeps LF.
    std::string lines;
    for (const char* in = text; *in; ++in)
        if (*in != '\r')
            lines += *in;
    // Counts the closing zero: "a", CR, LF, "b" becomes the three characters "a", LF, "b" and a
    // length of 4, and c_str() supplies the zero that memcpy takes along.
    const int length = (int)lines.size() + 1;
    if (base->commentTemplate == nullptr)
        base->commentTemplate = new GrowBuffer(length);
    base->commentTemplate->Reset(length);
    memcpy(base->commentTemplate->GetData(), lines.c_str(), length);
    // The page now shows the fractal's own text: the next tab switch has
    // nothing left to take.
    PControl* control = g_CommentTemplate.templateText;
    if (control != nullptr && control->hwnd != nullptr)
        SendMessageA(control->hwnd, EM_SETMODIFY, FALSE, 0);
    base->ExpandCommentTemplate();
    AddUndoStep(base, label);
}

// True means the id belongs to this window, even if no fractal was there to act on; false leaves
// the id to other handlers.
bool HandleCommentButton(int id)
{
    if (id != CommentTemplateControls::insertTemplateId && id != CommentCreditsControls::resetCreditsId)
        return false;
    Fractal* current = CurrentFractal();
    Fractal* base = BaseOf(current);
    if (base == nullptr)
        return true;
    if (id == CommentTemplateControls::insertTemplateId) {
        // The built-in template is used only when no default buffer exists; a default buffer that
        // holds no data gives an empty template.
        const char* text = g_DefaultComment != nullptr ? BufferText(g_DefaultComment) : kBuiltinCommentTemplate;
        const int length = (int)strlen(text) + 1;
        if (base->commentTemplate == nullptr)
            base->commentTemplate = new GrowBuffer(length);
        base->commentTemplate->Reset(length);
        memcpy(base->commentTemplate->GetData(), text, length);
        // Shown through ShowRichText, so the inserted text is not taken for an edit of the user's.
        ShowRichText(g_CommentTemplate.templateText, text);
        base->ExpandCommentTemplate();
        return true;
    }
    // The old credits go first, leaving exactly one entry: the current author with the local time
    // of the click.
    base->credits.DeleteAllNodes();
    SYSTEMTIME now;
    GetLocalTime(&now);
    base->credits.Append(new CreditEntry(g_AuthorName, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute));
    RefreshCommentWindow(current);
    return true;
}
