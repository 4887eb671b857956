#pragma once
// Loop cuts of edge cut records: which way each cut of a crossing keeps its
// segment, and welding the shared points of cuts that fall on one point.
// Body header: included by SegCutEdg.cpp and SegCutEdgFloat.cpp only.

#include <cmath>
#include <numbers>

#include "geometry/intersect/SegCutEdg.h"

namespace edgecut_detail {

// The cut's place on its record: 0 at the segment's start, 1 at its end,
// -1 inside.
template <class T>
inline int EndPlace(const CutEdg<T>& r, const Cut<T, Vec3<T>>& c) {
    if (c.t == r.StartT())
        return 0;
    if (c.t == r.EndT())
        return 1;
    return -1;
}

inline bool SameSha(const ShaPnt& a, const ShaPnt& b) {
    return a.index == b.index && a.kind == b.kind;
}

}  // namespace edgecut_detail

template <class T>
void SegCutEdg<T>::SetCutsOrientLoop(const Container<SegCutEdg>& recs, const PairList& pair,
                                     bool /*closed*/) {
    using namespace edgecut_detail;
    if (pair.Count() != 2)
        return;
    auto entry = [&](const Vec2<int>& e, SegCutEdg*& r) -> CutT* {
        r = e.x >= 0 && e.x < recs.Count() ? recs[e.x] : nullptr;
        return r ? r->CutAt(e.y) : nullptr;
    };
    SegCutEdg* ra = nullptr;
    SegCutEdg* rb = nullptr;
    CutT* ca = entry(pair[0], ra);
    CutT* cb = entry(pair[1], rb);
    if (ca == nullptr || cb == nullptr)
        return;
    const int sideA = ra->side != -1 ? ra->side : rb->side;
    const int sideB = rb->side != -1 ? rb->side : ra->side;
    if (sideA == -1 && sideB == -1)
        return;
    const int pa = EndPlace<T>(*ra, *ca), pb = EndPlace<T>(*rb, *cb);
    if (pa >= 0)
        ca->orient = pa;
    if (pb >= 0)
        cb->orient = pb;
    if (pa < 0 && pb >= 0) {
        ca->orient = pb == 0 ? 1 : 0;
        return;
    }
    if (pb < 0 && pa >= 0) {
        cb->orient = pa == 0 ? 1 : 0;
        return;
    }
    if (pa >= 0 || pb >= 0)
        return;
    // Both inside: each cut keeps the part of its segment that runs to the
    // other segment's side, seen in the XY plane.
    auto tan = [](const Seg& s, T t) {
        V3 d;
        s.CalcTan(d, t);
        d.z = 0;
        const T len = d.Length();
        return len > T(1e-10) ? d / len : V3();
    };
    auto normal = [](const V3& d, int side) { return side == 1 ? V3(-d.y, d.x, 0) : V3(d.y, -d.x, 0); };
    const V3 ta = tan(*ra->seg, ca->t), tb = tan(*rb->seg, cb->t);
    const V3 na = normal(ta, sideA), nb = normal(tb, sideB);
    const T half = T(std::numbers::pi / 2);
    ca->orient = std::acos(V3::AngleCos(ta, nb)) >= half ? 1 : 0;
    cb->orient = std::acos(V3::AngleCos(tb, na)) >= half ? 1 : 0;
}

template <class T>
void SegCutEdg<T>::WeldCutsShaPnt(Container<SegCutEdg>& listA, Container<SegCutEdg>& listB) {
    using namespace edgecut_detail;
    auto renumber = [&](const ShaPnt from, const ShaPnt to) {
        for (Container<SegCutEdg>* list : {&listA, &listB})
            for (int j = 0; j < list->Count(); ++j)
                if (SegCutEdg* r = (*list)[j])
                    for (int k = 0; k < r->cuts.Count(); ++k)
                        if (SameSha(r->cuts[k]->shaPnt, from))
                            r->cuts[k]->shaPnt = to;
    };
    for (Container<SegCutEdg>* list : {&listA, &listB})
        for (int j = 0; j < list->Count(); ++j) {
            SegCutEdg* r = (*list)[j];
            if (r == nullptr)
                continue;
            for (int i = 0; i < r->cuts.Count(); ++i)
                for (int l = i + 1; l < r->cuts.Count(); ++l) {
                    CutT& ci = *r->cuts[i];
                    CutT& cl = *r->cuts[l];
                    if (SameSha(ci.shaPnt, cl.shaPnt) || !(ci.pnt == cl.pnt))
                        continue;
                    // A cut without a point takes the other's; renumbering
                    // "no point" would bind every unshared cut to one point.
                    if (cl.shaPnt.index == -1)
                        cl.shaPnt = ci.shaPnt;
                    else if (ci.shaPnt.index == -1)
                        ci.shaPnt = cl.shaPnt;
                    else
                        renumber(cl.shaPnt, ci.shaPnt);
                }
        }
}
