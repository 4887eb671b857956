#pragma once
// Edges of the NURBS surface taking a segment's control points, edges tied
// to a segment or to another surface's edge through shared store points,
// turning the surface over, the older four-sided patch and the listing of
// control positions. Included once, by NurbsSurface.cpp.

#include <memory>
#include <utility>

#include "geometry/base/Points.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace nsurfedges_detail {

// Control point k of edge e in anticlockwise order.
template <class T>
inline PntPw4<T>& EdgCp(ObjectGrid<PntPw4<T>>& net, e_AcwEdg4 e, int k) {
    const Vec2<int> g = GridAcwEdgPntI(net, e, k);
    return net[g.x][g.y];
}

template <class T>
inline int EdgCpCount(const ObjectGrid<PntPw4<T>>& net, e_AcwEdg4 e) {
    return (int(e) & 1) ? net.CountV() : net.CountU();
}

}  // namespace nsurfedges_detail

// ---- edges taking a segment

namespace nsurfedges_detail {

// The edge takes the segment's control points when the direction across it
// is clamped (its boundary line is then the edge curve) and the counts
// agree.
template <class T>
void MergeEdgSeg(NurbsSurface<T>& s, e_AcwEdg4 e, const BaseSeg<T>& seg) {
    const BKnot<T>& across = (int(e) & 1) ? s.knotU : s.knotV;
    const int n = EdgCpCount(s.net, e);
    if (!across.IsValidKnot() || !IsKnotOpen(across) || n < 1 || seg.Count() != n)
        return;
    for (int k = 0; k < n; ++k) {
        PntPw4<T>& cp = EdgCp(s.NetM(), e, k);
        cp.CopyId(seg.PC(k));
        seg.CalcPw(cp.pw, k);
    }
}

}  // namespace nsurfedges_detail

template <class T>
void NurbsSurface<T>::MergeEdg0(const Seg& seg) {
    MergeEdg(0, seg);
}
template <class T>
void NurbsSurface<T>::MergeEdg1(const Seg& seg) {
    MergeEdg(1, seg);
}
template <class T>
void NurbsSurface<T>::MergeEdg2(const Seg& seg) {
    MergeEdg(2, seg);
}
template <class T>
void NurbsSurface<T>::MergeEdg3(const Seg& seg) {
    MergeEdg(3, seg);
}

template <class T>
void NurbsSurface<T>::MergeEdg(int edge, const Seg& seg) {
    if (edge < 0 || edge > 3)
        return;
    nsurfedges_detail::MergeEdgSeg(*this, e_AcwEdg4(edge), seg);
    this->ResetEdgSegs();
}

// ---- connections

template <class T>
void NurbsSurface<T>::ConnectSegToSurfLegacy(Points<T>& table, e_AcwEdg4 e, Seg& seg, bool reversed) {
    namespace d = nsurfedges_detail;
    if (int(e) < 0 || int(e) > 3)
        return;
    const int n = d::EdgCpCount(net, e);
    // A shorter segment has no control point for the edge's last ones.
    if (n < 1 || seg.Count() < n)
        return;
    for (int k = 0; k < n; ++k) {
        PRef<T>& sp = seg.PM(k);
        Pw4& ep = d::EdgCp(NetM(), e, reversed ? n - 1 - k : k);
        if (sp.pnt == -1 && ep.pnt == -1) {
            Vec3<T> pos;
            seg.CalcCp(pos, k);
            sp.pnt = ep.pnt = table.AddPoint(pos, n);
        } else if (sp.pnt == -1) {
            sp.pnt = ep.pnt;
        } else {
            ep.pnt = sp.pnt;
        }
    }
    this->ResetEdgSegs();
}

template <class T>
void NurbsSurface<T>::ConnectSurfToSurfLegacy(Points<T>& table, NurbsSurface& a, e_AcwEdg4 eA,
                                              NurbsSurface& b, e_AcwEdg4 eB, bool reversed) {
    namespace d = nsurfedges_detail;
    if (int(eA) < 0 || int(eA) > 3 || int(eB) < 0 || int(eB) > 3)
        return;
    const int n = d::EdgCpCount(b.net, eB);
    if (n < 1 || d::EdgCpCount(a.net, eA) != n)
        return;
    const BKnot<T>& along = (int(eA) & 1) ? a.knotV : a.knotU;
    const int p = along.p;
    const bool open = IsKnotOpen(along);
    for (int k = 0; k < n; ++k) {
        Pw4& pb = d::EdgCp(b.NetM(), eB, k);
        Pw4& pa = d::EdgCp(a.NetM(), eA, reversed ? n - 1 - k : k);
        if (pa.pnt == -1 && pb.pnt == -1) {
            if (k < n - p || open) {
                const Vec3<T> m = (pa.Pos() + pb.Pos()) * T(0.5);
                const T w = pb.Weight();
                const int q = table.AddPoint(m, n);
                for (Pw4* c : {&pa, &pb}) {
                    c->ResetId();
                    c->pnt = q;
                    c->pw = Vec4<T>(m * w, w);
                }
            } else {
                // The repeated tail of a closed edge copies its head.
                pa.ChangeP(d::EdgCp(b.NetM(), eB, (k + p) % n));
                pb.ChangeP(pa);
            }
        } else if (pb.pnt == -1) {
            pb.ChangeP(pa);
        } else {
            pa.ChangeP(pb);
        }
    }
    for (NurbsSurface* s : {&a, &b})
        s->ResetEdgSegs();
}

// ---- turning over

template <class T>
void NurbsSurface<T>::FlipNormal() {
    const int nu = net.CountU(), nv = net.CountV();
    if (nu < 1 || nv < 1)
        return;
    ObjectGrid<Pw4> t;
    t.Alloc(nv, nu);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j)
            t[j][i] = net[i][j];
    NetM() = t;
    std::swap(this->KnotUM(), this->KnotVM());
    std::swap(this->isoU, this->isoV);
    this->ResetEdgSegs();
}

template <class T>
void NurbsSurface<T>::FlipNormal(ObjectGrid<SObject<NurbsSurface>>& grid) {
    for (int u = 0; u < grid.CountU(); ++u)
        for (int v = 0; v < grid.CountV(); ++v)
            if (NurbsSurface* s = grid[u][v].GetM())
                s->FlipNormal();
}

// ---- the older patch

template <class T>
bool NurbsSurface<T>::PatchLegacy(const NurbsSegment<T>& s0, const NurbsSegment<T>& s1,
                                  const NurbsSegment<T>& s2, const NurbsSegment<T>& s3,
                                  const Container<VectorArray<Vec3<T>, T>>* /*arrays*/) {
    if (s0.Count() < 1 || s1.Count() < 1 || s2.Count() < 1 || s3.Count() < 1)
        return false;
    Container<Seg> us, vs;
    us.Add(s0.Clone(), 2);
    us.Add(s1.Clone(), 2);
    vs.Add(s2.Clone(), 2);
    vs.Add(s3.Clone(), 2);
    DynamicGrid<Vec3<T>> cross;
    cross.Alloc(2, 2);
    s0.CalcCp(cross[0][0], 0);
    s0.CalcCp(cross[1][0], s0.Count() - 1);
    s1.CalcCp(cross[0][1], 0);
    s1.CalcCp(cross[1][1], s1.Count() - 1);
    return this->AllocPatchRefine(us, vs, cross, 1e-10, true);
}

// ---- listing

template <class T>
bool NurbsSurface<T>::ExportCP(VectorArray<Vec3<T>, T>& out) const {
    const int nu = net.CountU(), nv = net.CountV();
    // A control point without a store point has no position to list.
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v)
            if (!this->points || !this->points->IsPnt(net[u][v].pnt))
                return false;
    out.ReAllocMem(out.Count() + nu * nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v)
            out.Add(this->points->Pos(net[u][v].pnt), nu * nv);
    return true;
}
