// Storage of the settings the document model reads.
#include "document/DocumentSettings.h"
#include <string.h>
#include "foundation/Buffers.h"
#include "foundation/bignum/Apm.h"
#include "compiler/CodeTemplate.h"
#include "compiler/FormulaCompiler.h"

char g_AuthorName[256] = "";
GrowBuffer* g_DefaultComment = nullptr;
int g_DisplayDepthSetting = 8;
int ScreenDepth = 24;
int g_TaskPriority = 2;
int g_DefaultImageWidth = 640;
int g_DefaultImageHeight = 480;
FractalFolder* CurrentFolder = nullptr;
int g_UndoSteps = 50;
unsigned char g_AnimatedZoom = 1;
double g_ZoomSpeed = 50;

// Its words must be spelled as in COMMENT_WORDS, or they would appear in the comment unexpanded.
const char* const kBuiltinCommentTemplate =
    "Saved on $month$, $day$ $year$ at $hour$:$min$:$sec$\nDate: $date$\nTime: $time$\n"
    "Resolution: $xdots$ x $ydots$\nCalculation time: $calctime$\nVersion: $version$\n";

void SetDefaultComment(const char* text)
{
    if (!text)
        text = kBuiltinCommentTemplate;
    // Counts the terminator, so readers can treat the data as a C string.
    int length = (int)strlen(text) + 1;
    // The buffer is created on the first call and reused afterwards; later calls change its
    // content, not the pointer.
    if (!g_DefaultComment)
        g_DefaultComment = new GrowBuffer(length);
    g_DefaultComment->Reset(length);
    memcpy(g_DefaultComment->GetData(), text, length);
}

void PrepareDocumentEngine()
{
    static bool done = false;
    if (done)
        return;
    // Set before the steps run, so a nested call would return at once.
    done = true;
    m_apm_cpp_precision(60);
    buildParseStateIndex();
    buildBuiltinIndex();
    // The processor's features must be known before the templates are adjusted to them.
    InitProcessorFeatures();
    fixupTemplates();
    SetDefaultComment(nullptr);
}
