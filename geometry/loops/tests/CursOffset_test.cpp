// Curve sets: offset copies of the set's loops and open curves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/loops/CGroups.h"
#include "geometry/loops/tests/CursTestUtil.h"

namespace CursOffsetTest {

namespace {

using namespace curstest;

// Distance from the outline of the axis-aligned square [x0, x1] x [y0, y1]
// (x-y plane), negative inside.
double SquareDist(const V3& p, double x0, double y0, double x1, double y1) {
    const double dx = std::max(x0 - p.x, p.x - x1), dy = std::max(y0 - p.y, p.y - y1);
    if (dx <= 0 && dy <= 0)
        return std::max(dx, dy);
    return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
}

TEST(CursOffset, TinyDistancesOffsetNothing) {
    struct Case {
        const char* name;
        double d;
        int curves;
    };
    const std::vector<Case> cases{
        {"1e-11 is nothing", 1e-11, 0},
        {"-1e-11 is nothing", -1e-11, 0},
        {"zero", 0, 0},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
        {"-1e-9 moves the inner loop", -1e-9, 1},
        {"1e-9 moves the outline", 1e-9, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs set;
        set.AddPolyLine(Pts({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}), true, 1, 1);
        Curs out;
        set.OffsetCurs(out, k.d, 1e-4, e_OffsetMode_Side, false, e_PAxis_Front, 1e-12);
        EXPECT_EQ(out.CurCount(), k.curves);
    }
}

TEST(CursOffset, EverySquareOfTheSetIsOffsetOnItsSide) {
    struct Case {
        const char* name;
        double d;
        int mode;
        int curves;
    };
    const std::vector<Case> cases{
        {"one side outwards", 0.5, 0, 2},
        {"one side inwards", -0.5, 0, 2},
        {"both sides", 0.5, 1, 4},
        {"unknown mode", 0.5, 3, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs set;
        set.AddPolyLine(Pts({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}), true, 1, 1);
        // The second square drawn clockwise, as four lines.
        set.AddLine(V3(10, 0, 0), V3(10, 3, 0), 1, 1);
        set.AddLine(V3(10, 3, 0), V3(13, 3, 0), 1, 1);
        set.AddLine(V3(13, 3, 0), V3(13, 0, 0), 1, 1);
        set.AddLine(V3(13, 0, 0), V3(10, 0, 0), 1, 1);
        Curs out;
        set.OffsetCurs(out, k.d, 1e-4, OffsetMode(k.mode), false, e_PAxis_Front, 1e-6);
        ASSERT_EQ(out.CurCount(), k.curves);
        ExpectSoundSet(out);
        int in = 0, outside = 0;
        for (const V3& p : SetSamples(out, 4)) {
            const double a = SquareDist(p, 0, 0, 4, 4), b = SquareDist(p, 10, 0, 13, 3);
            const double near = std::abs(a) < std::abs(b) ? a : b;
            // Offset sides lie at the distance, corner joints at least there.
            EXPECT_GE(std::abs(near), 0.5 - 1e-9);
            EXPECT_LE(std::abs(near), 0.5 * std::sqrt(2.0) + 1e-9);
            (near < 0 ? in : outside) += 1;
        }
        if (k.mode == 0) {
            EXPECT_EQ(in > 0, k.d < 0);
            EXPECT_EQ(outside > 0, k.d > 0);
        }
        if (k.mode == 1) {
            EXPECT_GT(in, 0);
            EXPECT_GT(outside, 0);
        }
    }
}

TEST(CursOffset, OpenCurvesGetBandsWithCaps) {
    Curs set;
    set.AddPolyLine(Pts({V3(0, 0, 0), V3(5, 0, 0), V3(5, 5, 0)}), false, 1, 1);
    Curs out;
    set.OffsetCurs(out, 1, 1e-4, e_OffsetMode_Both, true, e_PAxis_Front, 1e-6);
    ASSERT_EQ(out.CurCount(), 4);
    ExpectSoundSet(out);
    // Joined end to end the four curves close the band.
    Curs band;
    band.AddCurs(*band.PntStore, out);
    band.Join(1e-9);
    ASSERT_EQ(band.CurCount(), 1);
    EXPECT_EQ(band.CurAt(0)->closed, 1);
}

// Offsets written to another table: the pieces a short or zero distance
// leaves in place, and those cropped at a corner, take points of that table
// instead of keeping the source's indices.
TEST(CursOffset, PiecesKeptByZeroDistancesGetPointsOfTheirOwn) {
    Curs set;
    set.AddPolyLine(Pts({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(8, 4, 0)}), false, 1, 1);
    CSys<double> cs;
    cs.AllocRCSysInLeft(e_PAxis_Back);
    set.CurAt(0)->SetSegId123(0);
    DynamicArray<double> off;
    off.Add(1, 4);
    off.Add(0, 4);
    off.Add(1, 4);
    Curs out;
    out.AddLine(V3(50, 50, 0), V3(60, 50, 0), 1, 1);  // points the source's indices would name
    ASSERT_GE(set.CurAt(0)->OffsetCurve(out.CurList, *out.PntStore, 0, &off, e_CwAcw_Acw, cs, 1e-4, 1e-6), 1);
    ExpectSoundSet(out);
}

}  // namespace

}  // namespace CursOffsetTest
