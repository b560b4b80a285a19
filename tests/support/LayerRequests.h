// What a layered fractal's layers ask of the main thread (compose again)
// comes to the test's own thread while one of these lives, and the test's
// waits answer it as the program's message loop does. Without a main frame
// the requests went nowhere, and a layered fractal whose layers finished
// after its composition never composed again.
#pragma once

#include <windows.h>

#include "calc/task/FractalThread.h"
#include "foundation/Services.h"

class LayerRequestsToThisThread {
public:
    LayerRequestsToThisThread() : saved(Services().postToMainFrame.Get())
    {
        thread = GetCurrentThreadId();
        MSG queue;
        PeekMessageA(&queue, nullptr, 0, 0, PM_NOREMOVE);
        Services().postToMainFrame = [](UINT message, WPARAM wParam, LPARAM lParam) {
            return PostThreadMessageA(thread, message, wParam, lParam) != FALSE;
        };
    }
    ~LayerRequestsToThisThread()
    {
        Services().postToMainFrame = saved;
        MSG left;
        while (PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    LayerRequestsToThisThread(const LayerRequestsToThisThread&) = delete;
    LayerRequestsToThisThread& operator=(const LayerRequestsToThisThread&) = delete;

private:
    static inline DWORD thread = 0;
    bool (*saved)(UINT, WPARAM, LPARAM);
};

// Answers the layers' requests waiting in this thread's queue; anything
// else posted to the thread goes to its window as the message loop sends it.
inline void AnswerLayerRequests()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        if (!TakeLayeredRequest(message.message, message.wParam))
            DispatchMessageA(&message);
}
