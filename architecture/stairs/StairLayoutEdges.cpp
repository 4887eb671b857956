// The picked-edges layout of the stair builder and the Edge To Stair tool's
// helpers: consecutive picked edges become the cross edges of flights, the
// curves or surface edges joining their ends the flights' sides.

#include <cmath>
#include <memory>

#include "architecture/stairs/Stair.h"
#include "architecture/stairs/StairGeom.h"
#include "foundation/PlaneGeom.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/loops/Curs.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/zones/SegZone.h"

using namespace stairgeom;

namespace {

// The zone's value: its first tag's number, 0 without one.
double ZoneValue(const Zone& z) {
    const Tag* t = z.TagCount() > 0 ? z.GetTagT(0) : nullptr;
    const Cell* c = t ? t->Get() : nullptr;
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0.0;
}

// A copy of the segment the zone's pick lies on; null for another zone.
Seg* PickedEdge(const Zone* z) {
    const auto* sz = dynamic_cast<const SegZone*>(z);
    const GObj* obj = sz ? sz->GObjC() : nullptr;
    if (!obj || !sz->Pick())
        return nullptr;
    if (const Seg* s = obj->PickSeg(*sz->Pick()))
        return s->CloneNoPnt();
    const GObjGeom* g = obj->Geom();
    Seg* s = g ? g->polys.ClonePickEdgSeg(*sz->Pick()) : nullptr;
    if (s)
        s->ClearPnt();
    return s;
}

// The object's single segment (a one-segment curve, else a surface edge)
// running between a and b seen in the ground view, turned to run from a;
// null when there is none.
Seg* JoiningSeg(const GObj* obj, const V3& a, const V3& b, e_PAxis ground, double tol) {
    const GObjGeom* g = obj ? obj->Geom() : nullptr;
    if (!g)
        return nullptr;
    auto take = [&](const Seg* s) -> Seg* {
        const int m = s ? s->IsEqualEndCP(a, b, ground, tol) : -1;
        if (m < 0)
            return nullptr;
        Seg* c = s->CloneNoPnt();
        if (m == 1)
            c->Reverse();
        return c;
    };
    for (int i = 0; i < g->curs.CurCount(); ++i)
        if (const Cur* c = g->curs.CurAt(i); c && c->SegCount() == 1)
            if (Seg* s = take(c->Seg()[0]))
                return s;
    for (int i = 0; i < g->polys.surfs.Count(); ++i) {
        const Surf* e = g->polys.surfs[i];
        for (int l = 0; e && l < e->IhCount(); ++l)
            for (int k = 0; k < e->EdgCount(l); ++k)
                if (Seg* s = take((*e)[l][k]))
                    return s;
    }
    return nullptr;
}

// The segment laid flat on the plane through o with unit normal k: the
// edges picked at their heights give the plan, the base and the steps the
// heights.
void Flatten(Seg& s, const V3& o, const V3& k) {
    for (int j = 0; j < s.Count(); ++j) {
        V3 p;
        s.CalcCp(p, j);
        s.ChangeCp(j, p - k * (p - o).Dot(k));
    }
    s.RefreshBox();
}

// The two segments share one knot vector (the rational kind).
void Unify(Seg*& a, Seg*& b) {
    Container<Seg> two;
    two.Add(a, 2);
    two.Add(b, 2);
    Seg::UnifySegKnots(two, e_SegType_Nurbs);
    a = two.ExcludeItem(0);
    b = two.ExcludeItem(1);
}

}  // namespace

bool Stair::AllocEdgToStair(const Container<Zone>& zones, e_PAxis ground, double tol) {
    Reset();
    m_refusal.Reset();
    const int n = zones.Count();
    if (n < 2 || !zones[0] || !zones[n - 1])
        return false;
    cs = std::make_unique<CSys<double>>();
    cs->AllocRCSysInLeft(ground);
    cs->Normalize();
    for (int i = 0; i < n; ++i) {
        Seg* e = PickedEdge(zones[i]);
        if (!e || e->Count() < 2) {
            delete e;
            Reset();
            return false;
        }
        cross.Add(e, n);
    }
    cs->O = LastCp(*cross[0]);
    const double height = ZoneValue(*zones[n - 1]);
    m_reversed = height < 0;
    if (height < 0)
        cs->O += cs->K * height;

    auto ij = [&](const V3& p) { return cs->CalcPntWorldToIj(p); };
    for (int k = 0; k + 1 < n; ++k) {
        Seg& a = *cross[k];
        Seg& b = *cross[k + 1];
        // The joins of the starts and of the ends must not cross.
        double s = 0, t = 0;
        if (plane_detail::SegParams(s, t, ij(FirstCp(a)), ij(FirstCp(b)), ij(LastCp(a)), ij(LastCp(b))) &&
            s > tol && s < 1 - tol && t > tol && t < 1 - tol)
            b.Reverse();
        // The flight a, b reversed runs anticlockwise.
        const Vec2<double> q[4] = {ij(FirstCp(a)), ij(LastCp(a)), ij(LastCp(b)), ij(FirstCp(b))};
        double area = 0;
        for (int i = 0; i < 4; ++i)
            area += q[i].Cross(q[(i + 1) % 4]);
        if (area < 0) {
            a.Reverse();
            b.Reverse();
        }
        const GObj* obj = dynamic_cast<const SegZone*>(zones[k]) ? zones[k]->GObjC() : nullptr;
        Seg* left = JoiningSeg(obj, FirstCp(a), FirstCp(b), ground, tol);
        Seg* right = JoiningSeg(obj, LastCp(a), LastCp(b), ground, tol);
        if (!left)
            left = new LineSegment<double>(FirstCp(a), FirstCp(b));
        if (!right)
            right = new LineSegment<double>(LastCp(a), LastCp(b));
        if (left->Count() > 2 || right->Count() > 2)
            Unify(left, right);
        lefts.Add(left, n);
        rights.Add(right, n);
    }
    for (int k = 0; k < cross.Count(); ++k)
        if (cross[k])
            cross[k]->ClearPnt();
    bool curved = false;
    for (int k = 0; k < cross.Count(); ++k)
        curved = curved || (cross[k] && cross[k]->Count() > 2);
    if (curved)
        Seg::UnifySegKnots(cross, e_SegType_Nurbs);

    if (height < 0) {
        // Descending: the flights walk the other way.
        cross.Reverse();
        lefts.Reverse();
        rights.Reverse();
        for (Container<Seg>* c : {&cross, &lefts, &rights})
            for (int k = 0; k < c->Count(); ++k)
                if ((*c)[k])
                    (*c)[k]->Reverse();
        for (int k = 0; k < lefts.Count(); ++k) {
            Seg* l = lefts.ExcludeItem(k);
            lefts.Replace(rights.ExcludeItem(k), k);
            rights.Replace(l, k);
        }
    }
    for (Container<Seg>* c : {&cross, &lefts, &rights})
        for (int k = 0; k < c->Count(); ++k)
            if ((*c)[k])
                Flatten(*(*c)[k], cs->O, cs->K);
    return true;
}

void Stair::RefreshEdgHnds(Container<Zone>& zones, bool active) {
    for (int i = 0; i < zones.Count(); ++i) {
        Zone* z = zones[i];
        for (int h = 0; z && h < z->HndCount(); ++h)
            if (HndLeg* leg = z->HndM(h))
                leg->enabled = active && i + 1 == zones.Count();
    }
}

void Stair::RefreshAutoEdgHeight(Container<Zone>& zones, e_PAxis ground) {
    const int n = zones.Count();
    if (n < 2 || !zones[0] || !zones[n - 1])
        return;
    std::unique_ptr<Seg> first(PickedEdge(zones[0])), last(PickedEdge(zones[n - 1]));
    if (!first || !last)
        return;
    CSys<double> frame;
    frame.AllocRCSysInLeft(ground);
    const V3& k = frame.K;
    const double kk = k.Dot(k);
    zones[n - 1]->SetValues(kk > 0 ? (LastCp(*last) - LastCp(*first)).Dot(k) / kk : 0.0);
}
