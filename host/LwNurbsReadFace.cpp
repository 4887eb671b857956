// Faces from host polygons: triangles, quads, and polygon islands split
// from the host's bridged chain.

#include <algorithm>
#include <cmath>

#include "foundation/IntrArr.h"
#include "foundation/PlaneGeom.h"
#include "geometry/mesh/PolLoops.h"
#include "geometry/mesh/PolPredicates.h"
#include "geometry/mesh/Quad.h"
#include "geometry/mesh/Triangle.h"
#include "host/LwNurbs.h"
#include "host/LwPolygon.h"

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

}  // namespace

template <class T>
bool LwPolygon<T>::AllocLwFace(const DynamicArray<int>& list) {
    if (!this->points)
        return false;
    const Points<T>& table = *this->points;
    for (int p : list)
        if (!table.IsPnt(p))
            return false;
    Vec3<T> n;
    if (!CalcPolNormShiftFnc(table, list, n))
        return false;

    // The chain over its distinct points, so that the plane buffer holds one
    // entry per point of the face rather than per point of the table.
    FaceScratch<T>& s = FaceScratch<T>::Get();
    s.uniq = list;
    std::sort(s.uniq.begin(), s.uniq.end());
    s.uniq.ReAlloc(int(std::unique(s.uniq.begin(), s.uniq.end()) - s.uniq.begin()));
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
    const int orientation = CalcAcwOrient2dFnc(buff, s.local) ? 1 : 0;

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

    this->AlignNorm(n, false);
    this->RefreshBox();
    this->RefreshBubble(e_PAxis_Persp);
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
