#pragma once
// The flat surface: a region of a plane bounded by one outer loop and any
// number of holes, each loop a closed NurbsCurve over the element's point
// store; element kind 5 of the model. Every element query is answered by
// the loop curves: loop l is loopCurs[l], edge e of loop l is segment e of
// that curve and point p of an edge is control point p of the segment.
//
// Bodies by operation, all instantiated in FlatSurface.cpp:
// FlatSurfaceCore.h (constructors, copies, box, orientation, normal,
// equality, log), FlatSurfaceIO.h (the stored block), FlatSurfaceClone.h
// (clones, edge edits, per-loop edits, freezing), FlatSurfaceEdges.h (edge
// queries, walks, picks), FlatSurfaceSnap.cpp, FlatSurfaceDraw.h and
// FlatSurfaceRemapUv.cpp (the UV remap record). The loop, edge and point
// accessors are written inline below.

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/MemBlock.h"
#include "foundation/ObjectArray.h"
#include "foundation/Topo.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Surface.h"

// From this data version on, the flat-surface block stores its loop
// orientation.
inline constexpr double kFSurOrientVersion = 2018.4947;

template <class T>
class FlatSurface : public Surface<T> {
public:
    using Base = Surface<T>;
    using Elem = Element<T>;
    using Cur = BaseCurve<T>;
    using Loops = Container<Cur>;
    using typename Base::Ref;
    using typename Base::Seg;
    using Chain = Container<Seg>;
    using Base::CalcEdgTan;
    using Base::CalcEtpSeg;
    using Base::CloneDivDirtyPnt;
    using Base::EdgSeg;
    using Base::IterElemEdgPnt;
    using Base::NormalizeKnot;

    int32_t loopOrient = -1;  // e_CwAcw about the normal, -1 not set

private:
    // Slots for an outline and one hole inside the surface: no heap call
    // for the list of most surfaces.
    static constexpr int kLoopRoom = 2;
    Cur* m_loopRoom[kLoopRoom];

public:
    Loops loopCurs{m_loopRoom, kLoopRoom};  // owned; 0 the outer loop, then the holes

    // ---- construction (FlatSurfaceCore.h); every one leaves the box current
    // except the empty surface.

    // Empty: for Copy and Import.
    explicit FlatSurface(Points<T>* table = nullptr) : Base(table) {}
    // One closed NurbsCurve per segment list, the segments moved out of the
    // lists; the orientation is taken as given when the normal lies within 90
    // degrees of refNorm, inverted otherwise, and left unset without a normal.
    FlatSurface(Points<T>& table, st_GCorePolygon* host, Container<Chain>& loops, e_CwAcw orient,
                const Vec3<T>& refNorm);
    // One loop of the segments (moved out). With refNorm as above, except
    // that without a normal the given orientation stays; without refNorm
    // the given orientation.
    FlatSurface(Points<T>& table, st_GCorePolygon* host, Chain& segs, int orient, const Vec3<T>* refNorm);
    // Takes the curve as the only loop; the orientation from the geometry.
    FlatSurface(Points<T>& table, st_GCorePolygon* host, Cur* cur);
    // Takes the curve as the only loop with the given orientation.
    FlatSurface(Points<T>& table, st_GCorePolygon* host, Cur* cur, int orient);
    // The loops of a face of straight edges, outline first.
    FlatSurface(Points<T>& table, const LinearSurface<T>& face);
    FlatSurface(const FlatSurface&) = delete;
    FlatSurface& operator=(const FlatSurface&) = delete;
    ~FlatSurface() override = default;

    // loopOrient from the outer loop's control polygon in the surface frame;
    // unchanged without a normal.
    void AllocFSurOrient();
    // The orientation rule of the constructors with a reference normal;
    // false (nothing set) without a normal.
    bool AllocOrientRef(int orient, const Vec3<T>& refNorm);
    // The orientation value inverted: 0 becomes 1, anything else 0.
    static int InvOrient(int orient) { return orient == 0 ? 1 : 0; }

    // ---- copies (FlatSurfaceCore.h)

    Elem* Clone(Points<T>& table) const override;
    Elem* CloneCsToWorld(Points<T>& table, const CSys<T>& cs, e_CloneP mode) const override;
    // The element words and the box of other, then CopyFSur; meant for a
    // freshly made surface.
    void Copy(const Elem& other) override;
    // The orientation and a clone of every loop on this surface's store.
    void CopyFSur(const FlatSurface& other);

    // ---- stored form (FlatSurfaceIO.h)

    bool Import(MemBlockR& r, double version) override;
    // Final: a kind that wrote more would have to write it in
    // ExportWithKind too.
    bool Export(MemBlockW& w) const final;
    bool ExportWithKind(MemBlockW& w) const final;
    void PrefetchExport(int stage) const override;

    // ---- caches (FlatSurfaceCore.h)

    void RefreshBox() override;
    void RefreshBoxRecur() override;
    void ResetBBRecur() override;
    void RefreshOverlapP() override;

    // ---- identity and whole-surface queries (FlatSurfaceCore.h)

    int Type() const override { return e_ElemType_FlatSurface; }
    uint32_t Flag() const override { return f_Elem_FlatSurface; }
    uint32_t ElemSNapMask() const override { return f_Elem_FlatSurface; }
    int Orient() const override { return loopOrient; }
    bool IsOrient() const override { return loopOrient != -1; }
    bool IsEqual(const Elem& other) const override;
    bool CalcSurfNorm(Vec3<T>& n) const override;
    bool CalcSurfRayI(BRay3<T>& ray) const override;
    void FlipNorm() override;
    bool IsLinear() const override;
    void Log(const char* title, int index) const override;

    // ---- accessors of loops, edges and points (final)

    int IhCount() const override { return loopCurs.Count(); }
    int EdgCount(int loop) const override { return loopCurs[loop]->SegCount(); }
    const Cur& LoopCur(int loop) const { return *loopCurs[loop]; }
    Cur& LoopCurM(int loop) { return *loopCurs[loop]; }
    const Seg* SegAt(int loop, int edge) const { return loopCurs[loop]->Seg()[edge]; }
    Seg* SegAtM(int loop, int edge) { return loopCurs[loop]->SegM()[edge]; }
    int EdgPntCount(const EdgTopo& e) const override { return SegAt(e.loop, e.edge)->Count(); }
    int EdgPntTpCount(const EdgTopo& e) const override { return SegAt(e.loop, e.edge)->TpCount(); }
    int EdgDegree(const EdgTopo& e) const override { return SegAt(e.loop, e.edge)->Degree(); }
    const Seg* EdgSeg(const PntTopo& t) const override { return SegAt(t.loop, t.edge); }
    const Seg* EdgSeg(const EdgTopo& e) const override { return SegAt(e.loop, e.edge); }
    Seg* EdgSegM(const EdgTopo& e) override { return SegAtM(e.loop, e.edge); }
    int Pnt(const PntTopo& t) const override { return SegAt(t.loop, t.edge)->Pnt(t.pnt); }
    const Ref& PC(const PntTopo& t) const override { return SegAt(t.loop, t.edge)->PC(t.pnt); }
    Ref& PM(const PntTopo& t) override { return SegAtM(t.loop, t.edge)->PM(t.pnt); }
    Ref& ChangePM(const PntTopo& t) override { return loopCurs[t.loop]->ChangePM(t); }
    ShaPRef<T, const Ref> ShaPC(const PntTopo& t) const override { return LoopCur(t.loop).ShaPC(t); }
    ShaPRef<T, Ref> ShaPM(const PntTopo& t) override { return loopCurs[t.loop]->ShaPM(t); }

    // ---- UV remapping (FlatSurfaceRemapUv.cpp)

    // A new record of the loop points' UVs in each of mapCnt maps (caller
    // owns it; it does not follow later edits).
    ElemRemapUv<T>* CalcElemRemapUv(int mapCnt) const override;

    // ---- edges, iteration, picks, snapping, drawing (FlatSurfaceEdges.h)

    int CalcPRefCount() const override;
    void CalcIsoPnt(Vec3<T>& pos, const PntTopo& topo) const override;
    T CalcEdgIsoT(const PntTopo& topo) const override;
    Range<T> CalcEdgRangeT(const EdgTopo& edge) const override;
    Seg* CalcEtpSeg(const EdgTopo& edge) const override;
    Seg* CalcEtpSeg(const GeomPick<T>& pick) const override;
    Seg* CalcSEtpSeg(const SurfEtp& etp) const override;
    bool CalcEdgTan(BRay3<T>& ray, const EdgTopo& edge, e_TanPos where) const override;
    bool CalcEdgTan(BRay3<T>& ray, const SurfEtp& etp, T t) const override;
    bool CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& topo) const override;
    bool IsEdgClosed(const EdgTopo& edge) const override;
    bool IsEdgClosedLocked(const EdgTopo& edge) const override;
    bool IsEdgKnot(const EdgTopo& edge) const override;
    bool IsPtOverlap(const PntTopo& topo) const override;
    bool IsValidShaP() const override;
    // Every reference of every loop, without the walk.
    bool IsRefInTable(int nPnt, int nUv) const override;
    // Import refuses a loop with a point or UV run outside the table.
    bool IsImportInTable() const override { return this->points != nullptr; }
    bool CalcElemEdgErr(DynamicArray<bool>& flags) const override;

    bool IterElemP(PntTopo& topo) const override;
    bool IterElemShaP(PntTopo& topo) const override;
    bool IterTpEdgPnt(PntTopo& topo) const override;
    bool IterEdgPnt(PntTopo& topo) const override;
    bool IterEdgPntRev(PntTopo& topo) const override;
    bool IterElemEdgPnt(PntTopo& topo) const override;
    bool IterElemEdgPntRev(PntTopo& topo) const override;
    bool IterElemTpEdgPnt(PntTopo& topo) const override;
    bool IterElemLpEdgPnt(PntTopo& topo) const override;
    bool IterElemUV(PntTopo& topo) const override;
    bool IterElemEdgFwd(EdgTopo& edge) const override;
    bool IterElemEdgRev(EdgTopo& edge) const override;
    bool IterIhEdgFwd(EdgTopo& edge) const override;
    bool IterIhEdgRev(EdgTopo& edge) const override;

    GeomPick<T>* CalcElemPick(int elemIndex) const override;
    GeomPick<T>* CalcElemEdgPick(const EdgTopo& edge) const override;
    Interval CalcSnap(Container<GeomEventPick<T>>& picks, const Event<T>& event, f_SnapMask mask,
                      int elemIndex, double thresh) const override;
    bool IsPntInSurface(const Polygon2D<T>& poly2d, const Vec2<T>& p, T tol) const override;

    void Draw(Vpt<T>& vpt, e_Col col, const CSys<T>* cs) const override;
    void DrawIso(Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs) const override;
    void DrawCp(Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs) const override;
    void DrawEdg(Vpt<T>& vpt, const EdgTopo& edge, e_Col col, const char* label,
                 const CSys<T>* cs) const override;
    void DrawEdgCp(Vpt<T>& vpt, const EdgTopo& edge, e_BrushSize brush, e_Col col) const override;
    void DrawKnot(Vpt<T>& vpt, const KnotTopo& knot, e_KnotDraw mode, int mult, int size, e_Col col,
                  const CSys<T>* cs) const override;
    void DrawEdgKnots(Vpt<T>& vpt, const EdgTopo& edge, int size, e_Col col,
                      const CSys<T>* cs) const override;
    void DrawEdgKnotsVal(Vpt<T>& vpt, const EdgTopo& edge, int offset, e_Col col,
                         const CSys<T>* cs) const override;

    // ---- cloning, edits and freezing (FlatSurfaceClone.h); clones are owned
    // by the caller and leave this surface unchanged

    // Without the flagged edges (one flag per edge, loops in order); null
    // when the outer loop does not stay one closed loop. Holes that do not
    // stay closed are dropped.
    Elem* CloneDelEdg(Points<T>& table, const DynamicArray<bool>& delFlags,
                      MergePnts<T>* merge) const override;
    // Every edge k divided into divCounts[k] pieces. Edges shared with other
    // surfaces (shaEtp[k].edge the entry in shared, -1 none; shaEtp[k].orient
    // 1 when read reversed) are divided once: the first surface fills the
    // entry in the order a reader with flag 0 walks it, later ones copy it
    // when it has as many pieces as they ask for (else they divide their own).
    // An entry index outside shared counts as not shared.
    Container<Elem>* CloneDivDirtyPnt(Points<T>& table, NewPntCnt& counter, Container<Chain>& shared,
                                      const DynamicArray<SurfEtp>& shaEtp,
                                      const DynamicArray<int>& divCounts) const;
    // The surface slot: the same, an entry's group naming its list in
    // shared and reversed its reading.
    Container<Elem>* CloneDivDirtyPnt(Points<T>& table, NewPntCnt& counter, Container<Chain>& shared,
                                      const DynamicArray<ShaEtpI>& shaEtp,
                                      const DynamicArray<int>& divCounts) const override;
    // Removable points and knots dropped loop by loop; the removed knots are
    // appended to removed with their loop.
    FlatSurface* CloneMinimizeDirtyPnt(Points<T>& table, DynamicArray<f_RemPnt>& flags,
                                       DynamicArray<KnotTopo>& removed, double cornTol, double knotTol) const;
    // The face of the polyline loops on their own points: a triangle or a
    // quad for one loop of three or four edges, else a polygon island of the
    // loops in order (outline first); null for curved loops and for loops of
    // fewer than three edges.
    Elem* CloneToLSur() const;
    // Flat surfaces of straight loops become faces, in place.
    static void CloneReplaceToLSur(Container<Elem>& elems);
    // g (owned from now on) replaces the edge at (r.loop, r.edge), reversed
    // first when r reads the other way; false without g or for a record
    // naming no edge (g then stays the caller's).
    bool ReplaceEdg(Seg* g, const SurfEtp& r);
    // The outer loop's last segment moves to the front.
    bool ShiftEdg(int n) override;
    // Samples every loop into points for polygon output: per loop an
    // interval of points, per edge an interval (wrapping within the loop).
    void CalcFreezeLoop(DynamicArray<Interval>& loopIntr, DynamicArray<Interval>& edgIntr,
                        ObjectArray<PntPos<T>>& pnts, int n) const;

    bool EditEdg(const RemEdgTopo& remEdg) override;
    void ShrinkNullEdg() override;
    void FixShaP_leg() override;
    void AllocNewPntNoPnt(NewPntCnt& counter) override;
    void NormalizeKnot() override;
    void NormalizeKnot(const EdgTopo& edge) override;
    void RemapPntLegacy(Remap<T>& remap) override;
    void RefreshNoPnt(Points<T>& table) override;
};

// Appends reversed copies of src's segments, last first.
template <class T>
void CloneContToContRev(Container<BaseSeg<T>>& dst, const Container<BaseSeg<T>>& src) {
    dst.ReAllocMem(dst.Count() + src.Count());
    for (int i = src.Count() - 1; i >= 0; --i)
        if (const BaseSeg<T>* s = src[i]) {
            BaseSeg<T>* c = s->Clone();
            c->Reverse();
            dst.Add(c, src.Count());
        }
}

extern template class FlatSurface<double>;
