// Appending and exporting faces of polygon sets with their UV lists: maps
// aligned by name (a map only the other set has gets empty lists for the
// old faces), indices raised past the old points or kept, empty slots of
// the source skipped with their lists, built incidence tables kept built,
// and an export refused into a set that already has points.

#include <gtest/gtest.h>

#include "foundation/ObjBlock.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/tests/PolysUVTestUtil.h"

namespace PolysAppendUVTest {

using meshtest::Ints;
using meshtest::Vec;
using polysuvtest::CheckLists;
using polysuvtest::CheckTopo;
using polysuvtest::GridSet;
using polysuvtest::TagMap;
using V3 = Vec3<double>;

TEST(PolysAppendUV, NurbsAppendAlignsMapsAndRaisesIndices) {
    for (bool built : {false, true}) {
        GridSet mine(1, 1), other(2, 1);
        mine.AddAllCells();
        other.AddAllCells();
        other.set.pols[1]->SetElemSketchMat(5, 6, 7, 8);
        TagMap(other.set);
        other.set.uvMaps.AddEmptyMap("B", 2);
        other.set.shpInsts.Add(new ShpInst(), 1);
        if (built)
            mine.set.polTopo.AllocPntPolI();
        mine.set.AddPolysNurbsUV(other.set, true, false, true);
        ASSERT_EQ(mine.set.pnts.Count(), 4 + 6);
        EXPECT_EQ(mine.set.pnts.Pos(4 + 5), V3(2, 1, 0));
        ASSERT_EQ(mine.set.pols.Count(), 3);
        EXPECT_EQ(Vec(mine.set.pols[2]->corners), std::vector<int>({5, 6, 9, 8}));
        EXPECT_EQ(mine.set.pols[2]->elem, 5);
        EXPECT_EQ(mine.set.pols[2]->fourth, 8);
        ASSERT_EQ(mine.set.uvMaps.Count(), 2);
        EXPECT_STREQ(mine.set.uvMaps[0]->Name(), "A");
        EXPECT_STREQ(mine.set.uvMaps[1]->Name(), "B");
        EXPECT_EQ(mine.set.uvMaps[0]->List(0)->Count(), 0);
        EXPECT_EQ(mine.set.uvMaps[0]->List(1)->Count(), 4);
        // Tags name the other set's points: 4 lower here.
        CheckLists(mine.set, false);
        for (int c = 0; c < 4; ++c) {
            const int b = (*mine.set.uvMaps[0]->List(2))[c];
            EXPECT_EQ(int(mine.set.uvMaps[0]->uvs[b].x) + 4, mine.set.pols[2]->corners[c]);
        }
        EXPECT_EQ(mine.set.shpInsts.Count(), 1);
        EXPECT_EQ(mine.set.polTopo.IsBuilt(), built);
        CheckTopo(mine.set);
    }
}

// A set taking a small set many times in turn: its point and face tables
// grow by at least half each time they grow, so they are resized a few
// dozen times, not at every append (a fence's repeats were quadratic).
TEST(PolysAppendUV, ManyAppendsGrowTheTablesGeometrically) {
    GridSet mine(1, 1), other(2, 1);
    mine.AddAllCells();
    other.AddAllCells();
    mine.set.polTopo.AllocPntPolI();
    int pntGrows = 0, polGrows = 0;
    int pntRoom = mine.set.pnts.pnts.Capacity(), polRoom = mine.set.pols.Capacity();
    const int appends = 2000;
    for (int r = 0; r < appends; ++r) {
        mine.set.AddPolysNurbsUV(other.set, true, false, false);
        pntGrows += mine.set.pnts.pnts.Capacity() != pntRoom ? 1 : 0;
        polGrows += mine.set.pols.Capacity() != polRoom ? 1 : 0;
        pntRoom = mine.set.pnts.pnts.Capacity();
        polRoom = mine.set.pols.Capacity();
    }
    ASSERT_EQ(mine.set.pnts.Count(), 4 + 6 * appends);
    ASSERT_EQ(mine.set.pols.Count(), 1 + 2 * appends);
    EXPECT_LT(pntGrows, 40);
    EXPECT_LT(polGrows, 40);
    EXPECT_LE(pntRoom, 2 * mine.set.pnts.Count());
    EXPECT_LE(polRoom, 2 * mine.set.pols.Count());
    const int base = 4 + 6 * (appends - 1);
    EXPECT_EQ(Vec(mine.set.pols[mine.set.pols.Count() - 1]->corners),
              std::vector<int>({base + 1, base + 2, base + 5, base + 4}));
    EXPECT_TRUE(mine.set.polTopo.IsBuilt());
    CheckTopo(mine.set);
}

TEST(PolysAppendUV, NurbsAppendWithoutFacesOrFromAnEmptySet) {
    GridSet mine(1, 1), other(1, 1);
    mine.AddAllCells();
    other.AddAllCells();
    TagMap(other.set);
    mine.set.AddPolysNurbsUV(other.set, false, false, false);
    EXPECT_EQ(mine.set.pnts.Count(), 8);
    EXPECT_EQ(mine.set.pols.Count(), 1);
    EXPECT_EQ(mine.set.uvMaps.Count(), 0);
    meshtest::NoElems none;
    Polys empty(none);
    mine.set.AddPolysNurbsUV(empty, true, true, true);
    EXPECT_EQ(mine.set.pnts.Count(), 8);
    mine.set.AddPolysNurbsUV(mine.set, true, true, true);
    EXPECT_EQ(mine.set.pols.Count(), 1);
}

TEST(PolysAppendUV, NurbsAppendCopiesSurfacesOverRaisedPoints) {
    GridSet mine(1, 1), other(1, 1);
    auto* f = new FSurf(other.set.pnts);
    f->AllocPolygon(Ints({0, 1, 3}));
    other.set.surfs.Add(f, 1);
    mine.set.AddPolysNurbsUV(other.set, false, true, false);
    ASSERT_EQ(mine.set.surfs.Count(), 1);
    DynamicArray<int> pts;
    mine.set.surfs[0]->ExportPnt(pts, 0);
    ASSERT_GT(pts.Count(), 0);
    for (int k = 0; k < pts.Count(); ++k) {
        EXPECT_GE(pts[k], 4);
        EXPECT_LT(pts[k], 8);
    }
    EXPECT_EQ(mine.set.pols.Count(), 0);
    mine.set.AddPolysNurbsUV(other.set, false, false, false);
    EXPECT_EQ(mine.set.surfs.Count(), 1);
    EXPECT_EQ(mine.set.pnts.Count(), 12);
}

TEST(PolysAppendUV, EmptySlotsOfTheSourceAreSkippedWithTheirLists) {
    GridSet mine(1, 1), other(3, 1);
    mine.AddAllCells();
    TagMap(mine.set);
    other.AddAllCells();
    TagMap(other.set);
    other.set.SetPolNull(Ints({1}));
    mine.set.AddPolysNurbsUV(other.set, true, false, false);
    ASSERT_EQ(mine.set.pols.Count(), 3);
    EXPECT_EQ(Vec(mine.set.pols[2]->corners), std::vector<int>({4 + 2, 4 + 3, 4 + 7, 4 + 6}));
    CheckLists(mine.set, false);
    const int b = (*mine.set.uvMaps[0]->List(2))[0];
    EXPECT_EQ(mine.set.uvMaps[0]->uvs[b], Vec2<double>(2, 2));
}

TEST(PolysAppendUV, EqualPointAppendKeepsIndices) {
    for (bool listed : {false, true}) {
        GridSet g(3, 1);
        g.AddAllCells();
        TagMap(g.set);
        meshtest::NoElems none;
        Polys copy(none);
        copy.pnts.Copy(g.set.pnts);
        copy.uvMaps.Unify(g.set.uvMaps, 0);
        copy.polTopo.AllocPntPolI();
        if (listed)
            copy.AddPolysEqualPntsUV(g.set, Ints({2, 0, 9, -1, 2}));
        else
            copy.AddPolysEqualPntsUV(g.set);
        const std::vector<int> want = listed ? std::vector<int>{2, 0, 2} : std::vector<int>{0, 1, 2};
        ASSERT_EQ(copy.pols.Count(), int(want.size()));
        for (int i = 0; i < copy.pols.Count(); ++i)
            EXPECT_EQ(Vec(copy.pols[i]->corners), Vec(g.set.pols[want[i]]->corners));
        CheckLists(copy, true);
        CheckTopo(copy);
        copy.AddPolysEqualPntsUV(copy);
        EXPECT_EQ(copy.pols.Count(), int(want.size()));
    }
}

// A listed append under face blocks (as the booleans copy an object's kept
// faces) gives the plain copies: same corners, attributes, boxes and UV
// lists, with or without projections; the faces outlive the scope, move to
// other sets, go one by one, and the blocks go with their last face.
TEST(PolysAppendUV, ListedAppendInBlocksAnswersAsPlainCopies) {
    for (bool projections : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "projections " << projections);
        GridSet g(30, 20);  // 600 faces: several blocks
        g.AddAllCells();
        TagMap(g.set);
        for (int i = 0; i < g.set.pols.Count(); i += 7) {
            g.set.pols[i]->SetElemSketchMat(i, 1, 2, 3);
            g.set.pols[i]->Alloc2d();
        }
        DynamicArray<int> list;
        for (int i = g.set.pols.Count() - 1; i >= 0; i -= 2)
            list.Add(i, 16);
        list.Add(-1, 16);  // ids outside and repeats are handled as plainly
        list.Add(4, 16);
        meshtest::NoElems none;
        const long long blocks0 = ObjBlock::LiveCount();
        {
            Polys plain(none), blocked(none);
            for (Polys* to : {&plain, &blocked}) {
                to->pnts.Copy(g.set.pnts);
                to->uvMaps.Unify(g.set.uvMaps, 0);
            }
            plain.AddPolysEqualPntsUV(g.set, list, projections);
            EXPECT_EQ(ObjBlock::LiveCount(), blocks0);
            {
                ObjBlockScope<Pol::ReadBlocks> blocks(Pol::ThreadReadBlocks());
                blocks.Makers().bound = list.Count();
                blocked.AddPolysEqualPntsUV(g.set, list, projections);
            }
            EXPECT_GT(ObjBlock::LiveCount(), blocks0);
            EXPECT_LT(ObjBlock::LiveCount() - blocks0, 8);
            ASSERT_EQ(blocked.pols.Count(), plain.pols.Count());
            for (int i = 0; i < blocked.pols.Count(); ++i) {
                const Pol &b = *blocked.pols[i], &p = *plain.pols[i];
                EXPECT_NE(b.blockLink.block, nullptr);
                EXPECT_EQ(p.blockLink.block, nullptr);
                EXPECT_EQ(Vec(b.corners), Vec(p.corners)) << i;
                EXPECT_EQ(b.points, &blocked.pnts);
                EXPECT_EQ(b.elem, p.elem);
                EXPECT_EQ(b.sketch, p.sketch);
                EXPECT_EQ(b.fourth, p.fourth);
                EXPECT_EQ(b.box.min, p.box.min);
                EXPECT_EQ(b.box.max, p.box.max);
                ASSERT_EQ(b.Is2D(), p.Is2D()) << i;
                if (b.Is2D()) {
                    EXPECT_EQ(b.cache->idx, &b.corners);
                }
                EXPECT_EQ(Vec(*blocked.uvMaps[0]->List(i)), Vec(*plain.uvMaps[0]->List(i)));
            }
            // Faces made after the scope are plain again.
            blocked.AddPolysEqualPntsUV(g.set, Ints({0}), projections);
            EXPECT_EQ(blocked.pols.Last()->blockLink.block, nullptr);
            // Some go now, the rest move on and go with the other set.
            DynamicArray<int> gone;
            for (int i = 0; i < blocked.pols.Count(); i += 3)
                gone.Add(i, 16);
            blocked.SetPolNull(gone);
            blocked.ShrinkNull();
            Polys later(none);
            later.pnts.Copy(blocked.pnts);
            later.uvMaps.Unify(blocked.uvMaps, 0);
            later.MovePolysEqualPntsUV(blocked);
            EXPECT_GT(ObjBlock::LiveCount(), blocks0);
        }
        EXPECT_EQ(ObjBlock::LiveCount(), blocks0);
    }
}

// Moving faces over gives what copying them gives: the same corners,
// attributes, projections (linked to the moved face's own corners), UV lists
// and incidence records, whether the source has empty slots or not; the
// source keeps empty slots and no incidence table.
TEST(PolysAppendUV, MovingFacesAnswersAsCopying) {
    for (bool gaps : {false, true})
        for (bool built : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "gaps " << gaps << " built " << built);
            GridSet from(3, 2), copied(3, 2);
            for (GridSet* g : {&from, &copied}) {
                g->AddAllCells();
                g->set.pols[2]->SetElemSketchMat(5, 6, 7, 8);
                g->set.pols[1]->Alloc2d();
                g->set.pols[4]->Alloc2d();
                TagMap(g->set);
                g->set.uvMaps.AddEmptyMap("B", g->set.pols.Count());
                if (gaps)
                    g->set.SetPolNull(Ints({0, 3}));
                g->set.polTopo.AllocPntPolI();
            }
            meshtest::NoElems none;
            Polys byCopy(none), byMove(none);
            for (Polys* to : {&byCopy, &byMove}) {
                to->pnts.Copy(from.set.pnts);
                to->uvMaps.Unify(from.set.uvMaps, 0);
                if (built)
                    to->polTopo.AllocPntPolI();
            }
            byCopy.AddPolysEqualPntsUV(copied.set);
            byMove.MovePolysEqualPntsUV(from.set);
            ASSERT_EQ(byMove.pols.Count(), byCopy.pols.Count());
            for (int i = 0; i < byMove.pols.Count(); ++i) {
                const Pol &m = *byMove.pols[i], &c = *byCopy.pols[i];
                EXPECT_EQ(Vec(m.corners), Vec(c.corners)) << i;
                EXPECT_EQ(m.points, &byMove.pnts);
                EXPECT_EQ(m.elem, c.elem);
                EXPECT_EQ(m.fourth, c.fourth);
                ASSERT_EQ(m.Is2D(), c.Is2D()) << i;
                if (m.Is2D()) {
                    EXPECT_EQ(m.cache->idx, &m.corners);
                }
            }
            EXPECT_EQ(byMove.pols.Count(), gaps ? 4 : 6);
            CheckLists(byMove, true);
            for (int mi = 0; mi < 2; ++mi)
                for (int f = 0; f < byMove.pols.Count(); ++f)
                    EXPECT_EQ(Vec(*byMove.uvMaps[mi]->List(f)), Vec(*byCopy.uvMaps[mi]->List(f)));
            EXPECT_EQ(byMove.polTopo.IsBuilt(), built);
            CheckTopo(byMove);
            for (int i = 0; i < from.set.pols.Count(); ++i)
                EXPECT_EQ(from.set.pols[i], nullptr);
            EXPECT_FALSE(from.set.polTopo.IsBuilt());
            byMove.MovePolysEqualPntsUV(byMove);
            EXPECT_EQ(byMove.pols.Count(), gaps ? 4 : 6);
        }
}

TEST(PolysAppendUV, ExportCopiesListedFacesOverAllPoints) {
    GridSet g(3, 1);
    g.AddAllCells();
    TagMap(g.set);
    g.set.uvMaps.AddEmptyMap("B", 3);
    meshtest::NoElems none;
    Polys dest(none);
    dest.uvMaps.AddEmptyMap("B", 0);
    dest.uvMaps.AddEmptyMap("C", 0);
    g.set.ExportPolysUVslow(dest, Ints({2, 7, 0}));
    EXPECT_EQ(dest.pnts.Count(), g.set.pnts.Count());
    ASSERT_EQ(dest.pols.Count(), 2);
    EXPECT_EQ(Vec(dest.pols[0]->corners), Vec(g.set.pols[2]->corners));
    EXPECT_EQ(Vec(dest.pols[1]->corners), Vec(g.set.pols[0]->corners));
    ASSERT_EQ(dest.uvMaps.Count(), 3);
    EXPECT_STREQ(dest.uvMaps[0]->Name(), "A");
    EXPECT_STREQ(dest.uvMaps[2]->Name(), "C");
    CheckLists(dest, true);
    // A set with points is refused.
    g.set.ExportPolysUVslow(dest, Ints({1}));
    EXPECT_EQ(dest.pols.Count(), 2);
    EXPECT_EQ(dest.pnts.Count(), g.set.pnts.Count());
}

}  // namespace PolysAppendUVTest
