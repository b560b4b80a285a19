// Every message box of the program goes through the message-box service, so
// that the application can own it and a headless run can answer it.
#include "foundation/MessageBox.h"

#include "foundation/Services.h"

PMessageBox g_ErrorBox(MB_STYLE_ERROR);
PMessageBox g_InfoBox(MB_STYLE_INFO);

int ServiceMessageBox(UINT style, const char* title, const char* text)
{
    return Services().messageBox(style, title, text);
}

SEAM_SLOT(g_MessageBoxAnswerer);

int PMessageBox::Show(const char* title, const char* text)
{
    return g_MessageBoxAnswerer(style, title ? title : "", text ? text : "");
}

int SystemMessageBox(UINT style, const char* title, const char* text)
{
    return MessageBoxA(nullptr, text, title, style);
}
