// The comment template of a fractal: words between dollar signs or square
// brackets (any case) are replaced by the fractal's values, everything else
// is copied. The output grows to hold every value whole.
#include "document/Fractal.h"
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include "foundation/Buffers.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"

namespace {

// Indexed from 0, while SYSTEMTIME counts months from 1.
const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A month outside 1 to 12 gives an empty string instead of reading outside the table; month 3
// takes entry 2, "Mar".
const char* MonthName(int month)
{
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
}

// Results are cut at 255 characters plus the terminator. That suffices for the numbers, dates and
// times formatted here; texts of free length go through BufferText instead.
std::string Format(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// One word of a date: the value, or "Unknown" when the date's year is 0.
enum DatePart { DP_YEAR, DP_MONTH, DP_DAY, DP_HOUR, DP_MIN, DP_SEC, DP_DATE, DP_TIME };

std::string DateWord(const SYSTEMTIME& t, DatePart part)
{
    // A year of 0 marks a date that was not set, so every part of it reads "Unknown", even a month
    // or hour that happens to hold a value.
    if (t.wYear == 0)
        return "Unknown";
    switch (part) {
    case DP_YEAR: return Format("%4d", t.wYear);
    case DP_MONTH: return MonthName(t.wMonth);
    case DP_DAY: return Format("%d", t.wDay);
    case DP_HOUR: return Format("%02d", t.wHour);
    case DP_MIN: return Format("%02d", t.wMinute);
    case DP_SEC: return Format("%02d", t.wSecond);
    case DP_DATE: return Format("%s %d, %d", MonthName(t.wMonth), t.wDay, t.wYear);
    case DP_TIME: return Format("%02d:%02d:%02d", t.wHour, t.wMinute, t.wSecond);
    }
    // Reached only for a value outside the enum, since each case above returns.
    return "";
}

// Besides making the text, this stores a positive estimate in the header's CalcTime. When the
// estimate is 0 the time already stored there is shown, and "Unknown" appears only when that is
// not positive either.
std::string CalcTimeWord(Fractal* f)
{
    int estimated = f->GetEstimatedCalculationTime();
    if (estimated > 0)
        f->header->CalcTime = estimated;
    int ms = f->header->CalcTime;
    if (ms <= 0)
        return "Unknown";
    // 3725500 ms gives 1 hour, leaves 125500 ms for 2 minutes, then 5500 ms for 5.5 seconds:
    // "01:02:05.500". The width 6 counts the point and three decimals, so seconds keep two leading
    // digits.
    return Format("%02d:%02d:%06.3lf", ms / 3600000, ms % 3600000 / 60000, (ms % 3600000 % 60000) / 1000.0);
}

// The buffer is read up to its first zero byte. The fallback covers a missing buffer or one
// without data; a buffer that holds an empty string stays empty.
std::string BufferText(const GrowBuffer* b, const char* none)
{
    return b && b->GetData() ? std::string((const char*)b->GetData()) : std::string(none);
}

// The words, tried in this order.
#define COMMENT_WORDS(X)                                                        \
    X("calctime", CalcTimeWord(f))                                             \
    X("year", DateWord(h.SaveTime, DP_YEAR))                                   \
    X("month", DateWord(h.SaveTime, DP_MONTH))                                 \
    X("day", DateWord(h.SaveTime, DP_DAY))                                     \
    X("hour", DateWord(h.SaveTime, DP_HOUR))                                   \
    X("min", DateWord(h.SaveTime, DP_MIN))                                     \
    X("sec", DateWord(h.SaveTime, DP_SEC))                                     \
    X("date", DateWord(h.SaveTime, DP_DATE))                                   \
    X("time", DateWord(h.SaveTime, DP_TIME))                                   \
    X("creationyear", DateWord(h.CreationTime, DP_YEAR))                       \
    X("creationmonth", DateWord(h.CreationTime, DP_MONTH))                     \
    X("creationday", DateWord(h.CreationTime, DP_DAY))                         \
    X("creationhour", DateWord(h.CreationTime, DP_HOUR))                       \
    X("creationmin", DateWord(h.CreationTime, DP_MIN))                         \
    X("creationsec", DateWord(h.CreationTime, DP_SEC))                         \
    X("creationdate", DateWord(h.CreationTime, DP_DATE))                       \
    X("creationtime", DateWord(h.CreationTime, DP_TIME))                       \
    X("xdots", Format("%d", h.Width))                                          \
    X("ydots", Format("%d", h.Height))                                         \
    X("version", Format("%d.%d", PROGRAM_VERSION_MAJOR, PROGRAM_VERSION_MINOR)) \
    X("author", BufferText(h.Author, ""))                                      \
    X("modified_by", BufferText(h.ModifiedBy, "Nobody"))

// Matches "$word$" or "[word]" at text without case; the length matched.
size_t MatchWord(const char* text, const char* word)
{
    static const char kPairs[2][2] = {{'$', '$'}, {'[', ']'}};
    size_t n = strlen(word);
    for (const auto& p : kPairs) {
        // For "$year$" n is 4: the word is compared from text[1], the closing sign is expected at
        // text[5], and 6 is returned. The closing sign is read only after the word matched, so a
        // template ending early is not read past its terminator. Mixed pairs such as "$year]" do
        // not match.
        if (text[0] == p[0] && _strnicmp(text + 1, word, n) == 0 && text[1 + n] == p[1])
            return n + 2;
    }
    return 0;
}

}  // namespace

void Fractal::ExpandCommentTemplate()
{
    // Without both buffers nothing is written and the hook is not called.
    if (!commentTemplate || !commentText)
        return;
    const char* in = (const char*)commentTemplate->GetData();
    int capacity = commentTemplate->GetCapacity();
    std::string out;
    // The value expressions in COMMENT_WORDS refer to h and f by these names.
    const FractalHeader& h = *header;
    Fractal* f = this;
    for (int i = 0; in && i < capacity && in[i];) {
        size_t matched = 0;
// A value is evaluated only when its word matched, so CalcTime is updated only by templates that
// use "calctime". Values go straight to the output and are never scanned for words themselves.
#define TRY_WORD(word, value)                         \
    if (!matched && (matched = MatchWord(in + i, word))) \
        out += value;
        COMMENT_WORDS(TRY_WORD)
#undef TRY_WORD
        if (matched) {
            i += (int)matched;
        } else {
            // An unknown word loses nothing: only one character is copied and the scan resumes
            // right behind it. In "$foo$year$" the second dollar sign can thus still open
            // "$year$".
            out += in[i];
            ++i;
        }
    }
    // The extra byte is the terminator, which the memcpy from c_str() copies along.
    int needed = (int)out.size() + 1;
    commentText->Reserve(needed > capacity ? needed : capacity);
    memcpy(commentText->GetData(), out.c_str(), needed);
    g_CommentExpanded(this);
}
