// The weld on a NURBS model: coincident curve edges leave one curve, curves
// rebuilt from the segments kept (a closed one opened at its deleted
// segment), curve edges on surface edges removed, sketch colour 1000 left
// alone, edges compared through merged points, repeated surfaces written
// once, random welds keeping every curve's shape; and edge-operation messages
// naming edges the source lacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/mesh/faces/Triangle.h"
#include "modify/edit/JoinEtpNurbs.h"
#include "modify/edit/MergeNurbs.h"
#include "tools/framework/RecordVpt.h"

namespace MergeNurbsTest {

namespace {

using V = Vec3<double>;
using Curve = BaseCurve<double>;

void Add(Nurbs<double>& m, Element<double>* e) {
    e->elemIndex = m.elems.Count();
    e->RefreshBox();
    m.elems.Add(e, 8);
}
NurbsCurve<double>* AddCur(Nurbs<double>& m, const std::vector<int>& pts, bool closed = false) {
    DynamicArray<int> idx;
    for (int p : pts)
        idx.Add(p, 8);
    auto* c = new NurbsCurve<double>(m.pnts, idx, closed);
    Add(m, c);
    return c;
}
// One quadratic segment over three table points.
NurbsCurve<double>* AddQuad(Nurbs<double>& m, const std::vector<int>& pts) {
    std::vector<V> p;
    for (int i : pts)
        p.push_back(m.pnts[i].pos);
    auto* s = segtest::MakeSeg<BSplineSegment<double>>(p, segtest::MakeKnot(2, {0, 0, 0, 1, 1, 1}), {}, -1);
    for (int i = 0; i < 3; ++i)
        s->PM(i).pnt = pts[size_t(i)];
    s->RefreshBox();
    auto* c = new NurbsCurve<double>(m.pnts, s, false);
    Add(m, c);
    return c;
}
void AddTri(Nurbs<double>& m, int a, int b, int c) {
    const int idx[3] = {a, b, c};
    Add(m, new Triangle<double>(m.pnts, nullptr, idx));
}
void AddPnts(Nurbs<double>& m, std::initializer_list<V> list) {
    for (const V& p : list)
        m.pnts.AddPoint(p, 16);
}
const Curve& CurveAt(const Nurbs<double>& m, int i) {
    return dynamic_cast<const Curve&>(*m.elems[i]);
}
// Start position of every segment of a curve.
std::vector<V> SegStarts(const Curve& c) {
    std::vector<V> v;
    for (int s = 0; s < c.SegCount(); ++s)
        v.push_back(c.points->Pos(c.SegAt(s)->Pnt(0)));
    return v;
}

}  // namespace

TEST(MergeNurbs, CurvesOnTheSamePointsInReverseLeaveOneCurve) {
    Nurbs<double> src;
    AddPnts(src, {V(0, 0, 0), V(1, 1, 0), V(2, 0, 0)});
    AddQuad(src, {0, 1, 2});
    AddQuad(src, {2, 1, 0});
    MergeNurbs<double> op(src, f_Elem_All, f_MergeFlag_Edg, 0.01);
    ASSERT_EQ(op.edgGrps.Count(), 1);
    EXPECT_EQ(op.edgGrps[0].count, 2);
    EXPECT_EQ(op.edgMembers[0], 0);
    EXPECT_EQ(op.EtpI(EdgTopo{0, 0, 0})->state, e_EtpState_Picked);
    EXPECT_EQ(op.EtpI(EdgTopo{1, 0, 0})->state, e_EtpState_Deleted);
    ASSERT_EQ(op.elems.Count(), 1);
    EXPECT_EQ(CurveAt(op, 0).SegCount(), 1);
    EXPECT_EQ(op.pnts.Count(), 3);
    EXPECT_EQ(op.delSrcElems.Count(), 2);  // both source curves are replaced
    ASSERT_EQ(op.outEtp.Count(), 1);
    EXPECT_EQ(op.outEtp[0], (EdgTopo{0, 0, 0}));
    EXPECT_TRUE(op.IsValidAsrt());
}

TEST(MergeNurbs, ClosedCurveLosingASegmentOpensThere) {
    Nurbs<double> src;
    AddPnts(src, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)});
    AddCur(src, {2, 3});              // lies on segment 2 of the square
    AddCur(src, {0, 1, 2, 3}, true);  // segments 0-1, 1-2, 2-3, 3-0
    MergeNurbs<double> op(src, f_Elem_All, f_MergeFlag_Edg, 0.01);
    EXPECT_EQ(op.EtpI(EdgTopo{1, 0, 2})->state, e_EtpState_Deleted);
    ASSERT_EQ(op.elems.Count(), 2);
    const Curve& open = CurveAt(op, 1);
    EXPECT_EQ(open.closed, 0);
    // Segments 3, 0 and 1, in that order.
    EXPECT_EQ(SegStarts(open), (std::vector<V>{V(0, 1, 0), V(0, 0, 0), V(1, 0, 0)}));
    EXPECT_EQ(open.points->Pos(open.SegAt(2)->Pnt(1)), V(1, 1, 0));
    // The kept segments share their joints: four points in all.
    EXPECT_EQ(op.pnts.Count(), 4);
    EXPECT_TRUE(op.IsValidAsrt());

    // Cases of the cyclic walk, straight on the records: deleted segments
    // per case and the source segments of the curves it gives.
    const struct {
        std::vector<int> deleted;
        bool closed;
        std::vector<std::vector<int>> runs;
        bool wholeClosed;
    } rows[] = {
        {{}, true, {{0, 1, 2, 3}}, true},  {{0}, true, {{1, 2, 3}}, false},
        {{1, 3}, true, {{2}, {0}}, false}, {{1, 2}, false, {{0}, {3}}, false},
        {{0, 1, 2, 3}, true, {}, false},
    };
    for (const auto& r : rows) {
        Nurbs<double> m;
        AddPnts(m, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0, 2, 0)});
        if (r.closed)
            AddCur(m, {0, 1, 2, 3}, true);
        else
            AddCur(m, {0, 1, 2, 3, 4});
        MergeNurbs<double> w(m, f_Elem_All, f_MergeFlag_None, 0.01);
        ASSERT_EQ(w.elems.Count(), 1);
        w.elems.Reset();
        w.outEtp.Reset();
        for (int s : r.deleted)
            (*w.etpI[0])[s].state = e_EtpState_Deleted;
        w.AllocMergedCursOut(0);
        ASSERT_EQ(w.elems.Count(), int(r.runs.size()));
        const Curve& c0 = CurveAt(m, 0);
        for (size_t k = 0; k < r.runs.size(); ++k) {
            const Curve& c = CurveAt(w, int(k));
            ASSERT_EQ(c.SegCount(), int(r.runs[k].size()));
            for (size_t j = 0; j < r.runs[k].size(); ++j)
                EXPECT_EQ(c.SegAt(int(j))->Pnt(0), c0.SegAt(r.runs[k][j])->Pnt(0));
            EXPECT_EQ(c.closed != 0, r.wholeClosed);
        }
    }
}

TEST(MergeNurbs, CurveEdgeOnASurfaceEdgeGoesAndTheSurfaceStays) {
    const double tol = 0.01;
    for (const bool colour : {false, true}) {
        Nurbs<double> src;
        AddPnts(src, {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(0.004, 0, 0), V(1, 0.004, 0)});
        AddTri(src, 0, 1, 2);
        NurbsCurve<double>* cur = AddCur(src, {3, 4});
        if (colour)
            cur->sketch = kSketchColourNoMerge;
        MergeNurbs<double> op(src, f_Elem_All, f_MergeFlag_Pnt | f_MergeFlag_Edg | f_MergeFlag_SkipColor,
                              tol);
        if (!colour) {
            EXPECT_EQ(op.pntMerge.Representative(3), 0);
            EXPECT_EQ(op.pntMerge.Representative(4), 1);
            EXPECT_EQ(op.EtpI(EdgTopo{1, 0, 0})->state, e_EtpState_Deleted);
            ASSERT_EQ(op.elems.Count(), 1);
            EXPECT_EQ(op.elems[0]->Type(), e_ElemType_Triangle);
            EXPECT_EQ(op.pnts.Count(), 3);
        } else {
            // Colour 1000 takes no part in point or edge merging.
            EXPECT_EQ(op.pntMerge.IntrCount(), 0);
            EXPECT_EQ(op.edgGrps.Count(), 0);
            ASSERT_EQ(op.elems.Count(), 2);
            EXPECT_EQ(op.pnts.Count(), 5);
        }
        EXPECT_TRUE(op.IsValidAsrt());
    }
}

TEST(MergeNurbs, EdgesCompareThroughMergedPointsOnlyOncePointsAreMerged) {
    const double tol = 0.1, d = 0.4 * tol;
    Nurbs<double> src;
    AddPnts(src, {V(0, 0, 0), V(1, 0, 0), V(d, d, d), V(1 + d, d, d)});
    AddCur(src, {0, 1});
    AddCur(src, {3, 2});
    DynamicArray<int> a, b;
    src.elems[0]->CalcEdgPnt(a, EdgTopo{0, 0, 0});
    src.elems[1]->CalcEdgPnt(b, EdgTopo{1, 0, 0});
    MergeNurbs<double> with(src, f_Elem_All, f_MergeFlag_Pnt, tol);
    EXPECT_EQ(with.Is2EdgMerged(a, b, false), e_MergeEdgRes_Merged);
    EXPECT_EQ(with.Is2EdgMerged(a, a, false), e_MergeEdgRes_Same);
    MergeNurbs<double> without(src, f_Elem_All, f_MergeFlag_None, tol);
    EXPECT_EQ(without.Is2EdgMerged(a, b, false), e_MergeEdgRes_Different);
    // With points merged the two curves share both points.
    ASSERT_EQ(with.elems.Count(), 2);
    EXPECT_EQ(with.pnts.Count(), 2);

    // Closed lists (no repeated point) match from any start, either way
    // round; points 5 to 7 are in no group, 0 and 2, 1 and 3 in one each.
    const struct {
        std::vector<int> a, b;
        bool closed;
        e_MergeEdgRes res;
    } rows[] = {
        {{}, {}, false, e_MergeEdgRes_Same},
        {{5, 6, 7}, {6, 7, 5}, true, e_MergeEdgRes_Same},
        {{5, 6, 7}, {7, 6, 5}, true, e_MergeEdgRes_Same},
        {{5, 6, 7}, {6, 5, 7}, true, e_MergeEdgRes_Same},
        {{5, 6, 7}, {5, 7, 6}, false, e_MergeEdgRes_Different},
        {{5, 6}, {5, 6, 7}, false, e_MergeEdgRes_Different},
        {{7, 6}, {6, 5}, false, e_MergeEdgRes_Different},
        {{2, 1}, {0, 3}, false, e_MergeEdgRes_Merged},
        {{2, 6}, {6, 0}, false, e_MergeEdgRes_Merged},
        {{2, 6}, {6, 1}, false, e_MergeEdgRes_Different},
    };
    for (const auto& r : rows) {
        DynamicArray<int> x, y;
        for (int p : r.a)
            x.Add(p, 4);
        for (int p : r.b)
            y.Add(p, 4);
        EXPECT_EQ(with.Is2EdgMerged(x, y, r.closed), r.res);
    }
}

TEST(MergeNurbs, RepeatedSurfacesAreWrittenOnce) {
    Nurbs<double> src;
    AddPnts(src, {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(1, 1, 0)});
    AddTri(src, 0, 1, 2);
    AddTri(src, 1, 2, 0);  // the same three points
    AddTri(src, 1, 3, 2);
    MergeNurbs<double> op(src, f_Elem_All, f_MergeFlag_Sur, 0.01);
    ASSERT_EQ(op.surGrps.Count(), 1);
    EXPECT_EQ(op.surGrps[0].count, 2);
    EXPECT_EQ(op.surMembers[0], 0);
    EXPECT_EQ(op.surGroupOf[1], 0);
    EXPECT_EQ(op.surGroupOf[2], -1);
    EXPECT_EQ(op.elems.Count(), 2);
    // Without the flag every surface is written.
    MergeNurbs<double> all(src, f_Elem_All, f_MergeFlag_None, 0.01);
    EXPECT_EQ(all.elems.Count(), 3);
}

// Edge groups stay contiguous when a member joins a group that is not the
// newest one.
TEST(MergeNurbs, EdgeGroupsStayContiguous) {
    Nurbs<double> src;
    AddPnts(src, {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0)});
    for (int i = 0; i < 6; ++i)
        AddCur(src, {0, 1});
    MergeNurbs<double> op(src, f_Elem_All, f_MergeFlag_None, 0.01);
    op.edgGroupOf.ReAlloc(op.pickEtp.Count());
    for (int j = 0; j < op.edgGroupOf.Count(); ++j)
        op.edgGroupOf[j] = -1;
    // Surface edges over the same points are shared already.
    op.AllocMEdgBtoA(4, 5, f_Elem_Triangle, f_Elem_Quad, e_MergeEdgRes_Same);
    EXPECT_EQ(op.edgGroupOf[4], -1);
    EXPECT_EQ(op.edgGrps.Count(), 0);
    op.AllocMEdgBtoA(0, 1, f_Elem_Curve, f_Elem_Curve, e_MergeEdgRes_Same);
    op.AllocMEdgBtoA(2, 3, f_Elem_Curve, f_Elem_Curve, e_MergeEdgRes_Same);
    op.AllocMEdgBtoA(0, 4, f_Elem_Curve, f_Elem_Curve, e_MergeEdgRes_Same);
    op.AllocMEdgBtoA(0, 3, f_Elem_Curve, f_Elem_Curve, e_MergeEdgRes_Same);       // 3 grouped already
    op.AllocMEdgBtoA(2, 5, f_Elem_Curve, f_Elem_Curve, e_MergeEdgRes_Different);  // different
    std::vector<int> members(op.edgMembers.data, op.edgMembers.data + op.edgMembers.Count());
    EXPECT_EQ(members, (std::vector<int>{0, 1, 4, 2, 3}));
    EXPECT_EQ(op.edgGrps[0], Interval(0, 3));
    EXPECT_EQ(op.edgGrps[1], Interval(3, 2));
    EXPECT_EQ(op.edgGroupOf[4], 0);
    EXPECT_EQ(op.edgGroupOf[5], -1);
}

// Random welds of curves over clustered points: every result curve keeps
// its source's segments and control positions, its merged points are the
// table points of their group's first point, and two result points are one
// exactly when their clusters are.
TEST(MergeNurbs, RandomWeldsKeepEveryCurve) {
    std::mt19937 rng(124);
    const double tol = 0.05;
    for (int trial = 0; trial < 15; ++trial) {
        Nurbs<double> src;
        std::uniform_int_distribution<int> ncl(3, 10), per(1, 3), ncur(1, 8), len(2, 5);
        std::uniform_real_distribution<double> jit(-0.2 * tol, 0.2 * tol), at(0, 1);
        const int clusters = ncl(rng);
        std::vector<std::vector<int>> pointsOf(size_t(clusters), std::vector<int>{});
        std::vector<int> clusterOf;
        for (int c = 0; c < clusters; ++c) {
            const V centre(c, at(rng), at(rng));
            for (int k = per(rng); k > 0; --k) {
                pointsOf[size_t(c)].push_back(src.pnts.Count());
                clusterOf.push_back(c);
                src.pnts.AddPoint(centre + V(jit(rng), jit(rng), jit(rng)), 32);
            }
        }
        // Curves visit distinct clusters, so no segment collapses.
        const int curves = ncur(rng);
        for (int i = 0; i < curves; ++i) {
            std::vector<int> cl(static_cast<size_t>(clusters));
            for (int c = 0; c < clusters; ++c)
                cl[size_t(c)] = c;
            std::shuffle(cl.begin(), cl.end(), rng);
            std::vector<int> pts;
            const int n = std::min(len(rng), clusters);
            for (int k = 0; k < n; ++k) {
                const std::vector<int>& in = pointsOf[size_t(cl[size_t(k)])];
                pts.push_back(in[size_t(std::uniform_int_distribution<int>(0, int(in.size()) - 1)(rng))]);
            }
            AddCur(src, pts);
        }
        MergeNurbs<double> op(src, f_Elem_All, f_MergeFlag_Pnt, tol);
        ASSERT_EQ(op.elems.Count(), curves);
        ASSERT_TRUE(op.IsValidAsrt());
        std::vector<int> clusterOfRes(size_t(op.pnts.Count()), -1);
        for (int i = 0; i < curves; ++i) {
            const Curve& s = CurveAt(src, i);
            const Curve& r = CurveAt(op, i);
            ASSERT_EQ(r.SegCount(), s.SegCount());
            for (int k = 0; k < s.SegCount(); ++k)
                for (int j = 0; j < s.SegAt(k)->Count(); ++j) {
                    const int sp = s.SegAt(k)->Pnt(j), rp = r.SegAt(k)->Pnt(j);
                    const int rep = op.pntMerge.Representative(sp);
                    EXPECT_EQ(op.pnts[rp].pos, src.pnts[rep].pos);
                    // The segment itself keeps its control positions.
                    V a, b;
                    r.SegAt(k)->CalcCp(a, j);
                    s.SegAt(k)->CalcCp(b, j);
                    EXPECT_EQ(a, b);
                    int& c = clusterOfRes[size_t(rp)];
                    if (c < 0)
                        c = clusterOf[size_t(sp)];
                    EXPECT_EQ(c, clusterOf[size_t(sp)]) << "two clusters on one point";
                }
        }
        // One point per cluster used.
        std::vector<int> used;
        for (int c : clusterOfRes)
            if (c >= 0)
                used.push_back(c);
        std::sort(used.begin(), used.end());
        EXPECT_TRUE(std::adjacent_find(used.begin(), used.end()) == used.end()) << "cluster split";
    }
}

// The drawing shows each point group at its first point with its member
// count, the first edge of an edge group with its count, and a surface
// group's count at its first surface, all in colour 3.
TEST(MergeNurbs, DrawShowsTheGroupsFound) {
    Nurbs<double> src;
    AddPnts(src, {V(0, 0, 0), V(0.001, 0, 0), V(1, 0, 0), V(1.001, 0, 0), V(0, 1, 0)});
    AddCur(src, {0, 2});
    AddCur(src, {3, 1});
    AddTri(src, 0, 2, 4);
    AddTri(src, 2, 4, 0);
    MergeNurbs<double> op(src, f_Elem_All, f_MergeFlag_Pnt | f_MergeFlag_Edg | f_MergeFlag_Sur, 0.01);
    ASSERT_EQ(op.pntMerge.IntrCount(), 2);
    RecordVpt vpt;
    op.Draw(vpt, nullptr);
    std::vector<V> pnts;
    std::vector<std::string> texts;
    int lines = 0;
    for (const VptPrim& p : vpt.prims) {
        if (p.kind == e_VptPrim::Pnt) {
            pnts.push_back(p.a);
            EXPECT_EQ(p.col, kMergeDrawCol);
        } else if (p.kind == e_VptPrim::TextPix || p.kind == e_VptPrim::Text) {
            texts.push_back(p.text);
        } else if (p.kind == e_VptPrim::Line || p.kind == e_VptPrim::LinePix) {
            ++lines;
        }
    }
    EXPECT_EQ(pnts, (std::vector<V>{V(0, 0, 0), V(1, 0, 0)}));
    // Two point groups of two and the triangle group of two; the edge group
    // holds both curve edges and the two triangle edges over them.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "2"), 3);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "4"), 1);
    ASSERT_EQ(op.edgGrps.Count(), 1);
    EXPECT_EQ(op.edgGrps[0].count, 4);
    // Both curves lie on triangle edges and the second triangle repeats the
    // first: one triangle is left.
    ASSERT_EQ(op.elems.Count(), 1);
    EXPECT_EQ(op.elems[0]->Type(), e_ElemType_Triangle);
    EXPECT_GT(lines, 0);
}

// The join operation draws its rays (an origin of brush size 2, ten pixels
// of direction) and the curve segments it was not given as dots.
TEST(JoinEtpNurbs, DrawShowsRaysAndTheSegmentsNotPicked) {
    Nurbs<double> src;
    AddPnts(src, {V(0, 0, 0), V(10, 0, 0), V(10, 10, 0), V(0, 10, 0)});
    AddCur(src, {0, 1, 2, 3});
    auto draw = [&](std::initializer_list<EdgTopo> picks, std::vector<V>& pnts, int& lines, int& dotted) {
        DynamicArray<EdgTopo> list;
        for (const EdgTopo& e : picks)
            list.Add(e, 4);
        JoinEtpNurbs<double> op(src, list, f_Elem_None, false);
        op.rays.Add(BRay3<double>(V(1, 2, 0), V(0, 3, 0)), 2);
        RecordVpt vpt;
        op.Draw(vpt, nullptr);
        pnts.clear();
        lines = dotted = 0;
        for (const VptPrim& p : vpt.prims) {
            EXPECT_EQ(p.col, 3);
            if (p.kind == e_VptPrim::Pnt && p.brush == 2)
                pnts.push_back(p.a);
            else if (p.kind == e_VptPrim::Line && p.a == V(1, 2, 0) && p.b == V(1, 12, 0))
                ++lines;
            else
                ++dotted;
        }
    };
    std::vector<V> pnts;
    int lines = 0, allPicked = 0, onePicked = 0;
    draw({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, pnts, lines, allPicked);
    EXPECT_EQ(pnts, (std::vector<V>{V(1, 2, 0)}));
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(allPicked, 0);
    draw({{0, 0, 1}}, pnts, lines, onePicked);
    EXPECT_GT(onePicked, 0);
}

// Edge-operation messages name edges of the source; others are dropped,
// with their parameter runs.
TEST(MergeNurbs, MessagesNamingEdgesTheSourceLacksAreDropped) {
    Nurbs<double> src;
    AddPnts(src, {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)});
    AddTri(src, 0, 1, 2);
    AddCur(src, {0, 2});
    EtpNurbs<double> op(src);
    DArEtpCell etp;
    for (EdgTopo e : {EdgTopo{0, 0, 1}, EdgTopo{5, 0, 0}, EdgTopo{1, 0, 1}, EdgTopo{0, 1, 0},
                      EdgTopo{-1, 0, 0}, EdgTopo{1, 0, 0}})
        etp.m_arr.Add(e, 8);
    op.ProcessObj(etp);
    std::vector<EdgTopo> got(op.pickEtp.data, op.pickEtp.data + op.pickEtp.Count());
    EXPECT_EQ(got, (std::vector<EdgTopo>{{0, 0, 1}, {1, 0, 0}}));

    DArSEtpCell sEtp;
    sEtp.m_arr.Add(SurfEtp{0, 0, 3, -1}, 2);
    sEtp.m_arr.Add(SurfEtp{0, 0, 2, -1}, 2);
    op.ProcessObj(sEtp);
    ASSERT_EQ(op.pickEtp.Count(), 1);
    EXPECT_EQ(op.pickEtp[0], (EdgTopo{0, 0, 2}));

    EtpParamSel<double> sel;
    sel.edges.Add(EdgTopo{9, 0, 0}, 4);
    sel.edges.Add(EdgTopo{0, 0, 0}, 4);
    sel.values.Add(0.5, 4);
    sel.entries.Add(EtpParamEntry{1, -1, Interval(0, 1)}, 4);
    op.ProcessObj(sel);
    ASSERT_EQ(op.pickEtp.Count(), 1);
    EXPECT_EQ(op.pickEtp[0], (EdgTopo{0, 0, 0}));
    ASSERT_EQ(op.params.IntrCount(), 1);
    EXPECT_EQ(op.params.Intr(0), Interval(0, 1));

    // Picks handed to the constructor are checked the same way.
    DynamicArray<EdgTopo> picks;
    picks.Add(EdgTopo{1, 0, 0}, 4);
    picks.Add(EdgTopo{7, 2, 2}, 4);
    EtpNurbs<double> built(src, picks, f_Elem_All, true);
    EXPECT_EQ(built.pickEtp.Count(), 1);
    EXPECT_EQ(built.delSrcElems.Count(), 1);
}

}  // namespace MergeNurbsTest
