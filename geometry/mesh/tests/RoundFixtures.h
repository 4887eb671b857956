#pragma once
// The solids and checks the mesh round tests share: prisms and other solids
// of flat faces, a cylinder whose side is four quarter patches, a round of
// picked edges, the closed and wound checks of a round's or offset's
// result, and the check of a fillet patch about its axis.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/Container.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/mesh/tests/SolidFixtures.h"
#include "geometry/offset/SMesh.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "view/HndParam.h"

namespace roundfix {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
constexpr double kTol = 1e-6;

// A prism over a convex polygon in z = 0 (anticlockwise seen from +z) up to
// height h; faces outward. Bottom points 0..n-1, top n..2n-1.
struct Prism : solidfix::Solid {
    int n = 0;

    Prism(const std::vector<std::pair<double, double>>& outline, double h) : n(int(outline.size())) {
        for (int z = 0; z < 2; ++z)
            for (auto [x, y] : outline)
                polys.pnts.AddPoint(V3(x, y, z * h), 64);
        std::vector<int> bottom, top;
        for (int i = 0; i < n; ++i) {
            bottom.push_back(n - 1 - i);
            top.push_back(n + i);
            const int j = (i + 1) % n;
            Face({i, j, n + j, n + i});
        }
        Face(bottom);
        Face(top);
    }
    // Any solid of flat faces (n stays 0: no prism edges).
    Prism(const std::vector<V3>& pts, const std::vector<std::vector<int>>& faces) {
        for (const V3& q : pts)
            polys.pnts.AddPoint(q, 64);
        for (const auto& f : faces)
            Face(f);
    }
    // Every mesh edge once, as (lower, higher) point pairs.
    std::vector<std::pair<int, int>> Edges() const {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            out.push_back({i, j});
            out.push_back({n + i, n + j});
            out.push_back({i, n + i});
        }
        return out;
    }
};

inline std::vector<std::pair<double, double>> Rect(double w, double d) {
    return {{0, 0}, {w, 0}, {w, d}, {0, d}};
}

inline std::vector<std::pair<double, double>> Regular(int n, double r) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < n; ++i)
        out.push_back({r * std::cos(2 * M_PI * i / n), r * std::sin(2 * M_PI * i / n)});
    return out;
}

// Rounds the picked edges of m, each by its own value, in mode (0 fillet,
// 1 chamfer, 2 blend) into res.
inline void RoundEdgesBy(Prism& m, SMesh& sm, Polys& res, const std::vector<std::pair<int, int>>& edges,
                         const std::vector<double>& values, int mode) {
    solidfix::PickEdges(m.polys, sm, edges, values);
    Container<Seg> outSegs;
    sm.Round(res, mode, outSegs, kTol);
}

// Rounds the picked edges of m by value v in mode (0 fillet, 1 chamfer)
// into res.
inline void RoundEdges(Prism& m, SMesh& sm, Polys& res, const std::vector<std::pair<int, int>>& edges,
                       double v, int mode) {
    RoundEdgesBy(m, sm, res, edges, std::vector<double>(edges.size(), v), mode);
}

// A point's position to 1e-7, to match edge ends by.
using PosKey = std::tuple<long long, long long, long long>;
inline PosKey KeyOf(const V3& q) {
    return PosKey(std::llround(q.x * 1e7), std::llround(q.y * 1e7), std::llround(q.z * 1e7));
}

// The result's faces with the source faces the run did not take (those it
// took are replaced): the number of edges, keyed by their end positions,
// not used by exactly two faces; every point the result uses is finite.
// The number of edges seen goes to seen when given.
inline int CountOpenEdges(const Polys& res, const Polys& src, const SMesh& sm, const std::string& what,
                          int* seen = nullptr) {
    std::map<std::pair<PosKey, PosKey>, int> uses;
    auto add = [&](const Surf& s, bool checkFinite) {
        for (int l = 0; l < s.IhCount(); ++l)
            for (const Seg* e : s[l]) {
                for (int k = 0; checkFinite && k < e->Count(); ++k) {
                    const V3 q = e->PC(k).CalcCp();
                    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) << what;
                }
                const PosKey a = KeyOf(e->PC(0).CalcCp()), b = KeyOf(e->PC(e->Count() - 1).CalcCp());
                if (a != b)
                    ++uses[{std::min(a, b), std::max(a, b)}];
            }
    };
    std::set<const Surf*> taken;
    for (const SPol* p : sm.spols)
        taken.insert(p->surf);
    for (const Surf* s : src.surfs)
        if (taken.count(s) == 0)
            add(*s, false);
    for (const Surf* s : res.surfs)
        add(*s, true);
    int bad = 0;
    for (auto [e, n] : uses)
        bad += n != 2;
    if (seen != nullptr)
        *seen = int(uses.size());
    return bad;
}

// The mesh after the round closes: no open edge (see CountOpenEdges).
inline void ExpectClosed(const Polys& res, const Polys& src, const SMesh& sm, const std::string& what) {
    EXPECT_EQ(CountOpenEdges(res, src, sm, what), 0) << what;
}

// Results wind consistently: every edge of the result's faces and
// patches and the source faces it did not take runs once each way.
inline void ExpectWound(const Polys& res, const Polys& src, const SMesh& sm, const std::string& what) {
    std::map<std::pair<PosKey, PosKey>, int> dir;
    std::set<const Surf*> taken;
    for (const SPol* p : sm.spols)
        taken.insert(p->surf);
    // A patch's edges run round it the other way from a flat outline.
    auto add = [&](const Surf& s) {
        for (const Seg* e : s[0]) {
            const PosKey a = KeyOf(e->PC(0).CalcCp()), b = KeyOf(e->PC(e->Count() - 1).CalcCp());
            if (a != b)
                ++dir[s.IsNSurf() ? std::pair(b, a) : std::pair(a, b)];
        }
    };
    for (const Surf* s : src.surfs)
        if (taken.count(s) == 0)
            add(*s);
    for (const Surf* s : res.surfs)
        add(*s);
    int bad = 0;
    for (auto [e, n] : dir)
        bad += n != 1 || dir.count({e.second, e.first}) == 0;
    EXPECT_EQ(bad, 0) << what;
}

// Samples the patch on a 5 x 7 grid of its parameters: every point lies at
// r (to tol) from the line through c0 and c1, as a fillet about its axis.
inline void ExpectOnAxis(const NurbsSurface<double>& ns, const V3& c0, const V3& c1, double r, double tol) {
    const BKnot<double>&ku = ns.knotU, &kv = ns.knotV;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 6; ++j) {
            V3 q, f;
            EXPECT_TRUE(ns.CalcPnt(q, ku[ku.p] + (ku[ku.Count() - 1 - ku.p] - ku[ku.p]) * i / 4,
                                   kv[kv.p] + (kv[kv.Count() - 1 - kv.p] - kv[kv.p]) * j / 6));
            q.ProjEdge(f, c0, c1);
            EXPECT_NEAR(q.Dist(f), r, tol);
        }
}

// A patch over a grid of m's points (first index u), weights 1 unless given.
inline void AddPatch(Prism& m, const std::vector<std::vector<int>>& idx,
                     const std::vector<std::vector<double>>* w = nullptr) {
    solidfix::AddPatch(m.polys, idx, w);
}

// The cylinder of quarter patches of radius r and height h (see
// solidfix::AddCylinder), as a solid to round.
inline std::unique_ptr<Prism> NurbsCylinder(double r, double h) {
    auto m = std::make_unique<Prism>(std::vector<V3>{}, std::vector<std::vector<int>>{});
    solidfix::AddCylinder(*m, r, h);
    return m;
}

}  // namespace roundfix
