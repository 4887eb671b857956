// Snap candidates of a point table for a cursor, a box and a lasso; the point
// pick they carry; and the per-thread list of corners at a point.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "data_structures/cell/ValueCells.h"
#include "foundation/Container.h"
#include "foundation/ObjectArray.h"
#include "geometry/base/PntPick.h"
#include "geometry/base/Points.h"
#include "geometry/curve/CurPick.h"
#include "servers/table/CellClasses.h"
#include "options/Opt.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "view/Event.h"

namespace PointsSnapTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using Picks = Container<GeomEventPick<double>>;
constexpr double kMax = 1.7976931348623157e308;

// ---- the point pick

TEST(PntPick, NamesAPointAndNothingElse) {
    PntPick<double> p(7);
    EXPECT_TRUE(p.IsPntPick());
    EXPECT_EQ(p.ItemI(), 7);
    EXPECT_EQ(p.Ih(), -1);
    EXPECT_EQ(p.EdgI(), -1);
    EXPECT_EQ(p.EdgPntI(), -1);
    EXPECT_EQ(p.EdgT(), kMax);
    // Every other question is answered no.
    const bool others[] = {p.IsElemI(),       p.IsEdgI(),    p.IsEdgPntI(),    p.IsEdgStartPntI(),
                           p.IsEdgEndPntI(1), p.IsEdgT(),    p.IsPntCurPick(), p.IsPntSurfPick(),
                           p.IsCurPick(),     p.IsPolPick(), p.IsESurfPick(),  p.IsFSurfPick(),
                           p.IsCurSegI(),     p.IsPolEdgI(), p.IsSurfEdgI(),   p.IsSurfFoot()};
    for (bool b : others)
        EXPECT_FALSE(b);
    // A point has no edge to set.
    p.SetEdgT_leg(0.5);
    p.SetEdgPntI(2);
    EXPECT_EQ(p.EdgT(), kMax);
    EXPECT_EQ(p.EdgPntI(), -1);
    EXPECT_EQ(p.ItemI(), 7);
}

TEST(PntPick, ComparesByKindAndPoint) {
    const PntPick<double> a(3), same(3), other(4);
    const CurPick<double> curve(3, 0, 0, 0.5);
    EXPECT_TRUE(a.IsEqualType(other));
    EXPECT_FALSE(a.IsEqualType(curve));
    EXPECT_TRUE(a.IsEqualItem(same));
    EXPECT_FALSE(a.IsEqualItem(other));
    EXPECT_FALSE(a.IsEqualItem(curve)) << "a curve of the same index is not the point";
    EXPECT_FALSE(a.IsEqualItemEdg(same)) << "points have no edges";

    std::unique_ptr<GeomPick<double>> c(a.Clone());
    ASSERT_TRUE(c->IsPntPick());
    EXPECT_EQ(c->ItemI(), 3);
    PntPick<double> d;
    EXPECT_EQ(d.ItemI(), -1);
    d.Copy(other);
    EXPECT_EQ(d.ItemI(), 4);
}

// ---- snapping

// A "Back XY" view with pixels of 5/64: viewport coordinates are the world x
// and y, and the default snap radius of 8 pixels is 0.625, all exact in
// binary.
constexpr double kPix = 0.078125;
constexpr double kRadius = 0.625;

struct AxisView {
    RecordVpt vp;
    BEvent ev;

    AxisView() {
        vp.SetView(e_PAxis_Back, kPix, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()));
        ev.ChangeViewport(vp);
        ev.axis = e_PAxis_Back;
    }
    void Cursor(double x, double y) {
        ev.eventRay = BRay3<double>(V3(x, y, 5), V3(0, 0, -1));
        ev.CalcPntVpt(ev.eventVpt, ev.eventRay.o);
    }
    void Rect(double x0, double y0, double x1, double y1) {
        ev.selMode = e_MouseSelect_Box;
        ev.eventBoxVpt.Set2Pnt(V2(x0, y0), V2(x1, y1));
    }
    void Lasso(std::initializer_list<V2> pts) {
        ev.selMode = e_MouseSelect_Lasso;
        ev.lasso.Reset();
        for (const V2& p : pts) {
            ev.lasso.Add(p, 8);
            ev.eventBoxVpt += p;
        }
    }
};

Points<double> Table(const std::vector<V3>& pts) {
    Points<double> t;
    for (const V3& p : pts)
        t.AddPoint(p, 8);
    return t;
}

// The point indices of the picks, in order.
std::vector<int> Indices(const Picks& picks, int from = 0) {
    std::vector<int> out;
    for (int i = from; i < picks.Count(); ++i)
        out.push_back(picks[i]->GPick() ? picks[i]->GPick()->ItemI() : -100);
    return out;
}

TEST(PointsSnap, CursorTakesThePointsWithinTheSnapRadiusInIndexOrder) {
    // 0.625 away on a diagonal (0.375, 0.5), exactly on the radius, is in;
    // just beyond is out; z does not count in an axis view.
    const Points<double> t = Table(
        {V3(3, 0, 0), V3(1.375, 1.5, 0), V3(1.3751, 1.5001, 0), V3(1, 1, -40), V3(1.6, 1, 3), V3(0.4, 1, 0)});
    AxisView v;
    v.Cursor(1, 1);
    Picks picks;
    // Candidates before the call stay.
    picks.Add(v.ev.CalcGeomEventPick(nullptr, f_SnapMask_Pivot, V3(), nullptr), 4);
    t.CalcSnapPntNoElem(picks, v.ev);
    EXPECT_EQ(Indices(picks, 1), (std::vector<int>{1, 3, 4, 5}));
    for (int i = 1; i < picks.Count(); ++i) {
        const GeomEventPick<double>& e = *picks[i];
        EXPECT_EQ(e.mask, f_SnapMask_FreePnt);
        ASSERT_TRUE(e.IsGPick());
        EXPECT_TRUE(e.GPick()->IsPntPick());
        const V3& p = t.Pos(e.GPick()->ItemI());
        EXPECT_EQ(e.p.x, p.x);
        EXPECT_EQ(e.p.y, p.y);
        EXPECT_EQ(e.p.z, p.z);
        EXPECT_NEAR(e.dist, std::hypot(p.x - 1, p.y - 1), 1e-15);
    }
}

TEST(PointsSnap, TheRadiusIsTheSnapOptionInScreenPixels) {
    RegisterCellClasses();
    g_opt.MoveObj(new Opt);
    const Points<double> t = Table({V3(0.5, 0, 0), V3(1, 0, 0), V3(1.6, 0, 0)});
    AxisView v;
    v.Cursor(0, 0);
    for (auto [pix, count] : {std::pair<int, int>{6, 0}, {7, 1}, {13, 2}, {21, 3}}) {
        g_opt->At<SnapOpt>(Opt::kSnap)->At<IntCell>(SnapOpt::kSnapPix)->m_val = pix;
        Picks picks;
        t.CalcSnapPntNoElem(picks, v.ev);
        EXPECT_EQ(picks.Count(), count) << pix << " pixels";
    }
    g_opt.ResetObj();
}

TEST(PointsSnap, BoxTakesThePointsInsideItsEdgesIncluded) {
    const Points<double> t =
        Table({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0.5, 9), V3(2.0001, 0.5, 0), V3(1, -0.1, 0)});
    AxisView v;
    v.Cursor(50, 50);  // far from every point: the box alone decides
    v.Rect(2, 1, 0, 0);
    Picks picks;
    t.CalcSnapPntNoElem(picks, v.ev);
    EXPECT_EQ(Indices(picks), (std::vector<int>{0, 1, 2}));
    // Without a box the drag selects nothing.
    v.ev.eventBoxVpt.set = false;
    Picks none;
    t.CalcSnapPntNoElem(none, v.ev);
    EXPECT_EQ(none.Count(), 0);
}

TEST(PointsSnap, LassoTakesThePointsInsideItNotOnIt) {
    // An L-shaped lasso: the notch at the top right is outside.
    const Points<double> t = Table({V3(0.5, 0.5, 0), V3(1.5, 1.5, 0), V3(1.5, 0.5, 0), V3(0.5, 1.5, 0),
                                    V3(2, 0.5, 0), V3(0, 1, 0), V3(3, 3, 0)});
    AxisView v;
    v.Cursor(0.5, 0.5);
    v.Lasso({V2(0, 0), V2(2, 0), V2(2, 1), V2(1, 1), V2(1, 2), V2(0, 2)});
    Picks picks;
    t.CalcSnapPntNoElem(picks, v.ev);
    EXPECT_EQ(Indices(picks), (std::vector<int>{0, 2, 3}));
    v.ev.eventBoxVpt.set = false;
    Picks none;
    t.CalcSnapPntNoElem(none, v.ev);
    EXPECT_EQ(none.Count(), 0);
}

TEST(PointsSnap, NoViewNoCandidates) {
    const Points<double> t = Table({V3(0, 0, 0)});
    // Before the first mouse-down the event has no view axis.
    AxisView v;
    v.Cursor(0, 0);
    v.ev.axis = -1;
    Picks picks;
    t.CalcSnapPntNoElem(picks, v.ev);
    EXPECT_EQ(picks.Count(), 0);
    // A cursor without a viewport has no radius.
    BEvent bare;
    bare.axis = e_PAxis_Back;
    t.CalcSnapPntNoElem(picks, bare);
    EXPECT_EQ(picks.Count(), 0);
    // An empty table gives nothing.
    Points<double> empty;
    v.ev.axis = e_PAxis_Back;
    empty.CalcSnapPntNoElem(picks, v.ev);
    EXPECT_EQ(picks.Count(), 0);
}

// In a perspective view the picture of a point is where its ray from the
// camera meets the view plane: a point far behind the plane but on the ray
// through the cursor is as near as the point under the cursor.
TEST(PointsSnap, PerspectiveMeasuresThePicture) {
    const V3 cam(0, 0, 10);
    RecordVpt vp;
    const BRay3<double> camRay(cam, V3(0, 0, -1));
    vp.SetView(e_PAxis_Persp, 0.01, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()), &camRay);
    BEvent ev;
    ev.ChangeViewport(vp);
    ev.axis = e_PAxis_Persp;
    ev.eventRay = BRay3<double>(V3(1, 1, 0), V3(0.1, 0.1, -1));
    ev.CalcPntVpt(ev.eventVpt, ev.eventRay.o);
    // (2, 2, -10) lies on the ray from the camera through (1, 1, 0); (1.1, 1,
    // 0) is 0.1 away in the plane, beyond 8 pixels.
    const Points<double> t = Table({V3(2, 2, -10), V3(1.1, 1, 0), V3(1, 1.05, 0)});
    Picks picks;
    t.CalcSnapPntNoElem(picks, ev);
    EXPECT_EQ(Indices(picks), (std::vector<int>{0, 2}));
}

// Random tables against the plain rule, written out in world terms for the
// "Back XY" view: distance in x and y for the cursor, x and y within the
// rectangle for the box.
TEST(PointsSnap, RandomTablesAgreeWithTheRule) {
    std::mt19937 rng(20);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int round = 0; round < 50; ++round) {
        std::vector<V3> pts;
        for (int i = 0; i < 200; ++i)
            pts.push_back(V3(u(rng) * 2, u(rng) * 2, u(rng) * 100));
        const Points<double> t = Table(pts);
        AxisView v;
        const double cx = u(rng), cy = u(rng);
        v.Cursor(cx, cy);
        Picks near;
        t.CalcSnapPntNoElem(near, v.ev);
        std::vector<int> want;
        for (int i = 0; i < int(pts.size()); ++i)
            if (std::hypot(pts[size_t(i)].x - cx, pts[size_t(i)].y - cy) <= kRadius)
                want.push_back(i);
        EXPECT_EQ(Indices(near), want) << round;

        const double x0 = u(rng) * 2, x1 = u(rng) * 2, y0 = u(rng) * 2, y1 = u(rng) * 2;
        v.Rect(x0, y0, x1, y1);
        Picks boxed;
        t.CalcSnapPntNoElem(boxed, v.ev);
        want.clear();
        for (int i = 0; i < int(pts.size()); ++i) {
            const V3& p = pts[size_t(i)];
            if (std::min(x0, x1) <= p.x && p.x <= std::max(x0, x1) && std::min(y0, y1) <= p.y &&
                p.y <= std::max(y0, y1))
                want.push_back(i);
        }
        EXPECT_EQ(Indices(boxed), want) << round;
    }
}

// ---- the corners at a point

TEST(PntScratch, EachThreadHasItsOwnEmptiedList) {
    ObjectArray<PtIPntTopo>& a = Pnt<double>::SurfPtM_Reset();
    EXPECT_EQ(a.Count(), 0);
    PtIPntTopo c;
    EXPECT_EQ(c.pt.elem, -1);
    EXPECT_EQ(c.point, -1);
    EXPECT_EQ(c.prev, -1);
    EXPECT_EQ(c.next, -1);
    c.point = 4;
    a.Add(c, 4);
    a.Add(c, 4);
    ObjectArray<PtIPntTopo>& b = Pnt<double>::SurfPtM_Reset();
    EXPECT_EQ(&a, &b) << "one list per thread";
    EXPECT_EQ(b.Count(), 0) << "emptied for each user";

    b.Add(c, 4);
    ObjectArray<PtIPntTopo>* other = nullptr;
    int otherCount = -1;
    std::thread th([&] {
        other = &Pnt<double>::SurfPtM_Reset();
        otherCount = other->Count();
    });
    th.join();
    EXPECT_NE(other, &b);
    EXPECT_EQ(otherCount, 0);
    EXPECT_EQ(b.Count(), 1) << "another thread leaves this one's list alone";
}

}  // namespace

}  // namespace PointsSnapTest
