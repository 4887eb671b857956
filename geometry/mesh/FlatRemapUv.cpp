#include "geometry/mesh/FlatRemapUv.h"

#include <cmath>

#include "foundation/SPointer.h"

namespace {

template <class T>
bool IsFiniteUv(const PntUv<T>& uv) {
    return std::isfinite(uv.u) && std::isfinite(uv.v);
}

}  // namespace

// ---- FlatUv

template <class T>
void FlatUv<T>::AddUv(const PntTopo& topo, const Vec2<T>& uv, bool first) {
    uvBox.AddPntFast(uv);
    const Vec2<T> lo = uvBox.min, hi = uvBox.max;
    const Vec2<T> c[4] = {lo, Vec2<T>(hi.x, lo.y), hi, Vec2<T>(lo.x, hi.y)};
    for (int k = 0; k < 4; ++k) {
        FlatUvCorn<T>& r = corn[k];
        // A corner still at its start value would keep a (0, 0) UV without a
        // point, so the first entry takes every corner.
        if (first || r.uv.DistSq(c[k]) > uv.DistSq(c[k])) {
            r.topo = topo;
            r.uv = uv;
        }
    }
}

template <class T>
void FlatUv<T>::Alloc(Container<FlatUv>& recs, const Element<T>& elem, int mapCnt) {
    if (recs.Count() == 0 && mapCnt > 0)
        recs.ReAllocNull(mapCnt);
    if (!elem.points || !elem.IsPt())
        return;
    const Points<T>& pts = *elem.points;
    const int slots = recs.Count();
    auto take = [&](const PntTopo& pt, const Interval& run) {
        const Interval r = pts.UvRun(run);
        for (int k = r.start; k < r.start + r.count; ++k) {
            const PntUv<T>& e = pts.uvs[k];
            if (e.map < 0 || e.map >= slots || !IsFiniteUv(e))
                continue;
            const bool first = recs[e.map] == nullptr;
            recs.GetDeferM(e.map)->AddUv(pt, Vec2<T>(e.u, e.v), first);
        }
    };
    PntTopo pt = elem.FirstTopo();
    do {
        const PRef<T>& ref = elem.PC(pt);
        take(pt, ref.uv);
        if (pts.IsPnt(ref.pnt))
            take(pt, pts[ref.pnt].uv);
    } while (elem.IterElemShaP(pt));
    for (int m = 0; m < slots; ++m)
        if (FlatUv* rec = recs[m])
            for (FlatUvCorn<T>& c : rec->corn)
                elem.CalcIsoPnt(c.pos, c.topo);
}

template <class T>
PntUv<T> FlatUv<T>::CalcPntUv(const Vec3<T>& pos, int map) const {
    PntUv<T> uv[4];
    for (int k = 0; k < 4; ++k) {
        uv[k].map = map;
        uv[k].u = corn[k].uv.x;
        uv[k].v = corn[k].uv.y;
    }
    PntUv<T> out;
    if (out.AllocInTriangle(uv[0], uv[1], uv[2], pos, corn[0].pos, corn[1].pos, corn[2].pos, true)) {
        if (!IsFiniteUv(out))
            out.map = -1;
        return out;
    }
    // The fourth corner completes the quadrilateral split along 0-2; no
    // inside test, so points beyond it are extrapolated. When corners repeat
    // a point (a triangle face) that triangle may have no area: another
    // corner triangle with one extrapolates instead.
    static constexpr int kTri[4][3] = {{2, 3, 0}, {0, 1, 2}, {0, 1, 3}, {1, 2, 3}};
    for (const auto& t : kTri) {
        Vec2<T> w;
        if (!CalcTriangleBarycentric_Pos3dToParam(w, corn[t[0]].pos, corn[t[1]].pos, corn[t[2]].pos, pos))
            continue;
        const T a = w.x, b = w.y, c = 1 - a - b;
        out.map = map;
        out.u = a * uv[t[0]].u + b * uv[t[1]].u + c * uv[t[2]].u;
        out.v = a * uv[t[0]].v + b * uv[t[1]].v + c * uv[t[2]].v;
        if (!IsFiniteUv(out))
            out.map = -1;
        return out;
    }
    out.map = -1;
    return out;
}

// ---- FlatRemapUv

template <class T>
FlatRemapUv<T>::FlatRemapUv(const Element<T>& elem, int mapCnt) {
    FlatUv<T>::Alloc(flatUvs, elem, mapCnt);
    AllocUvMapI();
}

template <class T>
void FlatRemapUv<T>::AllocUvMapI() {
    SSlave<SMBuff<DynamicArray<unsigned int>>> sl = ElemRemapUv<T>::U32Buff_GetScopeSL();
    DynamicArray<unsigned int>& maps = sl.Get()->buff;
    maps.Reset();
    for (int m = 0; m < flatUvs.Count(); ++m)
        if (flatUvs[m])
            maps.Add(unsigned(m), 8);
    DynamicArray<int>& out = this->uvMapI;
    out.Reset();
    for (int k = 0; k < maps.Count(); ++k)
        out.Add(int(maps[k]), maps.Count());
}

template <class T>
PntUv<T> FlatRemapUv<T>::CalcPntUv(const Vec3<T>& pos, int map) const {
    if (map < 0 || map >= flatUvs.Count() || !flatUvs[map])
        return PntUv<T>();
    return flatUvs[map]->CalcPntUv(pos, map);
}

template class FlatUv<double>;
template class FlatRemapUv<double>;
