// Jitter against the input: every point moved by an offset whose UCS
// components lie between the given bounds, the same moves for the same
// seed, none drawn for equal bounds; islands moved rigidly about their
// pivots (turned, scaled on all axes or on one), with the pivot list where
// each pivot went. Random frames, repeated points, tiny and huge values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "foundation/Rand.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"

namespace GObjJitterTest {

using V = Vec3<double>;
using CS = CSys<double>;

// The core scene with its moves recorded.
class MoveScene : public gobjtest::CoreScene {
public:
    // MovePnt only records here and leaves points as they were, so a test can compare source and
    // target. Entries stand in call order, and a later run appends to them until the list is
    // cleared.
    std::vector<std::pair<int, V>> moves;
    void MovePnt(int k, const V& pos) override { moves.emplace_back(k, pos); }
    // Where point k went, or where it was.
    V At(int k) const {
        V p = points[k];
        // No break at a match: if a point was moved more than once, the last move wins.
        for (const auto& m : moves)
            if (m.first == k)
                p = m.second;
        return p;
    }
};

// An orthonormal right-handed frame: k is made perpendicular to i, and k x i completes it (z x x =
// y). The origin lies within half of scale on each world axis, so frame and points have like
// sizes.
CS RandomFrame(std::mt19937& rng, double scale) {
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    const V i = V(u(rng), u(rng), u(rng)).Normalized();
    const V k = i.Cross(V(u(rng), u(rng), u(rng))).Normalized();
    return CS(i, k.Cross(i), k, V(u(rng), u(rng), u(rng)) * scale);
}

// Components of v along the frame's axes. The origin is not subtracted, so this suits offsets;
// positions come out right only for a frame at the world origin.
V Local(const CS& cs, const V& v) {
    return V(v.Dot(cs.I), v.Dot(cs.J), v.Dot(cs.K));
}

struct Args {
    int mode = 0;
    bool fixed = false;
    V posMax, posMin, rotMax, rotMin;
    double scaleMax = 1, scaleMin = 1;
    int pivot = 0;
    bool single = false;
    int axis = 0;
    uint64_t seed = 1234;
};

// Jitter takes each maximum before its minimum. The pairs share a type, so swapped arguments would
// still compile.
bool RunJitter(GObj& o, const Args& a, const CS& cs, DynamicArray<V>& pivots) {
    return o.Jitter(a.mode, a.fixed, a.posMax, a.posMin, a.rotMax, a.rotMin, a.scaleMax, a.scaleMin, a.pivot,
                    a.single, a.axis, a.seed, cs, pivots);
}

TEST(Jitter, PointsMoveWithinTheBoundsTheSameForTheSameSeed) {
    std::mt19937 rng(125);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 30; ++round) {
        // From 1e-4 up to 1e6; bounds and tolerance grow with it, so the checks stay relative to
        // the size of the input.
        const double scale = std::pow(10.0, -4 + 10 * u(rng));
        const CS cs = RandomFrame(rng, scale);
        MoveScene sc;
        for (int i = 0; i < 40; ++i) {
            const V p = V(u(rng), u(rng), u(rng)) * scale;
            sc.AddPnt(p);
            if (i % 5 == 0)
                sc.AddPnt(p);  // a repeated point
        }
        Args a;
        a.posMin = V(-u(rng), 0, u(rng)) * scale;
        a.posMax = a.posMin + V(0.5 + u(rng), 0, (0.5 + u(rng)) * 1e-3) * scale;  // y: no span
        a.seed = rng();
        GObj o(sc);
        DynamicArray<V> pivots;
        // A leftover entry, so that the count of 0 after the run proves the list was emptied
        // rather than never touched.
        pivots.Add(V(1, 2, 3), 1);
        ASSERT_TRUE(RunJitter(o, a, cs, pivots));
        EXPECT_EQ(pivots.Count(), 0) << "emptied, no islands in mode 0";
        ASSERT_EQ(int(sc.moves.size()), sc.points.Count());
        const double eps = 1e-12 * scale;
        for (int i = 0; i < sc.points.Count(); ++i) {
            ASSERT_EQ(sc.moves[i].first, i);
            // The offset is compared in the frame's own axes because the bounds are given there;
            // in world axes a turned frame would mix the three ranges.
            const V off = Local(cs, sc.moves[i].second - sc.points[i]);
            EXPECT_GE(off.x, a.posMin.x - eps);
            EXPECT_LE(off.x, a.posMax.x + eps);
            EXPECT_NEAR(off.y, a.posMax.y, eps) << "no span gives the max";
            EXPECT_GE(off.z, a.posMin.z - eps);
            EXPECT_LE(off.z, a.posMax.z + eps);
        }
        // Two numbers a point, none for y.
        uint64_t state = a.seed;
        // Replays the generator from the seed, wrapping modulo 2^64. One extra draw, say for the
        // spanless y, would end in a different state.
        for (int i = 0; i < 2 * sc.points.Count(); ++i)
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The generator state is static and shared, so it has to be read before the next run seeds
        // it again.
        EXPECT_EQ(Rand::m_lcr_value, state);
        // Again with the same seed: the same moves; another seed: others.
        const auto first = sc.moves;
        sc.moves.clear();
        ASSERT_TRUE(RunJitter(o, a, cs, pivots));
        EXPECT_EQ(sc.moves, first);
        sc.moves.clear();
        a.seed += 1;
        ASSERT_TRUE(RunJitter(o, a, cs, pivots));
        EXPECT_NE(sc.moves, first);
    }
}

TEST(Jitter, EqualBoundsAndTheFixedFlagDrawNothing) {
    for (const bool fixed : {false, true}) {
        MoveScene sc;
        sc.AddPnt(V(1, 2, 3));
        sc.AddPnt(V(1, 2, 3));
        sc.AddPnt(V(-1e9, 4e-9, 0));
        Args a;
        a.fixed = fixed;
        a.posMax = V(0.5, -2, 3);
        // With the fixed flag the minimum differs but must be ignored; without it the bounds are
        // equal. Both ways have to give exactly posMax.
        a.posMin = fixed ? V(-7, -8, -9) : a.posMax;
        a.seed = 42;
        const CS cs(V(0, 1, 0), V(0, 0, 1), V(1, 0, 0), V(5, 5, 5));
        GObj o(sc);
        DynamicArray<V> pivots;
        ASSERT_TRUE(RunJitter(o, a, cs, pivots));
        EXPECT_EQ(Rand::m_lcr_value, 42u) << "no number drawn";
        // The frame's i, j, k are world y, z, x, so the local offset (0.5, -2, 3) becomes (3, 0.5,
        // -2) in world. The frame origin (5, 5, 5) plays no part in an offset.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sc.moves[i].second, sc.points[i] + V(3, 0.5, -2));
    }
}

// Three separate boxes, each an island.
void ThreeBoxes(MoveScene& sc, double scale) {
    sc.Box(V(0, 0, 0) * scale, V(1, 2, 3) * scale);
    sc.Box(V(5, 0, 0) * scale, V(6, 1, 1) * scale);
    sc.Box(V(-4, -4, 2) * scale, V(-3, -2, 2.5) * scale);
    sc.Users();
}

TEST(Jitter, FixedIslandsMoveByOneOffsetAboutTheirPivots) {
    const CS cs(V(1, 0, 0), V(0, 0, -1), V(0, 1, 0), V(2, 3, 4));  // K along world y
    for (int height = 0; height < 4; ++height) {
        MoveScene sc;
        ThreeBoxes(sc, 1);
        GObj o(sc);
        // Islands come from the volumes read here, so this has to precede a run in mode 1.
        ASSERT_TRUE(o.AllocVolumesUV(false, false));
        ASSERT_EQ(o.Geom()->vols.Count(), 3);
        Args a;
        a.mode = 1;
        a.fixed = true;
        a.posMax = V(1, -2, 0.5);
        a.pivot = height;
        DynamicArray<V> pivots;
        ASSERT_TRUE(RunJitter(o, a, cs, pivots));
        ASSERT_EQ(pivots.Count(), 3);
        ASSERT_EQ(int(sc.moves.size()), sc.points.Count());
        // Local (1, -2, 0.5) turns into world (1, 0.5, 2), since j runs down world z and k up
        // world y.
        V shift;
        cs.CalcVectorIjkToWorld(shift, a.posMax);
        for (const auto& m : sc.moves) {
            const V d = m.second - sc.points[m.first];
            EXPECT_NEAR((d - shift).Length(), 0, 1e-12);
        }
        // The first box's pivot: centre in i and j, k (world y) by height.
        const double k[4] = {0 - 3, 1 - 3, 2 - 3, 0};
        V pivot;
        // Heights 0, 1 and 2 are the bottom, middle and top along k; 3 is the frame origin. For
        // height 0 the local point (-1.5, 2.5, -3) is world (0.5, 0, 1.5), the middle of the box's
        // lowest face in y.
        cs.CalcPntIjkToWorld(pivot, height < 3 ? V(0.5 - 2, 4 - 1.5, k[height]) : V());
        EXPECT_NEAR((pivots[0] - (pivot + shift)).Length(), 0, 1e-12) << height;
    }
}

// Random turns and scales: each island moves rigidly, its distances to the
// pivot (and between points) scaled by the island's factor; on one axis
// the other two axes' components keep their lengths.
TEST(Jitter, IslandsTurnAndScaleAboutTheirPivots) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 20; ++round) {
        const double scale = std::pow(10.0, -3 + 6 * u(rng));
        const CS cs = RandomFrame(rng, scale);
        MoveScene sc;
        ThreeBoxes(sc, scale);
        GObj o(sc);
        ASSERT_TRUE(o.AllocVolumesUV(false, false));
        Args a;
        a.mode = 1;
        a.posMin = V(-1, -1, -1) * scale;
        a.posMax = V(1, 2, 3) * scale;
        a.rotMin = V(-3, -1, 0);
        a.rotMax = V(3, 1, 6);
        a.scaleMin = 0.5;
        a.scaleMax = 2;
        // Pivot and axis step together while single alternates, so within six rounds each of the
        // three heights is met both with and without single-axis scaling.
        a.pivot = round % 3;
        a.single = round % 2 == 1;
        a.axis = round % 3;
        a.seed = rng();
        DynamicArray<V> pivots;
        ASSERT_TRUE(RunJitter(o, a, cs, pivots));
        ASSERT_EQ(pivots.Count(), 3);
        const CVolumes& vols = o.Geom()->vols;
        for (int j = 0; j < 3; ++j) {
            // An island has its own point list: pos serves as the place before the move, and
            // srcIndex leads to the scene point whose move was recorded.
            const Points<double>& pts = vols.objects[j]->pnts;
            // The island's pivot before the move.
            Box3<double> box;
            // The box is taken in the frame, not in world: for a turned frame the two boxes have
            // different centres, and the pivot is defined by the frame's.
            cs.CalcBoxWorldToCs(box, pts);
            const double kz[3] = {box.min.z, (box.min.z + box.max.z) / 2, box.max.z};
            V w;
            cs.CalcPntIjkToWorld(w, V((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, kz[a.pivot]));
            // The factor from the first point; every other agrees.
            const V p0 = pts[0].pos, q0 = sc.At(pts[0].srcIndex);
            const double f = (q0 - pivots[j]).Length() / (p0 - w).Length();
            // Scaling one axis gives no common ratio: with factor 2, the offset (1, 1, 0) becomes
            // (2, 1, 0), a ratio of about 1.58. Only the upper limit is tested then.
            EXPECT_GE(f, a.single ? 0 : 0.5 - 1e-9);
            EXPECT_LE(f, 2 + 1e-9);
            for (int i = 0; i < pts.Count(); ++i) {
                const V p = pts[i].pos, q = sc.At(pts[i].srcIndex);
                if (!a.single) {
                    EXPECT_NEAR((q - pivots[j]).Length(), f * (p - w).Length(), 1e-9 * scale);
                }
                // Distances between points catch a deformation that keeps each point's distance to
                // the pivot, such as points sliding around it.
                for (int i2 = 0; i2 < i && !a.single; ++i2)
                    EXPECT_NEAR((q - sc.At(pts[i2].srcIndex)).Length(), f * (p - pts[i2].pos).Length(),
                                1e-9 * scale);
            }
        }
    }
}

TEST(Jitter, OneAxisScalesOnlyThatAxis) {
    const CS cs(V(0, 1, 0), V(0, 0, 1), V(1, 0, 0), V(0, 0, 0));
    // Axis 3 names none of the three axes, and the expected sizes then stay 4, 6 and 2.
    for (int axis = 0; axis < 4; ++axis) {
        MoveScene sc;
        sc.Box(V(0, 0, 0), V(2, 4, 6));
        sc.Users();
        GObj o(sc);
        ASSERT_TRUE(o.AllocVolumesUV(false, false));
        Args a;
        a.mode = 1;
        // Fixed takes the maximum, so the factor is exactly 3 although scaleMin is still 1.
        a.fixed = true;
        a.scaleMax = 3;
        a.single = true;
        a.axis = axis;
        a.pivot = 1;
        DynamicArray<V> pivots;
        ASSERT_TRUE(RunJitter(o, a, cs, pivots));
        // Local extents (i = world y 4, j = world z 6, k = world x 2).
        Box3<double> box;
        for (const auto& m : sc.moves)
            box += Local(cs, m.second);
        const V size = box.Size();
        EXPECT_NEAR(size.x, axis == 0 ? 12 : 4, 1e-12);
        EXPECT_NEAR(size.y, axis == 1 ? 18 : 6, 1e-12);
        EXPECT_NEAR(size.z, axis == 2 ? 6 : 2, 1e-12);
        // The middle pivot is the box centre (1, 2, 3). With no offset, scaling about it leaves it
        // in place, whichever axis is chosen.
        EXPECT_NEAR(pivots[0].x, 1, 1e-12);
        EXPECT_NEAR(pivots[0].y, 2, 1e-12);
        EXPECT_NEAR(pivots[0].z, 3, 1e-12);
    }
}

TEST(Jitter, BadArgumentsMoveNothing) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const CS cs(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V());
    for (int c = 0; c < 5; ++c) {
        MoveScene sc;
        sc.AddPnt(V(1, 1, 1));
        GObj o(sc);
        Args a;
        if (c == 0)
            a.mode = 2;
        if (c == 1)
            a.mode = -1;
        if (c == 2)
            a.posMax = V(inf, 0, 0);
        // Cases 2 to 4 run in mode 0, so a non-finite turn or scale is refused even where points
        // are moved by an offset alone.
        if (c == 3)
            a.rotMin = V(0, nan, 0);
        if (c == 4)
            a.scaleMax = inf;
        DynamicArray<V> pivots;
        EXPECT_FALSE(RunJitter(o, a, cs, pivots)) << c;
        EXPECT_TRUE(sc.moves.empty());
    }
    // Islands without volumes read move nothing.
    MoveScene sc;
    sc.Box(V(0, 0, 0), V(1, 1, 1));
    sc.Users();
    GObj o(sc);
    Args a;
    a.mode = 1;
    DynamicArray<V> pivots;
    // Having no islands counts as success, unlike the refused arguments above.
    EXPECT_TRUE(RunJitter(o, a, cs, pivots));
    EXPECT_TRUE(sc.moves.empty());
    GObj none;
    // An object made without a scene fails even with the default arguments.
    EXPECT_FALSE(RunJitter(none, Args(), cs, pivots));
}

}  // namespace GObjJitterTest
