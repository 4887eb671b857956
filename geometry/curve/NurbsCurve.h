#pragma once
// Curve elements of the NURBS model: an ordered chain of segments (lines,
// B-splines and rational segments in any mix) whose consecutive segments
// share their joint point in the model's point table; a closed curve also
// shares the joint from its last segment back to its first.
//
// BaseCurve implements most of the element interface on top of the chain
// accessors SegCount, Seg and SegM; NurbsCurve owns the chain. The bodies
// live by concern in CurveCore.h (construction, closing, boxes, queries, the
// stored form), CurveTopo.h (point and edge access, walks, picks),
// CurveClone.h (clones and whole-curve edits), CurveChain.h (chain
// utilities: validity, locking, ids, equality), CurveSnap.h (snap
// candidates) and CurveDraw.h (drawing and line export); NurbsCurve.cpp
// instantiates them.

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/MemBlock.h"
#include "foundation/PAxis.h"
#include "foundation/Topo.h"
#include "foundation/Vec.h"
#include "geometry/base/PRef.h"
#include "geometry/base/Points.h"
#include "geometry/base/RemEdgTopo.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/Element.h"
#include "view/DrawTypes.h"
#include "view/GeomPick.h"
#include "view/SnapMask.h"

// Directions of an offset along a curve: bit 1 forward (growing
// parameter), bit 2 reverse.
enum f_FwdRev : uint32_t {
    f_FwdRev_None = 0,
    f_FwdRev_Fwd = 1,
    f_FwdRev_Rev = 2,
    f_FwdRev_Both = 3,
};

// A control point of a chain: segment (edge) and point index within it.
struct PntEdgI {
    int32_t edge = -1;
    int32_t pnt = -1;
};

template <class T>
class BaseCurve : public Element<T> {
public:
    using Base = Element<T>;
    using SegT = BaseSeg<T>;
    using Chain = Container<SegT>;
    using Ref = PRef<T>;
    using V3 = Vec3<T>;
    using Base::CalcEdgTan;
    using Base::CalcEtpSeg;
    using Base::EdgSeg;
    using Base::IterElemEdgPnt;
    using Base::NormalizeKnot;

    uint8_t closed = 0;  // 1 when the chain is closed

    explicit BaseCurve(Points<T>* table = nullptr) : Base(table) {}
    BaseCurve(const BaseCurve&) = default;
    BaseCurve& operator=(const BaseCurve&) = default;

    // ---- identity

    int Type() const override { return e_ElemType_Curve; }
    uint32_t Flag() const override { return f_Elem_Curve; }
    uint32_t ElemSNapMask() const override { return f_SnapMask_Cur; }
    int Orient() const override { return -1; }
    bool IsOrient() const override { return false; }
    bool IsIhClosedLocked() const override { return closed != 0; }
    int IhCount() const override { return 1; }

    // ---- caches and edits (CurveCore.h)

    void ResetBBRecur() override;
    void RefreshClosed() override;
    void RefreshOverlapP() override;
    void RefreshBox() override;
    void RefreshBoxRecur() override;
    void RefreshBubble(e_PAxis axis) override;
    void RemapPntLegacy(Remap<T>& remap) override;
    void FixShaP_leg() override;
    bool EditEdg(const RemEdgTopo& remEdg) override;
    void ShrinkNullEdg() override;
    void TransfWorldToIjk(const CSys<T>& cs) override;
    void TransfIjkToWorld(const CSys<T>& cs) override;
    void NormalizeKnot() override;
    void NormalizeKnot(const EdgTopo& edge) override;

    // ---- queries (CurveCore.h)

    int CalcPRefCount() const override;
    void CalcIsoPnt(Vec3<T>& pos, const PntTopo& topo) const override;
    SegT* CalcSEtpSeg(const SurfEtp& etp) const override;
    T CalcEdgIsoT(const PntTopo& topo) const override;
    Range<T> CalcEdgRangeT(const EdgTopo& edge) const override;
    bool CalcEdgTan(BRay3<T>& ray, const SurfEtp& etp, T t) const override;
    bool CalcEdgTan(BRay3<T>& ray, const EdgTopo& edge, e_TanPos where) const override;
    bool CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& topo) const override;
    bool CalcEdgMidPerpIn(BRay3<T>& ray, const EdgTopo& edge) const override;
    void CalcCenter(Vec3<T>& pos) const override;
    bool IsEdgClosed(const EdgTopo& edge) const override;
    bool IsEdgClosedLocked(const EdgTopo& edge) const override;
    bool IsEdgKnot(const EdgTopo& edge) const override;
    bool IsEqual(const Element<T>& other) const override;
    bool IsValid() const override;
    bool IsValidShaP() const override;
    // Every reference of every segment, twins included, without the walk.
    bool IsRefInTable(int nPnt, int nUv) const override;
    // The last read checked every reference against the table it was made
    // on: a line curve's read does, as its records come.
    bool IsImportInTable() const override { return this->points && m_readRefs != 0; }
    // After a read the table check answered: every reference names a point
    // of it (or none, unless pntNeeded) and a UV run inside its entries.
    bool IsReadInTable(bool pntNeeded) const { return m_readRefs == 2 || (!pntNeeded && m_readRefs == 1); }
    bool Import(MemBlockR& r, double version) override;
    // Final: a kind that wrote more would have to write it in
    // ExportWithKind too.
    bool Export(MemBlockW& w) const final;
    bool ExportWithKind(MemBlockW& w) const final;
    // Stage 0 the chain's first pointers, 1 those segments, 2 their arrays.
    void PrefetchExport(int stage) const override;
    void Log(const char* prefix, int index) const override;
    int EdgPntCount(const EdgTopo& edge) const override;
    int EdgDegree(const EdgTopo& edge) const override;

    // The tangent ray at the end of the last segment, pointing back into the curve.
    void CalcEnd_InnerRay(BRay3<T>& ray) const;
    // The position is the last point of the last segment.
    bool IsLastPnt(const PntTopo& pt) const;
    // The loop's points (each once, in IterElemLpEdgPnt order) in the plane:
    // x and y, or the coordinates along cs's I and J.
    void CalcLoopCp2dBuff(DynamicArray<Vec2<T>>& out, const CSys<T>* cs) const;
    // Anticlockwise orientation of that polygon.
    uint8_t CalcLoopCp2dOrient(const CSys<T>* cs) const;
    bool IsSingleLine() const;
    bool IsSingleCurve() const;
    bool IsNaN() const;
    // The last reference of the last segment.
    const Ref& LastP() const;
    Ref& LastPM();
    // Folds every segment into a display hash.
    void WangSumF32_Pw(uint32_t& hash) const;

    // ---- point and edge access, walks and picks (CurveTopo.h)

    Ref& ChangePM(const PntTopo& topo) override;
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
    SegT* CalcEtpSeg(const EdgTopo& edge) const override;
    SegT* CalcEtpSeg(const GeomPick<T>& pick) const override;
    GeomPick<T>* CalcElemPick(int elemIndex) const override;
    GeomPick<T>* CalcElemEdgPick(const EdgTopo& edge) const override;
    bool IsPtOverlap(const PntTopo& topo) const override;
    int Pnt(const PntTopo& topo) const override;
    const Ref& PC(const PntTopo& topo) const override;
    Ref& PM(const PntTopo& topo) override;
    ShaPRef<T, const Ref> ShaPC(const PntTopo& topo) const override;
    ShaPRef<T, Ref> ShaPM(const PntTopo& topo) override;
    int EdgCount(int loop) const override;
    int EdgPntTpCount(const EdgTopo& edge) const override;
    const SegT* EdgSeg(const PntTopo& topo) const override;
    const SegT* EdgSeg(const EdgTopo& edge) const override;
    SegT* EdgSegM(const EdgTopo& edge) override;

    // ---- snapping (CurveSnap.h)

    Interval CalcSnap(Container<GeomEventPick<T>>& picks, const Event<T>& event, f_SnapMask mask,
                      int elemIndex, double thresh) const override;
    void CalcSnapRect(Container<GeomEventPick<T>>& picks, const Event<T>& event, f_SnapMask mask,
                      int elemIndex) const override;
    void CalcSnapLasso(Container<GeomEventPick<T>>& picks, const Event<T>& event, f_SnapMask mask,
                       int elemIndex) const override;

    // ---- drawing (CurveDraw.h)

    void Draw(Vpt<T>& vpt, e_Col col, const CSys<T>* cs) const override;
    void DrawDots(Vpt<T>& vpt, int spacing, e_DashDot dash, e_Col col) const override;
    void DrawIso(Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs) const override;
    void DrawCp(Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs) const override;
    void DrawCpDots(Vpt<T>& vpt, e_BrushSize brush, int spacing, e_Col col, const CSys<T>* cs) const override;
    void DrawEdg(Vpt<T>& vpt, const EdgTopo& edge, e_Col col, const char* label,
                 const CSys<T>* cs) const override;
    void DrawEdgDots(Vpt<T>& vpt, const EdgTopo& edge, int spacing, e_DashDot dash, e_Col col,
                     const CSys<T>* cs) const override;
    void DrawEdgCp(Vpt<T>& vpt, const EdgTopo& edge, e_BrushSize brush, e_Col col) const override;
    void DrawKnot(Vpt<T>& vpt, const KnotTopo& knot, e_KnotDraw mode, int mult, int size, e_Col col,
                  const CSys<T>* cs) const override;
    void DrawEdgKnots(Vpt<T>& vpt, const EdgTopo& edge, int size, e_Col col,
                      const CSys<T>* cs) const override;
    void DrawEdgKnotsVal(Vpt<T>& vpt, const EdgTopo& edge, int offset, e_Col col,
                         const CSys<T>* cs) const override;
    void OpenGL_ExportLinesAdjacFast(DynamicArray<Vec3<float>>& points, DynamicArray<uint32_t>& indices,
                                     int div) const override;
    void OpenGL_CalcPosIncidSumCnt(int& pos, int& incid, int div) const override;

    // ---- the chain and the slots the curve adds

    virtual int SegCount() const = 0;
    virtual const Chain& Seg() const = 0;
    virtual Chain& SegM() = 0;
    // Appends a segment (ownership passes), growing the box by its box;
    // returns its index.
    virtual int MoveSegBB(SegT* seg, int growth) = 0;
    // Reverses the chain order and every segment.
    virtual BaseCurve* Reverse() = 0;
    virtual void FlipNorm() { Reverse(); }
    // Arc length: the sum of the segments' lengths (missing segments add nothing).
    T CalcLength() const;
    // The point at arc length s from the curve's start (held to the curve:
    // the start below 0, the end past the length); cum, when given, holds the
    // length before each segment and the whole length last (count + 1
    // entries). False, pos left, for a curve without segments or with an
    // empty slot.
    bool CalcLengthPnt(Vec3<T>& pos, T s, const DynamicArray<T>* cum = nullptr) const;
    // The earlier (edge, point) standing on the same point as point pnt of
    // edge: the previous segment's end for a segment's start; with wrap also
    // a closed segment's first points for its repeated ones and the first
    // point for a closed (or locked) chain's last. False when none.
    virtual bool CalcPrevShaPnt(PntEdgI& out, int edge, int pnt, bool wrap) const;
    virtual bool CalcClosedLocked() const;
    virtual void CalcPnt(Vec3<T>& pos, int edge, T t) const;
    virtual bool CalcSurfNorm(Vec3<T>& n) const;
    virtual bool CalcCSys(CSys<T>& cs) const;

    // ---- chain utilities (CurveChain.h)

    // At least one segment and none of fewer than two control points.
    bool IsValidCount_leg() const;
    // The first segment's start and the last segment's end become one point
    // (BaseSeg::Lock of the last and the first); closed when that was done.
    bool LockCurve();
    // Deletes the degenerate segments (IsSingularPntFnc), keeping the order;
    // true when any went.
    bool DelSingularSegLeg();
    // Segment j gets the id first + j.
    void SetSegId123(int first);
    // Index of the first segment with the id, -1 when none.
    int FindSegI(int id) const;
    // The same segments within tol, in order or all reversed.
    bool IsCurveEqual(const BaseCurve& other, T tol) const;
    // Tight segment boxes and their union; without segments the empty
    // extremes, marked set.
    void RefreshBoxFit_leg();

    // Segment i of the chain, or null.
    const SegT* SegAt(int i) const { return i >= 0 && i < SegCount() ? Seg()[i] : nullptr; }
    SegT* SegAtM(int i) { return i >= 0 && i < SegCount() ? SegM()[i] : nullptr; }
    // One drag step of control point cp of segment seg: its table point
    // moves as Pnt::Drag says (in an axis view only the view's two
    // coordinates) and the segment takes it again. False, nothing changed,
    // for a control point the curve lacks or a point that does not move (one
    // moved already in this drag).
    bool DragCP(Points<T>& pts, int seg, int cp, const Vec3<T>& target, e_PAxis view) {
        SegT* s = SegAtM(seg);
        if (!s || cp < 0 || cp >= s->Count() || !pts.IsPnt(s->Pnt(cp)))
            return false;
        if (!pts[s->Pnt(cp)].Drag(target, view))
            return false;
        s->RefreshP(pts, cp);
        return true;
    }
    // Every segment of two control points; true without segments.
    bool IsPolyLine() const {
        for (int i = 0; i < SegCount(); ++i)
            if (Seg()[i] && Seg()[i]->Count() != 2)
                return false;
        return true;
    }

private:
    // What the last read found of its references in the table: 0 not
    // looked at (a kind other than lines, no table, or one outside it), 1
    // each names a point or none, 2 each a point.
    uint8_t m_readRefs = 0;
};

template <class T>
class NurbsCurve : public BaseCurve<T> {
public:
    using Base = BaseCurve<T>;
    using Base::closed;
    using typename Base::Chain;
    using typename Base::Ref;
    using typename Base::SegT;
    using typename Base::V3;

    // ---- construction (CurveCore.h); none numbers points

    explicit NurbsCurve(Points<T>* table = nullptr) : Base(table) {}
    // One segment (ownership passes); the closed flag as given.
    NurbsCurve(Points<T>& table, SegT* seg, bool closedFlag);
    // Moves every segment of chain in (its slots emptied), then RefreshClosed.
    NurbsCurve(Points<T>& table, Chain& chain);
    // The same with the closed flag as given.
    NurbsCurve(Points<T>& table, Chain& chain, bool closedFlag);
    NurbsCurve(Points<T>& table, const DynamicArray<int>& idx, bool closedFlag);
    NurbsCurve(const NurbsCurve&) = delete;
    NurbsCurve& operator=(const NurbsCurve&) = delete;
    ~NurbsCurve() override = default;

    // Lines from point i to i + 1 (and back to the first when closed).
    void AllocPolyLine(const DynamicArray<int>& idx, bool closedFlag);
    void AllocPolyLine(const DynamicArray<V3>& pos, bool closedFlag);
    // One interpolating cubic through the positions.
    void AllocInterp(const DynamicArray<V3>& pos, bool closedFlag, bool endTangents);
    // New curves, owned by the caller; null where nothing can be built.
    static NurbsCurve* CreateLine(Points<T>& table, const DynamicArray<V3>& pos, bool closedFlag);
    static NurbsCurve* CreateSpl(Points<T>& table, const DynamicArray<V3>& pos, bool closedFlag,
                                 bool endTangents);
    static NurbsCurve* CreateCurve(Points<T>& table, const DynamicArray<V3>& pos,
                                   const DynamicArray<T>* weights, e_p degree, bool closedFlag);
    // The source as a chain of lines, level divisions per iso interval; null
    // when nothing is left or a sample is not finite.
    static NurbsCurve* CreateFreezeCur(Points<T>& table, NewPntCnt* cnt, const BaseCurve<T>& src, int level);
    // Appends a closing line; false when closed already, empty, or one
    // segment of exactly two control points.
    bool CloseCurve();
    // Appends a line from point a to point b; returns its index.
    int AddLineSeg(int a, int b, int growth);
    // Moves every segment of chain in, sets the closed flag, refreshes the box.
    void MoveSegsBB(Chain& chain, bool closedFlag);
    // Appends clones of every segment of src (the box is not recomputed).
    void CopyNCur(const BaseCurve<T>& src);

    int SegCount() const override { return m_chain.Count(); }
    const Chain& Seg() const override { return m_chain; }
    Chain& SegM() override { return m_chain; }
    int MoveSegBB(SegT* seg, int growth) override;
    NurbsCurve* Reverse() override;
    void Copy(const Element<T>& other) override;

    // ---- clones and whole-curve edits (CurveClone.h); clones are owned by
    // the caller and never change this curve

    Element<T>* Clone(Points<T>& table) const override;
    Element<T>* CloneDelPnt(Points<T>& table, const DynamicArray<bool>& delFlags) const override;
    // Pieces split at flagged points (a new container owned by the caller,
    // null when empty); the detached ends' point indices go to pairs.
    Container<NurbsCurve>* CloneExplPntCur(Points<T>& table, DynamicArray<int>& pairs,
                                           const DynamicArray<bool>& flags) const;
    // The element slot: the first piece alone when there is exactly one, else null.
    Element<T>* CloneExplPnt(Points<T>& table, DynamicArray<int>& pairs,
                             const DynamicArray<bool>& flags) const override;
    Element<T>* CloneCsToWorld(Points<T>& table, const CSys<T>& cs, e_CloneP mode) const override;
    NurbsCurve* CloneNoPnt(Points<T>& table) const;
    // The curve without the flagged segments, as curves of the runs that
    // still meet (same point, or one merged point when merge is given); a
    // closed curve's run across its seam is one curve. Null when nothing is
    // left. Flags past del's end keep their segment.
    Container<BaseCurve<T>>* CloneDelEdg(Points<T>& table, const DynamicArray<bool>& del,
                                         const MergePnts<T>* merge) const;
    // A copy with knots removed within knotTol (segments whose moving points
    // are not fixed; removals reported in removed) and smooth corners below
    // cornTol merged; points not remapped are marked changed. Null when the
    // edits left nothing.
    NurbsCurve* CloneMinimizeDirtyPnt(Points<T>& table, DynamicArray<f_RemPnt>& fixed,
                                      DynamicArray<KnotTopo>& removed, double cornTol, double knotTol) const;
    virtual NurbsCurve* CloneDivDirtyPnt(Points<T>& table, NewPntCnt& cnt, const DynamicArray<unsigned>& divs,
                                         double x) const;
    virtual NurbsCurve* CloneOffsetDirtyPnt(Points<T>& table, NewPntCnt& cnt, const DynamicArray<int>& sel,
                                            double d, f_FwdRev dir, bool extend) const;
    void AllocNewPntNoPnt(NewPntCnt& cnt) override;
    // Numbers a chain of curves: consecutive curves (and for a closed chain
    // the last and the first) share their junction point.
    static void AllocNewPntNoPnt(NewPntCnt& cnt, Container<BaseCurve<T>>& curves, bool closedChain);
    bool MultiplyLeg(int n);
    void MirrorX(T c);
    void MirrorY(T c);
    void Flatten(e_PAxis axis, T h);
    void TransfTo2Pnt(const V3& a, const V3& b, const V3& kT, const V3& kS);
    bool MergeCurPnts(const NurbsCurve& other, T tol);
    // Control points of this curve within dist of each other (per
    // coordinate) share one point: inside each segment, then every later
    // segment onto every earlier one whose box overlaps within dist. Boxes
    // and the closed flag are refreshed when anything merged (CurveMergeSelf.h).
    bool MergeCurPnts(T dist);
    // The tangent ray at the end of the last segment, pointing out of the
    // curve; left as it was without segments (CurveEndTan.h).
    void CalcEndTan(BRay3<T>& ray) const;
    // The box, in cs's I and J, of the points dividing every knot span of
    // every segment into 4; left as it was without segments. Built with the
    // NURBS model (geometry/curve/CurveBox2DFit.h).
    void Box2DFit(Box2<T>& box, const CSys<T>& cs) const;
    void PntAddLegacy(int n);
    void ExportPnt(DynamicArray<int>& out) const;
    int CalculateMaxPntCount() const;

private:
    // Slots for a short chain inside the curve (most outlines): no heap
    // call for its list.
    static constexpr int kChainRoom = 4;
    SegT* m_room[kChainRoom];
    Chain m_chain{m_room, kChainRoom};
};

extern template class BaseCurve<double>;
extern template class NurbsCurve<double>;
extern template class BaseCurve<float>;
extern template class NurbsCurve<float>;
