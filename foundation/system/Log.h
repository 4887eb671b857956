#pragma once
// Plain-text log files of the diagnostic commands. Every call opens the
// file, writes and closes it again, so a line is on disk as soon as the call
// returns. A null path or a file that cannot be opened writes nothing.

#include <cstdio>

// Version text written at the head of every new log.
#define STAVORA_LOG_VERSION "2025.2031"

// Sets the current log name to name + ".log"; nothing for a null name.
void LogSetName(const char* name);
// The current log name ("" before the first LogSetName).
const char* LogName();

// Opens the file with the stdio mode; a failed open is retried after 50 ms,
// 4 attempts in all. Null when every attempt failed.
FILE* LogOpen(const char* path, const char* mode);

// Appends the formatted text, without a line end.
void LogPrintf(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends the formatted text and a line end.
void LogPrintfLine(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends the local time as "[%Y-%m-%d %H:%M:%S] ", the formatted text and a
// line end.
void LogPrintfTime(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Creates or empties the file; then writes the time-stamped version line.
void LogNew(const char* path);
