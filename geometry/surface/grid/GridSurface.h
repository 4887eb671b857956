#pragma once
// Surfaces over a rectangular net of control points with one knot vector per
// direction. The net belongs to the kind (weighted or plain control points);
// this class owns the two knot vectors, the iso-parameter lists that drawing
// and picking read, and the projection tree made on demand, and answers
// everything that only needs the net through the kind's grid accessors.
//
// Item (u, v) of the net is row u (U direction), column v (V direction). A
// direction is open when its knot vector is clamped at both ends (exact
// comparison), else closed: then its last p rows (columns) repeat the first
// p and share their points. At most one direction is closed; at most two
// edges collapse to poles. Edges run anticlockwise in (u, v): 0 v = 0,
// 1 u = last, 2 v = last, 3 u = 0; corner k starts edge k.

#include <atomic>
#include <cstdint>

#include "foundation/IntrArr.h"
#include "foundation/ObjectArray.h"
#include "foundation/SRef.h"
#include "geometry/curve/BKnot.h"
#include "geometry/mesh/Surface.h"
#include "geometry/surface/grid/GSurTree.h"
#include "geometry/surface/patch/SurfBezierPatch.h"

template <class T>
class ReposSurfN;
template <class T>
struct SurFoot;

// Open (clamped at both ends, exactly) or empty knot vectors do not wrap.
template <class T>
inline bool IsKnotOpen(const BKnot<T>& k) {
    if (k.p < 0 || k.count <= k.p)
        return true;
    return k.IsClampedStart() && k.IsClampedEnd();
}

// A parameter direction of a grid.
enum e_UV : int32_t {
    e_UV_U = 0,
    e_UV_V = 1,
};

template <class T>
class GridSurface : public Surface<T> {
public:
    using Base = Surface<T>;
    using Elem = Element<T>;
    using Ref = PRef<T>;
    using Seg = BaseSeg<T>;
    using Base::CalcEdgTan;
    using Base::CalcEtpSeg;
    using Base::NormalizeKnot;

private:
    BKnot<T> knotUData;
    BKnot<T> knotVData;
    // Counts every edit of the net or the knots (Touch); the projection tree
    // and the span patches are made for one count and made again when the
    // count moved on.
    uint64_t rev = 1;
    mutable std::atomic<uint64_t> treeRev{0};
    mutable std::atomic<GSurTree<T>*> treePtr{nullptr};
    mutable std::atomic<uint64_t> patchRev{0};
    mutable std::atomic<GSurPatches<T>*> patchPtr{nullptr};
    // Slots a fresh surface's read lends its knot vectors and iso lists
    // (each borrowing exactly its count; growth moves it to the heap), so
    // that a small read net takes no heap block for them. The arrays are
    // members beside the room and never hand their fields to another array
    // raw (BKnot::Swap exchanges values with a borrowing side); copies of
    // the surface take heap storage of their own.
    static constexpr int kReadRoom = 24;
    T readRoom[kReadRoom];

public:
    // The knot vectors, for reading; every edit goes through KnotUM and
    // KnotVM, which count it (so no edit can leave a stale tree behind).
    const BKnot<T>& knotU = knotUData;
    const BKnot<T>& knotV = knotVData;
    KnotIso<T> isoU;  // parameter of every distinct control row (density 1)
    KnotIso<T> isoV;

    explicit GridSurface(Points<T>* table = nullptr) : Base(table) { InitEmpty(); }
    GridSurface(Points<T>* table, st_GCorePolygon* pol) : Base(table) {
        InitEmpty();
        this->hostPol = pol;
    }
    // Knots and iso lists are copied; the tree and the edge cache are not.
    GridSurface(const GridSurface& o)
        : Base(o), knotUData(o.knotU), knotVData(o.knotV), isoU(o.isoU), isoV(o.isoV) {}
    GridSurface& operator=(const GridSurface& o) {
        if (this != &o) {
            Base::operator=(o);
            knotUData = o.knotU;
            knotVData = o.knotV;
            isoU = o.isoU;
            isoV = o.isoV;
            Touch();
        }
        return *this;
    }
    ~GridSurface() override {
        delete treePtr.load();
        delete patchPtr.load();
    }

    // The knot vectors for an edit, counted as one.
    BKnot<T>& KnotUM() {
        Touch();
        return knotUData;
    }
    BKnot<T>& KnotVM() {
        Touch();
        return knotVData;
    }
    // Counts an edit of the net or the knots: the kinds call it from every
    // writing access to their net. A reference taken for an edit is not kept
    // across a projection.
    void Touch() { ++rev; }
    uint64_t Revision() const { return rev; }

    // ---- slots of grid surfaces

    // Takes the block of src's net given by the two intervals.
    virtual void AllocPIntr(const GridSurface& /*src*/, const Interval& /*iu*/, const Interval& /*iv*/) {}
    // Patches replacing net and knots from boundary or network curves (U
    // curves run along U at increasing v, V curves along V at increasing u).
    // False, nothing written, when a kind has no net or refuses the curves;
    // kinds refresh their box on success.
    virtual bool AllocPatchCoons(const Container<Seg>& /*u*/, const Container<Seg>& /*v*/) { return false; }
    virtual bool AllocPatchIso(const Container<Seg>& /*u*/, const Container<Seg>& /*v*/) { return false; }
    // Through a curve network; cross[i][j] is where V curve i meets U curve
    // j. tol snaps near-equal knots; refs lends the boundary curves' points.
    virtual bool AllocPatchRefine(const Container<Seg>& /*u*/, const Container<Seg>& /*v*/,
                                  const DynamicGrid<Vec3<T>>& /*cross*/, double /*tol*/, bool /*refs*/) {
        return false;
    }
    // A new surface of the same kind on the same store, without net and knots.
    virtual GridSurface* CloneEmptyGSur() const = 0;
    // Rotate a closed direction by k places.
    virtual void ShiftClosedU(int /*k*/) {}
    virtual void ShiftClosedV(int /*k*/) {}
    // Knot and degree edits keeping the shape. Clones are new surfaces on the
    // same store, owned by the caller (none from kinds without a net to
    // edit); in-place edits answer whether they changed the surface.
    virtual GridSurface* CloneDegElevateU(int /*p*/) const { return nullptr; }
    virtual GridSurface* CloneDegElevateV(int /*p*/) const { return nullptr; }
    virtual bool DegreeElevateU(int /*p*/) { return false; }
    virtual bool DegreeElevateV(int /*p*/) { return false; }
    virtual GridSurface* CloneInsertKnot(const DynamicArray<T>* /*tu*/, const DynamicArray<T>* /*tv*/) const {
        return nullptr;
    }
    virtual bool InsertKnotU(const KnotInsert<T>& /*ins*/) { return false; }
    virtual bool InsertKnotV(const KnotInsert<T>& /*ins*/) { return false; }
    virtual GridSurface* CloneRemoveKnots(e_UV /*dir*/, const DynamicArray<int>& /*idx*/) const {
        return nullptr;
    }
    virtual void RefineU(const BKnot<T>& /*target*/) {}
    virtual void RefineV(const BKnot<T>& /*target*/) {}
    // Moves the net so that the point at the foot's (u, v) goes towards the
    // foot's point: the distance before the move, or kSurfReposFailed.
    virtual double ReposFP(const SurFoot<T>& foot);
    // Evaluation; false when the point cannot be formed (no finite result).
    virtual bool CalcPnt(Vec3<T>& p, T u, T v) const = 0;
    // The projection tree of the current net and knots, built by the first
    // call after an edit (under a lock, so that concurrent queries build it
    // once; once built it is handed out without one). Defined in GSurTree.cpp.
    const GSurTree<T>& TreeDefer() const;
    // The Bezier patches of the span pairs for the current net and knots,
    // made on first use after an edit as the tree is.
    const GSurPatches<T>& PatchesDefer() const;
    // The tree when it is built for the current net and knots, else null.
    const GSurTree<T>* TreeBuilt() const {
        return treeRev.load(std::memory_order_acquire) == rev ? treePtr.load(std::memory_order_relaxed)
                                                              : nullptr;
    }
    // [k][l]: derivative of order k in u and l in v.
    virtual bool CalcVel(StaticGrid<Vec3<T>, 2>& d, T u, T v) const = 0;
    virtual bool CalcAcc(StaticGrid<Vec3<T>, 3>& d, T u, T v) const = 0;
    // The body answers the normal at a pole only (GridSurfaceEval.h); kinds
    // call it first and compute the analytic normal when it fails.
    virtual bool CalcRayNorm(BRay3<T>& ray, T u, T v) const = 0;
    // One step moving r's control point towards its target: the distance
    // before the move, or kSurfReposFailed. Kinds without a net to move fail.
    virtual double ReposIsoPnt(const ReposSurfN<T>& r);
    // One pass of those steps over recs in order: the distances of the
    // records that moved added to sum, their count to moved. Kinds with a
    // net step it in one call (the same moves).
    virtual void ReposIsoPass(const DynamicArray<ReposSurfN<T>>& recs, double& sum, int& moved);
    // What a kind's CalcRayNorm answers: the pole normal, else the unit of
    // dS/dv x dS/du from CalcVel (false when the sine of the tangents' angle
    // is below 1e-10, whatever the surface's size).
    bool CalcPoleOrVelNorm(BRay3<T>& ray, T u, T v) const;
    // 32-bit hash of the net's positions.
    virtual void WangSumF32(uint32_t& hash) const = 0;
    // Net access.
    virtual int CountU() const = 0;
    virtual int CountV() const = 0;
    virtual const Ref& operator[](const GPU& uv) const = 0;
    virtual int PntLegacy(int u, int v) const = 0;
    virtual const Ref& GridPC(int u, int v) const = 0;
    virtual Ref& GridPM(int u, int v) = 0;
    virtual const Ref& CornPC(e_AcwCorn4 c) const = 0;
    virtual Ref& CornPM(e_AcwCorn4 c) = 0;
    // Item i along anticlockwise edge e, j rows inwards.
    virtual const Ref& EdgUvPC(e_AcwEdg4 e, int i, int j) const = 0;
    virtual void Cp(Vec3<T>& pos, const GPU& uv) const = 0;
    virtual void Pw(PntPw4<T>& pw, const GPU& uv) const = 0;
    virtual T Weight(const GPU& uv) const = 0;

    // ---- element slots answered from the net

    void AllocNewPntNoPnt(NewPntCnt& counter) override;
    void AllocIso(unsigned n) override {
        isoU.Alloc(knotU, n);
        isoV.Alloc(knotV, n);
    }
    // The element words (host polygon, header, sketch colour, index) and the
    // box, then the knots of a grid surface; net, iso lists, tree and edge
    // cache stay.
    void Copy(const Elem& src) override;
    void RefreshOverlapP() override;
    void QuantizeIso() override;
    void NormalizeKnot() override;
    void NormalizeKnot(const EdgTopo& edge) override;
    // Grid indices of edge point pnt of edge (edge mod 4).
    void CalcPT(PntTopo& topo, int elem, int loop, int edge, int pnt) const override;
    // Every control point, v fastest.
    bool IterElemP(PntTopo& topo) const override { return IterGrid(topo, CountU(), CountV()); }
    bool IterElemUV(PntTopo& topo) const override { return IterGrid(topo, CountU(), CountV()); }
    // Every distinct control point, v fastest.
    bool IterElemShaP(PntTopo& topo) const override { return IterGrid(topo, TpCountU(), TpCountV()); }
    int CalcPRefCount() const override { return CountU() * CountV(); }
    bool IsOrient() const override { return true; }
    bool IsPt() const override { return CountU() > 0 && CountV() > 0; }
    bool IsPtOverlap(const PntTopo& p) const override { return p.u >= TpCountU() || p.v >= TpCountV(); }
    bool IsEqual(const Elem& other) const override;
    bool IsValid() const override;
    bool IsValidShaP() const override;
    // Every item of the net, twins and repeats included, without the walk.
    bool IsRefInTable(int nPnt, int nUv) const override;
    // The element's test of its references (Element::IsValid) over the items
    // its walk visits, read straight from the net.
    bool IsNetRefValid() const;
    bool IsLinear() const override { return knotU.p == 1 && knotV.p == 1; }
    int Orient() const override { return 1; }
    int Pnt(const PntTopo& p) const override { return GridPC(p.u, p.v).PntI(); }
    const Ref& PC(const PntTopo& p) const override { return GridPC(p.u, p.v); }
    Ref& PM(const PntTopo& p) override { return GridPM(p.u, p.v); }
    ShaPRef<T, const Ref> ShaPC(const PntTopo& p) const override;
    ShaPRef<T, Ref> ShaPM(const PntTopo& p) override;
    int EdgCount(int /*loop*/) const override { return 4; }
    int IhCount() const override { return 1; }

    // ---- evaluation placed on the domain (GridSurfaceEval.h)

    // The point at the middle of both parameter ranges; pos stays when the
    // kind cannot evaluate.
    void CalcCenter(Vec3<T>& pos) const override;
    // At the iso parameters of control point p, its indices reduced to the
    // distinct rows and columns.
    void CalcIsoPnt(Vec3<T>& pos, const PntTopo& p) const override;
    bool CalcSurfNorm(Vec3<T>& n) const override;
    bool CalcCentNorm(BRay3<T>& ray) const override;
    bool CalcIsoNorm(Vec3<T>& n, const PntTopo& p) const override;
    // Like CalcIsoNorm, the indices not reduced.
    bool CalcEdgIsoNorm(BRay3<T>& ray, const PntTopo& p) const override;
    bool CalcSEtpTNorm(BRay3<T>& /*ray*/, const SurfEtp& /*etp*/, T /*t*/) const override { return false; }
    // From control point (0, 0) towards (1, 0); false when they coincide.
    bool CalcSurfRayI(BRay3<T>& ray) const override;
    // Tangent of the cached edge curve at its start, middle or end.
    bool CalcEdgTan(BRay3<T>& ray, const EdgTopo& e, e_TanPos where) const override;
    // Tangent of a boundary edge at an edge point, along the edge's run.
    bool CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& p) const override;
    // At edge parameter t, the derivative across the edge turned inwards
    // (not a perpendicular to the edge curve); false off edges 0 to 3.
    bool CalcEdgTPerpIn(BRay3<T>& ray, const EdgTopo& e, T t) const;
    bool CalcEdgMidPerpIn(BRay3<T>& ray, const EdgTopo& e) const override;
    // Differences of step h, one-sided where a step leaves the domain;
    // false when a point cannot be evaluated.
    bool CalcDu(Vec3<T>& d, T u, T v, T h) const { return CalcDiff(d, u, v, h, e_UV_U, false); }
    bool CalcDv(Vec3<T>& d, T u, T v, T h) const { return CalcDiff(d, u, v, h, e_UV_V, false); }
    bool CalcDuu(Vec3<T>& d, T u, T v, T h) const { return CalcDiff(d, u, v, h, e_UV_U, true); }
    bool CalcDvv(Vec3<T>& d, T u, T v, T h) const { return CalcDiff(d, u, v, h, e_UV_V, true); }
    // Reversed U: knots mirrored, rows exchanged; iso lists kept.
    void FlipNorm() override;
    // Steps every record until the mean error settles below tol (at most 64
    // passes); the best mean, or the largest double when none fell below.
    // Records that cannot move are left out of the mean; kSurfReposFailed
    // when none moves in a pass.
    double ReposIsoPnt(DynamicArray<ReposSurfN<T>>& recs, double tol);

    // ---- feet of points and rays (GridSurfaceIterate.h). A foot whose dist
    // is still the largest finite double found nothing; a failed search
    // leaves the foot empty, never a point of an abandoned cell.

    bool IteratePnt(SurFoot<T>& foot, const Vec3<T>& pos, const Range<T>& range) const override {
        return IteratePnt25(foot, pos, range);
    }
    bool IterateRay(SurFoot<T>& foot, const BRay3<T>& ray, T tol) const override {
        return IterateRay25(foot, ray, tol);
    }
    // The nearest surface point within range (among the nearest points of
    // the patches, those at a distance in range), polished by Newton's
    // iteration; another minimum nearer by less than a millionth of the
    // distance plus the surface's size may be passed over. False without
    // two iso parameters in U or V.
    bool IteratePnt25(SurFoot<T>& foot, const Vec3<T>& pos, const Range<T>& range) const;
    // The first hit along the ray's line (dist the ray parameter, negative
    // behind the origin): a surface point within tol of the line.
    bool IterateRay25(SurFoot<T>& foot, const BRay3<T>& ray, T tol) const;
    // Appends every hit of the ray's line once (dist its distance from the
    // line), unsorted; answers whether it appended.
    bool IterateRay25(DynamicArray<SurFoot<T>>& feet, const BRay3<T>& ray, T tol) const;
    // UV of map m at the foot of pos, blended from the four control points
    // around it; map -1 when the foot is not found within 1/1000 of the box
    // diagonal or a corner has no UV in m.
    PntUv<T> CalcInterpPntUv(const Vec3<T>& pos, int m) const;
    // A new UV remap record asking this surface at every call
    // (GridSurfaceRemapUv.h); the caller owns it, the surface must outlive it.
    ElemRemapUv<T>* CalcElemRemapUv(int mapCnt) const override;
    // The calling thread's parameter lists of the ray search and the kink
    // and freeze operations; no user keeps one across a call to another.
    static DynamicArray<T>& KnotTUBuffM();
    static DynamicArray<T>& KnotTVBuffM();
    static DynamicArray<T>& KnotTUBuffM_Reset();
    static DynamicArray<T>& KnotTVBuffM_Reset();

    // ---- edges (GridSurfaceEdges.h): even edge numbers run along U, odd
    // along V, decided by the low bit for any sign; plain numbers are reduced
    // modulo 4.

    // A seam of a closed direction, not a boundary.
    bool IsEdgInner(int e) const { return (e & 1) ? IsClosedU() : IsClosedV(); }
    bool IsEdgInner(const EdgTopo& e) const override { return IsEdgInner(e.edge); }
    // A boundary: false outside 0 to 3.
    bool IsEdgOuter(int e) const;
    // A boundary whose cached curve does not collapse to one stored point.
    bool IsEdgOuterNotSing(int e) const;
    // The edge is a closed curve: its own direction is closed.
    bool EdgClosedU(e_AcwEdg4 e) const { return (int(e) & 1) ? IsClosedV() : IsClosedU(); }
    bool IsEdgClosed(e_AcwEdg4 e) const { return EdgClosedU(e); }
    bool IsEdgClosed(const EdgTopo& e) const override { return EdgClosedU(e_AcwEdg4(e.edge)); }
    // Closed, or an open edge whose two ends share one stored point.
    bool IsEdgClosedLocked(const EdgTopo& e) const override;
    bool IsEdgKnot(const EdgTopo& /*e*/) const override { return true; }
    // Inner or collapsed: no curve of its own for tools.
    bool IsEdgNone(const EdgTopo& e) const override;
    // U (V) open and the control point in the first or last column (row).
    bool IsEdgU(const PntTopo& p) const { return !IsClosedU() && (p.v == 0 || p.v == CountV() - 1); }
    bool IsEdgV(const PntTopo& p) const { return !IsClosedV() && (p.u == 0 || p.u == CountU() - 1); }
    int EdgPntCount(const EdgTopo& e) const override { return (e.edge & 1) ? CountV() : CountU(); }
    int EdgPntTpCount(const EdgTopo& e) const override { return (e.edge & 1) ? TpCountV() : TpCountU(); }
    int EdgDegree(const EdgTopo& e) const override { return (e.edge & 1) ? knotV.p : knotU.p; }
    // (points along the edge, points across it).
    Vec2<int> CalcGridCountUV(const EdgTopo& e) const override;
    // The control point i along and j inwards from edge e, as a point record
    // of e's element on edge 0, point 0.
    PntTopo CalcGridPT(const EdgTopo& e, int i, int j) const override;
    // Surface parameters of parameter t of the edge's own knot vector; edges
    // 2 and 3 run against the surface. Another edge number changes nothing.
    void CalcEdgTtUV(T& u, T& v, int edge, T t) const;
    Range<T> CalcEdgRangeT(const EdgTopo& e) const override;
    // Every control point of edge e takes r (reference and coordinates).
    void MergeEdgP(e_AcwEdg4 e, const Ref& r);
    // Edges cannot be deleted one by one: the whole surface is cloned.
    Elem* CloneDelEdg(Points<T>& table, const DynamicArray<bool>& /*mask*/,
                      MergePnts<T>* /*merge*/) const override {
        return this->Clone(table);
    }
    // The surface slot of the division (GridSurfaceDiv.h): edge k of the
    // four divided into divCounts[k] equal pieces (missing, 0 and 1:
    // undivided). Grid pieces share no cut lists with their neighbours, so
    // cuts and shaEtp are not read. None for float surfaces.
    Container<Elem>* CloneDivDirtyPnt(Points<T>& table, NewPntCnt& counter, Container<Container<Seg>>& cuts,
                                      const DynamicArray<ShaEtpI>& shaEtp,
                                      const DynamicArray<int>& divCounts) const override;

    // ---- walks (GridSurfaceIter.h)
    bool IterEdgPnt(PntTopo& p) const override;
    bool IterTpEdgPnt(PntTopo& p) const override;
    bool IterEdgPntRev(PntTopo& p) const override;
    // Non-inner edges one after another; inner ones are passed over.
    bool IterElemEdgPnt(PntTopo& p) const override { return IterNonInnerEdgPnt(p, false); }
    bool IterElemTpEdgPnt(PntTopo& p) const override { return IterNonInnerEdgPnt(p, true); }
    bool IterElemEdgPntRev(PntTopo& p) const override;
    // The boundary loop, each corner once.
    bool IterElemLpEdgPnt(PntTopo& p) const override;
    bool IterElemEdgFwd(EdgTopo& e) const override;
    bool IterElemEdgRev(EdgTopo& e) const override;
    bool IterEdgAcw(EdgTopo& e) const override;

    // ---- segments cut from the net (GridSurfaceSeg.h); new, owned by the
    // caller, none below two points or with a knot vector that does not fit.

    // Boundary edge e from its start corner to its end corner, over the
    // range of its surface direction.
    Seg* CalcGridEdg(e_AcwEdg4 e) const;
    Seg* CalcGridEdg0() const { return CalcGridEdg(e_AcwEdg4(0)); }
    Seg* CalcGridEdg1() const { return CalcGridEdg(e_AcwEdg4(1)); }
    Seg* CalcGridEdg2() const { return CalcGridEdg(e_AcwEdg4(2)); }
    Seg* CalcGridEdg3() const { return CalcGridEdg(e_AcwEdg4(3)); }
    Seg* CalcEtpSeg(const EdgTopo& e) const override { return CalcGridEdg(e_AcwEdg4(WrapIndex(e.edge, 4))); }
    // Reversed unless the orientation word is 1.
    Seg* CalcSEtpSeg(const SurfEtp& e) const override;
    // A copy of the cached edge curve the pick names.
    Seg* CalcEtpSeg(const GeomPick<T>& pick) const override;
    // Control row at column v along U; control column at row u along V.
    Seg* CalcCpSegU(int v) const;
    Seg* CalcCpSegV(int u) const;
    // Where the edge point's basis function peaks on the cached edge curve.
    T CalcEdgIsoT(const PntTopo& p) const override;

    // ---- iso curves and edge parameters (GridSurfaceIso.h)

    // One curve along U per V iso parameter (the closing one of a closed V
    // left out), appended; likewise along V.
    void CalcIsoSegU(Container<Seg>& out) const { AddIsoCurves(out, true); }
    void CalcIsoSegV(Container<Seg>& out) const { AddIsoCurves(out, false); }
    // The iso curve leaving edge e at edge point i; forward runs from the
    // edge into the surface. None for another edge number.
    Seg* CalcIsoSeg(int e, int i, e_FwdRev d) const;
    // Surface parameters (knot indices) of parameters (knot indices) along
    // the edge, mirrored when the edge read as etp runs against its
    // direction, sorted; answers the direction.
    e_UV ConvertEtpToSurT(DynamicArray<T>& out, const SurfEtp& etp, const DynamicArray<T>& ts) const;
    e_UV ConvertEtpToSurT(DynamicArray<T>& out, const SurfEtp& etp, const IntrArr<T>& ts) const;
    e_UV ConvertEtpToSurKnotI(DynamicArray<int>& out, const SurfEtp& etp, const IntrArr<int>& ks) const;
    // Control indices along the edge direction where some control line
    // bends by more than limit radians; coincident neighbours do not count.
    bool CalcCpMaxAngleIsoI(DynamicArray<int>& out, const SurfEtp& etp, T limit) const;

    // ---- the net's shape

    bool IsClosedU() const { return !IsKnotOpen(knotU); }
    bool IsClosedV() const { return !IsKnotOpen(knotV); }
    // Axis 0: U; any other: V.
    bool IsClosedAxis(int axis) const { return axis == 0 ? IsClosedU() : IsClosedV(); }
    // Distinct rows (columns): a closed direction repeats its first p.
    int TpCountU() const { return IsClosedU() ? CountU() - knotU.p : CountU(); }
    int TpCountV() const { return IsClosedV() ? CountV() - knotV.p : CountV(); }
    // Each knot vector holds count + degree + 1 values of a degree 0 to 3,
    // and a closed direction keeps at least one distinct row.
    bool IsKnotCountValid() const;
    // The same test of one direction of n rows (columns), closed or not.
    static bool IsKnotFit(const BKnot<T>& k, int n, bool closed) {
        if (k.p < 0 || k.p > 3 || k.count != n + k.p + 1)
            return false;
        return !closed || n - k.p >= 1;
    }

    // Knot vectors of src (values and degree).
    void CopyGSur(const GridSurface& src) {
        KnotUM() = src.knotU;
        KnotVM() = src.knotV;
    }
    // Default knot vectors for a net given by point indices: a direction is
    // closed when its first line repeats as its last; degree 1 for two
    // lines, 2 for three, else 3.
    void AllocKnots(const DynamicGrid<int>& idx);

protected:
    // The read room (see readRoom) and whether it is free: no knot vector
    // or iso list holds storage, owned or borrowed.
    T* ReadRoom() { return readRoom; }
    static constexpr int ReadRoomCount() { return kReadRoom; }
    bool IsReadRoomFree() const {
        return knotUData.Capacity() == 0 && knotVData.Capacity() == 0 && isoU.Capacity() == 0 &&
               isoV.Capacity() == 0;
    }
    // The curve along U at v = t (alongU) or along V at u = t: each control
    // point is the line across combined at t; where one basis value is 1
    // the line's own reference is kept.
    Seg* CalcIsoCurve(bool alongU, T t) const;
    void AddIsoCurves(Container<Seg>& out, bool alongU) const;
    bool IterGrid(PntTopo& topo, int nu, int nv) const;
    bool IterNonInnerEdgPnt(PntTopo& p, bool distinct) const;
    // One step along one edge of count points; false when it wraps.
    bool StepEdgPnt(PntTopo& p, int count) const;
    // One step of a walk over the edges, count(edge) points on each.
    template <class F>
    bool StepElemEdgPnt(PntTopo& p, F count) const;

private:
    bool CalcDiff(Vec3<T>& d, T u, T v, T h, e_UV dir, bool second) const;
    // The iso parameters of (u, v); false outside the iso lists.
    bool CalcIsoUV(T& u, T& v, int iu, int iv) const;
    // Places of the primary and the twin of p; false when p has no twin.
    bool CalcShaUV(GPU& a, GPU& b, const PntTopo& p) const;
    static void AllocNetKnot(BKnot<T>& k, int p, bool closed, int n);
    void InitEmpty() {
        knotUData.p = -1;
        knotVData.p = -1;
        isoU.density = 1;
        isoV.density = 1;
    }
};

// (u, v) of edge point i of edge e; another edge number leaves both as they were.
template <class T>
void GridEdgPntToUV(int& u, int& v, const GridSurface<T>& s, e_AcwEdg4 e, int i);
// Boundary edge and edge point of control point (u, v): the first of v = 0,
// u = last, v = last, u = 0 whose direction across is open. An inner control
// point leaves both outputs as they were.
template <class T>
void GridUvToEdgPnt(int& edge, int& pnt, const GridSurface<T>& s, int u, int v);
// Edge e collapses to one stored point: every control point along it has the
// first one's point (not negative) and state. True for fewer than two points
// and for an edge number outside 0 to 3.
template <class T>
bool IsPGridEdgSingularFnc(const GridSurface<T>& s, e_AcwEdg4 e);

// Built once in GridSurface.cpp.
extern template class GridSurface<double>;
extern template void GridEdgPntToUV(int&, int&, const GridSurface<double>&, e_AcwEdg4, int);
extern template void GridUvToEdgPnt(int&, int&, const GridSurface<double>&, int, int);
extern template bool IsPGridEdgSingularFnc(const GridSurface<double>&, e_AcwEdg4);
extern template class GridSurface<float>;
extern template void GridEdgPntToUV(int&, int&, const GridSurface<float>&, e_AcwEdg4, int);
extern template void GridUvToEdgPnt(int&, int&, const GridSurface<float>&, int, int);
extern template bool IsPGridEdgSingularFnc(const GridSurface<float>&, e_AcwEdg4);
