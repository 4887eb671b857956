// The weld's faces and surfaces: an edge the merge collapses is left out of
// the copy, the surface merge compares only elements it replaces, points
// closer than the tolerance on every axis merge while points exactly the
// tolerance apart do not, and welding points alone copies every listed
// element onto the merged points.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "modify/edit/MergeNurbs.h"

namespace MergeNurbsSurTest {

namespace {

using V = Vec3<double>;
constexpr double kTol = 0.01;

void Add(Nurbs<double>& m, Element<double>* e) {
    e->elemIndex = m.elems.Count();
    e->RefreshBox();
    m.elems.Add(e, 8);
}
void AddTri(Nurbs<double>& m, int a, int b, int c) {
    const int idx[3] = {a, b, c};
    Add(m, new Triangle<double>(m.pnts, nullptr, idx));
}
void AddQuad(Nurbs<double>& m, int a, int b, int c, int d) {
    const int idx[4] = {a, b, c, d};
    Add(m, new Quad<double>(m.pnts, nullptr, idx));
}
void AddPnts(Nurbs<double>& m, std::initializer_list<V> list) {
    for (const V& p : list)
        m.pnts.AddPoint(p, 16);
}
// The distinct result points an element stands on.
std::set<int> ElemPnts(const Element<double>& e) {
    std::set<int> s;
    PntTopo pt = e.FirstTopo();
    do
        s.insert(e.PC(pt).pnt);
    while (e.IterElemShaP(pt));
    return s;
}

}  // namespace

// Corners 0 and 1 of a quad within the tolerance: its first edge collapses,
// and the copy without that edge is a face of three corners, which reports
// no output edges.
TEST(MergeNurbsSur, CollapsedEdgeIsLeftOutOfTheCopy) {
    Nurbs<double> src;
    AddPnts(src, {V(0, 0, 0), V(0.001, 0, 0), V(1, 1, 0), V(0, 1, 0)});
    AddQuad(src, 0, 1, 2, 3);
    src.AllocPntTopo();
    MergeNurbs<double> op(src, f_Elem_All, f_MergeFlag_Pnt | f_MergeFlag_Edg, kTol);
    ASSERT_TRUE(op.IsElemEtpDeleted(0));
    ASSERT_EQ(op.elems.Count(), 1);
    EXPECT_EQ(op.elems[0]->CalcElemEdgCount(), 3);
    EXPECT_EQ(ElemPnts(*op.elems[0]).size(), 3u);
    EXPECT_EQ(op.pnts.Count(), 3);
    EXPECT_EQ(op.outEtp.Count(), 0);
    EXPECT_EQ(op.delSrcElems.Count(), 1);
}

// A merge of the curves only lists the curve for replacement: the two
// repeated triangles are not compared, written or removed.
TEST(MergeNurbsSur, SurfaceMergeComparesOnlyReplacedElements) {
    Nurbs<double> src;
    AddPnts(src, {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)});
    AddTri(src, 0, 1, 2);
    AddTri(src, 1, 2, 0);
    DynamicArray<int> idx;
    idx.Add(0, 2);
    idx.Add(1, 2);
    Add(src, new NurbsCurve<double>(src.pnts, idx, false));
    src.AllocPntTopo();
    MergeNurbs<double> curves(src, f_Elem(3), f_MergeFlag_Sur, kTol);
    EXPECT_EQ(curves.surGrps.Count(), 0);
    ASSERT_EQ(curves.delSrcElems.Count(), 1);
    EXPECT_EQ(curves.delSrcElems[0], 2);
    ASSERT_EQ(curves.elems.Count(), 1);
    EXPECT_EQ(curves.elems[0]->Type(), e_ElemType_Curve);
    // Every kind: the triangles are a group, the first one written.
    MergeNurbs<double> all(src, f_Elem_All, f_MergeFlag_Sur, kTol);
    EXPECT_EQ(all.surGrps.Count(), 1);
    EXPECT_EQ(all.elems.Count(), 2);
}

// Strictly within the tolerance on each axis merges; exactly the tolerance
// apart on one axis does not.
TEST(MergeNurbsSur, PointsMergeOnlyStrictlyWithinTheTolerance) {
    const struct {
        V offset;
        bool merged;
    } cases[] = {
        {V(0.5 * kTol, 0.5 * kTol, 0.5 * kTol), true}, {V(kTol, 0, 0), false}, {V(0, 0, 2 * kTol), false}};
    for (const auto& c : cases) {
        Nurbs<double> src;
        AddPnts(src, {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)});
        AddPnts(src, {V(0, 0, 0) + c.offset, V(-1, 0, 0), V(0, -1, 0)});
        AddTri(src, 0, 1, 2);
        AddTri(src, 3, 4, 5);
        src.AllocPntTopo();
        MergeNurbs<double> op(src, f_Elem_All, f_MergeFlag_Pnt, kTol);
        EXPECT_EQ(op.pntMerge.GroupOf(0) >= 0, c.merged) << c.offset.x << " " << c.offset.z;
        EXPECT_EQ(op.pntMerge.GroupOf(0), op.pntMerge.GroupOf(3));
        // Points alone: both triangles are copied, onto 5 or 6 points.
        ASSERT_EQ(op.elems.Count(), 2);
        EXPECT_EQ(op.pnts.Count(), c.merged ? 5 : 6);
        const std::set<int> a = ElemPnts(*op.elems[0]), b = ElemPnts(*op.elems[1]);
        std::vector<int> shared;
        for (int p : a)
            if (b.count(p))
                shared.push_back(p);
        EXPECT_EQ(shared.size(), c.merged ? 1u : 0u);
    }
}

}  // namespace MergeNurbsSurTest
