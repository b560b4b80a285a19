/*
 * Routes message boxes to the innermost live instance through a static function, since the hook
 * takes a plain function pointer. Instances nest by saving the previous one, so they must be
 * destroyed in reverse order. Each one's lock guards its script and record.
 */
#include "tests/support/ScriptedBoxes.h"
#include "foundation/MessageBox.h"

static ScriptedBoxes* s_current = nullptr;

ScriptedBoxes::ScriptedBoxes(int defaultAnswer) : defaultAnswer_(defaultAnswer)
{
    InitializeCriticalSection(&lock_);
    previous_ = s_current;
    s_current = this;
    previousAnswerer_ = reinterpret_cast<void*>(g_MessageBoxAnswerer.Get());
    // Installed last, so a box from another thread finds the lock ready.
    g_MessageBoxAnswerer = &ScriptedBoxes::Answerer;
}

ScriptedBoxes::~ScriptedBoxes()
{
    s_current = previous_;
    g_MessageBoxAnswerer = reinterpret_cast<MessageBoxAnswerer>(previousAnswerer_);
    DeleteCriticalSection(&lock_);
}

void ScriptedBoxes::Answer(int answer)
{
    EnterCriticalSection(&lock_);
    answers_.push_back(answer);
    LeaveCriticalSection(&lock_);
}

std::vector<ShownBox> ScriptedBoxes::Shown() const
{
    EnterCriticalSection(&lock_);
    std::vector<ShownBox> copy = shown_;
    LeaveCriticalSection(&lock_);
    return copy;
}

size_t ScriptedBoxes::Count() const
{
    return Shown().size();
}

int ScriptedBoxes::Take(UINT style, const char* title, const char* text)
{
    EnterCriticalSection(&lock_);
    shown_.push_back(ShownBox{style, title, text});
    int answer = defaultAnswer_;
    // With default IDOK and one queued IDNO, the first box gets IDNO, the second IDOK.
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    LeaveCriticalSection(&lock_);
    return answer;
}

int ScriptedBoxes::Answerer(UINT style, const char* title, const char* text)
{
    ScriptedBoxes* current = s_current;
    return current ? current->Take(style, title, text) : IDCANCEL;
}
