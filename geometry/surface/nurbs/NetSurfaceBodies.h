/*
 * Evaluates a tensor-product surface from a grid of control items and two knot vectors, and
 * copies, compares, hashes, prints and builds that grid. The net, both knot vectors and the box
 * are separate state, so a method that changes one has to bring the others into line or leave that
 * to its caller. Construction fills net and knots first and sets the box last, because the box is
 * derived. Weighted and plain items share these bodies and part at compile time only where the
 * weight matters.
 */
#pragma once
// Bodies of the surface kinds' shared net: evaluation, copies, bookkeeping
// and construction, then the stored block and the net edits. Included only
// by the kinds' .cpp files, which instantiate it once per item.

#include <cstdio>
#include <string>
#include <type_traits>

#include "foundation/system/Log.h"
#include "geometry/base/Points.h"
#include "geometry/base/Remap.h"
#include "geometry/base/SurFoot.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/surface/nurbs/NetSurface.h"
#include "geometry/surface/nurbs/NetSurfaceEdit.h"
#include "geometry/surface/nurbs/NetSurfaceIO.h"
#include "geometry/surface/nurbs/NetSurfacePatch.h"
#include "geometry/surface/SurfBasis.h"
#include "geometry/surface/create/SurfLoft.h"

// ---- evaluation

template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::CalcPnt(Vec3<T>& p, T u, T v) const {
    return CalcSurfPnt(p, this->knotU, u, this->knotV, v, net);
}

// Derivatives up to order K - 1 in each direction, through the rational
// basis for weighted items.
template <int K, class T, class G>
static bool CalcNetDeriv(StaticGrid<Vec3<T>, K>& d, const G& net, const BKnot<T>& ku, const BKnot<T>& kv, T u,
                         T v) {
    // Cleared first, so entries the calculation does not set hold defaults rather than an earlier
    // call's values.
    d = StaticGrid<Vec3<T>, K>();
    const SurfDerN<T, Vec3<T>, K> n(ku, kv, u, v);
    if constexpr (std::is_same_v<G, ObjectGrid<PntPw4<T>>>)
        return n.CalcDerivPw(d, net);
    else
        return n.CalcDerivP(d, net);
}

// K = 2 fills a 2 x 2 grid: the point, the first derivative in each direction and the mixed one.
template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::CalcVel(StaticGrid<Vec3<T>, 2>& d, T u, T v) const {
    return CalcNetDeriv<2>(d, net, this->knotU, this->knotV, u, v);
}

template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::CalcAcc(StaticGrid<Vec3<T>, 3>& d, T u, T v) const {
    return CalcNetDeriv<3>(d, net, this->knotU, this->knotV, u, v);
}

// Passes the writable net to the basis taken at foot.uv, so control items may change. The box is
// not recomputed here. When no basis can be set up, kSurfReposFailed comes back and the net is
// untouched.
template <class T, class Item, class Kind>
double NetSurface<T, Item, Kind>::ReposFP(const SurFoot<T>& foot) {
    SurfN<T> n;
    if (!n.Alloc(this->knotU, foot.uv.x, this->knotV, foot.uv.y))
        return kSurfReposFailed;
    return n.CalcReposFP(NetM(), foot.pnt);
}

template <class T, class Item, class Kind>
void NetSurface<T, Item, Kind>::WangSumF32(uint32_t& hash) const {
    // The hash depends on this order, U outside and V inside. Weighted items feed their
    // four-component value, so a changed weight changes the hash; point indices and knots are not
    // fed in here.
    for (int u = 0; u < net.CountU(); ++u)
        for (int v = 0; v < net.CountV(); ++v) {
            if constexpr (kRational)
                net[u][v].pw.WangSumF32(hash);
            else
                net[u][v].pos.WangSumF32(hash);
        }
}

// ---- copies

template <class T, class Item, class Kind>
Kind* NetSurface<T, Item, Kind>::CloneNet(Points<T>& table) const {
    auto* c = new Kind(static_cast<const Kind&>(*this));
    // The items keep their point indices, so the table must number its points as the old one did.
    // The caller owns the copy.
    c->points = &table;
    return c;
}

template <class T, class Item, class Kind>
Element<T>* NetSurface<T, Item, Kind>::CloneCsToWorld(Points<T>& /*table*/, const CSys<T>& cs,
                                                      e_CloneP mode) const {
    auto* c = new Kind(this->points);
    c->Base::Copy(*this);
    c->isoU = this->isoU;
    c->isoV = this->isoV;
    c->NetM().Alloc(net.CountU(), net.CountV());
    for (int u = 0; u < net.CountU(); ++u)
        for (int v = 0; v < net.CountV(); ++v)
            c->NetM()[u][v].AllocCsToWorld(net[u][v], cs, mode);
    // The items were moved by cs, so a box taken over from the source would describe the old
    // place.
    c->RefreshBox();
    return c;
}

template <class T, class Item, class Kind>
void NetSurface<T, Item, Kind>::Copy(const Elem& src) {
    Base::Copy(src);
    // A source of another type hands over its base data only, and the net here stays as it was.
    if (const auto* o = dynamic_cast<const NetSurface*>(&src))
        NetM() = o->net;
}

// ---- bookkeeping

template <class T, class Item, class Kind>
void NetSurface<T, Item, Kind>::RefreshBox() {
    // Adding points only ever grows a box, so it must start empty or old extents would survive.
    this->box = Box3<T>();
    for (int u = 0; u < net.CountU(); ++u)
        for (int v = 0; v < net.CountV(); ++v)
            this->box += net[u][v].CalcCp();
}

template <class T, class Item, class Kind>
void NetSurface<T, Item, Kind>::RefreshNoPnt(Points<T>& table) {
    // A closed direction of degree p ends with p lines that repeat its first p. With 7 lines and
    // degree 3, 4 are distinct and the last 3 repeat; an open direction passes 0.
    table.RefreshNoPnt(NetM(), this->IsClosedU() ? this->knotU.p : 0, this->IsClosedV() ? this->knotV.p : 0);
}

template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::IsEqual(const Elem& other) const {
    const auto* o = dynamic_cast<const NetSurface*>(&other);
    // The sizes must match before the loop, which indexes both nets with the same u and v.
    if (!o || !Base::IsEqual(other) || o->net.CountU() != net.CountU() || o->net.CountV() != net.CountV())
        return false;
    for (int u = 0; u < net.CountU(); ++u)
        for (int v = 0; v < net.CountV(); ++v)
            if (!net[u][v].IsEqual(o->net[u][v]))
                return false;
    return true;
}

// One line per control column, last column first, into the current log.
template <class T, class Item, class Kind>
void NetSurface<T, Item, Kind>::Log(const char* label, int index) const {
    const char* path = LogName();
    if (!path || !*path)  // no log named: nothing to open (and retry)
        return;
    LogPrintfLine(path, "%s %d: %s surface %d x %d", label ? label : "", index,
                  kRational ? "NURBS" : "Bezier", net.CountU(), net.CountV());
    char item[64];
    for (int v = net.CountV() - 1; v >= 0; --v) {
        std::string text;
        for (int u = 0; u < net.CountU(); ++u) {
            const Item& r = net[u][v];
            std::snprintf(item, sizeof(item), "  %d", r.pnt);
            text += item;
            // Weight and UV run are printed only when they say something: point 12 with weight
            // 0.707 and a run of 2 from 3 gives "12<0.71>-3(2)".
            if (r.Weight() != T(1)) {
                std::snprintf(item, sizeof(item), "<%.2f>", double(r.Weight()));
                text += item;
            }
            if (r.uv.start >= 0 && r.uv.count > 0) {
                std::snprintf(item, sizeof(item), "-%d(%d) ", r.uv.start, r.uv.count);
                text += item;
            }
        }
        LogPrintfLine(path, "%s", text.c_str());
    }
    this->knotU.Log(label, "U");
    this->knotV.Log(label, "V");
}

// ---- construction

// The ruled net: line i of s0 and s1 across, rows (alongU) or columns; the
// line direction takes degree-1 knots over the range.
template <class T, class Item, class Kind>
static bool AllocRuledNet(NetSurface<T, Item, Kind>& s, const BaseSeg<T>& s0, const BaseSeg<T>& s1,
                          const Vec2<T>& range, bool alongU) {
    const int n = s0.Count();
    // s0 sets the line count; s1 may have more points, and the surplus is ignored.
    if (n < 1 || s1.Count() < n)
        return false;
    if (alongU)
        s.NetM().Alloc(n, 2);
    else
        s.NetM().Alloc(2, n);
    for (int i = 0; i < n; ++i) {
        (alongU ? s.NetM()[i][0] : s.NetM()[0][i]).ChangeP(s0.PC(i));
        (alongU ? s.NetM()[i][1] : s.NetM()[1][i]).ChangeP(s1.PC(i));
    }
    // Only s0's knots are used, so s1 has to be parametrized alike for the surface to follow it.
    s0.CalcKnot(alongU ? s.KnotUM() : s.KnotVM());
    BKnot<T>& line = alongU ? s.KnotVM() : s.KnotUM();
    line.p = 1;
    // Two control lines of degree 1 need 2 + 1 + 1 = 4 knots. A range of 0 to 5 gives 0, 0, 5, 5,
    // which puts s0 at 0 and s1 at 5.
    line.ReAlloc(4);
    line[0] = line[1] = range.x;
    line[2] = line[3] = range.y;
    s.RefreshBox();
    return true;
}

// The segments run along U: s0 becomes column 0 at v = range.x, s1 column 1 at v = range.y.
template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::Alloc2SegU(const Seg& s0, const Seg& s1, const Vec2<T>& range) {
    return AllocRuledNet(*this, s0, s1, range, true);
}

template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::Alloc2SegV(const Seg& s0, const Seg& s1, const Vec2<T>& range) {
    return AllocRuledNet(*this, s0, s1, range, false);
}

template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::AllocLoftSegU(const Container<Seg>& segs, bool closed,
                                              const DynamicArray<Vec3<T>>* sTan,
                                              const DynamicArray<Vec3<T>>* eTan) {
    if (!Loft_SegU(NetM(), this->KnotUM(), this->KnotVM(), segs, closed, sTan, eTan))
        return false;
    // Weighted items take the box from the finished net. The plain kind joins the boxes the
    // segments carry, so these must be current before the call.
    if constexpr (kRational) {
        RefreshBox();
    } else {
        this->box = Box3<T>();
        for (int i = 0; i < segs.Count(); ++i)
            this->box += segs[i]->box;
    }
    return true;
}

template <class T, class Item, class Kind>
void NetSurface<T, Item, Kind>::AllocPIntr(const Base& src, const Interval& iu, const Interval& iv) {
    const auto* s = dynamic_cast<const NetSurface*>(&src);
    // Comparing the count with what remains after start avoids the sum start + count, which could
    // overflow. Of 6 rows, a start of 4 allows at most 2. A refused range changes nothing and is
    // not reported.
    if (!s || iu.start < 0 || iv.start < 0 || iu.count < 0 || iv.count < 0 ||
        iu.count > s->net.CountU() - iu.start || iv.count > s->net.CountV() - iv.start)
        return;
    // Gathered aside because src may be this very surface, whose net would otherwise be resized
    // while still being read.
    ObjectGrid<Item> g;
    g.Alloc(iu.count, iv.count);
    for (int u = 0; u < iu.count; ++u)
        for (int v = 0; v < iv.count; ++v)
            g[u][v] = s->net[iu.start + u][iv.start + v];
    // Only the net is replaced; knots and box still belong to the former net until the caller sets
    // them.
    NetM() = g;
}
