#pragma once
// Kind 2: the rational spline segment. Its control points keep the
// homogeneous point (x w, y w, z w, w), so evaluation needs no division per
// control point; the Cartesian position is derived on demand. Arcs and
// circles are always of this kind (Arcs.h); weights change only through
// ChangeWeight and DragFootPntWght, both of which keep the Cartesian
// positions.

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/Container.h"
#include "foundation/PlaneGeom.h"
#include "geometry/curve/segments/BSplineSegment.h"

template <class T>
class NurbsSegment : public SplineSeg<T, PntPw4<T>> {
public:
    using Base = SplineSeg<T, PntPw4<T>>;
    using Seg = BaseSeg<T>;
    using V3 = Vec3<T>;
    using Base::cp;
    using Base::knot;

    NurbsSegment() = default;
    NurbsSegment(const PRef<T>& a, const PRef<T>& b) { this->AllocLine(a, b); }
    NurbsSegment(const PRef<T>& r, const BKnot<T>& k, int segId) {
        this->AllocSingular(r, k);
        this->id = segId;
    }
    // Table points i and j, weight 1. An index outside the table gives a
    // reference without a point at the origin.
    NurbsSegment(const Points<T>& store, int i, int j) {
        cp.ReAlloc(2);
        const int ij[2] = {i, j};
        for (int e = 0; e < 2; ++e) {
            if (ij[e] >= 0 && ij[e] < store.Count())
                cp[e].AllocCpPnt(store.Pos(ij[e]), ij[e]);
            else
                cp[e].AllocCp(V3());
        }
        knot.AllocDefKnot(1, false, 2);
        this->RefreshBox();
    }
    NurbsSegment(const V3& a, const V3& b) { this->AllocLine(a, b); }
    // Through the table points idx (NurbsSegmentPnts.h), weight w[j] where
    // given and positive, else 1; the degree drops to count - 1 when too high,
    // and a closed request is kept only with at least three points and no
    // fewer than the degree.
    NurbsSegment(const Points<T>& store, const DynamicArray<int>& idx, const DynamicArray<T>* w, e_p deg,
                 bool closedCp);
    // The id and flags are taken only when id is not -1.
    NurbsSegment(const ObjectArray<PntPw4<T>>& cps, const BKnot<T>& k, int segId, f_SegFlag f) {
        cp = cps;
        knot = k;
        if (segId != -1) {
            this->id = segId;
            this->flags |= f;
        }
        this->RefreshClosed();
        this->RefreshBox();
    }
    NurbsSegment(const NurbsSegment& src) : Base(src) { this->CopySeg(src); }
    // Fitting forms (SegFit.h): the points taken as control points, with
    // their weights where given and positive; the least-squares fit of
    // cpCount control points (u gets the parameters; false, unchanged,
    // below two points or for a system without a unique solution).
    NurbsSegment(const DynamicArray<V3>& pts, const DynamicArray<T>* w, e_p deg, bool closedCp);
    bool AllocSeg(const DynamicArray<V3>& pts, const DynamicArray<T>* w, e_p deg, bool closedCp);
    static NurbsSegment* Curve(Container<Seg>& chain, const DynamicArray<V3>& pts, const DynamicArray<T>* w,
                               e_p deg, bool closedCp);
    bool AllocAprox(DynamicArray<T>& u, const DynamicArray<V3>& pts, e_p deg, int cpCount);
    NurbsSegment& operator=(const NurbsSegment&) = delete;

    // Per-thread scratch arrays for joining segments.
    SMBUFF_SCOPE_SL(PwBuffA_GetScopeSL, ObjectArray<PntPw4<T>>)
    SMBUFF_SCOPE_SL(PwBuffB_GetScopeSL, ObjectArray<PntPw4<T>>)

    // ==== arcs (the builders are in Arcs.h)

    // The exact rational arc from S to E whose end tangents meet at C.
    void AllocArc(const V3& S, const V3& C, const V3& E, int iS, int iC, int iE) {
        cp.ReAlloc(0);
        cp.ReAlloc(3);
        const T w = (E - S).Angle(C - S);
        cp[0].AllocCpPnt(S, iS);
        cp[1].AllocCpPnt(C, iC);
        cp[1].ChangeWeight(std::cos(w));
        cp[2].AllocCpPnt(E, iE);
        knot.AllocDefKnot(2, false, 3);
        this->box.Set2Pnt(S, C);
        this->box += E;
    }
    void AllocArcCorn(const V3& s, const V3& c, const V3& e) override { AllocArc(s, c, e, -1, -1, -1); }

    static NurbsSegment* CreateArc(const V3& S, const V3& C, const V3& E);
    static void CircleCS(Container<Seg>& chain, T r);
    static void EllipseCS(Container<Seg>& chain, T a, T b);
    static void ArcCS(Container<Seg>& chain, const V3& V, const V3& W);
    static NurbsSegment* CreateTanLine(const V3& P, const V3& D, T s);
    static void Pipe(Container<Seg>& chain, const VectorArray<V3, T>& P, const DynamicArray<T>& R,
                     bool closed, T tol);
    static void CreateRail_legacy(Container<DynamicArray<CSys<T>>>& frames, const Container<Seg>& chain,
                                  bool closed, const V3& U, const V3& A, bool upright, int n);

    // ==== clones

    Seg* CloneEmpty() const override { return new NurbsSegment; }
    Seg* Clone() const override {
        auto* s = new NurbsSegment;
        s->Copy(*this, false);
        return s;
    }
    Seg* CloneNoPnt() const override {
        auto* s = new NurbsSegment;
        s->Copy(*this, true);
        return s;
    }
    Seg* CloneSingular(const PRef<T>& p) const override { return new NurbsSegment(p, knot, this->id); }

    // Legacy clones: detached references, the closed flag and the knots
    // kept, no flags or id, box not set.
    Seg* CloneMove_leg(const V3& v, T s) const override {
        return CloneLeg([&](const V3& P) { return P + v * s; });
    }
    Seg* CloneProjectNoPnt_leg(const CSys<T>& cs) const override {
        return CloneLeg([&](const V3& P) {
            V3 Q;
            ProjectionPntToPlane(Q, P, cs.O, cs.K);
            return Q;
        });
    }
    Seg* CloneProjectNoPnt_leg(const V3& dir, const CSys<T>& cs) const override {
        return CloneLeg([&](const V3& P) {
            V3 Q = P;
            cs.IntersectEventCSys(Q, BRay3<T>(P, dir));
            return Q;
        });
    }
    BaseSeg2<T>* CloneTo2D(const CSys<T>& cs, e_CloneP mode) const override {
        return new NurbsSegment2D<T>(cp, knot, cs, mode);
    }

    // A new rational segment equal to src (a two-point source becomes a
    // straight segment on {0, 0, 1, 1}); null when src cannot be taken.
    static NurbsSegment* CloneNSeg(const Seg& src) {
        if (src.Count() == 2) {
            auto* s = new NurbsSegment(src.PC(0), src.PC(1));
            s->flags = src.flags;
            s->id = src.id;
            return s;
        }
        if (src.IsNSEG())
            return static_cast<NurbsSegment*>(src.Clone());
        auto* s = new NurbsSegment;
        if (!s->Copy(src, false)) {
            delete s;
            return nullptr;
        }
        return s;
    }

    // ==== copy

    void CopyNSeg(const NurbsSegment& src) {
        cp = src.cp;
        knot = src.knot;
    }

    // Takes any kind: a line or B-spline gets weight 1 everywhere.
    bool Copy(const Seg& src, bool clearPnt) override {
        if (&src != this) {
            if (!src.IsNSEG() && !src.IsBSEG() && !src.IsLSEG())
                return false;
            this->CopySeg(src);
            if (src.IsNSEG()) {
                CopyNSeg(static_cast<const NurbsSegment&>(src));
            } else {
                cp.ReAlloc(0);
                cp.ReAlloc(src.Count());
                for (int i = 0; i < src.Count(); ++i) {
                    cp[i].CopyId(src.PC(i));
                    cp[i].pw = src.PC(i).CalcPw4();
                }
                src.CalcKnot(knot);
            }
        }
        if (clearPnt)
            this->ClearPnt();
        return true;
    }

    // Box of the curve itself: eight samples per span and the end.
    void RefreshBoxFit_leg() override {
        if (!this->IsEvaluable())
            return;
        const int p = knot.p, m = knot.Count();
        this->box.SetInverted();
        V3 P;
        for (int j = p; j <= m - p - 2; ++j) {
            const T a = knot[j], d = (knot[j + 1] - a) / 8;
            for (int i = 0; i < 8; ++i) {
                this->CalcPnt(P, a + T(i) * d);
                this->box.AddPntFast(P);
            }
        }
        this->CalcPnt(P, knot[m - p - 1]);
        this->box.AddPntFast(P);
    }

    void ChangeWeight(int i, T w) override {
        if (i >= 0 && i < cp.Count()) {
            cp[i].ChangeWeight(w);
            this->DropQueryCache();
        }
    }

    // Moved in homogeneous form, without dividing by the weights: a control
    // point of weight 0 (a direction) stays sound, where moving its position
    // would give NaN.
    Seg& TransfWorldToIjk(const CSys<T>& cs, bool flatten) override {
        return MovePw([&](Vec4<T>& q) {
            const V3 d = V3(q.x, q.y, q.z) - cs.O * q.w;
            q = Vec4<T>(d.Dot(cs.I), d.Dot(cs.J), flatten ? T(0) : d.Dot(cs.K), q.w);
        });
    }
    Seg& TransfIjkToWorld(const CSys<T>& cs) override {
        return MovePw(
            [&](Vec4<T>& q) { q = Vec4<T>(cs.O * q.w + cs.I * q.x + cs.J * q.y + cs.K * q.z, q.w); });
    }

    void RotateAcw2D_leg(T a) override {
        const T c = std::cos(a), s = std::sin(a);
        for (int i = 0; i < cp.Count(); ++i) {
            Vec4<T>& q = cp[i].pw;
            const T x = q.x / q.w, y = q.y / q.w;
            q.x = (x * c - y * s) * q.w;
            q.y = (x * s + y * c) * q.w;
        }
        this->RefreshBoxIfSet();
    }

    // Drags the curve point at t towards target by changing the weight of
    // the control point that pulls it most (the NURBS Book, 11.3). Answers
    // the control point changed, or -1 when nothing changed.
    int DragFootPntWght(const V3& target, T t, e_PAxis v) override {
        const int p = knot.p;
        if (cp.Count() < 3 || p < 1 || !this->IsEvaluable())
            return -1;
        V3 C;
        this->CalcPnt(C, t);
        SegN<T> sn;
        sn.Alloc(knot, t, this->closed != 0);
        Vec4<T> R;
        sn.CalcRk(R, *this);
        int k = 1;
        if (p == 3 && !(R[1] > R[2]))
            k = 2;
        const int i = sn.k - p + k;
        const T Rk = R[k];
        // A basis value of 0 cannot move the point.
        if (!(Rk > 0))
            return -1;
        const V3 Q = this->Pos(i);
        const T L = Q.Dist(C);
        const V3 dir = L > 0 ? (Q - C) / L : V3();
        T d = BRay3<T>(C, dir).ProjPntToRay(target, v);
        if (d > L - T(1e-10))
            d = L - T(1e-10);
        // A weight of 0 would lose the control point's position for good:
        // the smallest weight kept is 1e-10.
        const T w = cp[i].pw.w;
        const T nw = std::max(T(1e-10), w * (T(1) + d / ((L - d) * Rk)));
        if (!std::isfinite(nw))
            return -1;
        const int pi = cp[i].pnt;
        if (pi == -1) {
            cp[i].ChangeWeight(nw);
        } else {
            for (int j = 0; j < cp.Count(); ++j)
                if (cp[j].pnt == pi)
                    cp[j].ChangeWeight(nw);
        }
        this->DropQueryCache();
        return i;
    }

    // ==== tests

    bool IsNSEG() const override { return true; }

    // A quadratic piece with an isosceles control triangle, equal end
    // weights and the middle weight the cosine of the half angle.
    bool IsArc(T tol) const override {
        if (cp.Count() != 3)
            return false;
        const V3 P0 = this->Pos(0), P1 = this->Pos(1), P2 = this->Pos(2);
        if (std::abs(P1.Dist(P0) - P1.Dist(P2)) > tol)
            return false;
        const T w0 = cp[0].pw.w, w1 = cp[1].pw.w, w2 = cp[2].pw.w;
        if (std::abs(w0 - w2) > tol)
            return false;
        const T a = (P2 - P0).Angle(P1 - P0);
        return std::abs(w1 / w0 - std::cos(a)) <= tol;
    }

    // Every coordinate of every control point within tol of the first's.
    bool IsSingularP(T tol) const override {
        const int n = cp.Count();
        if (n < 2)
            return true;
        const V3 f = this->Pos(0);
        for (int i = 1; i < n; ++i) {
            const V3 q = this->Pos(i);
            if (std::abs(q.x - f.x) > tol || std::abs(q.y - f.y) > tol || std::abs(q.z - f.z) > tol)
                return false;
        }
        return true;
    }

    e_SegType SegType() const override { return e_SegType_Nurbs; }

    // ==== other members

    // Control point i in the local coordinates of cs, weighted.
    void CalculatePw_CS(Vec4<T>& out, int i, const CSys<T>& cs) const {
        V3 Q;
        cs.CalcPntWorldToIjk(Q, this->Pos(i));
        const T w = cp[i].pw.w;
        out = Vec4<T>(Q * w, w);
    }

    // First derivative at t in the I-J plane of cs (x-y without cs).
    void CalcDerCsLeg(Vec2<T>& out, T t, const CSys<T>* cs) const {
        V3 r[2];
        this->template Ders<2>(r, t);
        const V3& d = r[1];
        out = cs ? Vec2<T>(cs->I.Dot(d), cs->J.Dot(d)) : Vec2<T>(d.x, d.y);
    }

    // ==== legacy offsets in the I-J plane of cs (x-y without cs); side 1
    // is anticlockwise, any other clockwise.

    // Fitted through src's control points moved by d along the side's
    // normal at their parameters (SegFit.h).
    void AllocOffsetIsoSegCsLeg(DynamicArray<T>& iso, T d, e_CwAcw side, const Seg& src,
                                const CSys<T>* cs) override;

    // Velocity of the offset curve at distance d; answers its length. A
    // vanishing derivative gives the segment's own velocity.
    T CalcOPntVelocityLeg(Vec2<T>& v, T t, T d, e_CwAcw side, const CSys<T>* cs) const override {
        V3 r[3];
        this->template Ders<3>(r, t);
        const Vec2<T> D1 = cs ? Vec2<T>(cs->I.Dot(r[1]), cs->J.Dot(r[1])) : Vec2<T>(r[1].x, r[1].y);
        const Vec2<T> D2 = cs ? Vec2<T>(cs->I.Dot(r[2]), cs->J.Dot(r[2])) : Vec2<T>(r[2].x, r[2].y);
        const T L = D1.Length();
        Vec2<T> m;
        if (L > 0)
            m = (Vec2<T>(-D2.y, D2.x) * L + Vec2<T>(D1.y, -D1.x) * (D1.Dot(D2) / L)) / (L * L);
        v = side == e_CwAcw_Acw ? D1 + m * d : D1 - m * d;
        return v.Length();
    }

    // The offset runs the same way as the segment at t (within 0.001 rad);
    // a vanishing direction counts as valid.
    bool CalcOParamValidLeg(T t, T d, e_CwAcw side, const CSys<T>* cs) const override {
        Vec2<T> u, g;
        const T lu = CalcOPntVelocityLeg(u, t, d, side, cs);
        CalcDerCsLeg(g, t, cs);
        const T lg = g.Length();
        if (!(lu > T(1e-10)) || !(lg > T(1e-10)))
            return true;
        T c = u.Dot(g) / (lu * lg);
        c = c > T(1) ? T(1) : (c < T(-1) ? T(-1) : c);
        return std::acos(c) < T(0.001);
    }

    // One flag per parameter; true when all are valid.
    bool CalcOSubSegValidLeg(DynamicArray<bool>& valid, const DynamicArray<T>& ts, T d, e_CwAcw side,
                             const CSys<T>* cs) const override {
        valid.ReAlloc(ts.Count());
        bool all = true;
        for (int i = 0; i < ts.Count(); ++i) {
            valid[i] = CalcOParamValidLeg(ts[i], d, side, cs);
            all = all && valid[i];
        }
        return all;
    }

    // The runs of valid parameters, each change of validity between two
    // samples found by bisection (64 evaluations, 1e-10 at most).
    void CalcValidOSubIntrLeg(Container<DynamicArray<T>>& out, const DynamicArray<T>& ts,
                              const DynamicArray<bool>& valid, T d, e_CwAcw side,
                              const CSys<T>* cs) const override {
        const int n = ts.Count() < valid.Count() ? ts.Count() : valid.Count();
        if (n < 1)
            return;
        DynamicArray<T> par;
        DynamicArray<bool> flg;
        par.Add(ts[0], n);
        flg.Add(valid[0], n);
        for (int j = 1; j < n; ++j) {
            const bool prev = valid[j - 1];
            if (valid[j] != prev) {
                T lo = ts[j - 1], hi = ts[j];
                for (int k = 0; k < 64 && hi - lo > T(1e-10); ++k) {
                    const T mid = (lo + hi) / 2;
                    (CalcOParamValidLeg(mid, d, side, cs) == prev ? lo : hi) = mid;
                }
                const T e = prev ? lo : hi;
                if (e > ts[j - 1] && e < ts[j]) {
                    par.Add(e, n);
                    flg.Add(true, n);
                }
            }
            par.Add(ts[j], n);
            flg.Add(valid[j], n);
        }
        DynamicArray<T>* run = nullptr;
        for (int i = 0; i < par.Count(); ++i) {
            if (!flg[i]) {
                run = nullptr;
                continue;
            }
            if (!run) {
                run = new DynamicArray<T>;
                out += run;
            }
            run->Add(par[i], 4);
        }
    }

private:
    NurbsSegment* NewLike() const override { return this->template NewLikeAs<NurbsSegment>(); }
    // Every homogeneous control point through f; the box and the cached
    // shapes follow (as for the other kinds, SegTransf.h).
    template <class F>
    Seg& MovePw(F&& f) {
        for (int i = 0; i < cp.Count(); ++i)
            f(cp[i].pw);
        this->DropQueryCache();
        this->bubble = Bubble3<T>();
        this->RefreshBox();
        return *this;
    }
    template <class F>
    Seg* CloneLeg(F&& f) const {
        auto* s = new NurbsSegment;
        s->closed = this->closed;
        s->cp.ReAlloc(cp.Count());
        for (int i = 0; i < cp.Count(); ++i) {
            const T w = cp[i].pw.w;
            s->cp[i].pw = Vec4<T>(f(this->Pos(i)) * w, w);
        }
        s->knot = knot;
        s->box.set = false;
        return s;
    }
};

// Built once in NurbsSegment.cpp.
extern template class SplineSeg<double, PntPw4<double>>;
extern template class SplineSeg<float, PntPw4<float>>;
extern template class NurbsSegment<double>;
// What Export reads lies in the object's first bytes (the curves' read-ahead).
static_assert(sizeof(NurbsSegment<double>) <= BaseSeg<double>::kExportObjectBytes);
extern template class NurbsSegment<float>;

#include "geometry/curve/Arcs.h"
#include "geometry/curve/segments/SegFit.h"
