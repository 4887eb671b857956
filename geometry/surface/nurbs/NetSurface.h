#pragma once
// The one body of the two B-spline surface kinds over their owned net: the
// rational kind's weighted control points (PntPw4) and the polynomial kind's
// plain ones (PntPos). Everything that only moves, copies, stores or sums the
// net's items lives here once; the kinds keep their identity, the position
// their Cp answers and their own operations. The stored block is the same
// but for the weight the rational items carry.

#include <cstdint>
#include <type_traits>

#include "foundation/ObjectArray.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/grid/GridSurfaceDraw.h"
#include "geometry/surface/grid/GridSurfaceSnap.h"
#include "geometry/surface/SurfBasis.h"

template <class T, class Item, class Kind>
class NetSurface : public GridSurface<T> {
public:
    using Base = GridSurface<T>;
    using Elem = Element<T>;
    using Ref = PRef<T>;
    using Seg = BaseSeg<T>;
    using Base::ReposIsoPnt;

    // Weighted items are summed through the rational basis and store their weight.
    static constexpr bool kRational = std::is_same_v<Item, PntPw4<T>>;

private:
    ObjectGrid<Item> netData;

public:
    // The net, for reading; every edit goes through NetM (or GridPM,
    // CornPM), which counts it.
    const ObjectGrid<Item>& net = netData;

    explicit NetSurface(Points<T>* table = nullptr) : Base(table) {}
    NetSurface(const NetSurface& o) : Base(o), netData(o.netData) {}
    NetSurface& operator=(const NetSurface& o) {
        if (this != &o) {
            Base::operator=(o);
            netData = o.netData;
        }
        return *this;
    }
    ~NetSurface() override = default;

    // The net for an edit, counted as one.
    ObjectGrid<Item>& NetM() {
        this->Touch();
        return netData;
    }

    // ---- the net (no bounds checks)
    int CountU() const override { return net.CountU(); }
    int CountV() const override { return net.CountV(); }
    const Ref& operator[](const GPU& uv) const override { return net[uv.u][uv.v]; }
    int PntLegacy(int u, int v) const override { return net[u][v].PntI(); }
    const Ref& GridPC(int u, int v) const override { return net[u][v]; }
    Ref& GridPM(int u, int v) override { return NetM()[u][v]; }
    const Ref& CornPC(e_AcwCorn4 c) const override { return const_cast<ObjectGrid<Item>&>(net).CornM(c); }
    Ref& CornPM(e_AcwCorn4 c) override { return NetM().CornM(c); }
    const Ref& EdgUvPC(e_AcwEdg4 e, int i, int j) const override { return net.EdgUVPnt(e, i, j); }
    // The reference and the homogeneous position (weight 1 for plain items).
    void Pw(PntPw4<T>& p, const GPU& uv) const override {
        const Item& r = net[uv.u][uv.v];
        p.CopyId(r);
        p.pw = r.CalcPw4();
    }
    T Weight(const GPU& uv) const override { return net[uv.u][uv.v].Weight(); }
    uint32_t ElemSNapMask() const override { return 48; }

    // ---- evaluation: false, with finite zero outputs, when the knots do not
    // cover the net or a weight sum comes out zero.
    bool CalcPnt(Vec3<T>& p, T u, T v) const override;
    bool CalcVel(StaticGrid<Vec3<T>, 2>& d, T u, T v) const override;
    bool CalcAcc(StaticGrid<Vec3<T>, 3>& d, T u, T v) const override;
    // The pole normal on a collapsed edge, else the unit of dS/dv x dS/du.
    bool CalcRayNorm(BRay3<T>& ray, T u, T v) const override { return this->CalcPoleOrVelNorm(ray, u, v); }
    // One step moving the record's control point towards its target.
    double ReposIsoPnt(const ReposSurfN<T>& r) override { return r.CalcReposIsoPnt(NetM()); }
    void ReposIsoPass(const DynamicArray<ReposSurfN<T>>& recs, double& sum, int& moved) override {
        ::ReposIsoPntPass(NetM(), recs.Data(), recs.Count(), sum, moved);
    }
    double ReposFP(const SurFoot<T>& foot) override;
    // The items' positions (homogeneous for weighted ones), row by row, in
    // single precision.
    void WangSumF32(uint32_t& hash) const override;

    // ---- copies
    // On this surface's own store; positions mapped from cs to world, weights kept.
    Elem* CloneCsToWorld(Points<T>& table, const CSys<T>& cs, e_CloneP mode) const override;
    // Base words and knots, and the other's net when it is of the same kind.
    void Copy(const Elem& src) override;

    // ---- bookkeeping
    void RefreshBox() override;
    // Points for the distinct control points without one; repeated rows and
    // columns of a closed direction then copy the ones they repeat.
    void RefreshNoPnt(Points<T>& table) override;
    void RemapPntLegacy(Remap<T>& remap) override { remap.RemapP_Leg(NetM()); }
    // The base's words and knots and every item equal (same point, not -1,
    // same state and interval, bitwise-equal position).
    bool IsEqual(const Elem& other) const override;
    // One line per control column, last column first; weights other than 1 shown.
    void Log(const char* label, int index) const override;

    // ---- stored block (NetSurfaceIO.h): header, counts, the items U-major
    // (point index, the weight of a weighted item, interval), both knot
    // vectors. Positions come from the store read before the block. Import
    // refuses negative counts, a net the bytes left cannot hold, point
    // indices outside the store, non-finite weights, knot vectors that do not
    // fit the net and nets the grid surface cannot walk.
    // Final: a kind that wrote more would have to write it in
    // ExportWithKind too.
    bool Export(MemBlockW& w) const final;
    bool ExportWithKind(MemBlockW& w) const final;
    // Stage 0 the row table and the knots, 1 the first rows' items.
    void PrefetchExport(int stage) const override;
    bool Import(MemBlockR& r, double version) override;
    // Import refuses every item whose point or UV run leaves the table.
    bool IsImportInTable() const override { return this->points != nullptr; }

private:
    // IsValid of a net Import just read (anyUv: some item has UV entries).
    bool IsReadValid(bool anyUv) const;

public:
    // ---- construction (replace net and knots)

    // Ruled surface between s0 and s1 (same count and knots), U along them,
    // V the line over range; plain items drop the segments' weights. False
    // when s1 is shorter than s0.
    bool Alloc2SegU(const Seg& s0, const Seg& s1, const Vec2<T>& range);
    bool Alloc2SegV(const Seg& s0, const Seg& s1, const Vec2<T>& range);
    // Loft through the sections (along U, interpolated across V); false,
    // net and knots unchanged, when the sections cannot be lofted. The box
    // is the net's (weighted) or the sections' boxes (plain).
    bool AllocLoftSegU(const Container<Seg>& segs, bool closed, const DynamicArray<Vec3<T>>* sTan,
                       const DynamicArray<Vec3<T>>* eTan);
    // The block of src's net given by the two intervals, when src is of the
    // same kind and holds it; knots untouched.
    void AllocPIntr(const Base& src, const Interval& iu, const Interval& iv) override;
    // Patches from boundary or network curves (NetSurfacePatch.h): net and
    // knots replaced, box refreshed; false, nothing changed, when the
    // builder refuses the curves.
    bool AllocPatchCoons(const Container<Seg>& u, const Container<Seg>& v) override;
    bool AllocPatchIso(const Container<Seg>& u, const Container<Seg>& v) override;
    bool AllocPatchRefine(const Container<Seg>& u, const Container<Seg>& v, const DynamicGrid<Vec3<T>>& cross,
                          double tol, bool refs) override;

    // ---- net edits keeping the shape (NetSurfaceEdit.h)

    // Raises and refines U (V) to contain the target knot vector of the same
    // range; a target of a degree outside 0 to 3 changes nothing.
    void RefineU(const BKnot<T>& target) override;
    void RefineV(const BKnot<T>& target) override;
    // Moves the seam of a closed direction k spans on (k > 0); an open
    // direction has no seam and stays.
    void ShiftClosedU(int k) override;
    void ShiftClosedV(int k) override;

    // ---- snapping, picks and drawing (GridSurfaceSnap.h, GridSurfaceDraw.h)

    Interval CalcSnap(Container<GeomEventPick<T>>& picks, const Event<T>& ev, f_SnapMask mask, int elem,
                      double thresh) const override {
        return CalcGridSnapFnc(*this, picks, ev, mask, elem, thresh);
    }
    GeomPick<T>* CalcElemPick(int elem) const override { return CalcGridElemPickFnc<T>(elem); }
    GeomPick<T>* CalcElemEdgPick(const EdgTopo& e) const override { return CalcGridElemEdgPickFnc<T>(e); }
    // A grid surface has no planar outline for a 2-D inside test.
    bool IsPntInSurface(const Polygon2D<T>&, const Vec2<T>&, T) const override { return false; }
    void Draw(Vpt<T>& vpt, e_Col col, const CSys<T>* cs) const override { DrawGridFnc(*this, vpt, col, cs); }
    void DrawEdg(Vpt<T>& vpt, const EdgTopo& e, e_Col col, const char* label,
                 const CSys<T>* cs) const override {
        DrawGridEdgFnc(*this, vpt, e, col, label, cs);
    }
    void DrawEdgCp(Vpt<T>& vpt, const EdgTopo& e, e_BrushSize brush, e_Col col) const override {
        DrawGridEdgCpFnc(*this, vpt, e, brush, col);
    }
    void DrawIso(Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs) const override {
        DrawGridIsoFnc(*this, vpt, brush, col, cs);
    }
    void DrawCp(Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs) const override {
        DrawGridCpFnc(*this, vpt, brush, col, cs);
    }
    void DrawNorm(Vpt<T>& vpt, T size, e_Col col) const override { DrawGridNormFnc(*this, vpt, size, col); }
    void DrawKnot(Vpt<T>& vpt, const KnotTopo& knot, e_KnotDraw mode, int mult, int size, e_Col col,
                  const CSys<T>* cs) const override {
        DrawGridKnotFnc(*this, vpt, knot, mode, mult, size, col, cs);
    }
    void DrawEdgKnots(Vpt<T>& vpt, const EdgTopo& e, int size, e_Col col, const CSys<T>* cs) const override {
        DrawGridEdgKnotsFnc(*this, vpt, e, size, col, cs);
    }
    void DrawEdgKnotsVal(Vpt<T>& vpt, const EdgTopo& e, int offset, e_Col col,
                         const CSys<T>* cs) const override {
        DrawGridEdgKnotsValFnc(*this, vpt, e, offset, col, cs);
    }

protected:
    // The bodies of the kinds' covariant copies (STAVORA_NET_SURFACE_KIND):
    // new surfaces of the kind on the same store, caller owns them.
    Kind* CloneNet(Points<T>& table) const;
    // Raised to degree p along dir; a closed direction comes back open.
    Kind* CloneNetDegElevate(e_UV dir, int p) const;
    // The values of tu inserted along U, then those of tv along V, one knot
    // at a time (either list may be null).
    Kind* CloneNetInsertKnot(const DynamicArray<T>* tu, const DynamicArray<T>* tv) const;
    // Without the given knots of one direction (indices ascending).
    Kind* CloneNetRemoveKnots(e_UV dir, const DynamicArray<int>& idx) const;

private:
    // Export's bytes, led by the kind word when withKind (NetSurfaceIO.h).
    template <bool withKind>
    bool ExportNet(MemBlockW& w) const;
};

// The kind's share of the class shape, at the top of its public part: the
// covariant copies (a base template cannot name its still incomplete kind
// as a covariant return), and the base's types and the names the kind's own
// bodies use unqualified.
#define STAVORA_NET_SURFACE_KIND(Kind, Item)                                                     \
    using Net = NetSurface<T, Item<T>, Kind>;                                                    \
    using Base = GridSurface<T>;                                                                 \
    using Elem = Element<T>;                                                                     \
    using Ref = PRef<T>;                                                                         \
    using Seg = BaseSeg<T>;                                                                      \
    using Net::net;                                                                              \
    using Net::NetM;                                                                             \
    using Net::CountU;                                                                           \
    using Net::CountV;                                                                           \
    using Net::CalcPnt;                                                                          \
    using Net::CalcVel;                                                                          \
    using Net::CalcAcc;                                                                          \
    using Net::CalcRayNorm;                                                                      \
    using Net::RefreshBox;                                                                       \
    using Net::RefreshNoPnt;                                                                     \
    Kind* Clone(Points<T>& table) const override {                                               \
        return this->CloneNet(table);                                                            \
    }                                                                                            \
    Kind* CloneEmptyGSur() const override {                                                      \
        return new Kind(this->points);                                                           \
    }                                                                                            \
    /* A copy raised to degree p in U (V); a closed direction comes back open. */                \
    Kind* CloneDegElevateU(int p) const override {                                               \
        return this->CloneNetDegElevate(e_UV_U, p);                                              \
    }                                                                                            \
    Kind* CloneDegElevateV(int p) const override {                                               \
        return this->CloneNetDegElevate(e_UV_V, p);                                              \
    }                                                                                            \
    Kind* CloneInsertKnot(const DynamicArray<T>* tu, const DynamicArray<T>* tv) const override { \
        return this->CloneNetInsertKnot(tu, tv);                                                 \
    }                                                                                            \
    Kind* CloneRemoveKnots(e_UV dir, const DynamicArray<int>& idx) const override {              \
        return this->CloneNetRemoveKnots(dir, idx);                                              \
    }

template <class T>
class NurbsSurface;
template <class T>
class BezierSurface;

extern template class NetSurface<double, PntPw4<double>, NurbsSurface<double>>;
extern template class NetSurface<double, PntPos<double>, BezierSurface<double>>;
extern template class NetSurface<float, PntPw4<float>, NurbsSurface<float>>;
