#pragma once
// The projection tree and the span patches of a grid surface, built on
// first use after an edit.

#include <atomic>
#include <mutex>

#include "geometry/surface/grid/GSurTree.h"
#include "geometry/surface/grid/GridSurface.h"

namespace gsurtree_detail {

// The record made of surface s for revision rev, kept in at and ptr: made
// under the lock when the revision moved on, the old one deleted.
template <class C, class S>
const C& Defer(std::atomic<uint64_t>& at, std::atomic<C*>& ptr, uint64_t rev, const S& s) {
    // Edits never run beside queries of the same surface, so a record whose
    // count is the surface's stays until the next edit.
    if (at.load(std::memory_order_acquire) == rev)
        return *ptr.load(std::memory_order_relaxed);
    std::lock_guard<std::mutex> g(GSurTreeLock());
    if (at.load(std::memory_order_relaxed) != rev) {
        C* old = ptr.load(std::memory_order_relaxed);
        ptr.store(new C(s), std::memory_order_relaxed);
        at.store(rev, std::memory_order_release);
        delete old;
    }
    return *ptr.load(std::memory_order_relaxed);
}

}  // namespace gsurtree_detail

template <class T>
const GSurTree<T>& GridSurface<T>::TreeDefer() const {
    return gsurtree_detail::Defer(treeRev, treePtr, rev, *this);
}

template <class T>
const GSurPatches<T>& GridSurface<T>::PatchesDefer() const {
    return gsurtree_detail::Defer(patchRev, patchPtr, rev, *this);
}
