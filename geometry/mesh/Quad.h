#pragma once
// The four-cornered planar face of a model: one loop of four straight edges,
// edge e from corner e to corner (e + 1) mod 4, each of two points; the
// point (edge, pnt) of a topology record is corner (edge + pnt) mod 4.
// Clockwise (Orient 0) by definition.
//
// Least form for the extrusion's ruled sides: corners, iteration, edges,
// normal, copies, turning over and the box. Picks, snapping, drawing, UV
// and the stored block come with the polygon faces.

#include <cstdint>

#include "geometry/curve/PRef.h"
#include "geometry/mesh/Surface.h"

template <class T>
class Quad : public LinearSurface<T> {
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

    PntPos<T> corners[4];

    explicit Quad(Points<T>* table = nullptr) : Base(table) {}
    // Corners take the references' points and positions; no host polygon.
    Quad(Points<T>& table, const Ref& a, const Ref& b, const Ref& c, const Ref& d);
    Quad(const Quad& o) : Base(o) {
        for (int k = 0; k < 4; ++k)
            corners[k] = o.corners[k];
    }
    Quad& operator=(const Quad&) = delete;

    // Corner of a topology record: (edge + pnt) mod 4.
    static int CornerOf(const PntTopo& t) { return ((t.edge + t.pnt) % 4 + 4) % 4; }

    // ---- element slots

    Elem* Clone(Points<T>& table) const override;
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
    bool IterElemTpEdgPnt(PntTopo& topo) const override { return IterElemP(topo); }
    bool IterElemLpEdgPnt(PntTopo& topo) const override { return IterElemP(topo); }
    bool IterElemUV(PntTopo& topo) const override { return IterElemP(topo); }
    bool IterElemEdgFwd(EdgTopo& edge) const override;
    bool IterElemEdgRev(EdgTopo& edge) const override;
    int CalcPRefCount() const override { return 4; }
    void CalcIsoPnt(Vec3<T>& pos, const PntTopo& topo) const override { pos = corners[CornerOf(topo)].pos; }
    Seg* CalcEtpSeg(const EdgTopo& edge) const override;
    Seg* CalcSEtpSeg(const SurfEtp& etp) const override;
    Seg* CalcEtpSeg(const GeomPick<T>& /*pick*/) const override { return nullptr; }
    T CalcEdgIsoT(const PntTopo& topo) const override { return topo.pnt == 0 ? T(0) : T(1); }
    Range<T> CalcEdgRangeT(const EdgTopo& /*edge*/) const override { return Range<T>(0, 1); }
    bool CalcEdgTan(BRay3<T>& ray, const EdgTopo& edge, e_TanPos where) const override;
    bool CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& topo) const override;
    void CalcCenter(Vec3<T>& pos) const override;
    GeomPick<T>* CalcElemPick(int /*elemIndex*/) const override { return nullptr; }
    GeomPick<T>* CalcElemEdgPick(const EdgTopo& /*edge*/) const override { return nullptr; }
    bool IsOrient() const override { return true; }
    bool IsEdgClosed(const EdgTopo& /*edge*/) const override { return false; }
    bool IsEdgClosedLocked(const EdgTopo& /*edge*/) const override { return false; }
    bool IsEqual(const Elem& other) const override;
    void DrawEdg(Vpt<T>& /*vpt*/, const EdgTopo& /*edge*/, e_Col /*col*/, const char* /*label*/,
                 const CSys<T>* /*cs*/) const override {}
    int Type() const override { return e_ElemType_Quad; }
    uint32_t Flag() const override { return f_Elem_Quad; }
    uint32_t ElemSNapMask() const override { return 72; }
    int Orient() const override { return 0; }
    int Pnt(const PntTopo& topo) const override { return corners[CornerOf(topo)].pnt; }
    const Ref& PC(const PntTopo& topo) const override { return corners[CornerOf(topo)]; }
    Ref& PM(const PntTopo& topo) override { return corners[CornerOf(topo)]; }
    int EdgCount(int loop) const override { return loop == 0 ? 4 : 0; }
    int EdgPntCount(const EdgTopo& /*edge*/) const override { return 2; }
    int EdgPntTpCount(const EdgTopo& /*edge*/) const override { return 2; }
    int EdgDegree(const EdgTopo& /*edge*/) const override { return 1; }
    int IhCount() const override { return 1; }

    // ---- surface slots

    // Null unless no flag is set (then a clone); edge collapse into a
    // triangle comes with the triangles.
    Elem* CloneDelEdg(Points<T>& table, const DynamicArray<bool>& delFlags,
                      MergePnts<T>* merge) const override;
    void RefreshNoPnt(Points<T>& table) override;
    // Corners 0, 3, 2, 1.
    void FlipNorm() override;
    // The last corner becomes the first.
    bool ShiftEdg(int n) override;
    // Of corners 0, 1 and 3.
    bool CalcSurfNorm(Vec3<T>& n) const override;
    // From corner 0 towards corner 1.
    bool CalcSurfRayI(BRay3<T>& ray) const override;
    bool IsPntInSurface(const Polygon2D<T>& /*poly2d*/, const Vec2<T>& /*p*/, T /*tol*/) const override {
        return false;
    }

    // Bilinear point: t along edge 0 (corner 0 to 1), s from corner 0
    // towards corner 3.
    void CalcPnt(Vec3<T>& out, T s, T t) const;
};

extern template class Quad<double>;
