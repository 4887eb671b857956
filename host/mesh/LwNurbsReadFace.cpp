// Faces from host polygons: triangles, quads, and polygon islands split
// from the host's bridged chain.

#include <algorithm>
#include <cmath>

#include "foundation/IntrArr.h"
#include "foundation/PlaneGeom.h"
#include "geometry/mesh/pol/PolLoops.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwPolygon.h"

namespace {

// The face builder's scratch, one set per thread, emptied by each use.
template <class T>
struct FaceScratch {
    DynamicArray<int> uniq;           // the chain's distinct table points, sorted
    DynamicArray<int> local;          // the chain as positions in uniq
    DynamicArray<int> loopPnts;       // the loops' points, loop after loop
    DynamicArray<Interval> loopIntr;  // each loop's run in loopPnts
    DynamicArray<PntIncid> incid;     // uses per point
    DynamicArray<int> loopOrient;     // 1 anticlockwise, else 0
    DynamicArray<int> outline;        // the joined outline
    DynamicArray<int> hostIdx;        // a record's table points

    static FaceScratch& Get() {
        thread_local FaceScratch s;
        return s;
    }
};

// A frame in the plane of normal n: J = I x n, as the island's own planes.
template <class T>
void PlaneAxes(Vec3<T>& I, Vec3<T>& J, const Vec3<T>& n) {
    const Vec3<T> a = std::abs(n.x) < T(0.9) ? Vec3<T>(1, 0, 0) : Vec3<T>(0, 1, 0);
    I = (a - n * a.Dot(n)).Normalized();
    J = I.Cross(n).Normalized();
}

// Twice the signed area of the closed loop pts[idx[0..]], anticlockwise
// positive.
template <class T>
double SignedArea2d(const DynamicArray<Vec2<T>>& pts, const DynamicArray<int>& idx) {
    double sum = 0;
    for (int k = 0; k < idx.Count(); ++k)
        sum += double(pts[idx[k]].Cross(pts[idx[WrapIndex(k + 1LL, idx.Count())]]));
    return sum;
}

}  // namespace

template <class T>
bool LwPolygon<T>::SplitLwFace(const DynamicArray<int>& list, bool& repeated) {
    if (!this->points)
        return false;
    const Points<T>& table = *this->points;
    for (int p : list)
        if (!table.IsPnt(p))
            return false;

    // The chain over its distinct points, so that the plane buffer holds one
    // entry per point of the face rather than per point of the table.
    FaceScratch<T>& s = FaceScratch<T>::Get();
    s.uniq = list;
    std::sort(s.uniq.begin(), s.uniq.end());
    s.uniq.ReAlloc(int(std::unique(s.uniq.begin(), s.uniq.end()) - s.uniq.begin()));
    repeated = s.uniq.Count() < list.Count();
    // A chain through a point twice may start at a corner that turns against
    // the face (the shared point of touching loops): its normal comes from
    // the whole winding, not from the first corner.
    Vec3<T> n;
    if (repeated ? !CalcPolWindNormFnc(table, list, n) : !CalcPolNormShiftFnc(table, list, n))
        return false;
    s.local.ReAlloc(list.Count());
    for (int k = 0; k < list.Count(); ++k)
        s.local[k] = int(std::lower_bound(s.uniq.begin(), s.uniq.end(), list[k]) - s.uniq.begin());

    Vec3<T> I, J;
    PlaneAxes(I, J, n);
    const Vec3<T> o = table[list[0]].pos;
    DynamicArray<Vec2<T>>& buff = Surface<T>::Pnt2dBuffM_Reset();
    buff.ReAlloc(s.uniq.Count());
    for (int k = 0; k < s.uniq.Count(); ++k) {
        const Vec3<T> d = table[s.uniq[k]].pos - o;
        buff[k] = Vec2<T>(d.Dot(I), d.Dot(J));
    }
    // The turns of a chain that enters holes along bridges need not add up
    // to the outline's: such a chain runs the way of its area instead.
    const int orientation =
        (repeated ? SignedArea2d(buff, s.local) > 0 : CalcAcwOrient2dFnc(buff, s.local)) ? 1 : 0;

    LwPolToLoopsFnc(s.loopPnts, s.loopIntr, s.incid, s.local);
    if (s.loopPnts.Count() <= 2)
        return false;
    s.loopOrient.ReAlloc(s.loopIntr.Count());
    for (int l = 0; l < s.loopIntr.Count(); ++l)
        s.loopOrient[l] = CalcAcwOrient2dFnc(buff, IntrArr<int>(s.loopPnts, s.loopIntr[l])) ? 1 : 0;

    s.outline.ReAlloc(0);
    for (int l = 0; l < s.loopIntr.Count(); ++l)
        if (s.loopOrient[l] == orientation)
            JoinIslandsFnc(s.outline, IntrArr<int>(s.loopPnts, s.loopIntr[l]));
    // No loop runs the chain's way: there is no outline to hang holes on.
    if (s.outline.Count() < 3)
        return false;

    this->orient = orientation;
    this->loops.ReAlloc(0);
    this->corners.ReAlloc(0);
    auto addCorner = [&](int localId, int growth) {
        const int p = s.uniq[localId];
        this->corners.AddEmptyM(growth) = PntPos<T>(table[p].pos, p);
    };
    this->loops.Add(Interval(0, s.outline.Count()), s.loopIntr.Count());
    for (int k = 0; k < s.outline.Count(); ++k)
        addCorner(s.outline[k], s.loopPnts.Count());
    for (int l = 0; l < s.loopIntr.Count(); ++l) {
        if (s.loopOrient[l] == orientation)
            continue;
        const Interval& run = s.loopIntr[l];
        this->loops.Add(Interval(this->corners.Count(), run.count), s.loopIntr.Count());
        for (int k = 0; k < run.count; ++k)
            addCorner(s.loopPnts[run.start + k], s.loopPnts.Count());
    }

    if (repeated)
        TurnCanonical();
    this->AlignNorm(n, false);
    this->RefreshBox();
    this->RefreshBubble(e_PAxis_Persp);
    return true;
}

template <class T>
bool LwPolygon<T>::AllocLwFace(const DynamicArray<int>& list) {
    const int orient0 = this->orient;
    const DynamicArray<Interval> loops0 = this->loops;
    const ObjectArray<PntPos<T>> corners0 = this->corners;
    bool repeated = false;
    if (!SplitLwFace(list, repeated))
        return false;
    // A chain without a repeated point is one simple loop, kept in host
    // order. Any other must be a face the writer makes and reads back.
    if (!repeated || (AreHolesInside() && IsSameWhenWritten()))
        return true;
    this->orient = orient0;
    this->loops = loops0;
    this->corners = corners0;
    this->RefreshBox();
    this->RefreshBubble(e_PAxis_Persp);
    return false;
}

template <class T>
bool LwPolygon<T>::AreHolesInside() const {
    if (this->IhCount() < 2)
        return true;
    if (!this->AllocPnt2dBuff(0))
        return false;
    DynamicArray<Vec2<T>> outline;
    outline.ReAlloc(this->EdgCount(0));
    for (int k = 0; k < outline.Count(); ++k)
        outline[k] = this->IhPos2d(0, k);
    // Corners shared with the outline lie on it: a tolerance well below any
    // drawn length, relative to the face's size.
    const Vec3<T> d = this->box.max - this->box.min;
    const double tol = 1e-12 * std::max(1.0, double(d.Dot(d)));
    for (int l = 1; l < this->IhCount(); ++l)
        for (int k = 0; k < this->EdgCount(l); ++k)
            if (IsPntInPolygonFnc(this->IhPos2d(l, k), outline, tol) == e_InOutEdge_Out)
                return false;
    return true;
}

namespace {

// -1, 0 or 1 as a comes before, with or after b, x first, then y, then z.
template <class T>
int ComparePos(const Vec3<T>& a, const Vec3<T>& b) {
    for (int c = 0; c < 3; ++c)
        if (a[c] != b[c])
            return a[c] < b[c] ? -1 : 1;
    return 0;
}

// The start of the least rotation of n keys (Booth's method: linear in n),
// cmp(i, j) comparing keys i and j (indices taken mod n).
template <class C>
int LeastRotation(int n, C cmp) {
    DynamicArray<int> f;
    f.ReAlloc(2 * n);
    for (int i = 0; i < 2 * n; ++i)
        f[i] = -1;
    int k = 0;
    for (int j = 1; j < 2 * n; ++j) {
        int i = f[j - k - 1];
        while (i != -1 && cmp(j, k + i + 1) != 0) {
            if (cmp(j, k + i + 1) < 0)
                k = j - i - 1;
            i = f[i];
        }
        if (cmp(j, k + i + 1) != 0) {
            if (cmp(j, k) < 0)
                k = j;
            f[j - k] = -1;
        } else {
            f[j - k] = i + 1;
        }
    }
    return k % (n > 0 ? n : 1);
}

// Loops a and b of the island compared by their corners' positions in turn.
template <class T>
int CompareLoops(const PolygonIsland<T>& isl, int a, int b) {
    const Interval& la = isl.loops[a];
    const Interval& lb = isl.loops[b];
    for (int k = 0; k < la.count && k < lb.count; ++k)
        if (const int c = ComparePos(isl.corners[la.start + k].pos, isl.corners[lb.start + k].pos))
            return c;
    return la.count == lb.count ? 0 : (la.count < lb.count ? -1 : 1);
}

}  // namespace

template <class T>
void LwPolygon<T>::TurnCanonical() {
    ObjectArray<PntPos<T>>& cs = this->corners;
    for (const Interval& l : this->loops) {
        if (l.count < 2)
            continue;
        const int n = l.count;
        const int s = LeastRotation(
            n, [&](int i, int j) { return ComparePos(cs[l.start + i % n].pos, cs[l.start + j % n].pos); });
        std::rotate(cs.begin() + l.start, cs.begin() + l.start + s, cs.begin() + l.start + n);
    }
    const int nh = this->loops.Count() - 1;
    if (nh < 2)
        return;
    DynamicArray<int> order;
    order.ReAlloc(nh);
    for (int h = 0; h < nh; ++h)
        order[h] = h + 1;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return CompareLoops(*this, a, b) < 0; });
    ObjectArray<PntPos<T>> sorted;
    sorted.ReAllocMem(cs.Count());
    DynamicArray<Interval> loops;
    loops.Add(this->loops[0], nh + 1);
    for (int k = 0; k < this->loops[0].count; ++k)
        sorted.Add(cs[this->loops[0].start + k], cs.Count());
    for (int h : order) {
        const Interval& l = this->loops[h];
        loops.Add(Interval(sorted.Count(), l.count), nh + 1);
        for (int k = 0; k < l.count; ++k)
            sorted.Add(cs[l.start + k], cs.Count());
    }
    this->loops = loops;
    this->corners = sorted;
}

template <class T>
bool LwPolygon<T>::IsSameWhenWritten() const {
    DynamicArray<PntIhPntI> chain;
    if (!CalcLwIslandChain(chain, *this))
        return false;
    DynamicArray<int> list;
    list.ReAlloc(chain.Count());
    for (int i = 0; i < chain.Count(); ++i)
        list[i] = chain[i].pnt;
    LwPolygon<T> again(this->points);
    bool repeated = false;
    if (!again.SplitLwFace(list, repeated))
        return false;
    if (!repeated)
        again.TurnCanonical();
    if (again.orient != this->orient || again.loops.Count() != this->loops.Count() ||
        again.corners.Count() != this->corners.Count())
        return false;
    for (int l = 0; l < this->loops.Count(); ++l)
        if (again.loops[l] != this->loops[l])
            return false;
    for (int k = 0; k < this->corners.Count(); ++k)
        if (again.corners[k].pnt != this->corners[k].pnt)
            return false;
    return true;
}

template class LwPolygon<double>;

LwNurbs::Elem* LwNurbs::CalcFace(int i) const {
    const LwPol& r = polRecs[i];
    if (r.count < 3)
        return nullptr;
    DynamicArray<int>& idx = FaceScratch<double>::Get().hostIdx;
    idx.ReAlloc(r.count);
    for (int k = 0; k < r.count; ++k)
        if ((idx[k] = PntIndexOfHost(polPnts[r.first + k])) < 0)
            return nullptr;
    Points<double>& table = const_cast<Points<double>&>(pnts);
    if (r.count == 3)
        return new Triangle<double>(table, hostPols[i], idx.Data());
    if (r.count == 4)
        return new Quad<double>(table, hostPols[i], idx.Data());
    auto* isl = new LwPolygon<double>(&table);
    isl->hostPol = hostPols[i];
    if (!isl->AllocLwFace(idx)) {
        delete isl;
        return nullptr;
    }
    return isl;
}
