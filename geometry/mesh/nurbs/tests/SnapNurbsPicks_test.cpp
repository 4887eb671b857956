// Selection picks of a whole model by snap mask, and the picks connected to
// seed picks: the rest of a curve, a face's edges, the elements joined to a
// seed's element through shared points.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "geometry/curve/CurPick.h"
#include "geometry/mesh/nurbs/SnapNurbs.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"

namespace SnapNurbsPicksTest {

namespace {

using V = Vec3<double>;
using Key = std::tuple<int, int, int, int>;  // item, loop, edge, point

// Two triangles sharing the edge 1-2, a third apart, and a polyline curve of
// three segments.
void Fill(Nurbs<double>& m) {
    for (const V& p : {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(1, 1, 0), V(5, 5, 0), V(6, 5, 0), V(5, 6, 0),
                       V(0, 3, 0), V(1, 3, 0), V(2, 3, 0), V(3, 3, 0), V(9, 9, 9)})
        m.pnts.AddPoint(p, 16);
    for (const auto& t : {std::array<int, 3>{0, 1, 2}, {1, 3, 2}, {4, 5, 6}}) {
        auto* e = new Triangle<double>(m.pnts, nullptr, t.data());
        e->elemIndex = m.elems.Count();
        m.elems.Add(e, 4);
    }
    DynamicArray<int> idx;
    for (int i : {7, 8, 9, 10})
        idx.Add(i, 4);
    auto* c = new NurbsCurve<double>(m.pnts, idx, false);
    c->elemIndex = m.elems.Count();
    m.elems.Add(c, 4);
    m.AllocPntTopo();
}

std::multiset<Key> Keys(const Container<GeomPick<double>>& picks, int from = 0) {
    std::multiset<Key> k;
    for (int i = from; i < picks.Count(); ++i)
        k.insert(Key(picks[i]->ItemI(), picks[i]->Ih(), picks[i]->EdgI(), picks[i]->EdgPntI()));
    return k;
}

}  // namespace

TEST(SnapNurbsPicks, AllPicksByMask) {
    Nurbs<double> m;
    Fill(m);
    ASSERT_TRUE(m.IsValidAsrt());
    const struct {
        uint32_t mask;
        int count;
    } cases[] = {
        {f_SnapMask_Pol, 3},     // the three triangles
        {f_SnapMask_Cur, 1},     // the curve
        {f_SnapMask_CurSeg, 3},  // its segments
        {f_SnapMask_PolEdg, 9},  // three edges a triangle
        // with a point kind also the corners
        {f_SnapMask_PolEdg | f_SnapMask_FreePnt, 9 + 12 + 9},
        {f_SnapMask_FreePnt, 12},  // every table point
        {f_SnapMask_CurCp, 4},     // the curve's points
        {0x100, 0},
    };
    for (const auto& c : cases) {
        Container<GeomPick<double>> out;
        out.Add(new CurPick<double>(0, 0, 0, 0), 4);  // kept ahead
        const Interval r = SnapNurbs<double>::CalcAllPicks(out, m, f_SnapMask(c.mask));
        EXPECT_EQ(r.start, 1) << c.mask;
        EXPECT_EQ(r.count, c.count) << c.mask;
        EXPECT_EQ(out.Count(), 1 + c.count) << c.mask;
        for (int i = 1; i < out.Count(); ++i)
            EXPECT_FALSE(out[i]->IsEdgT()) << c.mask;  // no parameter
    }
}

TEST(SnapNurbsPicks, ConnectedPicksFromSeeds) {
    Nurbs<double> m;
    Fill(m);
    auto seed = [](GeomPick<double>* p) {
        return new GeomEventPick<double>(p, f_SnapMask_None, V(), V(), 0, 0);
    };
    // A seed on the first triangle reaches the second through the shared
    // points, never the third; a repeated seed adds nothing more.
    Container<GeomEventPick<double>> seeds;
    seeds.Add(seed(m.elems[0]->CalcElemPick(0)), 4);
    seeds.Add(seed(m.elems[0]->CalcElemPick(0)), 4);
    Container<GeomPick<double>> out;
    SnapNurbs<double>::CalcCtrlPicks(out, m, seeds, f_SnapMask_Pol);
    std::multiset<int> items;
    for (int i = 0; i < out.Count(); ++i)
        items.insert(out[i]->ItemI());
    EXPECT_EQ(items, (std::multiset<int>{0, 1}));

    // A segment of the curve gives all its segments, once each.
    seeds.Reset();
    seeds.Add(seed(new CurPick<double>(3, 1, -1, 0.5)), 4);
    seeds.Add(seed(new CurPick<double>(3, 2, -1, 0.5)), 4);
    out.Reset();
    SnapNurbs<double>::CalcCtrlPicks(out, m, seeds, f_SnapMask_CurSeg);
    EXPECT_EQ(Keys(out), (std::multiset<Key>{Key(3, 0, 0, -1), Key(3, 0, 1, -1), Key(3, 0, 2, -1)}));

    // A whole face gives its three edges; seeds naming nothing are passed.
    seeds.Reset();
    seeds.Add(seed(m.elems[2]->CalcElemPick(2)), 4);
    seeds.Add(seed(new CurPick<double>(40, 0, -1, 0.5)), 4);
    seeds.Add(seed(nullptr), 4);
    out.Reset();
    SnapNurbs<double>::CalcCtrlPicks(out, m, seeds, f_SnapMask_PolEdg);
    ASSERT_EQ(out.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i]->ItemI(), 2);
        EXPECT_EQ(out[i]->EdgI(), i);
    }
}

// Box and lasso picks of faces and surfaces: the edges that lie inside, and
// the whole element only when all of them do; a curved surface edge that
// bulges out of the box is not inside even though its ends are.
TEST(SnapNurbsPicks, BoxAndLassoTakeInsideEdgesAndWholeElements) {
    Nurbs<double> m;
    Fill(m);
    nurbsmodeltest::FillFourKinds(m);  // curve, flat surface, Bezier, NURBS: elements 4 to 7
    RecordVpt vpt;
    vpt.SetView(5, 1, CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V()));
    BEvent ev;
    ev.ChangeViewport(vpt);
    ev.axis = 5;
    const f_SnapMask all = f_SnapMask(0xF8 | f_SnapMask_EdgKinds);
    struct Box {
        double x0, y0, x1, y1;
    };
    auto area = [&](int elem, const Box& b, bool lasso) {
        ev.eventBoxVpt.Set2Pnt(Vec2<double>(b.x0, b.y0), Vec2<double>(b.x1, b.y1));
        ev.lasso.Reset();
        for (const Vec2<double>& v : {Vec2<double>(b.x0, b.y0), Vec2<double>(b.x1, b.y0),
                                      Vec2<double>(b.x1, b.y1), Vec2<double>(b.x0, b.y1)})
            ev.lasso.Add(v, 4);
        Container<GeomEventPick<double>> picks;
        if (lasso)
            m.elems[elem]->CalcSnapLasso(picks, ev, all, elem);
        else
            m.elems[elem]->CalcSnapRect(picks, ev, all, elem);
        std::multiset<std::pair<uint32_t, int>> got;
        for (int i = 0; i < picks.Count(); ++i) {
            EXPECT_EQ(picks[i]->GPick()->ItemI(), elem);
            got.insert(
                {uint32_t(picks[i]->mask), picks[i]->GPick()->IsEdgI() ? picks[i]->GPick()->EdgI() : -1});
        }
        return got;
    };
    using Got = std::multiset<std::pair<uint32_t, int>>;
    const uint32_t pe = f_SnapMask_PolEdg, se = f_SnapMask_SurfEdg;
    for (bool lasso : {false, true}) {
        SCOPED_TRACE(lasso ? "lasso" : "box");
        // Triangle 0-1-2 whole, then only its edge 0-1 (y from -0.5 to 0.5).
        EXPECT_EQ(area(0, {-0.5, -0.5, 1.5, 1.5}, lasso), (Got{{pe, 0}, {pe, 1}, {pe, 2}, {0x40, -1}}));
        EXPECT_EQ(area(0, {-0.5, -0.5, 1.5, 0.5}, lasso), (Got{{pe, 0}}));
        EXPECT_EQ(area(2, {-0.5, -0.5, 1.5, 1.5}, lasso), Got{});
        // The flat square with a hole (z = 2, 0..4): all its edges and itself.
        const Got flat = area(5, {-1, -1, 5, 5}, lasso);
        EXPECT_EQ(flat.count({0x20, -1}), 1u);
        EXPECT_EQ(flat.size(), 9u);                           // four outer, four hole edges, the surface
        const Got bottom = area(5, {-1, -1, 5, 0.5}, lasso);  // only the outer edge at y = 0
        ASSERT_EQ(bottom.size(), 1u);
        EXPECT_EQ(bottom.begin()->first, se);
    }
    // Nothing without a swept box.
    ev.eventBoxVpt.set = false;
    Container<GeomEventPick<double>> none;
    m.elems[0]->CalcSnapRect(none, ev, all, 0);
    EXPECT_EQ(none.Count(), 0);
}

}  // namespace SnapNurbsPicksTest
