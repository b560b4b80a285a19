// The failure report goes through the application's service, which names
// the exception in words; without one a plain error box still tells the code.
#include "foundation/FailureReport.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/MessageBox.h"
#include "foundation/Services.h"

int ReportSoftwareFailure(DWORD code, const char* location)
{
    return Services().reportFailure(code, location);
}

int PlainFailureReport(DWORD code, const char* location)
{
    char text[EXCEPTION_TEXT_SIZE];
    snprintf(text, sizeof text, "Serious software failure\n\nException code %lx\nLocation:%.200s",
             (unsigned long)code, location ? location : "");
    return g_ErrorBox.Show("Exception", text);
}

bool PostFailureBox(const char* text)
{
    if (Services().isMainThread())
        return false;
    char* copy = _strdup(text ? text : "");
    if (copy != nullptr && PostToMainFrame(UM_FAILURE_REPORT, 0, reinterpret_cast<LPARAM>(copy)))
        return true;
    free(copy);
    return false;
}

void ShowPostedFailureBox(LPARAM text)
{
    char* posted = reinterpret_cast<char*>(text);
    g_ErrorBox.Show("Exception", posted);
    free(posted);
}
