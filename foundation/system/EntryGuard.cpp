/*
 * Holds one process-wide report callback in an atomic and turns the exception being handled into a
 * message for it. With no callback set, the exception ends here silently.
 */
#include "foundation/system/EntryGuard.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <new>

namespace {

std::atomic<EntryReportFunc*> g_entryReport{nullptr};

}  // namespace

void SetEntryReport(EntryReportFunc* report) {
    g_entryReport.store(report);
}

EntryReportFunc* EntryReport() {
    return g_entryReport.load();
}

void ReportEntryException() noexcept {
    // Nothing is allocated on the way: memory may be what ran out.
    const char* text = kEntryStopped;
    char what[256] = "";
    try {
        // Rethrowing lets the handlers below pick the text by type; with no exception being
        // handled, this would call std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        text = "Out of memory: the operation was stopped and nothing was changed.";
    } catch (const std::exception& e) {
        text = "The operation was stopped and nothing was changed:";
        if (const char* w = e.what())
            std::strncpy(what, w, sizeof(what) - 1);
    } catch (...) {
    }
    EntryReportFunc* say = g_entryReport.load();
    if (!say)
        return;
    // A throw from the callback must end here, since leaving a noexcept function terminates the
    // program.
    try {
        say(text, what[0] ? what : nullptr);
    } catch (...) {
    }
}
