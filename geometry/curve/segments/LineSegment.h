#pragma once
// The straight segment, kind 0: two PntPos references A (t = 0) and B
// (t = 1); the point at t is A + t (B - A) for any t. Every slot is answered
// in closed form; knot operations go through a B-spline copy.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "geometry/base/SegCutLeg.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/IterSeg.h"
#include "geometry/curve/segments/PlanarSeg.h"

template <class T>
class LineSegment : public BaseSeg<T> {
public:
    using Seg = BaseSeg<T>;
    using V3 = Vec3<T>;
    using CutT = Cut<T, Vec3<T>>;
    // The tangent at a named position (BaseSegEval.inc) beside the slots.
    using Seg::CalcTan;

    PntPos<T> a;  // control point 0
    PntPos<T> b;  // control point 1

    LineSegment() = default;
    LineSegment(const PRef<T>& pa, const PRef<T>& pb) { AllocLine(pa, pb); }
    // Flags and tag come from src.
    LineSegment(const PRef<T>& pa, const PRef<T>& pb, const Seg& src) : Seg(src) { AllocLine(pa, pb); }
    LineSegment(const PRef<T>& pa, const PRef<T>& pb, f_SegFlag f) : Seg(f) { AllocLine(pa, pb); }
    LineSegment(const V3& pa, const V3& pb) { AllocLine(pa, pb); }
    LineSegment(const V3& pa, const V3& pb, int segId) {
        AllocLine(pa, pb);
        this->id = segId;
    }
    LineSegment(const Points<T>& store, int i, int j) { AllocLine(store, i, j); }
    // What Copy(src, false) takes over the base's copy, named directly (a
    // fresh segment has no cached shape to drop).
    LineSegment(const LineSegment& src) : Seg(src), a(src.a), b(src.b) {
        this->closed = src.closed;
        this->uniqId = src.uniqId;
        if (src.box.set)
            this->box = src.box;
    }
    LineSegment& operator=(const LineSegment&) = delete;

    // The knot vector of every line, {0, 0, 1, 1} of degree 1.
    static const BKnot<T>& LineKnot() { return LineKnotFnc<T>(); }

    // A and B on table points i and j, state -1, no UV entries. An index
    // outside the table gives a reference without a point at the origin.
    void AllocLine(const Points<T>& store, int i, int j) {
        AllocFromStore(a, store, i);
        AllocFromStore(b, store, j);
        RefreshBox();
    }

    // ==== allocation

    void AllocLine(const PRef<T>& pa, const PRef<T>& pb) override {
        a.Copy(pa);
        b.Copy(pb);
        RefreshBox();
    }
    void AllocLine(const PRef<T>& pa, const PRef<T>& pb, T, T) override { AllocLine(pa, pb); }
    void AllocLine(const V3& pa, const V3& pb) override {
        a.AllocCp(pa);
        b.AllocCp(pb);
        RefreshBox();
    }
    bool AllocSingular(const PRef<T>&, const BKnot<T>&) override { return false; }
    void AllocArcCorn(const V3& start, const V3&, const V3& end) override { AllocLine(start, end); }
    void AllocDefKnot(bool) override {}

    // ==== clones

    Seg* CloneEmpty() const override { return new LineSegment; }
    Seg* Clone() const override {
        auto* s = new LineSegment;
        s->Copy(*this, false);
        return s;
    }
    Seg* CloneNoPnt() const override {
        auto* s = new LineSegment;
        s->Copy(*this, true);
        return s;
    }
    Seg* CloneSingular(const PRef<T>& p) const override { return new LineSegment(p, p, *this); }
    Seg* CloneMove_leg(const V3& v, T s) const override {
        return new LineSegment(a.pos + v * s, b.pos + v * s);
    }
    Seg* CloneProjectNoPnt_leg(const CSys<T>& cs) const override {
        auto proj = [&cs](const V3& p) {
            const T kk = cs.K.Dot(cs.K);
            return kk > 0 ? p - cs.K * ((p - cs.O).Dot(cs.K) / kk) : p;
        };
        return new LineSegment(proj(a.pos), proj(b.pos));
    }
    Seg* CloneProjectNoPnt_leg(const V3& dir, const CSys<T>& cs) const override {
        V3 pa = a.pos, pb = b.pos;
        cs.IntersectEventCSys(pa, BRay3<T>(a.pos, dir));
        cs.IntersectEventCSys(pb, BRay3<T>(b.pos, dir));
        return new LineSegment(pa, pb);
    }
    BaseSeg2<T>* CloneTo2D(const CSys<T>& cs, e_CloneP mode) const override {
        return new LineSegment2D<T>(a, b, cs, mode);
    }
    Seg* CloneWorldToCs(const CSys<T>& cs, e_CloneP mode) const override {
        V3 pa, pb;
        cs.CalcPntWorldToIjk(pa, a.pos);
        cs.CalcPntWorldToIjk(pb, b.pos);
        return CloneConverted(pa, pb, mode);
    }
    Seg* CloneCsToWorld(const CSys<T>& cs, e_CloneP mode) const override {
        V3 pa, pb;
        cs.CalcPntIjkToWorld(pa, a.pos);
        cs.CalcPntIjkToWorld(pb, b.pos);
        return CloneConverted(pa, pb, mode);
    }
    // A line raised in degree or given knots comes back as a B-spline.
    Seg* CloneDegElevate(e_p p) const override {
        Seg* s = Seg::CloneSegType(*this, e_SegType_BSpline, e_FwdRev(0));
        if (!s)
            return nullptr;
        Seg* r = s->CloneDegElevate(p);
        delete s;
        return r;
    }
    Seg* CloneInsertKnot(const DynamicArray<T>& t) const override {
        Seg* s = Seg::CloneSegType(*this, e_SegType_BSpline, e_FwdRev(0));
        if (!s)
            return nullptr;
        Seg* r = s->CloneInsertKnot(t);
        delete s;
        return r;
    }
    // The piece between t0 and t1 (limited to [0, 1]), without points; an
    // end takes the shared point given for it, or A or B whole when it lies
    // exactly on them. Null when t0 > t1.
    Seg* CloneCrop(T t0, T t1, const ShaPnt* s0, const ShaPnt* s1, T) const override {
        if (t0 > t1)
            return nullptr;
        const T u0 = t0 < T(0) ? T(0) : t0, u1 = t1 > T(1) ? T(1) : t1;
        V3 p0, p1;
        CalcPnt(p0, u0);
        CalcPnt(p1, u1);
        auto* s = new LineSegment(p0, p1);
        s->flags = this->flags;
        s->id = this->id;
        if (s0) {
            s->a.state = s0->kind;
            s->a.pnt = s0->index;
        } else if (u0 == T(0)) {
            s->a.Copy(a);
        }
        if (s1) {
            s->b.state = s1->kind;
            s->b.pnt = s1->index;
        } else if (u1 == T(1)) {
            s->b.Copy(b);
        }
        return s;
    }

    // ==== copy, refresh, points

    // Takes a line whole; from a spline it takes a straight two-point
    // segment of degree 1 (its two ends, rational ones by position). Any
    // other source is refused and this line stays as it was.
    bool Copy(const Seg& src, bool clearPnt) override {
        if (!src.IsLSEG() && !(src.Count() == 2 && src.Degree() == 1 && !src.closed))
            return false;
        if (&src != this) {
            this->CopySeg(src);
            a.Copy(src.PC(0));
            b.Copy(src.PC(1));
            if (!src.IsLSEG()) {
                this->closed = 0;
                RefreshBox();
            }
        }
        if (clearPnt)
            ClearPnt();
        return true;
    }
    void Reset() override {
        Seg::Reset();
        a.ResetId();
        b.ResetId();
    }
    void RefreshClosed() override {}
    void RefreshNoPnt(Points<T>& store) override {
        store.RefreshNoPnt(a, 2);
        store.RefreshNoPnt(b, 1);
    }
    void RefreshP(const Points<T>& store) override {
        LineSegment::RefreshP(store, 0);
        LineSegment::RefreshP(store, 1);
    }
    // A reference without a point, or naming none of the table, keeps its
    // position.
    void RefreshP(const Points<T>& store, int i) override {
        PntPos<T>& r = i == 0 ? a : b;
        if (r.pnt >= 0 && r.pnt < store.Count()) {
            r.pos = store.Pos(r.pnt);
            this->DropQueryCache();
        }
    }
    // Points changed: the cached chord tree goes too.
    void RefreshBox() override {
        this->DropQueryCache();
        this->box.Set2Pnt(a.pos, b.pos);
    }
    void RemapPLegacy(Remap<T>& r) override {
        r.RemapP_Leg(a, 2);
        r.RemapP_Leg(b, 2);
    }
    void RefreshBoxFit_leg() override { RefreshBox(); }
    // The steps named directly: no dispatch per step (a line has no closed
    // flag to refresh).
    bool ReadRefresh(const Points<T>* store) override {
        if (store) {
            if (!store->IsUvRunIn(a.uv) || !store->IsUvRunIn(b.uv))
                return false;
            LineSegment::RefreshP(*store);
        }
        LineSegment::RefreshBox();
        return true;
    }
    bool IsRefInTable(int nPnt, int nUv, bool pntNeeded) const override {
        const int lo = pntNeeded ? 0 : -1;
        return a.pnt >= lo && a.pnt < nPnt && b.pnt >= lo && b.pnt < nPnt &&
               points_detail::RunInside(a.uv, nUv) && points_detail::RunInside(b.uv, nUv);
    }
    void ClearPnt() override {
        a.ResetId();
        b.ResetId();
    }
    void ChangeWeight(int, T) override {}

    // ==== knot edits

    void Reverse() override {
        std::swap(a, b);
        this->DropQueryCache();
    }

    // ==== legacy planar transforms

    void Move2D_leg(const Vec2<T>& v) override {
        for (PntPos<T>* r : {&a, &b}) {
            r->pos.x += v.x;
            r->pos.y += v.y;
        }
        RefreshBoxIfSet();
    }
    void Scale2D_leg(const Vec2<T>& s) override {
        for (PntPos<T>* r : {&a, &b}) {
            r->pos.x *= s.x;
            r->pos.y *= s.y;
        }
        RefreshBoxIfSet();
    }
    void RotateAcw2D_leg(T ang) override {
        const T c = std::cos(ang), s = std::sin(ang);
        for (PntPos<T>* r : {&a, &b}) {
            const T x = r->pos.x, y = r->pos.y;
            r->pos.x = x * c - y * s;
            r->pos.y = x * s + y * c;
        }
        RefreshBoxIfSet();
    }

    // ==== evaluation

    V3 Dir() const { return b.pos - a.pos; }
    void CalcPnt(V3& p, T t) const override { p = a.pos + Dir() * t; }
    void CalcCp(V3& p, int i) const override { p = i == 0 ? a.pos : b.pos; }
    void CalcPw(Vec4<T>& pw, int i) const override { pw = Vec4<T>(i == 0 ? a.pos : b.pos, T(1)); }
    void CalcTan(V3& d, T) const override { d = Dir().Normalized(); }
    void CalcTan(BRay3<T>& r, T t) const override {
        CalcPnt(r.o, t);
        r.d = Dir().Normalized();
    }
    // The unit direction, not B - A.
    void CalcVel(BRay3<T>& r, T t) const override { CalcTan(r, t); }
    void CalcAcc(BRay3<T>& r, T t) const override {
        CalcPnt(r.o, t);
        r.d = V3();
    }
    void CalcDer3(StaticArray<V3, 3>& d, T t) const override {
        CalcPnt(d[0], t);
        d[1] = Dir().Normalized();
        d[2] = V3();
    }
    void CalcDer4(StaticArray<V3, 4>& d, T t) const override {
        CalcPnt(d[0], t);
        d[1] = Dir().Normalized();
        d[2] = V3();
        d[3] = V3();
    }
    void CalcKnot(BKnot<T>& k) const override { k = LineKnot(); }
    T CalcRemoveKnotThresh(unsigned) const override { return std::numeric_limits<T>::max(); }

    // ==== projections and cuts

    // Foot of p on the line through A and B (not clamped).
    bool IteratePnt(CutT& c, const V3& p, T tol, T) const override {
        return IterateLinePntFnc(c, p, a.pos, b.pos, tol);
    }
    bool IteratePlane(CutT& c, const BRay3<T>& plane, T tol, T) const override {
        return IterateLinePlaneFnc(c, plane, a.pos, b.pos, tol);
    }
    bool IterateRay(CutT& c, const BRay3<T>& ray, const Range<T>& r, T tol, T) const override;
    bool IterateRay2d(CutT& c, const BRay3<T>& ray, const Range<T>& r, T tol, T) const override;
    bool IterateTan(DynamicArray<CutT>&, const V3&, e_PAxis) const override { return false; }
    bool IteratePerp(DynamicArray<CutT>& out, const V3& p, e_PAxis axis) const override;

    // Foot of p on the line through the points at t0 and t1; the parameter
    // is mapped back to this line.
    bool IteratePnt(CutT& c, const V3& p, T t0, T t1, T tol) const { return SubRangeFoot(c, p, t0, t1, tol); }

    // ---- the same on legacy cut records

    template <class L>
    bool IteratePnt(SegCutLeg<T, L>& c, const V3& p, T tol, T) const {
        return IterateLinePntFnc(c, p, a.pos, b.pos, tol);
    }
    template <class L>
    bool IteratePnt(SegCutLeg<T, L>& c, const V3& p, T t0, T t1, T tol) const {
        return SubRangeFoot(c, p, t0, t1, tol);
    }
    // Nearest approach to the ray's line, clamped to the segment.
    template <class L>
    bool IterateRayLeg(SegCutLeg<T, L>& c, const BRay3<T>& ray, T tol, T) const {
        T t, e;
        if (!RayApproach(t, e, ray, tol))
            return false;
        t = t < T(0) ? T(0) : (t > T(1) ? T(1) : t);
        V3 f;
        CalcPnt(f, t);
        c.Set(f, t, e);
        return true;
    }
    // Foot of p as seen in an axis view (0 to 5), clamped to the segment.
    template <class L>
    bool IteratePntAxis(SegCutLeg<T, L>& c, const V3& p, e_PAxis axis, T tol, T) const {
        V3 f;
        T t, r;
        if (!AxisFoot(f, t, r, p, axis, tol))
            return false;
        c.Set(f, t, r);
        return true;
    }
    // The same, accepted only for t0 <= t <= t1; the record is left alone
    // otherwise.
    template <class L>
    bool IteratePntAxis(SegCutLeg<T, L>& c, const V3& p, e_PAxis axis, T t0, T t1, T tol) const {
        V3 f;
        T t, r;
        if (!AxisFoot(f, t, r, p, axis, tol) || !(t0 <= t && t <= t1))
            return false;
        c.Set(f, t, r);
        return true;
    }

    // ==== lengths

    T CalcLength() const override { return Dir().Length(); }
    T CalcLength(T t) const override { return t * Dir().Length(); }
    // A line without length answers 0.
    T CalcLengthT(T s) const override {
        const T l = Dir().Length();
        return l > 0 ? s / l : T(0);
    }
    T CalcIsoLength() const override { return Dir().Length(); }

    // ==== hash and tests

    void WangSumF32_Pw(uint32_t& hash) const override {
        a.pos.WangSumF32(hash);
        b.pos.WangSumF32(hash);
    }
    bool IsNaN() const override {
        for (const PntPos<T>* r : {&a, &b})
            if (std::isnan(r->pos.x) || std::isnan(r->pos.y) || std::isnan(r->pos.z))
                return true;
        return false;
    }
    bool IsLocked() const override { return false; }
    bool IsLocked(T) const override { return false; }
    bool IsLSEG() const override { return true; }
    bool IsArc(T) const override { return false; }
    bool IsSingularP(T tol) const override { return a.IsEqualCp(b, tol); }
    bool IsEqual(const Seg& o) const override {
        if (!Seg::IsEqual(o))
            return false;
        const auto& l = static_cast<const LineSegment&>(o);
        return a.IsEqual(l.a) && b.IsEqual(l.b);
    }
    bool IsLength() const override { return true; }

    // ==== binary form: A then B, each int32 point index, int32 first UV
    // entry, int32 UV entry count (24 bytes); positions are not written.

    bool Import(MemBlockR& r, double) override {
        unsigned char v[kStoredBytes];
        if (!r.ReadNextRaw(v, sizeof(v)))
            return false;
        const Stored s = Stored::Unpack(v);
        a.state = b.state = -1;
        a.pnt = s.pnt[0];
        a.uv = s.uv[0];
        b.pnt = s.pnt[1];
        b.uv = s.uv[1];
        this->DropQueryCache();
        return true;
    }
    // The references of a stored record (A then B), decoded field by field
    // from the stream's bytes: no copy through a buffer that wider loads
    // would wait on.
    struct Stored {
        int32_t pnt[2];
        Interval uv[2];

        static Stored Unpack(const unsigned char* rec) {
            Stored s;
            for (int k = 0; k < 2; ++k) {
                const unsigned char* q = rec + 3 * sizeof(int32_t) * k;
                std::memcpy(&s.pnt[k], q, sizeof(int32_t));
                std::memcpy(&s.uv[k].start, q + sizeof(int32_t), sizeof(int32_t));
                std::memcpy(&s.uv[k].count, q + 2 * sizeof(int32_t), sizeof(int32_t));
            }
            return s;
        }
        // The position ReadRefresh gives reference k of a fresh line: its
        // table point's, else the origin.
        V3 Pos(const Points<T>* store, int k) const {
            return store && pnt[k] >= 0 && pnt[k] < store->Count() ? store->Pos(pnt[k]) : V3();
        }
    };
    // A fresh line as Import then ReadRefresh leave it, each field written
    // once (a model's read makes lines by the hundred thousand).
    [[gnu::always_inline]] LineSegment(const Stored& s, const V3& pa, const V3& pb)
        : a(pa, s.pnt[0]), b(pb, s.pnt[1]) {
        a.uv = s.uv[0];
        b.uv = s.uv[1];
        this->box.Set2Pnt(pa, pb);
    }
    // The record after the kind word read into a new line, as a curve's read
    // makes it: in the reader's blocks when given (bound: objects still to
    // come at most), positions from store, box set. Null, with nothing made,
    // for a cut record or a UV run outside the store's entries.
    static LineSegment* ReadNew(MemBlockR& r, const Points<T>* store, typename Seg::ReadBlocks* blocks,
                                long long bound) {
        Stored s;
        if (const unsigned char* rec = r.ReadInPlace(kStoredBytes)) {
            s = Stored::Unpack(rec);
        } else {
            unsigned char cut[kStoredBytes];
            if (!r.ReadNextRaw(cut, kStoredBytes))
                return nullptr;
            s = Stored::Unpack(cut);
        }
        if (store && (!store->IsUvRunIn(s.uv[0]) || !store->IsUvRunIn(s.uv[1])))
            return nullptr;
        const V3 pa = s.Pos(store, 0), pb = s.Pos(store, 1);
        if (!blocks)
            return new LineSegment(s, pa, pb);
        return blocks->template Make<LineSegment>(0, bound, s, pa, pb);
    }
    // The same line by a plain new (a read outside a model's blocks), kept
    // apart so that the blocks' path inlines the constructor alone.
    [[gnu::noinline]] static LineSegment* NewRead(const Stored& s, const V3& pa, const V3& pb) {
        return new LineSegment(s, pa, pb);
    }
    static constexpr uint64_t kStoredBytes = 6 * sizeof(int32_t);
    // A line's record with its kind word, as a curve stores it.
    static constexpr uint64_t kStoredWithKind = sizeof(int32_t) + kStoredBytes;
    // A curve's run of lines read as ReadNew reads each one, in one call:
    // from the reader's position, while the next kind word and record lie
    // in the block being read (one bounds check for both) and the word
    // names a line, up to count n. Each new line goes to items[count++]
    // (room for n; nothing there can throw), its box into box (set by the
    // first line, at count 0) and its point indices into lo and hi. Stops
    // at any other record, the reader at its kind word; false at a line
    // refused (UV run outside the store), with nothing made for it.
    static bool ReadRun(MemBlockR& r, const Points<T>* store, typename Seg::ReadBlocks* blocks,
                        long long bound, Seg** items, int& count, int n, Box3<T>& box, int32_t& lo,
                        int32_t& hi) {
        // The run's box and bounds are kept in registers and handed back
        // once: through the references each line's box waited on the store
        // of the one before.
        int c = count;
        int32_t runLo = lo, runHi = hi;
        Box3<T> runBox = box;
        bool ok = true;
        while (c < n) {
            const unsigned char* rec = r.PeekInPlace(kStoredWithKind);
            int32_t kind = -1;
            if (rec)
                std::memcpy(&kind, rec, sizeof(kind));
            if (kind != e_SegType_Line)
                break;
            r.ReadInPlace(kStoredWithKind);
            const Stored s = Stored::Unpack(rec + sizeof(kind));
            if (store && (!store->IsUvRunIn(s.uv[0]) || !store->IsUvRunIn(s.uv[1]))) {
                ok = false;
                break;
            }
            const V3 pa = s.Pos(store, 0), pb = s.Pos(store, 1);
            LineSegment* l =
                blocks ? blocks->template Make<LineSegment>(0, bound, s, pa, pb) : NewRead(s, pa, pb);
            runLo = std::min(runLo, std::min(s.pnt[0], s.pnt[1]));
            runHi = std::max(runHi, std::max(s.pnt[0], s.pnt[1]));
            // The line's box as its constructor set it, from the positions
            // at hand rather than read back from the new object.
            Box3<T> lb;
            lb.Set2Pnt(pa, pb);
            if (c == 0)
                runBox = lb;
            else
                runBox.AddBoxFast(lb);
            items[c++] = l;
        }
        count = c;
        lo = runLo;
        hi = runHi;
        box = runBox;
        return ok;
    }
    void PackStored(unsigned char* o) const {
        const int32_t v[6] = {a.pnt, a.uv.start, a.uv.count, b.pnt, b.uv.start, b.uv.count};
        std::memcpy(o, v, sizeof(v));
    }
    bool Export(MemBlockW& w) const override {
        return w.WriteRecord<kStoredBytes>([this](unsigned char* o) { PackStored(o); });
    }
    bool ExportWithKind(MemBlockW& w) const override {
        return w.WriteRecord<sizeof(int32_t) + kStoredBytes>([this](unsigned char* o) {
            const int32_t kind = e_SegType_Line;
            std::memcpy(o, &kind, sizeof(kind));
            PackStored(o + sizeof(kind));
        });
    }
    // The debug text is written by the Windows build only.
    void Log(const char*, int) const override {}

    // ==== access

    e_SegType SegType() const override { return e_SegType_Line; }
    int Count() const override { return 2; }
    int TpCount() const override { return 2; }
    int IsoSpanCount() const override { return 1; }
    int LoopCount(bool keepLast) const override { return keepLast ? 2 : 1; }
    int Pnt(int i) const override { return i == 0 ? a.pnt : b.pnt; }
    const PRef<T>& PC(int i) const override { return i == 0 ? a : b; }
    PRef<T>& PM(int i) override { return i == 0 ? a : b; }
    T Weight(int) const override { return T(1); }
    const Interval& DUvC(int i) const override { return i == 0 ? a.uv : b.uv; }
    const BKnot<T>& Knot() const override { return LineKnot(); }
    BKnot<T>* KnotM() override { return nullptr; }
    int Degree() const override { return 1; }
    T StartT() const override { return T(0); }
    T MidT() const override { return T(0.5); }
    T EndT() const override { return T(1); }

private:
    template <class R>
    bool SubRangeFoot(R& c, const V3& p, T t0, T t1, T tol) const {
        V3 q0, q1;
        CalcPnt(q0, t0);
        CalcPnt(q1, t1);
        if (!IterateLinePntFnc(c, p, q0, q1, tol))
            return false;
        c.t = t0 + c.t * (t1 - t0);
        return true;
    }
    // Distance e of the ray's line from the segment and the line parameter
    // of the closest approach (the largest double for parallel lines);
    // false when e is above tol.
    bool RayApproach(T& t, T& e, const BRay3<T>& ray, T tol) const {
        e = ray.DistEdge(a.pos, b.pos);
        if (!(e <= tol))
            return false;
        const V3 D = Dir(), w = a.pos - ray.o;
        const T dD = D.Dot(ray.d), dd = ray.d.Dot(ray.d), DD = D.Dot(D);
        const T den = DD * dd - dD * dD;
        t = den == 0 ? std::numeric_limits<T>::max() : (dD * ray.d.Dot(w) - D.Dot(w) * dd) / den;
        return true;
    }
    bool AxisFoot(V3& f, T& t, T& r, const V3& p, e_PAxis axis, T tol) const {
        if (!IsPAxisView(axis))
            return false;
        const int i = s_xpaxis[axis], j = s_ypaxis[axis];
        const V3 D = Dir();
        const T den = D[i] * D[i] + D[j] * D[j];
        t = den > 0 ? ((p[i] - a.pos[i]) * D[i] + (p[j] - a.pos[j]) * D[j]) / den : T(0);
        t = t < T(0) ? T(0) : (t > T(1) ? T(1) : t);
        CalcPnt(f, t);
        const T di = p[i] - f[i], dj = p[j] - f[j];
        r = std::sqrt(di * di + dj * dj);
        return r <= tol;
    }

    static void AllocFromStore(PntPos<T>& r, const Points<T>& store, int i) {
        if (i >= 0 && i < store.Count())
            r.AllocCpPnt(store.Pos(i), i);
        else
            r.AllocCp(V3());
    }
    void RefreshBoxIfSet() {
        this->DropQueryCache();
        if (this->box.set)
            RefreshBox();
    }
    Seg* CloneConverted(const V3& pa, const V3& pb, e_CloneP mode) const {
        auto* s = new LineSegment(pa, pb);
        if (mode == e_CloneP_Pnt) {
            s->a.CopyId(a);
            s->b.CopyId(b);
        }
        s->flags = this->flags;
        s->id = this->id;
        return s;
    }
};

template <class T>
bool LineSegment<T>::IterateRay(CutT& c, const BRay3<T>& ray, const Range<T>& rg, T tol, T) const {
    T t, e;
    if (!RayApproach(t, e, ray, tol))
        return false;
    if (rg.low <= rg.high && (t < rg.low || t > rg.high))
        return false;
    t = t < T(0) ? T(0) : (t > T(1) ? T(1) : t);
    c.pnt = a.pos + Dir() * t;
    c.t = t;
    if (e != std::numeric_limits<T>::max())
        c.dist = e;
    return true;
}

template <class T>
bool LineSegment<T>::IterateRay2d(CutT& c, const BRay3<T>& ray, const Range<T>& rg, T tol, T) const {
    const V3 D = Dir();
    const V3& d = ray.d;
    const T cr = d.y * D.x - D.y * d.x;
    if (std::abs(cr) < T(1e-10))
        return false;
    const V3 w = ray.o - a.pos;
    const T m = (w.x * D.y - w.y * D.x) / cr;
    T t = (w.x * d.y - w.y * d.x) / cr;
    if (rg.low <= rg.high && (m < rg.low || m > rg.high))
        return false;
    t = t < T(0) ? T(0) : (t > T(1) ? T(1) : t);
    const T px = ray.o.x + m * d.x - (a.pos.x + t * D.x);
    const T py = ray.o.y + m * d.y - (a.pos.y + t * D.y);
    const T r = std::sqrt(px * px + py * py);
    if (!(r <= tol))
        return false;
    CalcPnt(c.pnt, t);
    c.t = t;
    if (r != std::numeric_limits<T>::max())
        c.dist = r;
    return true;
}

template <class T>
bool LineSegment<T>::IteratePerp(DynamicArray<CutT>& out, const V3& p, e_PAxis axis) const {
    const V3 D = Dir();
    CutT c;
    if (IsPAxisView(axis)) {
        const int i = s_xpaxis[axis], j = s_ypaxis[axis];
        const T den = D[i] * D[i] + D[j] * D[j];
        if (!(den > 0))
            return false;
        const T t = ((p[i] - a.pos[i]) * D[i] + (p[j] - a.pos[j]) * D[j]) / den;
        if (!(t >= 0 && t <= 1))
            return false;
        c.t = t;
        CalcPnt(c.pnt, t);
    } else {
        // A line without length has no perpendicular.
        if (!(D.Dot(D) > 0))
            return false;
        c.t = p.ProjEdge(c.pnt, a.pos, b.pos);
    }
    out.Add(c, 4);
    return true;
}

// Built once in LineSegment.cpp.
extern template class LineSegment<double>;
// What Export reads lies in the object's first bytes (the curves' read-ahead).
static_assert(sizeof(LineSegment<double>) <= BaseSeg<double>::kExportObjectBytes);
extern template class LineSegment<float>;
