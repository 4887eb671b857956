// The opening a window cuts into its wall: the cut wall closes and loses
// exactly the drill's part inside it (mid-wall, at the foot, at a mitred
// end, at random places, one after another); a wall the cut would leave
// open and a refused write keep the wall as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "architecture/walls/WindowObj.h"
#include "architecture/walls/tests/WindowTestUtil.h"
#include "servers/table/CellClasses.h"
#include "tools/sketch/RectCorn.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"

namespace WindowCutTest {

using namespace wintest;
using cvoltest::Face;
constexpr double kTol = 1e-6;

struct Cut {
    WindowObj::CutResult result = WindowObj::kCutNone;
    WallDepthEdge probe;
};

// A window x by y centred at (cx, cy) on the face z = 0, its opening cut.
Cut CutWindow(WallScene& s, double cx, double cy, double x, double y, bool leftCorner = false) {
    CVolumes& vols = s.Read();
    Options o;
    o.SetSize(x, y);
    const CSys<double> cs = FrontFrame(V(cx, cy, 0));
    Cut c;
    c.probe = WallDepthEdge(vols, cs, o.obj, o.Size(), kTol);
    WindowObj w(s.elems);
    w.AllocWindow(o.Win(), o.Size(), 0, c.probe, 1e-9);
    RectTool tool;
    tool.SetSize(*o.obj.GetTagTM(WindowObjOpt::kSize));
    if (leftCorner) {
        RectCorn& corn = *static_cast<RectCorn*>(tool.GetTagM(RectTool::kCorn)->GetM());
        SetIntDirt(corn, RectCorn::kEnabled, 1);
        SetIntDirt(corn, RectCorn::kLeftCorn, 1);
    }
    if (!w.AllocDrillPolys(c.probe, tool, 16, WindowFrame(cs)))
        return c;
    c.result = w.CutOpening(vols, c.probe, kTol);
    return c;
}

double WallVolume() {
    return 4 * 2.6 * 0.3;
}

// The length of [a0, a1] inside [b0, b1].
double Overlap(double a0, double a1, double b0, double b1) {
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

TEST(WindowCut, OpeningsMidWallAndAtTheFootCloseAndRemoveTheirVolume) {
    ASSERT_TRUE(RegisterCellClasses());
    struct Case {
        const char* what;
        double cx, cy, x, y;
    };
    const Case cases[] = {
        {"window mid-wall", 2, 1.2, 1.2, 1.5},
        {"door at the foot", 1, 1.05, 0.9, 2.1},
        {"up to the top", 3, 2.0, 0.8, 1.2},
        {"from end to end", 2, 1.3, 4, 0.6},
    };
    for (const Case& c : cases) {
        WallScene s;
        s.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
        const Cut cut = CutWindow(s, c.cx, c.cy, c.x, c.y);
        ASSERT_EQ(cut.result, WindowObj::kCutDone) << c.what;
        EXPECT_FALSE(s.elems.removed.empty()) << c.what;
        const std::vector<Face> after = FacesAfter(s.elems);
        cvoltest::ExpectClosed(after, c.what);
        const double inside = Overlap(c.cx - c.x / 2, c.cx + c.x / 2, 0, 4) *
                              Overlap(c.cy - c.y / 2, c.cy + c.y / 2, 0, 2.6) * 0.3;
        EXPECT_NEAR(cvoltest::Volume(after), WallVolume() - inside, 1e-9) << c.what;
    }
}

TEST(WindowCut, AtAMitredWallEndTheOpeningEndsOnTheMitre) {
    ASSERT_TRUE(RegisterCellClasses());
    for (bool corner : {true, false}) {
        WallScene s;
        AddPrism(s.elems, {{0, 0}, {4, 0}, {4, 0.3}, {0.3, 0.3}}, 0, 2.6);
        AddPrism(s.elems, {{0, 0}, {0.3, 0.3}, {0.3, 3}, {0, 3}}, 0, 2.6);
        const std::vector<Face> before = FacesBefore(s.elems);
        const Cut cut = CutWindow(s, 0.5, 1.2, 1, 1.5, corner);
        ASSERT_TRUE(cut.probe.leftEnd);
        ASSERT_EQ(cut.result, WindowObj::kCutDone) << corner;
        const std::vector<Face> after = FacesAfter(s.elems);
        cvoltest::ExpectClosed(after, corner ? "mitred" : "square");
        // Only the first wall is cut: between the mitre x = z and x = 1.
        const double inside = 1.5 * (0.3 - 0.3 * 0.3 / 2);
        EXPECT_NEAR(cvoltest::Volume(after), cvoltest::Volume(before) - inside, 1e-9) << corner;
        for (int e : s.elems.removed)
            EXPECT_LT(e, 6) << "a face of the second wall went";
    }
}

// A scene whose faces are the given ones, points shared by position.
void Rebuild(WallScene& s, const std::vector<Face>& faces) {
    std::map<std::tuple<double, double, double>, int> at;
    for (const Face& f : faces) {
        std::vector<int> c;
        for (const V& p : f) {
            const auto key = std::make_tuple(p.x, p.y, p.z);
            auto it = at.find(key);
            if (it == at.end())
                it = at.insert({key, s.elems.AddPnt(p)}).first;
            c.push_back(it->second);
        }
        s.elems.Elem(c);
    }
}

TEST(WindowCut, RandomOpeningsOneAfterAnother) {
    ASSERT_TRUE(RegisterCellClasses());
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    // Three windows in a row on one wall, each cut into the wall the one
    // before left; some reach an end, the foot or the top.
    for (int round = 0; round < 4; ++round) {
        std::vector<Face> faces;
        {
            WallScene s0;
            s0.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
            faces = FacesBefore(s0.elems);
        }
        double volume = WallVolume();
        for (int k = 0; k < 3; ++k) {
            // Slot k of three along the wall, so the openings stay apart.
            const double x0 = 4.0 * k / 3, x1 = 4.0 * (k + 1) / 3;
            double a = x0 + 0.1 + 0.3 * u(rng), b = x1 - 0.1 - 0.3 * u(rng);
            double c = 0.2 + 0.8 * u(rng), d = c + 0.5 + 1.0 * u(rng);
            if (u(rng) < 0.3)
                c = 0;  // to the foot
            if (u(rng) < 0.2)
                d = 2.6;  // to the top
            if (k == 0 && u(rng) < 0.4)
                a = 0;  // from the end
            WallScene s;
            Rebuild(s, faces);
            const Cut cut = CutWindow(s, (a + b) / 2, (c + d) / 2, b - a, d - c);
            const std::string what = "round " + std::to_string(round) + " window " + std::to_string(k);
            ASSERT_EQ(cut.result, WindowObj::kCutDone) << what;
            faces = FacesAfter(s.elems);
            cvoltest::ExpectClosed(faces, what);
            volume -= (b - a) * (d - c) * 0.3;
            EXPECT_NEAR(cvoltest::Volume(faces), volume, 1e-9) << what;
        }
    }
}

TEST(WindowCut, AWallTheCutWouldLeaveOpenIsKept) {
    ASSERT_TRUE(RegisterCellClasses());
    // The wall lacks its right end: no boolean can close it.
    WallScene s;
    s.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
    s.elems.elements.DeleteLast();
    s.elems.curve.pop_back();
    s.elems.sel.pop_back();
    const Cut cut = CutWindow(s, 2, 1.2, 1.2, 1.5);
    EXPECT_EQ(cut.result, WindowObj::kCutOpen);
    EXPECT_TRUE(s.elems.removed.empty());
    EXPECT_TRUE(s.elems.written.empty());
}

TEST(WindowCut, ARefusedWriteRemovesNothing) {
    ASSERT_TRUE(RegisterCellClasses());
    WallScene s;
    s.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
    s.elems.refuse = true;
    const Cut cut = CutWindow(s, 2, 1.2, 1.2, 1.5);
    EXPECT_EQ(cut.result, WindowObj::kCutRefused);
    EXPECT_TRUE(s.elems.removed.empty());
}

TEST(WindowCut, NothingToCutOffTheWall) {
    ASSERT_TRUE(RegisterCellClasses());
    // The wall stands behind the face drawn on: no cut.
    WallScene t;
    t.elems.Box(V(0, 0, 0.5), V(4, 2.6, 0.8));
    const Cut off = CutWindow(t, 2, 1.2, 1, 1);
    EXPECT_FALSE(off.probe.IsFront());
    EXPECT_EQ(off.result, WindowObj::kCutNone);
    EXPECT_TRUE(t.elems.removed.empty());
    EXPECT_TRUE(t.elems.written.empty());
}

}  // namespace WindowCutTest
