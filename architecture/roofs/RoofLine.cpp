// The roof along a chain: two eave lines offset from it, a ridge line
// raised between them (or over one eave), slope quads per chain segment,
// end triangles on an open chain and one base face.

#include <cmath>
#include <utility>

#include "architecture/roofs/Roof.h"
#include "foundation/PlaneGeom.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimUvSteps.h"
#include "options/building/RoofOpt.h"

namespace {

using V3 = Vec3<double>;
using Chain = VectorArray<V3, double>;

// Points closer than this count as one.
constexpr double kSamePnt = 1e-10;

bool IsFinite(const V3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// src without its repeated points; closed on return when it is a ring of at
// least three distinct points (its last point then equals its first
// exactly). False for points that are not finite.
bool CleanChain(Chain& out, bool& closed, const Chain& src) {
    const int n = src.Count();
    closed = n >= 3 && src[0] == src[n - 1];
    out.ReAllocMem(n);
    for (int k = 0; k < n; ++k) {
        if (!IsFinite(src[k]))
            return false;
        if (out.Count() == 0 || out[out.Count() - 1].Dist(src[k]) > kSamePnt)
            out.Add(src[k], n);
    }
    if (!closed)
        return true;
    // The ring closes on its first point exactly.
    while (out.Count() > 1 && out[out.Count() - 1].Dist(out[0]) <= kSamePnt)
        out.Delete(out.Count() - 1);
    if (out.Count() < 3) {
        closed = false;
        return true;
    }
    out.Add(out[0], 1);
    return true;
}

// Face projected in the frame from o towards u, its V point moved square to
// that direction.
void MapFace(Polys::Map& map, const Polys& p, const V3& o, const V3& u, const V3& v, int face,
             const st_UV_OPTIONS& uv) {
    PlanarUVCS<double> f;
    f.o = o;
    f.u = u;
    f.v = v;
    f.FixVpnt();
    PrimUvPlanar(map, p, f.o, f.u, f.v, face, uv);
}

// p moved towards q by d; a zero-length step moves nothing.
V3 MovedTowards(const V3& p, const V3& q, double d) {
    return p + (q - p).Normalized() * d;
}

}  // namespace

bool Roof::AllocLineRoofUV(RoofOpt& opt, const Chain& src, int side, double width, int sketchColor,
                           const CSys<double>& cs, const char* uvName, st_UV_OPTIONS& uv) {
    opt.FollowSideSlope();
    Polys& p = BeginRoof();
    width = std::fabs(width);
    const V3 up = cs.K.Normalized();
    Chain pts;
    bool closed = false;
    Slopes s;
    if (width < kSamePnt) {
        m_refusal.SetString("A roof of width 0 makes no roof: nothing is built.");
        return false;
    }
    if (side < 0 || side > 2 || !(width >= kSamePnt) || up.Length() == 0 || !CleanChain(pts, closed, src) ||
        pts.Count() < 2 || !CalcSlopes(s, opt, width))
        return false;
    if (!closed && !(std::isfinite(s.frontInset) && std::isfinite(s.backInset)))
        return false;
    const int type = opt.Type();

    Chain left, right;
    cs.Offset(left, right, pts, side, width);
    const int n = pts.Count(), m = closed ? n - 1 : n;
    // A turn back sharper than the width allows mitres an eave past the
    // next piece: the eave runs against its piece and the roof crosses
    // itself.
    for (int k = 0; k + 1 < n; ++k) {
        const V3 d = pts[k + 1] - pts[k];
        if (!((left[k + 1] - left[k]).Dot(d) > 0) || !((right[k + 1] - right[k]).Dot(d) > 0)) {
            m_refusal.SetString("The chain turns back within the roof's width: nothing is built.");
            return false;
        }
    }
    Chain ridge;
    ridge.ReAlloc(n);
    for (int k = 0; k < n; ++k) {
        const V3 foot = type == 2 ? (side == 0 ? left[k] : right[k]) : (left[k] + right[k]) * 0.5;
        ridge[k] = foot + up * s.rise;
    }
    if (!closed) {
        const V3 first = MovedTowards(ridge[0], ridge[1], s.frontInset);
        ridge[n - 1] = MovedTowards(ridge[n - 1], ridge[n - 2], s.backInset);
        ridge[0] = first;
    }

    // A flat roof is its base and the top over it: the slopes would lie in
    // the base, the ends as faces of no area.
    const bool flat = s.rise == 0;
    const int runs = flat ? 2 : 3;
    const int b = p.pnts.Count();
    p.pnts.ReAllocMem(b + runs * m);
    for (const Chain* run : {&left, &right, &ridge})
        for (int k = 0; k < m && (run != &ridge || !flat); ++k)
            p.pnts.AddPoint((*run)[k], runs * m);
    // Point index of run r at chain point k; a ring's last point is its first.
    const auto at = [&](int r, int k) { return b + r * m + (closed && k == n - 1 ? 0 : k); };
    const auto L = [&](int k) { return at(0, k); };
    const auto R = [&](int k) { return at(1, k); };
    const auto G = [&](int k) { return at(2, k); };

    const int faces = flat ? 2 : 2 * (n - 1) + (closed ? 1 : 3);
    p.pols.ReAllocMem(faces);
    for (int i = 0; i + 1 < n && !flat; ++i) {
        const int l[4] = {L(i), G(i), G(i + 1), L(i + 1)};
        const int r[4] = {R(i + 1), G(i + 1), G(i), R(i)};
        p.AddPol(l, 4, faces);
        p.AddPol(r, 4, faces);
    }
    const int front = p.pols.Count();
    if (!closed && !flat) {
        const int f[3] = {R(0), G(0), L(0)};
        const int e[3] = {L(n - 1), G(n - 1), R(n - 1)};
        p.AddPol(f, 3, faces);
        p.AddPol(e, 3, faces);
    }
    // The base runs along one eave and back along the other; a ring's runs
    // round both rings, joined at chain point shift.
    const bool rightFirst = closed && cs.CalcAcwWorld(pts) == 1;
    const auto outline = [&](DynamicArray<int>& out, int shift) {
        const auto k = [&](int j) { return closed ? (j + shift) % m : j; };
        out.ReAllocMem(2 * n);
        for (int pass = 0; pass < 2; ++pass) {
            if ((pass == 0) != rightFirst)
                for (int j = 0; j < n; ++j)
                    out.Add(L(k(j)), 2 * n);
            else
                for (int j = n - 1; j >= 0; --j)
                    out.Add(R(k(j)), 2 * n);
        }
    };
    DynamicArray<int> base;
    outline(base, 0);
    if (flat) {
        // The top reversed; a ring's joined elsewhere, so that no edge of the
        // two joins is run twice the same way.
        DynamicArray<int> top;
        outline(top, closed ? 1 : 0);
        for (int a = 0, z = top.Count() - 1; a < z; ++a, --z)
            std::swap(top[a], top[z]);
        p.AddPol(top, faces);
    }
    p.AddPol(base, faces);
    p.polTopo.Reset();
    p.polTopo.AllocPntPolI();

    if (Polys::Map* map = PrimUvBegin(p, uvName, uv, 1)) {
        const auto pos = [&](int i) { return p.pnts.Pos(i); };
        if (flat)
            MapFace(*map, p, pos(L(0)), pos(L(1)), pos(R(0)), 0, uv);
        for (int i = 0; i + 1 < n && !flat; ++i) {
            MapFace(*map, p, pos(L(i)), pos(L(i + 1)), pos(G(i)), 2 * i, uv);
            MapFace(*map, p, pos(R(i + 1)), pos(R(i)), pos(G(i + 1)), 2 * i + 1, uv);
        }
        // Gables stand vertical and keep no frame.
        if (!closed && !flat && type != 0) {
            MapFace(*map, p, pos(R(0)), pos(L(0)), pos(G(0)), front, uv);
            MapFace(*map, p, pos(L(n - 1)), pos(R(n - 1)), pos(G(n - 1)), front + 1, uv);
        }
    }
    p.SetSketchColor(sketchColor);
    return true;
}
