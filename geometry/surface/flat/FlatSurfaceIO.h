#pragma once
// The stored block of the flat surface: the element header, the loop
// orientation (from data version 2018.4947), the loop count and per loop the
// curve kind word (always 1) and the curve block. Included once by
// FlatSurface.cpp.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "foundation/ReadAhead.h"
#include "geometry/surface/flat/FlatSurface.h"

namespace fsurio_detail {

// Every control point names a point of the store (when there is one), as
// the grid surfaces' readers demand, and a UV run within its entries, so
// that later reads by index stay in it.
template <class T>
bool IsLoopInStore(const Points<T>* store, const BaseCurve<T>& c) {
    if (!store)
        return true;
    for (const BaseSeg<T>* s : c.Seg())
        if (!s || !s->IsRefInTable(store->Count(), store->uvs.Count(), true))
            return false;
    return true;
}

}  // namespace fsurio_detail

template <class T>
bool FlatSurface<T>::Import(MemBlockR& r, double version) {
    int32_t n = 0;
    if (version >= kFSurOrientVersion) {
        int32_t words[2] = {-1, 0};
        if (!ImportElemFixed(*this, r, version, words))
            return false;
        loopOrient = words[0];
        n = words[1];
    } else if (!Base::Import(r, version) || !r.ReadNext(n)) {
        return false;
    }
    // A loop takes at least its kind word, the curve's header word and its
    // segment count: a count the bytes left cannot hold is refused before
    // anything is read or allocated for it.
    constexpr uint64_t kLeastLoop = 3 * sizeof(int32_t);
    if (n > 0 && !r.HasRecords<kLeastLoop>(uint64_t(n)))
        return false;
    if (n > 0)
        loopCurs.ReAllocMem(loopCurs.Count() + n);
    for (int i = 0; i < n; ++i) {
        int32_t type = 0;
        if (!r.ReadNext(type) || type != e_ElemType_Curve)
            return false;
        std::unique_ptr<NurbsCurve<T>> c(
            Element<T>::template MakeRead<NurbsCurve<T>>(e_ElemType_Curve, this->points));
        // The curve made here is a NurbsCurve: its read is called directly,
        // and the table check its read answered is not walked again.
        if (!c->BaseCurve<T>::Import(r, version) ||
            (!c->IsReadInTable(true) && !fsurio_detail::IsLoopInStore(this->points, *c)))
            return false;
        loopCurs.Add(c.release(), n);
    }
    RefreshBox();
    return true;
}

namespace fsurio_detail {

// The fixed part (ExportElemFixed: orientation, loop count), then each loop
// with its kind word.
template <bool withKind, class T>
bool ExportFlat(const FlatSurface<T>& f, MemBlockW& w) {
    if (!ExportElemFixed<withKind>(f, w, {f.loopOrient, int32_t(f.IhCount())}))
        return false;
    for (const BaseCurve<T>* c : f.loopCurs)
        if (!c->ExportWithKind(w))
            return false;
    return true;
}

// Loops whose parts the stages ask for.
constexpr int kLoopsAhead = 8;

}  // namespace fsurio_detail

template <class T>
bool FlatSurface<T>::Export(MemBlockW& w) const {
    return fsurio_detail::ExportFlat<false>(*this, w);
}

template <class T>
bool FlatSurface<T>::ExportWithKind(MemBlockW& w) const {
    return fsurio_detail::ExportFlat<true>(*this, w);
}

template <class T>
void FlatSurface<T>::PrefetchExport(int stage) const {
    // Stage 0 the loop table, 1 the loop curves, then the curves' own stages.
    const int k = std::min(loopCurs.Count(), fsurio_detail::kLoopsAhead);
    if (k <= 0)
        return;
    if (stage == 0) {
        ReadAhead(&loopCurs.items[0], size_t(k) * sizeof(loopCurs.items[0]));
        return;
    }
    for (int i = 0; i < k; ++i)
        if (const Cur* c = loopCurs.items[i]) {
            if (stage == 1)
                ReadAhead(c, sizeof(NurbsCurve<T>));
            else
                c->PrefetchExport(stage - 2);
        }
}
