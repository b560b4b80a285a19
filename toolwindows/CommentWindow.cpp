// The Comments window of a fractal (of a layer: of its layered fractal):
// the comment its template makes, the template, and the credits with the
// date of each change.
#include <windows.h>
#include <commctrl.h>

#include "document/Fractal.h"
#include "foundation/Buffers.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/widgets/ListView.h"
#include "ui/widgets/RichEdit.h"

namespace {

enum { COMMENT_TAB = 731, COMMENT_TEXT = 732, COMMENT_TEMPLATE = 733 };

int g_CommentTab = 0;

Fractal* BaseOf(Fractal* fractal)
{
    return fractal != nullptr && fractal->baseFractal != nullptr ? fractal->baseFractal : fractal;
}

const char* TextOf(const GrowBuffer* buffer)
{
    return buffer != nullptr && buffer->GetData() != nullptr ? static_cast<const char*>(buffer->GetData()) : "";
}

void ShowRichText(int id, const char* text)
{
    PControl* c = FindToolControl(id);
    if (c != nullptr && c->typeId == CT_RICHEDIT) {
        PRichEdit* edit = static_cast<PRichEdit*>(c);
        edit->SetText(text, edit->fontSize);
    }
}

void ShowCredits(Fractal* base)
{
    PControl* c = FindControlOfType(WID_COMMENT, CT_LISTVIEW);
    if (c == nullptr)
        return;
    PListView* list = static_cast<PListView*>(c);
    list->DeleteAllRows();
    for (ListNode* n = base->credits.GetHead(); n != nullptr; n = n->next) {
        const CreditEntry* credit = static_cast<const CreditEntry*>(n);
        char date[80];
        CreditDateText(credit->year, credit->month, credit->day, credit->hour, credit->minute, date, sizeof date);
        const char* row[2] = {credit->author != nullptr ? credit->author : "", date};
        list->AddRow(row);
    }
}

}  // namespace

void ShowCommentTab(Fractal* fractal, int n)
{
    g_CommentTab = n;
    PControl* tab = FindToolControl(COMMENT_TAB);
    if (tab == nullptr)
        return;
    SendMessageA(tab->hwnd, TCM_SETCURSEL, n, 0);
    Fractal* base = BaseOf(fractal);
    if (base == nullptr)
        return;
    if (n == 0)
        ShowRichText(COMMENT_TEXT, TextOf(base->commentText));
    else if (n == 1)
        ShowRichText(COMMENT_TEMPLATE, TextOf(base->commentTemplate));
    else
        ShowCredits(base);
}

void RefreshCommentWindow(Fractal* fractal)
{
    if (!IsToolWindowOpen(WID_COMMENT))
        return;
    Fractal* base = BaseOf(fractal);
    if (base != nullptr)
        base->ExpandCommentTemplate();
    ShowCommentTab(fractal, g_CommentTab);
}
