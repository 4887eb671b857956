#pragma once
// The rational B-spline surface: a grid surface over a net of weighted
// control points (row u along U, column v along V), element kind 7 of the
// model. The net and what only moves, copies or stores it are NetSurface's,
// shared with the Bezier surface; knots, iso lists and the grid topology are
// GridSurface's. A closed direction stores its repeated rows (columns) too.

#include <cstdint>
#include <utility>

#include "foundation/ObjectArray.h"
#include "foundation/PAxis.h"
#include "geometry/base/SegCutLeg.h"
#include "geometry/surface/nurbs/NetSurface.h"
#include "geometry/surface/SurfBasis.h"

template <class T>
class NurbsSegment;
template <class T>
struct EdgSpot;

template <class T>
class NurbsSurface : public NetSurface<T, PntPw4<T>, NurbsSurface<T>> {
public:
    STAVORA_NET_SURFACE_KIND(NurbsSurface, PntPw4)
    using Pw4 = PntPw4<T>;
    using Base::CalcEdgTan;
    using Base::CalcEtpSeg;
    using Base::CalcIsoSeg;
    using Base::IterElemEdgPnt;
    using Base::NormalizeKnot;

    // The net, its accessors, evaluation, copies, bookkeeping, the stored
    // block, ruled and lofted construction, sub-grids, the copies keeping
    // the shape, refinement and seam shifts are NetSurface's.

    explicit NurbsSurface(Points<T>* table = nullptr) : Net(table) {}
    NurbsSurface(const NurbsSurface&) = default;
    NurbsSurface& operator=(const NurbsSurface&) = default;
    ~NurbsSurface() override = default;

    // The store's position of the control point's point; a control point
    // without one in the store answers its own position instead of reading
    // outside the store.
    void Cp(Vec3<T>& p, const GPU& uv) const override {
        const Pw4& r = net[uv.u][uv.v];
        p = this->points && this->points->IsPnt(r.pnt) ? this->points->Pos(r.pnt) : r.CalcCp();
    }
    int Type() const override { return e_ElemType_NurbsSurface; }
    uint32_t Flag() const override { return ElemFlagOfType(e_ElemType_NurbsSurface); }

    // ---- construction (replace net and knots)

    // Net on a grid of store point indices (a closed direction repeats its
    // first line as its last), weights 1 when none given; false for an index
    // outside the store or a weight grid of another size.
    bool AllocGrid(const DynamicGrid<int>& idx, const DynamicGrid<T>* weights);
    // Interpolating net through the grid's points; the corners keep their
    // points when both directions are open. False, nothing changed, when
    // closed both ways, an index is outside the store or the solve fails.
    bool AddInterp(Points<T>& table, const DynamicGrid<int>& idx);

    // ---- knot and degree edits in place (NurbsSurfaceEdit.h). They keep
    // the surface's identity and store; callers refresh the box, iso lists
    // and new points (new control points carry none). Refused input changes
    // nothing.

    // False, nothing changed, unless p is above the degree and at most 3.
    bool DegreeElevateU(int p) override;
    bool DegreeElevateV(int p) override;
    // Refines by the sorted list, then crops as its two flags say (first
    // flag set: nothing at the start; second flag's bit 0 set: nothing at
    // the end; p rows where clear; both clear: no cropping). False for an
    // empty or refused list.
    bool InsertKnotU(const KnotInsert<T>& ins) override;
    bool InsertKnotV(const KnotInsert<T>& ins) override;
    bool InsertKnotU(ObjectGrid<Pw4>& out, BKnot<T>& outK, const KnotInsert<T>& ins) const;
    bool InsertKnotV(ObjectGrid<Pw4>& out, BKnot<T>& outK, const KnotInsert<T>& ins) const;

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

    // ---- feet on iso curves, drags and refits (NurbsSurfaceDrag.h). None
    // refreshes the box or the iso lists.

    // The point of the iso curve at u (along v over [t0, t1]) nearest to the
    // ray's line; true when it lies within limit. A two-column net is solved
    // in closed form (out filled even beyond the limit); otherwise a search
    // that does not settle within the limit answers false, out unchanged.
    bool IterateFootPntIsoU(SegCutLeg<T>& out, const BRay3<T>& ray, T t0, T t1, T u, T limit) const;
    bool IterateFootPntIsoV(SegCutLeg<T>& out, const BRay3<T>& ray, T t0, T t1, T v, T limit) const;
    // The same for a point seen in axis view 0 to 5 (distances in the view
    // plane); false, out unchanged, in a 3D view.
    bool IterateFootPntAxisIsoU(SegCutLeg<T>& out, const Vec3<T>& p, e_PAxis axis, T t0, T t1, T u,
                                T limit) const;
    bool IterateFootPntAxisIsoV(SegCutLeg<T>& out, const Vec3<T>& p, e_PAxis axis, T t0, T t1, T v,
                                T limit) const;
    // Moves control point g's store point to target (in an axis view only
    // its two screen coordinates) and the control point with it. A point of
    // state 0 becomes 1 (moved), one of state 2 stays new; false, nothing
    // changed, for any other state or a control point without a store point.
    bool DragCP(Points<T>& table, const GPU& g, const Vec3<T>& target, e_PAxis axis);
    // Moves the 2 x 2 block of control points nearest to (u, v) so that the
    // surface point there goes towards target, and appends the four grid
    // places (a place twice when a direction keeps one line). The caller
    // writes them back to the store. False, nothing changed, when the point
    // cannot be evaluated or the block does not pull on it.
    bool DragFootPnt(DynamicArray<GPU>& moved, const Vec3<T>& target, T u, T v, bool oneU, bool oneV);
    // Moves control point (a.i, b.i), reduced modulo the distinct counts, so
    // that the point at (a.t, b.t) goes towards target, with its repeat in a
    // closed direction; weights stay. The distance before the move, or
    // kSurfReposFailed (nothing moved) when the move cannot be formed.
    double ReposCP(const Vec3<T>& target, const IdxItem<T>& a, const IdxItem<T>& b, const Vec2<int>& counts);
    // This surface becomes src moved so that the points at src's control
    // parameters lie dist along the rays of their store points (rays are
    // indexed by store point), then the open boundary edges take src's end
    // tangents. The result has no store points. False, nothing changed, when
    // a distinct control point has no point or no ray.
    bool AddExtruded(const DynamicArray<BRay3<T>>& rays, const NurbsSurface& src, T dist);
    // Every control point with a store point takes that point's position
    // (weights kept).
    void RefreshP_leg();

    // ---- edges, connections and turning over (NurbsSurfaceEdges.h)

    // Edge 0 (1, 2, 3) takes the segment's control points (reference and
    // homogeneous position) in the edge's anticlockwise order. Nothing
    // happens when the direction across the edge is closed or the segment's
    // count is not the edge's.
    void MergeEdg0(const Seg& seg);
    void MergeEdg1(const Seg& seg);
    void MergeEdg2(const Seg& seg);
    void MergeEdg3(const Seg& seg);
    // By edge number; another number does nothing.
    void MergeEdg(int edge, const Seg& seg);
    // Edge e and the segment share store points (the segment's win; new
    // points where neither has one); only point indices change. Nothing
    // happens for an empty edge or a segment shorter than the edge.
    void ConnectSegToSurfLegacy(Points<T>& table, e_AcwEdg4 e, Seg& seg, bool reversed);
    // Edge eA of a and edge eB of b share store points with the same
    // weighted positions (b's winning where both have one; midpoints where
    // neither has). Nothing happens when the edge counts differ.
    static void ConnectSurfToSurfLegacy(Points<T>& table, NurbsSurface& a, e_AcwEdg4 eA, NurbsSurface& b,
                                        e_AcwEdg4 eB, bool reversed);
    // Exchanges U and V (the net transposed), which turns the normal over.
    void FlipNormal();
    static void FlipNormal(ObjectGrid<SObject<NurbsSurface>>& grid);
    // The network patch through four boundary segments: s0, s1 along U,
    // s2, s3 along V. The point arrays are not used.
    bool PatchLegacy(const NurbsSegment<T>& s0, const NurbsSegment<T>& s1, const NurbsSegment<T>& s2,
                     const NurbsSegment<T>& s3, const Container<VectorArray<Vec3<T>, T>>* arrays);
    // Appends the store positions of all control points, row by row; false,
    // nothing appended, when a control point has no store point.
    bool ExportCP(VectorArray<Vec3<T>, T>& out) const;
};

extern template class NurbsSurface<double>;
extern template class NurbsSurface<float>;
