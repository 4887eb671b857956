// Host queries against a fake host: surfaces of the current object, the
// sketch-colour surfaces, the single-layer test; point in polygon against a
// winding-number test; picking screen regions in axis and perspective views.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/PlaneGeom.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "host/adapters/LwSysIO.h"
#include "options/OptLeg.h"

namespace LwHostQueryTest {

namespace {

struct FakeHost {
    const char* object = "Box";
    const char* layers = "1";
    // Surfaces in the host's order with their colours.
    std::vector<std::string> names;
    std::map<std::string, std::vector<double>> colours;
    std::vector<HostSurfaceID> list;
};
FakeHost* s_host = nullptr;

HostSurfaceID Id(size_t i) {
    return reinterpret_cast<HostSurfaceID>(static_cast<uintptr_t>(i + 1));
}
size_t Index(HostSurfaceID s) {
    return static_cast<size_t>(reinterpret_cast<uintptr_t>(s)) - 1;
}

const char* QObject() {
    return s_host->object;
}
const char* QLayers(int selector) {
    return selector == HOST_LAYER_FG ? s_host->layers : nullptr;
}
const char* QSurface() {
    return "Current";
}
const char* QVMap(int kind) {
    return kind == HOST_VMAP_KIND_TEXTURE ? "UV" : nullptr;
}
const HostStateQuery kQuery = {QObject, QLayers, QSurface, QVMap, nullptr};

HostSurfaceID* ByObject(const char* obj) {
    // Every surface belongs to "Box".
    if (!obj || std::string(obj) != "Box")
        return nullptr;
    s_host->list.clear();
    for (size_t i = 0; i < s_host->names.size(); ++i)
        s_host->list.push_back(Id(i));
    s_host->list.push_back(nullptr);
    return s_host->list.data();
}
HostSurfaceID* ByName(const char* name, const char*) {
    s_host->list.clear();
    for (size_t i = 0; i < s_host->names.size(); ++i)
        if (s_host->names[i] == name)
            s_host->list.push_back(Id(i));
    s_host->list.push_back(nullptr);
    return s_host->list.data();
}
const char* Name(HostSurfaceID s) {
    return s_host->names[Index(s)].c_str();
}
double* GetFlt(HostSurfaceID s, const char* channel) {
    if (std::string(channel) != HOST_SURF_BASE_COLOR)
        return nullptr;
    auto it = s_host->colours.find(s_host->names[Index(s)]);
    return it == s_host->colours.end() ? nullptr : it->second.data();
}
const HostSurfaceFuncs kSurfaces = {nullptr, nullptr, ByObject, ByName, Name, GetFlt};

void* Global(const char* name, int) {
    const std::string s = name;
    if (s == HOST_SVC_STATE_QUERY)
        return const_cast<HostStateQuery*>(&kQuery);
    if (s == HOST_SVC_SURFACE)
        return const_cast<HostSurfaceFuncs*>(&kSurfaces);
    return nullptr;
}

struct Queries : ::testing::Test {
    FakeHost host;
    void SetUp() override {
        s_host = &host;
        globalm = Global;
    }
    void TearDown() override {
        globalm = nullptr;
        s_host = nullptr;
    }
};

}  // namespace

TEST_F(Queries, CurrentSurfaceAndUvMap) {
    EXPECT_STREQ(get_active_surface_name(), "Current");
    EXPECT_STREQ(get_active_UVmap_name(), "UV");
    globalm = nullptr;
    EXPECT_EQ(get_active_surface_name(), nullptr);
}

TEST_F(Queries, SurfacesOfTheCurrentObject) {
    // No surfaces: one "Default" entry.
    EXPECT_EQ(get_surfcount(nullptr), 1);
    EXPECT_STREQ(get_surfname(nullptr, 0), "Default");
    EXPECT_EQ(*get_surfindex("Wood"), 0);
    host.names = {"Wood", "Glass", "Steel"};
    EXPECT_EQ(get_surfcount(nullptr), 3);
    EXPECT_STREQ(get_surfname(nullptr, 1), "Glass");
    EXPECT_STREQ(get_surfname(nullptr, 3), "Default");
    EXPECT_STREQ(get_surfname(nullptr, -1), "Default");
    // Each search starts at the first surface: a name before the one found
    // last is still found; a missing one gives 0 in the same int.
    int* steel = get_surfindex("Steel");
    EXPECT_EQ(*steel, 2);
    EXPECT_EQ(get_surfindex("Wood"), steel);
    EXPECT_EQ(*steel, 0);
    EXPECT_EQ(*get_surfindex("Glass"), 1);
    EXPECT_EQ(*get_surfindex("Brass"), 0);
    EXPECT_EQ(*get_surfindex(nullptr), 0);
    // Another object has none of them.
    host.object = "Other";
    EXPECT_EQ(get_surfcount(nullptr), 1);
    host.object = nullptr;
    EXPECT_STREQ(get_surfname(nullptr, 0), "Default");
}

TEST_F(Queries, SketchSurfacesGetTheirColours) {
    host.names = {"Red", "Dark Blue", "Wood"};
    host.colours["Red"] = {0, 0, 0};
    host.colours["Wood"] = {0.5, 0.5, 0.5};
    setSketchSurfacesColor();
    EXPECT_DOUBLE_EQ(host.colours["Red"][0], 240 / 255.0);
    EXPECT_DOUBLE_EQ(host.colours["Red"][1], 32 / 255.0);
    EXPECT_DOUBLE_EQ(host.colours["Red"][2], 32 / 255.0);
    EXPECT_EQ(host.colours["Wood"][0], 0.5);
    // "Dark Blue" has no colour channel: nothing is written or made.
    EXPECT_EQ(host.colours.count("Dark Blue"), 0u);
    EXPECT_EQ(host.names.size(), 3u);
}

TEST_F(Queries, SinglePrimaryLayer) {
    EXPECT_TRUE(isPrimaryLyrOnlySelcted());
    host.layers = "1 3";
    EXPECT_FALSE(isPrimaryLyrOnlySelcted());
    host.layers = nullptr;
    EXPECT_FALSE(isPrimaryLyrOnlySelcted());
}

TEST(PntInsidePoly, EdgeCases) {
    const Vec2<double> sq[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_TRUE(isPntInsidePoly2DLite(Vec2<double>(1, 1), sq, 4));
    EXPECT_FALSE(isPntInsidePoly2DLite(Vec2<double>(3, 1), sq, 4));
    EXPECT_FALSE(isPntInsidePoly2DLite(Vec2<double>(1, 1), sq, 0));
    EXPECT_FALSE(isPntInsidePoly2DLite(Vec2<double>(1, 1), nullptr, 4));
    // A polygon's own point is outside.
    for (const Vec2<double>& v : sq)
        EXPECT_FALSE(isPntInsidePoly2DLite(v, sq, 4));
    // A point level with a vertex of a concave outline.
    const Vec2<double> notch[] = {{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}};
    EXPECT_TRUE(isPntInsidePoly2DLite(Vec2<double>(1, 2), notch, 5));
    EXPECT_FALSE(isPntInsidePoly2DLite(Vec2<double>(2, 3), notch, 5));
}

// On random star-shaped outlines (simple, any orientation) the crossing
// parity agrees with the winding number for points away from the edges.
TEST(PntInsidePoly, AgreesWithTheWindingNumber) {
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> u(0, 1);
    int inside = 0, checked = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 3 + static_cast<int>(u(rng) * 12);
        std::vector<double> ang(n);
        for (double& a : ang)
            a = u(rng) * 2 * 3.141592653589793;
        std::sort(ang.begin(), ang.end());
        if (u(rng) < 0.5)
            std::reverse(ang.begin(), ang.end());
        const Vec2<double> c(u(rng) * 10 - 5, u(rng) * 10 - 5);
        DynamicArray<Vec2<double>> poly;
        for (double a : ang) {
            const double r = 0.5 + u(rng) * 3;
            poly.Add(c + Vec2<double>(std::cos(a) * r, std::sin(a) * r), 16);
        }
        for (int k = 0; k < 40; ++k) {
            const Vec2<double> p = c + Vec2<double>(u(rng) * 8 - 4, u(rng) * 8 - 4);
            const e_InOutEdge w = IsPntInPolygonFnc(p, poly, 1e-6);
            if (w == e_InOutEdge_Edge)
                continue;
            const bool lite = isPntInsidePoly2DLite(p, &poly[0], poly.Count());
            EXPECT_EQ(lite, w == e_InOutEdge_In) << trial << " " << p.x << " " << p.y;
            inside += lite;
            ++checked;
        }
    }
    EXPECT_GT(inside, checked / 20);
}

namespace {

st_HREGION Square(double x0, double y0, double x1, double y1, double z) {
    st_HREGION r;
    r.pnt[0] = Vec3<double>(x0, y0, z);
    r.pnt[1] = Vec3<double>(x1, y0, z);
    r.pnt[2] = Vec3<double>(x1, y1, z);
    r.pnt[3] = Vec3<double>(x0, y1, z);
    return r;
}

void Set(double out[3], const Vec3<double>& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

struct Regions : ::testing::Test {
    void SetUp() override {
        g_opt_leg.MoveObj(new OptLeg);
        lw_scene.MoveObj(new LwScene);
    }
    void TearDown() override {
        lw_scene.ResetObj();
        g_opt_leg.ResetObj();
        g_sys.ResetObj();
    }
    // A front-view (axis 2) event at (x, y) whose depth axis has sign s.
    static HostToolEvent Front(double x, double y, double s) {
        HostToolEvent e{};
        Set(e.posRaw, Vec3<double>(x, y, 0));
        Set(e.pixelH, Vec3<double>(0.01, 0, 0));
        Set(e.pixelV, Vec3<double>(0, -0.01, 0));
        Set(e.axis, Vec3<double>(0, 0, s));
        Set(e.view, Vec3<double>(0, 0, 1));
        e.portAxis = 2;
        return e;
    }
};

}  // namespace

// Axis views: of the regions around the cursor, the one furthest along the
// view direction; equal depths keep the earlier one.
TEST_F(Regions, AxisViewNested) {
    const HostToolEvent down = Front(0, 0, 1);
    lw_scene->EventM()->Down(&down, *lw_scene->ViewportM());
    const st_HREGION r[] = {Square(-1, -1, 1, 1, 2), Square(-3, -3, 3, 3, 5), Square(4, 4, 5, 5, 9),
                            Square(-2, -2, 2, 2, 5)};
    HostToolEvent e = Front(0.5, 0.25, 1);
    EXPECT_EQ(isSnapHREGION(r, 4, &e), 1);
    e = Front(0.5, 0.25, -1);
    EXPECT_EQ(isSnapHREGION(r, 4, &e), 0);
    e = Front(2.5, 0, -1);
    EXPECT_EQ(isSnapHREGION(r, 4, &e), 1);
    e = Front(10, 10, 1);
    EXPECT_EQ(isSnapHREGION(r, 4, &e), -1);
    EXPECT_EQ(isSnapHREGION(r, 0, &e), -1);
    EXPECT_EQ(isSnapHREGION(nullptr, 4, &e), -1);
}

// Perspective: regions are seen from the camera on the plane through the
// cursor; of two nested ones around it the nearer centroid wins, a region
// behind another is still seen around the cursor.
TEST_F(Regions, PerspectiveNearerCentroid) {
    const Vec3<double> eye(0, 0, 10);
    g_opt_leg->SetDouble(OptLeg::kPerspective, 1000);
    HostToolEvent e{};
    Set(e.posRaw, Vec3<double>(0.2, 0.1, 0));
    Set(e.pixelH, Vec3<double>(0.01, 0, 0));
    Set(e.pixelV, Vec3<double>(0, -0.01, 0));
    Set(e.axis, eye - Vec3<double>(0.2, 0.1, 0));
    Set(e.view, Vec3<double>(0, 0, -1));
    e.portAxis = -1;
    lw_scene->EventM()->Down(&e, *lw_scene->ViewportM());
    ASSERT_NEAR(lw_scene->EventM()->CamPnt().z, 10, 1e-9);
    // Far and large, near and small, and one beside.
    const st_HREGION r[] = {Square(-4, -4, 4, 4, -10), Square(-0.5, -0.5, 0.5, 0.5, 5),
                            Square(3, 3, 4, 4, 0)};
    EXPECT_EQ(isSnapHREGION(r, 3, &e), 1);
    EXPECT_EQ(isSnapHREGION(r, 1, &e), 0);
    // Seen past the small one's edge only the far one holds the cursor.
    Set(e.posRaw, Vec3<double>(1.5, 0, 0));
    EXPECT_EQ(isSnapHREGION(r, 3, &e), 0);
}

}  // namespace LwHostQueryTest
