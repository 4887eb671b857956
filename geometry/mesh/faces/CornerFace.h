#pragma once
// What triangles and quads share: a planar face of N corners in one loop of
// N straight edges, edge e from corner e to corner (e + 1) mod N, each of two
// points; the point (edge, pnt) of a topology record is corner
// (edge + pnt) mod N. Clockwise (Orient 0), the host's own corner order.
//
// Bodies: CornerFaceBodies.h (copies, walks, edges, stored form, drawing),
// CornerFaceSnap.h (snapping, ray hits, UVs); built once for N = 3 and 4 in
// CornerFace.cpp.

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "geometry/base/PRef.h"
#include "geometry/base/SurFoot.h"
#include "geometry/mesh/Surface.h"

template <class T, int N>
class CornerFace : public LinearSurface<T> {
    static_assert(N == 3 || N == 4, "faces of three or four corners");

public:
    using Base = LinearSurface<T>;
    using Elem = Element<T>;
    using Ref = PRef<T>;
    using Seg = BaseSeg<T>;
    using Base::CalcEdgTan;
    using Base::CalcEtpSeg;
    using Base::EdgSeg;
    using Base::IterElemEdgPnt;
    using Base::NormalizeKnot;
    static constexpr int kCorners = N;

    PntPos<T> corners[N];

    // Corners without points (point -1, state -1, no UV run, at the origin).
    explicit CornerFace(Points<T>* table = nullptr) : Base(table) {}
    // Corners copied from the references; the box refreshed.
    CornerFace(Points<T>* table, st_GCorePolygon* host, const Ref* const src[N]);
    // The same with host polygon, material, sketch colour and element index
    // of another element.
    CornerFace(Points<T>* table, const Elem& from, const Ref* const src[N]);
    // Corners on the table's points (positions from the table; indices
    // outside it keep their index at the origin); box and 3-D bubble set.
    CornerFace(Points<T>& table, st_GCorePolygon* host, const int idx[N]);
    CornerFace(const CornerFace& o) : Base(o) {
        for (int k = 0; k < N; ++k)
            corners[k] = o.corners[k];
    }
    CornerFace& operator=(const CornerFace&) = delete;

    // Corner of a topology record: (edge + pnt) mod N.
    static int CornerOf(const PntTopo& t) { return WrapIndex((long long)t.edge + t.pnt, N); }

    // ---- element slots

    Elem* CloneCsToWorld(Points<T>& table, const CSys<T>& cs, e_CloneP mode) const override;
    void Copy(const Elem& other) override;
    void AllocNewPntNoPnt(NewPntCnt& counter) override;
    void RefreshBox() override;
    void RemapPntLegacy(Remap<T>& remap) override;
    bool IterElemP(PntTopo& topo) const override;
    bool IterTpEdgPnt(PntTopo& topo) const override { return IterEdgPnt(topo); }
    bool IterEdgPnt(PntTopo& topo) const override;
    bool IterEdgPntRev(PntTopo& topo) const override;
    bool IterElemEdgPnt(PntTopo& topo) const override;
    bool IterElemEdgPntRev(PntTopo& topo) const override;
    bool IterElemTpEdgPnt(PntTopo& topo) const override { return IterElemEdgPnt(topo); }
    bool IterElemLpEdgPnt(PntTopo& topo) const override { return IterElemP(topo); }
    bool IterElemUV(PntTopo& topo) const override { return IterElemP(topo); }
    bool IterElemEdgFwd(EdgTopo& edge) const override;
    bool IterElemEdgRev(EdgTopo& edge) const override;
    int CalcPRefCount() const override { return N; }
    void CalcIsoPnt(Vec3<T>& pos, const PntTopo& topo) const override { pos = corners[CornerOf(topo)].pos; }
    // Line segments between the edge's corner references; null for an edge
    // the face does not have.
    Seg* CalcEtpSeg(const EdgTopo& edge) const override;
    Seg* CalcSEtpSeg(const SurfEtp& etp) const override;
    Seg* CalcEtpSeg(const GeomPick<T>& pick) const override;
    T CalcEdgIsoT(const PntTopo& topo) const override { return topo.pnt == 0 ? T(0) : T(1); }
    Range<T> CalcEdgRangeT(const EdgTopo& /*edge*/) const override { return Range<T>(0, 1); }
    bool CalcEdgTan(BRay3<T>& ray, const EdgTopo& edge, e_TanPos where) const override;
    // Origin the position's corner, direction from the edge's start to its end.
    bool CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& topo) const override;
    // The average of the corners.
    void CalcCenter(Vec3<T>& pos) const override;
    Interval CalcSnap(Container<GeomEventPick<T>>& picks, const Event<T>& event, f_SnapMask mask,
                      int elemIndex, double thresh) const override;
    // Polygon picks, owned by the caller.
    GeomPick<T>* CalcElemPick(int elemIndex) const override;
    GeomPick<T>* CalcElemEdgPick(const EdgTopo& edge) const override;
    bool IsOrient() const override { return true; }
    bool IsEdgClosed(const EdgTopo& /*edge*/) const override { return false; }
    bool IsEdgClosedLocked(const EdgTopo& /*edge*/) const override { return false; }
    // Same kind, material and corners (PntPos::IsEqual).
    bool IsEqual(const Elem& other) const override;
    // The header, then per corner int32 point, UV first, UV count. Reading
    // takes positions from the table (state -1) and fails, the face as it
    // was, on a short field or a point or UV run the table does not hold.
    bool Import(MemBlockR& r, double version) override;
    bool Export(MemBlockW& w) const override;
    void Draw(Vpt<T>& vpt, e_Col col, const CSys<T>* cs) const override;
    void DrawEdg(Vpt<T>& vpt, const EdgTopo& edge, e_Col col, const char* label,
                 const CSys<T>* cs) const override;
    int Orient() const override { return 0; }
    int Pnt(const PntTopo& topo) const override { return corners[CornerOf(topo)].pnt; }
    const Ref& PC(const PntTopo& topo) const override { return corners[CornerOf(topo)]; }
    Ref& PM(const PntTopo& topo) override { return corners[CornerOf(topo)]; }
    int EdgCount(int loop) const override { return loop == 0 ? N : 0; }
    int EdgPntCount(const EdgTopo& /*edge*/) const override { return 2; }
    int EdgPntTpCount(const EdgTopo& /*edge*/) const override { return 2; }
    int EdgDegree(const EdgTopo& /*edge*/) const override { return 1; }
    int IhCount() const override { return 1; }

    // ---- surface slots

    void RefreshNoPnt(Points<T>& table) override;
    // Corners 1 to N - 1 reversed.
    void FlipNorm() override;
    // The last corner becomes the first (n is not used).
    bool ShiftEdg(int n) override;
    // Of corners 0, 1 and N - 1, angle tolerance 0.001.
    bool CalcSurfNorm(Vec3<T>& n) const override;
    // From corner 0 towards corner 1.
    bool CalcSurfRayI(BRay3<T>& ray) const override;
    // Within tol of an edge: the edge's point nearest the ray (uv: edge,
    // parameter); else through the face, from either side (uv: -1, 0).
    bool IterateRay(SurFoot<T>& foot, const BRay3<T>& ray, T tol) const override;
    // The first N points of poly2d are the projected corners: a triangle
    // holds p inside its clockwise picture and not within tol of an edge; a
    // quad holds p inside (not on an edge) by the planar test.
    bool IsPntInSurface(const Polygon2D<T>& poly2d, const Vec2<T>& p, T tol) const override;

    // The UV of pos in one map from the corners' UVs (map -1 when a corner
    // has none, or when the weights are not finite: a face without area).
    PntUv<T> CalcInterpPntUv(const Vec3<T>& pos, int map) const;

protected:
    // A clone of the concrete kind D on the table, without the UV record.
    template <class D>
    static Elem* CloneAs(const D& self, Points<T>& table) {
        auto* c = new D(self);
        c->points = &table;
        c->remapUv.ResetObj();
        return c;
    }
    // The corners' pixel positions hold the cursor (the face snap step).
    bool IsCursorInFace(const Vec2<T> (&pix)[N], const Vec2<T>& cursor) const;
};

// Built once in CornerFace.cpp.
extern template class CornerFace<double, 3>;
extern template class CornerFace<double, 4>;
