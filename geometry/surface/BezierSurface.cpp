#include "geometry/surface/BezierSurface.h"

#include <cstdio>
#include <string>

#include "foundation/Log.h"
#include "foundation/MemBlock.h"
#include "geometry/curve/BaseSeg.h"
#include "geometry/mesh/Points.h"
#include "geometry/mesh/Remap.h"
#include "geometry/surface/NurbsSurfaceEdit.h"
#include "geometry/surface/SurfElevate.h"
#include "geometry/surface/SurfKnotInsert.h"
#include "geometry/surface/SurfKnotRemove.h"
#include "geometry/surface/SurfLoft.h"

// ---- evaluation

template <class T>
bool BezierSurface<T>::CalcPnt(Vec3<T>& p, T u, T v) const {
    p = Vec3<T>();
    SurfN<T> n;
    return n.Alloc(this->knotU, u, this->knotV, v) && n.CalcPnt(p, net);
}

template <class T>
bool BezierSurface<T>::CalcVel(StaticGrid<Vec3<T>, 2>& d, T u, T v) const {
    d = StaticGrid<Vec3<T>, 2>();
    const SurfDerN<T, Vec3<T>, 2> n(this->knotU, this->knotV, u, v);
    return n.CalcDerivP(d, net);
}

template <class T>
bool BezierSurface<T>::CalcAcc(StaticGrid<Vec3<T>, 3>& d, T u, T v) const {
    d = StaticGrid<Vec3<T>, 3>();
    const SurfDerN<T, Vec3<T>, 3> n(this->knotU, this->knotV, u, v);
    return n.CalcDerivP(d, net);
}

template <class T>
double BezierSurface<T>::ReposFP(const SurFoot<T>& foot) {
    SurfN<T> n;
    if (!n.Alloc(this->knotU, foot.uv.x, this->knotV, foot.uv.y))
        return kSurfReposFailed;
    return n.CalcReposFP(net, foot.pnt);
}

template <class T>
void BezierSurface<T>::WangSumF32(uint32_t& hash) const {
    for (int u = 0; u < net.CountU(); ++u)
        for (int v = 0; v < net.CountV(); ++v)
            net[u][v].pos.WangSumF32(hash);
}

// ---- copies

template <class T>
BezierSurface<T>* BezierSurface<T>::Clone(Points<T>& table) const {
    auto* c = new BezierSurface(*this);
    c->points = &table;
    return c;
}

template <class T>
Element<T>* BezierSurface<T>::CloneCsToWorld(Points<T>& /*table*/, const CSys<T>& cs, e_CloneP mode) const {
    auto* c = new BezierSurface(this->points);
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
void BezierSurface<T>::Copy(const Elem& src) {
    Base::Copy(src);
    if (const auto* o = dynamic_cast<const BezierSurface*>(&src))
        net = o->net;
}

// ---- bookkeeping

template <class T>
void BezierSurface<T>::RefreshBox() {
    this->box = Box3<T>();
    for (int u = 0; u < net.CountU(); ++u)
        for (int v = 0; v < net.CountV(); ++v)
            this->box += net[u][v].pos;
}

template <class T>
void BezierSurface<T>::RefreshNoPnt(Points<T>& table) {
    table.RefreshNoPnt(net, this->IsClosedU() ? this->knotU.p : 0, this->IsClosedV() ? this->knotV.p : 0);
}

template <class T>
bool BezierSurface<T>::IsEqual(const Elem& other) const {
    const auto* o = dynamic_cast<const BezierSurface*>(&other);
    if (!o || !Base::IsEqual(other) || o->net.CountU() != net.CountU() || o->net.CountV() != net.CountV())
        return false;
    for (int u = 0; u < net.CountU(); ++u)
        for (int v = 0; v < net.CountV(); ++v)
            if (!net[u][v].IsEqual(o->net[u][v]))
                return false;
    return true;
}

// One line per control column, last column first, into the current log.
template <class T>
void BezierSurface<T>::Log(const char* label, int index) const {
    const char* path = LogName();
    if (!path || !*path)  // no log named: nothing to open (and retry)
        return;
    LogPrintfLine(path, "%s %d: Bezier surface %d x %d", label ? label : "", index, net.CountU(),
                  net.CountV());
    char item[64];
    for (int v = net.CountV() - 1; v >= 0; --v) {
        std::string text;
        for (int u = 0; u < net.CountU(); ++u) {
            const Pos& r = net[u][v];
            std::snprintf(item, sizeof(item), "  %d", r.pnt);
            text += item;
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

// ---- stored block: header, counts, control points U-major (point index,
// interval), both knot vectors. Positions come from the point store.

// Bytes of one stored control point.
static constexpr uint64_t kBezierSurfCpBytes = 3 * sizeof(int32_t);

template <class T>
bool BezierSurface<T>::Export(MemBlockW& w) const {
    if (!Elem::Export(w))
        return false;
    const int32_t nu = net.CountU(), nv = net.CountV();
    if (!w.WriteNextRaw(&nu, sizeof(nu)) || !w.WriteNextRaw(&nv, sizeof(nv)))
        return false;
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const Pos& r = net[u][v];
            const int32_t pnt = r.pnt, start = r.uv.start, count = r.uv.count;
            if (!w.WriteNextRaw(&pnt, sizeof(pnt)) || !w.WriteNextRaw(&start, sizeof(start)) ||
                !w.WriteNextRaw(&count, sizeof(count)))
                return false;
        }
    return this->knotU.Export(w) && this->knotV.Export(w);
}

template <class T>
bool BezierSurface<T>::Import(MemBlockR& r, double version) {
    if (!Elem::Import(r, version))
        return false;
    int32_t nu = 0, nv = 0;
    if (!r.ReadNext(nu) || !r.ReadNext(nv))
        return false;
    // Counts first: a net the bytes left cannot hold is refused before any
    // memory is taken for it.
    if (nu < 0 || nv < 0 || uint64_t(nu) * uint64_t(nv) * kBezierSurfCpBytes > r.GetRestSize())
        return false;
    const int nPnt = this->points ? this->points->Count() : 0;
    net.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            int32_t pnt = -1, start = -1, count = 0;
            if (!r.ReadNext(pnt) || !r.ReadNext(start) || !r.ReadNext(count))
                return false;
            if (pnt < 0 || pnt >= nPnt)
                return false;
            Pos& c = net[u][v];
            c.ResetId();
            c.pnt = pnt;
            c.uv = Interval(start, count);
            c.pos = this->points->Pos(pnt);
        }
    if (!this->knotU.Import(r, version) || !this->knotV.Import(r, version))
        return false;
    // Knot counts that do not fit the net, intervals outside the store or
    // nets the walks cannot follow would send evaluation past the net.
    if (!this->IsValid())
        return false;
    RefreshBox();
    this->bubble.SetBox(this->box, e_PAxis_Persp);
    this->AllocIso(1);
    return true;
}

// ---- construction

// The ruled net: line i of s0 and s1 across, rows (alongU) or columns. Each
// control point takes the segment's reference and Cartesian position.
template <class T>
static bool AllocRuledPos(BezierSurface<T>& s, const BaseSeg<T>& s0, const BaseSeg<T>& s1,
                          const Vec2<T>& range, bool alongU) {
    const int n = s0.Count();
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
    s0.CalcKnot(alongU ? s.knotU : s.knotV);
    BKnot<T>& line = alongU ? s.knotV : s.knotU;
    line.p = 1;
    line.ReAlloc(4);
    line[0] = line[1] = range.x;
    line[2] = line[3] = range.y;
    s.RefreshBox();
    return true;
}

template <class T>
bool BezierSurface<T>::Alloc2SegU(const Seg& s0, const Seg& s1, const Vec2<T>& range) {
    return AllocRuledPos(*this, s0, s1, range, true);
}

template <class T>
bool BezierSurface<T>::Alloc2SegV(const Seg& s0, const Seg& s1, const Vec2<T>& range) {
    return AllocRuledPos(*this, s0, s1, range, false);
}

template <class T>
bool BezierSurface<T>::AllocLoftSegU(const Container<Seg>& segs, bool closed,
                                     const DynamicArray<Vec3<T>>* sTan, const DynamicArray<Vec3<T>>* eTan) {
    if (!Loft_SegU(net, this->knotU, this->knotV, segs, closed, sTan, eTan))
        return false;
    this->box = Box3<T>();
    for (int i = 0; i < segs.Count(); ++i)
        this->box += segs[i]->box;
    return true;
}

template <class T>
void BezierSurface<T>::AllocPIntr(const Base& src, const Interval& iu, const Interval& iv) {
    const auto* s = dynamic_cast<const BezierSurface*>(&src);
    if (!s || iu.start < 0 || iv.start < 0 || iu.count < 0 || iv.count < 0 ||
        iu.count > s->net.CountU() - iu.start || iv.count > s->net.CountV() - iv.start)
        return;
    ObjectGrid<Pos> g;
    g.Alloc(iu.count, iv.count);
    for (int u = 0; u < iu.count; ++u)
        for (int v = 0; v < iv.count; ++v)
            g[u][v] = s->net[iu.start + u][iv.start + v];
    net = g;
}

// ---- knot and degree edits, on the plain grid kernels

template <class T>
BezierSurface<T>* BezierSurface<T>::CloneDegElevateU(int p) const {
    auto* c = new BezierSurface(this->points);
    c->hostPol = this->hostPol;
    c->knotV = this->knotV;
    DegreeElevateSurfaceU(c->net, c->knotU, net, this->knotU, p);
    c->RefreshClosed();
    c->RefreshBox();
    return c;
}

template <class T>
BezierSurface<T>* BezierSurface<T>::CloneDegElevateV(int p) const {
    auto* c = new BezierSurface(this->points);
    c->hostPol = this->hostPol;
    c->knotU = this->knotU;
    DegreeElevateSurfaceV(c->net, c->knotV, net, this->knotV, p);
    c->RefreshClosed();
    c->RefreshBox();
    return c;
}

template <class T>
BezierSurface<T>* BezierSurface<T>::CloneInsertKnot(const DynamicArray<T>* tu,
                                                    const DynamicArray<T>* tv) const {
    auto* c = new BezierSurface(*this);
    if (tu)
        for (int i = 0; i < tu->Count(); ++i)
            InsertSurKnotFnc<GPU>(c->net, c->knotU, !IsKnotOpen(c->knotU), (*tu)[i], tu->Count());
    if (tv)
        for (int i = 0; i < tv->Count(); ++i)
            InsertSurKnotFnc<GPV>(c->net, c->knotV, !IsKnotOpen(c->knotV), (*tv)[i], tv->Count());
    return c;
}

template <class T>
BezierSurface<T>* BezierSurface<T>::CloneRemoveKnots(e_UV dir, const DynamicArray<int>& idx) const {
    auto* c = new BezierSurface(*this);
    // From the last index down, so that the earlier ones still name their knots.
    for (int i = idx.Count() - 1; i >= 0; --i)
        RemoveSurKnotFnc(c->net, dir == e_UV_U ? c->knotU : c->knotV, int(dir), idx[i]);
    return c;
}

// The same net edits as the rational surface's, on the plain net.
template <class T>
void BezierSurface<T>::RefineU(const BKnot<T>& target) {
    nsurfedit_detail::RefineNet<GPU>(net, this->knotU, target, CountU(), CountV());
}

template <class T>
void BezierSurface<T>::RefineV(const BKnot<T>& target) {
    nsurfedit_detail::RefineNet<GPV>(net, this->knotV, target, CountV(), CountU());
}

template <class T>
void BezierSurface<T>::ShiftClosedU(int k) {
    nsurfedit_detail::ShiftNetClosedU(net, this->knotU, this->IsClosedU(), k);
}

template <class T>
void BezierSurface<T>::ShiftClosedV(int k) {
    nsurfedit_detail::ShiftNetClosedV(net, this->knotV, this->IsClosedV(), k);
}

template class BezierSurface<double>;
