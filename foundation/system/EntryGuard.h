#pragma once
// The functions the host calls are the plug-in's entry points: nothing thrown
// below them (memory that cannot be had, above all) may pass into the host.
// Each runs its body through GuardEntry, which ends any exception there,
// tells the user and answers as the entry does when it refuses. Whatever the
// body changed is the body's to undo on the way out (an open mesh edit is
// dropped by its owner as the exception passes).

#include <utility>

// What an entry stopped by an exception tells the user, and what a tool's
// build answers then (the host drops its edit).
inline constexpr const char* kEntryStopped = "The operation was stopped and nothing was changed.";

// Shows a message of two lines (the second may be null).
using EntryReportFunc = void(const char* text, const char* text2);

// The message sink of the guards (the host's messages, set at start-up);
// null shows nothing.
void SetEntryReport(EntryReportFunc* report);
EntryReportFunc* EntryReport();

// Tells the user about the exception being handled; called only from a
// catch block. Never throws.
void ReportEntryException() noexcept;

template <class R, class F>
R GuardEntry(R refused, F&& body) noexcept {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        ReportEntryException();
    }
    return refused;
}

template <class F>
void GuardEntry(F&& body) noexcept {
    try {
        std::forward<F>(body)();
    } catch (...) {
        ReportEntryException();
    }
}
