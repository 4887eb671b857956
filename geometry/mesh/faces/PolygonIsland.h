#pragma once
// A planar face of any number of corners and holes: loop 0 is the outline,
// loops 1, 2 ... the holes, their corners kept loop after loop in one array
// (a loop's first corner is the sum of the counts before it). Edge e of a
// loop runs from its corner e to corner (e + 1) mod count; the point
// (edge, pnt) of a topology record is the loop's corner (edge + pnt) mod
// count. The orientation is -1 until set. Bodies in PolygonIsland.cpp.

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/base/PRef.h"
#include "geometry/base/SurFoot.h"
#include "geometry/mesh/Surface.h"

// Islands carry their orientation from this data version on.
inline constexpr double kIslandOrientVersion = 2018.4947;

template <class T>
class PolygonIsland : public LinearSurface<T> {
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

    int orient = -1;
    DynamicArray<Interval> loops;  // (first corner, corner count) per loop
    ObjectArray<PntPos<T>> corners;

    explicit PolygonIsland(Points<T>* table = nullptr) : Base(table) {}
    // One loop per inner container, corners copied from its references in
    // order; the box refreshed.
    PolygonIsland(Points<T>& table, st_GCorePolygon* host, const Container<Container<PRef<T>>>& src,
                  int orientation);
    // One loop per curve, one corner per segment from the segment's first
    // control-point reference (null curves and segments give none); the box
    // refreshed.
    PolygonIsland(Points<T>& table, st_GCorePolygon* host, const Container<BaseCurve<T>>& src,
                  int orientation);
    // One loop of the five corners in order, no host polygon; the
    // orientation that of the outline's 2-D picture (-1 when there is none).
    PolygonIsland(Points<T>& table, const PntPos<T>& a, const PntPos<T>& b, const PntPos<T>& c,
                  const PntPos<T>& d, const PntPos<T>& e);
    PolygonIsland(const PolygonIsland& o);
    PolygonIsland& operator=(const PolygonIsland&) = delete;

    // Orientation, loops and corners of another island.
    void CopyPol(const PolygonIsland& o);
    // Appends quads and triangles covering a one-loop island of more than
    // three corners, on its own corner references (convex pieces of at most
    // four corners); false for islands with holes, without a plane, or when
    // nothing was made. PolygonIslandQuad.cpp.
    bool CalcQuad(Points<T>& table, Container<Elem>& out, T tol) const;
    // Appends every corner's point index, all loops in order.
    void ExportPnt(DynamicArray<int>& out) const;
    // Flat index of a loop's corner k (taken modulo the count); -1 for a
    // loop the island does not have or one without corners.
    int CornerIndex(int loop, long long k) const;

    // Fills the calling thread's 2-D point buffer (Surface::Pnt2dBuffC) in
    // the face's plane: type 0, one entry per table point, set at every
    // corner's point; 1, the outline's corners in order; 2, one entry per
    // table point, set at the listed points; 3, the listed points in order.
    // The plane comes from the list's corner normal when a list is given,
    // else from CalcSurfNorm. Entries not set are zero. False when there is
    // no plane, the type needs a list or table it lacks, or nothing is set.
    bool AllocPnt2dBuff(int type, const DynamicArray<int>* list = nullptr) const;
    // Buffer entries at a corner's point: of loop and corner, of hole and
    // corner (loop hole + 1), of an outline corner. The origin when the
    // buffer does not hold the point.
    Vec2<T> IhPos2d(int loop, int corner) const;
    Vec2<T> HolePos2d(int hole, int corner) const { return IhPos2d(hole + 1, corner); }
    Vec2<T> IslandPos2d(int corner) const { return IhPos2d(0, corner); }

    // The island of any straight-edged face src whose edge k (flat index) is
    // divided into divCounts[k] equal pieces: the new corners lie on the
    // edge without points; an edge whose shaEtp[k].group names a list of
    // cuts shares them with its neighbour (the first face stores the pieces,
    // both weld to them, so they take the counter's numbers). Missing counts
    // and entries read as undivided and unshared. Owned by the caller.
    // PolygonIslandDiv.cpp.
    static PolygonIsland* CloneDivEdg(Points<T>& table, NewPntCnt& counter, Container<Container<Seg>>& cuts,
                                      const DynamicArray<ShaEtpI>& shaEtp, const Elem& src,
                                      const DynamicArray<int>& divCounts);

    // ---- element slots

    void AllocNewPntNoPnt(NewPntCnt& counter) override;
    Elem* Clone(Points<T>& table) const override;
    Elem* CloneCsToWorld(Points<T>& table, const CSys<T>& cs, e_CloneP mode) const override;
    void Copy(const Elem& other) override;
    void RefreshBox() override;
    void RemapPntLegacy(Remap<T>& remap) override;
    bool IterElemP(PntTopo& topo) const override;
    bool IterElemLpEdgPnt(PntTopo& topo) const override { return IterElemP(topo); }
    bool IterTpEdgPnt(PntTopo& topo) const override { return IterEdgPnt(topo); }
    bool IterEdgPnt(PntTopo& topo) const override;
    bool IterEdgPntRev(PntTopo& topo) const override;
    bool IterElemEdgPnt(PntTopo& topo) const override;
    bool IterElemEdgPntRev(PntTopo& topo) const override;
    bool IterElemTpEdgPnt(PntTopo& topo) const override { return IterElemEdgPnt(topo); }
    bool IterElemUV(PntTopo& topo) const override { return IterElemLpEdgPnt(topo); }
    bool IterElemEdgFwd(EdgTopo& edge) const override;
    bool IterElemEdgRev(EdgTopo& edge) const override;
    bool IterIhEdgFwd(EdgTopo& edge) const override;
    bool IterIhEdgRev(EdgTopo& edge) const override;
    int CalcPRefCount() const override { return corners.Count(); }
    void CalcIsoPnt(Vec3<T>& pos, const PntTopo& topo) const override;
    // Line segments between the edge's corner references; null for an edge
    // the island does not have.
    Seg* CalcEtpSeg(const EdgTopo& edge) const override;
    Seg* CalcSEtpSeg(const SurfEtp& etp) const override;
    Seg* CalcEtpSeg(const GeomPick<T>& pick) const override;
    T CalcEdgIsoT(const PntTopo& topo) const override { return topo.pnt == 0 ? T(0) : T(1); }
    Range<T> CalcEdgRangeT(const EdgTopo& /*edge*/) const override { return Range<T>(0, 1); }
    bool CalcEdgTan(BRay3<T>& ray, const EdgTopo& edge, e_TanPos where) const override;
    bool CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& topo) const override;
    // Flags (flat index) the edges between two corners of one point and
    // state; then every loop left with at most two unflagged edges whole.
    // flags is sized to the corners at the first flag; true when it is set.
    // PolygonIslandDelEdg.cpp.
    bool CalcElemEdgErr(DynamicArray<bool>& flags) const override;
    ElemRemapUv<T>* CalcElemRemapUv(int map) const override;
    // Corners (0x10000), else edges (0x800), else the face (0x40) when the
    // cursor lies in an odd number of the loops' pictures.
    Interval CalcSnap(Container<GeomEventPick<T>>& picks, const Event<T>& event, f_SnapMask mask,
                      int elemIndex, double thresh) const override;
    GeomPick<T>* CalcElemPick(int elemIndex) const override;
    GeomPick<T>* CalcElemEdgPick(const EdgTopo& edge) const override;
    bool IsOrient() const override { return orient != -1; }
    bool IsEdgClosed(const EdgTopo& /*edge*/) const override { return false; }
    bool IsEdgClosedLocked(const EdgTopo& /*edge*/) const override { return false; }
    // Same kind, material, loops and corners (PntPos::IsEqual).
    bool IsEqual(const Elem& other) const override;
    // The header, the orientation (from 2018.4947 on), the loops, then per
    // corner int32 point, UV first, UV count. Reading fails on any short
    // field, on loops that do not tile the corners and on points or UV runs
    // the table does not hold; a failed read leaves the island as it was.
    bool Import(MemBlockR& r, double version) override;
    bool Export(MemBlockW& w) const override;
    void Draw(Vpt<T>& vpt, e_Col col, const CSys<T>* cs) const override;
    void DrawEdg(Vpt<T>& vpt, const EdgTopo& edge, e_Col col, const char* label,
                 const CSys<T>* cs) const override;
    int Type() const override { return e_ElemType_PolygonIsland; }
    uint32_t Flag() const override { return f_Elem_PolygonIsland; }
    uint32_t ElemSNapMask() const override { return 64; }
    int Orient() const override { return orient; }
    int Pnt(const PntTopo& topo) const override { return PC(topo).pnt; }
    // Corner (edge + pnt) mod count of the record's loop; a loop the island
    // does not have gives a blank reference.
    const Ref& PC(const PntTopo& topo) const override;
    Ref& PM(const PntTopo& topo) override;
    int EdgCount(int loop) const override {
        return loop >= 0 && loop < loops.Count() ? loops[loop].count : 0;
    }
    int EdgPntCount(const EdgTopo& /*edge*/) const override { return 2; }
    int EdgPntTpCount(const EdgTopo& /*edge*/) const override { return 2; }
    int EdgDegree(const EdgTopo& /*edge*/) const override { return 1; }
    int IhCount() const override { return loops.Count(); }

    // ---- surface slots

    // Without the flagged edges (flat index): a collapsed edge loses its end
    // corner, a real one both; loops left with fewer than three corners
    // go. Turned to this island's normal, else to its own; null when the
    // outline goes or neither has one. A clone when nothing is flagged.
    // PolygonIslandDelEdg.cpp.
    Elem* CloneDelEdg(Points<T>& table, const DynamicArray<bool>& delFlags,
                      MergePnts<T>* merge) const override;
    // CloneDivEdg of this island, alone in a new container, with its element
    // index. PolygonIslandDiv.cpp.
    Container<Elem>* CloneDivDirtyPnt(Points<T>& table, NewPntCnt& counter, Container<Container<Seg>>& cuts,
                                      const DynamicArray<ShaEtpI>& shaEtp,
                                      const DynamicArray<int>& divCounts) const override;
    void RefreshNoPnt(Points<T>& table) override;
    // The outline after its first corner and every hole whole reversed; the
    // orientation field is kept.
    void FlipNorm() override;
    // The loop's last corner becomes its first.
    bool ShiftEdg(int loop) override;
    // Of the outline's first, second and last corners, angle tolerance 0.001.
    bool CalcSurfNorm(Vec3<T>& n) const override;
    bool CalcSurfRayI(BRay3<T>& ray) const override;
    bool IterateRay(SurFoot<T>& /*foot*/, const BRay3<T>& /*ray*/, T /*tol*/) const override { return false; }
    // poly2d holds the corners in flat order: inside the outline and outside
    // every hole (on an edge counts as neither).
    bool IsPntInSurface(const Polygon2D<T>& poly2d, const Vec2<T>& p, T tol) const override;

private:
    // Import's reading; the header words may be written when it fails.
    bool ImportRead(MemBlockR& r, double version);
    static PntPos<T>& Blank();
    // Loops tile the corners: each starts where the one before ended.
    static bool IsTiling(const DynamicArray<Interval>& loops, int cornerCount);
};

extern template class PolygonIsland<double>;
