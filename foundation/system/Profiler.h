#pragma once
// A small profiler of named time intervals, reported into the test log.

#include <cstdint>

#include "foundation/DynamicArray.h"

// One timed interval: 80 bytes.
struct ProfilerTime {
    char name[64];  // zero-terminated, at most 63 characters
    int64_t start;  // counter when the interval began
    int64_t end;    // counter when it ended
};
static_assert(sizeof(ProfilerTime) == 80);

class Profiler {
public:
    // The process-wide time records.
    static DynamicArray<ProfilerTime>& Times();

    // Empties the records, keeping their storage.
    static void Clear();
    // Makes room for 64 records when there is less; keeps the records.
    static void Reserve();
    // Appends a record with the name and the current counter as its start.
    static void Begin(const char* name);
    // Stores the current counter as the end of the last record.
    static void End();

    // The high-resolution counter and its ticks per second.
    static int64_t Counter();
    static double Frequency();

    // Appends the timing report to "test" + ".log"; the records stay.
    static void Report();
};
