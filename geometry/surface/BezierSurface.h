#pragma once
// The polynomial B-spline surface: a grid surface over a net of unweighted
// control points (row u along U, column v along V), element kind 6 of the
// model. Every control point has weight 1 and keeps its own position; the
// stored block is the rational surface's without the weights.

#include <cstdint>

#include "foundation/ObjectArray.h"
#include "geometry/surface/GridSurface.h"
#include "geometry/surface/SurfBasis.h"

template <class T>
class BezierSurface : public GridSurface<T> {
public:
    using Base = GridSurface<T>;
    using Elem = Element<T>;
    using Ref = PRef<T>;
    using Pos = PntPos<T>;
    using Seg = BaseSeg<T>;
    using Base::ReposIsoPnt;

    ObjectGrid<Pos> net;

    explicit BezierSurface(Points<T>* table = nullptr) : Base(table) {}
    BezierSurface(const BezierSurface&) = default;
    BezierSurface& operator=(const BezierSurface&) = default;
    ~BezierSurface() override = default;

    // ---- the net (no bounds checks)
    int CountU() const override { return net.CountU(); }
    int CountV() const override { return net.CountV(); }
    const Ref& operator[](const GPU& uv) const override { return net[uv.u][uv.v]; }
    int PntLegacy(int u, int v) const override { return net[u][v].PntI(); }
    const Ref& GridPC(int u, int v) const override { return net[u][v]; }
    Ref& GridPM(int u, int v) override { return net[u][v]; }
    const Ref& CornPC(e_AcwCorn4 c) const override { return const_cast<ObjectGrid<Pos>&>(net).CornM(c); }
    Ref& CornPM(e_AcwCorn4 c) override { return net.CornM(c); }
    const Ref& EdgUvPC(e_AcwEdg4 e, int i, int j) const override { return net.EdgUVPnt(e, i, j); }
    // The control point's own position; the store is not read.
    void Cp(Vec3<T>& p, const GPU& uv) const override { p = net[uv.u][uv.v].pos; }
    void Pw(PntPw4<T>& p, const GPU& uv) const override {
        const Pos& r = net[uv.u][uv.v];
        p.CopyId(r);
        p.pw = Vec4<T>(r.pos, T(1));
    }
    T Weight(const GPU& /*uv*/) const override { return T(1); }

    int Type() const override { return e_ElemType_BezierSurface; }
    uint32_t Flag() const override { return ElemFlagOfType(e_ElemType_BezierSurface); }
    uint32_t ElemSNapMask() const override { return 48; }

    // ---- evaluation: the plain sums; false, with zero outputs, when the
    // knots do not cover the net.
    bool CalcPnt(Vec3<T>& p, T u, T v) const override;
    bool CalcVel(StaticGrid<Vec3<T>, 2>& d, T u, T v) const override;
    bool CalcAcc(StaticGrid<Vec3<T>, 3>& d, T u, T v) const override;
    // The pole normal on a collapsed edge, else the unit of dS/dv x dS/du.
    bool CalcRayNorm(BRay3<T>& ray, T u, T v) const override { return this->CalcPoleOrVelNorm(ray, u, v); }
    double ReposIsoPnt(const ReposSurfN<T>& r) override { return r.CalcReposIsoPnt(net); }
    double ReposFP(const SurFoot<T>& foot) override;
    // Positions, row by row, in single precision.
    void WangSumF32(uint32_t& hash) const override;

    // ---- copies
    BezierSurface* Clone(Points<T>& table) const override;
    BezierSurface* CloneEmptyGSur() const override { return new BezierSurface(this->points); }
    // On this surface's own store; positions mapped from cs to world.
    Elem* CloneCsToWorld(Points<T>& table, const CSys<T>& cs, e_CloneP mode) const override;
    // Base words and knots, and the other's net when it is a Bezier surface.
    void Copy(const Elem& src) override;

    // ---- bookkeeping
    void RefreshBox() override;
    // Points for the distinct control points without one; repeated rows and
    // columns of a closed direction then copy the ones they repeat.
    void RefreshNoPnt(Points<T>& table) override;
    void RemapPntLegacy(Remap<T>& remap) override { remap.RemapP_Leg(net); }
    bool IsEqual(const Elem& other) const override;
    void Log(const char* label, int index) const override;

    // ---- stored block
    bool Export(MemBlockW& w) const override;
    // Positions come from the store read before the block. Refuses negative
    // counts, a net the bytes left cannot hold, point indices outside the
    // store, knot vectors that do not fit the net and nets the grid surface
    // cannot walk.
    bool Import(MemBlockR& r, double version) override;

    // ---- construction (replace net and knots)

    // Ruled surface between s0 and s1 (same count and knots), U along them,
    // V the line over range; rational segments lose their weights. False
    // when s1 is shorter than s0.
    bool Alloc2SegU(const Seg& s0, const Seg& s1, const Vec2<T>& range);
    bool Alloc2SegV(const Seg& s0, const Seg& s1, const Vec2<T>& range);
    // Loft through the sections (along U, interpolated across V); the box is
    // the sections' boxes. False, net and knots unchanged, when the sections
    // cannot be lofted.
    bool AllocLoftSegU(const Container<Seg>& segs, bool closed, const DynamicArray<Vec3<T>>* sTan,
                       const DynamicArray<Vec3<T>>* eTan);
    // The block of src's net given by the two intervals; knots untouched.
    void AllocPIntr(const Base& src, const Interval& iu, const Interval& iv) override;

    // ---- knot and degree edits: copies on the same store that keep the
    // shape; new control points carry no point.

    // A copy raised to degree p in U (V); a closed direction comes back open.
    BezierSurface* CloneDegElevateU(int p) const override;
    BezierSurface* CloneDegElevateV(int p) const override;
    // A copy with the values of tu inserted along U, then those of tv along
    // V, one knot at a time (either list may be null).
    BezierSurface* CloneInsertKnot(const DynamicArray<T>* tu, const DynamicArray<T>* tv) const override;
    // A copy without the given knots of one direction (indices ascending).
    BezierSurface* CloneRemoveKnots(e_UV dir, const DynamicArray<int>& idx) const override;
    // Raises and refines U (V) to contain the target knot vector of the same
    // range; a target of a degree outside 0 to 3 changes nothing.
    void RefineU(const BKnot<T>& target) override;
    void RefineV(const BKnot<T>& target) override;
    // Moves the seam of a closed direction k spans on (k > 0); an open
    // direction has no seam and stays.
    void ShiftClosedU(int k) override;
    void ShiftClosedV(int k) override;

    // ---- not built yet: picks and drawing come with the surface's later
    // operations; until then they answer nothing.
    bool IsPntInSurface(const Polygon2D<T>&, const Vec2<T>&, T) const override { return false; }
    GeomPick<T>* CalcElemPick(int) const override { return nullptr; }
    GeomPick<T>* CalcElemEdgPick(const EdgTopo&) const override { return nullptr; }
    void DrawEdg(Vpt<T>&, const EdgTopo&, e_Col, const char*, const CSys<T>*) const override {}
};

extern template class BezierSurface<double>;
