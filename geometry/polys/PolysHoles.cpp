// Closed loops attached as holes to the faces or flat surfaces that contain
// them. Holes containing others are placed first, so an outer hole is taken
// before the island inside it; with the drop flag an outline lying inside
// an odd number of holes is itself a hole's island and goes.

#include <algorithm>
#include <utility>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/intersect/CutCurve.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"

namespace {

using HoPol2d = Polygon2D<double>;

bool HoSameBox(const Box2<double>& a, const Box2<double>& b) {
    return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}

bool HoSameBox(const Box3<double>& a, const Box3<double>& b) {
    return a.min == b.min && a.max == b.max;
}

// Boxes that overlap within tol without being the same box.
bool HoNear(const Box2<double>& a, const Box2<double>& b, double tol) {
    return a.IsBoxOverlap(b, tol) && !HoSameBox(a, b);
}

// q inside projection h, read only near it.
bool HoInside(const HoPol2d& h, const Vec2<double>& q, double tol) {
    return h.Count() > 0 && h.IsPntInsidePolygon2D(q, tol);
}

// Curve in lies inside the closed curve out seen along the axis.
bool HoCurveInside(const NurbsCurve<double>& in, const NurbsCurve<double>& out, e_PAxis axis, double tol) {
    if (!in.box.IsBoxOverlap(out.box, axis, tol) || HoSameBox(in.box, out.box))
        return false;
    const CutCurve<double> cut(out);
    return cut.IsCurveInsideBB_leg(in, axis, tol);
}

// Face f's lists follow its new corners by point: a corner of the old list
// keeps its entry (the first corner at that point), a hole corner gets none.
// Turning the face to the frame and joining holes change the corner list
// under the lists, which would otherwise keep the old length and order.
void HoFollowUv(Polys& set, int f, const DynamicArray<int>& old) {
    const DynamicArray<int>& now = set.pols[f]->corners;
    if (now.Count() == old.Count() && std::equal(now.begin(), now.end(), old.begin()))
        return;
    for (int m = 0; m < set.uvMaps.Count(); ++m) {
        Polys::Map* map = set.uvMaps[m];
        DynamicArray<int>* list = map ? map->List(f) : nullptr;
        if (!list || list->Count() != old.Count() || list->Count() == 0)
            continue;
        DynamicArray<int> next;
        next.ReAlloc(now.Count());
        for (int k = 0; k < now.Count(); ++k) {
            const int* at = std::find(old.begin(), old.end(), now[k]);
            next[k] = at != old.end() ? (*list)[static_cast<int>(at - old.begin())] : -1;
        }
        *list = next;
    }
}

}  // namespace

void Polys::AddPolysHoles(const DynamicArray<int>& outlines, const Container<DynamicArray<int>>& holes,
                          bool drop, const CSys<double>& cs, double tol) {
    auto outlineAt = [&](int k) -> Pol* {
        const int p = outlines[k];
        Pol* f = p >= 0 && p < pols.Count() ? pols[p] : nullptr;
        return f && f->Is2D() && f->cache->Count() > 0 ? f : nullptr;
    };
    Container<DynamicArray<int>> before;
    for (int k = 0; k < outlines.Count(); ++k) {
        const int p = outlines[k];
        const bool face = p >= 0 && p < pols.Count() && pols[p];
        before.Add(face ? new DynamicArray<int>(pols[p]->corners) : nullptr, outlines.Count());
        if (face)
            pols[p]->Alloc2d(cs);
    }

    // The hole lists are copied: the projections link to them (and may turn
    // them) until they are joined.
    Container<DynamicArray<int>> lists;
    Container<HoPol2d> hole2d;
    for (int h = 0; h < holes.Count(); ++h) {
        auto* l = new DynamicArray<int>();
        if (holes[h])
            *l = *holes[h];
        lists.Add(l, holes.Count());
        hole2d.Add(new HoPol2d(pnts, *l, false, false, false, &cs, false), holes.Count());
    }
    const int nh = hole2d.Count();
    for (int i = 0; i + 1 < nh; ++i)
        for (int l = i + 1; l < nh; ++l) {
            const HoPol2d& a = *hole2d[i];
            const HoPol2d& b = *hole2d[l];
            if (a.Count() > 0 && b.Count() > 0 && a.box.IsBoxOverlap(b.box, tol) &&
                HoInside(b, a.pnts[0], tol)) {
                std::swap(hole2d.items[i], hole2d.items[l]);
                std::swap(lists.items[i], lists.items[l]);
            }
        }

    DynamicArray<char> used;
    used.ReAlloc(nh);
    for (int h = 0; h < nh; ++h)
        used[h] = 0;
    DynamicArray<int> taken;
    for (int k = 0; k < outlines.Count(); ++k) {
        Pol* f = outlineAt(k);
        if (!f)
            continue;
        const HoPol2d& o = *f->cache;
        if (drop) {
            int around = 0;
            for (int h = 0; h < nh; ++h) {
                const HoPol2d& hp = *hole2d[h];
                if (hp.Count() > 0 && HoNear(hp.box, o.box, tol) && HoInside(hp, o.pnts[0], tol))
                    ++around;
            }
            if (around % 2 == 1) {
                DynamicArray<int> one;
                one.Add(outlines[k], 1);
                SetPolNull(one);
                continue;
            }
        }
        taken.Reset();
        for (int h = 0; h < nh; ++h) {
            const HoPol2d& hp = *hole2d[h];
            if (used[h] || hp.Count() == 0 || !HoNear(hp.box, o.box, tol) || !HoInside(o, hp.pnts[0], tol))
                continue;
            // A hole inside a hole taken here is an island: it stays free.
            bool island = false;
            for (int t = 0; t < taken.Count() && !island; ++t)
                island = HoInside(*hole2d[taken[t]], hp.pnts[0], tol);
            if (!island)
                taken.Add(h, nh);
        }
        if (taken.Count() == 0)
            continue;
        Container<HoPol2d> join;
        for (int t = 0; t < taken.Count(); ++t) {
            used[taken[t]] = 1;
            join.Add(new HoPol2d(pnts, *lists[taken[t]], false, true, false, &o.cs, o.acw), taken.Count());
        }
        f->AddPolHolesLegacy(join, tol);
    }
    // The lists follow each outline's final corners (a face listed twice
    // once, from its first record).
    for (int k = 0; k < outlines.Count(); ++k) {
        const int p = outlines[k];
        bool first = true;
        for (int j = 0; j < k && first; ++j)
            first = outlines[j] != p;
        if (first && before[k] && pols[p])
            HoFollowUv(*this, p, *before[k]);
    }
}

void Polys::AddFSurfsHoles(const DynamicArray<int>& outlines, Container<NurbsCurve<double>>& curves,
                           bool drop, e_PAxis axis, double tol) {
    const int nc = curves.Count();
    for (int i = 0; i + 1 < nc; ++i)
        for (int k = i + 1; k < nc; ++k)
            if (curves[i] && curves[k] && HoCurveInside(*curves[i], *curves[k], axis, tol))
                std::swap(curves.items[i], curves.items[k]);

    bool dropped = false;
    DynamicArray<int> taken;
    for (int j = 0; j < outlines.Count(); ++j) {
        const int s = outlines[j];
        FSurf* fs = s >= 0 && s < surfs.Count() && surfs[s] && surfs[s]->IsFSurf()
                        ? static_cast<FSurf*>(surfs[s])
                        : nullptr;
        const NurbsCurve<double>* outer = fs ? fs->LoopAt(0) : nullptr;
        if (!outer)
            continue;
        if (drop) {
            int around = 0;
            for (int i = 0; i < nc; ++i)
                if (curves[i] && HoCurveInside(*outer, *curves[i], axis, tol))
                    ++around;
            if (around % 2 == 1) {
                delete surfs.items[s];
                surfs.items[s] = nullptr;
                dropped = true;
                continue;
            }
        }
        taken.Reset();
        for (int i = 0; i < nc; ++i) {
            NurbsCurve<double>* c = curves[i];
            if (!c || !HoCurveInside(*c, *outer, axis, tol))
                continue;
            bool island = false;
            for (int t = 0; t < taken.Count() && !island; ++t)
                island = HoCurveInside(*c, *fs->LoopAt(taken[t]), axis, tol);
            if (island)
                continue;
            curves.items[i] = nullptr;
            fs->loops.Add(c, 4);
            taken.Add(fs->loops.Count() - 1, 4);
        }
    }
    if (drop && dropped)
        ShrinkSurfNull();
}
