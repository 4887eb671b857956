#pragma once
// Collecting the handles of a host scan. The host calls the collector from
// its own frames, which no exception may cross: a handle that cannot be
// stored stops the scan (a non-zero answer) and the exception is thrown
// again once the scan has returned.

#include <exception>

#include "foundation/DynamicArray.h"

template <class H>
struct LwScanList {
    DynamicArray<H*>& list;
    std::exception_ptr failed;

    explicit LwScanList(DynamicArray<H*>& to) : list(to) {}

    // The scan callback; data is the collector.
    static int Add(void* data, H* h) {
        auto& s = *static_cast<LwScanList*>(data);
        try {
            // Grows by its own size: a scan the caller did not count ahead
            // stays linear.
            s.list.Add(h, s.list.Count() < 1024 ? 1024 : s.list.Count());
            return 0;
        } catch (...) {
            s.failed = std::current_exception();
            return 1;
        }
    }
    // After the scan: the exception that stopped it, if any.
    void ThrowIfFailed() const {
        if (failed)
            std::rethrow_exception(failed);
    }
};
