/*
 * Appends formatted text to log files named by path, opening and closing the file around each
 * write so no handle is kept between calls. The print functions pass through VAppend, which gets
 * its file from LogOpen and drops the text if none opens. The stored log name is separate: the
 * writers use only the path they are given.
 */
#include "foundation/system/Log.h"

#include <cstdarg>
#include <ctime>

#include "foundation/DynamicString.h"
#include "foundation/system/ThreadWrapper.h"

namespace {

DynamicString<char>& LogNameStore() {
    // Built on first call, so it can be used during static initialisation elsewhere.
    static DynamicString<char> s_name;
    return s_name;
}

void VAppend(const char* path, bool line, const char* format, va_list ap) {
    if (path == nullptr)
        return;
    FILE* f = LogOpen(path, "at");
    if (f == nullptr)
        return;
    vfprintf(f, format, ap);
    if (line)
        fputs("\n", f);
    fclose(f);
}

}  // namespace

// Replaces the earlier name: "run" is stored as "run.log"; null leaves it as it was.
void LogSetName(const char* name) {
    if (name == nullptr)
        return;
    DynamicString<char>& s = LogNameStore();
    s.SetString(name);
    s.AddString(".log");
}

const char* LogName() {
    const DynamicString<char>& s = LogNameStore();
    return s.Count() > 0 ? s.GetString() : "";
}

FILE* LogOpen(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr)
        return nullptr;
    // Up to four tries with a sleep before each but the first, so a lasting failure holds the
    // caller for three sleeps.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt > 0)
            Thread::Sleep(50, nullptr);
        if (FILE* f = fopen(path, mode))
            return f;
    }
    return nullptr;
}

void LogPrintf(const char* path, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    VAppend(path, false, format, ap);
    va_end(ap);
}

void LogPrintfLine(const char* path, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    VAppend(path, true, format, ap);
    va_end(ap);
}

void LogPrintfTime(const char* path, const char* format, ...) {
    if (path == nullptr)
        return;
    char stamp[64];
    const time_t now = time(nullptr);
    struct tm lt;
    // On failure the buffer has no dependable content, so it becomes an empty string and the line
    // goes out unstamped.
    if (localtime_r(&now, &lt) == nullptr || strftime(stamp, sizeof stamp, "[%Y-%m-%d %H:%M:%S] ", &lt) == 0)
        stamp[0] = 0;
    LogPrintf(path, "%s", stamp);
    va_list ap;
    va_start(ap, format);
    VAppend(path, true, format, ap);
    va_end(ap);
}

void LogNew(const char* path) {
    if (path == nullptr)
        return;
    FILE* f = LogOpen(path, "wt");
    if (f == nullptr)
        return;
    // Opening with "wt" has already emptied the file; close it before LogPrintfTime reopens it to
    // append.
    fclose(f);
    LogPrintfTime(path, "Stavora version: %s", STAVORA_LOG_VERSION);
}
