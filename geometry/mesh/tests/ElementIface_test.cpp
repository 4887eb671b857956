// The element interface over triangles and quads: walks that visit every
// corner once, faces inside a model block (and data older than the sketch
// colour), the per-thread 2-D scratch list of surfaces, and the slots that
// refuse until their operations come.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/FaceElemType.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/nurbs/tests/ModelReadBack.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/mesh/tests/FaceTestUtil.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

namespace ElementIfaceTest {

namespace {

using facetest::V3;

// Triangles and quads are kinds 2 and 3 while a test runs; the makers the
// other tests set are put back.
class FaceModel : public ::testing::Test {
protected:
    Nurbs<double>::ElemFactory old2 = nullptr, old3 = nullptr;
    void SetUp() override {
        old2 = Nurbs<double>::ElemFactoryOf(e_ElemType_Triangle);
        old3 = Nurbs<double>::ElemFactoryOf(e_ElemType_Quad);
        ASSERT_TRUE(RegisterTriangleElemType());
        ASSERT_TRUE(RegisterQuadElemType());
    }
    void TearDown() override {
        Nurbs<double>::RegisterElemType(e_ElemType_Triangle, old2);
        Nurbs<double>::RegisterElemType(e_ElemType_Quad, old3);
    }

    // Six points, a triangle and a quad with materials, sketch colours and
    // one UV run.
    static void Fill(Nurbs<double>& m) {
        int p[6];
        for (int k = 0; k < 6; ++k)
            p[k] = m.pnts.AddPoint(V3(k % 3, k / 3, k * 0.5), 8);
        auto* t = new Triangle<double>(m.pnts, nullptr, p);
        t->mat = 1;
        t->sketch = 4;
        const int q[4] = {p[1], p[2], p[5], p[4]};
        auto* f = new Quad<double>(m.pnts, nullptr, q);
        f->mat = 0;
        f->sketch = 12;
        f->corners[2].uv = Interval(0, 0);
        m.elems.Add(t, 2);
        m.elems.Add(f, 2);
        for (int i = 0; i < m.elems.Count(); ++i)
            m.elems[i]->elemIndex = i;
    }
};

}  // namespace

TEST_F(FaceModel, FacesRoundTripInsideAModelBlock) {
    Nurbs<double> m;
    Fill(m);
    const Bytes b = RecordBytes(m);
    Nurbs<double> back;
    ASSERT_TRUE(ReadRecordBytes(back, b, kNurbsDataVer));
    ASSERT_EQ(back.elems.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const Element<double>& e = *back.elems[i];
        EXPECT_EQ(e.Type(), m.elems[i]->Type());
        EXPECT_EQ(e.sketch, m.elems[i]->sketch);
        EXPECT_EQ(e.elemIndex, i);
        EXPECT_EQ(e.points, &back.pnts);
        EXPECT_EQ(facetest::WalkPnts(e), facetest::WalkPnts(*m.elems[i]));
        // Read points are state 2, read references state -1 at the point.
        EXPECT_EQ(e.PC(PntTopo()).state, -1);
        EXPECT_EQ(e.PC(PntTopo()).CalcCp(), back.pnts[e.Pnt(PntTopo())].pos);
        EXPECT_TRUE(e.IsValid());
    }
    EXPECT_EQ(RecordBytes(back), b);
    // Any shorter block fails and leaves the model as it was.
    nurbsmodeltest::ExpectShortBlocksFail(b, Fill, 2);
}

TEST_F(FaceModel, DataOlderThanTheSketchColourKeepsMinusOne) {
    Nurbs<double> m;
    Fill(m);
    // The old element header is the material alone: write the model and take
    // the sketch field out of each element block.
    Bytes b = RecordBytes(m);
    const size_t pntBytes = 4 + 6 * 32 + 4;  // points, no UV entries
    const size_t tri = pntBytes + 4 + 4;     // count, kind
    Bytes old(b.begin(), b.begin() + long(tri + 4));
    old.insert(old.end(), b.begin() + long(tri + 8), b.begin() + long(tri + 8 + 36 + 4 + 4));
    old.insert(old.end(), b.begin() + long(tri + 8 + 36 + 4 + 8), b.end());
    Nurbs<double> back;
    ASSERT_TRUE(ReadRecordBytes(back, old, 2018.4));
    ASSERT_EQ(back.elems.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back.elems[i]->sketch, -1);
        EXPECT_EQ(back.elems[i]->mat, m.elems[i]->mat);
        EXPECT_EQ(facetest::WalkPnts(*back.elems[i]), facetest::WalkPnts(*m.elems[i]));
    }
    // The same bytes read as current data run one field off and fail or differ.
    Nurbs<double> cur;
    if (ReadRecordBytes(cur, old, kNurbsDataVer)) {
        EXPECT_NE(facetest::WalkPnts(*cur.elems[0]), facetest::WalkPnts(*m.elems[0]));
    }
}

// Random faces through the element interface: the point walk gives every
// corner once, the edge-point walk every corner twice (start and end of its
// edges), the backward walk is the forward one reversed, and the loop-corner
// walk is the point walk.
TEST(ElementIface, WalksVisitEveryCornerOnce) {
    std::mt19937 g(3);
    for (int i = 0; i < 100; ++i) {
        Points<double> pts;
        int idx[4];
        for (int& k : idx)
            k = pts.AddPoint(facetest::RandPnt(g), 4);
        std::unique_ptr<Element<double>> e;
        if (i % 2)
            e = std::make_unique<Triangle<double>>(pts, nullptr, idx);
        else
            e = std::make_unique<Quad<double>>(pts, nullptr, idx);
        const int n = e->Type() == e_ElemType_Triangle ? 3 : 4;
        EXPECT_EQ(e->CalcElemEdgCount(), n);
        EXPECT_EQ(e->CalcElemEdgPntTpCount(), 2 * n);
        const std::vector<int> c = facetest::WalkPnts(*e);
        EXPECT_EQ(std::set<int>(c.begin(), c.end()).size(), size_t(n));
        std::vector<std::pair<int, int>> fwd, rev;
        PntTopo t;
        do
            fwd.emplace_back(t.edge, t.pnt);
        while (e->IterElemEdgPnt(t));
        t = PntTopo();
        e->IterElemEdgPntRev(t);
        do
            rev.emplace_back(t.edge, t.pnt);
        while (e->IterElemEdgPntRev(t));
        ASSERT_EQ(fwd.size(), size_t(2 * n));
        ASSERT_EQ(rev.size(), fwd.size());
        for (size_t k = 0; k < fwd.size(); ++k)
            EXPECT_EQ(fwd[k], rev[rev.size() - 1 - k]);
        std::vector<int> seen(4, 0);
        for (const auto& [edge, pnt] : fwd)
            ++seen[e->Pnt(PntTopo{-1, 0, edge, pnt})];
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(seen[k], 2);
        std::vector<int> lp;
        t = PntTopo();
        do
            lp.push_back(e->Pnt(t));
        while (e->IterElemLpEdgPnt(t));
        EXPECT_EQ(lp, c);
        // The i-th edge over all loops, and its start.
        EXPECT_EQ(e->CalcElemEdgEtp(n).elem, -1);
        PntTopo s;
        e->CalcElemEdgPt(s, n - 1);
        EXPECT_EQ(s.edge, n - 1);
    }
}

TEST(ElementIface, SurfacesHaveAPerThreadPointList) {
    DynamicArray<Vec2<double>>& mine = Surface<double>::Pnt2dBuffM_Reset();
    mine.Add(Vec2<double>(1, 2), 4);
    EXPECT_EQ(&Surface<double>::Pnt2dBuffC(), &mine);
    EXPECT_EQ(Surface<double>::Pnt2dBuffC().Count(), 1);
    const DynamicArray<Vec2<double>>* other = nullptr;
    int otherCount = -1;
    std::thread th([&] {
        DynamicArray<Vec2<double>>& b = Surface<double>::Pnt2dBuffM_Reset();
        otherCount = b.Count();
        b.Add(Vec2<double>(3, 4), 4);
        other = &b;
    });
    th.join();
    EXPECT_NE(other, &mine);
    EXPECT_EQ(otherCount, 0);
    EXPECT_EQ(mine.Count(), 1);
    EXPECT_EQ(Surface<double>::Pnt2dBuffM_Reset().Count(), 0);
}

TEST(ElementIface, SlotsOfLaterOperationsRefuse) {
    Points<double> pts;
    const int idx[4] = {pts.AddPoint(V3(0, 0, 0), 4), pts.AddPoint(V3(0, 1, 0), 4),
                        pts.AddPoint(V3(1, 1, 0), 4), pts.AddPoint(V3(1, 0, 0), 4)};
    Triangle<double> t(pts, nullptr, idx);
    Quad<double> q(pts, nullptr, idx);
    NewPntCnt cnt;
    EXPECT_FALSE(Element<double>::WeldEdg(cnt, t, q, SurfEtp{0, 0, 0, 0}, SurfEtp{1, 0, 0, 0}));
    EXPECT_EQ(cnt.Count(), 0);
    Container<Container<BaseSeg<double>>> cuts;
    DynamicArray<ShaEtpI> sha;
    DynamicArray<int> div;
    for (Surface<double>* s : {static_cast<Surface<double>*>(&t), static_cast<Surface<double>*>(&q)}) {
        EXPECT_EQ(s->CloneDivDirtyPnt(pts, cnt, cuts, sha, div), nullptr);
        EXPECT_EQ(s->CloneDelPnt(pts, DynamicArray<bool>()), nullptr);
        EXPECT_FALSE(s->EditEdg(RemEdgTopo()));
        EXPECT_TRUE(s->IsValid());
        EXPECT_FALSE(s->IsFlatUv());
    }
}

// Snap evaluations and element rebuilds run on worker threads: faces
// answer snaps, rays and UVs there as on one thread.
TEST(ElementIface, FacesAnswerOnSeveralThreadsAsOnOne) {
    Points<double> pts;
    int idx[4];
    for (int k = 0; k < 4; ++k)
        idx[k] = facetest::AddUvPnt(pts, V3(k / 2, (k + 1) / 2 % 2, 0), 0, k, -k);
    const Triangle<double> t(pts, nullptr, idx);
    const Quad<double> q(pts, nullptr, idx);
    auto run = [&](std::vector<double>& out) {
        std::mt19937 g(11);
        std::uniform_real_distribution<double> u(-0.2, 1.2);
        for (int i = 0; i < 200; ++i) {
            const double x = u(g), y = u(g);
            facetest::View v;
            v.Cursor(x, y);
            for (const Surface<double>* s :
                 {static_cast<const Surface<double>*>(&t), static_cast<const Surface<double>*>(&q)}) {
                facetest::Picks picks;
                out.push_back(s->CalcSnap(picks, v.ev, f_SnapMask(0x10000 | 0x800 | 0x40), 0, 0.05).count);
                SurFoot<double> foot;
                out.push_back(s->IterateRay(foot, v.ev.EventRay(), 1e-3) ? foot.dist : -1);
            }
            out.push_back(t.CalcInterpPntUv(V3(x, y, 0), 0).u);
            out.push_back(q.CalcInterpPntUv(V3(x, y, 0), 0).v);
        }
    };
    std::vector<double> one;
    run(one);
    std::vector<std::vector<double>> many(4);
    std::vector<std::thread> th;
    for (auto& m : many)
        th.emplace_back(run, std::ref(m));
    for (auto& x : th)
        x.join();
    for (const auto& m : many)
        EXPECT_EQ(m, one);
}

}  // namespace ElementIfaceTest
