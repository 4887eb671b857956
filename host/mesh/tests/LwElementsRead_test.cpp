// The host element set read from a host mesh: layers, selections and types
// kept, corners on points outside the scan, point users, the dirty check,
// sketch colours, the curves, surfaces and shape instances polygons store,
// UV maps, materials, dimension queries and host spline curves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/ShpInst.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwElements.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/LwNurbsTestTags.h"

namespace LwElementsReadTest {

namespace {

using V3 = Vec3<double>;
using VH = std::vector<st_GCoreVertex*>;

// The layer list the state query answers in place of the mesh's own.
const char* g_layerText = nullptr;

// Ignores its argument and is installed only while g_layerText is set, so tests that leave that
// null see the fake mesh's own list.
const char* LayerText(int) {
    return g_layerText;
}

// One surface of the current object, "Brick", and its colour array.
double g_brick[3] = {0.8, 0.2, 0.1};
// The id is the address of the colour array, which makes it distinct from g_plainId and lets
// SurfFlt tell the two apart by comparison.
HostSurfaceID g_brickId = reinterpret_cast<HostSurfaceID>(&g_brick);
// The object name of the latest surface lookup, kept so that a test can check which object was
// asked about.
std::string g_surfObject;

// "Plain" is a surface without a colour channel.
double g_plain[3] = {0, 0, 0};
HostSurfaceID g_plainId = reinterpret_cast<HostSurfaceID>(&g_plain);

// Answers with a null-terminated list of at most one surface. The lists are static because the
// caller gets a pointer to them; the found list is rewritten on each call, so a result holds only
// until the next lookup. A name other than the two known ones gets the empty list.
HostSurfaceID* SurfByName(const char* name, const char* object) {
    static HostSurfaceID found[2] = {nullptr, nullptr};
    static HostSurfaceID none[1] = {nullptr};
    g_surfObject = object ? object : "";
    found[0] = name && std::strcmp(name, "Plain") == 0 ? g_plainId : g_brickId;
    return name && (std::strcmp(name, "Brick") == 0 || std::strcmp(name, "Plain") == 0) ? found : none;
}

// Hands out the live array, not a copy: a write through the pointer changes g_brick, which is how
// the materials test sees a colour written back.
double* SurfFlt(HostSurfaceID id, const char* channel) {
    return id == g_brickId && std::strcmp(channel, HOST_SURF_BASE_COLOR) == 0 ? g_brick : nullptr;
}

// The fake mesh's services and the surface above, with the layer list
// replaced when one is set.
void* GlobalWithLayers(const char* service, int mode) {
    // Both tables are static because their addresses are returned. The surface service is answered
    // here before the fake mesh is asked.
    static HostStateQuery q{};
    static HostSurfaceFuncs surf{nullptr, nullptr, nullptr, &SurfByName, nullptr, &SurfFlt};
    if (service && std::strcmp(service, HOST_SVC_SURFACE) == 0)
        return &surf;
    void* base = FakeMeshEdit::Global()(service, mode);
    if (!g_layerText || !base || std::strcmp(service, HOST_SVC_STATE_QUERY) != 0)
        return base;
    // Copied afresh on each request, so the remaining queries are still the current mesh's and
    // only the layer list differs.
    q = *static_cast<HostStateQuery*>(base);
    q.layerList = &LayerText;
    return &q;
}

// A fake mesh made current, globalm pointing at it for the test.
struct ElemSetRead : ::testing::Test {
    FakeMeshEdit m;
    LwElements set;
    void SetUp() override {
        m.MakeCurrent();
        // The fake mesh must be current as well, since GlobalWithLayers passes the other requests
        // on to it.
        globalm = &GlobalWithLayers;
    }
    void TearDown() override {
        globalm = nullptr;
        // A global, so a text left set would change the layers seen by the next test.
        g_layerText = nullptr;
    }
    void Read(int sel = 0, uint32_t type = 0, int layers = HOST_LAYER_PRIMARY) {
        // Each read replaces what the set held, so a test can change the mesh and call this again.
        // The defaults keep items of either selection state and of every type, on the primary
        // layer.
        set.AddLwMesh(sel, type, layers, m.Op());
    }
    // A square face at x offset dx on a layer.
    st_GCorePolygon* Square(double dx, int layer = 1, uint32_t type = HOST_ID_FACE) {
        // Corners run (dx, 0), (dx + 1, 0), (dx + 1, 1), (dx, 1). Each call adds four points of
        // its own, so squares never share points and the n-th square's points start at 4n when
        // nothing else adds points and all are read.
        VH p;
        for (int k = 0; k < 4; ++k)
            p.push_back(m.AddPnt(dx + (k == 1 || k == 2), k >= 2, 0, layer));
        return m.AddPol(type, p, nullptr, layer);
    }
    V3 Pos(int k) const { return set.points[k]; }
};

std::vector<int> Ints(RunSpan<const int> a) {
    return std::vector<int>(a.begin(), a.end());
}

}  // namespace

// ---- what is read

TEST_F(ElemSetRead, AllLayersTakeThoseTheHostLists) {
    // Layer 2 is in neither list, so its square is left out although all layers are asked for.
    // That leaves two squares and eight points, with the layer 3 square starting at point 4.
    m.fgLayers = {1};
    m.bgLayers = {3};
    for (int l = 1; l <= 3; ++l)
        Square(10 * l, l);
    Read(0, 0, HOST_LAYER_ALL);
    ASSERT_EQ(set.ElemCount(), 2);
    EXPECT_EQ(set.PntCount(), 8);
    EXPECT_EQ(Pos(0).x, 10);
    EXPECT_EQ(Pos(4).x, 30);
    // Flags are indexed by layer number minus one: entries 0 and 2 are layers 1 and 3.
    ASSERT_GE(set.layerFlags.Count(), 3);
    EXPECT_TRUE(set.layerFlags[0]);
    EXPECT_FALSE(set.layerFlags[1]);
    EXPECT_TRUE(set.layerFlags[2]);
}

// Layer numbers the host should never give are left out, never indexed,
// and never size the flags.
TEST_F(ElemSetRead, LayerNumbersOutsideTheBoundAreIgnored) {
    for (int l = 1; l <= 3; ++l)
        Square(10 * l, l);
    // Layer 2 is the one usable number in each text. The rest are zero, negative, not a number, or
    // too large, and must neither stop the parsing of what follows nor select anything.
    const char* texts[] = {"0 -1 2", "99999999999 2", "2 x 2000000", "2, 5000"};
    for (const char* t : texts) {
        g_layerText = t;
        Read(0, 0, HOST_LAYER_ALL);
        ASSERT_EQ(set.ElemCount(), 1) << t;
        // The x offset is ten times the layer, so 20 shows that the one square read is that of
        // layer 2.
        EXPECT_EQ(Pos(0).x, 20) << t;
        EXPECT_LE(set.layerFlags.Count(), LwElements::kMaxLayer + 127) << t;
    }
    g_layerText = "";
    Read(0, 0, HOST_LAYER_ALL);
    EXPECT_EQ(set.ElemCount(), 0);
    EXPECT_EQ(set.layerFlags.Count(), 127);
}

TEST_F(ElemSetRead, SelectionModesKeepSelectedOrUnselectedItems) {
    st_GCorePolygon* a = Square(0);
    st_GCorePolygon* b = Square(5);
    m.Select(a, true);
    const VH pa = m.PolOf(a)->pnts;
    const VH pb = m.PolOf(b)->pnts;
    m.SelectPnt(pa[0], true);
    m.SelectPnt(pb[1], true);

    // Selected: the selected polygon with all its points, those not
    // selected fetched one by one after the selected ones.
    Read(LwElements::kSelSelected);
    ASSERT_EQ(set.ElemCount(), 1);
    EXPECT_EQ(set.readPols[0], a);
    EXPECT_EQ(set.PntCount(), 5);
    EXPECT_EQ(set.readPnts[0], pa[0]);
    EXPECT_EQ(set.readPnts[1], pb[1]);
    // The scan keeps pa[0] and pb[1] as points 0 and 1. The other three corners of a are then
    // fetched in corner order as 2, 3 and 4, which gives 0 2 3 4.
    EXPECT_EQ(Ints(set.elements[0]), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(Pos(2).x, 1);
    EXPECT_EQ(Pos(4).y, 1);

    // Six points are unselected, three from each square. The selected pb[1] is still a corner of
    // b, so it is fetched as the seventh.
    Read(LwElements::kSelUnselected);
    ASSERT_EQ(set.ElemCount(), 1);
    EXPECT_EQ(set.readPols[0], b);
    EXPECT_EQ(set.PntCount(), 7);

    Read();
    EXPECT_EQ(set.ElemCount(), 2);
    EXPECT_EQ(set.PntCount(), 8);
}

TEST_F(ElemSetRead, OneTypeOnlyAndTheKindQueries) {
    Square(0, 1, HOST_ID_FACE);
    Square(2, 1, HOST_ID_CURV);
    Square(4, 1, HOST_ID_PTCH);
    Square(6, 1, HOST_ID_SHP3);
    Square(8, 1, HOST_ID_QDIM);
    Read(0, HOST_ID_PTCH);
    ASSERT_EQ(set.ElemCount(), 1);
    EXPECT_TRUE(set.IsPatch(0));
    // The type filter applies to polygons only: the points of all five squares are still read.
    EXPECT_EQ(set.PntCount(), 20);

    Read();
    ASSERT_EQ(set.ElemCount(), 5);
    EXPECT_TRUE(set.IsFace(0));
    EXPECT_TRUE(set.IsLWCurve(1));
    EXPECT_FALSE(set.IsFace(1));
    EXPECT_TRUE(set.IsShpInst(3));
    EXPECT_FALSE(set.IsNurbsSurface(3));
    // Indices past the end and below zero answer false, so a caller may ask about a missing
    // element.
    EXPECT_FALSE(set.IsFace(5));
    EXPECT_FALSE(set.IsFace(-1));
    // Faces and dimensions use their points; other kinds do not.
    EXPECT_EQ(Ints(set.pntUsers[0]), std::vector<int>{0});
    // Point 4 starts the curve's square and has no user. Point 16 starts the fifth square, the
    // dimension, which is element 4.
    EXPECT_EQ(set.pntUsers[4].Count(), 0);
    EXPECT_EQ(Ints(set.pntUsers[16]), std::vector<int>{4});
}

TEST_F(ElemSetRead, PointUsersListEachFaceOnceInReadOrder) {
    VH p;
    for (int k = 0; k < 4; ++k)
        p.push_back(m.AddPnt(k, k % 2, 0));
    // A face walking its bridge twice lists its points twice.
    m.AddPol(HOST_ID_FACE, {p[0], p[1], p[2], p[1], p[3]});
    m.AddPol(HOST_ID_FACE, {p[1], p[2], p[3]});
    Read();
    // Face 0 has p[1] at corners 1 and 3 yet appears once in its users, while the corner count and
    // the id list below keep both.
    EXPECT_EQ(Ints(set.pntUsers[1]), (std::vector<int>{0, 1}));
    EXPECT_EQ(Ints(set.pntUsers[0]), std::vector<int>{0});
    EXPECT_EQ(set.ElemPntCount(0), 5);
    DynamicArray<st_GCoreVertex*> ids;
    EXPECT_EQ(set.CornerIds(0, ids), 5);
    EXPECT_EQ(ids[3], p[1]);
    // There is no element 2, so the count is zero.
    EXPECT_EQ(set.CornerIds(2, ids), 0);
}

// A host listing a point twice, ahead of and behind ids in ascending
// order: a corner on it takes its first read, in the ids' run and beside it.
VH g_scanOrder;

// Lists g_scanOrder as it stands, ignoring layers and selection. As a scan must, it stops at the
// first nonzero answer and passes it back.
int ScanListed(void*, LWFastPointScanFunc* f, void* data, int, int) {
    for (st_GCoreVertex* h : g_scanOrder)
        if (const int r = f(data, h))
            return r;
    return 0;
}

TEST_F(ElemSetRead, APointListedTwiceIsReadWhereFirstListed) {
    VH p;
    for (int k = 0; k < 6; ++k)
        p.push_back(m.AddPnt(k, 0, 0));
    // The handles are sorted so that p[0] to p[5] ascend by id, which the cases below rely on to
    // place points inside or outside an ascending run.
    std::sort(p.begin(), p.end(), std::less<const void*>());
    m.AddPol(HOST_ID_FACE, {p[1], p[2], p[4]});
    // A copy of the operation table: the scan is replaced for this test's reads while the state
    // and the other calls stay the mesh's own.
    st_MeshEditOp op = *m.Op();
    op.pointScan = &ScanListed;
    const std::vector<std::pair<VH, std::vector<int>>> cases = {
        // in the run, and again after it
        {{p[0], p[1], p[2], p[3], p[4], p[5], p[2]}, {1, 2, 4}},
        // before the run, and in it
        {{p[4], p[0], p[1], p[2], p[3], p[4], p[5]}, {2, 3, 0}},
        // out of order throughout
        {{p[5], p[2], p[4], p[1], p[2], p[0], p[4]}, {3, 1, 2}},
    };
    for (const auto& [order, corners] : cases) {
        g_scanOrder = order;
        set.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, &op);
        // Both listings of a repeated point are kept, so seven points are read from six. In the
        // second case p[4] is listed at 0 and 5, and the face's corner takes 0.
        ASSERT_EQ(set.PntCount(), int(order.size()));
        ASSERT_EQ(set.ElemCount(), 1);
        EXPECT_EQ(Ints(set.elements[0]), corners);
    }
}

// Walks through what counts as a change: moving a read point or adding a new one does not, while
// removing a polygon or point that was read does. An empty set counts as dirty, and a new read
// clears the state.
TEST_F(ElemSetRead, DirtyOnlyWhenAReadItemVanished) {
    Read();
    EXPECT_TRUE(set.CheckDirty());  // nothing read
    st_GCorePolygon* a = Square(0);
    Square(3);
    Read();
    EXPECT_FALSE(set.CheckDirty());
    const double to[3] = {9, 9, 9};
    m.Op()->pntMove(m.Op()->state, m.PolOf(a)->pnts[0], to);
    m.AddPnt(1, 2, 3);
    EXPECT_FALSE(set.CheckDirty());
    m.Op()->remPoly(m.Op()->state, a);
    EXPECT_TRUE(set.CheckDirty());
    Read();
    EXPECT_FALSE(set.CheckDirty());
    m.Op()->remPoint(m.Op()->state, set.readPnts[2]);
    EXPECT_TRUE(set.CheckDirty());
}

// Names match by exact case, and an unknown or absent one gives -1. Squares pile up over the
// passes, so the last element is the one just tagged.
TEST_F(ElemSetRead, SketchColourIsAnExactName) {
    const std::pair<const char*, int> cases[] = {
        {"Blue", 7}, {"blue", -1}, {"White", 12}, {"", -1}, {nullptr, -1}};
    for (const auto& [text, want] : cases) {
        st_GCorePolygon* a = Square(0);
        m.SetTag(a, HOST_ID_COLR, text);
        Read();
        EXPECT_EQ(set.SketchColor(set.ElemCount() - 1), want) << (text ? text : "none");
    }
    // An element index out of range also gives -1.
    EXPECT_EQ(set.SketchColor(99), -1);
}

// The colour is the one the read saw, asked once per polygon: a later tag
// shows after the next read, and a curve keeps its colour too.
TEST_F(ElemSetRead, SketchColourIsTheOneRead) {
    st_GCorePolygon* a = Square(0);
    m.SetTag(a, HOST_ID_COLR, "Red");
    m.SetTag(Square(5, 1, HOST_ID_CURV), HOST_ID_COLR, "Green");
    // Zeroed just before the read, so the two queries counted are one for each polygon, the curve
    // included.
    m.tagQueries = 0;
    Read();
    ASSERT_EQ(set.ElemCount(), 2);
    EXPECT_EQ(m.tagQueries, 2);
    const int fa = 0, fc = 1;
    EXPECT_EQ(set.SketchColor(fa), 9);
    EXPECT_EQ(set.SketchColor(fc), 8);
    // The set still answers 9 after this change because it kept the colour from the read; the mesh
    // is not asked again until the next Read.
    m.SetTag(a, HOST_ID_COLR, "Black");
    EXPECT_EQ(set.SketchColor(fa), 9);
    Read();
    EXPECT_EQ(set.SketchColor(fa), 0);
    set.ResetIn();
    EXPECT_EQ(set.SketchColor(0), -1);
}

// Selection, unlike the sketch colour, is not frozen at the read: setting it on element 1 shows at
// once without another Read. An index out of range answers false.
TEST_F(ElemSetRead, ElementSelectionAsksTheHost) {
    st_GCorePolygon* a = Square(0);
    Square(2);
    m.Select(a, true);
    Read();
    EXPECT_TRUE(set.IsElemSel(0));
    EXPECT_FALSE(set.IsElemSel(1));
    EXPECT_FALSE(set.IsElemSel(2));
    set.SetElemSelection(1, true);
    EXPECT_TRUE(set.IsElemSel(1));
}

// ---- curves

TEST_F(ElemSetRead, CurvePolygonReadsItsSegmentsOverSharedPoints) {
    // Seven points are made but the curve uses six, so the table count below shows that the table
    // holds the curve's points and not the whole set's.
    VH p;
    for (int k = 0; k < 7; ++k)
        p.push_back(m.AddPnt(k, k * k, 0));
    // The two segments name the same handle p[3] as end and start, which is what makes them share
    // one table point.
    TagSeg a{3, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 2, 1, 1}, {p[0], p[1], p[2], p[3]}};
    TagSeg b{2, {0, 0, 0, 1, 1, 1}, {}, {p[3], p[4], p[5]}};
    st_GCorePolygon* h = AddCur2(m, {a, b});
    m.SetTag(h, HOST_ID_COLR, "Red");
    Read();
    ASSERT_TRUE(set.IsNurbsCurve2(0));
    Points<double> table;
    // Records which set points are already in the table. Passing the same map and table to later
    // calls makes elements reuse a point instead of adding it again.
    DynamicArray<int> map = meshtest::UnreadPoints(set.PntCount());
    std::unique_ptr<Cur> c(set.AcquireNCur2(table, 0, map));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->sketchCol, 9);
    EXPECT_EQ(c->hostElem, 0);
    ASSERT_EQ(c->SegCount(), 2);
    EXPECT_EQ(table.Count(), 6);  // the shared point once
    EXPECT_EQ(c->SegAt(0)->Pnt(3), c->SegAt(1)->Pnt(0));
    const auto* s0 = static_cast<const NurbsSegment<double>*>(c->SegAt(0));
    EXPECT_EQ(s0->knot.p, 3);
    EXPECT_EQ(s0->cp[1].pw.w, 2);
    // Control points are stored multiplied by their weight, so the position is found by dividing
    // by w.
    EXPECT_EQ(s0->cp[1].pw.y, 2);  // y 1 times weight 2
    EXPECT_EQ(static_cast<const NurbsSegment<double>*>(c->SegAt(1))->knot.p, 2);
}

// One whole curve and three that must give null instead of a partial curve: one without knots, one
// whose count text claims five points where the polygon has four, and one with zero segments.
TEST_F(ElemSetRead, CurvePolygonWithoutATagOrShortOfPointsGivesNothing) {
    VH p;
    for (int k = 0; k < 4; ++k)
        p.push_back(m.AddPnt(k, 0, 0));
    TagSeg a{3, {0, 0, 0, 0, 1, 1, 1, 1}, {}, p};
    st_GCorePolygon* whole = AddCur2(m, {a});
    st_GCorePolygon* noKnots = AddCur2(m, {a});
    m.SetTag(noKnots, HOST_ID_NKNT, nullptr);
    st_GCorePolygon* shortOne = AddCur2(m, {a});
    m.SetTag(shortOne, HOST_ID_NURB, IntsText({1, 5}).c_str());
    st_GCorePolygon* zero = AddCur2(m, {a});
    m.SetTag(zero, HOST_ID_NURB, IntsText({0}).c_str());
    (void)whole;
    Read();
    Points<double> table;
    DynamicArray<int> map = meshtest::UnreadPoints(set.PntCount());
    std::unique_ptr<Cur> c(set.AcquireNCur2(table, 0, map));
    EXPECT_TRUE(c);
    for (int e = 1; e < 4; ++e)
        EXPECT_EQ(set.AcquireNCur2(table, e, map), nullptr) << e;
}

// A negative weight marks a joint and its size is the weight used. With 1 1 -1 1 1 the joint is
// point 2, giving segments over points 0 to 2 and 2 to 4. With 1 -2 -1 1 there are joints at
// points 1 and 2, hence three segments of two points. A zero weight is read as 0.0001.
TEST_F(ElemSetRead, OldWeightedCurveSplitsAtNegativeWeights) {
    struct Case {
        std::vector<float> w;
        std::vector<int> segPnts;  // points per segment
        std::vector<double> firstWeights;
    };
    const Case cases[] = {
        {{1, 1, -1, 1, 1}, {3, 3}, {1, 1, 1}},
        {{0, 2, 3}, {3}, {0.0001, 2, 3}},
        {{1, -2, -1, 1}, {2, 2, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        // A mesh per case keeps points and weights of one case out of the next. It is made current
        // in place of the fixture's mesh.
        FakeMeshEdit mesh;
        mesh.MakeCurrent();
        HostVMapID wm = mesh.AddVMap(HOST_ID_WGHT, "NURBS Weight", 1);
        VH p;
        for (size_t k = 0; k < c.w.size(); ++k) {
            p.push_back(mesh.AddPnt(double(k), 0, 0));
            mesh.SetPntVal(wm, p.back(), {c.w[k]});
        }
        mesh.AddPol(HOST_ID_QCUR, p);
        LwElements s;
        s.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, mesh.Op());
        ASSERT_TRUE(s.IsNurbsCurve(0));
        Points<double> table;
        DynamicArray<int> map = meshtest::UnreadPoints(s.PntCount());
        std::unique_ptr<Cur> cur(s.AcquireNCurlegacy(table, 0, map));
        ASSERT_TRUE(cur);
        ASSERT_EQ(cur->SegCount(), int(c.segPnts.size()));
        for (size_t j = 0; j < c.segPnts.size(); ++j)
            EXPECT_EQ(cur->SegAt(int(j))->Count(), c.segPnts[j]);
        // Consecutive segments share their joint.
        for (int j = 1; j < cur->SegCount(); ++j)
            EXPECT_EQ(cur->SegAt(j)->Pnt(0), cur->SegAt(j - 1)->Pnt(cur->SegAt(j - 1)->Count() - 1));
        const auto* s0 = static_cast<const NurbsSegment<double>*>(cur->SegAt(0));
        for (size_t k = 0; k < c.firstWeights.size(); ++k)
            EXPECT_NEAR(s0->cp[int(k)].pw.w, c.firstWeights[k], 1e-12);
        // Joints are shared and not doubled: five weights give five table points although the
        // segments list six.
        EXPECT_EQ(table.Count(), int(c.w.size()));
    }
    // The meshes of the loop are gone by now, so the fixture's own mesh is made current again.
    m.MakeCurrent();
}

// ---- surfaces

TEST_F(ElemSetRead, SurfacePolygonsCheckTheirPointCount) {
    // A 2 x 3 grid listed with v running fastest: point k lies at u = k / 3 and v = k % 3. The
    // second weight therefore belongs to net[0][1].
    TagGrid g;
    g.nu = 2;
    g.nv = 3;
    g.pu = 1;
    g.pv = 2;
    g.ku = {0, 0, 1, 1};
    g.kv = {0, 0, 0, 1, 1, 1};
    g.weights = {1, 2, 1, 1, 1, 1};
    for (int k = 0; k < 6; ++k)
        g.pnts.push_back(m.AddPnt(k / 3, k % 3, 0));
    AddGrid(m, g);
    // Element 1 has no point count to compare and is accepted. Element 2 states 5 against six
    // points and must give null.
    st_GCorePolygon* noCheck = AddGrid(m, g);
    m.SetTag(noCheck, HOST_ID_CHCK, nullptr);
    st_GCorePolygon* bad = AddGrid(m, g);
    m.SetTag(bad, HOST_ID_CHCK, IntsText({5}).c_str());
    Read();
    Points<double> table;
    DynamicArray<int> map = meshtest::UnreadPoints(set.PntCount());
    for (int e = 0; e < 2; ++e) {
        ASSERT_TRUE(set.IsNurbsSurface(e));
        std::unique_ptr<Surf> s(set.AcquireSurf(table, e, map));
        ASSERT_TRUE(s) << e;
        ASSERT_TRUE(s->IsNSurf());
        const NurbsSurface<double>& ns = *static_cast<NSurf&>(*s).surf;
        EXPECT_EQ(ns.CountU(), 2);
        EXPECT_EQ(ns.CountV(), 3);
        EXPECT_EQ(ns.knotV.p, 2);
        EXPECT_EQ(ns.net[0][1].pw.w, 2);
        EXPECT_EQ(s->elemIndex, e);
    }
    // The two accepted surfaces lie over the same six points, and the shared map keeps them from
    // being added twice.
    EXPECT_EQ(table.Count(), 6);
    EXPECT_EQ(set.AcquireSurf(table, 2, map), nullptr);
}

TEST_F(ElemSetRead, FlatSurfacePolygonReadsItsLoops) {
    VH p;
    const double xy[][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {2, 1}, {2, 2}};
    for (const auto& c : xy)
        p.push_back(m.AddPnt(c[0], c[1], 0));
    // A straight segment as a degree 1 curve: two points and the four knots 0 0 1 1.
    auto line = [&](int a, int b) { return TagSeg{1, {0, 0, 1, 1}, {}, {p[size_t(a)], p[size_t(b)]}}; };
    // The outline takes four lines and the hole three. Each loop's last line ends on its first
    // point, and the seven points appear once in the table although the lines name fourteen ends.
    AddFlat(m, {{line(0, 1), line(1, 2), line(2, 3), line(3, 0)}, {line(4, 5), line(5, 6), line(6, 4)}});
    Read();
    Points<double> table;
    DynamicArray<int> map = meshtest::UnreadPoints(set.PntCount());
    std::unique_ptr<Surf> s(set.AcquireSurf(table, 0, map));
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->IsFSurf());
    const FSurf& f = static_cast<FSurf&>(*s);
    ASSERT_EQ(f.loops.Count(), 2);
    EXPECT_EQ(f.loops[0]->SegCount(), 4);
    EXPECT_EQ(f.loops[1]->SegCount(), 3);
    EXPECT_TRUE(f.loops[0]->closed);
    EXPECT_EQ(table.Count(), 7);
}

// ---- shape instances

TEST_F(ElemSetRead, ShapeInstanceTagsAreReadBoundedAndPerInstance) {
    // The first four points are an origin and the ends of three axes: from (1, 1, 0) they reach 2
    // along x, 3 along y and 5 along z, the sizes checked below. The fifth is an extra point that
    // ends up in the instance's own list.
    auto inst = [&](std::vector<std::pair<uint32_t, const char*>> tags) {
        VH p = {m.AddPnt(1, 1, 0), m.AddPnt(3, 1, 0), m.AddPnt(1, 4, 0), m.AddPnt(1, 1, 5),
                m.AddPnt(2, 2, 2)};
        st_GCorePolygon* h = m.AddPol(HOST_ID_SHP3, p);
        for (auto& [id, text] : tags)
            m.SetTag(h, id, text);
    };
    inst({{HOST_ID_SLIB, "3"}, {HOST_ID_SCOR, "1 2 3 4"}, {HOST_ID_SDIR, "Doors"}, {HOST_ID_PART, "d1.lib"}});
    inst({{HOST_ID_SLIB, "4"}, {HOST_ID_SCOR, "5 6 7 8"}, {HOST_ID_SCOT, "-1 2.5"}});
    inst({{HOST_ID_SLIB, "-1"}, {HOST_ID_SDIR, "../../etc"}, {HOST_ID_PART, "/abs/file"}});
    // The temporary string lives until the end of this whole call, and the tags are set inside it,
    // so the pointer is still good when used.
    inst({{HOST_ID_SCOT, "9 0.5"}, {HOST_ID_SDIR, std::string(300, 'a').c_str()}});
    inst({{HOST_ID_SLIB, "-23"}, {HOST_ID_SCOR, "1 2"}, {HOST_ID_PART, "a\tb"}});
    Read();
    // All five are made before the first check, so values shared between instances would show up
    // as the last one's.
    std::unique_ptr<ShpInst> a(set.acquireShpInst(0));
    std::unique_ptr<ShpInst> b(set.acquireShpInst(1));
    std::unique_ptr<ShpInst> c(set.acquireShpInst(2));
    std::unique_ptr<ShpInst> d(set.acquireShpInst(3));
    std::unique_ptr<ShpInst> e(set.acquireShpInst(4));
    ASSERT_TRUE(a && b && c && d && e);
    // Each instance keeps its own angles after later reads.
    EXPECT_EQ(a->cornAngles[0], 1);
    EXPECT_EQ(a->cornAngles[3], 4);
    EXPECT_EQ(b->cornAngles[0], 5);
    EXPECT_EQ(a->kind, 3);
    EXPECT_STREQ(a->folder.GetString(), "Doors");
    EXPECT_STREQ(a->part.GetString(), "d1.lib");
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(a->coll, 0);
    EXPECT_EQ(b->coll, 3);
    EXPECT_EQ(b->collScale, 2.5);
    // A stored -1 comes back as kind 10, and so does -23 below; an instance with no such tag gets
    // kLibTypeNone instead.
    EXPECT_EQ(c->kind, 10);
    // Folder and part texts that climb out of a folder, start at the root, run to 300 characters
    // or hold a tab come back empty, while plain names are kept.
    EXPECT_STREQ(c->folder.GetString(), "");
    EXPECT_STREQ(c->part.GetString(), "");
    EXPECT_EQ(d->kind, LwElements::kLibTypeNone);
    // The stored 9 comes back as 1 and the -1 of the second instance as 3, so the value is brought
    // into range and not dropped.
    EXPECT_EQ(d->coll, 1);
    EXPECT_STREQ(d->folder.GetString(), "");
    EXPECT_EQ(e->kind, 10);
    // Two numbers where four are expected leave the first angle at zero.
    EXPECT_EQ(e->cornAngles[0], 0);
    EXPECT_STREQ(e->part.GetString(), "");
    // The frame from the first four corners.
    EXPECT_EQ(a->cs.O.x, 1);
    EXPECT_EQ(a->size.x, 2);
    EXPECT_EQ(a->size.y, 3);
    EXPECT_EQ(a->size.z, 5);
    EXPECT_EQ(a->cs.K.z, 1);
    ASSERT_EQ(a->points.Count(), 1);
    EXPECT_EQ(a->points[0].x, 2);
    EXPECT_EQ(set.acquireShpInst(9), nullptr);
}

// ---- attributes

TEST_F(ElemSetRead, UvMapsFromPointAndPolygonValues) {
    st_GCorePolygon* a = Square(0);
    st_GCorePolygon* b = Square(2);
    HostVMapID uv = m.AddVMap(HOST_ID_TXUV, "UV", 2);
    // A map with no values at all; the count of one below shows that it is left out.
    m.AddVMap(HOST_ID_TXUV, "Empty", 2);
    const VH pa = m.PolOf(a)->pnts;
    for (int k = 0; k < 4; ++k)
        m.SetPntVal(uv, pa[size_t(k)], {float(k), 0.5f});
    // Corner 2 now has both a point value of 2 and a value on this polygon of 9, and the polygon's
    // must win.
    m.SetPolVal(uv, pa[2], a, {9, 9});
    (void)b;
    Read();
    Polys polys(set, true, false, false);
    ASSERT_EQ(polys.pols.Count(), 2);
    set.ReadUv(polys);
    ASSERT_EQ(polys.uvMaps.Count(), 1);
    const Polys::Map& map = *polys.uvMaps[0];
    EXPECT_STREQ(map.Name(), "UV");
    ASSERT_EQ(map.pols.Count(), 2);
    const DynamicArray<int>& l0 = *map.pols[0];
    ASSERT_EQ(l0.Count(), 4);
    EXPECT_EQ(map.uvs[l0[0]].x, 0);
    EXPECT_EQ(map.uvs[l0[1]].x, 1);
    EXPECT_EQ(map.uvs[l0[2]].x, 9);  // the polygon's own value
    EXPECT_EQ(map.uvs[l0[3]].y, 0.5);
    // The second square has no values in this map, so each corner gets -1, yet it keeps its row
    // and the rows still line up with the polygons.
    EXPECT_EQ(Ints(*map.pols[1]), (std::vector<int>{-1, -1, -1, -1}));
}

// Numbers are given at a surface name's first use and reused after: Brick 0, Wood 1, Brick 0
// again, Plain 2.
TEST_F(ElemSetRead, MaterialsFollowTheSurfacesInFirstUse) {
    VH p = {m.AddPnt(0, 0, 0), m.AddPnt(1, 0, 0), m.AddPnt(0, 1, 0)};
    m.AddPol(HOST_ID_FACE, p, "Brick");
    m.AddPol(HOST_ID_FACE, p, "Wood");
    m.AddPol(HOST_ID_FACE, p, "Brick");
    m.AddPol(HOST_ID_FACE, p, "Plain");
    Read();
    DynamicArray<int> mat, second;
    set.ReadMat(mat, second);
    EXPECT_EQ(Ints(mat), (std::vector<int>{0, 1, 0, 2}));
    EXPECT_EQ(Ints(second), (std::vector<int>{-1, -1, -1, -1}));
    ASSERT_EQ(set.materials.Count(), 3);
    EXPECT_STREQ(set.materials[1]->Str().GetString(), "Wood");
    EXPECT_EQ(set.materials[1]->m_color.x, 0);    // no such surface: black
    EXPECT_EQ(set.materials[2]->m_color.y, 0.7);  // a surface without a colour: grey
    EXPECT_EQ(set.materials[0]->m_color.x, 0.8);
    EXPECT_EQ(g_surfObject, "Object");

    // The host's colour wins over a given one; written back, the material's.
    EXPECT_EQ(set.AddMatRGBunique("Brick", V3(0, 0, 1), 4), 0);
    EXPECT_EQ(set.materials[0]->m_color.z, 0.1);
    EXPECT_EQ(set.AddMatRGBunique("Stone", V3(0, 0, 1), 4), 3);
    EXPECT_EQ(set.materials[3]->m_color.z, 1);
    set.materials[0]->m_color = V3(0.5, 0.25, 0.125);
    set.WriteMat();
    EXPECT_EQ(g_brick[1], 0.25);
    // g_brick outlives the test, so its colour is put back for tests that run later.
    g_brick[0] = 0.8;
    g_brick[1] = 0.2;
    g_brick[2] = 0.1;
}

// The assignment query needs a dimension that both lies on points of the given polygons and
// carries the tag. The total adds the lengths of the selected dimensions: 5 from (0, 0) to (3, 4),
// and the root of 243 from the origin to (9, 9, 9).
TEST_F(ElemSetRead, DimensionsOnPolygonsAndTheirTotal) {
    VH p = {m.AddPnt(0, 0, 0), m.AddPnt(3, 0, 0), m.AddPnt(3, 4, 0), m.AddPnt(0, 4, 0), m.AddPnt(9, 9, 9)};
    m.AddPol(HOST_ID_FACE, {p[0], p[1], p[2], p[3]});
    st_GCorePolygon* d1 = m.AddPol(HOST_ID_QDIM, {p[0], p[2]});
    st_GCorePolygon* d2 = m.AddPol(HOST_ID_QDIM, {p[0], p[4]});
    const uint32_t kArea = HOST_ID4('A', 'R', 'E', 'A');
    m.SetTag(d2, kArea, "x");
    m.Select(d1, true);
    m.Select(d2, true);
    Read();
    DynamicArray<int> pols;
    // With no polygons given the answer is false.
    EXPECT_FALSE(set.isDimensionAssignedOnPolygons(pols, m.Op(), kArea));
    pols.Add(0, 1);
    // d2 leaves the face's points; d1 has no such tag.
    EXPECT_FALSE(set.isDimensionAssignedOnPolygons(pols, m.Op(), kArea));
    // No read follows, so the answer below turns true from the host's tags as they stand now.
    m.SetTag(d1, kArea, "y");
    EXPECT_TRUE(set.isDimensionAssignedOnPolygons(pols, m.Op(), kArea));
    EXPECT_NEAR(set.CalculateTotalDistance(), 5 + std::sqrt(81 + 81 + 81), 1e-12);
    // Deselecting on the host is enough to take the dimension out of the total, again without a
    // read.
    m.Select(d2, false);
    EXPECT_NEAR(set.CalculateTotalDistance(), 5, 1e-12);
}

TEST_F(ElemSetRead, HostSplineCurvesAreSampledBetweenTheirPoints) {
    VH p;
    const double xy[][2] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    for (const auto& c : xy)
        p.push_back(m.AddPnt(c[0], c[1], 0));
    m.AddPol(HOST_ID_CURV, p);
    m.AddPol(HOST_ID_CURV, {p[0], p[3]});
    Read();
    VectorArray<V3, double> out;
    // Three steps for each of the three spans plus the final point make 10 samples, and the curve
    // passes through its own point k at sample 3k.
    set.CalculateLWCurvePoints(out, 0, 3);
    ASSERT_EQ(out.Count(), 10);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(out[3 * k].x, xy[k][0]);
        EXPECT_EQ(out[3 * k].y, xy[k][1]);
    }
    out.ReAlloc(0);
    set.CalculateLWCurvePoints(out, 1, 3);
    // A curve of two points is a straight line, so its two ends are enough whatever the step
    // count.
    EXPECT_EQ(out.Count(), 2);

    const V3 a(0, 0, 0), b(1, 0, 0), c(2, 1, 0), d(3, 1, 0);
    // The curve piece runs between the middle two points: parameter 0 gives b and parameter 1
    // gives c, while a and d only shape it.
    const V3 s = LwElements::CalculateLWCurvePnt(a, b, c, d, 0);
    const V3 e = LwElements::CalculateLWCurvePnt(a, b, c, d, 1);
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(e.y, 1);
    // Coincident neighbours: a finite point on the chord's line.
    const V3 z = LwElements::CalculateLWCurvePnt(b, b, b, b, 0.5);
    EXPECT_TRUE(std::isfinite(z.x) && std::isfinite(z.y));
    EXPECT_EQ(z.x, 1);
    const V3 h = LwElements::CalculateLWCurvePnt(b, b, c, c, 0.5);
    EXPECT_TRUE(std::isfinite(h.x));
}

}  // namespace LwElementsReadTest
