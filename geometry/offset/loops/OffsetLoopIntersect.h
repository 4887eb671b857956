#pragma once
// Body of the intersection pass of an offset loop (OffsetLoop.h): every
// offset met with every other, the crossings oriented along the loop and
// only the pieces on the valid side kept. Included only by OffsetLoop.cpp.

#include "geometry/base/DivideSegCuts.h"
#include "geometry/curve/segments/SegBox.h"
#include "geometry/intersect/CutPtrList.h"
#include "geometry/intersect/SegCutEdg.h"
#include "geometry/offset/loops/OffsetLoop.h"
#include "geometry/offset/loops/OffsetLoopClean.h"

namespace oloop_detail {

// The records seen as the list the loop cut orientation reads; the list
// lends them and never deletes them.
template <class T>
struct LentRecords {
    Container<SegCutEdg<T>> list;
    explicit LentRecords(const DynamicArray<SegCutEdg<T>*>& recs) {
        for (int i = 0; i < recs.Count(); ++i)
            list.Add(recs[i], recs.Count());
    }
    ~LentRecords() {
        while (list.Count() > 0)
            list.ExcludeItemSwapLast(list.Count() - 1);
    }
    LentRecords(const LentRecords&) = delete;
    LentRecords& operator=(const LentRecords&) = delete;
};

}  // namespace oloop_detail

template <class T>
void OffsetLoop<T>::IntersectOSeg(NewPntCnt& cnt, T tol) {
    using Rec = SegCutEdg<T>;
    using CutT = typename Rec::CutT;
    records.Reset();
    for (OS* o = First(); o != nullptr; o = Next(o)) {
        o->pieces.Reset();
        o->cutRec.ResetObj();
        if (o->offset.IsNull())
            continue;
        auto* rec = new Rec(o->offset.Get());
        rec->recIndex = records.Count();
        rec->flags = o->kind == e_OSegKind_Copy ? 1 : 0;
        rec->side = o->side;
        o->cutRec.MoveObj(rec);
        records.Add(rec, 8);
    }
    const int n = records.Count();
    const int32_t firstPnt = cnt.Count();
    // Control boxes hold their segments: pairs whose boxes stay apart by
    // more than tol in the view cannot meet, and most pairs of a long loop
    // do. The tree hands out the others in the order of the double loop.
    DynamicArray<Box3<T>> boxes;
    boxes.ReAllocMem(n);
    for (int i = 0; i < n; ++i)
        boxes.Add(SegCpBox(*records[i]->seg), n);
    const NearViewBoxes<T> tree(boxes, s_xpaxis[oloop_detail::kAxis], s_ypaxis[oloop_detail::kAxis]);
    DynamicArray<int> near;
    for (int i = 0; i < n; ++i) {
        near.Reset();
        tree.Find(near, boxes[i], tol);
        for (int k = 0; k < near.Count(); ++k) {
            const int j = near[k];
            // Two unchanged copies never cut each other.
            if (j <= i || ((records[i]->flags & 1) != 0 && (records[j]->flags & 1) != 0))
                continue;
            Rec::IntersectSeg_leg(cnt, *records[i], *records[j], true, oloop_detail::kAxis, tol, tol);
        }
    }
    const int32_t endPnt = cnt.Count();
    if (endPnt > firstPnt) {
        oloop_detail::LentRecords<T> lent(records);
        typename Rec::PairList pair;
        for (int32_t k = firstPnt; k < endPnt; ++k) {
            pair.Reset();
            for (int i = 0; i < n && pair.Count() < 2; ++i) {
                const Rec& r = *records[i];
                for (int c = 0; c < r.cuts.Count(); ++c) {
                    const CutT& cut = *r.cuts[c];
                    if (cut.shaPnt.index == k && cut.shaPnt.kind == e_PRefState_NewPnt) {
                        pair.Add(Vec2<int>(i, c), 2);
                        break;
                    }
                }
            }
            if (pair.Count() == 2)
                Rec::SetCutsOrientLoop(lent.list, pair, closed != 0);
        }
    }
    bool refused = false;
    for (OS* o = First(); o != nullptr; o = Next(o)) {
        const Rec* rec = o->cutRec.Get();
        if (rec == nullptr || rec->cuts.Count() == 0 || o->offset.IsNull())
            continue;
        if (DivideSegCutsFnc(o->pieces, *o->offset, CutPtrList<CutT>{&rec->cuts}, e_SegDivMode_Orient, tol)
                .start < 0)
            refused = true;
    }
    // A cut left unoriented (its crossing reused a junction's point) or a
    // kept part in the empty zone of another offset: keep the clear parts.
    const oloop_detail::CleanBases<T> bases(*this);
    if (refused || oloop_detail::CleanNeeded(*this, bases, tol)) {
        oloop_detail::CleanKeepClearParts(*this, bases, tol);
        oloop_detail::CleanWeldEnds(*this, cnt, tol);
        if (closed != 0)
            oloop_detail::CleanDropSpurs<OffsetLoop, T>(*this);
    }
}
