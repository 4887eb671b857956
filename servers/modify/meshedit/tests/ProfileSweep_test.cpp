// The Profile tool's geometry: a handle of diameter d sizes the section
// (d, proportion x d) across its frame; a closed shape on an open rail with
// caps gives a closed mesh, every edge walked once each way; the flips
// mirror the shape across the unit square's middle; rail divisions are held
// to their range; the ground axes by view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "servers/modify/meshedit/ProfileSweep.h"

namespace ProfileSweepTest {

using V = Vec3<double>;
using namespace profilesweep;

void AddLine(Curs& c, const std::vector<V>& p, bool closed) {
    VectorArray<V, double> pts;
    for (const V& q : p)
        pts.Add(q, 4);
    c.AddPolyLine(pts, closed, -1, 4);
}

// One rail along x from 0 to 4, handles at its two ends.
void EndHandles(RailHandles& h, double d0, double d1) {
    // Points, diameters and angles are parallel arrays, one entry per handle. The list added to
    // idx belongs to the single rail and names its handles by position, 0 at the start and 1 at
    // the end, so entries must be added to all three arrays in the same order.
    h.pts.Add(V(0, 0, 0), 2);
    h.pts.Add(V(4, 0, 0), 2);
    h.diameters.Add(d0, 2);
    h.diameters.Add(d1, 2);
    h.angles.Add(0, 2);
    h.angles.Add(0, 2);
    auto* idx = new DynamicArray<int>;
    idx->Add(0, 2);
    idx->Add(1, 2);
    h.idx.Add(idx, 1);
}

// Collects everything the sweep hands over, so that a test can check the size from the corners and
// the closedness from the edges.
struct Swept {
    int sets = 0, faces = 0;
    // Per set: each directed edge by its corner positions' point indices.
    std::map<std::pair<int, int>, int> edges;
    std::vector<V> corners;
};

// Runs the sweep along the one rail that EndHandles describes; its points and the line here have
// to agree. The callback runs once per mesh handed over, so sets stays 0 when nothing is swept.
int Sweep(Curs& shape, const RailHandles& h, PolySweepOptions o, Swept& out,
          DynamicArray<CSys<double>>& frames) {
    meshtest::NoElems none;
    Curs rails;
    AddLine(rails, {V(0, 0, 0), V(4, 0, 0)}, false);
    return SweepPolys(none, shape, rails, h, o, frames, [&](Polys& m) {
        ++out.sets;
        for (int j = 0; j < m.pols.Count(); ++j)
            if (const Pol* f = m.pols[j]) {
                ++out.faces;
                for (int k = 0; k < f->Count(); ++k) {
                    out.corners.push_back(f->CornerPos(k));
                    // The remainder joins the last corner to the first: in a quad, k = 3 gives the
                    // edge from corner 3 back to corner 0. Direction is kept, so two neighbours
                    // turned the same way enter their shared edge as (a, b) and (b, a).
                    ++out.edges[{f->At(k), f->At((k + 1) % f->Count())}];
                }
            }
        return 0;
    });
}

// The section's extents along the first frame's I and J.
std::pair<double, double> Extents(const Swept& s, const CSys<double>& f) {
    // The limits start reversed, so a sweep without corners in the plane gives a hugely negative
    // size and fails the comparison instead of passing as 0.
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    const V I = f.I.Normalized(), J = f.J.Normalized();
    for (const V& p : s.corners) {
        // Only corners in the plane through the frame's origin and across K count, which leaves
        // out the section at the rail's other end.
        if (std::fabs((p - f.O).Dot(f.K.Normalized())) > 1e-9)
            continue;
        const double u = (p - f.O).Dot(I), v = (p - f.O).Dot(J);
        lo[0] = std::min(lo[0], u), hi[0] = std::max(hi[0], u);
        lo[1] = std::min(lo[1], v), hi[1] = std::max(hi[1], v);
    }
    return {hi[0] - lo[0], hi[1] - lo[1]};
}

// The shape is a unit square, so the extents measured are the scale factors themselves: the width
// is d and the height is proportion x d, as in 0.5 x 1.2 = 0.6. A proportion of 0 is treated as 1,
// or the section would collapse to no height.
TEST(ProfileSweep, HandleDiameterSizesTheSectionByTheShapesProportion) {
    struct Case {
        const char* what;
        double proportion, d;
        double w, h;
    } const cases[] = {
        {"twice as high as wide: (d, 2d)", 2, 0.4, 0.4, 0.8},
        {"square: (d, d)", 1, 0.4, 0.4, 0.4},
        {"twice as wide as high: (d, d / 2)", 0.5, 1.2, 1.2, 0.6},
        {"no proportion counts as square", 0, 0.3, 0.3, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Curs shape;
        AddLine(shape, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}, true);
        Swept s;
        DynamicArray<CSys<double>> frames;
        PolySweepOptions o;
        o.proportion = c.proportion;
        RailHandles handles;
        EndHandles(handles, c.d, c.d);
        EXPECT_EQ(Sweep(shape, handles, o, s, frames), 0);
        ASSERT_EQ(s.sets, 1);
        // Extents needs the first frame, so the test stops here when the sweep gave fewer frames
        // than the rail has ends.
        ASSERT_GE(frames.Count(), 2);
        const auto [w, h] = Extents(s, frames[0]);
        EXPECT_NEAR(w, c.w, 1e-9);
        EXPECT_NEAR(h, c.h, 1e-9);
    }
}

// Handles of no size (a new rail's) or of a size that is not finite sweep
// nothing: no faces of no area.
TEST(ProfileSweep, RailsWithoutASectionSweepNothing) {
    for (const double d : {0.0, std::nan(""), HUGE_VAL}) {
        Curs shape;
        AddLine(shape, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}, true);
        RailHandles h;
        EndHandles(h, d, d);
        Swept s;
        DynamicArray<CSys<double>> frames;
        // Sweeping nothing is not an error: the result is still 0, and only the unused callback
        // shows that no mesh was made.
        EXPECT_EQ(Sweep(shape, h, PolySweepOptions{}, s, frames), 0);
        EXPECT_EQ(s.sets, 0) << d;
    }
}

TEST(ProfileSweep, ClosedShapeWithCapsIsAClosedMeshAndWithoutIsATube) {
    for (const bool caps : {true, false})
        for (const int div : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "caps " << caps << " divisions " << div);
            Curs shape;
            AddLine(shape, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}, true);
            Swept s;
            DynamicArray<CSys<double>> frames;
            PolySweepOptions o;
            o.caps = caps;
            o.railDivisions = div;
            o.proportion = 2;
            RailHandles h;
            // The two diameters differ, so the tube widens along the rail and the edge checks also
            // cover sections of unequal size.
            EndHandles(h, 0.5, 1.5);
            Sweep(shape, h, o, s, frames);
            // A straight rail stays one span whatever its divisions.
            EXPECT_EQ(frames.Count(), 2);
            // The square has four sides and the rail one span, which makes 4 faces; two caps bring
            // them to 6.
            EXPECT_EQ(s.faces, 4 + (caps ? 2 : 0));
            int single = 0;
            for (const auto& [e, n] : s.edges) {
                EXPECT_EQ(n, 1) << "an edge walked twice the same way: faces turned unlike";
                // Counts the directed edges whose opposite is absent, that is, the open border. A
                // closed mesh has none; an open tube has the four edges of the square at each end,
                // 2 x 4 = 8.
                single += s.edges.count({e.second, e.first}) == 0;
            }
            // Without caps the two end rings stay open.
            EXPECT_EQ(single, caps ? 0 : 8);
        }
}

// A horizontal flip turns x into 1 - x and a vertical one y into 1 - y, so a at (0.1, 0.2) goes to
// (0.9, 0.2), (0.1, 0.8), or (0.9, 0.8) with both.
TEST(ProfileSweep, FlipsMirrorAcrossTheUnitSquaresMiddle) {
    const V a(0.1, 0.2, 0), b(0.7, 0.9, 0);
    struct Case {
        bool h, v;
        V a, b;
    } const cases[] = {
        {false, false, a, b},
        {true, false, V(0.9, 0.2, 0), V(0.3, 0.9, 0)},
        {false, true, V(0.1, 0.8, 0), V(0.7, 0.1, 0)},
        {true, true, V(0.9, 0.8, 0), V(0.3, 0.1, 0)},
    };
    for (const Case& c : cases) {
        Curs src;
        AddLine(src, {a, b}, false);
        Curs work;
        ASSERT_TRUE(PrepareShape(work, src, c.h, c.v));
        ASSERT_EQ(work.CurCount(), 1);
        const Cur& cur = *work.CurAt(0);
        V p, q;
        // Parameters 0 and 1 give the segment's start and end, so this also shows that a flip
        // keeps the direction: a stays the start and b the end.
        cur.SegAt(0)->CalcCp(p, 0);
        cur.SegAt(0)->CalcCp(q, 1);
        EXPECT_NEAR((p - c.a).Length(), 0, 1e-12);
        EXPECT_NEAR((q - c.b).Length(), 0, 1e-12);
        EXPECT_FALSE(cur.closed);
    }
    // A source without curves is reported as false, even when both flips are asked for.
    Curs none, work;
    EXPECT_FALSE(PrepareShape(work, none, true, true));
}

TEST(ProfileSweep, RailDivisionsAreHeldToTheirRange) {
    // Each row holds the input, the expected result and whether the value had to change. Both
    // limits are tested on and just past the edge: 1 and 256 pass unchanged, while 0 becomes 1 and
    // 257 becomes 256.
    const int cases[][3] = {{-5, 1, 1},    {0, 1, 1},     {1, 1, 0},
                            {256, 256, 0}, {257, 256, 1}, {1 << 30, kMaxRailDivisions, 1}};
    for (const auto& c : cases) {
        bool held = false;
        EXPECT_EQ(RailDivisionsInRange(c[0], &held), c[1]) << c[0];
        EXPECT_EQ(held, c[2] != 0) << c[0];
    }
}

// Views 0 to 5 give one axis each as the normal, and views 3 to 5 are the opposites of 0 to 2.
// Numbers outside that range, on either side, give zero vectors.
TEST(ProfileSweep, GroundAxesByView) {
    const struct {
        int view;
        V normal, x;
    } cases[] = {
        {0, V(1, 0, 0), V(0, 0, 1)},   {1, V(0, 1, 0), V(1, 0, 0)},  {2, V(0, 0, 1), V(-1, 0, 0)},
        {3, V(-1, 0, 0), V(0, 0, -1)}, {4, V(0, -1, 0), V(1, 0, 0)}, {5, V(0, 0, -1), V(1, 0, 0)},
        {6, V(0, 0, 0), V(0, 0, 0)},   {7, V(0, 0, 0), V(0, 0, 0)},  {-1, V(0, 0, 0), V(0, 0, 0)},
        {8, V(0, 0, 0), V(0, 0, 0)},
    };
    for (const auto& c : cases) {
        // The outputs start at 9 so that the zero vectors expected for an unknown view prove that
        // GroundAxes wrote both of them.
        V n(9, 9, 9), x(9, 9, 9);
        GroundAxes(c.view, n, x);
        EXPECT_EQ(n, c.normal) << c.view;
        EXPECT_EQ(x, c.x) << c.view;
    }
}

}  // namespace ProfileSweepTest
