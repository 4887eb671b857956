/*
 * Times named intervals one after another and writes them, with their shares of the total, to a
 * log. Begin appends a record to the one list that Times holds and End stamps the last record in
 * it, so an interval has to be ended before the next one begins if it is to be measured. Report
 * leaves the list as it is, so Clear has to come between two separate runs.
 */
#include "foundation/system/Profiler.h"

#include <chrono>
#include <cstring>

#include "foundation/system/Log.h"

DynamicArray<ProfilerTime>& Profiler::Times() {
    static DynamicArray<ProfilerTime> s_times;
    return s_times;
}

void Profiler::Clear() {
    Times().Reset();
}

void Profiler::Reserve() {
    DynamicArray<ProfilerTime>& t = Times();
    if (t.Capacity() < 64)
        t.ReAllocMem(64);
}

void Profiler::Begin(const char* name) {
    ProfilerTime rec;
    std::memset(&rec, 0, sizeof rec);
    if (name != nullptr) {
        std::strncpy(rec.name, name, sizeof rec.name - 1);
        rec.name[sizeof rec.name - 1] = 0;
    }
    rec.end = 0;
    // Read after the name is copied, so that the copy is not counted; the Add below falls inside
    // the interval.
    rec.start = Counter();
    DynamicArray<ProfilerTime>& t = Times();
    t.Add(rec, t.Count() > 0 ? t.Count() : 1);
}

void Profiler::End() {
    DynamicArray<ProfilerTime>& t = Times();
    if (t.Count() > 0)
        t[t.Count() - 1].end = Counter();
}

int64_t Profiler::Counter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Profiler::Frequency() {
    return 1e9;
}

void Profiler::Report() {
    const DynamicArray<ProfilerTime>& t = Times();
    const int n = t.Count();
    const double freq = Frequency();

    // A record that was not ended reads -1 and stays out of the total.
    auto duration = [&](const ProfilerTime& r) {
        return r.end >= r.start ? double(r.end - r.start) / freq : -1.0;
    };
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = duration(t[i]);
        if (d >= 0.0)
            total += d;
    }
    // Zero when nothing was measured, which avoids a division by zero. For intervals of 1 s and 3
    // s, total is 4 and inv 0.25, so the shares print as 25.00 and 75.00.
    const double inv = total > 0.0 ? 1.0 / total : 0.0;

    LogSetName("test");
    const char* path = LogName();
    const char* line = "--------------------------------------------";
    LogPrintfLine(path, "%s", line);
    LogPrintfLine(path, "--------------- LEVEL %d --------------------", 11);
    LogPrintfLine(path, "%s", line);
    for (int i = 0; i < n; ++i) {
        const double d = duration(t[i]);
        const double share = inv > 0.0 ? d * inv * 100.0 : 0.0;
        LogPrintfLine(path, "%.2f[perc]\t%.6f[s]\t\t%s", share, d, t[i].name);
    }
    LogPrintfLine(path, "%s", line);
    LogPrintfLine(path, "100.00[perc]\t%.6f[s]\t\tTotal", total);
}
