// Object pick positions: the segment under a curve or surface-edge pick and
// the points a pick names, checked against the geometry they were built from.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/base/PntPick.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjPickScene.h"
#include "view/ESurPick.h"
#include "view/GSurPick.h"
#include "view/PolPick.h"

namespace GObjPickPntTest {

using V = Vec3<double>;
// One unset value serves every pick kind here, so the curve, surface-edge and grid picks below
// must also read it as no parameter.
constexpr double kU = PolPick<double>::kUnsetT;

// The scene of GObjPickScene.h.
class PickPnt : public ::testing::Test {
protected:
    meshtest::NoElems elems;
    // Built from elems, so it is declared after it: members are constructed in order and destroyed
    // in reverse.
    GObj obj{elems};

    void SetUp() override {
        // Has to run before Geom() is dereferenced on the next line; the last test shows an object
        // without this step, where picks find nothing.
        ASSERT_TRUE(obj.AllocObjectTopo(false));
        ASSERT_NO_FATAL_FAILURE(gobjtest::AddPickScene(*obj.Geom()));
    }
};

TEST_F(PickPnt, SegmentsOfCurveAndSurfaceEdgePicks) {
    const GObjGeom& g = *obj.Geom();
    const Surf& s = *g.polys.surfs[0];
    // Compares pointers, so PickSeg must hand back the geometry's own segment, not an equal copy.
    // Segment 1 runs from (1,0,0) to (1,2,0).
    EXPECT_EQ(obj.PickSeg(CurPick<double>(0, 1, -1, kU)), g.curs.CurAt(0)->SegAt(1));
    EXPECT_EQ(obj.PickSeg(ESurPick<double>(0, 0, 2, -1, kU)), s[0][2]);
    // Names nothing the object has, or no edge.
    const CurPick<double> noCur(1, 0, -1, kU), noSeg(0, 2, -1, kU), wholeCur(0, -1, -1, kU);
    // Each pick has one index out of range and the others valid: surface 1 of one, loop 1 of one,
    // edge 9 of four.
    const ESurPick<double> noSurf(1, 0, 0, -1, kU), noLoop(0, 1, 0, -1, kU), noEdg(0, 0, 9, -1, kU);
    // Edge 1 of the quad does exist, but a face edge has no curve segment behind it, so the answer
    // is still null.
    const PolPick<double> polEdg(0, 0, 1, -1, 0.5);
    for (const GeomPick<double>* p : std::initializer_list<const GeomPick<double>*>{
             &noCur, &noSeg, &wholeCur, &noSurf, &noLoop, &noEdg, &polEdg})
        EXPECT_EQ(obj.PickSeg(*p), nullptr);
}

TEST_F(PickPnt, PositionsOfPointEdgeAndFacePicks) {
    struct Case {
        const char* what;
        std::unique_ptr<GeomPick<double>> pick;
        std::vector<V> want;
    };
    std::vector<Case> cases;
    // Takes ownership of the raw pick. Case holds a unique_ptr and can only be moved, which is why
    // the cases are added one by one.
    auto add = [&](const char* w, GeomPick<double>* p, std::vector<V> want) {
        cases.push_back(Case{w, std::unique_ptr<GeomPick<double>>(p), std::move(want)});
    };
    const BaseSeg<double>& seg1 = *obj.Geom()->curs.CurAt(0)->SegAt(1);
    add("curve control point", new CurPick<double>(0, 1, 1, kU), {V(1, 2, 0)});
    // The middle is computed from the segment's own parameter range, which need not be 0 to 1. On
    // the straight piece from (1,0,0) to (1,2,0) it gives (1,1,0).
    add("curve parameter", new CurPick<double>(0, 1, -1, (seg1.StartT() + seg1.EndT()) / 2), {V(1, 1, 0)});
    add("curve segment alone", new CurPick<double>(0, 1, -1, kU), {});
    // The last index is the end of the edge: edge 2 starts at corner 2, so end 1 is corner 3,
    // (0,2,1).
    add("quad corner", new PolPick<double>(0, 0, 2, 1, kU), {V(0, 2, 1)});
    // Edge 3 closes the ring, so its end 1 would be corner 4 and must wrap to corner 0.
    add("quad corner past the last", new PolPick<double>(0, 0, 3, 1, kU), {V(0, 0, 1)});
    // A quarter of the way from (0,0,1) to (3,0,1): x = 3 * 0.25 = 0.75.
    add("quad edge parameter", new PolPick<double>(0, 0, 0, -1, 0.25), {V(0.75, 0, 1)});
    // With no corner and no parameter, the position stored in the pick is the answer.
    add("quad edge position", new PolPick<double>(0, 0, 1, -1, kU, V(3, 1, 1)), {V(3, 1, 1)});
    add("quad face", new PolPick<double>(0, -1, -1, -1, kU),
        {V(0, 0, 1), V(3, 0, 1), V(3, 2, 1), V(0, 2, 1)});
    // The stored face has more than 8 corners because the hole is bridged in; only the four outer
    // ones may come back.
    add("face with a hole: its outline", new PolPick<double>(1, -1, -1, -1, kU),
        {V(0, 0, 2), V(4, 0, 2), V(4, 4, 2), V(0, 4, 2)});
    add("no face", new PolPick<double>(2, -1, -1, -1, kU), {});
    for (Case& c : cases) {
        DynamicArray<V> out;
        out.Add(V(9, 9, 9), 1);  // emptied first
        EXPECT_EQ(obj.PickPntPos(out, *c.pick), !c.want.empty()) << c.what;
        // Must stop the test on a mismatch, since the loop below indexes want by the count of out.
        ASSERT_EQ(out.Count(), int(c.want.size())) << c.what;
        for (int k = 0; k < out.Count(); ++k)
            EXPECT_NEAR((out[k] - c.want[k]).Length(), 0, 1e-12) << c.what << " " << k;
    }
}

// Surface picks read the surface's own edges and boundary: every point lies
// on the patch, the edge point at the edge's first control point.
TEST_F(PickPnt, SurfacePicksLieOnThePatch) {
    const Surf& s = *obj.Geom()->polys.surfs[0];
    DynamicArray<V> out;
    for (int e = 0; e < s.EdgCount(0); ++e) {
        ASSERT_TRUE(obj.PickPntPos(out, ESurPick<double>(0, 0, e, 0, kU))) << e;
        ASSERT_EQ(out.Count(), 1);
        EXPECT_EQ(out[0], s[0][e]->PC(0).CalcCp());
        const BaseSeg<double>& seg = *s[0][e];
        // The patch is bilinear, so each edge is straight and its middle parameter falls halfway
        // between its end control points, as the check below expects.
        ASSERT_TRUE(obj.PickPntPos(out, ESurPick<double>(0, 0, e, -1, (seg.StartT() + seg.EndT()) / 2)));
        const V a = seg.PC(0).CalcCp(), b = seg.PC(seg.Count() - 1).CalcCp();
        EXPECT_NEAR((out[0] - (a + b) * 0.5).Length(), 0, 1e-12) << e;
        EXPECT_FALSE(obj.PickPntPos(out, ESurPick<double>(0, 0, e, -1, kU))) << e;
    }
    // The boundary may hold extra points and start anywhere, so the test asks for at least four
    // points and then searches for each corner.
    ASSERT_TRUE(obj.PickPntPos(out, ESurPick<double>(0, -1, -1, -1, kU)));
    ASSERT_GE(out.Count(), 4);
    for (const V& c : {V(0, 0, 5), V(1, 0, 5), V(1, 1, 5), V(0, 1, 5)}) {
        bool found = false;
        for (int k = 0; k < out.Count(); ++k)
            found = found || out[k] == c;
        EXPECT_TRUE(found) << c.x << " " << c.y;
    }
}

// The point record a pick names, in the table of its kind: a surface control
// point at its own index, not its surface's.
TEST_F(PickPnt, PointRecordsFromTheirTables) {
    const GObjGeom& g = *obj.Geom();
    const Points<double>& curTable = *g.curs.PntStore;
    const Points<double>& table = g.polys.pnts;
    // At gives an index into the shared point table, not a corner number; point picks need that
    // table index.
    const int quadCorner3 = g.polys.pols[0]->At(3);
    struct Case {
        const char* what;
        std::unique_ptr<GeomPick<double>> pick;
        const Points<double>* table;  // null: no point
        V want;
    };
    std::vector<Case> cases;
    auto add = [&](const char* w, GeomPick<double>* p, const Points<double>* t, V want) {
        cases.push_back(Case{w, std::unique_ptr<GeomPick<double>>(p), t, want});
    };
    add("curve control point", new CurPick<double>(0, 1, 1, kU), &curTable, V(1, 2, 0));
    // The parameter 0.5 is set as well, but the control point index decides: the record is the
    // segment's first point.
    add("curve control point 0", new CurPick<double>(0, 0, 0, 0.5), &curTable, V(0, 0, 0));
    add("curve point pick", new PntCurPick<double>(curTable.Count() - 1), &curTable, V(1, 2, 0));
    add("point pick", new PntPick<double>(quadCorner3), &table, V(0, 2, 1));
    add("surface point pick", new PntSurPick<double>(quadCorner3), &table, V(0, 2, 1));
    add("quad corner", new PolPick<double>(0, 0, 2, 1, kU), &table, V(0, 2, 1));
    // Grid point (1,1) of the 2 x 2 patch, built at (u, v, 5).
    add("surface control point", new GSurPick<double>(0, 1, 1, -1, -1, kU, kU), &table, V(1, 1, 5));
    add("surface edge point", new ESurPick<double>(0, 0, 0, 0, kU), &table,
        g.polys.surfs[0]->operator[](0)[0]->PC(0).CalcCp());
    // The parameter gives a position on the segment, but no stored point lies behind it, so there
    // is no record to return.
    add("curve segment alone", new CurPick<double>(0, 1, -1, 0.5), nullptr, V());
    // A straight segment has two control points, 0 and 1, so index 2 is the first one out of
    // range.
    add("curve point past the segment", new CurPick<double>(0, 1, 2, kU), nullptr, V());
    add("no curve", new CurPick<double>(4, 0, 0, kU), nullptr, V());
    add("no curve point", new PntCurPick<double>(curTable.Count()), nullptr, V());
    add("no point", new PntPick<double>(-1), nullptr, V());
    add("no surface", new GSurPick<double>(3, 0, 0, -1, -1, kU, kU), nullptr, V());
    add("no grid point", new GSurPick<double>(0, 5, 0, -1, -1, kU, kU), nullptr, V());
    add("no face edge", new PolPick<double>(0, 0, 9, 0, kU), nullptr, V());
    add("whole face", new PolPick<double>(0, -1, -1, -1, kU), nullptr, V());
    for (const Case& c : cases) {
        const Pnt<double>* p = obj.PickPntPos(*c.pick);
        const int k = obj.PickPnt(*c.pick);
        if (!c.table) {
            EXPECT_EQ(p, nullptr) << c.what;
            // For a missing point, PickPnt is checked only on picks that are not point picks; what
            // it returns for a point pick is left open.
            if (!c.pick->IsPntPick()) {
                EXPECT_EQ(k, -1) << c.what;
            }
            continue;
        }
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_EQ(p->pos, c.want) << c.what;
        // A point pick names its point; the rest name it through PickPnt.
        const int at = c.pick->IsPntPick() ? c.pick->ItemI() : k;
        ASSERT_TRUE(c.table->IsPnt(at)) << c.what;
        // Compares addresses, so a record with the same position in the wrong table, or a copy,
        // would fail.
        EXPECT_EQ(&(*c.table)[at], p) << c.what;
    }
}

// Does not use the fixture, whose SetUp allocates the geometry. Even indices of 0 must then give
// false, null or -1 without touching any table.
TEST(GObjPickPnt, NothingWithoutGeometry) {
    meshtest::NoElems elems;
    GObj obj(elems);
    DynamicArray<V> out;
    EXPECT_FALSE(obj.PickPntPos(out, PolPick<double>(0, -1, -1, -1, kU)));
    EXPECT_EQ(obj.PickSeg(CurPick<double>(0, 0, -1, kU)), nullptr);
    EXPECT_EQ(obj.PickPntPos(CurPick<double>(0, 0, 0, kU)), nullptr);
    EXPECT_EQ(obj.PickPntPos(PntPick<double>(0)), nullptr);
    EXPECT_EQ(obj.PickPnt(PolPick<double>(0, 0, 0, 0, kU)), -1);
}

}  // namespace GObjPickPntTest
