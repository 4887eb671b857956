/*
 * Evaluates, copies, compares, logs and builds a surface held as a weighted net and two knot
 * vectors. Evaluation clears its output, forms the basis at (u, v) and sums it over the net.
 * Control positions are kept multiplied by their weight, so a new position has to be scaled before
 * it is stored. The builders set net and knots together and then refresh the box, while AllocPIntr
 * replaces the net alone and leaves knots and box to its caller.
 */
#pragma once
// Bodies of the NURBS surface: evaluation, copies, bookkeeping and
// construction. Included only by NurbsSurface.cpp.

#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/Log.h"
#include "geometry/curve/BaseSeg.h"
#include "geometry/mesh/Points.h"
#include "geometry/mesh/Remap.h"
#include "geometry/surface/NurbsSurface.h"
#include "geometry/surface/SurfBasis.h"
#include "geometry/surface/SurfInterp.h"
#include "geometry/surface/SurfLoft.h"

// ---- evaluation

template <class T>
bool NurbsSurface<T>::CalcPnt(Vec3<T>& p, T u, T v) const {
    // Cleared first because a refused basis skips the sum through the &&, and the caller would
    // otherwise read a stale point.
    p = Vec3<T>();
    SurfN<T> n;
    return n.Alloc(this->knotU, u, this->knotV, v) && n.CalcPnt(p, net);
}

template <class T>
bool NurbsSurface<T>::CalcVel(StaticGrid<Vec3<T>, 2>& d, T u, T v) const {
    d = StaticGrid<Vec3<T>, 2>();
    // The constructor returns nothing to test, so the answer of CalcDerivPw is what tells the
    // caller of a failure.
    const SurfDerN<T, Vec3<T>, 2> n(this->knotU, this->knotV, u, v);
    return n.CalcDerivPw(d, net);
}

template <class T>
bool NurbsSurface<T>::CalcAcc(StaticGrid<Vec3<T>, 3>& d, T u, T v) const {
    d = StaticGrid<Vec3<T>, 3>();
    const SurfDerN<T, Vec3<T>, 3> n(this->knotU, this->knotV, u, v);
    return n.CalcDerivPw(d, net);
}

template <class T>
void NurbsSurface<T>::WangSumF32(uint32_t& hash) const {
    // The hash is carried from point to point, so the row order is part of the result. The counts
    // are not mixed in, so equal hashes do not prove nets of equal shape.
    for (int u = 0; u < net.CountU(); ++u)
        for (int v = 0; v < net.CountV(); ++v)
            net[u][v].pw.WangSumF32(hash);
}

// ---- copies

template <class T>
NurbsSurface<T>* NurbsSurface<T>::Clone(Points<T>& table) const {
    auto* c = new NurbsSurface(*this);
    // The point indices come over unchanged while the store changes, so table must number its
    // points as the present store does.
    c->points = &table;
    return c;
}

template <class T>
Element<T>* NurbsSurface<T>::CloneCsToWorld(Points<T>& /*table*/, const CSys<T>& cs, e_CloneP mode) const {
    auto* c = new NurbsSurface(this->points);
    // Naming the base's Copy leaves out the net, which the loop below fills with mapped points
    // instead.
    c->Base::Copy(*this);
    c->isoU = this->isoU;
    c->isoV = this->isoV;
    c->net.Alloc(net.CountU(), net.CountV());
    for (int u = 0; u < net.CountU(); ++u)
        for (int v = 0; v < net.CountV(); ++v)
            c->net[u][v].AllocCsToWorld(net[u][v], cs, mode);
    c->RefreshBox();
    return c;
}

template <class T>
void NurbsSurface<T>::Copy(const Elem& src) {
    Base::Copy(src);
    // A source of another kind gives null here and the net stays, so the caller must then bring a
    // net that fits the copied knots.
    if (const auto* o = dynamic_cast<const NurbsSurface*>(&src))
        net = o->net;
}

// ---- bookkeeping

template <class T>
void NurbsSurface<T>::RefreshBox() {
    // With positive weights the surface lies within the hull of its control points, so this box
    // encloses it but need not be tight.
    this->box = Box3<T>();
    for (int u = 0; u < net.CountU(); ++u)
        for (int v = 0; v < net.CountV(); ++v)
            this->box += net[u][v].CalcCp();
}

template <class T>
void NurbsSurface<T>::RefreshNoPnt(Points<T>& table) {
    const int nu = net.CountU(), nv = net.CountV();
    // A closed direction ends with p repeated rows. With 7 rows and degree 3, tu is 4 and rows 4,
    // 5 and 6 repeat rows 0, 1 and 2.
    const int wu = this->IsClosedU() ? this->knotU.p : 0, wv = this->IsClosedV() ? this->knotV.p : 0;
    const int tu = nu - wu, tv = nv - wv;
    if (tu <= 0 || tv <= 0)
        return;
    for (int u = 0; u < tu; ++u)
        for (int v = 0; v < tv; ++v)
            table.RefreshNoPnt(net[u][v], tu * tv);
    for (int u = 0; u < tu; ++u)
        for (int v = tv; v < nv; ++v)
            net[u][v] = net[u][v % tv];
    for (int u = tu; u < nu; ++u)
        for (int v = 0; v < nv; ++v)
            net[u][v] = net[u % tu][v];
}

template <class T>
bool NurbsSurface<T>::IsEqual(const Elem& other) const {
    const auto* o = dynamic_cast<const NurbsSurface*>(&other);
    if (!o || !Base::IsEqual(other) || o->net.CountU() != net.CountU() || o->net.CountV() != net.CountV())
        return false;
    for (int u = 0; u < net.CountU(); ++u)
        for (int v = 0; v < net.CountV(); ++v) {
            const Pw4 &a = net[u][v], &b = o->net[u][v];
            // A control point without a store point equals nothing, not even its own copy.
            // Positions and weights are compared exactly, with no tolerance.
            if (a.pnt == -1 || a.pnt != b.pnt || a.state != b.state || a.uv.start != b.uv.start ||
                a.uv.count != b.uv.count || a.pw != b.pw)
                return false;
        }
    return true;
}

// One line per control column, last column first, into the current log.
template <class T>
void NurbsSurface<T>::Log(const char* label, int index) const {
    const char* path = LogName();
    if (!path || !*path)  // no log named: nothing to open (and retry)
        return;
    LogPrintfLine(path, "%s %d: NURBS surface %d x %d", label ? label : "", index, net.CountU(),
                  net.CountV());
    char item[64];
    for (int v = net.CountV() - 1; v >= 0; --v) {
        std::string text;
        for (int u = 0; u < net.CountU(); ++u) {
            const Pw4& r = net[u][v];
            // Point 12 with weight 0.5 and interval (3, 2) prints as 12<0.50>-3(2); a weight of 1
            // or an empty interval is left out. snprintf cuts a huge weight at the buffer's end.
            std::snprintf(item, sizeof(item), "  %d", r.pnt);
            text += item;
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

// Degree-1 knots over [a, b].
template <class T>
static void AllocLineKnotOf(BKnot<T>& k, T a, T b) {
    k.p = 1;
    // Two control points of degree 1 need 2 + 1 + 1 = 4 knots; doubling each end makes the line
    // start and end on its control points.
    k.ReAlloc(4);
    k[0] = k[1] = a;
    k[2] = k[3] = b;
}

// The ruled net: line i of s0 and s1 across, rows (alongU) or columns.
template <class T>
static bool AllocRuled(NurbsSurface<T>& s, const BaseSeg<T>& s0, const BaseSeg<T>& s1, const Vec2<T>& range,
                       bool alongU) {
    const int n = s0.Count();
    // Tested before any allocation, so a refusal changes nothing. Surplus points of s1 are
    // ignored.
    if (n < 1 || s1.Count() < n)
        return false;
    if (alongU)
        s.net.Alloc(n, 2);
    else
        s.net.Alloc(2, n);
    for (int i = 0; i < n; ++i) {
        (alongU ? s.net[i][0] : s.net[0][i]).ChangeP(s0.PC(i));
        (alongU ? s.net[i][1] : s.net[1][i]).ChangeP(s1.PC(i));
    }
    // Only the knots of s0 are taken, so s1 keeps its shape as the opposite edge only if it shares
    // them.
    s0.CalcKnot(alongU ? s.knotU : s.knotV);
    AllocLineKnotOf(alongU ? s.knotV : s.knotU, range.x, range.y);
    s.RefreshBox();
    return true;
}

template <class T>
bool NurbsSurface<T>::Alloc2SegU(const Seg& s0, const Seg& s1, const Vec2<T>& range) {
    return AllocRuled(*this, s0, s1, range, true);
}

template <class T>
bool NurbsSurface<T>::Alloc2SegV(const Seg& s0, const Seg& s1, const Vec2<T>& range) {
    return AllocRuled(*this, s0, s1, range, false);
}

template <class T>
bool NurbsSurface<T>::AllocGrid(const DynamicGrid<int>& idx, const DynamicGrid<T>* weights) {
    const int R = idx.CountU(), C = idx.CountV();
    if (!this->points || R < 1 || C < 1)
        return false;
    if (weights && (weights->CountU() != R || weights->CountV() != C))
        return false;
    for (int j = 0; j < R; ++j)
        for (int k = 0; k < C; ++k)
            if (!this->points->IsPnt(idx[j][k]))
                return false;
    // The knots come first because their control point counts size the net, which in a closed
    // direction has more lines than the grid has distinct ones.
    this->AllocKnots(idx);
    const int nu = this->knotU.CpCount(), nv = this->knotV.CpCount();
    if (nu < 1 || nv < 1)
        return false;
    const bool cu = this->IsClosedU(), cv = this->IsClosedV();
    net.Alloc(nu, nv);
    for (int j = 0; j < nu; ++j)
        for (int k = 0; k < nv; ++k) {
            // The last grid line of a closed direction repeats the first, so R = 5 has 4 distinct
            // rows and net rows 4, 5, 6 take rows 0, 1, 2. An open direction clamps to its last
            // row.
            const int sj = cu && R > 1 ? j % (R - 1) : (j < R ? j : R - 1);
            const int sk = cv && C > 1 ? k % (C - 1) : (k < C ? k : C - 1);
            const int p = idx[sj][sk];
            const T w = weights ? (*weights)[sj][sk] : T(1);
            Pw4& r = net[j][k];
            r.ResetId();
            r.pnt = p;
            // Position (2, 0, 4) with weight 0.5 is stored as (1, 0, 2, 0.5).
            r.pw = Vec4<T>(this->points->Pos(p) * w, w);
        }
    RefreshBox();
    return true;
}

template <class T>
bool NurbsSurface<T>::AddInterp(Points<T>& table, const DynamicGrid<int>& idx) {
    const int R = idx.CountU(), C = idx.CountV();
    if (R < 2 || C < 2)
        return false;
    for (int j = 0; j < R; ++j)
        for (int k = 0; k < C; ++k)
            if (!table.IsPnt(idx[j][k]))
                return false;
    // Closure is judged by point index: two different points at the same place leave the direction
    // open.
    bool cu = true, cv = true;
    for (int k = 0; k < C; ++k)
        cu = cu && idx[0][k] == idx[R - 1][k];
    for (int j = 0; j < R; ++j)
        cv = cv && idx[j][0] == idx[j][C - 1];
    if (cu && cv)
        return false;
    const auto degree = [](int n) { return n == 2 ? 1 : n == 3 ? 2 : 3; };
    const int p = degree(R), q = degree(C);
    // The repeated line is dropped, so the solver meets each position of a closed direction once.
    const int nr = cu ? R - 1 : R, nc = cv ? C - 1 : C;
    DynamicGrid<Vec3<T>> pos;
    pos.Alloc(nr, nc);
    for (int j = 0; j < nr; ++j)
        for (int k = 0; k < nc; ++k)
            pos[j][k] = table.Pos(idx[j][k]);
    // Solved into copies: a failed solve leaves the surface as it was.
    BKnot<T> ku, kv;
    ObjectGrid<Pw4> solved;
    if (!GlobalSurfInterp(pos, p, q, cu, cv, ku, kv, solved))
        return false;
    this->knotU = ku;
    this->knotV = kv;
    net = solved;
    this->ClearPnt();
    // Runs after ClearPnt and before RefreshNoPnt, so the corners already carry the grid's points
    // when new ones are handed out to the rest.
    if (!cu && !cv && net.CountU() > 0 && net.CountV() > 0) {
        const int lu = net.CountU() - 1, lv = net.CountV() - 1;
        const GPU corn[4] = {{0, 0}, {lu, 0}, {lu, lv}, {0, lv}};
        const GPU src[4] = {{0, 0}, {R - 1, 0}, {R - 1, C - 1}, {0, C - 1}};
        for (int i = 0; i < 4; ++i) {
            Pw4& r = net[corn[i].u][corn[i].v];
            r.ResetId();
            r.pnt = idx[src[i].u][src[i].v];
        }
    }
    RefreshNoPnt(table);
    RefreshBox();
    return true;
}

template <class T>
bool NurbsSurface<T>::AllocLoftSegU(const Container<Seg>& segs, bool closed,
                                    const DynamicArray<Vec3<T>>* sTan, const DynamicArray<Vec3<T>>* eTan) {
    if (!Loft_SegU(net, this->knotU, this->knotV, segs, closed, sTan, eTan))
        return false;
    RefreshBox();
    return true;
}

template <class T>
void NurbsSurface<T>::AllocPIntr(const Base& src, const Interval& iu, const Interval& iv) {
    const auto* s = dynamic_cast<const NurbsSurface*>(&src);
    // Comparing the count with what remains after start avoids the overflow that start + count
    // could cause. A refused block leaves the net as it was.
    if (!s || iu.start < 0 || iv.start < 0 || iu.count < 0 || iv.count < 0 ||
        iu.count > s->net.CountU() - iu.start || iv.count > s->net.CountV() - iv.start)
        return;
    // Gathered in a separate grid because src may be this very surface, whose net must stay
    // readable until the block is copied.
    ObjectGrid<Pw4> g;
    g.Alloc(iu.count, iv.count);
    for (int u = 0; u < iu.count; ++u)
        for (int v = 0; v < iv.count; ++v)
            g[u][v] = s->net[iu.start + u][iv.start + v];
    net = g;
}
