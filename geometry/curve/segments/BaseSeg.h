#pragma once
// The curve segment: one piece of a curve, a B-spline of degree p over its
// own knot vector, whose control points are references into the shared point
// table of a model (PRef.h). Three kinds implement it:
//   0 LineSegment     two PntPos references, the fixed knots {0, 0, 1, 1}
//   1 BSplineSegment  an array of PntPos references and its own BKnot
//   2 NurbsSegment    an array of PntPw4 references and its own BKnot
//
// Notation: n control points (Count), degree p, m = n + p + 1 knots;
// StartT = knot[p], EndT = knot[m - p - 1]. A closed (periodic) segment's last
// p references are the same points as its first p; TpCount = n - p of them
// are true points.
//
// Operations every kind must supply are pure; the others have the neutral
// body a kind that does not support them answers (nothing, false, null, -1).
//
// The factory, the converter and the reader (BaseSeg.cpp) build the spline
// kinds through BSplineSegment<T>() and NurbsSegment<T>(), and
// BSplineSegment<T> / NurbsSegment<T> (ObjectArray<PntPw4<T>> cps,
// BKnot<T> k, int id, f_SegFlag flags); a kind's Copy answers false for a
// source it cannot take, leaving itself unchanged.
//
// Positions are cached in the references so that evaluation never goes
// through the point table; RefreshP reloads them. The box is a cache: any
// change of control points is followed by RefreshBox.

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "foundation/ArrayHelpers.h"
#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/MemBlock.h"
#include "foundation/ObjBlock.h"
#include "foundation/ObjectArray.h"
#include "foundation/PAxis.h"
#include "foundation/SPointer.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "foundation/VecNear.h"
#include "geometry/base/Cut.h"
#include "geometry/base/IdT.h"
#include "geometry/base/PRef.h"
#include "geometry/base/Points.h"
#include "geometry/base/Remap.h"
#include "geometry/base/SegCutLeg.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/SegDivLegMode.h"
#include "view/DrawTypes.h"

// Segment kinds; any other value is no kind.
enum e_SegType : int32_t {
    e_SegType_Line = 0,
    e_SegType_BSpline = 1,
    e_SegType_Nurbs = 2,
};

// Flag word of a segment; its users set and test the bits, the kernel only
// carries them through copies, crops and conversions.
using f_SegFlag = uint32_t;

// Flag word per stored point, in arrays indexed by point index: 1 marks a
// joint a merge absorbed, 2 a point knot removal and merges must keep.
using f_RemPnt = uint32_t;

template <class T>
class BaseSeg2;
// Cached query shapes of a segment (geometry/curve/segments/SegTree.h,
// geometry/curve/segments/SegLength.h).
template <class T, class S>
class SegTree;
template <class T>
class LenArc;
template <class T>
struct EdgSpot;
// The viewport segments draw into (view/Vpt.h).
template <class T>
class Vpt;
template <class T>
class GeomPick;

template <class T>
class BaseSeg {
public:
    using Seg = BaseSeg<T>;
    using V3 = Vec3<T>;
    using CutT = Cut<T, Vec3<T>>;

    // Largest double: the "none" parameter and distance.
    static constexpr T kNone = std::numeric_limits<T>::max();

    // A cached shape: deleted through this base.
    struct QueryCacheItem {
        virtual ~QueryCacheItem() = default;
    };
    // Cached shapes published once built: concurrent readers that find none
    // each build one, the first published is kept and every reader sees it
    // complete. No lock: every segment carries the two pointers only. A copied
    // segment starts without them.
    struct QueryCache {
        QueryCache() = default;
        QueryCache(const QueryCache&) {}
        QueryCache& operator=(const QueryCache&) = delete;
        ~QueryCache() { Drop(); }
        // Most segments never build a shape: an empty slot is only looked at
        // (inline, at every refresh), the rest out of line.
        void Drop() {
            if (tree.load(std::memory_order_relaxed) || len.load(std::memory_order_relaxed)) [[unlikely]]
                DropHeld();
        }
        [[gnu::noinline]] void DropHeld() {
            if (tree.load(std::memory_order_relaxed))
                delete tree.exchange(nullptr, std::memory_order_acq_rel);
            if (len.load(std::memory_order_relaxed))
                delete len.exchange(nullptr, std::memory_order_acq_rel);
        }
        // made in slot unless a shape is there already (made is deleted then);
        // the shape the slot holds.
        static QueryCacheItem* Publish(std::atomic<QueryCacheItem*>& slot, QueryCacheItem* made) {
            QueryCacheItem* have = nullptr;
            if (slot.compare_exchange_strong(have, made, std::memory_order_acq_rel,
                                             std::memory_order_acquire))
                return made;
            delete made;
            return have;
        }
        std::atomic<QueryCacheItem*> tree{nullptr};
        std::atomic<QueryCacheItem*> len{nullptr};
    };

    // What a delete reads (the block, the fit parameters and the cached
    // shapes, below) sits next to the vtable pointer: freeing a model's
    // segments touches one stretch of each.
    uint8_t closed = 0;                        // periodic: the knot vector is not clamped at an end
    f_SegFlag flags = 0;                       // users' bits
    int32_t id = -1;                           // users' tag (chain position, pairing index); -1 none
    int32_t uniqId = -1;                       // serial number given when cached models are read
    ObjBlockLink blockLink;                    // the block a model reader made it in; empty for a plain new
    std::unique_ptr<DynamicArray<T>> interpT;  // parameters of an interpolation fit

private:
    mutable QueryCache queryCache;  // shapes built on first query (BaseSegQuery.inc)

public:
    Box3<T> box;        // box of the control points, valid while box.set
    Bubble3<T> bubble;  // cached sphere or view circle; axis -1 = none

    // Process-wide counter of unique ids; only used while models are read.
    static inline int32_t s_id = 0;

    BaseSeg() = default;
    explicit BaseSeg(f_SegFlag f) : flags(f) {}
    // Takes the users' flags and tag; everything else starts fresh and the
    // kind's copy fills the rest.
    BaseSeg(const BaseSeg& src) : flags(src.flags), id(src.id) {}
    BaseSeg& operator=(const BaseSeg&) = delete;
    virtual ~BaseSeg() = default;
    // Through the virtual destructor, then back to its block or the heap.
    static void operator delete(BaseSeg* p, std::destroying_delete_t) { ObjBlockDelete(p); }

    // Per-thread scratch buffers; the holder empties each before use.
    SMBUFF_SCOPE_SL(TBuff_GetScopeSL, DynamicArray<T>)
    SMBUFF_SCOPE_SL(KnotTBuff_GetScopeSL, BKnot<T>)
    SMBUFF_SCOPE_SL(PosBuff_GetScopeSL, DynamicArray<Vec3<T>>)
    SMBUFF_SCOPE_SL(IdTBuff_GetScopeSL, DynamicArray<IdT<T>>)

    // ==== allocation

    // Sizes the control-point array for n references.
    virtual void AllocP(int /*n*/) {}
    // Appends the references of an index range of src's control points.
    virtual void AllocPIntr(const Seg& /*src*/, const Interval& /*range*/) {}
    // The straight segment from a to b, references copied with identity.
    virtual void AllocLine(const PRef<T>& a, const PRef<T>& b) = 0;
    virtual void AllocLine(const PRef<T>& a, const PRef<T>& b, T t0, T t1) = 0;
    // The straight segment between two positions, references without points.
    virtual void AllocLine(const V3& a, const V3& b) = 0;
    // Every control point = p on knot vector k; false when the kind cannot.
    virtual bool AllocSingular(const PRef<T>& p, const BKnot<T>& k) = 0;
    // Arc from start to end tangent to the legs at corner (a line: start-end).
    virtual void AllocArcCorn(const V3& start, const V3& corner, const V3& end) = 0;
    // Default cubic knot vector for the present control points.
    virtual void AllocDefKnot(bool closed) = 0;

    // ==== clones (new objects owned by the caller)

    virtual Seg* CloneEmpty() const = 0;
    virtual Seg* Clone() const = 0;
    virtual Seg* CloneNoPnt() const = 0;
    virtual Seg* CloneSingular(const PRef<T>& p) const = 0;
    virtual Seg* CloneMove_leg(const V3& v, T s) const = 0;
    virtual Seg* CloneProjectNoPnt_leg(const CSys<T>& cs) const = 0;
    virtual Seg* CloneProjectNoPnt_leg(const V3& dir, const CSys<T>& cs) const = 0;
    virtual BaseSeg2<T>* CloneTo2D(const CSys<T>& cs, e_CloneP mode) const = 0;
    virtual Seg* CloneWorldToCs(const CSys<T>& cs, e_CloneP mode) const = 0;
    virtual Seg* CloneCsToWorld(const CSys<T>& cs, e_CloneP mode) const = 0;
    virtual Seg* CloneDegElevate(e_p p) const = 0;
    virtual Seg* CloneInsertKnot(const DynamicArray<T>& t) const = 0;
    virtual Seg* CloneRemoveKnots(const DynamicArray<int>& /*i*/) const { return nullptr; }
    // A copy with the knots removed that stay within tol, each recorded for
    // edge in out when both are given; a plain copy for a line.
    virtual Seg* CloneMinimizeKnot(double /*tol*/, DynamicArray<KnotTopo>* /*out*/,
                                   const EdgTopo* /*edge*/) const {
        return Clone();
    }
    // The piece between t0 and t1; s0, s1 when given name the shared points
    // the new ends take.
    virtual Seg* CloneCrop(T /*t0*/, T /*t1*/, const ShaPnt* /*s0*/, const ShaPnt* /*s1*/, T /*tol*/) const {
        return nullptr;
    }

    // ==== copy, refresh, points

    // Becomes a copy of src (CopySeg, then the kind's data); clearPnt detaches.
    // False when src cannot be taken; this segment is then left as it was.
    virtual bool Copy(const Seg& src, bool clearPnt) = 0;
    // Back to the empty state; flags and unique id stay.
    virtual void Reset() {
        DropQueryCache();
        closed = 0;
        id = -1;
        box.set = false;
        bubble = Bubble3<T>();
    }
    virtual void RefreshClosed() = 0;
    // Every reference without a point gets a new table point at its position.
    virtual void RefreshNoPnt(Points<T>& store) = 0;
    // Reloads the cached positions from the table by point index; references
    // without a point, or with one outside the table, keep their positions.
    virtual void RefreshP(const Points<T>& store) = 0;
    virtual void RefreshP(const Points<T>& store, int i) = 0;
    virtual void RefreshBox() = 0;
    virtual void RefreshBoxFit_leg() = 0;
    // After a read: the UV runs checked against store's entries, positions
    // reloaded from it (RefreshP), then box and closed flag refreshed; false,
    // with nothing reloaded, for a run outside the entries. Without a store
    // only box and flag. Kinds answer it in one call per segment.
    virtual bool ReadRefresh(const Points<T>* store) {
        if (store) {
            for (int k = 0; k < Count(); ++k)
                if (!store->IsUvRunIn(PC(k).uv))
                    return false;
            RefreshP(*store);
        }
        RefreshBox();
        RefreshClosed();
        return true;
    }
    // Every reference names a point below nPnt, or none (-1) unless
    // pntNeeded, and a UV run inside nUv entries.
    virtual bool IsRefInTable(int nPnt, int nUv, bool pntNeeded) const {
        const int lo = pntNeeded ? 0 : -1;
        for (int k = 0; k < Count(); ++k) {
            const PRef<T>& r = PC(k);
            if (r.pnt < lo || r.pnt >= nPnt || !points_detail::RunInside(r.uv, nUv))
                return false;
        }
        return true;
    }
    // Legacy: moves every point index into r's target table through its
    // old-to-new table.
    virtual void RemapPLegacy(Remap<T>& /*r*/) {}
    // Detaches from the table: index and state -1, positions kept.
    virtual void ClearPnt() = 0;
    virtual void ChangeWeight(int i, T w) = 0;

    // ==== knot edits

    virtual bool SetKnot(const BKnot<T>& /*k*/) { return false; }
    virtual void NormalizeKnot() {}
    virtual void ClampEnds() {}
    virtual bool UnclampLockedEdds() { return false; }
    virtual void InsertKnot(const DynamicArray<T>& /*t*/) {}
    virtual void RemoveKnots(const DynamicArray<int>& /*i*/) {}
    virtual void Reverse() = 0;
    virtual void ShiftClosed(int /*k*/) {}
    virtual void UnifySeg(const Seg& /*other*/, e_p /*p*/) {}
    virtual int DragFootPntWght(const V3& /*target*/, T /*t*/, e_PAxis /*axis*/) { return -1; }

    // ==== moves between world and the local (I, J, K) coordinates of cs, in
    // place (SegTransf.h): point references, weights, knots, flags and tags
    // kept, box rebuilt, cached shapes dropped. Pointers to the segment stay
    // valid, unlike with the Clone*Cs* copies.

    // flatten sets every local z to 0.
    virtual Seg& TransfWorldToIjk(const CSys<T>& cs, bool flatten);
    virtual Seg& TransfIjkToWorld(const CSys<T>& cs);

    // ==== legacy planar transforms (x and y; z kept)

    virtual void Move2D_leg(const Vec2<T>& v) = 0;
    virtual void Scale2D_leg(const Vec2<T>& s) = 0;
    virtual void RotateAcw2D_leg(T a) = 0;

    // ==== evaluation

    virtual void CalcPnt(V3& p, T t) const = 0;
    // The points at ta and tb, the same bits as two CalcPnt calls (spline
    // kinds run two parameters of one span side by side).
    virtual void CalcPnt2(V3& pa, T ta, V3& pb, T tb) const {
        CalcPnt(pa, ta);
        CalcPnt(pb, tb);
    }
    virtual void CalcCp(V3& p, int i) const = 0;
    virtual void CalcPw(Vec4<T>& pw, int i) const = 0;
    // Unit tangent; the zero vector where the derivative vanishes.
    virtual void CalcTan(V3& d, T t) const = 0;
    virtual void CalcTan(BRay3<T>& r, T t) const = 0;
    // The tangent ray at t read forwards, or backwards: the parameter
    // mirrored in the range and the direction turned.
    void CalcTanDir(BRay3<T>& r, T t, bool forwards) const {
        if (forwards) {
            CalcTan(r, t);
            return;
        }
        CalcTan(r, EndT() - (t - StartT()));
        r.d = -r.d;
    }
    virtual void CalcVel(BRay3<T>& r, T t) const = 0;
    virtual void CalcAcc(BRay3<T>& r, T t) const = 0;
    // Point, first and second derivative.
    virtual void CalcDer3(StaticArray<V3, 3>& /*d*/, T /*t*/) const {}
    // Entries 1 and 2 scaled to unit length (zero stays zero).
    virtual void CalcDer3Norm(StaticArray<V3, 3>& d, T t) const {
        CalcDer3(d, t);
        d[1].Normalize();
        d[2].Normalize();
    }
    // Point and first to third derivative.
    virtual void CalcDer4(StaticArray<V3, 4>& /*d*/, T /*t*/) const {}
    virtual void CalcDer4Norm(StaticArray<V3, 4>& d, T t) const {
        CalcDer4(d, t);
        d[1].Normalize();
        d[2].Normalize();
        d[3].Normalize();
    }
    virtual void CalcKnot(BKnot<T>& k) const = 0;
    virtual T CalcRemoveKnotThresh(unsigned i) const = 0;

    // ==== legacy offsets in the I-J plane of cs (x-y without cs); side 1
    // offsets to the left of the direction of travel, 0 to the right. Kinds
    // without them answer nothing: no velocity, never valid, no runs.

    // Becomes src offset by d at src's control-point parameters (iso is not
    // read); in cs's local coordinates when cs is given.
    virtual void AllocOffsetIsoSegCsLeg(DynamicArray<T>& /*iso*/, T /*d*/, e_CwAcw /*side*/,
                                        const Seg& /*src*/, const CSys<T>* /*cs*/) {}
    // Velocity of the offset curve at t; answers its length.
    virtual T CalcOPntVelocityLeg(Vec2<T>& v, T /*t*/, T /*d*/, e_CwAcw /*side*/,
                                  const CSys<T>* /*cs*/) const {
        v = Vec2<T>();
        return T(0);
    }
    // The offset runs the same way as the segment at t.
    virtual bool CalcOParamValidLeg(T /*t*/, T /*d*/, e_CwAcw /*side*/, const CSys<T>* /*cs*/) const {
        return false;
    }
    // One flag per parameter; true when all are valid.
    virtual bool CalcOSubSegValidLeg(DynamicArray<bool>& /*valid*/, const DynamicArray<T>& /*ts*/, T /*d*/,
                                     e_CwAcw /*side*/, const CSys<T>* /*cs*/) const {
        return false;
    }
    // Appends one parameter array per run of valid parameters.
    virtual void CalcValidOSubIntrLeg(Container<DynamicArray<T>>& /*out*/, const DynamicArray<T>& /*ts*/,
                                      const DynamicArray<bool>& /*valid*/, T /*d*/, e_CwAcw /*side*/,
                                      const CSys<T>* /*cs*/) const {}

    // ==== projections and cuts (tol is the distance bound; the second
    // number is the spline searches' value tolerance)

    virtual bool IteratePnt(CutT& c, const V3& p, T tol, T valTol) const = 0;
    // Where the segment meets a plane (origin, normal).
    virtual bool IteratePlane(CutT& c, const BRay3<T>& plane, T tol, T valTol) const = 0;
    // Nearest approach to a ray, within a range of ray parameters (a range
    // whose low end lies above its high end is no range).
    virtual bool IterateRay(CutT& c, const BRay3<T>& ray, const Range<T>& r, T tol, T spare) const = 0;
    // The same seen along the z axis (x and y only).
    virtual bool IterateRay2d(CutT& c, const BRay3<T>& ray, const Range<T>& r, T tol, T spare) const = 0;
    // Tangent and perpendicular feet from a point p, one search per iso
    // span (SegQuery.h): the array form appends what it finds and answers
    // whether the array holds any cut; the range forms fill c on [t0, t1].
    // A view 0 to 5 measures in that view's two coordinates.
    virtual bool IterateTan(DynamicArray<CutT>& out, const V3& p, e_PAxis axis) const;
    virtual bool IterateTanPntAxis(CutT& c, const V3& p, e_PAxis axis, T t0, T t1) const;
    virtual bool IteratePerp(DynamicArray<CutT>& out, const V3& p, e_PAxis axis) const;
    virtual bool IteratePerpPnt(CutT& c, const V3& p, T t0, T t1) const;
    virtual bool IteratePerpPntAxis(CutT& c, const V3& p, e_PAxis axis, T t0, T t1) const;

    // ==== lengths

    virtual T CalcLength() const = 0;
    virtual T CalcLength(T t) const = 0;
    virtual T CalcLengthT(T s) const = 0;
    virtual T CalcIsoLength() const = 0;

    // ==== hash and tests

    virtual void WangSumF32_Pw(uint32_t& hash) const = 0;
    virtual bool IsNaN() const = 0;
    virtual bool IsLocked() const = 0;
    virtual bool IsLocked(T tol) const = 0;
    virtual bool IsLSEG() const { return false; }
    virtual bool IsBSEG() const { return false; }
    virtual bool IsNSEG() const { return false; }
    virtual bool IsArc(T tol) const = 0;
    virtual bool IsSingularP(T tol) const = 0;
    // The base compares kind and closed flag; kinds add their points.
    virtual bool IsEqual(const Seg& o) const { return SegType() == o.SegType() && closed == o.closed; }
    virtual bool IsLength() const = 0;

    // ==== binary form (the kind is written before it by the owner)

    // Sets point indices and UV intervals, every state -1; false when the
    // block ends early or the record is not sound.
    virtual bool Import(MemBlockR& r, double version) = 0;
    virtual bool Export(MemBlockW& w) const = 0;
    virtual void Log(const char* label, int) const = 0;

    // ==== access

    virtual e_SegType SegType() const = 0;
    virtual int Count() const = 0;
    virtual int TpCount() const { return closed ? Count() - Degree() : Count(); }
    virtual int IsoSpanCount() const {
        const int m = Knot().Count(), p = Degree();
        return closed ? m - (2 * p + 1) : m - p - 2;
    }
    virtual int LoopCount(bool keepLast) const {
        if (closed)
            return Count() - Degree();
        return keepLast ? Count() : Count() - 1;
    }
    virtual int Pnt(int i) const = 0;
    virtual const PRef<T>& PC(int i) const = 0;
    virtual PRef<T>& PM(int i) = 0;
    virtual T Weight(int i) const = 0;
    virtual const Interval& DUvC(int i) const = 0;
    virtual const BKnot<T>& Knot() const = 0;
    // Null for a line.
    virtual BKnot<T>* KnotM() = 0;
    virtual int Degree() const = 0;
    virtual T StartT() const = 0;
    virtual T MidT() const = 0;
    virtual T EndT() const = 0;

    // ==== the stored form as a curve writes it

    // The kind word (SegType) and then Export's bytes; the kinds pack the
    // word with their fixed part into one record.
    virtual bool ExportWithKind(MemBlockW& w) const {
        const int32_t kind = SegType();
        return w.WriteNextRaw(&kind, sizeof(kind)) && Export(w);
    }
    // Asks the memory for the arrays Export reads beside the segment object
    // (which must have arrived: the call reads it). Nothing is changed.
    virtual void PrefetchExport() const {}
    // What Export reads of a segment object lies in its first bytes (every
    // kind's size is held to it).
    static constexpr size_t kExportObjectBytes = 256;

    // ==== non-virtual members

    // Closed flag, flags, tag, unique id, and the box when src's is set.
    void CopySeg(const Seg& src) {
        DropQueryCache();
        closed = src.closed;
        flags = src.flags;
        id = src.id;
        uniqId = src.uniqId;
        if (src.box.set)
            box = src.box;
    }

    // Takes a serial number from the process-wide counter.
    void ReAllocUniqId() { uniqId = s_id++; }

    // t limited to the range: clamped for a line, the knot vector's rule
    // (wrapping when closed) for splines.
    T CalcValidT(T t) const {
        if (IsLSEG())
            return t < StartT() ? StartT() : (t > EndT() ? EndT() : t);
        return Knot().CalcValidT(t, closed != 0);
    }

    // Moves control point i to p with the setter of its state; no box upkeep.
    void ChangeCp(int i, const V3& p) {
        PM(i).ChangeCpByState(p);
        DropQueryCache();
    }

    // out gets Count entries with each reference's identity and position.
    void ExportPntP(ObjectArray<PntPos<T>>& out) const;
    void ExportPw(ObjectArray<PntPw4<T>>& out) const;
    // Appends the control positions: Count, or for a closed segment TpCount
    // + 1 (the first repeated), one less with skipLast. Returns the index of
    // the first one appended.
    int ExportChainCp(VectorArray<V3, T>& out, bool skipLast) const;
    // Every joint of a chain once.
    static void ExportChainCp(VectorArray<V3, T>& out, const Container<Seg>& chain, bool closed);

    // The pair of references of true point i: (i, i + TpCount) for i < p of
    // a closed segment, (i mod TpCount, i) for i >= TpCount; else (i, none).
    Pair<const PRef<T>*, const PRef<T>*> TpSPC(int i) const;
    Pair<PRef<T>*, PRef<T>*> TpSPM(int i);

    // Every reference with a point: state 0 (changed).
    void DirtyPnt();
    // Every reference with a point and state -1: state 0.
    void DirtyNonRemapPnt();
    // Numbers the true references without a point from the counter.
    void AllocNewPntNoPnt(NewPntCnt& cnt);
    // Renumbers unchanged old points through an old-to-new map.
    void AllocNewPntPnt(NewPntCnt& cnt, DynamicArray<int>& map);
    // The overlapping references of a closed segment copy the first ones.
    void RefreshOverlapP();
    // Makes the joint of a and b shared (the earlier point wins unless it has
    // none); a == b locks a closed segment to itself. True when something
    // changed (always for a closed segment locked to itself).
    static bool Lock(Seg& a, Seg& b);
    // The last p references of a closed segment take its first p.
    void LockClosed();
    // True when a's last and b's first name one table point.
    static bool IsLock(const Seg& a, const Seg& b);

    // Chains: the single-segment operation on every segment with its joints
    // shared (and for a closed chain the last back to the first).
    static void RefreshNoPntCur(Points<T>& store, Container<Seg>& chain, bool closed);
    static void AllocNewPntNoPntCur(NewPntCnt& cnt, Container<Seg>& chain, bool closed);
    static void AllocNewPntPntCur(NewPntCnt& cnt, DynamicArray<int>& map, Container<Seg>& chain, bool closed);
    // The chain without its empty slots, in order; the slots freed at the
    // end nulled.
    static void ShrinkNullChain(Container<Seg>& chain) {
        int k = 0;
        for (int i = 0; i < chain.count; ++i)
            if (chain.items[i])
                chain.items[k++] = chain.items[i];
        for (int i = k; i < chain.count; ++i)
            chain.items[i] = nullptr;
        chain.count = k;
    }

    // A new empty segment of a kind; null for any other value.
    static Seg* CreateEmptySeg(e_SegType kind);
    // The blocks a model reader makes segments in, one per kind, and the
    // calling thread's current ones (null outside a read: plain new). A
    // reader sets them through an ObjBlockScope.
    using ReadBlocks = ObjBlockMaker<3>;
    static ReadBlocks*& ThreadReadBlocks() {
        thread_local ReadBlocks* s_blocks = nullptr;
        return s_blocks;
    }
    // CreateEmptySeg, in the thread's read blocks when a read set them;
    // at most bound segments, this one included, are still to come in the read.
    static Seg* CreateReadSeg(e_SegType kind, long long bound);
    // A new segment of the given kind equal to src, reversed for dir != 0;
    // null for an unknown kind or a source the kind cannot take.
    static Seg* CloneSegType(const Seg& src, e_SegType kind, e_FwdRev dir);

    // ==== operation families, each declared in its own file and defined in
    // the matching Seg*.h (instantiated in BaseSeg.cpp)
#include "geometry/curve/segments/BaseSegEval.inc"
#include "geometry/curve/segments/BaseSegQuery.inc"
#include "geometry/curve/segments/BaseSegJoin.inc"
#include "geometry/curve/segments/BaseSegCrop.inc"
#include "geometry/curve/segments/BaseSegDraw.inc"
};

// A new spline segment from weighted references: null below two points, a
// B-spline segment for two points or all weights exactly 1, else rational.
template <class T>
BaseSeg<T>* CreateSegFnc(const ObjectArray<PntPw4<T>>& cps, const BKnot<T>& knot, int id, f_SegFlag flags);

// b has a's control points in the same (Fwd) or reverse (Rev) order within
// tol: two-point segments by position (strictly below tol), others by
// homogeneous point (no component more than tol apart).
template <class T>
bool IsSegEqualPwFwd(const BaseSeg<T>& a, const BaseSeg<T>& b, T tol);
template <class T>
bool IsSegEqualPwRev(const BaseSeg<T>& a, const BaseSeg<T>& b, T tol);

// Same count and pairwise equal items; two empty arrays are equal.
template <class T>
bool IsEqualArray(const ObjectArray<PntPw4<T>>& a, const ObjectArray<PntPw4<T>>& b) {
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i)
        if (!a[i].IsEqual(b[i]))
            return false;
    return true;
}
template <class T>
bool IsEqualArray(const Container<BaseSeg<T>>& a, const Container<BaseSeg<T>>& b) {
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i)
        if (!a[i]->IsEqual(*b[i]))
            return false;
    return true;
}

// Reads a segment record: the int32 kind, then the kind's body; the
// positions come from store. Null (nothing left behind) for an unknown kind,
// a short or unsound body, or point indices outside the store.
template <class T>
BaseSeg<T>* ImportSegFnc(MemBlockR& r, double version, const Points<T>& store);
// Writes the int32 kind and the body.
template <class T>
bool ExportSegFnc(MemBlockW& w, const BaseSeg<T>& seg);

// ---------------------------------------------------------------------------
// Definitions of the shared members.

template <class T>
void BaseSeg<T>::ExportPntP(ObjectArray<PntPos<T>>& out) const {
    const int n = Count();
    out.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        out[i].CopyId(PC(i));
        CalcCp(out[i].pos, i);
    }
}

template <class T>
void BaseSeg<T>::ExportPw(ObjectArray<PntPw4<T>>& out) const {
    const int n = Count();
    out.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        out[i].CopyId(PC(i));
        CalcPw(out[i].pw, i);
    }
}

template <class T>
int BaseSeg<T>::ExportChainCp(VectorArray<V3, T>& out, bool skipLast) const {
    const int first = out.Count();
    int n = closed ? TpCount() + 1 : Count();
    if (skipLast)
        --n;
    const int tp = closed ? TpCount() : Count();
    for (int i = 0; i < n; ++i) {
        V3 p;
        CalcCp(p, tp > 0 ? i % tp : i);
        out.Add(p, n);
    }
    return first;
}

template <class T>
void BaseSeg<T>::ExportChainCp(VectorArray<V3, T>& out, const Container<Seg>& chain, bool closedChain) {
    const int k = chain.Count();
    int sum = 0;
    for (int j = 0; j < k; ++j)
        sum += chain[j]->TpCount();
    out.ReAllocMem(out.Count() + sum);
    if (k == 1) {
        chain[0]->ExportChainCp(out, false);
        return;
    }
    for (int j = 0; j < k; ++j)
        chain[j]->ExportChainCp(out, j + 1 < k ? true : closedChain);
}

template <class T>
Pair<const PRef<T>*, const PRef<T>*> BaseSeg<T>::TpSPC(int i) const {
    const int tp = TpCount(), p = Degree();
    if (closed && tp > 0) {
        if (i < p && i + tp < Count())
            return {&PC(i), &PC(i + tp)};
        if (i >= tp)
            return {&PC(i % tp), &PC(i)};
    }
    return {&PC(i), nullptr};
}

template <class T>
Pair<PRef<T>*, PRef<T>*> BaseSeg<T>::TpSPM(int i) {
    const int tp = TpCount(), p = Degree();
    if (closed && tp > 0) {
        if (i < p && i + tp < Count())
            return {&PM(i), &PM(i + tp)};
        if (i >= tp)
            return {&PM(i % tp), &PM(i)};
    }
    return {&PM(i), nullptr};
}

template <class T>
void BaseSeg<T>::DirtyPnt() {
    for (int i = 0; i < Count(); ++i) {
        PRef<T>& r = PM(i);
        if (r.pnt != -1)
            r.state = 0;
    }
}

template <class T>
void BaseSeg<T>::DirtyNonRemapPnt() {
    for (int i = 0; i < Count(); ++i) {
        PRef<T>& r = PM(i);
        if (r.pnt != -1 && r.state == -1)
            r.state = 0;
    }
}

template <class T>
void BaseSeg<T>::RefreshOverlapP() {
    if (!closed)
        return;
    const int tp = TpCount(), p = Degree();
    for (int j = 0; j < p && tp + j < Count(); ++j)
        PM(tp + j).Copy(PC(j));
}

template <class T>
void BaseSeg<T>::AllocNewPntNoPnt(NewPntCnt& cnt) {
    const int tp = TpCount();
    for (int i = 0; i < tp; ++i)
        cnt.TakeFor(PM(i));
    if (Degree() > 0)
        RefreshOverlapP();
}

template <class T>
void BaseSeg<T>::AllocNewPntPnt(NewPntCnt& cnt, DynamicArray<int>& map) {
    const int tp = TpCount();
    for (int i = 0; i < tp; ++i) {
        PRef<T>& r = PM(i);
        const int k = r.pnt;
        // An index the map does not cover is left alone.
        if (k < 0 || r.state != -1 || k >= map.Count())
            continue;
        if (map[k] == -1)
            map[k] = cnt.Take();
        r.pnt = map[k];
        if (r.pnt >= 0)
            r.state = 3;
    }
    if (Degree() > 0)
        RefreshOverlapP();
}

template <class T>
void BaseSeg<T>::LockClosed() {
    const int n = Count(), p = Degree();
    if (p <= 0 || n <= p)
        return;
    for (int j = 0; j < p; ++j)
        PM(n - p + j).Copy(PC(j));
}

template <class T>
bool BaseSeg<T>::Lock(Seg& a, Seg& b) {
    if (&a == &b && a.closed) {
        a.LockClosed();
        return true;
    }
    if (a.Count() < 1 || b.Count() < 1)
        return false;
    PRef<T>& P = a.PM(a.Count() - 1);
    PRef<T>& Q = b.PM(0);
    if (P.pnt < 0) {
        if (Q.pnt < 0)
            return false;
        P.Weld(Q);
        return true;
    }
    if (P.pnt == Q.pnt && P.state == Q.state)
        return false;
    Q.Weld(P);
    return true;
}

template <class T>
bool BaseSeg<T>::IsLock(const Seg& a, const Seg& b) {
    if (a.Count() < 1 || b.Count() < 1)
        return false;
    const PRef<T>& P = a.PC(a.Count() - 1);
    const PRef<T>& Q = b.PC(0);
    return P.pnt >= 0 && P.pnt == Q.pnt && P.state == Q.state;
}

namespace baseseg_detail {

// The single-segment numbering over a chain with its joints locked.
template <class T, class F>
void ChainLocked(Container<BaseSeg<T>>& chain, bool closed, F&& one) {
    const int k = chain.Count();
    if (k == 0)
        return;
    if (k == 1) {
        BaseSeg<T>& s = *chain[0];
        one(s);
        if (closed && !s.closed)
            BaseSeg<T>::Lock(s, s);
        return;
    }
    for (int j = 0; j < k; ++j) {
        BaseSeg<T>& s = *chain[j];
        if (j > 0 || closed)
            BaseSeg<T>::Lock(*chain[(j - 1 + k) % k], s);
        if (closed || j + 1 < k)
            BaseSeg<T>::Lock(s, *chain[(j + 1) % k]);
        one(s);
    }
}

}  // namespace baseseg_detail

template <class T>
void BaseSeg<T>::RefreshNoPntCur(Points<T>& store, Container<Seg>& chain, bool closedChain) {
    baseseg_detail::ChainLocked<T>(chain, closedChain, [&](Seg& s) { s.RefreshNoPnt(store); });
}

template <class T>
void BaseSeg<T>::AllocNewPntNoPntCur(NewPntCnt& cnt, Container<Seg>& chain, bool closedChain) {
    baseseg_detail::ChainLocked<T>(chain, closedChain, [&](Seg& s) { s.AllocNewPntNoPnt(cnt); });
}

template <class T>
void BaseSeg<T>::AllocNewPntPntCur(NewPntCnt& cnt, DynamicArray<int>& map, Container<Seg>& chain,
                                   bool closedChain) {
    const int k = chain.Count();
    for (int j = 0; j < k; ++j)
        chain[j]->AllocNewPntPnt(cnt, map);
    if (k == 1 && closedChain && !chain[0]->closed)
        Lock(*chain[0], *chain[0]);
}

namespace baseseg_detail {

template <class T>
bool PwFwdRev(const BaseSeg<T>& a, const BaseSeg<T>& b, T tol, bool rev) {
    const int n = a.Count();
    if (n != b.Count())
        return false;
    if (n == 2) {
        Vec3<T> a0, a1, b0, b1;
        a.CalcCp(a0, 0);
        a.CalcCp(a1, 1);
        b.CalcCp(b0, rev ? 1 : 0);
        b.CalcCp(b1, rev ? 0 : 1);
        return IsNearEach(a0, b0, tol) && IsNearEach(a1, b1, tol);
    }
    for (int i = 0; i < n; ++i) {
        Vec4<T> p, q;
        a.CalcPw(p, i);
        b.CalcPw(q, rev ? n - 1 - i : i);
        if (std::abs(p.x - q.x) > tol || std::abs(p.y - q.y) > tol || std::abs(p.z - q.z) > tol ||
            std::abs(p.w - q.w) > tol)
            return false;
    }
    return true;
}

}  // namespace baseseg_detail

template <class T>
bool IsSegEqualPwFwd(const BaseSeg<T>& a, const BaseSeg<T>& b, T tol) {
    return baseseg_detail::PwFwdRev(a, b, tol, false);
}
template <class T>
bool IsSegEqualPwRev(const BaseSeg<T>& a, const BaseSeg<T>& b, T tol) {
    return baseseg_detail::PwFwdRev(a, b, tol, true);
}

template <class T>
bool ExportSegFnc(MemBlockW& w, const BaseSeg<T>& seg) {
    return seg.ExportWithKind(w);
}

// Built once in BaseSeg.cpp with every operation family.
extern template class BaseSeg<double>;
extern template class BaseSeg<float>;
