#include "architecture/stairs/CRail.h"

#include <cmath>

#include "geometry/loops/Cur.h"
#include "geometry/polys/Polys.h"

namespace crail_detail {

using V3 = Vec3<double>;

constexpr double kDeg1 = 0.017453292519943295;
// Within 1 degree of pi the curve runs straight on (the angle between the
// reversed incoming and the outgoing tangent).
constexpr double kStraightLo = 3.12413936106985;

double AngleOf(const V3& a, const V3& b) {
    return std::acos(V3::AngleCos(a, b));
}

// The view's depth coordinate, and its up and side references.
int DepthOf(e_PAxis axis) {
    return int(axis) % 3;
}
V3 UpRef(e_PAxis axis) {
    static const V3 kUp[6] = {V3(1, 0, 0),  V3(0, 1, 0),  V3(0, 0, 1),
                              V3(-1, 0, 0), V3(0, -1, 0), V3(0, 0, -1)};
    return IsPAxisView(axis) ? kUp[axis] : V3(0, 1, 0);
}
V3 SideRef(e_PAxis axis) {
    static const V3 kSide[6] = {V3(0, 0, 1),  V3(1, 0, 0), V3(-1, 0, 0),
                                V3(0, 0, -1), V3(1, 0, 0), V3(1, 0, 0)};
    return IsPAxisView(axis) ? kSide[axis] : V3(1, 0, 0);
}

bool HasI(const CSys<double>& f) {
    return !f.I.IsZero();
}

}  // namespace crail_detail

bool CRail::AllocCoordSys(const Cur& curve, e_PAxis axis, bool flat) {
    using namespace crail_detail;
    frames.Reset();
    closed = false;
    // The segments with length, with their end tangents.
    struct Piece {
        V3 start, end, tStart, tEnd;
        bool line;
    };
    DynamicArray<Piece> segs;
    for (int s = 0; s < curve.SegCount(); ++s) {
        const BaseSeg<double>* g = curve.SegAt(s);
        if (!g || g->Count() < 2 || !(g->CalcLength() > 1e-10))
            continue;
        Piece p;
        p.line = g->Count() == 2;
        g->CalcStartPos(p.start);
        g->CalcEndPos(p.end);
        g->CalcTan(p.tStart, g->StartT());
        g->CalcTan(p.tEnd, g->EndT());
        if (!p.start.IsFinite() || !p.end.IsFinite() || p.tStart.IsZero() || p.tEnd.IsZero())
            continue;
        segs.Add(p, curve.SegCount());
    }
    if (segs.Count() == 0)
        return false;
    closed = curve.closed != 0;
    // Two lines run there and back: no loop, only the first of them.
    if (closed && segs.Count() == 2 && segs[0].line && segs[1].line) {
        closed = false;
        segs.ReAlloc(1);
    }
    const int m = segs.Count();
    const int n = m + (closed ? 0 : 1);
    const int depth = DepthOf(axis);
    auto planar = [&](V3 t) {
        if (flat && IsPAxisView(axis)) {
            t[depth] = 0;
            t.Normalize();
        }
        return t;
    };
    // The tangents coming in and going out at every frame (the last frame
    // of an open rail has its end tangent as both).
    DynamicArray<V3> tIn, tOut;
    tIn.ReAlloc(n);
    tOut.ReAlloc(n);
    frames.ReAlloc(n);
    for (int k = 0; k < n; ++k) {
        RailFrame f;
        if (k == m) {
            f.cs.O = segs[m - 1].end;
            tIn[k] = tOut[k] = segs[m - 1].tEnd;
            f.cs.K = tOut[k];
            frames[k] = f;
            continue;
        }
        f.cs.O = segs[k].start;
        tOut[k] = planar(segs[k].tStart);
        tIn[k] = k > 0 ? planar(segs[k - 1].tEnd) : (closed ? planar(segs[m - 1].tEnd) : tOut[k]);
        const double c = AngleOf(-tIn[k], tOut[k]);
        if (c < kDeg1) {
            // Folds back: no bisector; square to the incoming segment.
            f.cs.K = tIn[k];
        } else {
            f.cs.K = (tIn[k] + tOut[k]).Normalized();
            if (!(c > kStraightLo))
                f.mitre = (tOut[k] - tIn[k]).Normalized() / std::sin(c / 2);
        }
        frames[k] = f;
    }
    if (n < 2)
        return true;

    const V3 Z = UpRef(axis), X = SideRef(axis);
    if (flat) {
        for (int k = 0; k < n; ++k) {
            CSys<double>& f = frames[k].cs;
            if (!(AngleOf(f.K, Z) > kDeg1))
                continue;
            f.J = Z;
            f.I = Z.Cross(f.K).Normalized();
            f.K = f.I.Cross(f.J).Normalized();
        }
    } else {
        int best = -1;
        double bestAng = 0;
        V3 bestN;
        for (int k = 0; k < n; ++k) {
            if (!(AngleOf(tIn[k], tOut[k]) > kDeg1))
                continue;
            V3 N = tOut[k].Cross(tIn[k]).Normalized();
            if (N.Dot(Z) < 0)
                N = -N;
            const double a = AngleOf(N, Z);
            if (best < 0 || a < bestAng) {
                best = k;
                bestAng = a;
                bestN = N;
            }
        }
        CSys<double>& f = frames[best < 0 ? 0 : best].cs;
        if (best >= 0) {
            f.I = bestN.Cross(f.K).Normalized();
        } else {
            const double a = AngleOf(f.K, Z);
            f.I = (a < kDeg1 || a > M_PI - kDeg1 ? X.Cross(f.K) : Z.Cross(f.K)).Normalized();
        }
        f.J = f.K.Cross(f.I).Normalized();
    }

    // Carried on to the frames without axes, forwards and then backwards,
    // with K reversed while it is done.
    for (int k = 0; k < n; ++k)
        frames[k].cs.K = -frames[k].cs.K;
    auto carry = [&](int s, int d, const V3& along) {
        CSys<double>& S = frames[s].cs;
        CSys<double>& D = frames[d].cs;
        if (HasI(S) && HasI(D) && S.I.Angle(D.I) > M_PI / 2)
            D.I = D.J = V3();
        if (HasI(D) || !HasI(S))
            return;
        const V3 own = D.K;
        D.I = S.I;
        D.J = S.J;
        D.K = S.K;
        D.AlignK_upJ_LEG(-along, kDeg1);
        D.AlignK_upJ_LEG(own, kDeg1);
    };
    for (int v = 0; v + 1 < n; ++v)
        carry(v, v + 1, tOut[v]);
    for (int w = n - 1; w >= 1; --w)
        carry(w, w - 1, tIn[w]);
    for (int k = 0; k < n; ++k)
        frames[k].cs.K = -frames[k].cs.K;
    return true;
}

void CRail::SetDimAngleFromHnd(int mode, const DynamicArray<Vec3<double>>& positions,
                               const DynamicArray<Vec2<double>>& sizes, const DynamicArray<double>& turns,
                               const int* indices, int count) {
    if (count <= 0 || !indices)
        return;
    // The handles used, each naming an entry of all three lists.
    DynamicArray<int> used;
    auto take = [&](int i) {
        if (i >= 0 && i < positions.Count() && i < sizes.Count() && i < turns.Count())
            used.Add(i, count);
    };
    if (mode == 0) {
        for (int j = 0; j < count; ++j)
            take(indices[j]);
    } else if (mode == 1) {
        take(indices[0]);
        if (count > 1 && !closed)
            take(indices[count - 1]);
    }
    const int n = frames.Count(), h = used.Count();
    if (h == 0 || n == 0)
        return;
    auto set = [&](int f, const Vec2<double>& s, double a) {
        frames[f].size = s;
        frames[f].rot = a;
    };
    if (h == 1) {
        for (int f = 0; f < n; ++f)
            set(f, sizes[used[0]], turns[used[0]]);
        return;
    }
    auto between = [&](int fa, int ha, int fb, int hb, int span) {
        const Vec2<double>& sa = sizes[used[ha]];
        const Vec2<double>& sb = sizes[used[hb]];
        const double ta = turns[used[ha]], tb = turns[used[hb]];
        for (int f = fa + 1; f < fb && f < n; ++f) {
            const double u = double(f - fa) / span;
            set(f, Vec2<double>(sa.x + (sb.x - sa.x) * u, sa.y + (sb.y - sa.y) * u), ta + (tb - ta) * u);
        }
    };
    int next = 0, firstF = -1, lastF = -1;
    for (int f = 0; f < n && next < h; ++f) {
        const Vec3<double>& p = positions[used[next]];
        const Vec3<double>& o = frames[f].cs.O;
        if (!(std::abs(o.x - p.x) <= 1e-10 && std::abs(o.y - p.y) <= 1e-10 && std::abs(o.z - p.z) <= 1e-10))
            continue;
        set(f, sizes[used[next]], turns[used[next]]);
        if (lastF >= 0)
            between(lastF, next - 1, f, next, f - lastF);
        else
            firstF = f;
        lastF = f;
        ++next;
    }
    if (closed && next == h && lastF >= 0)
        between(lastF, h - 1, n, 0, n - lastF + firstF);
}

bool CRail::ExtrudeShapePnts(Polys& polys, DynamicGrid<int>& grid, DynamicArray<PlanarUVCS<double>>& caps,
                             VectorArray<Vec2<double>, double>& profile, bool profileClosed,
                             const Vec2<double>& pivot, bool wantCaps, bool flagged) {
    if (!SweepPnts(polys, grid, profile, profileClosed, pivot))
        return false;
    // An anticlockwise profile walks each quad along the profile first.
    SweepQuads(polys, grid, CalcAcwOrient2dFnc(profile), flagged);
    if (!wantCaps || closed || !profileClosed)
        return true;
    const int nf = frames.Count(), np = profile.Count();
    for (int c = 0; c < 2; ++c) {
        const RailFrame& f = frames[c == 0 ? 0 : nf - 1];
        const int row = c == 0 ? 0 : nf - 1;
        DynamicArray<int> cap;
        cap.ReAlloc(np);
        for (int k = 0; k < np; ++k)
            cap[k] = grid[row][k];
        PlanarUVCS<double> uv;
        const Vec3<double> I = f.cs.I.Normalized(), J = f.cs.J.Normalized();
        uv.o = f.cs.O - I * (f.size.x / 2) - J * (f.size.y / 2);
        uv.u = uv.o + I * f.size.x;
        uv.v = uv.o + J * f.size.y;
        if (polys.AddPol(cap, 2)) {
            const int face = polys.pols.Count() - 1;
            polys.AlignPolygonUV(face, c == 0 ? -f.cs.K : f.cs.K);
            uv.index = face;
        }
        caps.Add(uv, 2);
    }
    return true;
}
