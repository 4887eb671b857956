// The host element set written into a host mesh: points made, moved or
// found once, faces with their surfaces and sketch colours, per-polygon
// UVs, curves and surfaces as tagged polygons, shape instances, removal,
// vertex maps of copies, the set's copies end to end, and a random round
// trip of faces, curves and surfaces read, written into another mesh and
// read again.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/ShpInst.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwElements.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/LwNurbsTestTags.h"

namespace LwElementsWriteTest {

namespace {

using V3 = Vec3<double>;
using VH = std::vector<st_GCoreVertex*>;

using meshtest::Ints;

// Four points zig-zagging along x in the plane z = 0.
void AddZigZag(Points<double>& table) {
    // y alternates with k % 2, which gives (0,0,0), (1,1,0), (2,0,0), (3,1,0). No three neighbours
    // lie on one line, and callers index the table with 0 to 3.
    for (int k = 0; k < 4; ++k)
        table.AddPoint(V3(k, k % 2, 0), 4);
}

// A fake mesh made current; the set reads it and starts a build.
struct ElemSetWrite : ::testing::Test {
    // Declared before the set, so it is destroyed after it. The set is handed this mesh's
    // operation block by ReadAndBegin().
    FakeMeshEdit m;
    LwElements set;
    void SetUp() override {
        m.MakeCurrent();
        globalm = FakeMeshEdit::Global();
    }
    // Clears the global again so that no later test finds a pointer set up for this fixture.
    void TearDown() override { globalm = nullptr; }
    // The read is a snapshot: polygons and points a test wants as sources must be added before
    // this call. Whatever is added afterwards is in the mesh but not in readPnts or readPols.
    void ReadAndBegin(int sel = 0) {
        set.AddLwMesh(sel, 0, HOST_LAYER_PRIMARY, m.Op());
        set.BuildBegin(nullptr);
    }
    // Every call makes its own three points, so neighbouring triangles share none and point counts
    // are three times the triangle count. The braced list is evaluated left to right, so the
    // points are made in corner order.
    st_GCorePolygon* Tri(double dx, const char* surface = nullptr) {
        VH p = {m.AddPnt(dx, 0, 0), m.AddPnt(dx + 1, 0, 0), m.AddPnt(dx, 1, 0)};
        return m.AddPol(HOST_ID_FACE, p, surface);
    }
    // Relies on the mesh listing polygons in the order they were made. `before` is the polygon
    // count taken just ahead of the write under test.
    std::vector<st_GCorePolygon*> NewPols(size_t before) const {
        std::vector<st_GCorePolygon*> all = m.Pols();
        return std::vector<st_GCorePolygon*>(all.begin() + long(before), all.end());
    }
};

}  // namespace

// ---- points

TEST_F(ElemSetWrite, PointsAreFoundMadeOrMovedByTheirState) {
    Tri(0);
    ReadAndBegin();
    Points<double> table;
    DynamicArray<int> map = meshtest::UnreadPoints(set.PntCount());
    // An acquired point keeps a link to its host point, so writing it unchanged must hand back the
    // handle that was read, not a new one.
    const int read = set.AcquirePnt(table, 1, map);
    const int made = table.AddPoint(V3(5, 5, 5), 4);
    const int moved = set.AcquirePnt(table, 2, map);
    // This state makes the write move the source point in place. That is why the point count below
    // stays at before + 1 while the position of read point 2 changes to 7.
    table[moved].state = e_PntState_Transf;
    table[moved].pos = V3(7, 7, 7);

    EXPECT_EQ(set.WritePnt(table, read), set.readPnts[1]);
    const size_t before = m.Pnts().size();
    st_GCoreVertex* h = set.WritePnt(table, made);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(m.Pnts().size(), before + 1);
    EXPECT_EQ(table[made].state, e_PntState_Written);
    // Written once: the second call finds it.
    EXPECT_EQ(set.WritePnt(table, made), h);
    EXPECT_EQ(m.Pnts().size(), before + 1);
    EXPECT_EQ(set.WritePnt(table, moved), set.readPnts[2]);
    EXPECT_EQ(m.PntOf(set.readPnts[2])->pos[0], 7);
    EXPECT_EQ(table[moved].state, e_PntState_Written);
    // The table holds three points, so index 99 is outside it and yields null.
    EXPECT_EQ(set.WritePnt(table, 99), nullptr);
}

// A source index naming no output or read point gives no host point
// instead of reading past the tables.
TEST_F(ElemSetWrite, PointsWithASourceIndexOutsideTheTablesGiveNothing) {
    Tri(0);
    ReadAndBegin();
    Points<double> table;
    // These four states all lead to an existing host point through srcIndex, so each one has to
    // check that index before using it.
    const int states[] = {e_PntState_Host, e_PntState_Written, e_PntState_Moved, e_PntState_Transf};
    for (int st : states)
        for (int src : {-1, 3, 1000000}) {
            Pnt<double> p;
            p.pos = V3(1, 2, 3);
            p.state = st;
            p.srcIndex = src;
            const int k = table.AddPoint(p, 8);
            EXPECT_EQ(set.WritePnt(table, k), nullptr) << st << " " << src;
            // A write that found no host point must leave the state alone, or a later call would
            // take the point as done.
            EXPECT_EQ(table[k].state, st);
        }
    // A bad index on a Transf point must not end up moving some other point, such as the first.
    EXPECT_EQ(m.PntOf(set.readPnts[0])->pos[0], 0);
}

// ---- faces

TEST_F(ElemSetWrite, FacesTakeTheirSourcesMaterialsOrTheCurrentSurface) {
    Tri(0, "Brick");
    Tri(2, "Glass");
    m.currentSurface = "Current";
    ReadAndBegin();
    set.AddMatRGB("Steel", V3(0.5, 0.5, 0.5));
    Polys polys(set, true, false, false);
    ASSERT_EQ(polys.pols.Count(), 2);
    // The first face was read from the "Brick" triangle, but is now given element 1 as its source.
    // Expecting "Glass" below shows that the source index decides the surface, not the position in
    // the list.
    polys.pols[0]->SetElemSketchMat(1, 3, -1, -1);  // from read element 1
    // With neither a source nor a material, the face falls back to the host's current surface, and
    // without a sketch colour it gets no COLR tag.
    polys.pols[1]->SetElemSketchMat(-1, -1, -1, -1);
    // Reuses corners already in the table, so the mesh must still have six points after the write.
    polys.AddPol(Ints({0, 1, 2}), 4);
    // Material 0 is "Steel", the one added above. It applies although this face has no source
    // element.
    polys.pols[2]->SetElemSketchMat(-1, -1, 0, -1);
    const size_t before = m.Pols().size();
    set.WritePolys(polys.pols, polys.uvMaps, nullptr);
    const std::vector<st_GCorePolygon*> out = NewPols(before);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_STREQ(m.PolOf(out[0])->surface, "Glass");
    EXPECT_STREQ(m.PolOf(out[1])->surface, "Current");
    EXPECT_STREQ(m.PolOf(out[2])->surface, "Steel");
    ASSERT_NE(m.Tag(out[0], HOST_ID_COLR), nullptr);
    EXPECT_EQ(*m.Tag(out[0], HOST_ID_COLR), "DkRed");
    EXPECT_EQ(m.Tag(out[1], HOST_ID_COLR), nullptr);
    // Read points are not made again; each face's index is its output index.
    EXPECT_EQ(m.Pnts().size(), 6u);
    // Output indices carry on after the two read elements, which hold 0 and 1. The three written
    // faces therefore get 2, 3 and 4.
    EXPECT_EQ(polys.pols[0]->elem, 2);
    EXPECT_EQ(set.outPols[4], out[2]);
}

TEST_F(ElemSetWrite, ANewPointOfTwoFacesIsMadeOnce) {
    ReadAndBegin();
    Points<double> table;
    AddZigZag(table);
    Container<Pol> pols;
    pols.Add(new Pol(table, Ints({0, 1, 2})), 2);
    pols.Add(new Pol(table, Ints({2, 1, 3})), 2);
    pols.Add(new Pol(table, Ints({3})), 2);
    pols.Add(new Pol(table, Ints({0, 3})), 2);
    Polys::Maps none;
    // The result is the number of faces that were not written: here the one with a single corner.
    // Two corners are enough, as the face {0, 3} shows.
    EXPECT_EQ(set.WritePolys(pols, none, nullptr), 1);
    EXPECT_EQ(m.Pnts().size(), 4u);
    ASSERT_EQ(m.Pols().size(), 3u);  // the one-corner face writes nothing
    EXPECT_EQ(m.PolOf(m.Pols()[2])->pnts.size(), 2u);
    // Table point 2 is the last corner of the first face and the first corner of the second, so
    // both must hold the same handle.
    EXPECT_EQ(m.PolOf(m.Pols()[0])->pnts[2], m.PolOf(m.Pols()[1])->pnts[0]);
}

TEST_F(ElemSetWrite, UvsArePerPolygonAndOnlyForWholeLists) {
    ReadAndBegin();
    Points<double> table;
    AddZigZag(table);
    Container<Pol> pols;
    pols.Add(new Pol(table, Ints({0, 1, 2})), 2);
    pols.Add(new Pol(table, Ints({1, 2, 3})), 2);
    Polys::Maps maps;
    auto* map = new Polys::Map("Tex");
    for (int k = 0; k < 4; ++k)
        map->uvs.Add(Vec2<double>(k * 0.25, 1), 4);
    // Entries run parallel to the face's corners and index the uvs; -1 leaves that corner without
    // a value. Corners 0 and 2 are mapped, hence the two values expected below.
    map->pols.Add(new DynamicArray<int>(Ints({0, -1, 2})), 2);
    map->pols.Add(new DynamicArray<int>(Ints({1, 2})), 2);  // short: none written
    maps.Add(map, 1);
    set.WritePolys(pols, maps, nullptr);
    ASSERT_EQ(m.VMapCount(), 1);
    EXPECT_EQ(m.VMapRec(0).name, "Tex");
    EXPECT_EQ(m.VMapRec(0).dim, 2);
    const HostVMapID id = m.VMapAt(0);
    const std::vector<st_GCorePolygon*> out = m.Pols();
    const FakeMeshEdit::Pol& a = *m.PolOf(out[0]);
    EXPECT_EQ(a.vals.size(), 2u);
    // Corner 2 uses uv 2, whose u is 2 * 0.25 = 0.5. Values are keyed by map and point within the
    // polygon.
    EXPECT_EQ(a.vals.at({id, a.pnts[2]})[0], 0.5f);
    EXPECT_TRUE(m.PolOf(out[1])->vals.empty());
    // The value belongs to the polygon's corner. Put on the point itself, it would also show on
    // other faces that share the point.
    EXPECT_TRUE(m.PntOf(a.pnts[0])->vals.empty());
}

// ---- curves and surfaces

TEST_F(ElemSetWrite, CurveOfTwoSegmentsIsOneCurvePolygon) {
    ReadAndBegin();
    Points<double> table;
    for (int k = 0; k < 7; ++k)
        table.AddPoint(V3(k, k % 3, 0), 8);
    Container<Cur> curs;
    auto* c = new Cur(table, 10, -1);
    c->MoveSegBB(new NurbsSegment<double>(table, Ints({0, 1, 2, 3}), nullptr, 3, false), 2);
    // Starts at table point 3, where the first segment ends. This shared index is what joins the
    // two.
    c->MoveSegBB(new NurbsSegment<double>(table, Ints({3, 4, 5, 6}), nullptr, 3, false), 2);
    curs.Add(c, 1);
    EXPECT_EQ(set.WriteCurs(curs, table, nullptr), 0);
    ASSERT_EQ(m.Pols().size(), 1u);
    st_GCorePolygon* h = m.Pols()[0];
    const FakeMeshEdit::Pol& p = *m.PolOf(h);
    EXPECT_EQ(p.type, HOST_ID_CUR2);
    // Each segment lists all four of its points, so the joint appears twice, at places 3 and 4:
    // eight corners, but only seven points made.
    ASSERT_EQ(p.pnts.size(), 8u);
    EXPECT_EQ(p.pnts[3], p.pnts[4]);
    EXPECT_EQ(m.Pnts().size(), 7u);
    EXPECT_STREQ(p.surface, "Nurbs Curve");
    ASSERT_NE(m.Tag(h, HOST_ID_NURB), nullptr);
    // Two segments, followed by the point count of each; 4 + 4 accounts for the eight corners, and
    // a reader needs these counts to split the list again.
    EXPECT_EQ(*m.Tag(h, HOST_ID_NURB), IntsText({2, 4, 4}));
    EXPECT_EQ(*m.Tag(h, HOST_ID_COLR), "Magen");
}

TEST_F(ElemSetWrite, SurfacesAreWrittenAsSurfacePolygons) {
    ReadAndBegin();
    Points<double> table;
    for (int k = 0; k < 6; ++k)
        table.AddPoint(V3(k / 3, k % 3, k == 4), 8);
    Container<Surf> surfs;
    auto* ns = new NSurf(table);
    NurbsSurface<double>& s = *ns->surf;
    // The last arguments, 2 and 3, have to agree with the net size allocated below.
    s.KnotUM().AllocDefKnot(1, false, 2);
    s.KnotVM().AllocDefKnot(2, false, 3);
    s.NetM().Alloc(2, 3);
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 3; ++v) {
            // The same row-by-row numbering as the table above, so net[1][1] gets point 1 * 3 + 1
            // = 4, the raised one.
            const int k = u * 3 + v;
            s.NetM()[u][v].AllocCpPnt(table.Pos(k), k);
            s.NetM()[u][v].pw = Vec4<double>(table.Pos(k), 1);
        }
    s.RefreshBox();
    ns->sketch = 0;
    surfs.Add(ns, 1);
    surfs.Add(nullptr, 1);
    m.currentSurface = "Current";
    // The empty slot has nothing to write.
    EXPECT_EQ(set.WriteSurfaces(surfs, table), 0);
    ASSERT_EQ(m.Pols().size(), 1u);
    st_GCorePolygon* h = m.Pols()[0];
    EXPECT_EQ(m.PolOf(h)->type, HOST_ID_QSUR);
    EXPECT_EQ(m.PolOf(h)->pnts.size(), 6u);
    // The trailing 2 and 3 are the net size, and their product is the polygon's six points.
    EXPECT_EQ(*m.Tag(h, HOST_ID_NURB), IntsText({0, 2, 3}));
    EXPECT_EQ(*m.Tag(h, HOST_ID_CHCK), IntsText({6}));
    EXPECT_EQ(*m.Tag(h, HOST_ID_COLR), "Black");
    // A surface without a material of its own takes the current surface, unlike a curve, which
    // gets the name "Nurbs Curve".
    EXPECT_STREQ(m.PolOf(h)->surface, "Current");
}

// ---- shape instances

TEST_F(ElemSetWrite, ShapeInstancesCarryTheirTagsAndReadBack) {
    ReadAndBegin();
    CSys<double> cs;
    cs.O = V3(1, 2, 3);
    cs.I = V3(0, 1, 0);
    cs.J = V3(-1, 0, 0);
    cs.K = V3(0, 0, 1);
    VectorArray<V3, double> extra;
    extra.Add(V3(4, 4, 4), 1);
    const double ang[4] = {0.5, 1, 1.5, 2};
    ShpInst window(cs, V3(2, 3, 4), &extra, ang, 3, "Win", "w.lib");
    window.coll = 2;
    window.collScale = 0.75;
    ShpInst plain(cs, V3(1, 1, 1), nullptr, ang, 2, nullptr, nullptr);
    st_GCorePolygon* a = set.WriteShpInst(window);
    st_GCorePolygon* b = set.WriteShpInst(plain);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(m.PolOf(a)->type, HOST_ID_SHP3);
    // One of the five points is the extra one; the other four carry the frame and the size.
    EXPECT_EQ(m.PolOf(a)->pnts.size(), 5u);
    EXPECT_EQ(*m.Tag(a, HOST_ID_SLIB), "3");
    ASSERT_NE(m.Tag(a, HOST_ID_SCOR), nullptr);
    ASSERT_NE(m.Tag(a, HOST_ID_SCOT), nullptr);
    // Both instances were given the same angles. The corner and collision tags are left out for
    // kind 2 and written for kind 3.
    EXPECT_EQ(m.Tag(b, HOST_ID_SCOR), nullptr);
    EXPECT_EQ(m.Tag(b, HOST_ID_SCOT), nullptr);
    EXPECT_EQ(*m.Tag(b, HOST_ID_SDIR), "");

    // Reads the mesh again so that the set sees the polygons just written. The mesh started empty,
    // so the window is element 0.
    set.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, m.Op());
    std::unique_ptr<ShpInst> r(set.acquireShpInst(0));
    ASSERT_TRUE(r);
    for (int i = 0; i < 3; ++i) {
        // Steps through x, y and z as three consecutive doubles starting at x.
        EXPECT_NEAR((&r->cs.O.x)[i], (&cs.O.x)[i], 1e-12);
        EXPECT_NEAR((&r->cs.I.x)[i], (&cs.I.x)[i], 1e-12);
        EXPECT_NEAR((&r->cs.J.x)[i], (&cs.J.x)[i], 1e-12);
        EXPECT_NEAR((&r->size.x)[i], (&window.size.x)[i], 1e-12);
        // The angles travel as text with six decimals, so they are compared more loosely than the
        // frame and size.
        EXPECT_NEAR(r->cornAngles[i], ang[i], 1e-6);
    }
    EXPECT_EQ(r->kind, 3);
    EXPECT_EQ(r->coll, 2);
    EXPECT_NEAR(r->collScale, 0.75, 1e-6);
    EXPECT_STREQ(r->folder.GetString(), "Win");
    ASSERT_EQ(r->points.Count(), 1);
    EXPECT_EQ(r->points[0].y, 4);
}

// The tag texts as printf gives them: six decimals, single blanks.
TEST_F(ElemSetWrite, ShapeInstanceTagTextsArePrintfsOwn) {
    ReadAndBegin();
    CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    const double ang[4] = {90, 90, 0, 0};
    ShpInst window(cs, V3(1, 1, 1), nullptr, ang, 3, "W", "w.s3d");
    window.coll = 2;
    window.collScale = 1.5;
    ShpInst chair(cs, V3(1, 1, 1), nullptr, ang, 9, "C", "c.s3d");
    st_GCorePolygon* a = set.WriteShpInst(window);
    st_GCorePolygon* b = set.WriteShpInst(chair);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*m.Tag(a, HOST_ID_SCOR), "90.000000 90.000000 0.000000 0.000000");
    EXPECT_EQ(*m.Tag(a, HOST_ID_SCOT), "2 1.500000");
    EXPECT_EQ(m.Tag(b, HOST_ID_SCOR), nullptr) << "furniture has no corners";
    EXPECT_EQ(*m.Tag(b, HOST_ID_SLIB), "9");
}

// ---- removal

TEST_F(ElemSetWrite, RemovalTakesPolygonsWithTheirPoints) {
    Tri(0);
    Tri(2);
    Tri(4);
    ReadAndBegin();
    // Only 0 to 2 name read polygons, so neither of these calls may remove anything.
    set.Remove(-1);
    set.Remove(7);
    EXPECT_EQ(m.Pols().size(), 3u);
    // Indices refer to the order of reading and do not shift as polygons go. Six of the nine
    // points leave with the two triangles.
    set.Remove(Ints({0, 2}));
    EXPECT_EQ(m.Pols().size(), 1u);
    EXPECT_EQ(m.Pnts().size(), 3u);
    EXPECT_EQ(m.Pols()[0], set.readPols[1]);
    set.RemoveAll();
    EXPECT_TRUE(m.Pols().empty());
    EXPECT_TRUE(m.Pnts().empty());
}

// ---- copies and their vertex maps

TEST_F(ElemSetWrite, MovedCopiesKeepTheirSourcesKindSurfaceAndVertexMaps) {
    st_GCorePolygon* t = Tri(0, "Brick");
    HostVMapID uv = m.AddVMap(HOST_ID_TXUV, "UV", 2);
    HostVMapID wt = m.AddVMap(HOST_ID_WGHT, "Weight", 1);
    const VH p = m.PolOf(t)->pnts;
    m.SetPntVal(uv, p[0], {0.25f, 0.5f});
    // This value sits on the corner of one polygon, while p[0] has its value on the point. Copies
    // have to keep the two kinds apart.
    m.SetPolVal(uv, p[1], t, {0.75f, 1});
    m.SetPntVal(wt, p[2], {3});
    // Belongs to no polygon and is read as point 3. It must be copied along with the corners.
    VH free = {m.AddPnt(9, 9, 9)};
    m.SetPntVal(wt, free[0], {7});
    ReadAndBegin();
    // The offset is the whole distance, spread over the three copies: copy j lies at 3 * j / 3 =
    // j. Sources stay, so there are 4 * 4 = 16 points and four polygons.
    ASSERT_TRUE(set.Move(V3(3, 0, 0), 3, true));
    ASSERT_EQ(m.Pols().size(), 4u);
    ASSERT_EQ(m.Pnts().size(), 16u);
    for (int j = 1; j <= 3; ++j) {
        const FakeMeshEdit::Pol& c = *m.PolOf(m.Pols()[size_t(j)]);
        EXPECT_EQ(c.type, HOST_ID_FACE);
        EXPECT_STREQ(c.surface, "Brick");
        EXPECT_EQ(m.PntOf(c.pnts[0])->pos[0], j);
        EXPECT_EQ(m.PntOf(c.pnts[0])->vals.at(uv)[1], 0.5f);
        // Keyed by the copy's own point, not the source's.
        EXPECT_EQ(c.vals.at({uv, c.pnts[1]})[0], 0.75f);
        EXPECT_EQ(m.PntOf(c.pnts[2])->vals.at(wt)[0], 3);
    }
    // The free point's copy keeps its value too.
    EXPECT_EQ(m.PntOf(m.Pnts()[7])->vals.at(wt)[0], 7);
}

// The writes the host refuses are counted from BuildBegin on, so a build can
// drop its edit; a one-point face (a sketch point) is copied like any face.
TEST_F(ElemSetWrite, RefusedWritesAreCountedFromBuildBegin) {
    Tri(0);
    m.AddPol(HOST_ID_FACE, {m.AddPnt(5, 5, 5)});
    ReadAndBegin();
    ASSERT_TRUE(set.Move(V3(0, 0, 1), 1, false));
    EXPECT_EQ(set.refusedWrites, 0);
    ASSERT_EQ(m.Pols().size(), 4u);
    EXPECT_EQ(m.PolOf(m.Pols()[3])->pnts.size(), 1u);
    m.refusePolys = true;
    // Move() still returns true when the host refuses both polygons. A caller has to look at
    // refusedWrites to learn of it.
    ASSERT_TRUE(set.Move(V3(0, 0, 2), 1, false));
    EXPECT_EQ(set.refusedWrites, 2);
    m.refusePoints = true;
    set.BuildBegin(nullptr);
    EXPECT_EQ(set.refusedWrites, 0);
    EXPECT_EQ(set.WritePnt(V3(1, 1, 1)), nullptr);
    set.MovePnt(0, V3(0, 0, 9));
    // Making the point and moving a read one add one refusal between them; the move through a null
    // handle below adds the second.
    EXPECT_EQ(set.refusedWrites, 1);
    set.readPnts[0] = nullptr;  // a handle the host does not know
    set.MovePnt(0, V3(0, 0, 9));
    EXPECT_EQ(set.refusedWrites, 2);
}

// Lists that are not whole copies of the read points and polygons name
// no source: nothing is copied from them.
TEST_F(ElemSetWrite, VertexMapsAreCopiedOnlyForWholeCopies) {
    st_GCorePolygon* t = Tri(0);
    HostVMapID wt = m.AddVMap(HOST_ID_WGHT, "Weight", 1);
    for (st_GCoreVertex* h : m.PolOf(t)->pnts)
        m.SetPntVal(wt, h, {1});
    ReadAndBegin();
    // Made after the read, so these are not sources themselves and begin without values.
    VH fresh = {m.AddPnt(0, 0, 1), m.AddPnt(1, 0, 1), m.AddPnt(0, 1, 1), m.AddPnt(1, 1, 1)};
    Elements::HostPnts pnts;
    Elements::HostPols pols;
    for (int k = 0; k < 2; ++k)
        pnts.Add(fresh[size_t(k)], 4);
    pols.Add(nullptr, 1);
    // The lists must be the same whole number of copies of everything read, here three points and
    // one polygon per copy.
    set.WriteOldPntMaps(pnts, pols);  // two points of three
    pnts.Add(fresh[2], 4);
    pols.Add(nullptr, 1);
    set.WriteOldPntMaps(pnts, pols);  // two polygons for one copy
    // Three points make one copy, but no polygons make none, so the counts disagree again.
    Elements::HostPols none;
    set.WriteOldPntMaps(pnts, none);
    for (st_GCoreVertex* h : fresh)
        EXPECT_TRUE(m.PntOf(h)->vals.empty());
    // Cut back to one polygon, the lists now form exactly one copy. The null polygon handle does
    // not keep the point values from being copied.
    pols.ReAlloc(1);
    set.WriteOldPntMaps(pnts, pols);
    EXPECT_EQ(m.PntOf(fresh[2])->vals.at(wt)[0], 1);
    EXPECT_TRUE(m.PntOf(fresh[3])->vals.empty());
}

// ---- a random round trip

TEST_F(ElemSetWrite, FacesCurvesAndSurfacesRoundTripIntoAnotherMesh) {
    // The seed is constant, so a failing trial comes back the same on the next run.
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> pos(-10, 10);
    std::uniform_int_distribution<int> pick(0, 39);
    for (int trial = 0; trial < 4; ++trial) {
        FakeMeshEdit a;
        a.MakeCurrent();
        VH pool;
        for (int k = 0; k < 40; ++k)
            pool.push_back(a.AddPnt(pos(rng), pos(rng), pos(rng)));
        for (int f = 0; f < 12; ++f) {
            VH c;
            // Gives faces of 3 to 6 corners. Drawing them from a common pool makes faces share
            // points.
            const int n = 3 + f % 4;
            while (int(c.size()) < n) {
                st_GCoreVertex* h = pool[size_t(pick(rng))];
                // Draws again on a repeat, so no face has the same point twice.
                if (std::find(c.begin(), c.end(), h) == c.end())
                    c.push_back(h);
            }
            a.AddPol(HOST_ID_FACE, c);
        }
        // The order of making counts: faces become elements 0 to 11, surfaces 12 to 14 and curves
        // 15 to 18. The comparisons at the end use these indices.
        for (int g = 0; g < 3; ++g) {
            TagGrid grid;
            grid.nu = 3 + g;
            grid.nv = 4;
            grid.pu = 2;
            grid.pv = 3;
            grid.ku = RandomClampedKnots(rng, grid.nu, grid.pu);
            grid.kv = RandomClampedKnots(rng, grid.nv, grid.pv);
            for (int k = 0; k < grid.nu * grid.nv; ++k) {
                grid.pnts.push_back(a.AddPnt(pos(rng), pos(rng), pos(rng)));
                grid.weights.push_back(0.5 + (k % 3));
            }
            AddGrid(a, grid);
        }
        for (int c = 0; c < 4; ++c) {
            std::vector<TagSeg> segs;
            st_GCoreVertex* last = a.AddPnt(pos(rng), pos(rng), pos(rng));
            for (int s = 0; s < 1 + c % 3; ++s) {
                TagSeg seg;
                // Gives 2 to 5 points per segment, with the degree capped at 3 and kept below the
                // point count: two points give degree 1, five give degree 3.
                const int n = 2 + (s + c) % 4;
                seg.degree = std::min(3, n - 1);
                seg.knots = RandomClampedKnots(rng, n, seg.degree);
                // Starting on the previous segment's last point makes the joint one shared host
                // point.
                seg.pnts.push_back(last);
                while (int(seg.pnts.size()) < n)
                    seg.pnts.push_back(a.AddPnt(pos(rng), pos(rng), pos(rng)));
                for (int k = 0; k < n; ++k)
                    seg.weights.push_back(1 + 0.25 * k);
                last = seg.pnts.back();
                segs.push_back(seg);
            }
            AddCur2(a, segs);
        }

        // Read everything of a, and make it new for the other mesh.
        LwElements src;
        src.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, a.Op());
        Polys polys(src, true, true, false);
        Points<double> curPnts;
        // Remembers which read points are already in curPnts, so a joint met by two segments is
        // entered once. The curves have a table apart from the faces and surfaces, hence a map of
        // their own.
        DynamicArray<int> map = meshtest::UnreadPoints(src.PntCount());
        Container<Cur> curs;
        for (int e = 0; e < src.ElemCount(); ++e)
            if (src.IsNurbsCurve2(e))
                if (Cur* c = src.AcquireNCur2(curPnts, e, map))
                    curs.Add(c, 4);
        ASSERT_EQ(polys.pols.Count(), 12);
        ASSERT_EQ(polys.surfs.Count(), 3);
        ASSERT_EQ(curs.Count(), 4);
        // The acquired points still refer to the points of a. Those indices mean nothing to dst,
        // which read an empty mesh, so WritePnt() would give null for them. As new points they are
        // made in b.
        for (Points<double>* t : {&polys.pnts, &curPnts})
            for (int k = 0; k < t->Count(); ++k) {
                (*t)[k].state = e_PntState_New;
                (*t)[k].srcIndex = -1;
            }
        // The faces' source elements belong to src as well and must not be looked up in dst.
        polys.ClearElemPol();

        FakeMeshEdit b;
        b.MakeCurrent();
        LwElements dst;
        dst.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, b.Op());
        dst.BuildBegin(nullptr);
        // Faces, surfaces, then curves: the same order as in a, so element indices match between
        // src and back.
        dst.WritePolys(polys.pols, polys.uvMaps, nullptr);
        dst.WriteSurfaces(polys.surfs, polys.pnts);
        dst.WriteCurs(curs, curPnts, nullptr);
        // Each table point is made exactly once, however many faces or segments use it.
        EXPECT_EQ(b.Pnts().size(), size_t(polys.pnts.Count() + curPnts.Count()));

        LwElements back;
        back.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, b.Op());
        ASSERT_EQ(back.ElemCount(), 19);
        // Faces: the same corners in the same order.
        for (int f = 0; f < 12; ++f) {
            ASSERT_TRUE(back.IsFace(f));
            ASSERT_EQ(back.ElemPntCount(f), src.ElemPntCount(f));
            for (int k = 0; k < src.ElemPntCount(f); ++k) {
                // Compared by position, since the two sets may number their points differently.
                const V3 p = src.points[src.elements[f][k]];
                const V3 q = back.points[back.elements[f][k]];
                EXPECT_EQ(p.x, q.x);
                EXPECT_EQ(p.z, q.z);
            }
        }
        Points<double> t2;
        DynamicArray<int> m2 = meshtest::UnreadPoints(back.PntCount());
        for (int g = 0; g < 3; ++g) {
            std::unique_ptr<Surf> s(back.AcquireSurf(t2, 12 + g, m2));
            ASSERT_TRUE(s && s->IsNSurf());
            const NurbsSurface<double>& x = *static_cast<NSurf&>(*s).surf;
            // The cast is unchecked; it holds because every surface in a was made as a NURBS grid.
            const NurbsSurface<double>& y = *static_cast<NSurf&>(*polys.surfs[g]).surf;
            ASSERT_EQ(x.CountU(), y.CountU());
            ASSERT_EQ(x.CountV(), y.CountV());
            for (int i = 0; i < x.knotU.Count(); ++i)
                EXPECT_EQ(x.knotU[i], y.knotU[i]);
            for (int u = 0; u < x.CountU(); ++u)
                for (int v = 0; v < x.CountV(); ++v) {
                    EXPECT_EQ(x.net[u][v].pw.w, y.net[u][v].pw.w);
                    EXPECT_EQ(x.net[u][v].pw.x, y.net[u][v].pw.x);
                }
        }
        for (int c = 0; c < 4; ++c) {
            std::unique_ptr<Cur> x(back.AcquireNCur2(t2, 15 + c, m2));
            ASSERT_TRUE(x);
            const Cur& y = *curs[c];
            ASSERT_EQ(x->SegCount(), y.SegCount());
            for (int s = 0; s < y.SegCount(); ++s) {
                const auto& xs = static_cast<const NurbsSegment<double>&>(*x->SegAt(s));
                const auto& ys = static_cast<const NurbsSegment<double>&>(*y.SegAt(s));
                ASSERT_EQ(xs.cp.Count(), ys.cp.Count());
                EXPECT_EQ(xs.knot.p, ys.knot.p);
                for (int k = 0; k < xs.knot.Count(); ++k)
                    EXPECT_NEAR(xs.knot[k], ys.knot[k], 1e-12);
                for (int k = 0; k < xs.cp.Count(); ++k) {
                    EXPECT_NEAR(xs.cp[k].pw.w, ys.cp[k].pw.w, 1e-12);
                    EXPECT_NEAR(xs.cp[k].pw.y, ys.cp[k].pw.y, 1e-12);
                }
            }
            // Joints stay shared.
            for (int s = 1; s < x->SegCount(); ++s)
                EXPECT_EQ(x->SegAt(s)->Pnt(0), x->SegAt(s - 1)->Pnt(x->SegAt(s - 1)->Count() - 1));
        }
    }
    // The meshes a and b are gone with their trial, so the fixture's own mesh is made current
    // again.
    m.MakeCurrent();
}

// Callers remove sources only when everything was written: each writer
// counts the items that got nothing, an index outside the list among them.
TEST(ElemSetWriteCounts, WritersCountWhatTheyCouldNotWrite) {
    LwElements bare;  // no mesh edit: nothing can be written
    Points<double> table;
    AddZigZag(table);
    Container<Cur> curs;
    auto* c = new Cur(table, -1, -1);
    c->MoveSegBB(new NurbsSegment<double>(table, Ints({0, 1, 2, 3}), nullptr, 3, false), 1);
    curs.Add(c, 2);
    curs.Add(nullptr, 2);
    // Without a list every slot is tried. The curve counts as unwritten, but the null slot does
    // not, as it holds nothing to lose.
    EXPECT_EQ(bare.WriteCurs(curs, table, nullptr), 1);
    DynamicArray<int> list = Ints({0, 1, 5});
    // Index 0 could not be written and 5 is outside the list, which makes 2; index 1 is the null
    // slot and adds nothing.
    EXPECT_EQ(bare.WriteCurs(curs, table, &list), 2);
    Container<Pol> pols;
    pols.Add(new Pol(table, Ints({0, 1, 2})), 1);
    Elements::PolMaps maps;
    EXPECT_EQ(bare.WritePolys(pols, maps, nullptr), 1);
    Container<Surf> surfs;
    surfs.Add(new NSurf(table), 1);
    EXPECT_EQ(bare.WriteSurfaces(surfs, table), 1);
}

}  // namespace LwElementsWriteTest
