// The refinement: random curves and grid surfaces keep their shape while a
// smaller angle inserts more knots, faces and polylines are left alone, an
// angle from stored options is held to a degree, a row of grid surfaces
// gets the same knots on each and stays welded, manual records insert and
// remove knots, and the data cell's stored form is checked against damage.

#include "modify/edit/RefineNurbs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "data_structures/cell/tests/StoredCellChecks.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "modify/edit/tests/EditTestModel.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/table/CellClasses.h"

namespace RefineNurbsTest {

namespace {

using namespace edittest;
constexpr double kPi = 3.141592653589793;
constexpr double kTol = double(float(1e-5));

RefineOpt Opts(int mode, double angle) {
    ec_RefMode m;
    m.m_val = mode;
    return RefineOpt(m, angle);
}

// A cubic curve of six random points.
void RandomCurve(Nurbs<double>& m, std::mt19937& rng) {
    std::uniform_real_distribution<double> c(-3, 3);
    std::vector<int> idx;
    std::vector<V> pos;
    for (int i = 0; i < 6; ++i) {
        const double y = c(rng), z = c(rng);
        idx.push_back(AddPnt(m, V(i, y, z)));
        pos.push_back(V(i, y, z));
    }
    auto* s = segtest::MakeSeg<BSplineSegment<double>>(
        pos, segtest::MakeKnot(3, {0, 0, 0, 0, 0.4, 0.7, 1, 1, 1, 1}), {}, -1);
    for (int i = 0; i < 6; ++i)
        s->PM(i).pnt = idx[size_t(i)];
    Add(m, new NurbsCurve<double>(m.pnts, s, false));
}

// A 4 x 4 NURBS surface of random heights over table points, at x offset x0.
NurbsSurface<double>* RandomGrid(Nurbs<double>& m, std::mt19937& rng, double x0) {
    std::uniform_real_distribution<double> c(-1, 1);
    auto* n = new NurbsSurface<double>(&m.pnts);
    DynamicGrid<int> grid;
    grid.Alloc(4, 4);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v) {
            const double z = c(rng);
            grid[u][v] = AddPnt(m, V(x0 + u, v, z));
        }
    EXPECT_TRUE(n->AllocGrid(grid, nullptr));
    Add(m, n);
    return n;
}

class RefineNurbsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterCellClasses());
        ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
    }
};

}  // namespace

TEST_F(RefineNurbsTest, RandomCurvesAndSurfacesKeepTheirShape) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> t01(0, 1);
    for (int trial = 0; trial < 8; ++trial) {
        Nurbs<double> m;
        RandomCurve(m, rng);
        RandomGrid(m, rng, 0);
        m.AllocPntTopo();
        const RefineOpt coarseOpt = Opts(1, kPi), fineOpt = Opts(1, 0.05);
        RefineNurbs<double> coarse(m, coarseOpt, kTol), fine(m, fineOpt, kTol);
        for (const RefineNurbs<double>* r : {&coarse, &fine}) {
            ASSERT_EQ(r->elems.Count(), 2) << trial;
            EXPECT_EQ(r->delSrcElems.Count(), 2);
            const auto* c0 = static_cast<const NurbsCurve<double>*>(m.elems[0]);
            const auto* c1 = dynamic_cast<const NurbsCurve<double>*>(r->elems[r->elemMap[0]]);
            const auto* s0 = static_cast<const NurbsSurface<double>*>(m.elems[1]);
            const auto* s1 = dynamic_cast<const NurbsSurface<double>*>(r->elems[r->elemMap[1]]);
            ASSERT_TRUE(c1 && s1) << trial;
            for (int k = 0; k < 20; ++k) {
                const double t = t01(rng), u = t01(rng), v = t01(rng);
                V pa, pb, qa, qb;
                c0->SegAt(0)->CalcPnt(pa, t);
                c1->SegAt(0)->CalcPnt(pb, t);
                EXPECT_LT((pa - pb).Length(), 1e-9) << trial;
                ASSERT_TRUE(s0->CalcPnt(qa, u, v));
                ASSERT_TRUE(s1->CalcPnt(qb, u, v));
                EXPECT_LT((qa - qb).Length(), 1e-9) << trial;
            }
        }
        const auto knots = [](const RefineNurbs<double>& r) {
            const auto* c = static_cast<const NurbsCurve<double>*>(r.elems[r.elemMap[0]]);
            return c->SegAt(0)->Knot().Count();
        };
        EXPECT_GT(knots(fine), knots(coarse)) << trial;
    }
}

// Faces and straight polylines take no knots: nothing is replaced.
TEST_F(RefineNurbsTest, FacesAndPolylinesAreLeftAlone) {
    Nurbs<double> m;
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(3, 0, 0), V(4, 1, 0)})
        AddPnt(m, p);
    AddQuad(m, 0, 1, 2, 3);
    AddTri(m, 0, 1, 2);
    AddCur(m, {3, 4, 5});
    m.AllocPntTopo();
    const RefineOpt opt = Opts(1, 0.1);
    RefineNurbs<double> r(m, opt, kTol);
    EXPECT_EQ(r.elems.Count(), 0);
    EXPECT_EQ(r.delSrcElems.Count(), 0);
}

// A half circle as one quadratic arc would turn 180 degrees in a span: at
// 10 degrees it is cut into spans of at most about 10 degrees; an angle of
// 0 from stored options is held to 1 degree instead of cutting without end.
TEST_F(RefineNurbsTest, ArcSpansTurnByAtMostTheAngle) {
    for (double angle : {10 * kPi / 180, 0.0, 1e-12}) {
        Nurbs<double> m;
        std::vector<int> idx;
        std::vector<V> pos;
        for (int i = 0; i < 5; ++i) {
            const double a = kPi * i / 4;
            pos.push_back(V(std::cos(a), std::sin(a), 0));
            idx.push_back(AddPnt(m, pos.back()));
        }
        auto* s = segtest::MakeSeg<BSplineSegment<double>>(
            pos, segtest::MakeKnot(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}), {}, -1);
        for (int i = 0; i < 5; ++i)
            s->PM(i).pnt = idx[size_t(i)];
        Add(m, new NurbsCurve<double>(m.pnts, s, false));
        m.AllocPntTopo();
        const RefineOpt opt = Opts(1, angle);
        RefineNurbs<double> r(m, opt, kTol);
        ASSERT_EQ(r.elems.Count(), 1);
        const BaseSeg<double>* seg = static_cast<const NurbsCurve<double>*>(r.elems[0])->SegAt(0);
        const double limit = angle < RefineNurbs<double>::kMinAngle ? RefineNurbs<double>::kMinAngle : angle;
        const BKnot<double>& k = seg->Knot();
        int spans = 0;
        for (int i = k.p; i + 1 < k.Count() - k.p; ++i) {
            if (!(k[i + 1] > k[i]))
                continue;
            ++spans;
            V a, b;
            seg->CalcTan(a, k[i]);
            seg->CalcTan(b, k[i + 1]);
            EXPECT_LE(std::acos(V::AngleCos(a, b)), limit * 1.5 + 1e-9) << angle;
        }
        EXPECT_GT(spans, 2) << angle;
        EXPECT_LT(spans, 2000) << "the held angle bounds the spans";
    }
}

// Three grid surfaces side by side: refined from the model, all three get the
// same knots across the row's direction, and their shared edges stay welded.
TEST_F(RefineNurbsTest, GridRowGetsTheSameKnotsAndStaysWelded) {
    std::mt19937 rng(3);
    Nurbs<double> m;
    auto* a = RandomGrid(m, rng, 0);
    (void)a;
    RandomGrid(m, rng, 3);
    RandomGrid(m, rng, 6);
    // Weld the strips: the last column of one is the first of the next.
    for (int s = 0; s < 2; ++s) {
        auto* left = static_cast<NurbsSurface<double>*>(m.elems[s]);
        auto* right = static_cast<NurbsSurface<double>*>(m.elems[s + 1]);
        for (int v = 0; v < 4; ++v)
            right->GridPM(0, v).pnt = left->GridPC(3, v).pnt;
        right->RefreshBox();
    }
    m.AllocPntTopo();
    const RefineOpt opt = Opts(1, 0.05);
    RefineNurbs<double> r(m, opt, kTol);
    ASSERT_EQ(r.elems.Count(), 3);
    std::vector<int> kv;
    for (int s = 0; s < 3; ++s)
        kv.push_back(static_cast<const NurbsSurface<double>*>(r.elems[r.elemMap[s]])->knotV.Count());
    EXPECT_EQ(kv[0], kv[1]);
    EXPECT_EQ(kv[1], kv[2]);
    EXPECT_GT(kv[0], 8);
    for (int s = 0; s < 2; ++s) {
        const auto* left = static_cast<const NurbsSurface<double>*>(r.elems[r.elemMap[s]]);
        const auto* right = static_cast<const NurbsSurface<double>*>(r.elems[r.elemMap[s + 1]]);
        ASSERT_EQ(left->CountV(), right->CountV());
        for (int v = 0; v < left->CountV(); ++v)
            EXPECT_EQ(left->GridPC(left->CountU() - 1, v).pnt, right->GridPC(0, v).pnt) << s << " " << v;
    }
}

// Manual records: a knot inserted into a line (raised to degree 3 first),
// an interior knot removed; a face named by a record comes back as a flat
// surface on the same corners.
TEST_F(RefineNurbsTest, ManualRecordsInsertRemoveAndTurnFacesFlat) {
    Nurbs<double> m;
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(3, 0, 0), V(5, 0, 0)})
        AddPnt(m, p);
    AddQuad(m, 0, 1, 2, 3);
    AddCur(m, {4, 5});
    m.AllocPntTopo();
    RefineDataCell<double> d;
    d.etps.Add(SurfEtp{1, 0, 0, -1}, 2);
    d.etps.Add(SurfEtp{0, 0, 1, -1}, 2);
    d.knots.Add(0.5, 2);
    d.recs.Add(RefineEdg{Interval(0, 1), Interval(0, 1), Interval(-1, 0)}, 2);
    d.recs.Add(RefineEdg{Interval(1, 1), Interval(-1, 0), Interval(-1, 0)}, 2);
    const RefineOpt manual = Opts(0, 0.1);
    RefineNurbs<double> r;
    r.tol = kTol;
    r.ProcessObj(m).ReleaseFromRef();
    r.ProcessObj(manual).ReleaseFromRef();
    r.ProcessObj(d).ReleaseFromRef();
    r.Alloc();
    ASSERT_EQ(r.elems.Count(), 2);
    const auto* cur = dynamic_cast<const NurbsCurve<double>*>(r.elems[r.elemMap[1]]);
    ASSERT_NE(cur, nullptr);
    const BaseSeg<double>* seg = cur->SegAt(0);
    EXPECT_EQ(seg->Degree(), 3);
    int inner = 0;
    for (int i = 0; i < seg->Knot().Count(); ++i)
        inner += seg->Knot()[i] > seg->StartT() && seg->Knot()[i] < seg->EndT();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(r.elems[r.elemMap[0]]->Type(), e_ElemType_FlatSurface);
    EXPECT_EQ(r.elems[r.elemMap[0]]->CalcElemEdgCount(), 4);

    // Removing that knot again from the refined curve.
    Nurbs<double> m2;
    m2.CopyNurbs(r);
    m2.AllocPntTopo();
    const int curAt = r.elemMap[1];
    RefineDataCell<double> rem;
    rem.etps.Add(SurfEtp{curAt, 0, 0, -1}, 1);
    int idx = -1;
    for (int i = 0; i < seg->Knot().Count() && idx < 0; ++i)
        if (seg->Knot()[i] > seg->StartT() && seg->Knot()[i] < seg->EndT())
            idx = i;
    rem.rems.Add(idx, 1);
    rem.recs.Add(RefineEdg{Interval(0, 1), Interval(-1, 0), Interval(0, 1)}, 1);
    RefineNurbs<double> back;
    back.ProcessObj(m2).ReleaseFromRef();
    back.ProcessObj(manual).ReleaseFromRef();
    back.ProcessObj(rem).ReleaseFromRef();
    back.Alloc();
    ASSERT_EQ(back.elems.Count(), 1);
    const BaseSeg<double>* s2 = static_cast<const NurbsCurve<double>*>(back.elems[0])->SegAt(0);
    EXPECT_EQ(s2->Knot().Count(), seg->Knot().Count() - 1);
}

void FillData(RefineDataCell<double>& d) {
    d.recs.Reset();
    d.etps.Reset();
    d.knots.Reset();
    d.rems.Reset();
    d.etps.Add(SurfEtp{1, 0, 2, -1}, 2);
    d.etps.Add(SurfEtp{2, 0, 0, 1}, 2);
    d.knots.Add(0.25, 2);
    d.knots.Add(0.5, 2);
    d.rems.Add(4, 1);
    d.recs.Add(RefineEdg{Interval(0, 2), Interval(0, 2), Interval(0, 1)}, 2);
    d.recs.Add(RefineEdg{Interval(1, 1), Interval(-1, 0), Interval(-1, 0)}, 2);
}

TEST_F(RefineNurbsTest, DataCellStoredFormRefusesDamage) {
    RefineDataCell<double> d;
    FillData(d);
    const auto bytes = storedcell::Write(d);
    // 4 counts, 2 records of 24, 2 edges of 16, 2 knots, 1 index.
    EXPECT_EQ(bytes.size(), 16u + 48 + 32 + 16 + 4);
    EXPECT_STREQ(d.CellName(), "REFDATAD");
    storedcell::ExpectTruncationsRefused<RefineDataCell<double>>(FillData, 2020.0);
    storedcell::ExpectDamageHandled<RefineDataCell<double>>(FillData, 2020.0, 110u, 2000);
    // A record whose run leaves its array.
    RefineDataCell<double> bad;
    FillData(bad);
    bad.recs[0].knots = Interval(1, 2);
    RefineDataCell<double> r;
    FillData(r);
    r.rems.Reset();
    EXPECT_FALSE(storedcell::Read(r, storedcell::Write(bad), 2020.0));
    EXPECT_EQ(r.rems.Count(), 0) << "kept as it was";
}

}  // namespace RefineNurbsTest
