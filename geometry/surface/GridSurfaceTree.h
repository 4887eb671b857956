#pragma once
// The projection tree of a grid surface, built on first use after an edit.

#include <atomic>
#include <mutex>

#include "geometry/surface/GSurTree.h"
#include "geometry/surface/GridSurface.h"

template <class T>
const GSurTree<T>& GridSurface<T>::TreeDefer() const {
    // Edits never run beside queries of the same surface, so a tree whose
    // count is the surface's stays until the next edit.
    if (treeRev.load(std::memory_order_acquire) == rev)
        return *treePtr.load(std::memory_order_relaxed);
    std::lock_guard<std::mutex> g(GSurTreeLock());
    if (treeRev.load(std::memory_order_relaxed) != rev) {
        GSurTree<T>* old = treePtr.load(std::memory_order_relaxed);
        treePtr.store(new GSurTree<T>(*this), std::memory_order_relaxed);
        treeRev.store(rev, std::memory_order_release);
        delete old;
    }
    return *treePtr.load(std::memory_order_relaxed);
}
