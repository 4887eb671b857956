// The automatic roof's tags and its build over the top outline.

#include "architecture/roofs/AutoRoofObj.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "architecture/roofs/RoofMaterial.h"
#include "architecture/roofs/RoofSkeleton.h"
#include "architecture/walls/FloorObj.h"
#include "data_structures/cell/BMaterial.h"
#include "foundation/PlaneGeom.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "objects/gobj/GObjGeom.h"
#include "options/building/RoofOpt.h"
#include "tools/framework/Viewport.h"

namespace auto_roof {

template <class T>
T* TagCellOf(HCell& h, const char* name) {
    const int i = h.FindTag(name);
    Tag* t = i >= 0 ? h.GetTagTM(i) : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    return c && c->IsInherited(T::kCellKey) ? static_cast<T*>(c) : nullptr;
}

// The outline of flat surface s as plan points of frame.
DynamicArray<Vec2<double>> PlanOutline(const Surf& s, const Points<double>& table,
                                       const CSys<double>& frame) {
    DynamicArray<int> idx;
    s.ExportPnt(idx, 0);
    DynamicArray<Vec2<double>> out;
    for (int k = 0; k < idx.Count(); ++k)
        if (table.IsPnt(idx[k]))
            out.Add(frame.CalcPntWorldToIj(table.Pos(idx[k])), idx.Count());
    return out;
}

// Surfaces whose outline lies inside another's are left out: the outer
// roof covers them.
void DropNested(Polys& p, const CSys<double>& frame, double tol) {
    const int n = p.surfs.Count();
    Container<DynamicArray<Vec2<double>>> plans;
    for (int i = 0; i < n; ++i)
        plans.Add(new DynamicArray<Vec2<double>>(p.surfs[i] ? PlanOutline(*p.surfs[i], p.pnts, frame)
                                                            : DynamicArray<Vec2<double>>()),
                  n);
    DynamicArray<int> gone;
    for (int i = 0; i < n; ++i) {
        const DynamicArray<Vec2<double>>& a = *plans[i];
        for (int j = 0; j < n && (gone.Count() == 0 || gone.Last() != i); ++j) {
            const DynamicArray<Vec2<double>>& b = *plans[j];
            if (i == j || b.Count() < 3)
                continue;
            // The first point of a off b's boundary tells: outlines that
            // the search gave do not cross.
            for (int k = 0; k < a.Count(); ++k) {
                const e_InOutEdge r = IsPntInPolygonFnc(a[k], b, tol);
                if (r == e_InOutEdge_Edge)
                    continue;
                if (r == e_InOutEdge_In)
                    gone.Add(i, 4);
                break;
            }
        }
    }
    for (int k = 0; k < gone.Count(); ++k) {
        delete p.surfs[gone[k]];
        p.surfs.items[gone[k]] = nullptr;
    }
    p.ShrinkSurfNull();
}

namespace {

// The distance of p from the segment a b.
double PntSegDist(const Vec3<double>& p, const Vec3<double>& a, const Vec3<double>& b) {
    const Vec3<double> d = b - a;
    const double dd = d.Dot(d);
    const double t = dd > 0 ? std::clamp((p - a).Dot(d) / dd, 0.0, 1.0) : 0.0;
    return p.Dist(a + d * t);
}

// Marks the points of p[lo .. hi] to keep so that every one dropped lies
// within tol of the line kept across it (Douglas and Peucker's reduction).
void KeepFar(const std::vector<Vec3<double>>& p, size_t lo, size_t hi, double tol, std::vector<char>& keep) {
    std::vector<std::pair<size_t, size_t>> todo{{lo, hi}};
    while (!todo.empty()) {
        const auto [a, b] = todo.back();
        todo.pop_back();
        if (b <= a + 1)
            continue;
        double far = -1;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            const double d = PntSegDist(p[i], p[a], p[b]);
            if (d > far) {
                far = d;
                at = i;
            }
        }
        if (far > tol) {
            keep[at] = 1;
            todo.push_back({a, at});
            todo.push_back({at, b});
        }
    }
}

}  // namespace

// Closed outlines of lines with every point that lies within tol of the
// line kept across it dropped.
void MergeStraightEaves(Curs& curs, double tol) {
    for (int i = 0; i < curs.CurCount(); ++i) {
        Cur* c = curs.CurAt(i);
        if (!c || !c->closed || c->SegCount() < 4)
            continue;
        std::vector<Vec3<double>> p;
        bool lines = true;
        for (int k = 0; k < c->SegCount() && lines; ++k) {
            const BaseSeg<double>* s = c->SegAt(k);
            lines = s && s->Count() == 2;
            if (lines) {
                Vec3<double> a;
                s->CalcStartPos(a);
                p.push_back(a);
            }
        }
        if (!lines)
            continue;
        // The ring cut at its first point and at the point farthest from it,
        // both of which stay.
        const size_t n = p.size();
        size_t far = 0;
        for (size_t k = 1; k < n; ++k)
            if (p[k].Dist(p[0]) > p[far].Dist(p[0]))
                far = k;
        if (far == 0)
            continue;
        std::vector<Vec3<double>> ring(p);
        ring.push_back(p[0]);
        std::vector<char> keep(n + 1, 0);
        keep[0] = keep[far] = keep[n] = 1;
        KeepFar(ring, 0, far, tol, keep);
        KeepFar(ring, far, n, tol, keep);
        VectorArray<Vec3<double>, double> kept;
        for (size_t k = 0; k < n; ++k)
            if (keep[k])
                kept.Add(p[k], int(n));
        if (kept.Count() == int(n) || kept.Count() < 3)
            continue;
        Container<BaseSeg<double>>& segs = c->SegM();
        segs.Reset();
        for (int k = 0; k < kept.Count(); ++k)
            segs.Add(new LineSegment<double>(kept[k], kept[(k + 1) % kept.Count()]), kept.Count());
        BaseSeg<double>::RefreshNoPntCur(*curs.PntStore, segs, true);
        c->RefreshBoxRecur();
    }
}

}  // namespace auto_roof

AutoRoofObj::AutoRoofObj(Elements& elems) : GObj(elems) {
    AllocTags();
}

void AutoRoofObj::AllocTags() {
    if (TagCount() == 0)
        GObj::AllocTags();
    if (FindTag("Data") < 0)
        AddTag("Data", new AutoRoofObjOpt);
    if (FindTag("Roof") < 0)
        AddTag("Roof", new RoofOpt);
}

void AutoRoofObj::DefaultTags() {
    GObj::DefaultTags();
    if (AutoRoofObjOpt* d = DataOptM())
        d->DefaultTags();
    if (RoofOpt* r = RoofOptM())
        r->DefaultTags();
}

AutoRoofObjOpt* AutoRoofObj::DataOptM() {
    return auto_roof::TagCellOf<AutoRoofObjOpt>(*this, "Data");
}

RoofOpt* AutoRoofObj::RoofOptM() {
    return auto_roof::TagCellOf<RoofOpt>(*this, "Roof");
}

void AutoRoofObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    GObj::Draw(vpt, cs);
    CSys<double> frame;
    auto* v = dynamic_cast<Viewport*>(&vpt);
    if (!v || !Geom() || !CalcObjRCSys(frame))
        return;
    const Curs& c = Geom()->curs;
    for (int i = 0; i < c.CurCount(); ++i)
        if (const Cur* cur = c.CurAt(i))
            v->DRAW_CUR(cur->Seg(), cur->closed != 0, frame, e_Col(3));
}

bool AutoRoofObj::CalcObjRCSys(CSys<double>& out) {
    out = ParentRCSys();
    return true;
}

void AutoRoofObj::Write() {
    if (GeomSet() && Geom())
        WriteModel(*GeomSet(), Geom()->polys);
}

bool AutoRoofObj::AllocAutoRoof(const GObj& parent, int /*polyKind*/, double slope, int cycleLimit,
                                double freezeTol, double tol, const CSys<double>& frame, Report* report) {
    if (report)
        *report = Report();
    slope = RoofOpt::ClampSlope(slope);
    if (slope >= RoofOpt::kMaxSlope - RoofSkeleton::kSteepSlope) {
        if (report)
            report->refusal = "A roof slope of 90 degrees makes no roof: nothing is built.";
        return false;
    }
    GObjGeom& g = *GeomM();
    Elements& es = *GeomSet();
    if (FloorObj::IsBoxEmpty(FloorObj::CalcFloorCurs(*this, parent, 1, frame, tol)))
        return false;
    g.curs.Join(tol);
    bool curved = false;
    for (int i = 0; i < g.curs.CurCount() && !curved; ++i)
        for (int k = 0; g.curs.CurAt(i) && k < g.curs.CurAt(i)->SegCount() && !curved; ++k)
            curved = g.curs.CurAt(i)->SegAt(k)->Count() != 2;
    if (curved)
        g.curs.FreezeCurs(std::max(freezeTol, tol));
    // Eaves that run on straight within the tolerance (an outline drawn in
    // pieces, or moved by rounding) are one eave: the skeleton takes every
    // corner, and corners a tolerance off a line fold faces back over the
    // ridge.
    auto_roof::MergeStraightEaves(g.curs, tol);
    Polys& p = g.polys;
    CONVERT_Curs_Nurbs(p, g.curs, tol);
    g.curs.CurList.Reset();
    g.curs.OwnPnts.Reset();
    auto_roof::DropNested(p, frame, tol);
    p.ResetTopo();
    p.polTopo.AllocPntPolI();
    p.surfTopo.AllocPntSurfI();
    p.surfTopo.AllocEdges();

    // Each outline: its faces at the slope, its flat face the underside.
    const int outlines = p.surfs.Count();
    DynamicArray<int> loop;
    for (int i = 0; i < outlines; ++i) {
        Surf* s = p.surfs[i];
        if (!s || !s->IsFSurf())
            continue;
        s->AlignSurf(frame.K);
        loop.Reset();
        s->ExportPnt(loop, 0);
        RoofSkeleton sk;
        const bool set = sk.SetUp(p.pnts, loop, frame, slope, tol);
        s->AlignSurf(-frame.K);
        if (!set) {
            // An outline of no area: no roof over it, nor an underside.
            delete s;
            p.surfs.items[i] = nullptr;
            continue;
        }
        if (cycleLimit >= 1)
            sk.Solve(cycleLimit);
        sk.NumberPoints(p.pnts);
        sk.ExportSurfaces(p);
        if (report) {
            ++report->outlines;
            int faces = 0, written = 0;
            for (int f = 0; f < sk.faces.Count(); ++f)
                if (sk.faces[f]->m.LengthSq() > 0) {
                    ++faces;
                    written += sk.faces[f]->exported;
                }
            report->faces += faces;
            report->written += written;
            report->unclosed += sk.IsClosed() ? 0 : 1;
        }
    }
    p.ShrinkSurfNull();
    p.FSurfToPolys();
    if (p.pols.Count() == 0 && p.surfs.Count() == 0) {
        if (report)
            report->refusal = "The outline has no area: nothing is built.";
        return false;
    }
    AutoRoofObjOpt* d = DataOptM();
    ApplyRoofMaterial(p, es, d ? d->At<IntCell>(AutoRoofObjOpt::kCustMat) : nullptr,
                      d ? d->At<BMaterial>(AutoRoofObjOpt::kRoofMat) : nullptr);
    return true;
}
