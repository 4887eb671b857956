// Polygon sets as a whole: reading an element set (shared points once,
// kinds and selection), adding faces, copies that drop empty slots,
// compaction with the UV lists, frame changes that turn faces for the
// host's handedness, moves, scales, rotations and freezing onto a plane,
// and the "Last" transforms holding their counts to what the set has.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "geometry/polys/Polys.h"
#include "data_structures/cell/BMaterial.h"
#include "geometry/mesh/tests/MeshTestUtil.h"

namespace PolysOpsTest {

using meshtest::Ints;
using meshtest::Vec;

namespace {

// An element set of faces over its points: element e is a face when its
// corner count is at least 3, a "surface" when 2 (never read here), an
// instance when 1; odd elements are unselected.
class FaceElems : public Elements {
public:
    // A constant -1, so faces built over this class carry no sketch colour that a test could
    // mistake for one it set itself.
    int SketchColor(int) const override { return -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
    bool IsFace(int e) const override { return ElemPntCount(e) >= 3; }
    bool IsShpInst(int e) const override { return ElemPntCount(e) == 1; }
    // Selection follows the parity of the element's index, so the order of the AddElem calls
    // decides what a selected-only read takes.
    bool IsElemSel(int e) const override { return e % 2 == 0; }
    // Each corner goes through AcquirePnt with the caller's map, so a source point met again in a
    // later face yields the index it already has in the table. The map therefore has to be the
    // same one for all faces of a read.
    Pol* AcquirePolygon(Points<double>& table, int e, DynamicArray<int>& map) const override {
        DynamicArray<int> idx;
        for (int k = 0; k < ElemPntCount(e); ++k)
            idx.Add(AcquirePnt(table, (*elements[e])[k], map), 8);
        auto* p = new Pol(table, idx);
        // The link back to the source element; the selection test reads it to tell which elements
        // were taken.
        p->elem = e;
        return p;
    }
    ShpInst* acquireShpInst(int) const override { return new ShpInst(); }
    // Mutable because ReadUv is const. ReadUv reads no UVs here and just counts its calls, so a
    // test can tell whether a read asked for them.
    mutable int uvReads = 0;
    void ReadUv(Polys&) const override { ++uvReads; }

    void AddElem(std::initializer_list<int> pts) {
        auto* l = new DynamicArray<int>();
        for (int p : pts)
            l->Add(p, 8);
        elements.Add(l, 8);
    }
};

// A unit square (points 0..3) and a triangle over its points 1, 2 and a
// new point 4; a map "A" with one UV per corner.
struct Two {
    // Declared before the set because members are constructed in this order and the set takes a
    // reference to the elements; destruction runs the other way, so the set goes first.
    FaceElems elems;
    Polys set{elems};
    Two() {
        const double xyz[][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0.5, 0}};
        for (const auto& p : xyz)
            set.pnts.AddPoint(Vec3<double>(p[0], p[1], p[2]), 8);
        EXPECT_TRUE(set.AddPol(Ints({0, 1, 2, 3}), 4));
        EXPECT_TRUE(set.AddPol(Ints({1, 4, 2}), 4));
        // A map holds one flat UV table and, for each face, a list of indices into it. The lists
        // run parallel to the faces, so list f has to be added at position f.
        auto* m = new Polys::Map("A");
        for (int f = 0; f < 2; ++f) {
            auto* l = new DynamicArray<int>();
            for (int k = 0; k < set.pols[f]->Count(); ++k) {
                // The UV itself tells where it came from: x is the corner's point index and y the
                // face. The triangle's middle corner gives (4, 1), which later tests look for
                // after faces are moved or turned.
                m->uvs.Add(Vec2<double>(set.pols[f]->corners[k], f), 8);
                l->Add(m->uvs.Count() - 1, 8);
            }
            m->pols.Add(l, 4);
        }
        set.uvMaps.Add(m, 1);
    }
};

}  // namespace

TEST(PolysOps, ReadingAnElementSet) {
    FaceElems e;
    for (int i = 0; i < 6; ++i)
        e.points.Add(Vec3<double>(i, i % 2, 0), 8);
    e.AddElem({0, 1, 2});     // face, selected
    e.AddElem({1, 2, 3});     // face, not selected
    e.AddElem({2, 3, 4, 5});  // face, selected
    e.AddElem({5, 0});        // neither kind
    e.AddElem({4});           // instance, selected

    // Faces only: two faces share points 1 and 2 once.
    Polys faces(e, true, false, false);
    // Elements 3 and 4 have two points and one point, so they are no faces and the count stops at
    // three.
    ASSERT_EQ(faces.pols.Count(), 3);
    // The three faces have 3 + 3 + 4 = 10 corners over six distinct source points, so sharing
    // leaves six records.
    EXPECT_EQ(faces.pnts.Count(), 6);
    EXPECT_EQ(faces.pols[0]->corners[1], faces.pols[1]->corners[0]);
    // A point record remembers its index in the element set; the last corner of element 1 is
    // source point 3.
    EXPECT_EQ(faces.pnts[faces.pols[1]->corners[2]].srcIndex, 3);
    EXPECT_EQ(faces.shpInsts.Count(), 0);
    EXPECT_EQ(e.uvReads, 0);

    Polys none(e, false, false, false);
    EXPECT_EQ(none.pols.Count(), 0);
    EXPECT_EQ(none.pnts.Count(), 0);

    Polys inst(e, false, false, true);
    EXPECT_EQ(inst.pols.Count(), 0);
    EXPECT_EQ(inst.shpInsts.Count(), 1);

    // Elements 0 and 2 are the selected faces and element 4 the selected instance; element 1 is a
    // face too but has an odd index. This read also asks for UVs, which the constructor reads
    // above did not.
    Polys sel(e);
    sel.AddFromElem(true, true, true, true, true);
    ASSERT_EQ(sel.pols.Count(), 2);
    EXPECT_EQ(sel.pols[1]->elem, 2);
    EXPECT_EQ(sel.shpInsts.Count(), 1);
    EXPECT_EQ(e.uvReads, 1);
}

// Faces read from an element set come in blocks: each equals the face the
// set makes outside a read (a plain heap object), and every face outlives
// the polygon set, moved anywhere and deleted in any order on any thread.
TEST(PolysOps, FacesReadInBlocksMatchPlainFacesAndOutliveTheSet) {
    // AcquirePolygon is not overridden here, unlike in FaceElems, so the test runs the base
    // class's own way of making faces. The colour varies with the element so that a face carrying
    // another one's attributes is likely to show.
    class PlainFaces : public Elements {
    public:
        int SketchColor(int e) const override { return e % 13; }
        bool IsNurbsCurve(int) const override { return false; }
        bool IsNurbsCurve2(int) const override { return false; }
        bool IsFace(int e) const override { return ElemPntCount(e) >= 3; }
    } e;
    // A fixed seed, so each run draws the same points and faces. The heights differ by at most
    // 6e-9, which gives points that nearly coincide without being equal.
    std::mt19937 rnd(9);
    for (int i = 0; i < 200; ++i)
        e.points.Add(Vec3<double>(rnd() % 100, rnd() % 100, 1e-9 * (rnd() % 7)), 256);
    constexpr int kFaces = 700;  // several blocks
    for (int f = 0; f < kFaces; ++f) {
        auto* l = new DynamicArray<int>();
        const int n = 3 + int(rnd() % 4);
        for (int k = 0; k < n; ++k)
            l->Add(int(rnd() % 200), n);  // repeated corners too
        e.elements.Add(l, kFaces);
    }
    // A baseline rather than an assumed zero, since the counter is shared by the whole process;
    // the checks below look at differences from it.
    const long long blocks0 = ObjBlock::LiveCount();
    auto* set = new Polys(e, true, false, false);
    ASSERT_EQ(set->pols.Count(), kFaces);
    EXPECT_GT(ObjBlock::LiveCount(), blocks0);
    // At most nine new blocks for 700 faces means that a block holds about 78 faces or more on
    // average.
    EXPECT_LT(ObjBlock::LiveCount() - blocks0, 10);

    Points<double> plainTable;
    DynamicArray<int> map;
    // An entry of -1 marks a source point that has no place in plainTable yet. The map is kept
    // across the whole loop and the faces are taken in the same order as in the set's read, so
    // both tables number their points alike and corner indices can be compared directly.
    map.ReAlloc(e.PntCount());
    for (int i = 0; i < map.Count(); ++i)
        map[i] = -1;
    // Corner positions are stored by value because the kept faces are checked against them after
    // the set and the plain faces are gone.
    std::vector<std::vector<Vec3<double>>> plainPos(kFaces);
    for (int f = 0; f < kFaces; ++f) {
        const Pol& got = *set->pols[f];
        std::unique_ptr<Pol> plain(e.AcquirePolygon(plainTable, f, map));
        ASSERT_TRUE(plain);
        for (int k = 0; k < plain->Count(); ++k)
            plainPos[size_t(f)].push_back(plain->CornerPos(k));
        // A null block link marks a face with its own heap allocation; a face made during a read
        // has a link to the block it lies in.
        EXPECT_EQ(plain->blockLink.block, nullptr);
        EXPECT_NE(got.blockLink.block, nullptr);
        ASSERT_EQ(got.Count(), plain->Count()) << f;
        for (int k = 0; k < got.Count(); ++k)
            EXPECT_EQ(got.corners[k], plain->corners[k]) << f;
        EXPECT_EQ(got.box.min, plain->box.min) << f;
        EXPECT_EQ(got.box.max, plain->box.max) << f;
        EXPECT_EQ(got.elem, f);
        EXPECT_EQ(got.sketch, plain->sketch);
        EXPECT_EQ(got.mat, plain->mat);
    }

    // Declared before the container of kept faces, so it is destroyed after them. Corners are
    // indices, so an exact copy of the table lets the faces keep their corner numbers.
    Points<double> keptPnts;
    keptPnts.Copy(set->pnts);
    Container<Pol> kept;
    for (int f = 0; f < kFaces; ++f)
        if (rnd() % 3 == 0) {
            // Excluding a face hands it over without deleting it and leaves the other slots where
            // they are, so f still names the original face on the next turn.
            kept.Add(set->pols.ExcludeItem(f), 8);
            // The face still points at the table inside the set, which is about to be deleted, so
            // it must be redirected before its positions are read again.
            kept.Last()->points = &keptPnts;
        }
    delete set;
    ASSERT_GT(kept.Count(), 0);
    for (const Pol* p : kept) {
        // Slots in the kept container no longer match the original numbering, so elem is what
        // finds the stored positions.
        ASSERT_EQ(size_t(p->Count()), plainPos[size_t(p->elem)].size());
        for (int k = 0; k < p->Count(); ++k)
            EXPECT_EQ(p->CornerPos(k), plainPos[size_t(p->elem)][size_t(k)]);
    }
    std::vector<Pol*> order;
    // Every second face leaves the container and is then owned by this vector; the other half
    // stays behind for Reset. Faces of one block are thus likely to be freed on two threads and in
    // mixed order.
    for (int k = 0; k < kept.Count(); k += 2)
        order.push_back(kept.ExcludeItem(k));
    std::shuffle(order.begin(), order.end(), rnd);
    std::thread t([&order] {
        for (Pol* p : order)
            delete p;
    });
    // The join has to come before the block count is read, or deletions still running on the other
    // thread could leave blocks alive.
    t.join();
    kept.Reset();
    // Back to the baseline: a block goes once the last face in it is deleted, whichever thread
    // does that.
    EXPECT_EQ(ObjBlock::LiveCount(), blocks0);
}

TEST(PolysOps, AddPolVariants) {
    Two t;
    // One corner is too few, whether it comes as a ready polygon or as an index list. Two are
    // accepted, as the {1, 0} call further down shows.
    Pol one(t.set.pnts, Ints({0}));
    EXPECT_FALSE(t.set.AddPol(one, 4));
    EXPECT_FALSE(t.set.AddPol(t.set.pnts, Ints({2}), 4));
    EXPECT_EQ(t.set.pols.Count(), 2);
    // Another table's records, one copy per entry.
    Points<double> other;
    other.AddPoint(Vec3<double>(5, 5, 5), 4);
    other.AddPoint(Vec3<double>(6, 5, 5), 4);
    // Index 7 is past the end of a table of two points. The refused call must leave no point
    // behind: the next one brings three, and the count is then 5 + 3 = 8.
    EXPECT_FALSE(t.set.AddPol(other, Ints({0, 7}), 4));
    ASSERT_TRUE(t.set.AddPol(other, Ints({0, 1, 0}), 4));
    EXPECT_EQ(t.set.pnts.Count(), 8);
    EXPECT_EQ(Vec(t.set.pols[2]->corners), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(t.set.pnts.Pos(7), Vec3<double>(5, 5, 5));
    // A copied record brings its UV entries, not the other table's runs.
    other.uvs.Add(PntUv<double>{0, 0.25, 0.5}, 4);
    // Runs are start and count: point 1 owns the one UV entry at 0, and its topology run claims
    // two records from 3 on.
    other[1].uv = Interval(0, 1);
    other[1].topo = Interval(3, 2);
    // Occupies entry 0 of the set's own UV table. The copied record's run must therefore be
    // renumbered; a start left at 0 would read u = 9 instead of 0.25.
    t.set.pnts.uvs.Add(PntUv<double>{1, 9, 9}, 4);
    ASSERT_TRUE(t.set.AddPol(other, Ints({1, 0}), 4));
    // Points 0 to 7 were there before, so 8 is the copy of the first index given, which is point 1
    // of the other table.
    const Pnt<double>& q = t.set.pnts[8];
    EXPECT_EQ(q.topo.count, 0);
    ASSERT_EQ(q.uv.count, 1);
    EXPECT_EQ(t.set.pnts.uvs[q.uv.start].u, 0.25);
    ASSERT_TRUE(t.set.AddPol(*t.set.pols[0], 4));
    EXPECT_EQ(t.set.pols[4]->points, &t.set.pnts);
    EXPECT_EQ(Vec(t.set.pols[4]->corners), (std::vector<int>{0, 1, 2, 3}));
}

TEST(PolysOps, CopyDropsEmptySlotsAndHostLinksOnRequest) {
    Two t;
    // A recognisable element link, to show that the plain copy keeps it and the fresh one resets
    // it to -1.
    t.set.pols[0]->elem = 7;
    t.set.AddPol(Ints({0, 2, 4}), 4);
    t.set.uvMaps[0]->AddEmptyUVPol(3, 4);
    // Emptying a slot does not shift the faces after it, and the UV map still has three lists at
    // this point. The copy has to drop slot 1 from both, which brings face 2 to slot 1.
    t.set.SetPolNull(Ints({1}));
    for (bool fresh : {false, true}) {
        Polys c(t.set, fresh, nullptr);
        ASSERT_EQ(c.pols.Count(), 2);
        EXPECT_EQ(Vec(c.pols[1]->corners), (std::vector<int>{0, 2, 4}));
        EXPECT_EQ(c.pols[0]->points, &c.pnts);
        EXPECT_EQ(c.pols[0]->elem, fresh ? -1 : 7);
        EXPECT_EQ(c.pnts.Count(), 5);
        EXPECT_EQ(c.pnts[0].state, e_PntState_New);
        ASSERT_EQ(c.uvMaps.Count(), 1);
        // The lists stay by their faces: the empty slot's list goes too.
        ASSERT_EQ(c.uvMaps[0]->pols.Count(), 2);
        EXPECT_EQ(c.uvMaps[0]->pols[1]->Count(), 3);
        EXPECT_EQ(c.uvMaps[0]->pols[0]->Count(), 4);
    }
    // Into a frame: points from local to world.
    CSys<double> cs(Vec3<double>(0, 1, 0), Vec3<double>(-1, 0, 0), Vec3<double>(0, 0, 1),
                    Vec3<double>(10, 0, 0));
    // Point 1 is (1, 0, 0), so it lands at the origin plus I: (10, 0, 0) + (0, 1, 0) = (10, 1, 0).
    // The box must be that of the moved points, not the source face's box.
    Polys moved(t.set, false, &cs);
    EXPECT_EQ(moved.pnts.Pos(1), Vec3<double>(10, 1, 0));
    EXPECT_EQ(moved.pols[0]->box.max, Vec3<double>(10, 1, 0));
}

TEST(PolysOps, ShrinkKeepsListsByTheirFaces) {
    Two t;
    t.set.AddPol(Ints({0, 2, 4}), 4);
    t.set.uvMaps[0]->AddEmptyUVPol(3, 4);
    // With no empty slot there is nothing to close up, and the call reports that by returning
    // false.
    EXPECT_FALSE(t.set.ShrinkPolNull());
    // Built first so that the test can see it being dropped once the faces are renumbered.
    t.set.polTopo.AllocPntPolI();
    t.set.SetPolNull(Ints({0}));
    EXPECT_EQ(t.set.ShrinkNull(), 0);
    EXPECT_FALSE(t.set.polTopo.IsBuilt());  // its records named the old slots
    ASSERT_EQ(t.set.pols.Count(), 2);
    ASSERT_EQ(t.set.uvMaps[0]->pols.Count(), 2);
    EXPECT_EQ(t.set.uvMaps[0]->pols[0]->Count(), 3);
    // The value (4, 1) is the triangle's middle corner, which proves that the list now in slot 0
    // is the triangle's own and not the removed square's.
    EXPECT_EQ(t.set.uvMaps[0]->uvs[(*t.set.uvMaps[0]->pols[0])[1]], Vec2<double>(4, 1));
}

TEST(PolysOps, AttributesMaterialsAndElementIndices) {
    Two t;
    t.set.SetMaterial(3);
    t.set.SetSketchColor(5);
    EXPECT_EQ(t.set.pols[1]->mat, 3);
    EXPECT_EQ(t.set.pols[1]->sketch, 5);
    t.set.pols[0]->elem = 9;
    DynamicArray<int> out;
    // One result per index asked, in that order: face 1 has no element, face 0 has element 9, and
    // 5 is past the end. A missing face and a face without an element both give -1.
    t.set.ExportElemPolys(out, Ints({1, 0, 5}));
    EXPECT_EQ(Vec(out), (std::vector<int>{-1, 9, -1}));
    t.set.ClearElemPol();
    EXPECT_EQ(t.set.pols[0]->elem, -1);
    t.set.AllocMissing2D();
    EXPECT_TRUE(t.set.pols[0]->Is2D());
    t.set.Reset2D();
    EXPECT_FALSE(t.set.pols[1]->Is2D());
}

TEST(PolysOps, RemapMatGivesFacesOfTheRangeHostMaterials) {
    Two t;
    t.set.AddPol(Ints({0, 2, 4}), 4);
    t.set.pols[0]->mat = 1;
    t.set.pols[1]->mat = 0;
    t.set.pols[2]->mat = 1;
    Container<BMaterial> mats;
    t.set.RemapMat(Interval(0, 3), mats);  // no materials: nothing
    EXPECT_EQ(t.set.pols[0]->mat, 1);
    mats.Add(new BMaterial(), 2);
    mats.Add(new BMaterial(), 2);
    mats[1]->Ini("Brick");
    // Takes host number 0, so the numbers in mats and those of the host differ and an unmapped
    // index would show.
    t.elems.AddMatRGB("Stone", Vec3<double>(1, 1, 1));  // the host's own first
    // Start 1 and count 2, so faces 1 and 2. Their numbers are read as indices into mats: 0
    // becomes host material 1 and 1 becomes host material 2, the first free ones after Stone.
    t.set.RemapMat(Interval(1, 2), mats);
    ASSERT_EQ(t.elems.materials.Count(), 3);
    EXPECT_STREQ(t.elems.materials[2]->Str().GetString(), "Brick");
    EXPECT_EQ(t.set.pols[0]->mat, 1);  // outside the range
    EXPECT_EQ(t.set.pols[1]->mat, 1);
    EXPECT_EQ(t.set.pols[2]->mat, 2);
    // Registered again: the same host numbers, no new materials.
    t.set.pols[1]->mat = 1;
    // The face's number is again taken as an index into mats, so 1 means Brick and becomes 2.
    // Brick is found among the host's materials and not added twice.
    t.set.RemapMat(Interval(1, 1), mats);
    EXPECT_EQ(t.set.pols[1]->mat, 2);
    EXPECT_EQ(t.elems.materials.Count(), 3);
}

TEST(PolysOps, RemapPntMovesFacesOntoTheSetsTable) {
    FaceElems e;
    Polys set(e);
    Points<double> src;
    for (int i = 0; i < 5; ++i)
        src.AddPoint(Vec3<double>(i, 0, 0), 8);
    // A point already in the set, so that the new ones start at 1 and cannot keep their source
    // numbers by chance.
    set.pnts.AddPoint(Vec3<double>(-1, 0, 0), 4);
    set.pols.Add(new Pol(src, Ints({4, 2, 3})), 4);
    set.RemapPnt(src);
    EXPECT_EQ(set.pols[0]->points, &set.pnts);
    // Points are numbered as the corners meet them: source 4, 2, 3 become 1, 2, 3. Source points 0
    // and 1 are used by no face and are not brought over, hence four points in all.
    EXPECT_EQ(Vec(set.pols[0]->corners), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(set.pnts.Pos(1), Vec3<double>(4, 0, 0));
    EXPECT_EQ(set.pnts.Count(), 4);
}

TEST(PolysOps, RightHandedFramesTurnEveryFace) {
    struct Case {
        Vec3<double> k;
        bool flipped;
    };
    const Case cases[] = {{Vec3<double>(0, 0, 1), true}, {Vec3<double>(0, 0, -1), false}};
    for (const Case& c : cases) {
        Two t;
        t.set.polTopo.AllocPntPolI();
        // The points all lie at z = 0, so the sign of K does not affect where they go; the origin
        // lifts them to z = 5 in both cases.
        CSys<double> cs(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), c.k, Vec3<double>(0, 0, 5));
        t.set.shpInsts.Add(new ShpInst(), 1);
        t.set.TransfRightCStoPlatfCS(cs);
        const std::vector<int> q = Vec(t.set.pols[0]->corners), tri = Vec(t.set.pols[1]->corners);
        // A turned face keeps its first corner and reverses the rest, so {0, 1, 2, 3} becomes {0,
        // 3, 2, 1}.
        EXPECT_EQ(q, c.flipped ? (std::vector<int>{0, 3, 2, 1}) : (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(tri, c.flipped ? (std::vector<int>{1, 2, 4}) : (std::vector<int>{1, 4, 2}));
        // UV lists turned with their faces; a flipped table is dropped.
        EXPECT_EQ(t.set.uvMaps[0]->uvs[(*t.set.uvMaps[0]->pols[0])[1]].x, q[1]);
        EXPECT_EQ(t.set.polTopo.IsBuilt(), !c.flipped);
        EXPECT_EQ(t.set.pnts.Pos(4), Vec3<double>(2, 0.5, 5 * 1) + Vec3<double>(0, 0, 0));
        EXPECT_EQ(t.set.shpInsts[0]->cs.O, Vec3<double>(0, 0, 5));
        EXPECT_DOUBLE_EQ(t.set.pols[0]->box.min.z, 5);
    }
}

TEST(PolysOps, MovesScalesAndRotations) {
    Two t;
    t.set.pnts[4].state = e_PntState_New;
    t.set.pnts[0].state = e_PntState_Host;
    t.set.MoveVex(Vec3<double>(0, 0, 1));
    // A host point becomes a moved one, while a new point stays new however often it is moved.
    EXPECT_EQ(t.set.pnts[0].state, e_PntState_Moved);
    EXPECT_EQ(t.set.pnts[4].state, e_PntState_New);
    EXPECT_EQ(t.set.pols[0]->box.max, Vec3<double>(1, 1, 1));
    EXPECT_EQ(t.set.pols[0]->bubble.cent.z, 1);

    const CSys<double> world(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                             Vec3<double>(0, 0, 0));
    // Type 2 with -2: local x and y times -2, z times 2.
    t.set.ScaleLast(world, -2, 2, 1, 1);
    EXPECT_EQ(t.set.pnts.Pos(4), Vec3<double>(-4, -1, 2));
    // The box is rebuilt from the corners: points 1 and 2 stayed at z = 1 and only point 4 was
    // scaled. Scaling the old box itself would have put its lowest z at 2.
    EXPECT_EQ(t.set.pols[1]->box.min, Vec3<double>(-4, -1, 1));
    EXPECT_EQ(t.set.pols[0]->box.max, Vec3<double>(1, 1, 1));  // not among the last
    t.set.ScaleLast(world, 3, 0, 0, 1);
    EXPECT_EQ(t.set.pnts.Pos(4), Vec3<double>(-12, -1, 2));
    t.set.ScaleLast(world, 0.5, 1, 0, 1);
    EXPECT_EQ(t.set.pnts.Pos(4), Vec3<double>(-6, -0.5, 2));
    t.set.ScaleLast(world, 7, 9, 0, 1);
    EXPECT_EQ(t.set.pnts.Pos(4), Vec3<double>(-6, -0.5, 2));
    CSys<double> noI = world;
    noI.I = Vec3<double>();
    t.set.ScaleLast(noI, 3, 0, 0, 1);
    EXPECT_EQ(t.set.pnts.Pos(4), Vec3<double>(-6, -0.5, 2));

    // One face and two points: points 3 and 4 move, while point 2 stays although it already stands
    // where point 3 arrives.
    t.set.MoveLast(Vec3<double>(1, 0, 0), 1, 2);
    EXPECT_EQ(t.set.pnts.Pos(3), Vec3<double>(1, 1, 1));
    EXPECT_EQ(t.set.pnts.Pos(2), Vec3<double>(1, 1, 1));
    t.set.RotateAcwLast(world, std::numbers::pi / 2, 2, 1);
    // Point 4 was moved to (-5, -0.5, 2); a quarter turn anticlockwise takes (x, y) to (-y, x),
    // which gives (0.5, -5).
    EXPECT_NEAR(t.set.pnts.Pos(4).x, 0.5, 1e-12);
    EXPECT_NEAR(t.set.pnts.Pos(4).y, -5, 1e-12);
}

TEST(PolysOps, LastTransformsHoldTheirCountsToTheSet) {
    Two t;
    const CSys<double> world(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                             Vec3<double>(0, 0, 0));
    // Counts above the two faces and five points mean all of them, and each point moves just once.
    t.set.MoveLast(Vec3<double>(0, 0, 1), 1000, 1000);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.set.pnts.Pos(i).z, 1);
    t.set.RotateAcwLast(world, 1, 1 << 30, 1 << 30);
    t.set.ScaleLast(world, 2, 1, 1 << 30, -5);
    // A negative count is taken as none, so the height stays at 1.
    t.set.MoveLast(Vec3<double>(0, 0, 1), -1, 0);
    EXPECT_EQ(t.set.pnts.Pos(0).z, 1);
    t.set.SetPolNull(Ints({1}));
    t.set.MoveLast(Vec3<double>(0, 0, 1), 2, 0);  // an empty slot is skipped
    // No point was moved by that call, yet the box went from 1 to 2: a move shifts the box itself
    // instead of rebuilding it from the corners.
    EXPECT_EQ(t.set.pols[0]->box.max.z, 2);
}

TEST(PolysOps, FreezeToCSSnapsOnlyNearPoints) {
    FaceElems e;
    Polys set(e);
    const double tol = 0.01;
    set.pnts.AddPoint(Vec3<double>(1, 2, 0.5 * tol), 4);
    set.pnts.AddPoint(Vec3<double>(1, 2, 2 * tol), 4);
    const CSys<double> cs(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                          Vec3<double>(0, 0, 0));
    // Heights of 0.005 and 0.02 lie on either side of the tolerance 0.01, so the first point drops
    // onto the plane and the second keeps its height.
    set.FreezeToCS(cs, tol);
    EXPECT_EQ(set.pnts.Pos(0), Vec3<double>(1, 2, 0));
    EXPECT_EQ(set.pnts.Pos(1).z, 2 * tol);
    CSys<double> noK = cs;
    noK.K = Vec3<double>();
    // The first call flattened this point, so it is lifted again; otherwise the zero K case would
    // pass without testing anything.
    set.pnts.PosM(0).z = 0.5 * tol;
    set.FreezeToCS(noK, tol);
    EXPECT_EQ(set.pnts.Pos(0).z, 0.5 * tol);
}

TEST(PolysOps, MirrorFlipsFacesAndKeepsShape) {
    Two t;
    const CSys<double> world(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                             Vec3<double>(0, 0, 0));
    // The plane x = 0 (through the y axis and K).
    t.set.MirrorMove(world, Vec3<double>(0, 0, 0), Vec3<double>(0, 1, 0));
    EXPECT_EQ(t.set.pnts.Pos(4), Vec3<double>(-2, 0.5, 0));
    // A reflection reverses the sense in which corners run, so the corner order is reversed too
    // and the face keeps its side.
    EXPECT_EQ(Vec(t.set.pols[0]->corners), (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(t.set.pols[1]->box.min, Vec3<double>(-2, 0, 0));
}

}  // namespace PolysOpsTest
