#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "foundation/PlaneGeom.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwPolygon.h"
#include "host/mesh/tests/FakeMeshEdit.h"

namespace LwNurbsReadFaceTest {
namespace {

using V = st_GCoreVertex*;

class LwNurbsReadFaceF : public ::testing::Test {
protected:
    void SetUp() override { m.MakeCurrent(); }
    const Element<double>* ReadOne() {
        model = std::make_unique<LwNurbs>(m.Op(), FakeMeshEdit::Global(), 0, false);
        return model->elems.Count() == 1 ? model->elems[0] : nullptr;
    }
    std::vector<int> Idx(const std::vector<V>& h) const { return IdxIn(*model, h); }
    static std::vector<int> IdxIn(const LwNurbs& nm, const std::vector<V>& h) {
        std::vector<int> r;
        for (V v : h)
            r.push_back(nm.PntIndexOfHost(v));
        return r;
    }
    // The corner points of one loop of an island.
    static std::vector<int> LoopPnts(const PolygonIsland<double>& isl, int loop) {
        std::vector<int> r;
        for (int k = 0; k < isl.loops[loop].count; ++k)
            r.push_back(isl.corners[isl.loops[loop].start + k].pnt);
        return r;
    }
    // The loop's orientation in the island's plane.
    static bool LoopAcw(const PolygonIsland<double>& isl, int loop) {
        EXPECT_TRUE(isl.AllocPnt2dBuff(0));
        const DynamicArray<Vec2<double>>& b = Surface<double>::Pnt2dBuffC();
        DynamicArray<int> idx;
        for (int p : LoopPnts(isl, loop))
            idx.Add(p, 8);
        return CalcAcwOrient2dFnc(b, idx);
    }

    FakeMeshEdit m;
    std::unique_ptr<LwNurbs> model;
};

// Same cyclic list, or the same reversed after its first item.
bool SameLoop(std::vector<int> a, std::vector<int> b) {
    if (a.size() != b.size())
        return false;
    for (int turn = 0; turn < 2; ++turn) {
        for (size_t s = 0; s < a.size(); ++s) {
            std::rotate(a.begin(), a.begin() + 1, a.end());
            if (a == b)
                return true;
        }
        std::reverse(a.begin(), a.end());
    }
    return false;
}

TEST_F(LwNurbsReadFaceF, ThreeAndFourPointsAreATriangleAndAQuadInHostOrder) {
    // Not convex, not planar: still a triangle and a quad.
    const std::vector<V> t = {m.AddPnt(0, 0, 0), m.AddPnt(0, 0, 0), m.AddPnt(1, 1, 1)};
    const std::vector<V> q = {m.AddPnt(0, 0, 0), m.AddPnt(4, 0, 1), m.AddPnt(1, 1, -1), m.AddPnt(0, 4, 2)};
    st_GCorePolygon* tp = m.AddPol(HOST_ID_FACE, t);
    st_GCorePolygon* qp = m.AddPol(HOST_ID_FACE, q);
    model = std::make_unique<LwNurbs>(m.Op(), FakeMeshEdit::Global(), 0, false);
    ASSERT_EQ(model->elems.Count(), 2);
    const auto* tri = dynamic_cast<const Triangle<double>*>(model->elems[0]);
    const auto* quad = dynamic_cast<const Quad<double>*>(model->elems[1]);
    ASSERT_NE(tri, nullptr);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(tri->hostPol, tp);
    EXPECT_EQ(quad->hostPol, qp);
    const std::vector<int> ti = Idx(t), qi = Idx(q);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(tri->Pnt(PntTopo{0, 0, k, 0}), ti[size_t(k)]);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(quad->Pnt(PntTopo{1, 0, k, 0}), qi[size_t(k)]);
}

TEST_F(LwNurbsReadFaceF, FewerThanThreePointsOrCollinearFiveGiveNoFace) {
    m.AddPol(HOST_ID_FACE, {m.AddPnt(0, 0, 0), m.AddPnt(1, 0, 0)});
    std::vector<V> line;
    for (int k = 0; k < 5; ++k)
        line.push_back(m.AddPnt(k, 2 * k, 0));
    m.AddPol(HOST_ID_FACE, line);
    EXPECT_EQ(ReadOne(), nullptr);
    EXPECT_EQ(model->elems.Count(), 0);
}

// A square with a square hole, joined by a bridge into one chain of 10
// points: one outline of 4 corners and one hole of 4; the bridge is no corner.
TEST_F(LwNurbsReadFaceF, ABridgedSquareHoleIsAnOutlineAndAHoleOfFourCorners) {
    const std::vector<V> o = {m.AddPnt(0, 0, 0), m.AddPnt(10, 0, 0), m.AddPnt(10, 10, 0), m.AddPnt(0, 10, 0)};
    const std::vector<V> h = {m.AddPnt(3, 3, 0), m.AddPnt(3, 6, 0), m.AddPnt(6, 6, 0), m.AddPnt(6, 3, 0)};
    st_GCorePolygon* pol =
        m.AddPol(HOST_ID_FACE, {o[0], o[1], o[2], o[3], o[0], h[0], h[1], h[2], h[3], h[0]});
    const auto* isl = dynamic_cast<const PolygonIsland<double>*>(ReadOne());
    ASSERT_NE(isl, nullptr);
    EXPECT_EQ(isl->hostPol, pol);
    ASSERT_EQ(isl->loops.Count(), 2);
    EXPECT_EQ(isl->loops[0], Interval(0, 4));
    EXPECT_EQ(isl->loops[1], Interval(4, 4));
    EXPECT_EQ(isl->corners.Count(), 8);
    EXPECT_TRUE(SameLoop(LoopPnts(*isl, 0), Idx(o)));
    EXPECT_TRUE(SameLoop(LoopPnts(*isl, 1), Idx(h)));
    EXPECT_NE(LoopAcw(*isl, 0), LoopAcw(*isl, 1));
    for (int k = 0; k < isl->corners.Count(); ++k) {
        EXPECT_EQ(isl->corners[k].state, -1);
        EXPECT_EQ(isl->corners[k].uv, Interval());
        EXPECT_EQ(isl->corners[k].pos, model->pnts[isl->corners[k].pnt].pos);
    }
    EXPECT_NE(isl->orient, -1);
    EXPECT_TRUE(model->IsValidAsrt());
}

// Two squares touching at one corner, both running the chain's way: one
// outline through the shared point twice, no hole.
TEST_F(LwNurbsReadFaceF, LoopsTouchingAtAPointAreOneOutline) {
    V a = m.AddPnt(0, 0, 0), b = m.AddPnt(1, 0, 0), p = m.AddPnt(1, 1, 0), c = m.AddPnt(0, 1, 0);
    V e = m.AddPnt(2, 1, 0), f = m.AddPnt(2, 2, 0), g = m.AddPnt(1, 2, 0);
    m.AddPol(HOST_ID_FACE, {a, b, p, e, f, g, p, c});
    const auto* isl = dynamic_cast<const PolygonIsland<double>*>(ReadOne());
    ASSERT_NE(isl, nullptr);
    ASSERT_EQ(isl->loops.Count(), 1);
    EXPECT_EQ(isl->corners.Count(), 8);
    const std::vector<int> outline = LoopPnts(*isl, 0);
    EXPECT_EQ(std::count(outline.begin(), outline.end(), model->PntIndexOfHost(p)), 2);
    EXPECT_TRUE(SameLoop(outline, Idx({a, b, p, e, f, g, p, c})));
}

// Random convex outlines in random planes, each with or without a convex
// hole bridged from a random outline corner: the outline and the hole come
// back as they were listed, the hole running against the outline.
TEST_F(LwNurbsReadFaceF, RandomBridgedFacesSplitBackIntoTheirLoops) {
    std::mt19937 rng(1230);
    std::uniform_real_distribution<double> u01(0, 1), c(-20, 20);
    // One corner in each of n equal sectors: no gap between corners reaches
    // half a turn, so the ring holds its centre and a hole there of a fifth
    // of its radius (a hole outside the outline is no face).
    auto ring = [&](FakeMeshEdit& mesh, int n, double r, const Vec3<double>& o, const Vec3<double>& I,
                    const Vec3<double>& J, bool acw) {
        std::vector<double> ang;
        for (int k = 0; k < n; ++k)
            ang.push_back((k + 0.05 + 0.9 * u01(rng)) * 6.283185307179586 / n);
        if (!acw)
            std::reverse(ang.begin(), ang.end());
        std::vector<V> p;
        for (double t : ang) {
            const Vec3<double> q = o + I * (r * std::cos(t)) + J * (r * std::sin(t));
            p.push_back(mesh.AddPnt(q.x, q.y, q.z));
        }
        return p;
    };
    for (int it = 0; it < 60; ++it) {
        FakeMeshEdit one;
        one.MakeCurrent();
        Vec3<double> n(c(rng), c(rng), c(rng));
        if (!n.Normalize())
            continue;
        Vec3<double> I = n.Cross(Vec3<double>(0.3, 0.5, 0.7)).Normalized();
        Vec3<double> J = n.Cross(I).Normalized();
        const Vec3<double> o(c(rng), c(rng), c(rng));
        const bool acw = rng() % 2;
        const std::vector<V> outer = ring(one, 5 + int(rng() % 10), 10, o, I, J, acw);
        const bool withHole = it % 3 != 0;
        std::vector<V> chain = outer;
        std::vector<V> hole;
        if (withHole) {
            hole = ring(one, 3 + int(rng() % 6), 2, o, I, J, !acw);
            const size_t at = rng() % outer.size();
            std::rotate(chain.begin(), chain.begin() + long(at), chain.end());
            chain.push_back(chain[0]);
            // The bridge goes to the hole's nearest corner, so that it
            // crosses neither loop.
            auto dist = [&](V q) {
                const FakeMeshEdit::Pnt* a = one.PntOf(chain[0]);
                const FakeMeshEdit::Pnt* b = one.PntOf(q);
                return Vec3<double>(a->pos[0], a->pos[1], a->pos[2])
                    .Dist(Vec3<double>(b->pos[0], b->pos[1], b->pos[2]));
            };
            std::rotate(
                hole.begin(),
                std::min_element(hole.begin(), hole.end(), [&](V x, V y) { return dist(x) < dist(y); }),
                hole.end());
            chain.insert(chain.end(), hole.begin(), hole.end());
            chain.push_back(hole[0]);
        }
        one.AddPol(HOST_ID_FACE, chain);
        const LwNurbs nm(one.Op(), FakeMeshEdit::Global(), 0, false);
        ASSERT_EQ(nm.elems.Count(), 1) << it;
        const auto* isl = dynamic_cast<const PolygonIsland<double>*>(nm.elems[0]);
        ASSERT_NE(isl, nullptr) << it;
        ASSERT_EQ(isl->loops.Count(), withHole ? 2 : 1) << it;
        EXPECT_TRUE(SameLoop(LoopPnts(*isl, 0), IdxIn(nm, outer))) << it;
        if (withHole) {
            EXPECT_TRUE(SameLoop(LoopPnts(*isl, 1), IdxIn(nm, hole))) << it;
            EXPECT_NE(LoopAcw(*isl, 0), LoopAcw(*isl, 1)) << it;
        }
        // Turned to face the way the host's list does.
        Vec3<double> sn;
        ASSERT_TRUE(isl->CalcSurfNorm(sn));
        Vec3<double> ln;
        DynamicArray<int> list;
        for (int p : IdxIn(nm, chain))
            list.Add(p, 16);
        ASSERT_TRUE(CalcPolNormShiftFnc(nm.pnts, list, ln));
        EXPECT_GT(sn.Dot(ln), 0) << it;
    }
}

TEST_F(LwNurbsReadFaceF, AllocLwFaceLeavesTheIslandAsItWasWhenItFails) {
    Points<double> table;
    for (int k = 0; k < 5; ++k) {
        Pnt<double> p;
        p.pos = Vec3<double>(k, k, k);
        table.pnts.Add(p, 8);
    }
    LwPolygon<double> isl(&table);
    DynamicArray<int> list;
    for (int k = 0; k < 5; ++k)
        list.Add(k, 8);
    EXPECT_FALSE(isl.AllocLwFace(list));
    list[4] = 99;  // outside the table
    EXPECT_FALSE(isl.AllocLwFace(list));
    EXPECT_EQ(isl.loops.Count(), 0);
    EXPECT_EQ(isl.corners.Count(), 0);
    EXPECT_EQ(isl.orient, -1);
}

}  // namespace
}  // namespace LwNurbsReadFaceTest
