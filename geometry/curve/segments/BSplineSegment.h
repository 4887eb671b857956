#pragma once
// Spline segments over their own knot vector, degree 0 to 3: the
// non-rational kind 1 (BSplineSegment, PntPos references) and, sharing the
// body below, the rational kind 2 (NurbsSegment.h, PntPw4 references that
// keep the homogeneous point (x w, y w, z w, w)).
//
// A segment is closed (periodic) when its knot vector is not clamped at an
// end; its last p references then repeat the first p. Evaluation fills one
// basis record per call (no allocation, fixed tables of four values, no
// virtual call per control point) and touches only the p + 1 control points
// of the span.
//
// Binary body: int32 n, then per control point int32 point index,
// [float64 weight (rational only)], int32 first UV entry, int32 UV count;
// then the knot vector. Positions are never stored; the reader of the curve
// fetches them from the point table (RefreshP).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "foundation/ArrayHelpers.h"
#include "foundation/Lanes.h"
#include "foundation/ObjectArray.h"
#include "foundation/ReadAhead.h"
#include "foundation/SPointer.h"
#include "geometry/base/PRef.h"
#include "geometry/base/Points.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/Basis.h"
#include "geometry/curve/segments/IterSeg.h"
#include "geometry/curve/segments/PlanarSeg.h"
#include "geometry/curve/segments/SegElevate.h"
#include "geometry/curve/segments/SegFoot.h"
#include "geometry/curve/segments/SegLength.h"
#include "geometry/curve/segments/SplineSums.h"

template <class T>
class LineSegment;
template <class T>
class BSplineSegment;
template <class T>
class NurbsSegment;

// The body shared by both spline kinds; CP is PntPos<T> (kind 1) or
// PntPw4<T> (kind 2).
template <class T, class CP>
class SplineSeg : public BaseSeg<T> {
public:
    using Seg = BaseSeg<T>;
    using V3 = Vec3<T>;
    using CutT = Cut<T, Vec3<T>>;
    static constexpr bool kRational = std::is_same_v<CP, PntPw4<T>>;
    // The tangent at a named position (BaseSegEval.inc) beside the slots.
    using Seg::CalcTan;

    ObjectArray<CP> cp;  // n references
    BKnot<T> knot;       // m = n + p + 1 values and the degree p

    SplineSeg() = default;
    explicit SplineSeg(f_SegFlag f) : Seg(f) {}
    SplineSeg(const SplineSeg& src) : Seg(src), cp(src.cp), knot(src.knot) { this->closed = src.closed; }

    // ==== clones shared by both kinds

    Seg* CloneWorldToCs(const CSys<T>& cs, e_CloneP mode) const override {
        if (mode != e_CloneP_NoPnt && mode != e_CloneP_Pnt)
            return nullptr;
        auto* s = NewLike();
        s->cp.ReAlloc(cp.Count());
        for (int i = 0; i < cp.Count(); ++i)
            s->cp[i].AllocWorldToCs(cp[i], cs, mode);
        s->knot = knot;
        s->RefreshBox();
        return s;
    }
    Seg* CloneCsToWorld(const CSys<T>& cs, e_CloneP mode) const override {
        if (mode != e_CloneP_NoPnt && mode != e_CloneP_Pnt)
            return nullptr;
        auto* s = NewLike();
        s->cp.ReAlloc(cp.Count());
        for (int i = 0; i < cp.Count(); ++i)
            s->cp[i].AllocCsToWorld(cp[i], cs, mode);
        s->knot = knot;
        s->RefreshBox();
        return s;
    }
    // The same curve at a higher degree (at most 3); the same degree gives
    // a copy, a lower one none. A closed segment is clamped first and gives
    // an open one; an open unlocked one keeps its end points.
    Seg* CloneDegElevate(e_p q) const override {
        if (q == knot.p)
            return this->Clone();
        if (q < knot.p || q > 3 || !IsEvaluable() || cp.Count() != knot.Count() - knot.p - 1)
            return nullptr;
        auto* s = NewLike();
        s->box = this->box;
        if (this->closed) {
            ObjectArray<CP> pts(cp);
            BKnot<T> k(knot);
            ClampCurEndsFnc(pts, k);
            DegreeElevateSeg(s->cp, s->knot, pts, k, int(q));
            s->closed = 0;
        } else {
            DegreeElevateSeg(s->cp, s->knot, cp, knot, int(q));
            if (!this->IsLocked() && s->cp.Count() > 0) {
                s->cp[0].CopyId(cp[0]);
                s->cp[s->cp.Count() - 1].CopyId(cp[cp.Count() - 1]);
            }
        }
        return s;
    }
    Seg* CloneInsertKnot(const DynamicArray<T>& t) const override {
        Seg* s = this->Clone();
        s->InsertKnot(t);
        return s;
    }
    Seg* CloneRemoveKnots(const DynamicArray<int>& i) const override {
        Seg* s = this->Clone();
        s->RemoveKnots(i);
        return s;
    }
    // Inner knots visited from the highest index down, so that the ones
    // still to visit keep their indices while the copy loses knots.
    Seg* CloneMinimizeKnot(double tol, DynamicArray<KnotTopo>* out, const EdgTopo* edge) const override {
        auto* c = static_cast<SplineSeg*>(this->Clone());
        if (!HasSoundKnot())
            return c;
        const T tt = T(tol);
        const int m = knot.Count(), p = knot.p;
        for (int j = m - p - 2; j >= p + 1; --j) {
            if (RemoveCurvKnotFnc(c->cp, c->knot, Interval(j, 1), f_RemKnot_All, &tt,
                                  static_cast<const bool*>(nullptr)) > 0 &&
                out && edge)
                out->Add(KnotTopo{*edge, -1, j, double(knot[j])}, 4);
        }
        c->RefreshBox();
        return c;
    }
    // The piece between two parameters: kinks inserted at both, then cut
    // out over whole knot spans.
    Seg* CloneCrop(T t0, T t1, const ShaPnt* s0, const ShaPnt* s1, T tol) const override {
        return this->CloneCropSpline(t0, t1, s0, s1, tol);
    }

protected:
    // A new empty segment of this one's own kind, with its flags, id and
    // closedness; the kinds answer it through NewLikeAs.
    virtual SplineSeg* NewLike() const = 0;
    template <class D>
    D* NewLikeAs() const {
        auto* s = new D;
        s->flags = this->flags;
        s->id = this->id;
        s->closed = this->closed;
        return s;
    }

public:
    // ==== allocation

    void AllocP(int n) override {
        this->DropQueryCache();
        cp.ReAlloc(0);
        cp.ReAlloc(n);
        for (int i = 0; i < cp.Count(); ++i)
            cp[i] = FreshCp();
    }

    // Appends copies of src's references [first, first + count); src must
    // be of this kind. Indices outside src are skipped.
    void AllocPIntr(const Seg& src, const Interval& r) override {
        if (src.SegType() != this->SegType())
            return;
        const auto& s = static_cast<const SplineSeg&>(src);
        this->DropQueryCache();
        for (int i = r.start; i < r.start + r.count; ++i)
            if (i >= 0 && i < s.cp.Count())
                cp.Add(s.cp[i], r.count);
    }

    void AllocLine(const PRef<T>& a, const PRef<T>& b) override {
        SetTwo(a, b);
        knot.AllocDefKnot(1, false, 2);
        RefreshBox();
    }
    void AllocLine(const PRef<T>& a, const PRef<T>& b, T t0, T t1) override {
        SetTwo(a, b);
        knot.AllocLineKnot(1, t0, t1);
        RefreshBox();
    }
    void AllocLine(const V3& a, const V3& b) override {
        cp.ReAlloc(0);
        cp.ReAlloc(2);
        cp[0].AllocCp(a);
        cp[1].AllocCp(b);
        knot.AllocDefKnot(1, false, 2);
        RefreshBox();
    }

    // Every control point at r's position on r's point. The count is the
    // number of control points k's evaluation reads, m - p - 1, also for a
    // vector that is not clamped.
    bool AllocSingular(const PRef<T>& r, const BKnot<T>& k) override {
        const int n = k.Count() - k.p - 1;
        const V3 pos = r.CalcCp();
        const int pnt = r.pnt;
        this->DropQueryCache();
        cp.ReAlloc(0);
        cp.ReAlloc(n > 0 ? n : 0);
        for (int i = 0; i < cp.Count(); ++i)
            cp[i].AllocCpPnt(pos, pnt);
        if (&k != &knot)
            knot = k;
        this->box.Set2Pnt(pos, pos);
        return true;
    }

    // Cubic default vector for the present control points.
    void AllocDefKnot(bool closed) override {
        knot.AllocDefKnot(3, closed, cp.Count());
        this->closed = closed ? 1 : 0;
        this->DropQueryCache();
    }

    // ==== refreshes and points

    void Reset() override {
        Seg::Reset();
        cp.ReAlloc(0);
        knot.Reset();
    }
    void RefreshClosed() override { this->closed = IsKnotClosed() ? 1 : 0; }

    void RefreshNoPnt(Points<T>& store) override { store.RefreshNoPnt(cp, this->closed ? knot.p : 0); }

    // References without a point, or naming none of the table, keep their
    // positions; a weighted one keeps its weight.
    void RefreshP(const Points<T>& store) override {
        for (int i = 0; i < cp.Count(); ++i)
            RefreshP(store, i);
    }
    void RefreshP(const Points<T>& store, int i) override {
        if (i < 0 || i >= cp.Count())
            return;
        CP& r = cp[i];
        if (r.pnt < 0 || r.pnt >= store.Count())
            return;
        this->DropQueryCache();
        const V3& q = store.Pos(r.pnt);
        if constexpr (kRational)
            r.pw = Vec4<T>(q * r.pw.w, r.pw.w);
        else
            r.pos = q;
    }

    // Box of the control positions; set even without control points.
    // Control points changed: the cached tree and length table go too.
    void RefreshBox() override {
        this->DropQueryCache();
        // Gathered in local boxes: the member would be stored back after
        // every point, as it might share memory with the control points.
        // The two halves run side by side (half as long min/max chains); the
        // second joins the first, so an extreme held by several points (0
        // and -0) keeps its first copy, as one pass does.
        if constexpr (std::is_same_v<T, double>) {
            BoxLanes();
        } else {
            Box3<T> a, b;
            a.SetInverted();
            b.SetInverted();
            const int n = cp.Count(), h = n / 2;
            for (int i = 0; i < h; ++i) {
                a.AddPntFast(Pos(i));
                b.AddPntFast(Pos(h + i));
            }
            if (n % 2)
                b.AddPntFast(Pos(n - 1));
            a.AddBoxFast(b);
            this->box = a;
        }
    }

    // Legacy: every point index moved into r's target table.
    void RemapPLegacy(Remap<T>& r) override { r.RemapP_Leg(cp); }

    void ClearPnt() override {
        for (int i = 0; i < cp.Count(); ++i)
            cp[i].ResetId();
    }

    // ==== knot edits

    // k must fit the same number of true control points.
    bool SetKnot(const BKnot<T>& k) override {
        const int c = this->closed ? 1 : 0;
        if ((k.p << c) - k.Count() != (knot.p << c) - knot.Count())
            return false;
        knot = k;
        this->DropQueryCache();
        return true;
    }
    void NormalizeKnot() override {
        knot.ScaleParamRange(T(0), T(1), this->closed != 0);
        this->DropQueryCache();
    }

    void Reverse() override {
        for (int i = 0, j = cp.Count() - 1; i < j; ++i, --j) {
            CP t = cp[i];
            cp[i] = cp[j];
            cp[j] = t;
        }
        knot.Reverse();
        this->DropQueryCache();
    }

    // The start of a closed segment moves k spans on; the repeated
    // references follow the new start.
    void ShiftClosed(int k) override {
        const int n = cp.Count(), p = knot.p;
        if (k <= 0 || p < 0 || n - p < 1 || knot.Count() != n + p + 1)
            return;
        knot.ShiftClosed(k);
        this->DropQueryCache();
        ArrayShiftFnc(cp, n - p, -k);
        for (int j = 0; j < p; ++j)
            cp[n - p + j] = cp[j];
    }

    // ==== knot insertion, removal, clamping and joining (KnotEdit.h,
    // SegElevate.h); each ends with RefreshBox, which also drops the
    // cached query shapes.

    void ClampEnds() override {
        if (!HasSoundKnot())
            return;
        ClampCurEndsFnc(cp, knot);
        this->closed = 0;
        RefreshBox();
    }
    bool UnclampLockedEdds() override {
        if (!HasSoundKnot())
            return false;
        UnclampLockedSeg(cp, knot);
        this->closed = 1;
        RefreshBox();
        return true;
    }
    // Each value once, in list order, into its span of the current vector.
    void InsertKnot(const DynamicArray<T>& t) override {
        if (!HasSoundKnot())
            return;
        for (int i = 0; i < t.Count(); ++i)
            InsertCurKnotFnc(cp, knot, this->closed != 0, t[i], knot.FindSpan(t[i]), t.Count());
        RefreshBox();
    }
    // The knots at the indices, last first, without tolerance.
    void RemoveKnots(const DynamicArray<int>& idx) override {
        if (!HasSoundKnot())
            return;
        for (int i = idx.Count() - 1; i >= 0; --i)
            RemoveCurvKnotFnc(cp, knot, Interval(idx[i], 1), f_RemKnot_All, static_cast<const T*>(nullptr),
                              static_cast<const bool*>(nullptr));
        RefreshBox();
    }
    // How far the curve moves when knot i goes.
    T CalcRemoveKnotThresh(unsigned i) const override {
        Seg* c = this->Clone();
        DynamicArray<int> one;
        one.Add(int(i > 0x7fffffffu ? 0x7fffffffu : i), 1);
        c->RemoveKnots(one);
        const T err = this->CalcKnotErr(*c, int(i > 0x7fffffffu ? 0x7fffffffu : i));
        delete c;
        return err;
    }
    // other's control points and knots follow this segment's; other is
    // raised to degree q first when its degree is lower. Own degree kept.
    void UnifySeg(const Seg& other, e_p q) override {
        if (cp.Count() > 0 && !HasSoundKnot())
            return;
        auto aSl = ScratchA();
        ObjectArray<CP>& a = aSl->Buff();
        const ObjectArray<CP>* src = &a;
        if (other.SegType() == this->SegType() && &other != this) {
            src = &static_cast<const SplineSeg&>(other).cp;
        } else {
            a.ReAlloc(0);
            if constexpr (kRational)
                other.ExportPw(a);
            else
                other.ExportPntP(a);
        }
        const BKnot<T>& ok = other.Knot();
        if (ok.p < 0 || ok.Count() != src->Count() + ok.p + 1)
            return;
        if (ok.p < q) {
            auto bSl = ScratchB();
            auto kSl = Seg::ElevKnotBuff_GetScopeSL();
            ObjectArray<CP>& b = bSl->Buff();
            BKnot<T>& k = kSl->Buff();
            b.ReAlloc(0);
            k.Reset();
            DegreeElevateSeg(b, k, *src, ok, int(q));
            UnifySegFnc(cp, knot, b, k);
        } else {
            UnifySegFnc(cp, knot, *src, ok);
        }
        RefreshBox();
    }

    // ==== legacy planar edits of the cached positions

    void Move2D_leg(const Vec2<T>& v) override {
        for (int i = 0; i < cp.Count(); ++i) {
            if constexpr (kRational) {
                cp[i].pw.x += v.x * cp[i].pw.w;
                cp[i].pw.y += v.y * cp[i].pw.w;
            } else {
                cp[i].pos.x += v.x;
                cp[i].pos.y += v.y;
            }
        }
        RefreshBoxIfSet();
    }
    void Scale2D_leg(const Vec2<T>& s) override {
        for (int i = 0; i < cp.Count(); ++i) {
            if constexpr (kRational) {
                cp[i].pw.x *= s.x;
                cp[i].pw.y *= s.y;
            } else {
                cp[i].pos.x *= s.x;
                cp[i].pos.y *= s.y;
            }
        }
        RefreshBoxIfSet();
    }

    // ==== evaluation (inlined whole, so that the unrolled kernels below
    // write straight into the caller's record)

    [[gnu::flatten]] void CalcPnt(V3& P, T t) const override {
        if (!IsEvaluable()) {
            P = V3();
            return;
        }
        switch (knot.p) {
            case 0:
                PntP<0>(P, t);
                break;
            case 1:
                PntP<1>(P, t);
                break;
            case 2:
                PntP<2>(P, t);
                break;
            default:
                PntP<3>(P, t);
                break;
        }
    }
    [[gnu::flatten]] void CalcPnt2(V3& A, T ta, V3& B, T tb) const override {
        if constexpr (std::is_same_v<T, double>) {
            if (IsEvaluable()) {
                switch (knot.p) {
                    case 0:
                        break;
                    case 1:
                        PntPair<1>(A, ta, B, tb);
                        return;
                    case 2:
                        PntPair<2>(A, ta, B, tb);
                        return;
                    default:
                        PntPair<3>(A, ta, B, tb);
                        return;
                }
            }
        }
        CalcPnt(A, ta);
        CalcPnt(B, tb);
    }
    void CalcCp(V3& P, int i) const override { P = Pos(i); }
    void CalcPw(Vec4<T>& P, int i) const override {
        if constexpr (kRational)
            P = cp[i].pw;
        else
            P = Vec4<T>(cp[i].pos, T(1));
    }

    [[gnu::flatten]] void CalcTan(V3& d, T t) const override {
        V3 r[2];
        Vel(r, t);
        d = r[1].Normalized();
    }
    [[gnu::flatten]] void CalcTan(BRay3<T>& ray, T t) const override {
        V3 r[2];
        Vel(r, t);
        ray.o = r[0];
        ray.d = r[1].Normalized();
    }
    [[gnu::flatten]] void CalcVel(BRay3<T>& ray, T t) const override {
        V3 r[2];
        Vel(r, t);
        ray.o = r[0];
        ray.d = r[1];
    }
    void CalcAcc(BRay3<T>& ray, T t) const override {
        V3 r[3];
        Ders<3>(r, t);
        ray.o = r[0];
        ray.d = r[2];
    }
    void CalcDer3(StaticArray<V3, 3>& d, T t) const override {
        V3 r[3];
        Ders<3>(r, t);
        for (int i = 0; i < 3; ++i)
            d[i] = r[i];
    }
    void CalcDer4(StaticArray<V3, 4>& d, T t) const override {
        V3 r[4];
        Ders<4>(r, t);
        for (int i = 0; i < 4; ++i)
            d[i] = r[i];
    }
    void CalcKnot(BKnot<T>& k) const override { k = knot; }

    // ==== projections: the solvers' answers unchanged

    // a is the distance bound; the value tolerance b is not needed by the
    // span search, which ends at the foot itself.
    bool IteratePnt(CutT& c, const V3& P, T a, T /*b*/) const override {
        return IterateSplinePntFnc(c, P, *this, a);
    }
    bool IteratePlane(CutT& c, const BRay3<T>& plane, T a, T b) const override {
        return IterateSegPlaneFnc(c, plane, *this, a, b);
    }
    bool IterateRay(CutT& c, const BRay3<T>& ray, const Range<T>& r, T a, T b) const override {
        return IterateSegRayFnc(c, ray, r, *this, a, b);
    }
    bool IterateRay2d(CutT& c, const BRay3<T>& ray, const Range<T>& r, T a, T b) const override {
        return IterateSegRayAxisFnc(c, ray, r, *this, e_PAxis(2), a, b);
    }
    template <class L>
    bool IteratePnt(SegCutLeg<T, L>& c, const V3& P, T a, T /*b*/) const {
        return IterateSplinePntFnc(c, P, *this, a);
    }
    template <class L>
    bool IteratePnt(SegCutLeg<T, L>& c, const V3& P, T a, T b, T e) const {
        return IterateSegPntFnc(c, P, *this, a, b, e);
    }
    template <class L>
    bool IterateRayLeg(SegCutLeg<T, L>& c, const BRay3<T>& ray, T a, T b) const {
        const T big = std::numeric_limits<T>::max();
        return IterateSegRayFnc(c, ray, Range<T>(big, -big), *this, a, b);
    }
    template <class L>
    bool IteratePntAxis(SegCutLeg<T, L>& c, const V3& P, e_PAxis v, T a, T b) const {
        return IterateSegPntAxisFnc(c, P, *this, v, a, b);
    }
    template <class L>
    bool IteratePntAxis(SegCutLeg<T, L>& c, const V3& P, e_PAxis v, T a, T b, T e) const {
        return IterateSegPntAxisFnc(c, P, *this, v, a, b, e);
    }

    // ==== lengths, from the arc-length table (SegLength.h)

    T CalcLength() const override { return SegTableLength<T>(*this); }
    T CalcLength(T t) const override { return SegTableLength<T>(*this, t); }
    T CalcLengthT(T s) const override { return SegTableLengthT<T>(*this, s); }
    // Length of the polyline through the Greville points.
    T CalcIsoLength() const override { return LenArc<T>::CalcLengthRaw(*this, knot); }
    bool IsLength() const override { return this->IsLenBuilt(); }

    // ==== tests

    void WangSumF32_Pw(uint32_t& h) const override {
        for (int i = 0; i < cp.Count(); ++i) {
            if constexpr (kRational)
                cp[i].pw.WangSumF32(h);
            else
                cp[i].pos.WangSumF32(h);
        }
    }
    bool IsNaN() const override {
        for (int i = 0; i < cp.Count(); ++i) {
            if constexpr (kRational) {
                const Vec4<T>& q = cp[i].pw;
                if (std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w))
                    return true;
            } else {
                const V3& q = cp[i].pos;
                if (std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z))
                    return true;
            }
        }
        return false;
    }
    bool IsLocked() const override {
        const int n = cp.Count();
        if (n < 3 || cp[0].pnt < 0)
            return false;
        return cp[n - 1].pnt == cp[0].pnt && cp[n - 1].state == cp[0].state && IsKnotClamped();
    }
    bool IsLocked(T tol) const override {
        const int n = cp.Count();
        return n >= 3 && cp[0].IsEqualCp(cp[n - 1], tol) && IsKnotClamped();
    }
    bool IsEqual(const Seg& o) const override {
        if (o.SegType() != this->SegType() || o.closed != this->closed)
            return false;
        const auto& s = static_cast<const SplineSeg&>(o);
        if (s.cp.Count() != cp.Count())
            return false;
        for (int i = 0; i < cp.Count(); ++i)
            if (!cp[i].IsEqual(s.cp[i]))
                return false;
        return knot.IsEqualKnot(s.knot);
    }

    // ==== binary form

    // The count, each control point's record, the knot vector.
    bool Export(MemBlockW& w) const override {
        const int32_t n = cp.Count();
        return w.WriteRecord<sizeof(n)>([n](unsigned char* o) { std::memcpy(o, &n, sizeof(n)); }) &&
               ExportCps(w);
    }
    bool ExportWithKind(MemBlockW& w) const override {
        const int32_t v[2] = {int32_t(this->SegType()), cp.Count()};
        return w.WriteRecord<sizeof(v)>([&v](unsigned char* o) { std::memcpy(o, v, sizeof(v)); }) &&
               ExportCps(w);
    }
    void PrefetchExport() const override {
        ReadAhead(cp.data, std::min(size_t(cp.Count() > 0 ? cp.Count() : 0) * sizeof(CP), kReadAheadCap));
        knot.PrefetchExport();
    }

    // Refuses, leaving the segment as it was, a record cut short, a count
    // below 0 or beyond the bytes left, a point index below -1, a UV
    // interval with a negative count, a weight that is not a positive
    // number, an unsound knot vector or one that does not fit the count.
    bool Import(MemBlockR& r, double version) override {
        int32_t n = 0;
        if (!r.ReadNext(n) || n < 0)
            return false;
        constexpr uint64_t rec = 12 + (kRational ? 8 : 0);
        if (uint64_t(n) * rec > r.GetRestSize())
            return false;
        ObjectArray<CP> refs;
        refs.ReAlloc(n);
        for (int i = 0; i < n; ++i) {
            int32_t pnt = 0, first = 0, cnt = 0;
            double wt = 1;
            if (!r.ReadNext(pnt))
                return false;
            if constexpr (kRational)
                if (!r.ReadNext(wt) || !std::isfinite(wt) || !(wt > 0))
                    return false;
            if (!r.ReadNext(first) || !r.ReadNext(cnt))
                return false;
            if (pnt < -1 || cnt < 0)
                return false;
            CP& q = refs[i];
            q.state = -1;
            q.pnt = pnt;
            q.uv = Interval(first, cnt);
            if constexpr (kRational)
                q.pw = Vec4<T>(T(0), T(0), T(0), T(wt));
        }
        BKnot<T> k;
        if (!k.Import(r, version))
            return false;
        if (k.p < 0 || k.p > 3 || k.Count() != n + k.p + 1)
            return false;
        cp = refs;
        knot = k;
        this->DropQueryCache();
        return true;
    }

    // Debug text is written by the Windows build only.
    void Log(const char*, int) const override {}

    // ==== access

    int Count() const override { return cp.Count(); }
    int Pnt(int i) const override { return cp[i].pnt; }
    const PRef<T>& PC(int i) const override { return cp[i]; }
    PRef<T>& PM(int i) override { return cp[i]; }
    T Weight(int i) const override {
        if constexpr (kRational)
            return cp[i].pw.w;
        else
            return T(1);
    }
    const Interval& DUvC(int i) const override { return cp[i].uv; }
    const BKnot<T>& Knot() const override { return knot; }
    BKnot<T>* KnotM() override { return &knot; }
    int Degree() const override { return knot.p; }
    T StartT() const override { return HasRange() ? knot[knot.p] : T(0); }
    T EndT() const override { return HasRange() ? knot[knot.Count() - knot.p - 1] : T(0); }
    T MidT() const override { return (StartT() + EndT()) / 2; }

    // ==== shared helpers

    // Cartesian position of control point i.
    V3 Pos(int i) const {
        if constexpr (kRational)
            return cp[i].Pos();
        else
            return cp[i].pos;
    }

    // Not clamped at an end (a NaN end knot counts as not clamped).
    bool IsKnotClosed() const {
        const int m = knot.Count(), p = knot.p;
        if (m == 0 || p < 0 || m < p + 1)
            return false;
        return !(knot[0] == knot[p]) || !(knot[m - 1] == knot[m - 1 - p]);
    }
    bool IsKnotClamped() const { return knot.Count() > 0 && knot.p >= 0 && !IsKnotClosed(); }

    // The knot vector fits the control points: evaluation reads inside.
    bool IsEvaluable() const {
        const int p = knot.p, m = knot.Count();
        return p >= 0 && p <= 3 && m >= 2 * p + 2 && cp.Count() >= m - p - 1;
    }

protected:
    static CP FreshCp() {
        CP c;
        if constexpr (kRational)
            c.pw = Vec4<T>();
        return c;
    }

    // a and b may be references of this segment: both are read before the
    // array changes.
    void SetTwo(const PRef<T>& a, const PRef<T>& b) {
        CP na, nb;
        const PRef<T>* s[2] = {&a, &b};
        CP* d[2] = {&na, &nb};
        for (int i = 0; i < 2; ++i) {
            d[i]->CopyId(*s[i]);
            if constexpr (kRational)
                d[i]->pw = s[i]->CalcPw4();
            else
                d[i]->pos = s[i]->CalcCp();
        }
        cp.ReAlloc(0);
        cp.Add(na, 2);
        cp.Add(nb, 2);
    }

    // RefreshBox for doubles in lanes: (x, y) of each half in one, the two
    // halves' z in another, joined in registers and stored once (scalar
    // stores read back as pairs had stalled the forwarding of stores). Each
    // lane keeps AddPntFast's compare (the point where it is greater, or
    // less, else the box) and AddBoxFast's join, and a rational point is
    // divided as Pos divides it, so the box keeps its bits.
    template <class U = T>
    void BoxLanes() {
        static_assert(std::is_same_v<U, double>);
        using lanes::D2;
        const int n = cp.Count(), h = n / 2;
        const D2 big = lanes::Splat2(box_detail::Big<U>());
        D2 alo = big, ahi = -big, blo = big, bhi = -big, zlo = big, zhi = -big;
        auto at = [this](int i, D2& xy, U& z) {
            if constexpr (kRational) {
                const Vec4<U>& q = cp[i].pw;
                xy = lanes::Load2(&q.x) / lanes::Splat2(q.w);
                z = q.z / q.w;
            } else {
                xy = lanes::Load2(&cp[i].pos.x);
                z = cp[i].pos.z;
            }
        };
        for (int i = 0; i < h; ++i) {
            D2 pa, pb, z;
            if constexpr (kRational) {
                const Vec4<U>&qa = cp[i].pw, &qb = cp[h + i].pw;
                pa = lanes::Load2(&qa.x) / lanes::Splat2(qa.w);
                pb = lanes::Load2(&qb.x) / lanes::Splat2(qb.w);
                z = D2{qa.z, qb.z} / D2{qa.w, qb.w};
            } else {
                const Vec3<U>&qa = cp[i].pos, &qb = cp[h + i].pos;
                pa = lanes::Load2(&qa.x);
                pb = lanes::Load2(&qb.x);
                z = D2{qa.z, qb.z};
            }
            ahi = pa > ahi ? pa : ahi;
            alo = pa < alo ? pa : alo;
            bhi = pb > bhi ? pb : bhi;
            blo = pb < blo ? pb : blo;
            zhi = z > zhi ? z : zhi;
            zlo = z < zlo ? z : zlo;
        }
        U zalo = zlo[0], zahi = zhi[0], zblo = zlo[1], zbhi = zhi[1];
        if (n % 2) {
            D2 pb;
            U z;
            at(n - 1, pb, z);
            bhi = pb > bhi ? pb : bhi;
            blo = pb < blo ? pb : blo;
            zbhi = z > zbhi ? z : zbhi;
            zblo = z < zblo ? z : zblo;
        }
        lanes::Store2(&this->box.min.x, blo < alo ? blo : alo);
        lanes::Store2(&this->box.max.x, ahi < bhi ? bhi : ahi);
        this->box.min.z = std::min(zalo, zblo);
        this->box.max.z = std::max(zahi, zbhi);
        this->box.set = true;
    }

    void RefreshBoxIfSet() {
        this->DropQueryCache();
        if (this->box.set)
            RefreshBox();
    }

    bool HasRange() const { return knot.p >= 0 && knot.Count() >= 2 * knot.p + 2; }

    // Degree 0 to 3 and a knot count that fits the control points.
    bool HasSoundKnot() const {
        return knot.p >= 0 && knot.p <= 3 && knot.Count() == cp.Count() + knot.p + 1 && cp.Count() > knot.p;
    }

    // The kind's per-thread scratch arrays for joining.
    static auto ScratchA() {
        if constexpr (kRational)
            return NurbsSegment<T>::PwBuffA_GetScopeSL();
        else
            return BSplineSegment<T>::PntPBuffA_GetScopeSL();
    }
    static auto ScratchB() {
        if constexpr (kRational)
            return NurbsSegment<T>::PwBuffB_GetScopeSL();
        else
            return BSplineSegment<T>::PntPBuffB_GetScopeSL();
    }

    // Point and derivatives up to order D - 1 at t.
    template <int D>
    void Ders(V3* r, T t) const {
        if (!IsEvaluable()) {
            for (int i = 0; i < D; ++i)
                r[i] = V3();
            return;
        }
        switch (knot.p) {
            case 0:
                DersP<D, 0>(r, t);
                break;
            case 1:
                DersP<D, 1>(r, t);
                break;
            case 2:
                DersP<D, 2>(r, t);
                break;
            default:
                DersP<D, 3>(r, t);
                break;
        }
    }

    // The same for degree P: the basis table and the sums unroll. Orders
    // above the degree are zero; the sums run as SegDerN's do.
    template <int D, int P>
    [[gnu::flatten]] void DersP(V3* r, T t) const {
        static_assert(D >= 2 && D <= 4);
        constexpr int N = D - 1 < P ? D - 1 : P;
        const int k = knot.FindSpan(t);
        T tab[4][4];
        if constexpr (P == 0)
            tab[0][0] = T(1);
        else
            basis_detail::DersBasisFunsPN<P, N>(k, t, knot.data, tab);
        for (int o = N + 1; o < D; ++o)
            for (int j = 0; j <= P; ++j)
                tab[o][j] = T(0);
        const CP* c = cp.data + (k - P);
        if constexpr (kRational) {
            Vec4<T> aw[D];
            for (int j = 0; j <= P; ++j)
                for (int o = 0; o < D; ++o)
                    aw[o] += c[j].pw * tab[o][j];
            const T w0 = aw[0].w, w1 = aw[1].w;
            r[0] = V3(aw[0].x, aw[0].y, aw[0].z) / w0;
            r[1] = (V3(aw[1].x, aw[1].y, aw[1].z) - r[0] * w1) / w0;
            if constexpr (D >= 3) {
                const T w2 = aw[2].w;
                r[2] = (V3(aw[2].x, aw[2].y, aw[2].z) - r[1] * (T(2) * w1) - r[0] * w2) / w0;
                if constexpr (D >= 4) {
                    const T w3 = aw[3].w;
                    r[3] = (V3(aw[3].x, aw[3].y, aw[3].z) - r[2] * (T(3) * w1) - r[1] * (T(3) * w2) -
                            r[0] * w3) /
                           w0;
                }
            }
        } else {
            for (int o = 0; o < D; ++o)
                r[o] = V3();
            for (int j = 0; j <= P; ++j)
                for (int o = 0; o < D; ++o)
                    r[o] += c[j].pos * tab[o][j];
        }
    }

    // Point and first derivative at t: the basis and its derivatives in one
    // pass, unrolled per degree.
    void Vel(V3* r, T t) const {
        if (!IsEvaluable()) {
            r[0] = r[1] = V3();
            return;
        }
        switch (knot.p) {
            case 0:
                VelP<0>(r, t);
                break;
            case 1:
                VelP<1>(r, t);
                break;
            case 2:
                VelP<2>(r, t);
                break;
            default:
                VelP<3>(r, t);
                break;
        }
    }

    // The point at t for degree P: the sums unroll with the basis. Inlined
    // whole (flatten): in the large library units the inliner otherwise
    // stops short of the span search and the basis.
    template <int P>
    [[gnu::flatten]] void PntP(V3& out, T t) const {
        const int k = knot.FindSpan(t);
        T N[P + 1];
        basis_detail::BasisFunsP<P>(N, k, t, knot.data);
        spline_sums::Pnt<P>(out, CpAt(cp.data + (k - P)), N);
    }

    // Two points of one span for degree P >= 1 (double only): one lane per
    // parameter, each lane running PntP's operations in its order, so both
    // points keep PntP's bits; parameters in different spans go one by one.
    template <int P>
    [[gnu::flatten]] void PntPair(V3& A, T ta, V3& B, T tb) const {
        static_assert(P >= 1 && std::is_same_v<T, double>);
        const int k = knot.FindSpan(ta);
        if (knot.FindSpan(tb) != k) {
            PntP<P>(A, ta);
            PntP<P>(B, tb);
            return;
        }
        using lanes::D2;
        using lanes::Splat2;
        D2 kn[2 * P], N[P + 1];
        const T* U = knot.data + (k - P + 1);
        for (int i = 0; i < 2 * P; ++i)
            kn[i] = Splat2(U[i]);
        basis_detail::BasisFromKnots<P>(N, kn, D2{ta, tb});
        const CP* c = cp.data + (k - P);
        if constexpr (kRational) {
            D2 x = Splat2(c[0].pw.x) * N[0], y = Splat2(c[0].pw.y) * N[0];
            D2 z = Splat2(c[0].pw.z) * N[0], w = Splat2(c[0].pw.w) * N[0];
            for (int j = 1; j <= P; ++j) {
                x += Splat2(c[j].pw.x) * N[j];
                y += Splat2(c[j].pw.y) * N[j];
                z += Splat2(c[j].pw.z) * N[j];
                w += Splat2(c[j].pw.w) * N[j];
            }
            x /= w;
            y /= w;
            z /= w;
            A = V3(x[0], y[0], z[0]);
            B = V3(x[1], y[1], z[1]);
        } else {
            D2 x = Splat2(c[0].pos.x) * N[0], y = Splat2(c[0].pos.y) * N[0], z = Splat2(c[0].pos.z) * N[0];
            for (int j = 1; j <= P; ++j) {
                x += Splat2(c[j].pos.x) * N[j];
                y += Splat2(c[j].pos.y) * N[j];
                z += Splat2(c[j].pos.z) * N[j];
            }
            A = V3(x[0], y[0], z[0]);
            B = V3(x[1], y[1], z[1]);
        }
    }

    template <int D>
    [[gnu::flatten]] void VelP(V3* r, T t) const {
        constexpr int p = D;
        const int k = knot.FindSpan(t);
        T N[D + 1], dN[D + 1];
        basis_detail::BasisFunsDer1P<D>(N, dN, k, t, knot.data);
        spline_sums::Vel<p>(r, CpAt(cp.data + (k - p)), N, dN);
    }

    // The control points' records and the knot vector, after the count.
    bool ExportCps(MemBlockW& w) const {
        const CP* c = cp.data;
        const uint64_t n = uint64_t(cp.Count() > 0 ? cp.Count() : 0);
        return w.WriteRecords<kStoredCpBytes<kRational>>(n, [c](uint64_t i, unsigned char* o) {
            PackStoredCp(o, c[i]);
        }) && knot.Export(w);
    }

    // The span sums' reading of the references from c: the homogeneous
    // point or the position, in place.
    static auto CpAt(const CP* c) {
        return [c](int j) -> const auto& {
            if constexpr (kRational)
                return c[j].pw;
            else
                return c[j].pos;
        };
    }
};

// ---------------------------------------------------------------------------
// Kind 1: non-rational B-spline segment.

template <class T>
class BSplineSegment : public SplineSeg<T, PntPos<T>> {
public:
    using Base = SplineSeg<T, PntPos<T>>;
    using Seg = BaseSeg<T>;
    using V3 = Vec3<T>;
    using Base::cp;
    using Base::knot;

    BSplineSegment() = default;
    BSplineSegment(const PRef<T>& a, const PRef<T>& b) { this->AllocLine(a, b); }
    // Weights are dropped: each reference keeps its identity and position.
    BSplineSegment(const ObjectArray<PntPw4<T>>& cps, const BKnot<T>& k, int segId, f_SegFlag f) {
        this->id = segId;
        this->flags |= f;
        cp.ReAlloc(cps.Count());
        for (int i = 0; i < cps.Count(); ++i)
            cp[i].Copy(cps[i]);
        knot = k;
        this->RefreshClosed();
        this->RefreshBox();
    }
    BSplineSegment(const PRef<T>& p, const BKnot<T>& k, int segId) {
        this->AllocSingular(p, k);
        this->id = segId;
    }
    BSplineSegment(const BSplineSegment& src) : Base(src) { this->CopySeg(src); }
    // Fitting forms (SegFit.h): the interpolating B-spline through the
    // points (parameters given or chord-length), and the points taken as
    // control points.
    BSplineSegment(const DynamicArray<V3>& pts, bool closedFit, e_p deg, const DynamicArray<T>* u);
    BSplineSegment(const DynamicArray<V3>& pts, e_p deg, bool closedCp);
    BSplineSegment& operator=(const BSplineSegment&) = delete;

    // Per-thread scratch arrays for joining segments.
    SMBUFF_SCOPE_SL(PntPBuffA_GetScopeSL, ObjectArray<PntPos<T>>)
    SMBUFF_SCOPE_SL(PntPBuffB_GetScopeSL, ObjectArray<PntPos<T>>)

    // Cubic Bezier approximation of the arc (Arcs.h).
    void AllocArcCorn(const V3& s, const V3& c, const V3& e) override;

    // ==== clones

    Seg* CloneEmpty() const override { return new BSplineSegment; }
    Seg* Clone() const override {
        auto* s = new BSplineSegment;
        s->Copy(*this, false);
        return s;
    }
    Seg* CloneNoPnt() const override {
        auto* s = new BSplineSegment;
        s->Copy(*this, true);
        return s;
    }
    Seg* CloneSingular(const PRef<T>& p) const override { return new BSplineSegment(p, knot, this->id); }
    // The legacy moves and projections belong to the rational kind.
    Seg* CloneMove_leg(const V3&, T) const override { return nullptr; }
    Seg* CloneProjectNoPnt_leg(const CSys<T>&) const override { return nullptr; }
    Seg* CloneProjectNoPnt_leg(const V3&, const CSys<T>&) const override { return nullptr; }
    BaseSeg2<T>* CloneTo2D(const CSys<T>& cs, e_CloneP mode) const override {
        return new BSplineSegment2D<T>(cp, knot, cs, mode);
    }

    // ==== copy

    void CopyBSeg(const BSplineSegment& src) {
        cp = src.cp;
        knot = src.knot;
    }

    // Takes a B-spline or a line whole. A rational source is converted when
    // all its weights are 1; any other is refused, leaving this segment as
    // it was.
    bool Copy(const Seg& src, bool clearPnt) override {
        if (&src == this) {
            if (clearPnt)
                this->ClearPnt();
            return true;
        }
        if (src.IsNSEG()) {
            for (int i = 0; i < src.Count(); ++i)
                if (!(src.Weight(i) == T(1)))
                    return false;
        } else if (!src.IsBSEG() && !src.IsLSEG()) {
            return false;
        }
        this->CopySeg(src);
        if (src.IsBSEG()) {
            CopyBSeg(static_cast<const BSplineSegment&>(src));
        } else {
            cp.ReAlloc(0);
            cp.ReAlloc(src.Count());
            for (int i = 0; i < src.Count(); ++i) {
                cp[i].CopyId(src.PC(i));
                src.CalcCp(cp[i].pos, i);
            }
            src.CalcKnot(knot);
        }
        if (clearPnt)
            this->ClearPnt();
        return true;
    }

    void RefreshBoxFit_leg() override {}
    void ChangeWeight(int, T) override {}
    void RotateAcw2D_leg(T) override {}
    // ==== tests

    bool IsBSEG() const override { return true; }
    bool IsArc(T) const override { return false; }
    // Every control point within distance tol of the first (tol included).
    bool IsSingularP(T tol) const override {
        const int n = cp.Count();
        if (n < 2)
            return true;
        for (int i = 1; i < n; ++i)
            if (cp[i].pos.Dist(cp[0].pos) > tol)
                return false;
        return true;
    }

    e_SegType SegType() const override { return e_SegType_BSpline; }

    // Quadratic and cubic Bezier pieces through the references' positions
    // and points.
    void AllocBezier(const PRef<T>& a, const PRef<T>& b, const PRef<T>& c) {
        const PRef<T>* r[3] = {&a, &b, &c};
        AllocBezierN(r, 3);
    }
    void AllocBezier(const PRef<T>& a, const PRef<T>& b, const PRef<T>& c, const PRef<T>& d) {
        const PRef<T>* r[4] = {&a, &b, &c, &d};
        AllocBezierN(r, 4);
    }

private:
    BSplineSegment* NewLike() const override { return this->template NewLikeAs<BSplineSegment>(); }
    void AllocBezierN(const PRef<T>* const* r, int n) {
        cp.ReAlloc(0);
        cp.ReAlloc(n);
        for (int i = 0; i < n; ++i)
            cp[i].AllocCpPnt(r[i]->CalcCp(), r[i]->pnt);
        knot.AllocDefKnot(n - 1, false, n);
        this->RefreshBox();
    }
};

// Built once in BSplineSegment.cpp.
extern template class SplineSeg<double, PntPos<double>>;
extern template class SplineSeg<float, PntPos<float>>;
extern template class BSplineSegment<double>;
// What Export reads lies in the object's first bytes (the curves' read-ahead).
static_assert(sizeof(BSplineSegment<double>) <= BaseSeg<double>::kExportObjectBytes);
extern template class BSplineSegment<float>;

#include "geometry/curve/segments/NurbsSegment.h"
