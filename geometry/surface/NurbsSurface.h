#pragma once
// The rational B-spline surface: a grid surface over a net of weighted
// control points (row u along U, column v along V), element kind 7 of the
// model. The net is owned here; knots, iso lists and the grid topology are
// the base's. A closed direction stores its repeated rows (columns) too.

#include <cstdint>
#include <utility>

#include "foundation/ObjectArray.h"
#include "geometry/surface/GridSurface.h"
#include "geometry/surface/SurfBasis.h"

template <class T>
class NurbsSegment;
template <class T>
struct EdgSpot;

template <class T>
class NurbsSurface : public GridSurface<T> {
public:
    using Base = GridSurface<T>;
    using Elem = Element<T>;
    using Ref = PRef<T>;
    using Pw4 = PntPw4<T>;
    using Seg = BaseSeg<T>;
    using Base::CalcEdgTan;
    using Base::CalcEtpSeg;
    using Base::CalcIsoSeg;
    using Base::IterElemEdgPnt;
    using Base::NormalizeKnot;
    using Base::ReposIsoPnt;

    ObjectGrid<Pw4> net;

    explicit NurbsSurface(Points<T>* table = nullptr) : Base(table) {}
    NurbsSurface(const NurbsSurface&) = default;
    NurbsSurface& operator=(const NurbsSurface&) = default;
    ~NurbsSurface() override = default;

    // ---- the net (no bounds checks)
    int CountU() const override { return net.CountU(); }
    int CountV() const override { return net.CountV(); }
    const Ref& operator[](const GPU& uv) const override { return net[uv.u][uv.v]; }
    int PntLegacy(int u, int v) const override { return net[u][v].PntI(); }
    const Ref& GridPC(int u, int v) const override { return net[u][v]; }
    Ref& GridPM(int u, int v) override { return net[u][v]; }
    const Ref& CornPC(e_AcwCorn4 c) const override { return const_cast<ObjectGrid<Pw4>&>(net).CornM(c); }
    Ref& CornPM(e_AcwCorn4 c) override { return net.CornM(c); }
    const Ref& EdgUvPC(e_AcwEdg4 e, int i, int j) const override { return net.EdgUVPnt(e, i, j); }
    // The store's position of the control point's point; a control point
    // without one in the store answers its own position instead of reading
    // outside the store.
    void Cp(Vec3<T>& p, const GPU& uv) const override {
        const Pw4& r = net[uv.u][uv.v];
        p = this->points && this->points->IsPnt(r.pnt) ? this->points->Pos(r.pnt) : r.CalcCp();
    }
    void Pw(Pw4& p, const GPU& uv) const override { p = net[uv.u][uv.v]; }
    T Weight(const GPU& uv) const override { return net[uv.u][uv.v].Weight(); }

    int Type() const override { return e_ElemType_NurbsSurface; }
    uint32_t Flag() const override { return ElemFlagOfType(e_ElemType_NurbsSurface); }
    uint32_t ElemSNapMask() const override { return 48; }

    // ---- evaluation: false, with finite zero outputs, when the knots do not
    // cover the net or a weight sum comes out zero.
    bool CalcPnt(Vec3<T>& p, T u, T v) const override;
    bool CalcVel(StaticGrid<Vec3<T>, 2>& d, T u, T v) const override;
    bool CalcAcc(StaticGrid<Vec3<T>, 3>& d, T u, T v) const override;
    // The pole normal on a collapsed edge, else the unit of dS/dv x dS/du.
    bool CalcRayNorm(BRay3<T>& ray, T u, T v) const override { return this->CalcPoleOrVelNorm(ray, u, v); }
    // One step moving the record's control point towards its target.
    double ReposIsoPnt(const ReposSurfN<T>& r) override { return r.CalcReposIsoPnt(net); }
    // Homogeneous positions, row by row, in single precision.
    void WangSumF32(uint32_t& hash) const override;

    // ---- copies
    NurbsSurface* Clone(Points<T>& table) const override;
    NurbsSurface* CloneEmptyGSur() const override { return new NurbsSurface(this->points); }
    // On this surface's own store; positions mapped from cs to world, weights kept.
    Elem* CloneCsToWorld(Points<T>& table, const CSys<T>& cs, e_CloneP mode) const override;
    // Base words and knots, and the other's net when it is a NURBS surface.
    void Copy(const Elem& src) override;

    // ---- bookkeeping
    void RefreshBox() override;
    // Points for the distinct control points without one; repeated rows and
    // columns of a closed direction then copy the ones they repeat.
    void RefreshNoPnt(Points<T>& table) override;
    void RemapPntLegacy(Remap<T>& remap) override { remap.RemapP_Leg(net); }
    bool IsEqual(const Elem& other) const override;
    void Log(const char* label, int index) const override;

    // ---- stored block (NurbsSurfaceIO.h)
    bool Export(MemBlockW& w) const override;
    // Positions come from the store read before the block. Refuses negative
    // counts, a net the bytes left cannot hold, point indices outside the
    // store, non-finite weights, knot vectors that do not fit the net and
    // nets the grid surface cannot walk (closed both ways).
    bool Import(MemBlockR& r, double version) override;

    // ---- construction (replace net and knots)

    // Ruled surface between s0 and s1 (same count and knots), U along them,
    // V the line over range; false when s1 is shorter than s0.
    bool Alloc2SegU(const Seg& s0, const Seg& s1, const Vec2<T>& range);
    bool Alloc2SegV(const Seg& s0, const Seg& s1, const Vec2<T>& range);
    // Net on a grid of store point indices (a closed direction repeats its
    // first line as its last), weights 1 when none given; false for an index
    // outside the store or a weight grid of another size.
    bool AllocGrid(const DynamicGrid<int>& idx, const DynamicGrid<T>* weights);
    // Interpolating net through the grid's points; the corners keep their
    // points when both directions are open. False, nothing changed, when
    // closed both ways, an index is outside the store or the solve fails.
    bool AddInterp(Points<T>& table, const DynamicGrid<int>& idx);
    // Loft through the sections (along U, interpolated across V); false,
    // net and knots unchanged, when the sections cannot be lofted.
    bool AllocLoftSegU(const Container<Seg>& segs, bool closed, const DynamicArray<Vec3<T>>* sTan,
                       const DynamicArray<Vec3<T>>* eTan);
    // The block of src's net given by the two intervals; knots untouched.
    void AllocPIntr(const Base& src, const Interval& iu, const Interval& iv) override;

    // ---- knot and degree edits (NurbsSurfaceEdit.h). In-place edits keep
    // the surface's identity and store; callers refresh the box, iso lists
    // and new points (new control points carry none). Refused input changes
    // nothing.

    // A copy raised to degree p in U (V); a closed direction comes back open.
    NurbsSurface* CloneDegElevateU(int p) const override;
    NurbsSurface* CloneDegElevateV(int p) const override;
    // False, nothing changed, unless p is above the degree and at most 3.
    bool DegreeElevateU(int p) override;
    bool DegreeElevateV(int p) override;
    // A copy with the values of tu inserted along U, then those of tv along
    // V, one knot at a time (either list may be null).
    NurbsSurface* CloneInsertKnot(const DynamicArray<T>* tu, const DynamicArray<T>* tv) const override;
    // Refines by the sorted list, then crops as its two flags say (first
    // flag set: nothing at the start; second flag's bit 0 set: nothing at
    // the end; p rows where clear; both clear: no cropping). False for an
    // empty or refused list.
    bool InsertKnotU(const KnotInsert<T>& ins) override;
    bool InsertKnotV(const KnotInsert<T>& ins) override;
    bool InsertKnotU(ObjectGrid<Pw4>& out, BKnot<T>& outK, const KnotInsert<T>& ins) const;
    bool InsertKnotV(ObjectGrid<Pw4>& out, BKnot<T>& outK, const KnotInsert<T>& ins) const;
    // A copy without the given knots of one direction (indices ascending).
    NurbsSurface* CloneRemoveKnots(e_UV dir, const DynamicArray<int>& idx) const override;
    // Raises and refines U (V) to contain the target knot vector of the same
    // range; a target of a degree outside 0 to 3 changes nothing.
    void RefineU(const BKnot<T>& target) override;
    void RefineV(const BKnot<T>& target) override;
    // Moves the seam of a closed direction k spans on (k > 0); an open
    // direction has no seam and stays.
    void ShiftClosedU(int k) override;
    void ShiftClosedV(int k) override;
    double ReposFP(const SurFoot<T>& foot) override;

    // ---- iso curves, iso samples and edge parameters (NurbsSurfaceIso.h).
    // Edge parameters t run anticlockwise: edge 0 along +u at v start, 1
    // along +v at u end, 2 along -u at v end, 3 along -v at u start.

    // The distinct control rows (columns): all of an open direction, the
    // first count - p of a closed one.
    void CalcPntUintr(Interval& out) const;
    void CalcPntVintr(Interval& out) const;
    // The iso curve crossing the edge at t: 0 (u fixed), 1 (v fixed), -1
    // (no such edge, seg unchanged).
    int CalcIsoSeg(NurbsSegment<T>& seg, int edge, T t) const;
    // The curve along V at u (along U at v), exact: u is inserted until the
    // curve's row carries the point.
    void CalcIsoSeg_tUfix(NurbsSegment<T>& seg, T u) const;
    void CalcIsoSeg_tVfix(NurbsSegment<T>& seg, T v) const;
    // Points (and unit normals, zero where none) at the iso parameters of
    // every control point with density - 1 between neighbours, v-major;
    // answers (u values, v values). Both outputs are expected empty.
    std::pair<int, int> EvalIsoPntsNorms(DynamicArray<Vec3<T>>& pts, DynamicArray<Vec3<T>>* norms,
                                         int density, e_IsoRange range) const;
    // u (v) of edge parameter t; -1 for another edge.
    T CalcEdgT_tU(int edge, T t) const;
    T CalcEdgT_tV(int edge, T t) const;
    // The parameter of the facing point on the opposite edge; -1 for another edge.
    T CalcOpposEdgT(int edge, T t) const;
    // The edge parameter of surface point (u, v); 0 for another edge.
    T CalcSurCutUV_EdgT(int edge, const Vec2<T>& uv) const;
    // The control points' peak parameters along the edge (the last one
    // included for an open direction); another edge leaves out as it was.
    void CalcEdgIsoT_leg(DynamicArray<T>& out, int edge) const;

    // ---- frames (NurbsSurfaceFrame.h)

    // O the point, I and J the unit derivatives along u and v (zero where
    // one vanishes; not made perpendicular), K the unit of dS/dv x dS/du
    // (zero for parallel derivatives). With one derivative zero the normal
    // gives K and the missing axis. False when no frame can be formed.
    bool CalcPntCSys(CSys<T>& cs, T u, T v) const;
    // The point frame at edge parameter t, I along the edge anticlockwise
    // and J into the surface.
    void CalcEdgCSys(CSys<T>& cs, int edge, T t) const;
    // Unit vector between the edge's first two (last two) control positions
    // in the edge's anticlockwise order; zero for coincident ones or another
    // edge.
    void CalcEdgStartTan(Vec3<T>& out, int edge) const;
    void CalcEdgEndTan(Vec3<T>& out, int edge) const;
    // One frame per control point along the edge, appended. With a
    // neighbour, the first and last appended spots take the tangents of the
    // edges before and after (the neighbour's where that edge collapses).
    void CalcEdgSpots(Container<EdgSpot<T>>& spots, int edge, const NurbsSurface* nb) const;
    // Element elem, loop 0, the edge and the index along it of control point
    // (i, j); edge and index -1 for an interior one.
    void CalcPnt_SurfPntI(PntTopo& id, int i, int j, int elem) const;

    // ---- not built yet: picks and drawing come with the surface's later
    // operations; until then they answer nothing.
    bool IsPntInSurface(const Polygon2D<T>&, const Vec2<T>&, T) const override { return false; }
    GeomPick<T>* CalcElemPick(int) const override { return nullptr; }
    GeomPick<T>* CalcElemEdgPick(const EdgTopo&) const override { return nullptr; }
    void DrawEdg(Vpt<T>&, const EdgTopo&, e_Col, const char*, const CSys<T>*) const override {}
};

extern template class NurbsSurface<double>;
