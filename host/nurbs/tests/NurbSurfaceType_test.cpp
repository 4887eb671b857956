// The "QSUR" polygon type: meshes from grid and flat surface polygons, the
// "CHCK" rules, polygons given no mesh, the cache and its mesh test, the
// host's mesh information and the option files loaded by the first display.

#include "host/nurbs/NurbSurfaceType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/adapters/tests/SettingsRoot.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwChunkString.h"
#include "host/mesh/LwPol.h"
#include "servers/table/Startup.h"
#include "host/mesh/tests/FakeTypeAccess.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"

namespace NurbSurfaceTypeTest {

using namespace fake_type_access;

namespace {

// A gently curved 4 x 3 grid, cubic in u and quadratic in v.
st_GCorePolygon* AddSheet(FakeTypeAccess& host, bool check = true) {
    // The points are pushed with v running fastest, so grid point (u, v) is number 3 * u + v, and
    // (2, 1) is number 7. The twelve points are exactly what the 4 x 3 counts below ask for.
    std::vector<Vec3<double>> pts;
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 3; ++v)
            pts.push_back(Vec3<double>(u, v, 0.1 * u * v));
    // A knot vector holds points + degree + 1 values: 4 + 3 + 1 = 8 in u and 3 + 2 + 1 = 6 in v.
    // Tests that replace the knots keep these lengths unless the length is the point of the test.
    return host.AddGrid(4, 3, pts, 3, 2, ClampedKnots(4, 3), ClampedKnots(3, 2), {}, check);
}

// A degree 1 segment from a to b. The weights are left unset, so a test can add its own before the
// polygon is made.
SegDesc Line(const Vec3<double>& a, const Vec3<double>& b) {
    SegDesc s;
    s.pnts = {a, b};
    s.degree = 1;
    return s;
}

// A 4 x 4 square of line segments, a 1 x 1 hole.
std::vector<std::vector<SegDesc>> SquareWithHole() {
    // Each segment starts where the one before ends, and the last returns to the first corner,
    // which closes the loop. The outline has to come first: the zero weight test changes loops[0]
    // and means the outline.
    std::vector<SegDesc> outline = {Line({0, 0, 0}, {4, 0, 0}), Line({4, 0, 0}, {4, 4, 0}),
                                    Line({4, 4, 0}, {0, 4, 0}), Line({0, 4, 0}, {0, 0, 0})};
    std::vector<SegDesc> hole = {Line({1, 1, 0}, {2, 1, 0}), Line({2, 1, 0}, {2, 2, 0}),
                                 Line({2, 2, 0}, {1, 2, 0}), Line({1, 2, 0}, {1, 1, 0})};
    return {outline, hole};
}

// Returns the face count the host would be told. The call also builds and caches the mesh when
// there is none, so the cache tests use it to bring a polygon's entry up to date.
int Faces(st_NurbSurfaceInstance& inst, FakeTypeAccess& host, st_GCorePolygon* pol) {
    HostPolyMeshInfo info;
    NurbSurface_GenMesh(&inst, pol, &info, host.Access());
    return info.polyCount;
}

}  // namespace

TEST(NurbSurfaceTypeMesh, GridGivesQuadsWithNormalsAndWeights) {
    FakeTypeAccess host;
    st_GCorePolygon* pol = AddSheet(host);
    st_NurbSurfaceInstance inst;
    HostPolyMeshInfo info;
    NurbSurface_GenMesh(&inst, pol, &info, host.Access());
    // Asked for after GenMesh, this gives the mesh already in the cache. The pointer comparisons
    // below rely on that: the host information points into the cached arrays and holds no copies.
    const NurbsFreeze<float>& tess = inst.GetMesh(host.Access(), pol);
    EXPECT_EQ(info.pntsPerPoly, 4);
    EXPECT_EQ(info.pntCount, tess.points.Count());
    EXPECT_EQ(info.polyCount, tess.FaceCount());
    EXPECT_EQ(info.polyCount, tess.cellsU * tess.cellsV);
    EXPECT_GT(info.polyCount, 0);
    // Each mesh point is tied to four polygon points, so the weight arrays hold 4 * pntCount
    // entries. The loop below checks that each index names one of the sheet's twelve points, 0 to
    // 11.
    EXPECT_EQ(info.weightsPerPnt, 4);
    EXPECT_EQ(info.polyPnts, tess.faceIdx.Data());
    EXPECT_EQ(info.positions, &tess.points[0].x);
    EXPECT_EQ(info.normals, &tess.normals[0].x);
    EXPECT_EQ(info.weightPnts, tess.weightIdx.Data());
    EXPECT_EQ(info.weights, tess.weights.Data());
    for (int i = 0; i < 4 * info.pntCount; ++i) {
        EXPECT_GE(info.weightPnts[i], 0);
        EXPECT_LT(info.weightPnts[i], 12);
    }
    // The boundary drawn as four polylines.
    WireRecorder rec;
    NurbSurface_Display(&inst, pol, rec.Draw(), host.Access());
    EXPECT_EQ(rec.lines.size(), 4u);
}

TEST(NurbSurfaceTypeMesh, FlatGivesTrianglesOverItsLoops) {
    FakeTypeAccess host;
    st_GCorePolygon* pol = host.AddFlat(SquareWithHole());
    st_NurbSurfaceInstance inst;
    HostPolyMeshInfo info;
    NurbSurface_GenMesh(&inst, pol, &info, host.Access());
    EXPECT_EQ(info.pntsPerPoly, 3);
    // Straight segments get no points between their ends, so the mesh has just the 4 outline
    // corners and the 4 hole corners.
    EXPECT_EQ(info.pntCount, 8);
    EXPECT_EQ(info.polyCount, 8);  // n + 2h - 2 triangles for 8 corners, one hole
    WireRecorder rec;
    NurbSurface_Display(&inst, pol, rec.Draw(), host.Access());
    // One polyline for each loop. The outline has five points because its first corner is repeated
    // at the end to close it.
    ASSERT_EQ(rec.lines.size(), 2u);
    EXPECT_EQ(rec.lines[0].size(), 5u);
    EXPECT_EQ(rec.lines[0].front(), rec.lines[0].back());
}

TEST(NurbSurfaceTypeMesh, PolygonsGivenNoMesh) {
    FakeTypeAccess host;
    std::vector<std::pair<const char*, st_GCorePolygon*>> bad;
    {
        st_GCorePolygon* p = AddSheet(host, false);
        // The sheet has twelve points, so a count of 11 disagrees with it although grid, knots and
        // points fit together.
        host.SetCheck(p, 11);
        bad.push_back({"CHCK not the point count", p});
    }
    {
        // "CHCK" matches the points, but the grid asks for more.
        std::vector<Vec3<double>> pts(12, Vec3<double>(1, 2, 3));
        st_GCorePolygon* p = host.AddGrid(4, 3, pts, 3, 2, ClampedKnots(4, 3), ClampedKnots(3, 2));
        LWChunkString t;
        t.ChunkWriteInt(0);
        // 4 x 4 asks for 16 points where the polygon has 12. The tag starts with 0 for a grid, and
        // with 1 for the flat surfaces further down.
        t.ChunkWriteInt(4);
        t.ChunkWriteInt(4);
        host.SetPolTag(p, kPolTagNURB, t.GetString());
        bad.push_back({"grid larger than the polygon", p});
    }
    // Counts whose product misleads in 32 bits: 0x10000 squared wraps to 0, and the other two
    // squared wrap to 1. A wrapped product would seem to fit in twelve points, so the size must be
    // judged without overflow.
    for (uint32_t n : {0x10000u, 0x7fffffffu, 0xffffffffu}) {
        st_GCorePolygon* p = AddSheet(host, false);
        LWChunkString t;
        t.ChunkWriteInt(0);
        t.ChunkWriteInt(n);
        t.ChunkWriteInt(n);
        host.SetPolTag(p, kPolTagNURB, t.GetString());
        bad.push_back({"hostile grid counts", p});
    }
    {
        // Fewer points than the tags need, without "CHCK".
        st_GCorePolygon* p = host.AddFlat(SquareWithHole(), false);
        host.DropPoints(p, 2);
        bad.push_back({"flat surface short of points", p});
    }
    // The largest signed value, and one that reads as -1 when taken as signed. Neither may be used
    // to size or walk the loops.
    for (uint32_t loops : {0x7fffffffu, 0xffffffffu}) {
        st_GCorePolygon* p = host.AddFlat(SquareWithHole(), false);
        LWChunkString t;
        t.ChunkWriteInt(1);
        t.ChunkWriteInt(loops);
        t.ChunkWriteInt(4);
        host.SetPolTag(p, kPolTagNURB, t.GetString());
        bad.push_back({"hostile loop count", p});
    }
    {
        st_GCorePolygon* p = AddSheet(host);
        host.SetPolTag(p, kPolTagNKNT, nullptr);
        bad.push_back({"no knots", p});
    }
    {
        st_GCorePolygon* p = AddSheet(host);
        // Eight u knots is the right number and the v knots are good, so only the fall from 1 to
        // 0.5 at the end can cause the refusal.
        host.SetGridKnots(p, 3, 2, {0, 0, 0, 0, 1, 1, 1, 0.5}, ClampedKnots(3, 2));
        bad.push_back({"knots out of order", p});
    }
    {
        st_GCorePolygon* p = AddSheet(host);
        host.SetPolTag(p, kPolTagNWGT, "@");  // one weight where twelve are needed
        bad.push_back({"short weights", p});
    }
    // One instance serves all the polygons, so a refused one must not disturb the entries of the
    // others.
    st_NurbSurfaceInstance inst;
    for (const auto& [what, p] : bad) {
        EXPECT_EQ(Faces(inst, host, p), 0) << what;
        HostPolyMeshInfo info;
        // The second request finds the empty mesh left in the cache by Faces. It must report zero
        // counts and null pointers just as a first one does.
        NurbSurface_GenMesh(&inst, p, &info, host.Access());
        EXPECT_EQ(info.pntsPerPoly, 0) << what;
        EXPECT_EQ(info.pntCount, 0) << what;
        EXPECT_EQ(info.positions, nullptr) << what;
        EXPECT_EQ(info.weights, nullptr) << what;
        WireRecorder rec;
        NurbSurface_Display(&inst, p, rec.Draw(), host.Access());
        EXPECT_TRUE(rec.lines.empty()) << what;
    }
}

TEST(NurbSurfaceTypeMesh, CollapsedKnotsAndZeroWeightsGiveFinitePointsOrNone) {
    FakeTypeAccess host;
    std::vector<st_GCorePolygon*> pols;
    {
        st_GCorePolygon* p = AddSheet(host);
        // The lengths are right and the values never fall, so the order rule is met, but each knot
        // range is empty. Basis functions divide by knot differences, which are all 0 here.
        host.SetGridKnots(p, 3, 2, std::vector<double>(8, 0.0), std::vector<double>(6, 1.0));
        pols.push_back(p);
    }
    {
        std::vector<Vec3<double>> pts;
        for (int i = 0; i < 12; ++i)
            pts.push_back(Vec3<double>(i % 3, i / 3, 0));
        // With all weights 0 the rational sum is 0, so dividing by it unguarded would give NaN.
        pols.push_back(host.AddGrid(4, 3, pts, 3, 2, ClampedKnots(4, 3), ClampedKnots(3, 2),
                                    std::vector<double>(12, 0.0)));
    }
    {
        auto loops = SquareWithHole();
        for (auto& s : loops[0])
            s.weights = {0.0, 0.0};
        pols.push_back(host.AddFlat(loops));
    }
    st_NurbSurfaceInstance inst;
    for (size_t i = 0; i < pols.size(); ++i) {
        const NurbsFreeze<float>& tess = inst.GetMesh(host.Access(), pols[i]);
        // An empty mesh passes too, since the loop then has nothing to check. What is ruled out is
        // a mesh with infinite or NaN values.
        for (int k = 0; k < tess.points.Count(); ++k)
            ASSERT_TRUE(std::isfinite(tess.points[k].x) && std::isfinite(tess.points[k].y) &&
                        std::isfinite(tess.points[k].z))
                << "polygon " << i << " point " << k;
        for (int k = 0; k < tess.weights.Count(); ++k)
            ASSERT_TRUE(std::isfinite(tess.weights[k])) << "polygon " << i;
    }
}

TEST(NurbSurfaceTypeCache, CheckRulesOfTheMeshTest) {
    FakeTypeAccess host;
    st_NurbSurfaceInstance inst;
    st_GCorePolygon* with = AddSheet(host, true);
    st_GCorePolygon* without = AddSheet(host, false);
    // A polygon not yet in the cache counts as changed: 1 tells the caller to ask for a new mesh,
    // 0 that the present one holds.
    EXPECT_EQ(inst.CheckAndMarkForRefresh(host.Access(), with), 1);
    EXPECT_GT(Faces(inst, host, with), 0);
    EXPECT_GT(Faces(inst, host, without), 0);
    // With "CHCK" the mesh is current; without it is dropped at every test.
    EXPECT_EQ(inst.CheckAndMarkForRefresh(host.Access(), with), 0);
    EXPECT_EQ(inst.CheckAndMarkForRefresh(host.Access(), without), 1);
    // The mesh test drops only the mesh. The polygon's entry stays in the cache with a null
    // pointer, and the next GenMesh fills it again.
    EXPECT_EQ(inst.cache.FindPair(without)->second.tess, nullptr);
    EXPECT_GT(Faces(inst, host, without), 0);
    EXPECT_NE(inst.cache.FindPair(without)->second.tess, nullptr);
    EXPECT_EQ(NurbSurface_TstMesh(&inst, without, host.Access()), 1);
    EXPECT_EQ(inst.cache.FindPair(without)->second.tess, nullptr);

    // An empty mesh stays in the cache until a mesh test drops it.
    host.SetCheck(with, 5);
    EXPECT_EQ(inst.CheckAndMarkForRefresh(host.Access(), with), 1);
    EXPECT_EQ(Faces(inst, host, with), 0);
    host.SetCheck(with, 12);
    EXPECT_EQ(Faces(inst, host, with), 0);
    EXPECT_EQ(inst.CheckAndMarkForRefresh(host.Access(), with), 1);
    EXPECT_GT(Faces(inst, host, with), 0);
}

TEST(NurbSurfaceTypeCache, MovedPointRebuildsKnotChangeKeepsTheMesh) {
    for (bool flat : {false, true}) {
        FakeTypeAccess host;
        st_NurbSurfaceInstance inst;
        st_GCorePolygon* pol = flat ? host.AddFlat(SquareWithHole()) : AddSheet(host);
        ASSERT_GT(Faces(inst, host, pol), 0);
        // The address is kept to show later that the same mesh is still in use. The first point is
        // copied, because the rebuild may free the mesh that first points to.
        const NurbsFreeze<float>* first = &inst.GetMesh(host.Access(), pol);
        const Vec3<float> p0 = first->points[0];
        if (!flat) {
            // Valid knots over the longer ranges 0 to 2 and 0 to 3. The mesh test still answers 0,
            // so a change of knots alone does not cause a rebuild.
            host.SetGridKnots(pol, 3, 2, {0, 0, 0, 0, 2, 2, 2, 2}, {0, 0, 0, 3, 3, 3});
            EXPECT_EQ(inst.CheckAndMarkForRefresh(host.Access(), pol), 0);
            EXPECT_EQ(&inst.GetMesh(host.Access(), pol), first);
        }
        // Point 0 is a corner of the clamped sheet and the first corner of the outline. The
        // surface passes through it in both cases, so mesh point 0 must land on the new position.
        host.MovePoint(pol, 0, {-1, -1, 2});
        EXPECT_EQ(inst.CheckAndMarkForRefresh(host.Access(), pol), 1);
        const NurbsFreeze<float>& again = inst.GetMesh(host.Access(), pol);
        ASSERT_GT(again.points.Count(), 0);
        EXPECT_FLOAT_EQ(again.points[0].x, -1.0f) << flat;
        EXPECT_NE(again.points[0].x, p0.x);
        EXPECT_EQ(inst.CheckAndMarkForRefresh(host.Access(), pol), 0);
    }
}

TEST(NurbSurfaceTypeCache, ManyPolygonsGrowTheCache) {
    FakeTypeAccess host;
    st_NurbSurfaceInstance inst;
    std::vector<st_GCorePolygon*> pols;
    // Each triangle has its own width, 1 + i, so a mesh can be traced back to its polygon. Three
    // corners and no hole give 3 - 2 = 1 face.
    for (int i = 0; i < 1500; ++i)
        pols.push_back(host.AddFlat({{Line({0, 0, 0}, {1.0 + i, 0, 0}), Line({1.0 + i, 0, 0}, {0, 1, 0}),
                                      Line({0, 1, 0}, {0, 0, 0})}}));
    for (st_GCorePolygon* p : pols)
        EXPECT_EQ(Faces(inst, host, p), 1);
    EXPECT_EQ(inst.cache.Count(), 1500);
    EXPECT_GE(inst.cache.BucketCount(), 2048);
    // Polygon 1234 is 1 + 1234 = 1235 wide. Finding that width shows that growing the table kept
    // each mesh with its own polygon.
    EXPECT_FLOAT_EQ(inst.GetMesh(host.Access(), pols[1234]).points[1].x, 1235.0f);
}

// ---- the first display loads the option files

class NurbSurfaceTypeOptions : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = hosttest::UseFreshSettingsRoot("nurbsurfacetype", false);
        m_start = Startup();
    }
    void TearDown() override {
        // Shutdown comes first, while the settings root is still set. The host pointer and the
        // variable are then cleared so that the next test starts without them.
        Shutdown(m_start);
        globalm = nullptr;
        unsetenv("STAVORA_SETTINGS_ROOT");
    }
    std::string m_root;
    void* m_start = nullptr;
};

TEST_F(NurbSurfaceTypeOptions, FirstDisplayLoadsTheOptionFiles) {
    // Files holding "Nurbs Divisions" 2; the record in memory says 16.
    LoadOptions(g_opt_leg, g_opt);
    g_opt_leg->SetInt(OptLeg::kNurbsDivisions, 2);
    ASSERT_TRUE(SaveOptions(g_opt_leg, g_opt));
    g_opt_leg->SetInt(OptLeg::kNurbsDivisions, 16);
    // A new Opt counts as not loaded, while g_opt_leg keeps the 16 set above. A 2 after the
    // display can therefore only have come from the files.
    g_opt.MoveObj(new Opt);
    ASSERT_FALSE(g_opt->IsLoaded());

    FakeTypeAccess host;
    st_GCorePolygon* pol = AddSheet(host);
    st_NurbSurfaceInstance inst;
    WireRecorder rec;
    NurbSurface_Display(&inst, pol, rec.Draw(), host.Access());
    EXPECT_TRUE(g_opt->IsLoaded());
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kNurbsDivisions), 2);
    // Two steps between the cubic's four peaks, the quadratic's three.
    const NurbsFreeze<float>& tess = inst.GetMesh(host.Access(), pol);
    // (4 - 1) * 2 = 6 and (3 - 1) * 2 = 4. With the 16 from memory the mesh would have 48 x 32
    // cells, so these counts show that the options were loaded before the mesh was built.
    EXPECT_EQ(tess.cellsU, 6);
    EXPECT_EQ(tess.cellsV, 4);
}

}  // namespace NurbSurfaceTypeTest
