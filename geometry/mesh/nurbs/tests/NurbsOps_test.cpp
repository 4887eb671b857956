/*
 * Checks whole-model operations of Nurbs (naming materials, moving elements in, dropping host
 * links, listing edges, walking rows of surfaces) and control-point edits of single elements. The
 * models are small and built by hand from numbered points, so expected results are literal
 * (element, edge) lists or positions worked out from the input. Points go in first, then the
 * elements that index them, then AllocPntTopo, which the row tests need before they look for
 * neighbours. The edit tests use a surface whose corners refer to the point table in different
 * ways, because that decides whether a corner moves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/tests/TestFace.h"
#include "geometry/mesh/tests/TestGrid.h"

namespace NurbsOpsTest {

namespace {

using Etp = std::vector<std::pair<int, int>>;  // (element, edge) of loop 0

TestGrid* AddGrid(Nurbs<double>& m, std::initializer_list<int> idx, int kind = e_ElemType_NurbsSurface) {
    auto* g = new TestGrid(m.pnts, idx, kind);
    // Count is read before Add, so elemIndex equals the slot the surface is about to take; empty
    // slots count too.
    g->elemIndex = m.elems.Count();
    m.elems.Add(g, 4);
    return g;
}

// Points (i, j) of a grid i = 0 .. w, j = 0 .. 1 at index j * (w + 1) + i.
void GridPoints(Nurbs<double>& m, int w) {
    // The row j is the outer loop, so the lower row gets the first w + 1 indices. With w = 2 the
    // point (1, 1) is index 1 * 3 + 1 = 4.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i <= w; ++i)
            m.pnts.AddPoint(Vec3<double>(i, j, 0), 2 * (w + 1));
}

// w surfaces in a row along x: edge 0 below, 1 right, 2 above, 3 left; the
// right edge of one is the left edge of the next, the other way round.
void Strip(Nurbs<double>& m, std::vector<int> kinds) {
    const int w = int(kinds.size());
    GridPoints(m, w);
    // With w = 2 the surfaces are {0, 1, 4, 3} and {1, 2, 5, 4}: the first runs its edge 1 from 1
    // to 4, the second its edge 3 from 4 to 1.
    for (int k = 0; k < w; ++k)
        AddGrid(m, {k, k + 1, w + 1 + k + 1, w + 1 + k}, kinds[k]);
    // Comes last because it has to see the finished element list; elements added later need
    // another call.
    m.AllocPntTopo();
}

// Four surfaces around a square tube: the last joins the first again.
void Ring(Nurbs<double>& m) {
    const Vec3<double> c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int z = 0; z < 2; ++z)
        for (const auto& p : c)
            m.pnts.AddPoint(Vec3<double>(p.x, p.y, z), 8);
    // The lower corners are points 0 to 3, the upper ones 4 to 7. The modulo closes the tube: k =
    // 3 gives {3, 0, 4, 7}, whose edge 1 (0 to 4) is edge 3 of surface 0 (4 to 0).
    for (int k = 0; k < 4; ++k)
        AddGrid(m, {k, (k + 1) % 4, 4 + (k + 1) % 4, 4 + k});
    m.AllocPntTopo();
}

// Reduces a row to pairs that compare with a literal list. The loop is dropped from the result, so
// it is checked here; the fourth field of SurfEtp is dropped unchecked.
Etp Edges(const DynamicArray<SurfEtp>& row) {
    Etp r;
    for (int i = 0; i < row.Count(); ++i) {
        EXPECT_EQ(row[i].loop, 0);
        r.emplace_back(row[i].elem, row[i].edge);
    }
    return r;
}

Etp Edges(const DynamicArray<EdgTopo>& list) {
    Etp r;
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list[i].loop, 0);
        r.emplace_back(list[i].elem, list[i].edge);
    }
    return r;
}

// The null slot between the two surfaces makes the mover skip it without leaving a gap. Points 0
// to 3 must already be in m, and the returned container passes to MoveElems.
Container<Surface<double>>* TwoSurfaces(Nurbs<double>& m) {
    auto* src = new Container<Surface<double>>();
    src->Add(new TestGrid(m.pnts, {0, 1, 2, 3}, e_ElemType_NurbsSurface), 3);
    src->Add(nullptr, 3);
    src->Add(new TestGrid(m.pnts, {1, 2, 3, 0}, e_ElemType_BezierSurface), 3);
    return src;
}

}  // namespace

// ---- materials and moving elements in

TEST(NurbsOps, MatIDeferAddsANewNameOnce) {
    Nurbs<double> m;
    m.matNames.Add(new DynamicString<char>("wood"), 2);
    // The result is the name's position in matNames: "wood" holds 0, so "stone" gets 1, and asking
    // again finds that entry.
    const int a = m.MatIDefer("stone", 2);
    const int b = m.MatIDefer("stone", 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, a);
    EXPECT_EQ(m.matNames.Count(), 2);
    EXPECT_STREQ(m.matNames[1]->GetString(), "stone");
    EXPECT_EQ(m.MatIDefer("wood", 2), 0);
    // A null name means no material: -1 comes back and the list does not grow.
    EXPECT_EQ(m.MatIDefer(nullptr, 2), -1);
    EXPECT_EQ(m.matNames.Count(), 2);
}

TEST(NurbsOps, MoveElemsWithANameTakesTheMaterialAndKeepsOrder) {
    Nurbs<double> m;
    GridPoints(m, 1);
    // An element that was there before the move, with no material, to show that the new name is
    // given to the arrivals alone.
    AddGrid(m, {0, 1, 3, 2})->mat = -1;
    Container<Surface<double>>* src = TwoSurfaces(m);
    // Taken now because the container does not outlive the move. Comparing addresses later shows
    // that the same objects arrive, not copies.
    const Element<double>* first = (*src)[0];
    const Element<double>* second = (*src)[2];
    m.MoveElems(src, "stair", 4);  // src is destroyed here
    ASSERT_EQ(m.elems.Count(), 3);
    EXPECT_EQ(m.elems[1], first);
    EXPECT_EQ(m.elems[2], second);
    EXPECT_EQ(m.elems[0]->mat, -1);
    EXPECT_EQ(m.elems[1]->mat, 0);
    EXPECT_EQ(m.elems[2]->mat, 0);
    EXPECT_EQ(m.matNames.Count(), 1);
    EXPECT_STREQ(m.matNames[0]->GetString(), "stair");
    EXPECT_TRUE(m.IsValidAsrt());

    // A second move under the same name adds no material.
    m.MoveElems(TwoSurfaces(m), "stair", 4);
    // Three elements plus two surfaces, the null slot again not counted; the last one is
    // renumbered to its new place 4.
    EXPECT_EQ(m.elems.Count(), 5);
    EXPECT_EQ(m.matNames.Count(), 1);
    EXPECT_EQ(m.elems[4]->mat, 0);
    EXPECT_EQ(m.elems[4]->elemIndex, 4);
}

TEST(NurbsOps, MoveElemsWithoutANameKeepsMaterials) {
    Nurbs<double> m;
    GridPoints(m, 1);
    // One surface carries a material index and the other keeps its initial -1; without a name both
    // values must come through unchanged.
    Container<Surface<double>>* src = TwoSurfaces(m);
    (*src)[0]->mat = 5;
    m.MoveElems(src, nullptr, 1);
    ASSERT_EQ(m.elems.Count(), 2);
    EXPECT_EQ(m.elems[0]->mat, 5);
    EXPECT_EQ(m.elems[1]->mat, -1);
    EXPECT_EQ(m.elems[1]->elemIndex, 1);
    EXPECT_EQ(m.matNames.Count(), 0);
    // A null source returns early enough that even the name "x" is not registered.
    m.MoveElems(nullptr, "x", 1);
    EXPECT_EQ(m.elems.Count(), 2);
    EXPECT_EQ(m.matNames.Count(), 0);
}

// ---- detaching from the host

TEST(NurbsOps, ClearPlatfMakesEveryPointNewAndDropsHostLinks) {
    Nurbs<double> m;
    Strip(m, {7, 7});
    // Host handles are opaque: only their values are looked at.
    auto* vertex = reinterpret_cast<st_GCoreVertex*>(uintptr_t(0x1000));
    auto* polygon = reinterpret_cast<st_GCorePolygon*>(uintptr_t(0x2000));
    // Two surfaces in a strip have six points, so each point starts in a different state and all
    // six must end as New.
    const int states[] = {e_PntState_HostNurbs, e_PntState_Host,   e_PntState_Moved,
                          e_PntState_Written,   e_PntState_Transf, e_PntState_New};
    for (int i = 0; i < m.pnts.Count(); ++i) {
        m.pnts[i].state = states[i % 6];
        m.pnts[i].hostPnt = vertex;
        m.pnts[i].srcIndex = i;
    }
    m.elems[0]->hostPol = polygon;
    // Guards the test: if the corner runs were empty to begin with, finding them empty after
    // ClearPlatf would prove nothing.
    ASSERT_GT(m.pnts.CornerRun(1).count, 0);
    std::vector<Vec3<double>> before;
    for (int i = 0; i < m.pnts.Count(); ++i)
        before.push_back(m.pnts[i].pos);

    m.ClearPlatf();
    for (int i = 0; i < m.pnts.Count(); ++i) {
        EXPECT_EQ(m.pnts[i].state, e_PntState_New);
        EXPECT_EQ(m.pnts[i].topo, Interval(0, 0));
        EXPECT_EQ(m.pnts[i].hostPnt, nullptr);
        EXPECT_EQ(m.pnts[i].pos, before[size_t(i)]);
        EXPECT_EQ(m.pnts.CornerRun(i).count, 0);
    }
    for (int i = 0; i < m.elems.Count(); ++i)
        EXPECT_EQ(m.elems[i]->hostPol, nullptr);
    // Corner references must survive the detaching. The second surface is {1, 2, 5, 4}, so its
    // corner 2 is still point 5 at (2, 1, 0).
    const auto* g = static_cast<const TestGrid*>(m.elems[1]);
    EXPECT_EQ(g->cor[2].pnt, 5);
    EXPECT_EQ(g->cor[2].pos, Vec3<double>(2, 1, 0));
}

// ---- edge lists

TEST(NurbsOps, CalcAllEtpListsEveryEdgeInElementOrder) {
    Nurbs<double> m;
    Strip(m, {7});
    auto* tri = new TestFace(m.pnts, {0, 1, 2});
    tri->elemIndex = 1;
    m.elems.Add(tri, 4);
    // The empty slot adds no edges but keeps its number, so the surface after it is listed as
    // element 3. The total is 4 + 3 + 0 + 4 = 11.
    m.elems.Add(nullptr, 4);
    AddGrid(m, {1, 0, 2, 3}, e_ElemType_BezierSurface);
    DynamicArray<EdgTopo> all;
    all.Add(EdgTopo{9, 9, 9}, 1);  // replaced, not appended to
    m.CalcAllEtp(all);
    EXPECT_EQ(all.Count(), m.CalcAllEtpCount());
    EXPECT_EQ(Edges(all),
              (Etp{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}));
}

TEST(NurbsOps, CalcPlatfElemEtpSplitsByHostPolygon) {
    Nurbs<double> m;
    Strip(m, {7, 6, 3});
    // The made-up handle is never followed; being non-null is enough to send the four edges of
    // element 1 to the first list and those of 0 and 2 to the second.
    m.elems[1]->hostPol = reinterpret_cast<st_GCorePolygon*>(uintptr_t(0x40));
    DynamicArray<EdgTopo> in, out;
    out.Add(EdgTopo{8, 0, 8}, 1);  // appended to
    m.CalcPlatfElemEtp(in, out);
    EXPECT_EQ(Edges(in), (Etp{{1, 0}, {1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(Edges(out), (Etp{{8, 8}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}}));
}

// ---- rows of grid-surface edges

TEST(NurbsOps, SurEtpRowOfAnIsolatedSurfaceIsTheEdgeAndItsOpposite) {
    Nurbs<double> m;
    Strip(m, {7});
    DynamicArray<SurfEtp> row;
    // The opposite of edge e is (e + 2) % 4, here 3 to 1. This is the one row test that compares
    // the fourth field as well.
    m.CalcSurEtpRow(row, SurfEtp{0, 0, 3, -1});
    ASSERT_EQ(row.Count(), 2);
    EXPECT_EQ(row[0], (SurfEtp{0, 0, 3, -1}));
    EXPECT_EQ(row[1], (SurfEtp{0, 0, 1, 0}));
    // Edges the model does not have give an empty row.
    for (const SurfEtp bad :
         {SurfEtp{1, 0, 0, -1}, SurfEtp{-1, 0, 0, -1}, SurfEtp{0, 0, 4, -1}, SurfEtp{0, 1, 0, -1}}) {
        // The row still holds entries from the call before, so a rejected start must clear it and
        // not merely return. The starts are an element past the end, a negative one, edge 4 of a
        // four-sided surface and a second loop.
        m.CalcSurEtpRow(row, bad);
        EXPECT_EQ(row.Count(), 0);
    }
}

TEST(NurbsOps, SurEtpRowRunsAcrossAStripFromEitherEnd) {
    struct Case {
        SurfEtp start;
        Etp row;
    };
    // One list is the other reversed. The start edge fixes the direction: in the result it stands
    // just before the opposite edge of its own surface. Starting at edge 1 of surface 1 therefore
    // gives {1, 1}, {1, 3}, which is the order from the right.
    const Etp fromLeft{{0, 3}, {0, 1}, {1, 3}, {1, 1}, {2, 3}, {2, 1}};
    const Etp fromRight{{2, 1}, {2, 3}, {1, 1}, {1, 3}, {0, 1}, {0, 3}};
    const std::vector<Case> cases = {
        {{0, 0, 3, -1}, fromLeft},   // at the left end
        {{1, 0, 1, -1}, fromRight},  // in the middle: walks back to the right end first
        {{0, 0, 1, -1}, fromRight},  // the walk back goes through the neighbour first
        {{2, 0, 3, 1}, fromLeft},          {{2, 0, 1, -1}, fromRight},
        {{1, 0, 0, -1}, {{1, 0}, {1, 2}}},  // across the strip: one surface wide
    };
    Nurbs<double> m;
    Strip(m, {7, 6, 7});
    for (const Case& c : cases) {
        DynamicArray<SurfEtp> row;
        m.CalcSurEtpRow(row, c.start);
        EXPECT_EQ(Edges(row), c.row) << "from element " << c.start.elem << " edge " << c.start.edge;
    }
}

TEST(NurbsOps, SurEtpRowStopsAtASurfaceThatIsNoGrid) {
    Nurbs<double> m;
    // The last surface has a kind the walk does not cross: it adds its shared edge 3 but not the
    // opposite edge 1, so the row has five entries and not six.
    Strip(m, {7, 7, 3});
    DynamicArray<SurfEtp> row;
    m.CalcSurEtpRow(row, SurfEtp{0, 0, 3, -1});
    EXPECT_EQ(Edges(row), (Etp{{0, 3}, {0, 1}, {1, 3}, {1, 1}, {2, 3}}));
    // From the quad's side the row starts at the quad's shared edge.
    m.CalcSurEtpRow(row, SurfEtp{1, 0, 1, -1});
    EXPECT_EQ(Edges(row), (Etp{{2, 3}, {1, 1}, {1, 3}, {0, 1}, {0, 3}}));
}

TEST(NurbsOps, SurEtpRowOnAClosedRingEndsBeforeReturning) {
    Nurbs<double> m;
    Ring(m);
    // A ring has no end to walk back to, so the walk must notice that it has come round. Both
    // directions are tried, from different surfaces.
    for (const SurfEtp start : {SurfEtp{0, 0, 3, -1}, SurfEtp{2, 0, 1, 1}}) {
        DynamicArray<SurfEtp> row;
        m.CalcSurEtpRow(row, start);
        // Four surfaces with two side edges each. It is an ASSERT because the checks below rely on
        // a complete row.
        ASSERT_EQ(row.Count(), 8);
        std::set<std::pair<int, int>> seen;
        for (int i = 0; i < row.Count(); ++i)
            seen.insert({row[i].elem, row[i].edge});
        EXPECT_EQ(seen.size(), 8u);  // every side edge once, none twice
        // Entries alternate: opposite edges of one surface, then the shared pair.
        for (int i = 0; i + 1 < row.Count(); ++i) {
            if (row[i].elem == row[i + 1].elem)
                EXPECT_EQ((row[i].edge + 2) % 4, row[i + 1].edge);
            else
                EXPECT_TRUE(m.IsSharedEdg(EdgTopo{row[i].elem, 0, row[i].edge},
                                          EdgTopo{row[i + 1].elem, 0, row[i + 1].edge}));
        }
    }
}

// ---- control-point edits

namespace {

// A surface whose corners carry every reference state (pnt -1 for none).
struct StateCase {
    // The state and point index written into the corner's reference; the pair decides the outcome,
    // not the state alone.
    int state;
    int pnt;
    // Whether an edit may change the corner. In the table, state -1 moves without a point but
    // stays with one, and state 1 stays.
    bool moves;
};
const StateCase kStates[] = {{-1, -1, true}, {0, 0, true},   {2, 1, true},
                             {3, 2, true},   {-1, 3, false}, {1, 4, false}};

TestGrid* StatesFace(Nurbs<double>& m) {
    const Vec3<double> pos[6] = {{0, 2, 4}, {1, 2, 0}, {2, -2, 2}, {3, 4, -4}, {4, 2, 2}, {5, 6, 6}};
    for (const auto& p : pos)
        m.pnts.AddPoint(p, 6);
    TestGrid* g = AddGrid(m, {0, 1, 2, 3, 4, 5});
    // Overwrites the references AddGrid made but leaves the corner positions, so corner i still
    // sits at pos[i] whatever point it now names.
    for (int i = 0; i < 6; ++i) {
        g->cor[size_t(i)].state = kStates[i].state;
        g->cor[size_t(i)].pnt = kStates[i].pnt;
    }
    // The projection tests check the box after an edit, so it has to match the corners before one.
    g->RefreshBox();
    return g;
}

}  // namespace

TEST(ElementEdits, ProjectToAxisMovesAFractionOfTheWayByState) {
    // The direction has length 2 on purpose: the foot of the perpendicular must not depend on the
    // direction being a unit vector.
    const BRay3<double> line(Vec3<double>(0, 0, 0), Vec3<double>(2, 0, 0));  // the x axis
    for (const double f : {0.0, 0.5, 1.0}) {
        Nurbs<double> m;
        TestGrid* g = StatesFace(m);
        std::vector<Vec3<double>> before;
        for (const auto& c : g->cor)
            before.push_back(c.pos);
        g->ProjectToAxis(line, f);
        for (int i = 0; i < 6; ++i) {
            const Vec3<double>& p = before[size_t(i)];
            // The foot on the x axis is (x, 0, 0), and a corner goes the fraction f of the way
            // there. At f = 0.5 corner 3 goes from (3, 4, -4) to (3, 2, -2).
            const Vec3<double> want = kStates[i].moves ? Vec3<double>(p.x, p.y * (1 - f), p.z * (1 - f)) : p;
            EXPECT_EQ(g->cor[size_t(i)].pos, want) << "f " << f << " corner " << i;
        }
        // The box follows the moved corners.
        EXPECT_DOUBLE_EQ(g->box.min.y, -2.0 * (1 - f));
        EXPECT_DOUBLE_EQ(g->box.min.z, -4.0 * (1 - f));
    }
}

TEST(ElementEdits, ProjectToCSysFollowsTheDirectionOntoThePlane) {
    Nurbs<double> m;
    TestGrid* g = StatesFace(m);
    std::vector<Vec3<double>> before;
    for (const auto& c : g->cor)
        before.push_back(c.pos);
    // The plane is z = 1; the 7s in the origin lie within the plane and must not affect the
    // result.
    CSys<double> cs(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                    Vec3<double>(7, 7, 1));
    g->ProjectToCSys(cs, Vec3<double>(1, 0, 1));  // slanted: x grows as z does
    for (int i = 0; i < 6; ++i) {
        const Vec3<double>& p = before[size_t(i)];
        // The step along (1, 0, 1) is 1 - z and may be negative: corner 0 at (0, 2, 4) steps by -3
        // to (-3, 2, 1).
        const Vec3<double> want = kStates[i].moves ? Vec3<double>(p.x + (1 - p.z), p.y, 1) : p;
        EXPECT_EQ(g->cor[size_t(i)].pos, want) << "corner " << i;
    }
    EXPECT_DOUBLE_EQ(g->box.max.z, 6.0);  // the unmoved corner of state 1
    EXPECT_DOUBLE_EQ(g->box.min.z, 1.0);

    // Parallel to the plane nothing can be reached: every point stays.
    Nurbs<double> n;
    // Built by the same helper as g, so the positions saved from g also serve as the expected ones
    // here.
    TestGrid* h = StatesFace(n);
    h->ProjectToCSys(cs, Vec3<double>(1, 1, 0));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(h->cor[size_t(i)].pos, before[size_t(i)]);
}

TEST(ElementEdits, ChangeCpWritesOnePointAndLeavesTheBox) {
    Nurbs<double> m;
    TestGrid* g = StatesFace(m);
    // A copy, to compare with after the edit. The new position (9, 9, 9) lies outside it, so a
    // refreshed box would show; after ChangeCp a caller has to refresh the box itself.
    const Box3<double> box = g->box;
    g->ChangeCp(PntTopo{0, 0, 2, 0}, Vec3<double>(9, 9, 9));  // state 3
    EXPECT_EQ(g->cor[2].pos, Vec3<double>(9, 9, 9));
    g->ChangeCp(PntTopo{0, 0, 4, 0}, Vec3<double>(9, 9, 9));  // state -1 with a point stays
    EXPECT_EQ(g->cor[4].pos, Vec3<double>(4, 2, 2));
    EXPECT_EQ(g->box.max, box.max);
}

TEST(ElementEdits, EditsOfAnElementWithoutPointsDoNothing) {
    Nurbs<double> m;
    // No corners at all: the edits must cope with an empty list, and with the default axes of
    // CSys.
    TestGrid* g = AddGrid(m, {});
    g->ProjectToAxis(BRay3<double>(Vec3<double>(), Vec3<double>(1, 0, 0)), 1.0);
    g->ProjectToCSys(CSys<double>(), Vec3<double>(0, 0, 1));
    EXPECT_EQ(g->N(), 0);
}

// ---- with curves among the elements

namespace {

// Adds a curve running through the listed points in order; three points give two edges, numbered 0
// and 1.
NurbsCurve<double>* AddPolyLine(Nurbs<double>& m, std::initializer_list<int> idx) {
    DynamicArray<int> list;
    for (int i : idx)
        list.Add(i, 4);
    auto* c = new NurbsCurve<double>(m.pnts, list, false);
    c->elemIndex = m.elems.Count();
    m.elems.Add(c, 4);
    return c;
}

}  // namespace

TEST(NurbsOps, CurvesTakePartInEdgeListsButNotInSurfaceRows) {
    Nurbs<double> m;
    Strip(m, {7, 7});
    // A polyline over the shared edge 1 -> 4 and on along the top.
    NurbsCurve<double>* c = AddPolyLine(m, {1, 4, 5});
    c->hostPol = reinterpret_cast<st_GCorePolygon*>(uintptr_t(0x80));
    // Strip allocated the topology before the curve existed, so it is built again to include the
    // curve's points.
    m.AllocPntTopo();

    DynamicArray<EdgTopo> all;
    m.CalcAllEtp(all);
    EXPECT_EQ(Edges(all),
              (Etp{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}}));
    DynamicArray<EdgTopo> in, out;
    m.CalcPlatfElemEtp(in, out);
    EXPECT_EQ(Edges(in), (Etp{{2, 0}, {2, 1}}));
    EXPECT_EQ(out.Count(), 8);

    DynamicArray<SurfEtp> row;
    // The curve's edge 0 now lies on the same two points as the edge between the surfaces; the
    // walk must still find the other surface and not the curve.
    m.CalcSurEtpRow(row, SurfEtp{0, 0, 3, -1});
    EXPECT_EQ(Edges(row), (Etp{{0, 3}, {0, 1}, {1, 3}, {1, 1}}));
}

TEST(ElementEdits, ProjectToAxisOnACurveMovesOnlyChangedReferences) {
    Nurbs<double> m;
    m.pnts.AddPoint(Vec3<double>(0, 1, 0), 3);
    m.pnts.AddPoint(Vec3<double>(1, 2, 2), 3);
    m.pnts.AddPoint(Vec3<double>(3, -1, 1), 3);
    NurbsCurve<double>* c = AddPolyLine(m, {0, 1, 2});
    // The origin at x = 5 lies away from the points, so a result that used it in place of the
    // perpendicular foot would show in x.
    const BRay3<double> xAxis(Vec3<double>(5, 0, 0), Vec3<double>(1, 0, 0));

    // References read from the table (state -1) stand for unchanged points.
    c->ProjectToAxis(xAxis, 1.0);
    // Point k of edge e is table point e + k, so the middle point is read twice, as the end of
    // edge 0 and as the start of edge 1.
    for (int e = 0; e < 2; ++e)
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(c->PC(PntTopo{0, 0, e, k}).CalcCp(), m.pnts[e + k].pos);

    // Marked changed, every control point lands on the axis, joints included.
    c->DirtyPnt();
    c->ProjectToAxis(xAxis, 1.0);
    for (int e = 0; e < 2; ++e)
        for (int k = 0; k < 2; ++k) {
            const Vec3<double> p = c->PC(PntTopo{0, 0, e, k}).CalcCp();
            EXPECT_EQ(p, Vec3<double>(m.pnts[e + k].pos.x, 0, 0)) << "edge " << e << " point " << k;
        }
    // The box must shrink to the projected curve: flat in y and z, with x still reaching the last
    // point at 3.
    EXPECT_DOUBLE_EQ(c->box.max.y, 0.0);
    EXPECT_DOUBLE_EQ(c->box.max.z, 0.0);
    EXPECT_DOUBLE_EQ(c->box.max.x, 3.0);
}

}  // namespace NurbsOpsTest
