// The headless host's mesh behind the mesh-edit operation: an edit's changes
// land at done and vanish on error, handles stay put and are never reused,
// stale or bad calls are refused; layers, selection, tags, surfaces and
// vertex maps as the plug-in reads them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "headless_host/Mesh.h"

namespace HostMeshTest {

using headless::HostMesh;
using headless::IdOf;
using headless::ItemId;

namespace {

std::string Dump(const HostMesh& m) {
    std::ostringstream s;
    m.Dump(s);
    return s.str();
}

// A square on layer 1 (surface "Red", tag "TEST" "sq") and a triangle on
// layer 2.
struct MeshFixture : ::testing::Test {
    HostMesh mesh;
    std::vector<st_GCoreVertex*> pts;
    st_GCorePolygon* square = nullptr;
    st_GCorePolygon* tri = nullptr;
    st_MeshEditOp op{};

    void SetUp() override {
        const double p[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}};
        for (int i = 0; i < 4; ++i)
            pts.push_back(headless::PointHandle(mesh.AddPoint(p[i], 1)));
        square = headless::PolyHandle(mesh.AddPoly(HOST_ID_FACE, nullptr, "Red", pts, 1));
        mesh.EditPoly(IdOf(square))->tags[HOST_ID4('T', 'E', 'S', 'T')] = "sq";
        mesh.EditPoly(IdOf(square))->tags[HOST_ID_NURB] = "n";
        pts.push_back(headless::PointHandle(mesh.AddPoint(p[4], 2)));
        tri = headless::PolyHandle(mesh.AddPoly(HOST_ID_CUR2, nullptr, nullptr, {pts[0], pts[1], pts[4]}, 2));
    }
    void Begin() {
        op = st_MeshEditOp{};
        HostMesh::EditState* st = mesh.BeginEdit();
        ASSERT_NE(st, nullptr);
        headless::FillMeshEditOp(op, st, mesh.CurrentLayer());
    }
    void Done(int error) { mesh.EndEdit(error == 0); }
};

int Collect(void* data, st_GCorePolygon* pol) {
    static_cast<std::vector<st_GCorePolygon*>*>(data)->push_back(pol);
    return 0;
}
int CollectPoint(void* data, st_GCoreVertex* pnt) {
    static_cast<std::vector<st_GCoreVertex*>*>(data)->push_back(pnt);
    return 0;
}
int StopAtFirst(void*, st_GCoreVertex*) {
    return 7;
}

}  // namespace

TEST_F(MeshFixture, ChangesLandAtDoneAndNotOnError) {
    const std::string before = Dump(mesh);
    for (int error : {1, 0}) {
        Begin();
        void* st = op.state;
        const double q[3] = {2, 2, 2}, moved[3] = {9, 0, 0};
        st_GCoreVertex* np = op.addPoint(st, q);
        ASSERT_NE(np, nullptr);
        st_GCoreVertex* corners[3] = {pts[0], pts[1], np};
        st_GCorePolygon* made = op.addPoly(st, HOST_ID_FACE, nullptr, "Blue", 3, corners);
        ASSERT_NE(made, nullptr);
        // The edit reads what it just made and changed.
        EXPECT_EQ(op.polyTagSet(st, made, HOST_ID_COLR, "Green"), 0);
        EXPECT_STREQ(op.polyTag(st, made, HOST_ID_COLR), "Green");
        EXPECT_EQ(op.pntMove(st, pts[2], moved), 0);
        HostPointInfo pi{};
        ASSERT_EQ(op.pointInfo(st, pts[2], &pi), 1);
        EXPECT_EQ(pi.pos[0], 9);
        EXPECT_EQ(op.remPoly(st, tri), 0);
        EXPECT_EQ(op.polyCount(st, HOST_LAYER_ALL, HOST_COUNT_ALL), 2);
        Done(error);
        if (error) {
            EXPECT_EQ(Dump(mesh), before);
            EXPECT_EQ(mesh.FindPoint(IdOf(np)), nullptr);
            continue;
        }
        EXPECT_NE(Dump(mesh), before);
        EXPECT_EQ(mesh.FindPoly(IdOf(tri)), nullptr);
        EXPECT_EQ(mesh.FindPoint(IdOf(pts[2]))->pos[0], 9);
        EXPECT_EQ(mesh.FindPoly(IdOf(made))->tags.at(HOST_ID_COLR), "Green");
        // Items that stayed keep their handles.
        EXPECT_EQ(mesh.FindPoly(IdOf(square))->points[0], pts[0]);
    }
}

TEST_F(MeshFixture, HandlesAreNeverReusedAndStaleStatesAreRefused) {
    Begin();
    void* dropped = op.state;
    const double q[3] = {1, 2, 3};
    st_GCoreVertex* gone = op.addPoint(dropped, q);
    Done(1);
    // A state after its done refuses everything.
    HostPointInfo pi{};
    EXPECT_EQ(op.pointInfo(dropped, pts[0], &pi), 0);
    EXPECT_EQ(op.addPoint(dropped, q), nullptr);
    EXPECT_EQ(op.pointCount(dropped, HOST_LAYER_ALL, HOST_COUNT_ALL), 0);
    Begin();
    EXPECT_NE(op.state, dropped);
    st_GCoreVertex* next = op.addPoint(op.state, q);
    EXPECT_NE(next, gone);
    EXPECT_EQ(op.pointInfo(op.state, gone, &pi), 0);
    // One edit at a time.
    EXPECT_EQ(mesh.BeginEdit(), nullptr);
    Done(0);
    EXPECT_NE(mesh.FindPoint(IdOf(next)), nullptr);
}

TEST_F(MeshFixture, RemovedPointsGoOnlyWhenUnused) {
    Begin();
    void* st = op.state;
    // Points first, then the polygons, as a model's removal does.
    for (st_GCoreVertex* p : pts)
        EXPECT_EQ(op.remPoint(st, p), 0);
    // Still readable until done.
    HostPointInfo pi{};
    EXPECT_EQ(op.pointInfo(st, pts[0], &pi), 1);
    EXPECT_EQ(op.remPoly(st, tri), 0);
    Done(0);
    // The square still uses points 0 to 3; point 4 was the triangle's only.
    EXPECT_NE(mesh.FindPoint(IdOf(pts[0])), nullptr);
    EXPECT_NE(mesh.FindPoint(IdOf(pts[3])), nullptr);
    EXPECT_EQ(mesh.FindPoint(IdOf(pts[4])), nullptr);
    EXPECT_FALSE(mesh.FindPoint(IdOf(pts[0]))->removeAtDone);
}

TEST_F(MeshFixture, RemovedPolygonLendsItselfAsTemplate) {
    Begin();
    void* st = op.state;
    EXPECT_EQ(op.remPoly(st, square), 0);
    HostPolyInfo info{};
    EXPECT_EQ(op.polyInfo(st, square, &info), 0);
    EXPECT_EQ(op.polyTag(st, square, HOST_ID4('T', 'E', 'S', 'T')), nullptr);
    std::vector<st_GCorePolygon*> scanned;
    op.polyScan(st, Collect, &scanned, HOST_LAYER_ALL, 0);
    EXPECT_EQ(scanned, std::vector<st_GCorePolygon*>{tri});
    st_GCorePolygon* made = op.addPoly(st, HOST_ID_QSUR, square, nullptr, 4, pts.data());
    ASSERT_EQ(op.polyInfo(st, made, &info), 1);
    // Surface and tags come from the template, the NURBS storage tags do not.
    EXPECT_STREQ(info.surface, "Red");
    EXPECT_STREQ(op.polyTag(st, made, HOST_ID4('T', 'E', 'S', 'T')), "sq");
    EXPECT_EQ(op.polyTag(st, made, HOST_ID_NURB), nullptr);
    // No surface and no template: the current surface.
    st_GCorePolygon* plain = op.addPoly(st, HOST_ID_FACE, nullptr, nullptr, 3, pts.data());
    ASSERT_EQ(op.polyInfo(st, plain, &info), 1);
    EXPECT_STREQ(info.surface, HostMesh::kDefaultSurface);
    // One text per surface name.
    HostPolyInfo other{};
    ASSERT_EQ(op.polyInfo(st, tri, &other), 1);
    EXPECT_EQ(other.surface, info.surface);
    Done(0);
}

TEST_F(MeshFixture, CountsAndScansByLayerAndSelection) {
    ASSERT_TRUE(mesh.SetLayers({1}, {2}));
    mesh.EditPoly(IdOf(square))->selected = true;
    Begin();
    void* st = op.state;
    struct Case {
        int layers;
        int mode;
        int points;
        int polys;
    };
    const Case cases[] = {
        {HOST_LAYER_PRIMARY, HOST_COUNT_ALL, 4, 1},    {HOST_LAYER_FG, HOST_COUNT_ALL, 4, 1},
        {HOST_LAYER_BG, HOST_COUNT_ALL, 1, 1},         {HOST_LAYER_FG_BG, HOST_COUNT_ALL, 5, 2},
        {HOST_LAYER_ALL, HOST_COUNT_ALL, 5, 2},        {HOST_LAYER_ALL, HOST_COUNT_SELECTED, 0, 1},
        {HOST_LAYER_ALL, HOST_COUNT_UNSELECTED, 5, 1}, {99, HOST_COUNT_ALL, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(op.pointCount(st, c.layers, c.mode), c.points) << c.layers << " " << c.mode;
        EXPECT_EQ(op.polyCount(st, c.layers, c.mode), c.polys) << c.layers << " " << c.mode;
    }
    std::vector<st_GCorePolygon*> sel;
    op.polyScan(st, Collect, &sel, HOST_LAYER_ALL, 1);
    EXPECT_EQ(sel, std::vector<st_GCorePolygon*>{square});
    EXPECT_EQ(op.polySelected(st, square), 1);
    EXPECT_EQ(op.polySelected(st, tri), 0);
    std::vector<st_GCoreVertex*> bg;
    op.pointScan(st, CollectPoint, &bg, HOST_LAYER_BG, 0);
    EXPECT_EQ(bg, std::vector<st_GCoreVertex*>{pts[4]});
    // A non-zero callback result ends the scan and is returned.
    EXPECT_EQ(op.pointScan(st, StopAtFirst, nullptr, HOST_LAYER_ALL, 0), 7);
    Done(0);
    EXPECT_EQ(mesh.LayerList(HOST_LAYER_FG_BG), "1 2");
    EXPECT_EQ(mesh.LayerList(HOST_LAYER_BG), "2");
    EXPECT_FALSE(mesh.SetLayers({1}, {1}));
    EXPECT_FALSE(mesh.SetLayer(0));
    EXPECT_FALSE(mesh.SetLayer(HostMesh::kMaxLayer + 1));
}

TEST_F(MeshFixture, VertexMapsBySelection) {
    Begin();
    void* st = op.state;
    // Selecting a map that does not exist yet: the first value makes it.
    EXPECT_EQ(op.pointVSelect(st, nullptr, HOST_ID_TXUV, "uv"), nullptr);
    const float uv[2] = {0.5f, 0.25f};
    EXPECT_EQ(op.pntVMap(st, pts[0], 2, uv), 0);
    HostVMapID map = op.pointVSelect(st, nullptr, HOST_ID_TXUV, "uv");
    ASSERT_NE(map, nullptr);
    const float uvw[3] = {0.5f, 0.25f, 1};
    EXPECT_EQ(op.pntVMap(st, pts[1], 3, uvw), 1);  // not the map's dimension
    EXPECT_EQ(op.pntVPMap(st, pts[1], square, 2, uv), 0);
    EXPECT_EQ(op.pntVPMap(st, pts[4], square, 2, uv), 1);  // not a corner
    float back[HOST_VMAP_MAX_DIM] = {};
    EXPECT_EQ(op.pointVGet(st, pts[0], back), 1);
    EXPECT_EQ(back[1], 0.25f);
    EXPECT_EQ(op.pointVGet(st, pts[1], back), 0);
    // The per-polygon read gives only per-polygon values.
    EXPECT_EQ(op.pointVPGet(st, pts[0], square, back), 0);
    EXPECT_EQ(op.pointVPGet(st, pts[1], square, back), 1);
    // By handle, after another selection.
    op.pointVSelect(st, nullptr, HOST_ID_WGHT, "none");
    EXPECT_EQ(op.pointVGet(st, pts[0], back), 0);
    EXPECT_EQ(op.pointVSelect(st, map, 0, nullptr), map);
    EXPECT_EQ(op.pointVGet(st, pts[0], back), 1);
    // A null value removes it.
    EXPECT_EQ(op.pntVMap(st, pts[0], 2, nullptr), 0);
    EXPECT_EQ(op.pointVGet(st, pts[0], back), 0);
    EXPECT_EQ(op.pntVMap(st, pts[0], 2, uv), 0);
    Done(0);
    const HostSceneObjects* so = headless::SceneObjectsFuncs(&mesh);
    EXPECT_EQ(so->numVMaps(0), 1);
    EXPECT_EQ(so->numVMaps(HOST_ID_TXUV), 1);
    EXPECT_EQ(so->numVMaps(HOST_ID_WGHT), 0);
    EXPECT_STREQ(so->vmapName(HOST_ID_TXUV, 0), "uv");
    EXPECT_EQ(so->vmapDim(0, 0), 2);
    EXPECT_EQ(so->vmapType(0, 0), HOST_ID_TXUV);
    EXPECT_EQ(so->vmapName(HOST_ID_TXUV, 1), nullptr);
    EXPECT_EQ(so->vmapName(HOST_ID_TXUV, -1), nullptr);
    const HostStateQuery* q = headless::StateQueryFuncs(&mesh);
    EXPECT_EQ(q->object(), nullptr);
    mesh.SetObjectName("Box");
    EXPECT_STREQ(q->object(), "Box");
    EXPECT_STREQ(q->surface(), HostMesh::kDefaultSurface);
    EXPECT_STREQ(q->layerList(HOST_LAYER_ALL), "1 2");
    EXPECT_EQ(q->vmap(HOST_VMAP_KIND_TEXTURE), nullptr);
    headless::StateQueryFuncs(nullptr);
    EXPECT_EQ(q->object(), nullptr);
}

TEST_F(MeshFixture, BadCallsAreRefused) {
    Begin();
    void* st = op.state;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double bad[3] = {0, nan, 0}, inf[3] = {std::numeric_limits<double>::infinity(), 0, 0};
    st_GCoreVertex* unknown = headless::PointHandle(999999);
    st_GCoreVertex* withUnknown[3] = {pts[0], pts[1], unknown};
    EXPECT_EQ(op.addPoint(st, bad), nullptr);
    EXPECT_EQ(op.addPoint(st, inf), nullptr);
    EXPECT_EQ(op.addPoint(st, nullptr), nullptr);
    EXPECT_EQ(op.pntMove(st, pts[0], bad), 1);
    EXPECT_EQ(op.pntMove(st, unknown, inf), 1);
    EXPECT_EQ(op.addPoly(st, HOST_ID_FACE, nullptr, nullptr, 0, pts.data()), nullptr);
    EXPECT_EQ(op.addPoly(st, HOST_ID_FACE, nullptr, nullptr, -3, pts.data()), nullptr);
    EXPECT_EQ(op.addPoly(st, HOST_ID_FACE, nullptr, nullptr, HostMesh::kMaxPolyPoints + 1, pts.data()),
              nullptr);
    EXPECT_EQ(op.addPoly(st, HOST_ID_FACE, nullptr, nullptr, 3, nullptr), nullptr);
    EXPECT_EQ(op.addPoly(st, HOST_ID_FACE, nullptr, nullptr, 3, withUnknown), nullptr);
    EXPECT_EQ(op.addCurve(st, nullptr, 3, withUnknown, 0), nullptr);
    EXPECT_EQ(op.remPoint(st, unknown), 1);
    EXPECT_EQ(op.remPoly(st, headless::PolyHandle(IdOf(unknown))), 1);
    EXPECT_EQ(op.polyTagSet(st, square, 0, "x"), 1);
    EXPECT_EQ(op.polySurf(st, square, nullptr), 1);
    const float f[4] = {1, 2, 3, 4};
    const float fnan[2] = {1, std::numeric_limits<float>::quiet_NaN()};
    op.pointVSelect(st, nullptr, HOST_ID_TXUV, "uv");
    EXPECT_EQ(op.pntVMap(st, pts[0], 0, f), 1);
    EXPECT_EQ(op.pntVMap(st, pts[0], HOST_VMAP_MAX_DIM + 1, f), 1);
    EXPECT_EQ(op.pntVMap(st, pts[0], 2, fnan), 1);
    EXPECT_EQ(op.pntVMap(st, unknown, 2, f), 1);
    HostPolyInfo info{};
    EXPECT_EQ(op.polyInfo(st, square, nullptr), 0);
    EXPECT_EQ(op.polyInfo(nullptr, square, &info), 0);
    // A curve is a "CURV" polygon.
    st_GCorePolygon* curve = op.addCurve(st, nullptr, 2, pts.data(), 0);
    ASSERT_EQ(op.polyInfo(st, curve, &info), 1);
    EXPECT_EQ(info.type, HOST_ID_CURV);
    Done(0);
}

TEST(HostMeshText, IdsAndEscapes) {
    EXPECT_EQ(HOST_ID_FACE, 0x46414345u);
    EXPECT_EQ(headless::IdText(HOST_ID_QSUR), "QSUR");
    EXPECT_EQ(headless::IdText(HOST_ID_QN), "QN\\x00\\x00");
    EXPECT_EQ(headless::EscapedText(std::string("a\"\\\x7F\x01z")), "a\\x22\\x5C\\x7F\\x01z");
}

}  // namespace HostMeshTest
