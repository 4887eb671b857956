// Sketch curves: the offset of a curve in the plane of a frame.

#include <cmath>

#include "geometry/loops/Cur.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"

int Cur::OffsetCurve(Container<Cur>& dest, Points<double>& store, double d, DynamicArray<double>* offsets,
                     e_CwAcw side, const CSys<double>& cs, double shapeTol, double tol) {
    const int n = SegCount();
    Container<NOffsetParam> params;
    params.ReAllocMem(n);
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const BaseSeg<double>* s = SegAt(i);
        double dist = d;
        if (offsets) {
            // A segment whose id the list does not reach keeps its place.
            const int id = s ? s->id : -1;
            dist = id >= 0 && id < offsets->Count() ? (*offsets)[id] : 0.0;
        }
        if (dist > -tol && dist < tol)
            dist = 0;
        if (dist == 0 || !s) {
            params.Add(nullptr, n);
            continue;
        }
        auto* p = new NOffsetParam;
        p->dist = dist;
        p->thresh = shapeTol;
        p->side = side;
        p->spare = 0;
        params.Add(p, n);
        any = true;
    }
    if (!any)
        return 0;
    Container<Container<OffsetSegLegacy<double>>> chunks;
    OffsetSegLegacy<double>::OffsetNSegToOSegCS(true, chunks, Seg(), params, closed != 0, &cs, tol);
    int made = 0;
    for (int k = 0; k < chunks.Count(); ++k) {
        const Container<OffsetSegLegacy<double>>* chunk = chunks[k];
        if (!chunk)
            continue;
        auto* c = new Cur(store, sketch, -1);
        for (int j = 0; j < chunk->Count(); ++j) {
            const OffsetSegLegacy<double>* o = (*chunk)[j];
            if (!o || o->Count() == 0)
                continue;
            BaseSeg<double>* s = o->Clone();
            // Kept and cropped pieces still name the source's points: the
            // copy gets points of its own in store.
            s->ClearPnt();
            s->TransfIjkToWorld(cs);
            s->RefreshBox();
            c->MoveSegBB(s, chunk->Count());
        }
        if (c->SegCount() == 0) {
            delete c;
            continue;
        }
        c->closed = OffsetSegLegacy<double>::IsClosedChunk(*chunk, tol) ? 1 : 0;
        BaseSeg<double>::RefreshNoPntCur(store, c->SegM(), c->closed != 0);
        c->RefreshBox();
        dest.Add(c, chunks.Count());
        ++made;
    }
    return made;
}
