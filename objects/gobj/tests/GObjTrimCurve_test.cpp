// A picked curve trimmed back to the curves crossing it, in flat and
// oblique planes: the picked part goes, the rest is written and the picked
// curve removed; picks of anything else, or a refused write, change nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "geometry/curve/CurPick.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCurScene.h"
#include "view/PolPick.h"

namespace GObjTrimCurveTest {

using namespace gobjcurtest;
constexpr double kTol = 1e-7;

struct Trim : ::testing::TestWithParam<V> {
    CurScene scene;
    CSys<double> cs = Frame(V(1, 2, 3), GetParam());
    GObj obj{scene};

    // A horizontal line (0,1)-(4,1) crossed by x = 1 and x = 3 (y 0 to 2),
    // and a circle about (2,5) of radius 1 crossed by y = 5.
    void Build() {
        Curs s;
        s.AddLine(At(cs, 0, 1), At(cs, 4, 1), -1, 1);
        s.AddLine(At(cs, 1, 0), At(cs, 1, 2), -1, 1);
        s.AddLine(At(cs, 3, 0), At(cs, 3, 2), -1, 1);
        AddCircleAt(s, cs, 2, 5, 1);
        s.AddLine(At(cs, 0, 5), At(cs, 4, 5), -1, 1);
        scene.Put(s);
        ASSERT_TRUE(obj.Alloc(true, false, false, false, false, false));
    }
    // A pick of curve c's segment at the point nearest to (x, y).
    CurPick<double> PickAt(int c, double x, double y) const {
        const Cur& cur = *obj.Geom()->curs.CurAt(c);
        const V want = At(cs, x, y);
        CurPick<double> best(c, -1, -1, 0);
        double bestD = 1e300;
        for (int j = 0; j < cur.SegCount(); ++j) {
            const BaseSeg<double>& s = *cur.SegAt(j);
            for (int k = 0; k <= 400; ++k) {
                const double t = s.StartT() + (s.EndT() - s.StartT()) * k / 400;
                V p;
                s.CalcPnt(p, t);
                if ((p - want).Length() < bestD) {
                    bestD = (p - want).Length();
                    best = CurPick<double>(c, j, -1, t);
                }
            }
        }
        return best;
    }
    // The written curves' frame samples.
    std::vector<std::vector<V>> Written(int first) const {
        std::vector<std::vector<V>> out;
        for (int e = first; e < scene.layer.CurCount(); ++e)
            out.push_back(Samples(*scene.layer.CurAt(e), cs, 16));
        return out;
    }
};

TEST_P(Trim, TheMiddleOfALineGoesAndItsOuterPartsStay) {
    Build();
    const int first = scene.layer.CurCount();
    ASSERT_TRUE(obj.TrimCurve(PickAt(0, 2, 1), cs, kTol));
    EXPECT_EQ(scene.removed, std::vector<int>{0});
    const auto w = Written(first);
    ASSERT_EQ(w.size(), 2u);
    for (const auto& c : w)
        for (const V& p : c) {
            EXPECT_NEAR(p.y, 1, 1e-9);
            EXPECT_TRUE(p.x < 1 + 1e-9 || p.x > 3 - 1e-9) << p.x;
        }
}

TEST_P(Trim, AnEndPartGoesAndTheRestIsRejoined) {
    Build();
    const int first = scene.layer.CurCount();
    ASSERT_TRUE(obj.TrimCurve(PickAt(0, 0.5, 1), cs, kTol));
    const auto w = Written(first);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_NEAR(std::min(w[0].front().x, w[0].back().x), 1, 1e-9);
    EXPECT_NEAR(std::max(w[0].front().x, w[0].back().x), 4, 1e-9);
}

TEST_P(Trim, TheUpperHalfOfACircleGoes) {
    Build();
    const int first = scene.layer.CurCount();
    ASSERT_TRUE(obj.TrimCurve(PickAt(3, 2, 6), cs, kTol));
    EXPECT_EQ(scene.removed, std::vector<int>{3});
    const auto w = Written(first);
    ASSERT_EQ(w.size(), 1u);
    for (const V& p : w[0]) {
        EXPECT_LT(p.y, 5 + 1e-9);
        EXPECT_NEAR((p - V(2, 5, 0)).Length(), 1, 1e-9);
    }
}

TEST_P(Trim, OtherPicksAndARefusedWriteChangeNothing) {
    Build();
    EXPECT_FALSE(obj.TrimCurve(PolPick<double>(0, 0, 0, -1, 0), cs, kTol));
    EXPECT_FALSE(obj.TrimCurve(CurPick<double>(9, 0, -1, 0.5), cs, kTol));
    EXPECT_EQ(scene.writeCalls, 0);
    scene.refuse = true;
    EXPECT_FALSE(obj.TrimCurve(PickAt(0, 2, 1), cs, kTol));
    EXPECT_TRUE(scene.removed.empty());
}

std::string PlaneName(const ::testing::TestParamInfo<V>& i) {
    static const char* const kNames[] = {"Flat", "SeenAlongX", "SeenAlongY"};
    return kNames[i.index];
}

INSTANTIATE_TEST_SUITE_P(Planes, Trim, ::testing::Values(V(0, 0, 1), V(1, 0.4, 0.3), V(0.3, 1, -0.5)),
                         PlaneName);

}  // namespace GObjTrimCurveTest
