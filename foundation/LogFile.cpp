/*
 * Appends time-stamped lines to a log file that is opened and closed again for each line. Write
 * and WriteJoined test the enabled flag, then AppendLine stamps the line, builds the path afresh
 * and writes under one lock shared by all LogFile objects.
 */
#include "foundation/LogFile.h"

#include <stdio.h>
#include <string.h>

#include "foundation/Services.h"

SEAM_SLOT(g_LogClock);

namespace {

// Serialises the writers: msvcrt's append mode seeks to the end before
// writing, which is not atomic, so two threads appending at once could
// write over each other's lines.
CRITICAL_SECTION* WriterLock()
{
    struct Holder {
        CRITICAL_SECTION section;
        Holder() { InitializeCriticalSection(&section); }
    };
    // Built on first use and, having no destructor, never deleted, so late writers still find it.
    static Holder holder;
    return &holder.section;
}

void AppendLine(const char* text, const char* more)
{
    SYSTEMTIME now;
    // Read before the lock is taken, so lines from two threads can land slightly out of time
    // order.
    g_LogClock(&now);
    char path[MAX_PATH + 1100];
    if (!GetLogFilePath(path, sizeof(path)))
        return;
    EnterCriticalSection(WriterLock());
    FILE* file = fopen(path, "a");
    if (file) {
        fprintf(file, "%02d:%02d:%02d.%03d  %s%s\n", now.wHour, now.wMinute, now.wSecond,
                now.wMilliseconds, text ? text : "", more ? more : "");
        fclose(file);
    }
    LeaveCriticalSection(WriterLock());
}

}  // namespace

bool GetLogFilePath(char* path, size_t size)
{
    const char* folder = Services().dataFolder();
    if (folder == nullptr || folder[0] == '\0')
        return false;
    int length = snprintf(path, size, "%s\\spiralix.log", folder);
    // snprintf returns the untruncated length: folder "C:\data" needs 7 + 1 + 12 = 20 characters,
    // so size 20 fails for want of the terminator.
    return length > 0 && (size_t)length < size;
}


LogFile::LogFile() : enabled(0)
{
    Remove();
}

void LogFile::Write(const char* text)
{
    if (enabled)
        AppendLine(text, NULL);
}

void LogFile::WriteJoined(const char* text, const char* more)
{
    if (enabled)
        AppendLine(text, more);
}

void LogFile::Remove()
{
    char path[MAX_PATH + 1100];
    if (GetLogFilePath(path, sizeof(path)))
        DeleteFileA(path);
}
