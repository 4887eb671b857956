#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "geometry/volumes/CVolumes.h"
#include "geometry/volumes/tests/CVolumesTestUtil.h"

namespace CVolumesNestedTest {
using namespace cvoltest;

namespace {

// Host elements 0 to 5: the faces of the first object of a Scene.
const std::set<int> kWholeBox = {0, 1, 2, 3, 4, 5};

std::set<int> Gone(const Outcome& o) {
    return std::set<int>(o.removed.begin(), o.removed.end());
}

}  // namespace

// Fault guarded: an object nested in the other without a cut was left as it
// was. Subtracting a box inside an object made no cavity; an object inside
// the new box stayed in the host, inside a union and missing from nothing
// in a subtraction; an intersection kept the object around the new box.
TEST(CVolumesNested, BothWaysRoundByMode) {
    struct Row {
        const char* name;
        V aLo, aHi, bLo, bHi;
        e_RTBOOL mode;
        double all;     // the result with the host faces left
        double result;  // the result set alone
        bool objectGone;
    };
    const V o(0, 0, 0), t(2, 2, 2), in0(0.5, 0.5, 0.5), in1(1.5, 1.5, 1.5);
    const Row rows[] = {
        // The new box inside the object.
        {"inside off", o, t, in0, in1, e_RTBOOL_Off, 9, 1, false},
        {"inside add", o, t, in0, in1, e_RTBOOL_Add, 8, 0, false},
        {"inside sub", o, t, in0, in1, e_RTBOOL_Sub, 7, -1, false},  // a cavity
        {"inside int", o, t, in0, in1, e_RTBOOL_Int, 1, 1, true},
        {"inside cut", o, t, in0, in1, e_RTBOOL_Cut, 8, 0, false},
        // The object inside the new box.
        {"around off", in0, in1, o, t, e_RTBOOL_Off, 9, 8, false},
        {"around add", in0, in1, o, t, e_RTBOOL_Add, 8, 8, true},
        {"around sub", in0, in1, o, t, e_RTBOOL_Sub, 0, 0, true},
        {"around int", in0, in1, o, t, e_RTBOOL_Int, 1, 0, false},
        {"around cut", in0, in1, o, t, e_RTBOOL_Cut, 1, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene sc;
        sc.Add(row.aLo, row.aHi);
        Outcome out;
        RunBox(sc, row.bLo, row.bHi, row.mode, out);
        EXPECT_NEAR(Volume(out.all), row.all, 1e-9);
        EXPECT_NEAR(Volume(Faces(out.r)), row.result, 1e-9);
        EXPECT_EQ(Gone(out), row.objectGone ? kWholeBox : std::set<int>{});
        ExpectSound(out, row.name);
        EXPECT_EQ(sc.vols.objects[0]->EdgCount(), 0) << "nothing cut";
    }
}

// The cavity's faces are the new box's, each reversed: its floor faces up.
TEST(CVolumesNested, CavityFacesInwards) {
    CubeRun run(V(0.5, 0.5, 0.5), V(1.5, 1.5, 1.5), e_RTBOOL_Sub);
    const Outcome& out = run.o;
    const Polys& b = run.b;
    ASSERT_EQ(out.r.pols.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        const Face f = FaceOf(*out.r.pols[i]), g = FaceOf(*b.pols[i]);
        std::set<Key> fk, gk;
        for (const V& p : f)
            fk.insert(KeyOf(p));
        for (const V& p : g)
            gk.insert(KeyOf(p));
        EXPECT_EQ(fk, gk) << "face " << i;
        EXPECT_LT((AreaVec(f) + AreaVec(g)).Length(), 1e-12) << "face " << i;
    }
}

// Open sets enclose nothing: an open object keeps the nested box out of it
// and itself in, and an open new object swallows nothing.
TEST(CVolumesNested, OpenSetsHaveNoInside) {
    for (e_RTBOOL mode : {e_RTBOOL_Add, e_RTBOOL_Sub, e_RTBOOL_Int}) {
        SCOPED_TRACE(mode);
        {
            Scene sc;
            sc.Add(V(0, 0, 0), V(2, 2, 2), true, 1);  // no top
            Outcome out;
            RunBox(sc, V(0.5, 0.5, 0.5), V(1.5, 1.5, 1.5), mode, out);
            EXPECT_EQ(out.removed.Count(), 0);
            EXPECT_NEAR(Area(Faces(out.r)), mode == e_RTBOOL_Add ? 6 : 0, 1e-9);
        }
        {
            Scene sc;
            sc.Add(V(0.5, 0.5, 0.5), V(1.5, 1.5, 1.5));
            NoElems be;
            Polys b(be);
            BoxSet(b, V(0, 0, 0), V(2, 2, 2));
            b.SetPolNull(meshtest::Ints({1}));
            b.ShrinkNull();
            Outcome out;
            RunBool(sc, b, mode, out);
            EXPECT_EQ(out.removed.Count(), 0);
        }
    }
}

// The new box crosses one object and holds another: the nested one is judged
// against the whole new box, not against what the crossing left of it.
TEST(CVolumesNested, NestedAfterACrossing) {
    struct Row {
        e_RTBOOL mode;
        double all;
        bool nestedGone;
    };
    // B = 3 x 1 x 1; the crossed object 2 x 0.5 x 0.5, a quarter inside B;
    // the nested object 0.5 x 0.5 x 0.5.
    for (const Row& row : {Row{e_RTBOOL_Add, 3 + 0.5 - 0.25, true}, Row{e_RTBOOL_Sub, 0.25, true},
                           Row{e_RTBOOL_Int, 0.25 + 0.125, false}}) {
        SCOPED_TRACE(row.mode);
        Scene sc;
        sc.Add(V(2, 0.25, 0.25), V(4, 0.75, 0.75));
        sc.Add(V(0.5, 0.25, 0.25), V(1, 0.75, 0.75));
        Outcome out;
        RunBox(sc, V(0, 0, 0), V(3, 1, 1), row.mode, out);
        EXPECT_GT(sc.vols.objects[0]->EdgCount(), 0);
        EXPECT_NEAR(Volume(out.all), row.all, 1e-9);
        ExpectSound(out, "crossed and nested");
        const std::set<int> gone = Gone(out);
        EXPECT_EQ(gone.count(100), row.nestedGone ? 1u : 0u);
        EXPECT_EQ(gone.count(105), row.nestedGone ? 1u : 0u);
    }
}

// Axis boxes, one inside the other at a random depth and either way round:
// the volumes inclusion-exclusion gives, closed, without twin points.
TEST(CVolumesNested, RandomNestedBoxes) {
    std::mt19937 g(3313);
    std::uniform_real_distribution<double> corner(-1, 1), size(0.5, 2), depth(0.02, 0.98);
    for (int trial = 0; trial < 40; ++trial) {
        const V o0(corner(g), corner(g), corner(g)), o1 = o0 + V(size(g), size(g), size(g));
        // The inner box: each side somewhere inside, at least a little way in.
        V i0, i1;
        for (int a = 0; a < 3; ++a) {
            const double w = o1[a] - o0[a];
            double s = depth(g), e = depth(g);
            if (s > e)
                std::swap(s, e);
            e = std::max(e, s + 0.01);
            i0[a] = o0[a] + w * std::max(0.01, s);
            i1[a] = o0[a] + w * std::min(0.99, e);
        }
        const auto vol = [](const V& p, const V& q) { return (q.x - p.x) * (q.y - p.y) * (q.z - p.z); };
        const bool bInside = trial % 2 == 0;
        const V a0 = bInside ? o0 : i0, a1 = bInside ? o1 : i1, b0 = bInside ? i0 : o0,
                b1 = bInside ? i1 : o1;
        const double va = vol(a0, a1), vb = vol(b0, b1), vc = vol(i0, i1);
        const std::pair<e_RTBOOL, double> rows[] = {
            {e_RTBOOL_Add, va + vb - vc}, {e_RTBOOL_Sub, va - vc}, {e_RTBOOL_Int, vc}};
        for (const auto& [mode, want] : rows) {
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " mode " << mode);
            ExpectBoxesGive(a0, a1, b0, b1, mode, want, "random nested");
        }
    }
}

}  // namespace CVolumesNestedTest
