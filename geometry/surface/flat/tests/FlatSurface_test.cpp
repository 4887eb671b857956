// Flat surfaces: identity, the orientation rules of the constructors,
// copies, turning over, the normal and first axis, and the stored block
// (exact bytes, old versions, every truncation, bad blocks, model round
// trip).

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "foundation/Container.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/nurbs/tests/ModelReadBack.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"
#include "geometry/surface/flat/FlatSurfaceElemType.h"

namespace FlatSurfaceTest {

namespace {

using namespace fsuretest::names;

// Each test gets a fresh point store, and the surfaces refer to its points by index, so the order
// in SetUp is part of the expected values. The store is a member because surfaces and curves keep
// a pointer to it and must not outlive it.
class FlatSurfaceTest : public ::testing::Test {
protected:
    Points<double> pts;

    // Points 0-3 the unit square, 4-7 a square hole inside it, 8 a lone point.
    void SetUp() override {
        // Both squares run counter-clockwise seen from +z. Point 8 lies off their plane and serves
        // for zero-length edges; a loop that used it by mistake would push the box past 1.
        for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0.25, 0.25, 0), V(0.75, 0.25, 0),
                    V(0.75, 0.75, 0), V(0.25, 0.75, 0), V(5, 5, 5)})
            pts.AddPoint(p, 16);
    }

    // Lines through the store points, back to the first.
    Chain* Ring(const std::vector<int>& idx) {
        // The caller owns the chain.
        auto* c = new Chain;
        for (size_t i = 0; i < idx.size(); ++i) {
            // The modulo closes the ring: {0, 1, 2, 3} gives 0-1, 1-2, 2-3 and 3-0, and {8, 8, 8}
            // gives three lines of no length.
            auto* l = new Line(pts, idx[i], idx[(i + 1) % idx.size()]);
            l->RefreshBox();
            c->Add(l, int(idx.size()));
        }
        return c;
    }
    NurbsCurve<double>* RingCur(const std::vector<int>& idx) {
        // The chain is only a carrier and is freed on return; the curve goes out as a bare
        // pointer, which the tests hand straight to a surface constructor.
        std::unique_ptr<Chain> c(Ring(idx));
        return new NurbsCurve<double>(pts, *c, true);
    }
    // The square with the hole, given orientation and reference normal.
    std::unique_ptr<FSur> Holed(e_CwAcw orient, const V& ref) {
        // The outer square goes in first, so loop 0 is the border and loop 1 the hole wherever a
        // test indexes them. The orientation passed in is not always the one kept, since the
        // constructor weighs it against ref.
        Container<Chain> loops;
        loops.Add(Ring({0, 1, 2, 3}), 2);
        loops.Add(Ring({4, 5, 6, 7}), 2);
        return std::make_unique<FSur>(pts, nullptr, loops, orient, ref);
    }
    // EXPECT_TRUE can't stop the caller, so without a normal the test is marked failed and goes on
    // with n as it was constructed.
    V NormOf(const FSur& s) {
        V n;
        EXPECT_TRUE(s.CalcSurfNorm(n));
        return n;
    }
};

// The direct test of every reference (curves and flat loops, as the model
// reader asks it) answers as the element's walk does, on references pushed
// outside the point table or its UV entries at random.
TEST_F(FlatSurfaceTest, ReferencesInTableAnswerAsTheWalk) {
    // Three UV entries give the random ranges below a table to fall inside or outside of.
    pts.uvs.Add(PntUv<double>{0, 0, 0}, 3);
    pts.uvs.Add(PntUv<double>{0, 1, 0}, 3);
    pts.uvs.Add(PntUv<double>{0, 1, 1}, 3);
    const int n = pts.Count(), nUv = pts.uvs.Count();
    // n - 1 is the last point in the store and n the first past it; -1 and -2 lie below it.
    const int pntOf[] = {-2, -1, 0, n - 1, n, n + 5};
    // Intervals are start and count. Against three UV entries (0, 1) and (1, 2) fit, (2, 2) would
    // end at 4, (3, 1) starts past the end, and two have a negative start or count.
    const Interval uvOf[] = {Interval(),      Interval(0, 1),  Interval(1, 2), Interval(2, 2),
                             Interval(-1, 1), Interval(0, -1), Interval(3, 1)};
    std::mt19937 rnd(5);
    for (int trial = 0; trial < 300; ++trial) {
        // Built anew in each trial, because the loop below damages its references in place.
        std::unique_ptr<FSur> s = Holed(e_CwAcw_Acw, V(0, 0, 1));
        // A curve of a cubic piece and lines, open or closed.
        Chain chain;
        chain.Add(curvetest::Cubic(pts, {0, 1, 2, 3}), 3);
        chain.Add(new Line(pts, 3, 8), 3);
        if (trial % 2)
            chain.Add(new Line(pts, 8, 0), 3);
        NurbsCurve<double> cur(pts, chain, trial % 2 == 1);
        // Zero, one or two references are changed, so some trials also compare the answers on
        // undamaged elements.
        for (int k = int(rnd() % 3); k > 0; --k) {
            Seg* seg = nullptr;
            if (rnd() % 2) {
                const int l = int(rnd() % 2);
                seg = s->SegAtM(l, int(rnd() % unsigned(s->LoopCur(l).SegCount())));
            } else {
                seg = cur.SegAtM(int(rnd() % unsigned(cur.SegCount())));
            }
            PRef<double>& r = seg->PM(int(rnd() % unsigned(seg->Count())));
            if (rnd() % 2)
                r.pnt = pntOf[rnd() % std::size(pntOf)];
            else
                r.uv = uvOf[rnd() % std::size(uvOf)];
        }
        // With n + 1 points the index n counts as inside, and with no UV entries even the range
        // (0, 1) is outside, so the same references are asked about on both sides of each limit.
        for (const int np : {n, n + 1})
            for (const int nu : {0, nUv}) {
                // Naming the base class in the call bypasses the override, so the general walk
                // runs on the same object and gives the answer to compare with.
                EXPECT_EQ(s->IsRefInTable(np, nu), s->Element<double>::IsRefInTable(np, nu)) << trial;
                EXPECT_EQ(cur.IsRefInTable(np, nu), cur.Element<double>::IsRefInTable(np, nu)) << trial;
            }
    }
}

TEST_F(FlatSurfaceTest, IdentityAndEmptySurface) {
    FSur s(&pts);
    EXPECT_EQ(s.Type(), 5);
    EXPECT_EQ(s.Flag(), 0x20u);
    EXPECT_EQ(s.ElemSNapMask(), 0x20u);
    // -1 means not set, which is what IsOrient tests; 0 is clockwise and 1 counter-clockwise.
    EXPECT_EQ(s.Orient(), -1);
    EXPECT_FALSE(s.IsOrient());
    EXPECT_EQ(s.IhCount(), 0);
    EXPECT_EQ(s.mat, -1);
    EXPECT_EQ(s.sketch, -1);
    EXPECT_EQ(s.elemIndex, -1);
    EXPECT_FALSE(s.box.set);
    V n;
    EXPECT_FALSE(s.CalcSurfNorm(n));
    EXPECT_TRUE(s.IsLinear());
    s.RefreshBox();
    EXPECT_TRUE(s.box.set);
    // The box of no loops is marked set but inverted: min is the largest double and max its
    // negative, so the first point to extend it would replace both.
    EXPECT_EQ(s.box.min.x, 1.7976931348623157e308);
    EXPECT_EQ(s.box.max.z, -1.7976931348623157e308);
    s.loopOrient = 1;
    EXPECT_EQ(s.Orient(), 1);
    EXPECT_TRUE(s.IsOrient());
}

TEST_F(FlatSurfaceTest, SeveralLoopsTakeOrientationByReferenceNormal) {
    auto base = Holed(e_CwAcw_Acw, V(0, 0, 1));
    // The references below are built from the computed normal, so the cases hold whichever way
    // along z it points.
    const V n = NormOf(*base);
    EXPECT_NEAR(std::abs(n.z), 1, 1e-12);
    // Exactly across the normal the dot product is 0 and the orientation is inverted. Adding n *
    // 0.02 makes it 0.02, an angle of about 88.9 degrees, which is enough to keep it.
    V perp(1, 0, 0);
    struct Case {
        const char* what;
        e_CwAcw given;
        V ref;
        int want;
    } cases[] = {
        {"along the normal keeps acw", e_CwAcw_Acw, n, 1},
        {"along the normal keeps cw", e_CwAcw_Cw, n, 0},
        {"against the normal inverts acw", e_CwAcw_Acw, -n, 0},
        {"against the normal inverts cw", e_CwAcw_Cw, -n, 1},
        {"at 90 degrees inverts", e_CwAcw_Acw, perp, 0},
        {"at 89 degrees keeps", e_CwAcw_Acw, perp + n * 0.02, 1},
    };
    for (const Case& c : cases) {
        auto s = Holed(c.given, c.ref);
        EXPECT_EQ(s->Orient(), c.want) << c.what;
        EXPECT_EQ(s->IhCount(), 2) << c.what;
        EXPECT_EQ(s->EdgCount(0), 4) << c.what;
        EXPECT_EQ(s->EdgCount(1), 4) << c.what;
        EXPECT_TRUE(s->loopCurs[1]->closed) << c.what;
        EXPECT_TRUE(s->box.set) << c.what;
        EXPECT_EQ(s->box.max.x, 1) << c.what;
        EXPECT_EQ(s->box.min.y, 0) << c.what;
    }
}

TEST_F(FlatSurfaceTest, DegenerateLoopsLeaveOrientationUnsetOnlyForSeveralLists) {
    // Every segment of point 8 to itself: no normal from any start edge.
    Container<Chain> loops;
    loops.Add(Ring({8, 8, 8}), 1);
    // This constructor has to compare a normal with the reference; with none to be had it leaves
    // -1 and drops the orientation it was given.
    FSur several(pts, nullptr, loops, e_CwAcw_Acw, V(0, 0, 1));
    EXPECT_EQ(several.Orient(), -1);
    EXPECT_FALSE(several.IsOrient());

    std::unique_ptr<Chain> one(Ring({8, 8, 8}));
    const V ref(0, 0, 1);
    // For a single chain the given orientation survives a missing normal.
    FSur single(pts, nullptr, *one, e_CwAcw_Acw, &ref);
    EXPECT_EQ(single.Orient(), 1);
    EXPECT_EQ(single.IhCount(), 1);
    // The constructor has moved the segment out and left null in its slot, so the chain, freed at
    // the end of the test, does not delete what the surface now holds.
    EXPECT_EQ((*one)[0], nullptr);

    std::unique_ptr<Chain> sq(Ring({0, 1, 2, 3}));
    FSur noRef(pts, nullptr, *sq, e_CwAcw_Cw, nullptr);
    EXPECT_EQ(noRef.Orient(), 0);
    std::unique_ptr<Chain> sq2(Ring({0, 1, 2, 3}));
    // The same point order gives the second square the same normal, so its negative opposes it and
    // clockwise 0 becomes 1.
    const V down = -NormOf(noRef);
    FSur against(pts, nullptr, *sq2, e_CwAcw_Cw, &down);
    EXPECT_EQ(against.Orient(), 1);
}

TEST_F(FlatSurfaceTest, OrientationFromGeometryFollowsTheLoopAboutItsNormal) {
    // A loop and its reverse run the same way about their own normals.
    FSur a(pts, nullptr, RingCur({0, 1, 2, 3}));
    // Reversing the points turns both the normal and the direction of travel, and the two changes
    // cancel in the orientation.
    FSur b(pts, nullptr, RingCur({3, 2, 1, 0}));
    ASSERT_TRUE(a.IsOrient());
    EXPECT_EQ(a.Orient(), b.Orient());
    EXPECT_NEAR(NormOf(a).Dot(NormOf(b)), -1, 1e-12);
    // An orientation passed as a number is stored as it is, without looking at the geometry.
    FSur given(pts, nullptr, RingCur({0, 1, 2, 3}), 0);
    EXPECT_EQ(given.Orient(), 0);
    FSur none(pts, nullptr, RingCur({8, 8, 8}));
    EXPECT_EQ(none.Orient(), -1);
}

TEST_F(FlatSurfaceTest, FromAFaceOfStraightEdges) {
    FSur sq(pts, nullptr, RingCur({0, 1, 2, 3}), 1);
    std::unique_ptr<Element<double>> quad(sq.CloneToLSur());
    ASSERT_NE(quad, nullptr);
    // The cast to a reference throws if the clone is of another type, so the test fails here and
    // not on a bad pointer.
    const auto& face = dynamic_cast<const LinearSurface<double>&>(*quad);
    FSur s(pts, face);
    EXPECT_EQ(s.hostPol, nullptr);
    EXPECT_EQ(s.Orient(), face.Orient());
    ASSERT_EQ(s.IhCount(), 1);
    ASSERT_EQ(s.EdgCount(0), 4);
    EXPECT_TRUE(s.loopCurs[0]->closed);
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(s.SegAt(0, e)->Count(), 2) << e;
        // Edge e joins corner e to the next, and edge 3 returns from 3 to 0.
        EXPECT_EQ(s.SegAt(0, e)->Pnt(0), e) << e;
        EXPECT_EQ(s.SegAt(0, e)->Pnt(1), (e + 1) % 4) << e;
    }
    EXPECT_TRUE(s.box.set);
    EXPECT_EQ(s.box.max.x, 1);
    EXPECT_EQ(s.box.min.x, 0);
}

TEST_F(FlatSurfaceTest, StraightStartCornerShiftsTheLoopUntilANormal) {
    // The loop starts in the middle of the bottom side: no normal there.
    const int mid = pts.AddPoint(V(0.5, 0, 0), 16);
    Container<Chain> loops;
    loops.Add(Ring({mid, 1, 2, 3, 0}), 1);
    FSur s(pts, nullptr, loops, e_CwAcw_Acw, V(0, 0, 1));
    EXPECT_TRUE(s.IsOrient());
    EXPECT_NE(s.SegAt(0, 0)->Pnt(0), mid);
    // The shift only changes which edge comes first; all five remain.
    EXPECT_EQ(s.EdgCount(0), 5);
    V n;
    EXPECT_TRUE(s.CalcSurfNorm(n));
}

TEST_F(FlatSurfaceTest, CopiesAreDeepAndEqual) {
    auto s = Holed(e_CwAcw_Acw, V(0, 0, 1));
    s->mat = 3;
    s->sketch = 7;
    s->elemIndex = 11;
    Points<double> other;
    // Copying the points in order keeps their indices, so the clone's references mean the same
    // points in the other store.
    other.AddPntsAsNew(pts);
    std::unique_ptr<FSur> c(static_cast<FSur*>(s->Clone(other)));
    EXPECT_EQ(c->points, &other);
    EXPECT_EQ(c->loopCurs[0]->points, &other);
    EXPECT_NE(c->loopCurs[0], s->loopCurs[0]);
    EXPECT_TRUE(c->IsEqual(*s));
    EXPECT_EQ(c->Orient(), s->Orient());
    EXPECT_EQ(c->mat, 3);
    EXPECT_EQ(c->sketch, 7);
    EXPECT_EQ(c->elemIndex, 11);
    EXPECT_EQ(c->box.max.y, s->box.max.y);

    // The orientation is not compared; the header word and the loops are.
    c->loopOrient = 0;
    EXPECT_TRUE(c->IsEqual(*s));
    c->mat = 4;
    EXPECT_FALSE(c->IsEqual(*s));
    // Put back so that the next difference can come only from the missing loop.
    c->mat = 3;
    c->loopCurs.DeleteLast();
    EXPECT_FALSE(c->IsEqual(*s));
    // Asked from both sides, because a comparison that walks only its own loops would find the
    // shorter surface equal to the longer one.
    EXPECT_FALSE(s->IsEqual(*c));
    NurbsCurve<double> cur(&pts);
    EXPECT_FALSE(s->IsEqual(cur));
}

TEST_F(FlatSurfaceTest, CloneToWorldMovesEveryLoop) {
    auto s = Holed(e_CwAcw_Acw, V(0, 0, 1));
    // A quarter turn about z and a shift: (x, y, z) goes to (10 - y, 20 + x, 30 + z), so the unit
    // square covers x 9 to 10 and y 20 to 21.
    CSys<double> cs;
    cs.I = V(0, 1, 0);
    cs.J = V(-1, 0, 0);
    cs.K = V(0, 0, 1);
    cs.O = V(10, 20, 30);
    Points<double> unused;
    std::unique_ptr<FSur> c(static_cast<FSur*>(s->CloneCsToWorld(unused, cs, e_CloneP_NoPnt)));
    EXPECT_EQ(c->points, &pts);
    EXPECT_EQ(c->IhCount(), 2);
    EXPECT_EQ(c->Orient(), s->Orient());
    // (1, 1, 0) goes to O + I - ... = (10 - 1, 20 + 1, 30).
    EXPECT_TRUE(c->box.set);
    EXPECT_NEAR(c->box.min.x, 9, 1e-12);
    EXPECT_NEAR(c->box.max.x, 10, 1e-12);
    EXPECT_NEAR(c->box.min.y, 20, 1e-12);
    EXPECT_NEAR(c->box.max.y, 21, 1e-12);
    EXPECT_NEAR(c->box.min.z, 30, 1e-12);
}

TEST_F(FlatSurfaceTest, TurningOverTwiceRestoresTheLoops) {
    auto s = Holed(e_CwAcw_Acw, V(0, 0, 1));
    std::unique_ptr<FSur> orig(static_cast<FSur*>(s->Clone(pts)));
    const V n = NormOf(*s);
    const int o = s->Orient();
    s->FlipNorm();
    EXPECT_NEAR(NormOf(*s).Dot(n), -1, 1e-12);
    EXPECT_FALSE(s->IsEqual(*orig));
    // The loops now run the other way, but about a normal that has turned as well, so the
    // orientation stays.
    EXPECT_EQ(s->Orient(), o);
    s->FlipNorm();
    EXPECT_TRUE(s->IsEqual(*orig));
    EXPECT_EQ(s->Orient(), o);
}

TEST_F(FlatSurfaceTest, FirstAxisAndLinearity) {
    auto s = Holed(e_CwAcw_Acw, V(0, 0, 1));
    BRay3<double> r;
    ASSERT_TRUE(s->CalcSurfRayI(r));
    // The ray matches the first edge of the outer loop, from point 0 towards point 1.
    EXPECT_EQ(r.o.x, 0);
    EXPECT_EQ(r.d.x, 1);
    EXPECT_EQ(r.d.y, 0);
    EXPECT_TRUE(s->IsLinear());

    Chain c;
    auto* l = new Line(pts, 0, 1);
    c.Add(l, 2);
    // The cubic runs from 1 back to 0 and closes the loop; one curved piece is enough to make the
    // surface not linear.
    c.Add(curvetest::Cubic(pts, {1, 2, 3, 0}), 2);
    FSur curved(pts, nullptr, c, 1, nullptr);
    EXPECT_FALSE(curved.IsLinear());

    FSur point(pts, nullptr, RingCur({8, 8, 8}));
    EXPECT_FALSE(point.CalcSurfRayI(r));
}

// ---- stored block

Bytes LineBytes(int a, int b) {
    // Seven words, 28 bytes: the kind, then for each end the point index and an empty UV range
    // written as start -1, count 0.
    return Put().i32(e_SegType_Line).i32(a).i32(-1).i32(0).i32(b).i32(-1).i32(0).b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The square with the hole: header words, orientation, 2 loops.
Bytes HoledBytes(int orient) {
    // Four header words, then per loop four words and four lines: 16 + 2 * (16 + 4 * 28) = 272
    // bytes. The offsets in the bad-block test rest on this layout.
    Bytes b = Put().i32(3).i32(7).i32(orient).i32(2).b;
    for (int base : {0, 4}) {
        b = Cat({b, Put().i32(1).i32(-1).i32(-1).i32(4).b});
        for (int i = 0; i < 4; ++i)
            b = Cat({b, LineBytes(base + i, base + (i + 1) % 4)});
    }
    return b;
}

TEST_F(FlatSurfaceTest, BlockHasExactBytesAndRoundTrips) {
    auto s = Holed(e_CwAcw_Acw, V(0, 0, 1));
    s->mat = 3;
    s->sketch = 7;
    const Bytes b = RecordBytes(*s);
    EXPECT_EQ(b, HoledBytes(s->Orient()));
    FSur d(&pts);
    ASSERT_TRUE(ReadRecordBytes(d, b, kNurbsDataVer));
    EXPECT_TRUE(d.IsEqual(*s));
    EXPECT_EQ(d.Orient(), s->Orient());
    EXPECT_EQ(d.sketch, 7);
    // The box is not among the stored bytes, so the reader has to compute it after the loops are
    // in.
    EXPECT_TRUE(d.box.set);
    EXPECT_EQ(d.box.max.x, 1);
    EXPECT_EQ(d.loopCurs[1]->points, &pts);
    EXPECT_EQ(RecordBytes(d), b);
}

TEST_F(FlatSurfaceTest, OrientationIsReadOnlyFromItsVersion) {
    const Bytes withOrient = HoledBytes(0);
    FSur now(&pts);
    ASSERT_TRUE(ReadRecordBytes(now, withOrient, 2018.4947));
    EXPECT_EQ(now.Orient(), 0);

    // Before 2018.4947 and from 2018.494: header with sketch, no orientation.
    Bytes older = withOrient;
    // Cuts out the third word, the orientation, and leaves material, sketch and loop count in
    // place.
    older.erase(older.begin() + 8, older.begin() + 12);
    FSur old(&pts);
    ASSERT_TRUE(ReadRecordBytes(old, older, 2018.4946));
    EXPECT_EQ(old.Orient(), -1);
    EXPECT_EQ(old.IhCount(), 2);
    EXPECT_EQ(old.sketch, 7);
    // Read as current, the same bytes take the loop count for the orientation.
    FSur wrong(&pts);
    // The words 3, 7, 2, 1, -1 then read as orientation 2, one loop, and -1 where the loop's type
    // belongs.
    EXPECT_FALSE(ReadRecordBytes(wrong, older, kNurbsDataVer));
}

TEST_F(FlatSurfaceTest, EveryTruncationFailsCleanly) {
    const Bytes b = HoledBytes(1);
    // Stops one byte short of the full 272, the only length that must succeed.
    for (size_t n = 0; n < b.size(); ++n) {
        FSur d(&pts);
        EXPECT_FALSE(ReadRecordBytes(d, Bytes(b.begin(), b.begin() + n), kNurbsDataVer)) << n;
    }
}

TEST_F(FlatSurfaceTest, BadBlocksAreRefused) {
    const Bytes b = HoledBytes(1);
    const size_t count = 12, firstType = 16;
    // The second loop starts at 16 + 16 + 112 = 144. Within a loop the segment count is at +12,
    // the first line's kind at +16, its points at +20 and +32.
    const size_t secondType = firstType + 16 + 4 * 28;
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
        int loopsKept;  // loops read before the failure stay
    } cases[] = {
        {"loop type 2", firstType, 2, 0},
        {"hole of type 7", secondType, 7, 1},
        {"loop type 0", firstType, 0, 0},
        {"huge loop count", count, 0x7fffffff, 0},
        {"loop count beyond what the bytes hold", count, 30, 0},
        {"three loops, two stored", count, 3, 2},
        {"huge segment count", firstType + 12, 1 << 28, 0},
        {"negative segment count", firstType + 12, -4, 0},
        {"unknown segment kind", firstType + 16, 99, 0},
        {"point past the store", firstType + 20, 99, 0},
        {"point just past the store", firstType + 20 + 12, int32_t(pts.Count()), 0},
        {"no point", firstType + 20, -1, 0},
        {"negative point", secondType + 20 + 12, -5, 1},
        {"no point in the hole", secondType + 20 + 12, -1, 1},
    };
    // A count of 30 can't fit in the 256 bytes after the header and fails before any loop is read,
    // while 3 passes that test and fails only when the third loop finds no bytes, with two loops
    // kept.
    for (const Case& c : cases) {
        FSur d(&pts);
        EXPECT_FALSE(ReadRecordBytes(d, Patched(b, c.at, Put().i32(c.value).b), kNurbsDataVer)) << c.what;
        EXPECT_EQ(d.IhCount(), c.loopsKept) << c.what;
    }
}

TEST_F(FlatSurfaceTest, RandomCorruptionsReadCleanly) {
    // Any word replaced by any of a few hostile values: the reader answers
    // without reading past the bytes or the store (the sanitizers watch).
    const Bytes b = HoledBytes(1);
    std::mt19937 rng(3);
    // 8 is the last point of the store and 9 the first past it. The smallest int is written as a
    // subtraction because its magnitude does not fit in an int literal.
    const int32_t values[] = {-1, 0, 1, 2, 3, 7, 8, 9, 1000, -0x7fffffff - 1, 0x7fffffff, 0x10000};
    for (int trial = 0; trial < 400; ++trial) {
        Bytes c = b;
        const int words = 1 + int(rng() % 3);
        for (int k = 0; k < words; ++k) {
            // Whole words only, so each change lands on one field and not across two.
            const size_t at = 4 * (rng() % (c.size() / 4));
            c = Patched(c, at, Put().i32(values[rng() % std::size(values)]).b);
        }
        FSur d(&pts);
        if (ReadRecordBytes(d, c, kNurbsDataVer)) {
            EXPECT_LE(d.IhCount(), 2) << trial;
            EXPECT_TRUE(d.box.set) << trial;
        }
    }
}

TEST_F(FlatSurfaceTest, ZeroOrNegativeLoopCountReadsNoLoop) {
    for (int32_t n : {0, -1, -0x7fffffff}) {
        FSur d(&pts);
        // Header only: material and sketch unset, orientation 1, then the count. A count below 1
        // is accepted and means no loops, and the orientation before it is still kept.
        ASSERT_TRUE(ReadRecordBytes(d, Put().i32(-1).i32(-1).i32(1).i32(n).b, kNurbsDataVer)) << n;
        EXPECT_EQ(d.IhCount(), 0);
        EXPECT_EQ(d.Orient(), 1);
        EXPECT_TRUE(d.box.set);
        EXPECT_EQ(d.box.min.y, 1.7976931348623157e308);
    }
}

TEST_F(FlatSurfaceTest, ModelWithFlatSurfaceRoundTrips) {
    // Done before the model is read back, as the reader meets this element type there.
    ASSERT_TRUE(RegisterFlatSurfaceElemType());
    Nurbs<double> m;
    m.pnts.AddPntsAsNew(pts);
    Container<Chain> loops;
    {
        // The lines must refer to the model's own store; Ring would tie them to the fixture's.
        Points<double>& p = m.pnts;
        for (const std::vector<int>& idx : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{4, 5, 6, 7}}) {
            auto* c = new Chain;
            for (size_t i = 0; i < idx.size(); ++i)
                c->Add(new Line(p, idx[i], idx[(i + 1) % idx.size()]), 4);
            loops.Add(c, 2);
        }
    }
    auto* s = new FSur(m.pnts, nullptr, loops, e_CwAcw_Acw, V(0, 0, 1));
    s->elemIndex = 0;
    // The model takes the surface over; s stays usable for the comparison below while m lives.
    m.elems.Add(s, 1);
    Nurbs<double> n;
    // A fatal failure inside the helper ends the test here, before elems[0] is used.
    ASSERT_NO_FATAL_FAILURE(nurbsmodeltest::ExpectReadsBack(m, n, e_ElemType_FlatSurface));
    const auto* d = static_cast<const FSur*>(n.elems[0]);
    EXPECT_EQ(d->Orient(), s->Orient());
    // The loops must point into the store of the model that was read, not the one that was
    // written.
    EXPECT_EQ(d->loopCurs[1]->points, &n.pnts);
    EXPECT_TRUE(d->IsValid());
}

}  // namespace

}  // namespace FlatSurfaceTest
