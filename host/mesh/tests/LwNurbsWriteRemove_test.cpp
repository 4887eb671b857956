#include <gtest/gtest.h>

#include <vector>

#include "geometry/mesh/nurbs/EditNurbs.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/LwNurbsWriteModel.h"

namespace LwNurbsWriteRemoveTest {

using namespace lwwritetest;

namespace {

bool Alive(const FakeMeshEdit& mesh, st_GCoreVertex* h) {
    return mesh.PntOf(h) && !mesh.PntOf(h)->removed;
}
bool Alive(const FakeMeshEdit& mesh, st_GCorePolygon* h) {
    return mesh.PolOf(h) && !mesh.PolOf(h)->removed;
}

// A layer of two triangles sharing the edge 1-2, read: points 0 to 3 on
// host points, each triangle on its host polygon.
struct TwoTris {
    FakeMeshEdit mesh;
    Model src;
    std::vector<st_GCoreVertex*> h;
    std::vector<st_GCorePolygon*> pols;

    TwoTris() {
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(1, 1, 0)}) {
            HostPnt(src, mesh, p);
            h.push_back(src.pnts[src.pnts.Count() - 1].hostPnt);
        }
        pols.push_back(mesh.AddPol(HOST_ID_FACE, {h[0], h[1], h[2]}));
        pols.push_back(mesh.AddPol(HOST_ID_FACE, {h[1], h[3], h[2]}));
        Tri(src, 0, 1, 2)->hostPol = pols[0];
        Tri(src, 1, 3, 2)->hostPol = pols[1];
    }
};

// The replacement of triangle 0: a quad on its points 0 and 1 (as read)
// and two new points.
void AddReplacement(EditNurbs<double>& op, const TwoTris& f) {
    for (int i = 0; i < 2; ++i)
        op.pnts.AddPoint(f.src.pnts[i], 4);
    const int a = NewPnt(op, V3(1, -1, 0)), b = NewPnt(op, V3(0, -1, 0));
    Quad4(op, 0, b, a, 1);
    op.DeleteSrcElemI(0, 0);
}

}  // namespace

// Written in place of its source: the source polygon goes, with the one
// point nothing else stands on; the points the replacement or the other
// triangle use stay.
TEST(LwNurbsWriteRemove, SourceGoesOnceItsReplacementIsWritten) {
    TwoTris f;
    EditNurbs<double> op(f.src);
    AddReplacement(op, f);
    ASSERT_TRUE(LwNurbs::WriteRemove(f.mesh.Op(), op));
    EXPECT_FALSE(Alive(f.mesh, f.pols[0]));
    EXPECT_TRUE(Alive(f.mesh, f.pols[1]));
    // Point 2 is the other triangle's too; 0 and 1 are the quad's.
    for (st_GCoreVertex* p : f.h)
        EXPECT_TRUE(Alive(f.mesh, p));
    ASSERT_EQ(f.mesh.Pols().size(), 2u);
    const FakeMeshEdit::Pol& quad = *f.mesh.PolOf(f.mesh.Pols()[1]);
    ASSERT_EQ(quad.pnts.size(), 4u);
    EXPECT_EQ(quad.pnts[0], f.h[0]);
    EXPECT_EQ(quad.pnts[3], f.h[1]);

    // Replacing the second triangle by nothing takes its own point 3; point
    // 2, still on no polygon now, goes too, while 1 stays for the quad.
    EditNurbs<double> del(f.src);
    del.DeleteSrcElemI(1, 0);
    ASSERT_TRUE(LwNurbs::WriteRemove(f.mesh.Op(), del));
    EXPECT_FALSE(Alive(f.mesh, f.pols[1]));
    EXPECT_FALSE(Alive(f.mesh, f.h[3]));
    EXPECT_FALSE(Alive(f.mesh, f.h[2]));
    EXPECT_TRUE(Alive(f.mesh, f.h[1]));
}

// When the host makes no polygon for the replacement, or the replacement
// stands on a point it cannot have, the sources stay whole.
TEST(LwNurbsWriteRemove, SourcesStayWhenTheirReplacementIsNotWritten) {
    for (int variant = 0; variant < 2; ++variant) {
        TwoTris f;
        EditNurbs<double> op(f.src);
        AddReplacement(op, f);
        if (variant == 0)
            f.mesh.refusePolys = true;
        else
            op.pnts[2].state = e_PntState_Transf;
        EXPECT_FALSE(LwNurbs::WriteRemove(f.mesh.Op(), op)) << variant;
        for (st_GCorePolygon* p : f.pols)
            EXPECT_TRUE(Alive(f.mesh, p)) << variant;
        for (st_GCoreVertex* p : f.h)
            EXPECT_TRUE(Alive(f.mesh, p)) << variant;
    }
}

// Without a source (gone, or an operation that removes nothing) the result
// is written and nothing removed; -1 entries and indices past the source
// are passed over.
TEST(LwNurbsWriteRemove, WithoutSourceOnlyTheResultIsWritten) {
    TwoTris f;
    {
        auto gone = std::make_unique<Model>();
        EditNurbs<double> op(*gone);
        gone.reset();
        EXPECT_EQ(op.SrcNurbs(), nullptr);
        op.DeleteSrcElemI(0, 4);
        Tri(op, NewPnt(op, V3(5, 5, 0)), NewPnt(op, V3(6, 5, 0)), NewPnt(op, V3(5, 6, 0)));
        ASSERT_TRUE(LwNurbs::WriteRemove(f.mesh.Op(), op));
    }
    EXPECT_EQ(f.mesh.Pols().size(), 3u);
    EditNurbs<double> odd(f.src);
    odd.DeleteSrcElemI(-1, 4);
    odd.DeleteSrcElemI(7, 4);
    ASSERT_TRUE(LwNurbs::WriteRemove(f.mesh.Op(), odd));
    EXPECT_EQ(f.mesh.Pols().size(), 3u);
    EXPECT_EQ(f.mesh.Pnts().size(), 7u);
}

// Removing one element keeps the points a neighbour, or a polygon the
// model never read, still stands on.
TEST(LwNurbsWriteRemove, RemoveKeepsPointsOtherPolygonsUse) {
    TwoTris f;
    st_GCorePolygon* unread = f.mesh.AddPol(HOST_ID_CURV, {f.h[0], f.h[3]});
    LwNurbs::Remove(f.mesh.Op(), f.src, 0);
    EXPECT_FALSE(Alive(f.mesh, f.pols[0]));
    for (st_GCoreVertex* p : f.h)
        EXPECT_TRUE(Alive(f.mesh, p));

    // The list form; then the whole model: every polygon of it goes, and
    // every point but those of the polygon it never read.
    LwNurbs::Remove(f.mesh.Op(), f.src, DynamicArray<int>());
    EXPECT_TRUE(Alive(f.mesh, f.pols[1]));
    LwNurbs::Remove(f.mesh.Op(), f.src);
    EXPECT_FALSE(Alive(f.mesh, f.pols[1]));
    EXPECT_TRUE(Alive(f.mesh, unread));
    EXPECT_TRUE(Alive(f.mesh, f.h[0]));
    EXPECT_FALSE(Alive(f.mesh, f.h[1]));
    EXPECT_FALSE(Alive(f.mesh, f.h[2]));
    EXPECT_TRUE(Alive(f.mesh, f.h[3]));
}

TEST(LwNurbsWriteRemove, RemoveListTakesEachListedElement) {
    TwoTris f;
    DynamicArray<int> list;
    for (int i : {1, -1, 0, 1, 9})
        list.Add(i, 8);
    LwNurbs::Remove(f.mesh.Op(), f.src, list);
    EXPECT_TRUE(f.mesh.Pols().empty());
    EXPECT_TRUE(f.mesh.Pnts().empty());
}

}  // namespace LwNurbsWriteRemoveTest
