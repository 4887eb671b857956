// Faces of a polygon set: measuring and testing against points, lines and
// frames.

#include <cmath>
#include <cstdio>
#include <numbers>

#include "foundation/PlaneGeom.h"
#include "foundation/VecNear.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/pol/PolyEdgeCuts.h"

// Sums on the stack: the centre needs no shared scratch, so any thread may ask.
void Pol::CalculatePolCenter(Pos3& out) const {
    const int n = corners.Count();
    if (n == 0)
        return;
    Pos3 sum;
    for (int i = 0; i < n; ++i)
        sum += CornerPos(i);
    out = sum / double(n);
}

bool Pol::CalcEdgTan(Pos3& tan, int e) const {
    const int n = corners.Count();
    if (n < 2 || e < 0 || e >= n)
        return false;
    tan = (CornerPos(WrapIndex(e + 1, n)) - CornerPos(e)).Normalized();
    return true;
}

bool Pol::CalcEdgCent(int e, Pos3& out) const {
    const int n = corners.Count();
    if (n < 2 || e < 0 || e >= n)
        return false;
    out = (CornerPos(e) + CornerPos(WrapIndex(e + 1, n))) * 0.5;
    return true;
}

bool Pol::CalculatePolCorner(Pos3& out, const CSys<double>& cs) const {
    const int n = corners.Count();
    if (n == 0)
        return false;
    const Pos3 d = cs.I + cs.J;
    int best = 0;
    double bestV = (CornerPos(0) - cs.O).Dot(d);
    for (int i = 1; i < n; ++i) {
        const double v = (CornerPos(i) - cs.O).Dot(d);
        if (v < bestV) {
            bestV = v;
            best = i;
        }
    }
    out = CornerPos(best);
    return true;
}

int Pol::CalcNearestPntI(const Pos3& p) const {
    int best = -1;
    double bestD = 0;
    for (int i = 0; i < corners.Count(); ++i) {
        const double d = CornerPos(i).Dist(p);
        if (best < 0 || d < bestD) {
            best = i;
            bestD = d;
        }
    }
    return best;
}

int Pol::calculateNearestEdgIndex(const Pos3& p) const {
    const int n = corners.Count();
    if (n < 2)
        return -1;
    int best = -1;
    double bestD = 0;
    for (int e = 0; e < n; ++e) {
        const double d = CalcDistPntEdg(p, CornerPos(e), CornerPos(WrapIndex(e + 1LL, n)));
        if (best < 0 || d < bestD) {
            best = e;
            bestD = d;
        }
    }
    return best;
}

double Pol::CalculateEdg_t(int e, const Pos3& p) const {
    const int n = corners.Count();
    if (n < 2 || e < 0 || e >= n)
        return 0;
    const Pos3 a = CornerPos(e), b = CornerPos(WrapIndex(e + 1LL, n));
    const Pos3 d = b - a;
    const double dd = d.Dot(d);
    if (dd == 0)
        return 0;
    const double t = (p - a).Dot(d) / dd;
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

double Pol::CalcPlanarDist() const {
    const int n = corners.Count();
    if (n < 4)
        return 0;
    Pos3 N;
    if (!CalcNorm(N))
        return 0;
    const double nn = N.Dot(N);
    if (nn == 0)
        return 0;
    const Pos3 p0 = CornerPos(0);
    double m = 0;
    for (int i = 2; i <= n - 2; ++i) {
        const double d = std::fabs((CornerPos(i) - p0).Dot(N) / nn);
        if (d > m)
            m = d;
    }
    return m;
}

bool Pol::CalculatePnt2PolDist(double& da, double& db, const Pos3& a, const Pos3& b) const {
    if (!points || corners.Count() < 3)
        return false;
    // A first corner on a straight run gives no normal; a later one may.
    Pos3 n;
    bool found = false;
    for (int i = 0; i < corners.Count() && !found; ++i)
        found = polpred_detail::TripleNorm(n, *points, corners, i);
    const double len = n.Length();
    if (!found || !(len > 0))
        return false;
    const Pos3 q = CornerPos(0);
    da = std::fabs(n.Dot(a - q)) / len;
    db = std::fabs(n.Dot(b - q)) / len;
    return true;
}

bool Pol::IsPolOnCS(const CSys<double>& cs, double tol) const {
    const double kk = cs.K.Dot(cs.K);
    for (int i = 0; i < corners.Count(); ++i) {
        const double d = kk == 0 ? 0 : (CornerPos(i) - cs.O).Dot(cs.K) / kk;
        if (std::fabs(d) > tol)
            return false;
    }
    return true;
}

bool Pol::IsPolEdgOnLine(int e, const Pos3& a, const Pos3& b, double tol) const {
    const int n = corners.Count();
    if (n < 2 || e < 0 || e >= n)
        return false;
    Pos3 f;
    projectionPntToLine(f, CornerPos(e), a, b);
    if (!(f.Dist(CornerPos(e)) < tol))
        return false;
    projectionPntToLine(f, CornerPos(WrapIndex(e + 1LL, n)), a, b);
    return f.Dist(CornerPos(WrapIndex(e + 1LL, n))) < tol;
}

bool Pol::IsEqual(const Pol& other, const PPI& start, const PPI& startOther) const {
    const int n = corners.Count();
    if (n != other.corners.Count() || n == 0)
        return false;
    const int s = start.idx, o = startOther.idx;
    if (s < 0 || s >= n || o < 0 || o >= n)
        return false;
    // Three places walked round the two lists, without a division per step.
    bool fwd = true, rev = true;
    const int* a = corners.data;
    const int* b = other.corners.data;
    for (int k = 0, i = s, f = o, r = o; k < n && (fwd || rev); ++k) {
        fwd = fwd && a[i] == b[f];
        rev = rev && a[i] == b[r];
        i = i + 1 == n ? 0 : i + 1;
        f = f + 1 == n ? 0 : f + 1;
        r = r == 0 ? n - 1 : r - 1;
    }
    if (!fwd && !rev)
        return false;
    Pos3 na, nb;
    if (!CalcNorm(na) || !other.CalcNorm(nb))
        return false;
    return na.Angle(nb) <= std::numbers::pi / 4;
}

bool Pol::IsJumperEdg(int e) const {
    const int n = corners.Count();
    if (e < 0 || e >= n)
        return false;
    for (int k = 0; k < n; ++k)
        if (k != e && IsJumperEdg(e, k))
            return true;
    return false;
}

bool Pol::IsJumperEdg(int e1, int e2) const {
    const int n = corners.Count();
    if (e1 < 0 || e2 < 0 || e1 >= n || e2 >= n)
        return false;
    const int a = At(e1), b = At(e1 + 1LL), c = At(e2), d = At(e2 + 1LL);
    return (a == c && b == d) || (a == d && b == c);
}

void Pol::GetEdgMultiEdg(DynamicArray<int>& out, int e) const {
    const int n = corners.Count();
    if (e < 0 || e >= n)
        return;
    for (int k = 0; k < n; ++k)
        if (k == e || IsJumperEdg(e, k))
            out.Add(k, 4);
}

bool Pol::checkEdgeDirection(int a, int b, int pos) const {
    const int n = corners.Count();
    if (pos < 0 || pos >= n)
        return false;
    return At(pos) == a && At(pos + 1LL) == b;
}

bool Pol::checkEdgeDirection(int pos1, int pos2) const {
    const int n = corners.Count();
    if (pos1 < 0 || pos1 >= n || pos2 < 0 || pos2 >= n)
        return false;
    return At(pos1 + 1LL) == At(pos2);
}

bool Pol::ExportPolPntChain(VectorArray<Pos3, double>& out) const {
    const int n = corners.Count();
    if (n < 3)
        return false;
    out.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        out[i] = CornerPos(i);
    return true;
}

void Pol::ConvertPntToPolygon2D(Vec2<double>& out, const Pos3& p) const {
    out = cache.Get() ? cache->cs.CalcPntWorldToIj(p) : Vec2<double>();
}

bool Pol::IsPntInsidePolygon(const Pos3& p, double tol) const {
    if (!cache.Get())
        return false;
    return cache->IsPntInsidePolygon2D(cache->cs.CalcPntWorldToIj(p), tol);
}

bool Pol::IsPntOnPolygonCS(const Pos3& p, double tol) const {
    if (!cache.Get())
        return false;
    const double k = cache->cs.K.Length();
    if (k == 0)
        return false;
    return std::fabs((p - cache->cs.O).Dot(cache->cs.K)) / k < tol;
}

bool Pol::IsPntOnEdgePolygon(const Pos3& p, double tol) const {
    int e;
    double t;
    return IsPntOnEdgePolygon(p, e, t, tol);
}

bool Pol::IsPntOnEdgePolygon(const Pos3& p, int& outEdge, double& outT, double tol) const {
    const int n = corners.Count();
    outEdge = -1;
    outT = -1;
    if (n < 2)
        return false;
    for (int e = 0; e < n; ++e) {
        const Pos3 a = CornerPos(e), b = CornerPos(WrapIndex(e + 1LL, n));
        if (!(CalcDistPntEdg(p, a, b) < tol))
            continue;
        outEdge = e;
        if (IsNearEach(p, a, tol))
            outT = 0;
        else if (IsNearEach(p, b, tol))
            outT = 1;
        else
            outT = CalculateEdg_t(e, p);
        return true;
    }
    return false;
}

bool Pol::roundPntToEdgePoints(int& outPnt, int& outPos, const Pos3& p, int pos, double tol) const {
    const int n = corners.Count();
    if (pos < 0 || pos >= n)
        return false;
    for (int k = 0; k < 2; ++k) {
        const int q = WrapIndex((long long)pos + k, n);
        if (IsNearEach(p, CornerPos(q), tol)) {
            outPnt = corners[q];
            outPos = q;
            return true;
        }
    }
    return false;
}

void Pol::Log(const char* title, int /*level*/) const {
    // Formatted as the log shows it; no log is written from here.
    char line[64];
    std::snprintf(line, sizeof(line), "%s [%d]", title ? title : "", corners.Count());
    if (cache.Get())
        for (int i = 0; i < cache->Count(); ++i)
            std::snprintf(line, sizeof(line), " <%.2f,%.2f>", cache->pnts[i].x, cache->pnts[i].y);
}
