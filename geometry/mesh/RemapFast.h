#pragma once
// The fast remap of elements from one point table into another: a counting
// pass sizes the target once, then every shared position of every element is
// resolved. Points met for the first time are copied once, so points shared
// by several references (or elements) stay shared; new-point numbers address
// the blank points appended for them; references without a point get one.

#include <algorithm>
#include <map>
#include <tuple>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SPointer.h"
#include "geometry/base/ElemRemapUv.h"
#include "geometry/base/Points.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/Element.h"

namespace remap_detail {

// The copy's index still names its source element, which gives the copy its
// UV record.
template <class T>
bool HasSrcUv(const Element<T>& e, const Container<Element<T>>* srcElems, int uvNameCnt) {
    const int si = e.elemIndex;
    return srcElems && uvNameCnt != 0 && si >= 0 && si < srcElems->Count() && (*srcElems)[si];
}

// f on every reference of elems[first ...].
template <class T, class F>
void ForEachRef(Container<Element<T>>& elems, int first, F&& f) {
    for (int i = first; i < elems.Count(); ++i) {
        Element<T>* e = elems[i];
        if (!e || !e->IsPt())
            continue;
        PntTopo pt = e->FirstTopo();
        do
            f(e->PM(pt));
        while (e->IterElemP(pt));
    }
}

// New-point numbers onto the point at exactly their position: a source
// point the elements name unchanged, else the first number met there. The
// numbers then run 0, 1, 2 ... in order of first use.
template <class T>
void MergeNewPnt(Container<Element<T>>& elems, int first, const Points<T>* source) {
    using Key = std::tuple<T, T, T>;
    std::map<Key, int> srcAt, newAt;
    ForEachRef(elems, first, [&](const PRef<T>& r) {
        if (source && r.state == e_PRefState_Dirty && r.pnt >= 0 && r.pnt < source->Count()) {
            const Vec3<T>& p = (*source)[r.pnt].pos;
            srcAt.emplace(Key(p.x, p.y, p.z), r.pnt);
        }
    });
    ForEachRef(elems, first, [&](PRef<T>& r) {
        if (r.state != e_PRefState_NewPnt || r.pnt < 0)
            return;
        const Vec3<T> p = r.CalcCp();
        const Key k(p.x, p.y, p.z);
        if (const auto at = srcAt.find(k); at != srcAt.end()) {
            r.pnt = at->second;
            r.state = e_PRefState_Dirty;
            return;
        }
        r.pnt = newAt.emplace(k, int(newAt.size())).first->second;
    });
}

}  // namespace remap_detail

template <class T>
bool Remap<T>::AllocRemapFast(Container<Element<T>>& elems, int first, const Container<Element<T>>* srcElems,
                              int uvNameCnt, f_RemapFlag flags) {
    if (first < 0)
        first = 0;
    const int ne = elems.Count();
    if (flags & f_RemapFlag_MergeNewPnt)
        remap_detail::MergeNewPnt(elems, first, source);
    // A run of source UV entries that can be copied, by its length.
    auto srcRun = [&](const Interval& run) { return source ? source->UvRun(run).count : 0; };

    SSlave<SMBuff<DynamicArray<PntTopo>>> movedBuff = PtBuff_GetScopeSL();
    DynamicArray<PntTopo>& moved = movedBuff.Get()->buff;
    moved.Reset();

    // ---- counting pass
    int pntCnt = 0, uvCnt = 0, newNum = 0;
    for (int i = first; i < ne; ++i) {
        Element<T>* e = elems[i];
        if (!e)
            continue;
        if (remap_detail::HasSrcUv(*e, srcElems, uvNameCnt))
            e->remapUv.MoveObj((*srcElems)[e->elemIndex]->CalcElemRemapUv(uvNameCnt));
        const ElemRemapUv<T>* rec = e->remapUv.Get();
        const int mapCnt = rec ? rec->uvMapI.Count() : 0;
        if (!e->IsPt())
            continue;
        PntTopo pt = e->FirstTopo();
        do {
            if (e->IsPtOverlap(pt))
                continue;
            const PRef<T>* r = e->ShaPC(pt).ref;
            if (!r)
                continue;
            const int st = r->state;
            int p = r->pnt;
            if (p == -1) {
                ++pntCnt;
                uvCnt += mapCnt;
                continue;
            }
            switch (st) {
                case e_PRefState_Dirty:
                    uvCnt += srcRun(r->uv);
                    break;
                case e_PRefState_Merged:
                    uvCnt += source ? source->CalcUniqueUvMapCnt(r->uv, p) : 0;
                    if (merge)
                        p = merge->Representative(p);
                    break;
                case e_PRefState_Modif: {
                    PntTopo m = pt;
                    m.elem = i;  // the container slot, for the moved-points step
                    moved.Add(m, 16);
                    uvCnt += srcRun(r->uv);
                    break;
                }
                case e_PRefState_NewPnt: {
                    if (p >= 0)
                        newNum = std::max(newNum, p + 1);
                    const int own = srcRun(r->uv);
                    uvCnt += own ? own : mapCnt;
                    continue;
                }
                default:
                    continue;
            }
            if (p >= 0 && p < table.Count() && table[p] == kRemapUnmet) {
                table[p] = -1;
                ++pntCnt;
                if (st != e_PRefState_Merged && source && p < source->Count())
                    uvCnt += srcRun((*source)[p].uv);
            }
        } while (e->IterElemShaP(pt));
    }

    // ---- compaction of the new-point numbers, in order of first use
    if ((flags & f_RemapFlag_CompactNewPnt) && newNum > 0) {
        SSlave<SMBuff<DynamicArray<int>>> mapBuff = IntBuff_GetScopeSL();
        DynamicArray<int>& map = mapBuff.Get()->buff;
        map.ReAlloc(newNum);
        for (int k = 0; k < newNum; ++k)
            map[k] = -1;
        int next = 0;
        remap_detail::ForEachRef(elems, first, [&](PRef<T>& r) {
            if (r.state != e_PRefState_NewPnt || r.pnt < 0 || r.pnt >= newNum)
                return;
            int& m = map[r.pnt];
            if (m < 0)
                m = next++;
            r.pnt = m;
        });
        newNum = next;
    }

    // ---- reservation, and one blank point per new-point number
    newBase = target.Count();
    newCnt = newNum;
    target.ReAllocMem(target.Count() + pntCnt + newNum);
    target.uvs.ReAllocMem(target.uvs.Count() + uvCnt);
    for (int k = 0; k < newNum; ++k) {
        Pnt<T> b;
        b.state = e_PntState_HostNurbs;
        target.AddPoint(b, newNum);
    }

    // ---- points moved in place: made at the reference's position
    for (int k = 0; k < moved.Count(); ++k) {
        const PntTopo& m = moved[k];
        const PRef<T>* r = elems[m.elem]->ShaPC(m).ref;
        if (!r || r->state != e_PRefState_Modif)
            continue;
        const Vec3<T> pos = r->CalcCp();
        RemapOldPntFast(r->pnt, &pos);
    }

    // ---- resolving pass
    bool ok = true;
    for (int i = first; i < ne; ++i) {
        Element<T>* e = elems[i];
        if (!e)
            continue;
        if (e->IsPt()) {
            PntTopo pt = e->FirstTopo();
            do
                ok &= RemapShaPFast(*e, pt);
            while (e->IterElemShaP(pt));
        }
        // A record made here may name the source element, which need not
        // outlive the copy.
        if (remap_detail::HasSrcUv(*e, srcElems, uvNameCnt))
            e->remapUv.ResetObj();
        e->RefreshClosed();
        e->elemIndex = i;
    }
    return ok;
}

template <class T>
bool Remap<T>::RemapShaPFast(Element<T>& elem, const PntTopo& topo) {
    ShaPRef<T, PRef<T>> s = elem.ShaPM(topo);
    if (!s.ref)
        return true;
    PRef<T>& r = *s.ref;
    auto give = [&](int idx, int state, const Interval& run) {
        for (PRef<T>* q : {s.ref, s.twin}) {
            if (!q)
                continue;
            q->pnt = idx;
            q->state = state;
            q->uv = run;
        }
    };
    const int st = r.state;

    if (r.pnt >= 0 && (st == e_PRefState_Dirty || st == e_PRefState_Modif)) {
        const int t = RemapOldPntFast(r.pnt);
        if (t < 0)
            return false;
        if (st == e_PRefState_Dirty && target[t].state == e_PntState_Moved) {
            const Vec3<T> pos = target[t].pos;
            r.ChangeCpOldModif(pos);
            if (s.twin)
                s.twin->ChangeCpOldModif(pos);
        }
        give(t, e_PRefState_None, RemapUvFast(r.uv));
        return true;
    }
    if (r.pnt >= 0 && st == e_PRefState_Merged) {
        if (!merge || !source)
            return false;
        const int rep = merge->Representative(r.pnt);
        const int t = RemapOldPntFast(rep);
        if (t < 0)
            return false;
        give(t, e_PRefState_None, RemapUvFast(r.uv, (*source)[rep].uv));
        return true;
    }

    // Any other state: the UV run first.
    Interval run;
    const ElemRemapUv<T>* rec = elem.remapUv.Get();
    if (r.uv.count <= 0 && rec && rec->uvMapI.Count() > 0) {
        const int type = elem.Type();
        Vec3<T> pos;
        bool on = false;
        if (type >= e_ElemType_Triangle && type <= e_ElemType_PolygonIsland) {
            pos = r.CalcCp();
            on = true;
        } else if (type >= e_ElemType_FlatSurface && type <= e_ElemType_NurbsSurface) {
            elem.CalcIsoPnt(pos, topo);
            on = true;
        }
        for (int k = 0; on && k < rec->uvMapI.Count(); ++k) {
            const PntUv<T> uv = rec->CalcPntUv(pos, rec->uvMapI[k]);
            if (uv.map < 0)
                continue;
            target.uvs.Add(uv, rec->uvMapI.Count());
            if (run.count == 0)
                run = Interval(target.uvs.Count() - 1, 0);
            ++run.count;
        }
    } else if (st == e_PRefState_NewPnt && r.uv.count > 0) {
        run = RemapUvFast(r.uv);
        r.uv = Interval();
        if (s.twin)
            s.twin->uv = Interval();
    }

    if (st == e_PRefState_NewPnt && r.pnt >= 0) {
        if (r.pnt >= newCnt)
            return false;
        const int t = newBase + r.pnt;
        Pnt<T>& q = target[t];
        if (q.state == e_PntState_HostNurbs && !q.hostPnt) {
            q.pos = r.CalcCp();
            q.state = e_PntState_New;
        }
        give(t, e_PRefState_None, run);
        return true;
    }
    if (r.pnt == -1) {
        Pnt<T> q;
        q.pos = r.CalcCp();
        q.uv = run;
        const int t = target.AddPoint(q, 16);
        r.pnt = t;
        if (s.twin)
            s.twin->pnt = t;
        return true;
    }
    // Already a point of the target.
    return true;
}
