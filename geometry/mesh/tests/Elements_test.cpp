// The element set's own operations: faces of elements over a shared table,
// the material list, moves, turns and arrays of copies written through the
// set (and refused past their bounds), the copy of a read set, and the
// reference copies the clone operations write.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/mesh/Elements.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/Refs.h"

namespace ElementsTest {

namespace {

using V3 = Vec3<double>;

// A set over given points and elements that records what is written
// through it: new points (handles count up from 1), copies of elements,
// point moves and the point-map copies.
class RecElems : public Elements {
public:
    // One call of WriteElem: src is the element copied, pnts the handles its copy runs over, in
    // corner order.
    struct ElemWrite {
        int src;
        std::vector<st_GCoreVertex*> pnts;
    };
    std::vector<V3> written;
    std::vector<ElemWrite> elems;
    std::vector<std::pair<int, V3>> moves;
    std::vector<std::pair<int, int>> pntMaps;  // (points, polygons) per call
    std::vector<int> sketch;

    // Elements past the end of sketch answer -1, so a test that leaves the list empty gets -1 for
    // every element it asks about.
    int SketchColor(int e) const override { return e < int(sketch.size()) ? sketch[size_t(e)] : -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
    // Only element 1 has a material, which lets the face test tell a passed-on index (7) from the
    // -1 of the other elements.
    int MatI(int e) const override { return e == 1 ? 7 : -1; }

    // The handle is the count of points written so far, cast to a pointer. The point at written[k]
    // has handle k + 1, so no handle is null, and none may be dereferenced; tests cast them back
    // to numbers.
    st_GCoreVertex* WritePnt(const V3& p) override {
        written.push_back(p);
        return reinterpret_cast<st_GCoreVertex*>(uintptr_t(written.size()));
    }
    // The call is recorded before the size is looked at, so an element of fewer than two points
    // still shows up in elems although it returns null. The handles are copied, so the record does
    // not depend on the caller's array.
    st_GCorePolygon* WriteElem(int e, const HostPnts& pnts) override {
        elems.push_back({e, std::vector<st_GCoreVertex*>(pnts.begin(), pnts.end())});
        return pnts.Count() < 2 ? nullptr : reinterpret_cast<st_GCorePolygon*>(uintptr_t(elems.size()));
    }
    void WriteOldPntMaps(const HostPnts& p, const HostPols& q) override {
        pntMaps.push_back({p.Count(), q.Count()});
    }
    void MovePnt(int k, const V3& p) override { moves.push_back({k, p}); }

    void Pnt(double x, double y, double z) { points.Add(V3(x, y, z), 8); }
    void Elem(std::initializer_list<int> corners) { elements.AddList(corners.begin(), int(corners.size())); }
};

// Two points (0, 0, 0) and (0, 1, 0), one element over both.
struct Line : RecElems {
    Line() {
        Pnt(0, 0, 0);
        Pnt(0, 1, 0);
        Elem({0, 1});
    }
};

// A point map for AcquirePolygon with one entry per set point, each starting at -1 for a point
// with no table copy yet. A map belongs to one table: faces that are to share points must be given
// the same pair.
DynamicArray<int> Map(int n) {
    DynamicArray<int> m;
    m.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        m[i] = -1;
    return m;
}

// The tolerance is absolute and per component. It absorbs the rounding that sine and cosine leave
// where the exact coordinate is 0.
void ExpectNear(const V3& a, const V3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

}  // namespace

// ---- faces of elements

TEST(Elements, FacesOfElementsShareTheirPointsInOneTable) {
    RecElems s;
    for (int i = 0; i < 4; ++i)
        s.Pnt(i, i * i, 0);
    s.Elem({0, 1, 2});
    // Shares points 1 and 2 with element 0 and brings in only point 3, so the two faces need 3 + 1
    // = 4 table points.
    s.Elem({1, 3, 2});
    s.Elem({3});
    s.sketch = {4, -1, 2};
    Points<double> table;
    DynamicArray<int> map = Map(s.PntCount());

    // One corner: nothing, and nothing copied.
    EXPECT_EQ(s.AcquirePolygon(table, 2, map), nullptr);
    EXPECT_EQ(table.Count(), 0);
    // Element 9 does not exist; the answer is null, as for an element with too few corners.
    EXPECT_EQ(s.AcquirePolygon(table, 9, map), nullptr);

    // The caller owns the returned face, hence the unique_ptr. Both calls pass the same table and
    // map, which is how the second face finds the points the first one copied.
    std::unique_ptr<Pol> a(s.AcquirePolygon(table, 0, map));
    std::unique_ptr<Pol> b(s.AcquirePolygon(table, 1, map));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(table.Count(), 4);
    // Points 1 and 2 are one table point each, shared by both faces.
    EXPECT_EQ(a->corners[1], b->corners[0]);
    EXPECT_EQ(a->corners[2], b->corners[2]);
    // srcIndex leads from a table point back to the set's point, here 1, 3, 2 in the corner order
    // of element 1.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(table[b->corners[k]].srcIndex, s.elements[1][k]);
    EXPECT_EQ(table[a->corners[0]].state, e_PntState_Host);
    EXPECT_EQ(a->elem, 0);
    EXPECT_EQ(a->sketch, 4);
    EXPECT_EQ(a->mat, -1);
    EXPECT_EQ(b->elem, 1);
    EXPECT_EQ(b->mat, 7);
    EXPECT_TRUE(b->box.set);
    // Point 3 is (3, 9, 0), the highest corner of element 1.
    EXPECT_EQ(b->box.max.y, 9);
}

TEST(Elements, FaceWithACornerOutsideTheSetCopiesNothing) {
    RecElems s;
    s.Pnt(0, 0, 0);
    s.Pnt(1, 0, 0);
    // The bad corner comes last, after two good ones. The empty table below shows that all corners
    // are checked before the first point is copied; otherwise points 0 and 1 would be left behind.
    s.Elem({0, 1, 5});
    Points<double> table;
    DynamicArray<int> map = Map(2);
    EXPECT_EQ(s.AcquirePolygon(table, 0, map), nullptr);
    EXPECT_EQ(table.Count(), 0);
}

// ---- materials

TEST(Elements, MaterialsByNameKeepOrTakeTheColour) {
    RecElems s;
    EXPECT_EQ(s.AddMatRGB("Wood", V3(1, 0, 0)), 0);
    EXPECT_EQ(s.AddMatRGB("", V3(0, 1, 0)), 1);
    EXPECT_EQ(s.AddMatRGB(nullptr, V3(0, 0, 1)), 1);  // the unnamed one
    // AddMatRGB finds a material by name and returns its index; the colour passed counts only when
    // the name is new.
    EXPECT_EQ(s.AddMatRGB("Wood", V3(0, 0, 1)), 0);
    EXPECT_EQ(s.materials[0]->m_color.x, 1);  // kept

    // AddMatNameUniq looks up by name as well, but writes its colour over the one found. A null
    // name again finds the unnamed material at index 1, and a new name is appended.
    EXPECT_EQ(s.AddMatNameUniq("Wood", V3(0, 0, 1), 4), 0);
    EXPECT_EQ(s.materials[0]->m_color.z, 1);  // replaced
    EXPECT_EQ(s.AddMatNameUniq(nullptr, V3(0.5, 0.5, 0.5), 4), 1);
    EXPECT_EQ(s.materials[1]->m_color.x, 0.5);
    EXPECT_EQ(s.AddMatNameUniq("Steel", V3(0.2, 0.2, 0.2), 4), 2);

    BMaterial glass;
    glass.Ini("Glass");
    EXPECT_EQ(s.AddMatUniq(glass, 4), 3);
    EXPECT_EQ(s.AddMatUniq(glass, 4), 3);
    BMaterial tinted;  // same name, another colour: the first one stands
    tinted.Ini("Glass");
    tinted.m_color = V3(0, 0.3, 0.6);
    EXPECT_EQ(s.AddMatUniq(tinted, 4), 3);
    EXPECT_EQ(s.materials[3]->m_color, glass.m_color);
    EXPECT_NE(s.materials[3], &glass);  // a copy is kept
    EXPECT_EQ(s.materials.Count(), 4);

    RecElems other;
    other.AddMatRGB("Steel", V3());
    other.AddMatRGB("Brick", V3(0.6, 0.1, 0.1));
    DynamicArray<int> map;
    // map[i] is the index in s of material i of the other set. Steel is already there at 2; Brick
    // is new and goes to the end, at 4, with its own colour.
    s.UnifyMaterials(map, other);
    ASSERT_EQ(map.Count(), 2);
    EXPECT_EQ(map[0], 2);
    EXPECT_EQ(map[1], 4);
    EXPECT_STREQ(s.materials[4]->Str().GetString(), "Brick");
    EXPECT_EQ(s.materials[4]->m_color.x, 0.6);
}

// A set whose odd elements use no points (as curves in the host set do).
struct EvenUsers : RecElems {
    bool IsPntUser(int e) const override { return e % 2 == 0; }
};

// Reading the lists through a const set already counts as a first use, so calling this on a set
// that owes its lists makes them.
std::vector<std::vector<int>> UserLists(const Elements& s) {
    std::vector<std::vector<int>> out;
    for (int k = 0; k < s.pntUsers.Count(); ++k)
        out.emplace_back(s.pntUsers[k].begin(), s.pntUsers[k].end());
    return out;
}

// Lists made on first use answer what AllocPntUsers makes at once, whatever
// the first use is (a read, a change, a copy), over random elements with
// repeated corners and corners outside the points.
TEST(Elements, OwedPointUsersAreTheListsMadeAtOnce) {
    std::mt19937 rng(61);
    for (int round = 0; round < 40; ++round) {
        // Both sets get the same points and elements; one makes its lists at once and serves as
        // the reference for the other.
        EvenUsers now, owed;
        const int np = 1 + int(rng() % 30), ne = int(rng() % 40);
        for (int k = 0; k < np; ++k) {
            now.Pnt(k, 0, 0);
            owed.Pnt(k, 0, 0);
        }
        for (int e = 0; e < ne; ++e) {
            std::vector<int> c(1 + rng() % 6);
            // Corners run from -1 to np, one past the valid range on either side: with np = 5 they
            // are -1 to 5, while the points are 0 to 4.
            for (int& k : c)
                k = int(rng() % unsigned(np + 2)) - 1;
            if (rng() % 3 == 0)
                c.push_back(c[0]);
            now.elements.AddList(c.data(), int(c.size()));
            owed.elements.AddList(c.data(), int(c.size()));
        }
        now.AllocPntUsers();
        EXPECT_FALSE(now.pntUsers.IsOwed());
        const std::vector<std::vector<int>> want = UserLists(now);
        ASSERT_EQ(int(want.size()), np);
        for (int use = 0; use < 3; ++use) {
            // Owing again drops the lists held, including the 99 added in the second use, so the
            // third use can be compared with the unchanged reference.
            owed.OwePntUsers();
            EXPECT_TRUE(owed.pntUsers.IsOwed());
            if (use == 0) {
                EXPECT_EQ(UserLists(owed), want) << "round " << round;
            } else if (use == 1) {
                // A change first: made, then changed.
                owed.pntUsers.Add(0, 99);
                std::vector<std::vector<int>> changed = want;
                changed[0].push_back(99);
                EXPECT_EQ(UserLists(owed), changed) << "round " << round;
            } else {
                // A copy takes the source's lists (its IsPntUser, not the
                // copy's own).
                RecElems copy;
                copy.CopyIn(owed, true);
                EXPECT_FALSE(owed.pntUsers.IsOwed());
                EXPECT_EQ(UserLists(copy), want) << "round " << round;
            }
            EXPECT_FALSE(owed.pntUsers.IsOwed());
        }
        // Reset also cancels lists that are still owed, so a later read finds none instead of
        // making them.
        owed.OwePntUsers();
        owed.Reset(false);
        EXPECT_FALSE(owed.pntUsers.IsOwed());
        EXPECT_EQ(owed.pntUsers.Count(), 0);
    }
}

TEST(Elements, CopyInTakesPointsElementsAndUsersButNotMaterials) {
    Line a;
    // Made by hand, with one list for two points. CopyIn has to take the lists as they are; making
    // them anew would give two, and the count of 1 below would fail.
    a.pntUsers.ReAlloc(1);
    a.pntUsers.Add(0, 0);
    a.AddMatRGB("A", V3());
    RecElems b;
    b.Pnt(5, 5, 5);
    // The point b held before is replaced, not added to: the count becomes 2, not 3.
    b.CopyIn(a, true);
    ASSERT_EQ(b.PntCount(), 2);
    EXPECT_EQ(b.points[1].y, 1);
    ASSERT_EQ(b.ElemCount(), 1);
    EXPECT_EQ(b.ElemPntCount(0), 2);
    ASSERT_EQ(b.pntUsers.Count(), 1);
    EXPECT_EQ(b.pntUsers[0][0], 0);
    // The copies are b's own.
    a.elements.Add(0, 1);
    a.pntUsers.Add(0, 5);
    EXPECT_EQ(b.ElemPntCount(0), 2);
    EXPECT_EQ(b.pntUsers.Size(0), 1);
    EXPECT_EQ(b.materials.Count(), 0);

    // The flag decides about the materials only: points and elements go either way, materials only
    // with true.
    a.Reset(false);
    EXPECT_EQ(a.PntCount(), 0);
    EXPECT_EQ(a.ElemCount(), 0);
    EXPECT_EQ(a.materials.Count(), 1);
    a.Reset(true);
    EXPECT_EQ(a.materials.Count(), 0);
}

// ---- copies

TEST(Elements, MoveWritesCopiesStepByStep) {
    struct Case {
        V3 v;
        int count;
        // With full set, v is the whole way and each step is v / count: 3 over three copies gives
        // 1, 2, 3. Without it v is one step, giving 3, 6, 9. A zero move succeeds but writes no
        // copies.
        bool full;
        std::vector<double> xs;  // x of the copies, in writing order
    };
    const Case cases[] = {
        {V3(3, 0, 0), 3, true, {1, 2, 3}},
        {V3(3, 0, 0), 3, false, {3, 6, 9}},
        {V3(2, 0, 0), 1, true, {2}},
        {V3(0, 0, 0), 3, true, {}},
    };
    for (const Case& c : cases) {
        Line s;
        EXPECT_TRUE(s.Move(c.v, c.count, c.full));
        ASSERT_EQ(s.written.size(), 2 * c.xs.size());
        for (size_t j = 0; j < c.xs.size(); ++j) {
            ExpectNear(s.written[2 * j], V3(c.xs[j], 0, 0));
            ExpectNear(s.written[2 * j + 1], V3(c.xs[j], 1, 0));
        }
        // One copy of the element per step, over that step's new points.
        ASSERT_EQ(s.elems.size(), c.xs.size());
        for (size_t j = 0; j < s.elems.size(); ++j) {
            EXPECT_EQ(s.elems[j].src, 0);
            ASSERT_EQ(s.elems[j].pnts.size(), 2u);
            // Each step writes two points, so the copy of step j starts at handle 2j + 1: 1, 3, 5.
            EXPECT_EQ(uintptr_t(s.elems[j].pnts[0]), 2 * j + 1);
        }
        EXPECT_EQ(s.pntMaps.size(), c.xs.size());
        EXPECT_TRUE(s.moves.empty());
    }
}

TEST(Elements, MoveInPlaceMovesEveryReadPoint) {
    Line s;
    // A count of 0 means no copies: the set's own points are moved through MovePnt and nothing new
    // is written. Point 1 goes from (0, 1, 0) to (1, 3, 3).
    EXPECT_TRUE(s.Move(V3(1, 2, 3), 0, true));
    ASSERT_EQ(s.moves.size(), 2u);
    EXPECT_EQ(s.moves[1].first, 1);
    ExpectNear(s.moves[1].second, V3(1, 3, 3));
    EXPECT_TRUE(s.written.empty());
}

TEST(Elements, CopiesRefuseNegativeCountsAndTotalsPastTheBound) {
    Line s;
    const int none[3] = {0, 0, 0};
    const int neg[3] = {1, -1, 0};
    // The first count alone is at the bound; the second one doubles the positions and takes the
    // total past it.
    const int huge[3] = {Elements::kMaxCopies, 1, 0};
    // The product, about 2^60, still fits 64 bits but not 32.
    const int wide[3] = {1 << 20, 1 << 20, 1 << 20};
    // Counts whose product of (n + 1) would pass int64 (an option file's).
    const int most[3] = {INT_MAX, INT_MAX, INT_MAX};
    EXPECT_FALSE(s.Move(V3(1, 0, 0), -1, false));
    EXPECT_FALSE(s.Move(V3(1, 0, 0), Elements::kMaxCopies + 1, false));
    EXPECT_FALSE(s.Rotate(CSys<double>(), 1, 0, -2, false));
    EXPECT_FALSE(s.Rotate(CSys<double>(), 1, 0, Elements::kMaxCopies + 1, false));
    EXPECT_FALSE(s.ArrayClone(CSys<double>(), V3(1, 1, 1), neg, false));
    EXPECT_FALSE(s.ArrayClone(CSys<double>(), V3(1, 1, 1), huge, false));
    EXPECT_FALSE(s.ArrayClone(CSys<double>(), V3(1, 1, 1), wide, false));
    EXPECT_FALSE(s.ArrayClone(CSys<double>(), V3(1, 1, 1), most, true));
    // Counts of zero are not an error: the call succeeds and has nothing to write.
    EXPECT_TRUE(s.ArrayClone(CSys<double>(), V3(1, 1, 1), none, false));
    EXPECT_TRUE(s.written.empty());
    EXPECT_TRUE(s.moves.empty());

    // The point bound counts every copy's points.
    RecElems big;
    // The division rounds down, so the added 1 takes n * 1000 past the bound: a bound of 2500
    // would give n = 3 and 3000 points.
    const int n = int(Elements::kMaxCopyPnts / 1000) + 1;
    big.points.ReAlloc(n);
    EXPECT_FALSE(big.Move(V3(1, 0, 0), 1000, false));
    EXPECT_TRUE(big.written.empty());
}

TEST(Elements, ArrayCloneWritesEveryPositionButTheOrigin) {
    // Local x runs along world y and local y along world -x. The frame's origin at x = 10 must not
    // show in the results, since only its directions shift the copies.
    const CSys<double> cs(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 0, 0));
    struct Case {
        int counts[3];
        bool full;
        std::vector<V3> offsets;
    };
    const Case cases[] = {
        {{1, 0, 0}, false, {V3(0, 2, 0)}},
        {{0, 0, 0}, false, {}},
        {{2, 0, 1}, true, {V3(0, 0, 3), V3(0, 1, 0), V3(0, 1, 3), V3(0, 2, 0), V3(0, 2, 3)}},
        {{0, 1, 0}, false, {V3(-3, 0, 0)}},
    };
    for (const Case& c : cases) {
        Line s;
        EXPECT_TRUE(s.ArrayClone(cs, V3(2, 3, 3), c.counts, c.full));
        ASSERT_EQ(s.written.size(), 2 * c.offsets.size());
        for (size_t j = 0; j < c.offsets.size(); ++j)
            ExpectNear(s.written[2 * j + 1], V3(0, 1, 0) + c.offsets[j]);
        EXPECT_EQ(s.elems.size(), c.offsets.size());
    }
}

TEST(Elements, RotateTurnsAboutTheFramesAxis) {
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0));
    const double q = std::numbers::pi / 2;
    {
        // In place the shift is ignored.
        Line s;
        // The axis stands at x = 1. Point (0, 0, 0) is (-1, 0) from it, a quarter turn makes that
        // (0, -1), and so it lands on (1, -1, 0).
        EXPECT_TRUE(s.Rotate(cs, q, 5, 0, false));
        ASSERT_EQ(s.moves.size(), 2u);
        ExpectNear(s.moves[0].second, V3(1, -1, 0));
        ExpectNear(s.moves[1].second, V3(0, -1, 0));
    }
    {
        // Two copies over a half turn in full mode: quarter turns, lifted
        // by half the shift each.
        Line s;
        EXPECT_TRUE(s.Rotate(cs, 2 * q, 4, 2, true));
        ASSERT_EQ(s.written.size(), 4u);
        ExpectNear(s.written[0], V3(1, -1, 2));
        ExpectNear(s.written[1], V3(0, -1, 2));
        ExpectNear(s.written[2], V3(2, 0, 4));
        ExpectNear(s.written[3], V3(2, -1, 4));
        EXPECT_EQ(s.elems.size(), 2u);
    }
}

// Random sets turned into copies about a random frame: every copy keeps
// the set's shape, its distances to the axis and its heights over the
// frame's plane plus the copy's lift.
TEST(Elements, TurnedCopiesKeepTheShapeOfRandomSets) {
    std::mt19937 gen(30);
    std::uniform_real_distribution<double> d(-3, 3);
    for (int trial = 0; trial < 20; ++trial) {
        RecElems s;
        const int n = 2 + trial % 5;
        for (int i = 0; i < n; ++i)
            s.Pnt(d(gen), d(gen), d(gen));
        CSys<double> cs;
        cs.O = V3(d(gen), d(gen), d(gen));
        cs.K = V3(d(gen), d(gen), d(gen));
        cs.K.Normalize();
        cs.I = cs.K.Cross(V3(1, 0, 0));
        if (!cs.I.Normalize())
            continue;
        cs.J = cs.K.Cross(cs.I);
        // Never 0, so the set is always copied, not moved in place, and the division by count
        // below is defined.
        const int count = 1 + trial % 4;
        const double angle = d(gen), shift = d(gen);
        ASSERT_TRUE(s.Rotate(cs, angle, shift, count, trial % 2 == 0));
        ASSERT_EQ(int(s.written.size()), n * count);
        // Even trials use full mode, where the copies share the shift: 2 over four copies lifts
        // each by 0.5 more than the last. Odd trials lift by the whole shift each time.
        const double step = trial % 2 == 0 ? shift / count : shift;
        for (int j = 0; j < count; ++j)
            for (int a = 0; a < n; ++a) {
                const V3& p = s.written[size_t(j * n + a)];
                const V3 src = s.points[a];
                EXPECT_NEAR((p - cs.O).Dot(cs.K), (src - cs.O).Dot(cs.K) + step * (j + 1), 1e-9);
                // Taking away the part along K leaves the vector from the axis to the point, whose
                // length a turn must not change. These checks hold for any angle; the angle itself
                // is tested in RotateTurnsAboutTheFramesAxis.
                const V3 rp = (p - cs.O) - cs.K * (p - cs.O).Dot(cs.K);
                const V3 rs = (src - cs.O) - cs.K * (src - cs.O).Dot(cs.K);
                EXPECT_NEAR(rp.Length(), rs.Length(), 1e-9);
                for (int b = 0; b < a; ++b)
                    EXPECT_NEAR(p.Dist(s.written[size_t(j * n + b)]), src.Dist(s.points[b]), 1e-9);
            }
    }
}

TEST(Elements, BoxOfThePointsInAFrame) {
    RecElems s;
    const CSys<double> cs(V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0), V3(1, 1, 1));
    // Without points the box stays unset.
    EXPECT_FALSE(s.CalcPntsBoxCS(cs).set);
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> d(-5, 5);
    std::vector<V3> pts;
    for (int i = 0; i < 40; ++i) {
        pts.emplace_back(d(gen), d(gen), d(gen));
        s.points.Add(pts.back(), 8);
    }
    const Box3<double> b = s.CalcPntsBoxCS(cs);
    ASSERT_TRUE(b.set);
    // Local x is world y - 1, local z world x - 1.
    double lo = 1e9, hi = -1e9;
    for (const V3& p : pts) {
        lo = std::min(lo, p.y - 1);
        hi = std::max(hi, p.x - 1);
    }
    EXPECT_NEAR(b.min.x, lo, 1e-12);
    EXPECT_NEAR(b.max.z, hi, 1e-12);
}

// ---- reference copies

TEST(Refs, AddRefsShiftsEachBatchBehindThePointsHeld) {
    RecElems s;
    VectorArray<V3, double> pts;
    for (int i = 0; i < 4; ++i)
        pts.Add(V3(i, 0, 0), 4);
    RunLists<int> lists;
    for (int j = 0; j < 2; ++j) {
        const int l[] = {j, j + 2};
        lists.AddList(l, 2);
    }
    Refs refs(s);
    // The result packs two 32-bit numbers: the index of the batch's first item in the low half,
    // the number of items added in the high half.
    const int64_t r1 = refs.AddRefs(pts, lists);
    EXPECT_EQ(int32_t(r1), 0);
    EXPECT_EQ(int32_t(r1 >> 32), 2);
    const int64_t r2 = refs.AddRefs(pts, lists);
    EXPECT_EQ(int32_t(r2), 2);
    EXPECT_EQ(int32_t(r2 >> 32), 2);
    ASSERT_EQ(refs.items.Count(), 4);
    // src is the list's place within its own batch, so it starts again at 0 for the second one.
    // The indices are shifted by the 4 points already held: list {1, 3} becomes {5, 7}.
    EXPECT_EQ(refs.items[3]->src, 1);
    EXPECT_EQ(refs.items[3]->idx[0], 5);
    EXPECT_EQ(refs.items[3]->idx[1], 7);

    const CSys<double> cs(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(0, 0, 1));
    // The points are read as frame coordinates: (3, 0, 0) becomes the origin (0, 0, 1) plus 3
    // along world y.
    refs.TransfCStoWORLD(cs);
    ExpectNear(refs.points[3], V3(0, 3, 1));

    refs.Write();
    EXPECT_EQ(s.written.size(), 8u);
    ASSERT_EQ(s.elems.size(), 4u);
    // Index 7 is the eighth point written, so its handle is 8.
    EXPECT_EQ(uintptr_t(s.elems[3].pnts[1]), 8u);
    // All items go out in one Write, with a single point-map call covering 8 points and 4
    // polygons.
    ASSERT_EQ(s.pntMaps.size(), 1u);
    EXPECT_EQ(s.pntMaps[0], std::make_pair(8, 4));
}

TEST(Refs, WithoutItemsOnlyPointsAreWritten) {
    RecElems s;
    VectorArray<V3, double> pts;
    pts.Add(V3(1, 2, 3), 1);
    RunLists<int> none;
    Refs refs(s, pts, none);
    refs.Write();
    EXPECT_EQ(s.written.size(), 1u);
    EXPECT_TRUE(s.elems.empty());
    EXPECT_TRUE(s.pntMaps.empty());

    // A single-index item writes its point; the set makes no polygon of it.
    RunLists<int> one;
    const int first = 0;
    one.AddList(&first, 1);
    RecElems t;
    Refs r2(t, pts, one);
    r2.Write();
    EXPECT_EQ(t.written.size(), 1u);
    ASSERT_EQ(t.elems.size(), 1u);
    EXPECT_EQ(t.elems[0].pnts.size(), 1u);
}

}  // namespace ElementsTest
