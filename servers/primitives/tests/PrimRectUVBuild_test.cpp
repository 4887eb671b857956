// The Rectangle UV mapping over a recording element set: which polygons each
// mode maps, the UVs they get from the rectangle's frame (level and oblique
// planes), the map they go to, and the write (all or nothing).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geometry/polys/Polys.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "servers/primitives/PrimRectUVBuild.h"
#include "servers/primitives/PrimRectUVTool.h"
#include "options/Opt.h"
#include "options/drawing/UvOpt.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace PrimRectUVBuildTest {

using V = Vec3<double>;
using UV = Vec2<double>;

// The core scene that also records, per written face, the UVs of the map
// named mapName (NaN where a corner has none).
class UvScene : public gobjtest::CoreScene {
public:
    std::string mapName = "1";
    std::vector<std::vector<UV>> uvs;

    int WritePolys(Container<Pol>& pols, const PolMaps& maps, const DynamicArray<int>* list) override {
        if (!refuse) {
            const int m = maps.FindMap(mapName.c_str());
            for (int j = 0; j < (list ? list->Count() : pols.Count()); ++j) {
                const int f = list ? (*list)[j] : j;
                const DynamicArray<int>* l = m >= 0 ? maps[m]->List(f) : nullptr;
                std::vector<UV> face;
                for (int k = 0; k < pols[f]->Count(); ++k) {
                    const int i = l && k < l->Count() ? (*l)[k] : -1;
                    face.push_back(i >= 0 ? maps[m]->uvs[i] : UV(NAN, NAN));
                }
                uvs.push_back(face);
            }
        }
        return CoreScene::WritePolys(pols, maps, list);
    }
};

// A work frame with unit axes (K = J x I, as the UV frame makes it) and the
// rectangle's UV frame at o with tiles su by sv.
struct Frame {
    CSys<double> work;
    PlanarUVCS<double> uv;
};

Frame MakeFrame(const V& o, const V& i, const V& j, double su, double sv) {
    Frame f;
    f.work.O = o;
    f.work.I = i.Normalized();
    f.work.J = j.Normalized();
    f.work.K = f.work.J.Cross(f.work.I).Normalized();
    f.uv.o = o;
    f.uv.u = o + f.work.I * su;
    f.uv.v = o + f.work.J * sv;
    return f;
}

// The UV a point gets from the frame without real-world sizes.
UV Expected(const Frame& f, const V& p) {
    const V d = p - f.uv.o;
    return UV(d.Dot(f.work.I) / f.uv.o.Dist(f.uv.u), d.Dot(f.work.J) / f.uv.o.Dist(f.uv.v));
}

class RectUVBuild : public ::testing::Test {
protected:
    UvScene scene;
    GObj obj{scene};

    // A quad over four new points; its element index.
    int Quad(const V& a, const V& b, const V& c, const V& d) {
        return scene.Elem({scene.AddPnt(a), scene.AddPnt(b), scene.AddPnt(c), scene.AddPnt(d)});
    }
    // The quad in the plane of f: corners at plane coordinates (x0, y0) to
    // (x1, y1), lifted by h along K.
    int PlaneQuad(const Frame& f, double x0, double y0, double x1, double y1, double h = 0) {
        auto at = [&](double x, double y) { return f.work.O + f.work.I * x + f.work.J * y + f.work.K * h; };
        return Quad(at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1));
    }
    Polys& Read() {
        scene.Users();
        EXPECT_TRUE(obj.AllocObjectTopo(false));
        return obj.Geom()->polys;
    }
    // Maps a copy and writes it; the mapped faces of the copy.
    std::vector<int> Run(const Frame& f, const RectUVMapping& m, const char** error = nullptr,
                         st_UV_OPTIONS uv = st_UV_OPTIONS()) {
        Polys copy(Read(), false, nullptr);
        DynamicArray<int> mapped;
        EXPECT_GE(MapRectangleUV(copy, mapped, f.work, f.uv, uv, m, nullptr), 0);
        const char* e = WriteRectangleUV(scene, copy, mapped);
        if (error)
            *error = e;
        else
            EXPECT_EQ(e, nullptr);
        return std::vector<int>(mapped.Data(), mapped.Data() + mapped.Count());
    }
    // Every written face's corners take the frame's projection.
    void ExpectProjected(const Frame& f, double tol = 1e-9) {
        ASSERT_EQ(scene.uvs.size(), scene.written.size());
        for (size_t w = 0; w < scene.written.size(); ++w)
            for (size_t k = 0; k < scene.written[w].size(); ++k) {
                const UV e = Expected(f, scene.written[w][k]);
                EXPECT_NEAR(scene.uvs[w][k].x, e.x, tol) << w << " " << k;
                EXPECT_NEAR(scene.uvs[w][k].y, e.y, tol) << w << " " << k;
            }
    }
};

// The ground frame (I = x, J = z, K = y) with a 2 by 2 rectangle at (1, 0,
// 1): the rectangle's corners are the corners of the UV square; the floor
// maps, the wall, the face 1e-9 above the floor and the one above it do not,
// and only the floor is removed and written again.
TEST_F(RectUVBuild, PlaneWithoutAPickMapsOnlyFacesOnThePlane) {
    const Frame f = MakeFrame(V(1, 0, 1), V(1, 0, 0), V(0, 0, 1), 2, 2);
    const int floor = Quad(V(1, 0, 1), V(3, 0, 1), V(3, 0, 3), V(1, 0, 3));
    Quad(V(0, 0, 0), V(4, 0, 0), V(4, 2, 0), V(0, 2, 0));
    Quad(V(5, 1e-9, 0), V(6, 1e-9, 0), V(6, 1e-9, 1), V(5, 1e-9, 1));
    Quad(V(5, 1, 0), V(6, 1, 0), V(6, 1, 1), V(5, 1, 1));
    const std::vector<int> mapped = Run(f, RectUVMapping());
    EXPECT_EQ(mapped, std::vector<int>{0});
    EXPECT_EQ(scene.removed, std::vector<int>{floor});
    ASSERT_EQ(scene.uvs.size(), 1u);
    const std::vector<UV> square = {UV(0, 0), UV(1, 0), UV(1, 1), UV(0, 1)};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(scene.uvs[0][k].x, square[k].x, 1e-12) << k;
        EXPECT_NEAR(scene.uvs[0][k].y, square[k].y, 1e-12) << k;
    }
}

// Real-world sizes: the UVs count tiles of the options' sizes, not of the
// frame's.
TEST_F(RectUVBuild, RealWorldSizesScaleTheUVs) {
    const Frame f = MakeFrame(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1), 1, 1);
    Quad(V(0, 0, 0), V(4, 0, 0), V(4, 0, 2), V(0, 0, 2));
    st_UV_OPTIONS uv;
    uv.Active = 1;
    uv.RealWorld = 1;
    uv.SizeU = 4;
    uv.SizeV = 0.5;
    Run(f, RectUVMapping(), nullptr, uv);
    ASSERT_EQ(scene.uvs.size(), 1u);
    EXPECT_NEAR(scene.uvs[0][2].x, 1, 1e-12);
    EXPECT_NEAR(scene.uvs[0][2].y, 4, 1e-12);
}

// Oblique work planes with tiles of unequal sizes: faces on the plane (some
// far from the origin, some tiny) take the frame's projection; faces lifted
// off it by more than the tolerance stay unwritten.
TEST_F(RectUVBuild, ObliquePlanesMapTheirFacesOnly) {
    std::mt19937 rng(107);
    std::uniform_real_distribution<double> u(-1, 1);
    int ran = 0;
    for (int round = 0; round < 20; ++round) {
        UvScene s;
        GObj o(s);
        V i(u(rng), u(rng), u(rng)), j0(u(rng), u(rng), u(rng));
        if (i.Length() < 0.1 || i.Cross(j0).Length() < 0.1)
            continue;
        ++ran;
        const V k = i.Cross(j0).Normalized();
        const V j = k.Cross(i).Normalized();
        const V origin(u(rng) * 100, u(rng) * 100, u(rng) * 100);
        const Frame f = MakeFrame(origin, i, j, 0.5 + std::abs(u(rng)), 0.01 + std::abs(u(rng)) * 3);
        auto at = [&](double x, double y, double h) {
            return f.work.O + f.work.I * x + f.work.J * y + f.work.K * h;
        };
        auto quad = [&](double x0, double y0, double x1, double y1, double h) {
            s.Elem({s.AddPnt(at(x0, y0, h)), s.AddPnt(at(x1, y0, h)), s.AddPnt(at(x1, y1, h)),
                    s.AddPnt(at(x0, y1, h))});
        };
        quad(-1, -1, 1, 1, 0);
        quad(1000, 20, 1000.001, 20.001, 0);
        quad(0, 0, 2, 2, 1e-6);
        quad(3, 3, 4, 4, -0.5);
        s.Users();
        ASSERT_TRUE(o.AllocObjectTopo(false));
        Polys copy(o.Geom()->polys, false, nullptr);
        DynamicArray<int> mapped;
        RectUVMapping m;
        m.mode = RectUVMapping::kModePlane;
        // Rounding of far points: a plane tolerance fitting the coordinates.
        m.picked = 0;
        m.distPerc = 1e-9;
        ASSERT_GE(MapRectangleUV(copy, mapped, f.work, f.uv, st_UV_OPTIONS(), m, nullptr), 0);
        ASSERT_EQ(WriteRectangleUV(s, copy, mapped), nullptr);
        ASSERT_EQ(mapped.Count(), 2) << round;
        EXPECT_EQ(s.removed, (std::vector<int>{0, 1})) << round;
        ASSERT_EQ(s.uvs.size(), 2u);
        for (size_t w = 0; w < 2; ++w)
            for (size_t c = 0; c < 4; ++c) {
                const UV e = Expected(f, s.written[w][c]);
                EXPECT_NEAR(s.uvs[w][c].x, e.x, 1e-7 * (1 + std::abs(e.x))) << round;
                EXPECT_NEAR(s.uvs[w][c].y, e.y, 1e-7 * (1 + std::abs(e.y))) << round;
            }
        // The frame's U and V points are one tile along.
        const UV eu = Expected(f, f.uv.u), ev = Expected(f, f.uv.v);
        EXPECT_NEAR(eu.x, 1, 1e-12);
        EXPECT_NEAR(ev.y, 1, 1e-12);
    }
    EXPECT_GT(ran, 10);
}

// Which faces each mode maps: a floor (0), a face lying 0.01 above it (1),
// a wall (2) and an upside-down floor (3), with and without a pick.
TEST_F(RectUVBuild, ModesChooseTheirFaces) {
    const Frame f = MakeFrame(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1), 1, 1);
    struct Case {
        const char* name;
        int mode, picked;
        double distPerc, angle;
        bool back;
        std::vector<int> mapped;
    } cases[] = {
        {"polygon, no pick", 0, -1, 0, 0, false, {}},
        {"polygon, pick", 0, 2, 0, 0, false, {2}},
        {"plane, no pick", 1, -1, 0, 0, false, {0, 3}},
        // The picked floor's diagonal is sqrt(8): 1% reaches 0.028.
        {"plane, pick with tolerance", 1, 0, 0.01, 0, false, {0, 1, 3}},
        {"plane, picked wall", 1, 2, 0, 0, false, {0, 2, 3}},
        {"proj, angle 0", 2, -1, 0, 0, false, {}},
        {"proj, angle 0, pick", 2, 2, 0, 0, false, {2}},
        {"proj, angle 0.1", 2, -1, 0, 0.1, false, {0, 1}},
        {"proj, angle 0.1, back", 2, -1, 0, 0.1, true, {0, 1, 3}},
        {"proj, right angle and more", 2, -1, 0, 1.6, false, {0, 1, 2}},
        {"mode 3, pick", 3, 1, 0, 1, true, {1}},
        {"mode -1, no pick", -1, -1, 0, 1, true, {}},
        {"pick past the faces", 0, 9, 0, 0, false, {}},
    };
    // The floors wind so that their normal (corners 0, 1, last) is +K.
    Quad(V(0, 0, 0), V(0, 0, 2), V(2, 0, 2), V(2, 0, 0));
    Quad(V(0, 0.01, 0), V(0, 0.01, 1), V(1, 0.01, 1), V(1, 0.01, 0));
    Quad(V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0));
    Quad(V(0, 0, 0), V(1, 0, 0), V(1, 0, 1), V(0, 0, 1));
    Polys& src = Read();
    V n;
    ASSERT_TRUE(src.pols[0]->CalcNorm(n));
    ASSERT_GT(n.Dot(f.work.K), 0.99);
    for (const Case& c : cases) {
        Polys copy(src, false, nullptr);
        DynamicArray<int> mapped;
        RectUVMapping m;
        m.mode = c.mode;
        m.picked = c.picked;
        m.distPerc = c.distPerc;
        m.angle = c.angle;
        m.back = c.back;
        ObjectArray<VectorArray<V, double>> outlines;
        ASSERT_GE(MapRectangleUV(copy, mapped, f.work, f.uv, st_UV_OPTIONS(), m, &outlines), 0);
        EXPECT_EQ(std::vector<int>(mapped.Data(), mapped.Data() + mapped.Count()), c.mapped) << c.name;
        ASSERT_EQ(outlines.Count(), mapped.Count()) << c.name;
        for (int j = 0; j < outlines.Count(); ++j) {
            ASSERT_EQ(outlines[j].Count(), 4) << c.name;
            EXPECT_EQ(outlines[j][2], copy.pnts.Pos(copy.pols[mapped[j]]->corners[2])) << c.name;
        }
    }
}

// The active map takes the UVs when the selection has it (no second map);
// otherwise a new map "1". Another map's UVs of a mapped face are written
// with it; unmapped faces keep theirs and are not written.
TEST_F(RectUVBuild, ActiveMapOrANewMapNamedOne) {
    const Frame f = MakeFrame(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1), 1, 1);
    Quad(V(0, 0, 0), V(1, 0, 0), V(1, 0, 1), V(0, 0, 1));
    Quad(V(0, 1, 0), V(1, 1, 0), V(1, 1, 1), V(0, 1, 1));
    Polys& src = Read();
    const int other = src.uvMaps.AddEmptyMap("Paint", 0);
    const int active = src.uvMaps.AddEmptyMap("UV", 0);
    for (int f2 = 0; f2 < 2; ++f2) {
        src.uvMaps[other]->AddEmptyUVPol(4, 2);
        src.uvMaps[active]->AddEmptyUVPol(4, 2);
        for (int k = 0; k < 4; ++k) {
            src.uvMaps[other]->uvs.Add(UV(7, 7), 8);
            (*src.uvMaps[other]->pols[f2])[k] = src.uvMaps[other]->uvs.Count() - 1;
        }
    }
    for (const char* name : {"UV", "Missing", static_cast<const char*>(nullptr)}) {
        Polys copy(src, false, nullptr);
        DynamicArray<int> mapped;
        RectUVMapping m;
        m.mapName = name;
        const int at = MapRectangleUV(copy, mapped, f.work, f.uv, st_UV_OPTIONS(), m, nullptr);
        const bool found = name && std::string(name) == "UV";
        EXPECT_EQ(copy.uvMaps.Count(), found ? 2 : 3) << (name ? name : "none");
        ASSERT_EQ(at, found ? active : 2);
        EXPECT_STREQ(copy.uvMaps[at]->Name(), found ? "UV" : "1");
        ASSERT_EQ(mapped.Count(), 1);
        // The face off the plane has an empty list in the mapped map, and its
        // other map's UVs stay.
        EXPECT_EQ((*copy.uvMaps[at]->List(1))[0], -1);
        EXPECT_EQ(copy.uvMaps[other]->uvs[(*copy.uvMaps[other]->List(1))[0]], UV(7, 7));
        scene.mapName = "Paint";
        scene.uvs.clear();
        scene.written.clear();
        ASSERT_EQ(WriteRectangleUV(scene, copy, mapped), nullptr);
        ASSERT_EQ(scene.uvs.size(), 1u);
        EXPECT_EQ(scene.uvs[0][3], UV(7, 7));
    }
    // A second run finds the "1" it would make.
    Polys copy(src, false, nullptr);
    copy.uvMaps.AddEmptyMap("1", 2);
    DynamicArray<int> mapped;
    EXPECT_EQ(MapRectangleUV(copy, mapped, f.work, f.uv, st_UV_OPTIONS(), RectUVMapping(), nullptr), 2);
    EXPECT_EQ(copy.uvMaps.Count(), 3);
}

// A refused write removes nothing and answers an error; a frame without
// extent (or real-world sizes below the least) maps nothing, so nothing is
// rewritten; an empty selection writes nothing.
TEST_F(RectUVBuild, RefusedWritesAndDegenerateFramesChangeNothing) {
    const Frame f = MakeFrame(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1), 1, 1);
    Quad(V(0, 0, 0), V(1, 0, 0), V(1, 0, 1), V(0, 0, 1));
    scene.refuse = true;
    const char* error = nullptr;
    EXPECT_EQ(Run(f, RectUVMapping(), &error), std::vector<int>{0});
    EXPECT_NE(error, nullptr);
    EXPECT_TRUE(scene.removed.empty());
    EXPECT_TRUE(scene.written.empty());

    scene.refuse = false;
    Frame flat = f;
    flat.uv.u = flat.uv.o;
    EXPECT_TRUE(Run(flat, RectUVMapping()).empty());
    st_UV_OPTIONS tiny;
    tiny.RealWorld = 1;
    tiny.SizeU = 1e-7;
    EXPECT_TRUE(Run(f, RectUVMapping(), nullptr, tiny).empty());
    EXPECT_TRUE(scene.removed.empty());
    EXPECT_TRUE(scene.written.empty());
}

TEST(RectUVBuildEmpty, NoFacesWriteNothing) {
    UvScene s;
    GObj o(s);
    s.Users();
    ASSERT_TRUE(o.AllocObjectTopo(false));
    Polys copy(o.Geom()->polys, false, nullptr);
    DynamicArray<int> mapped;
    const Frame f = MakeFrame(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1), 1, 1);
    EXPECT_EQ(MapRectangleUV(copy, mapped, f.work, f.uv, st_UV_OPTIONS(), RectUVMapping(), nullptr), 0);
    EXPECT_EQ(mapped.Count(), 0);
    EXPECT_EQ(WriteRectangleUV(s, copy, mapped), nullptr);
    EXPECT_TRUE(s.written.empty());
}

// The tool's record over a host mesh: a floor and a wall standing on its
// edge, a rectangle sketched on the floor in the top view.
class RectUVRecord : public ::testing::Test {
protected:
    sketchtest::SketchView view;
    FakeMeshEdit mesh;
    LWToolFuncs funcs{};
    LWMeshEditTool rec{};
    st_RectangleUVData* data = nullptr;
    st_GCorePolygon* floor = nullptr;
    st_GCorePolygon* wall = nullptr;

    void SetUp() override {
        g_opt->m_loaded = true;
        lw_scene.MoveObj(new LwScene);
        mesh.MakeCurrent();
        view.View(1);
        std::vector<st_GCoreVertex*> f, w;
        for (const V& p : {V(0, 0, 0), V(4, 0, 0), V(4, 0, 4), V(0, 0, 4)})
            f.push_back(mesh.AddPnt(p.x, p.y, p.z));
        w = {f[0], f[1], mesh.AddPnt(4, 2, 0), mesh.AddPnt(0, 2, 0)};
        floor = mesh.AddPol(HOST_ID_FACE, f, "Floor");
        wall = mesh.AddPol(HOST_ID_FACE, w, "Wall");
    }
    void TearDown() override {
        if (rec.instance && funcs.done)
            funcs.done(rec.instance);
        lw_scene.ResetObj();
    }
    // The rectangle sketched from a to b.
    void Activate(const V& a = V(1, 0, 1), const V& b = V(2, 0, 2)) {
        rec.tool = &funcs;
        ASSERT_EQ(
            Activate_q_RectangleUVTool(HOST_VERSION_MESH_EDIT_TOOL, FakeMeshEdit::Global(), &rec, nullptr),
            HOST_AFUNC_OK);
        data = static_cast<st_RectangleUVData*>(rec.instance);
        data->Rect().MouseDown(view.At(a), view.scene);
        data->Rect().MouseDown(view.At(b), view.scene);
        data->Rect().Refresh();
    }
    const char* Build() { return rec.build(rec.instance, mesh.Op()); }
    // The polygons not removed, the wall first when it stays.
    std::vector<st_GCorePolygon*> Live() {
        std::vector<st_GCorePolygon*> out;
        for (st_GCorePolygon* p : mesh.Pols())
            if (!mesh.PolOf(p)->removed)
                out.push_back(p);
        return out;
    }
    // The UV polygon p holds at point h in the map named name; empty without.
    std::vector<float> ValOf(st_GCorePolygon* p, st_GCoreVertex* h, const char* name) {
        for (int i = 0; i < mesh.VMapCount(); ++i)
            if (mesh.VMapRec(i).name == name) {
                const auto& vals = mesh.PolOf(p)->vals;
                const auto it = vals.find({mesh.VMapAt(i), h});
                return it == vals.end() ? std::vector<float>() : it->second;
            }
        return {};
    }
};

class RectUVFrom : public RectUVRecord, public ::testing::WithParamInterface<std::pair<V, V>> {};

// Plane mode (the default): the floor is written again over its own points
// with the frame's UVs in a new map "1"; the wall stays as it was; the
// outline of the floor is kept for the drawing.
TEST_F(RectUVRecord, BuildMapsTheFloorIntoANewMapNamedOne) {
    mesh.Select(floor, true);
    mesh.Select(wall, true);
    Activate();
    ASSERT_TRUE(data->Rect().IsPhased());
    ASSERT_EQ(Build(), nullptr);
    EXPECT_TRUE(mesh.PolOf(floor)->removed);
    const std::vector<st_GCorePolygon*> live = Live();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0], wall);
    st_GCorePolygon* made = live[1];
    EXPECT_EQ(mesh.PolOf(made)->pnts, mesh.PolOf(floor)->pnts);
    EXPECT_STREQ(mesh.PolOf(made)->surface, "Floor");
    EXPECT_TRUE(mesh.PolOf(wall)->vals.empty());
    st_UV_OPTIONS uv;
    uv.SizeU = uv.SizeV = 1;
    Frame f;
    data->Rect().CalcUvCSys(f.uv, uv);
    f.work.I = (f.uv.u - f.uv.o).Normalized();
    f.work.J = (f.uv.v - f.uv.o).Normalized();
    for (st_GCoreVertex* h : mesh.PolOf(made)->pnts) {
        const FakeMeshEdit::Pnt& p = *mesh.PntOf(h);
        const UV e = Expected(f, V(p.pos[0], p.pos[1], p.pos[2]));
        const std::vector<float> got = ValOf(made, h, "1");
        ASSERT_EQ(got.size(), 2u);
        EXPECT_NEAR(got[0], e.x, 1e-6);
        EXPECT_NEAR(got[1], e.y, 1e-6);
    }
    // The rectangle's corners are tile corners.
    VectorArray<V, double> corners;
    ASSERT_TRUE(data->Rect().CalcRectangle(corners));
    for (int k = 0; k < corners.Count(); ++k) {
        const UV e = Expected(f, corners[k]);
        EXPECT_NEAR(e.x, std::round(e.x), 1e-9);
        EXPECT_NEAR(e.y, std::round(e.y), 1e-9);
    }
    EXPECT_EQ(m_draw_pol.Count(), 1);
}

// Fault: the tile lay beside the sketched rectangle and mirrored in V
// (the floor corner (0, 0, 0) took (-1, 1), not (-1, -1), for a rectangle
// from (1, 1) to (3, 3)). From whichever corner the rectangle is drawn, the
// first tile lies on it, its origin at the first click.
TEST_P(RectUVFrom, TheFirstTileLiesOnTheRectangle) {
    const auto [from, to] = GetParam();
    mesh.Select(floor, true);
    Activate(from, to);
    ASSERT_EQ(Build(), nullptr);
    const std::vector<st_GCorePolygon*> live = Live();
    ASSERT_FALSE(live.empty());
    st_GCorePolygon* made = live.back();
    for (st_GCoreVertex* h : mesh.PolOf(made)->pnts) {
        const FakeMeshEdit::Pnt& p = *mesh.PntOf(h);
        const std::vector<float> got = ValOf(made, h, "1");
        ASSERT_EQ(got.size(), 2u);
        // A unit tile from the first click into the rectangle.
        const double u = (p.pos[0] - from.x) * (to.x > from.x ? 1 : -1);
        const double v = (p.pos[2] - from.z) * (to.z > from.z ? 1 : -1);
        EXPECT_NEAR(got[0], u, 1e-6) << p.pos[0] << " " << p.pos[2];
        EXPECT_NEAR(got[1], v, 1e-6) << p.pos[0] << " " << p.pos[2];
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCorner, RectUVFrom,
    ::testing::Values(std::pair{V(1, 0, 1), V(3, 0, 3)}, std::pair{V(3, 0, 3), V(1, 0, 1)},
                      std::pair{V(1, 0, 3), V(3, 0, 1)}, std::pair{V(3, 0, 1), V(1, 0, 3)}),
    [](const ::testing::TestParamInfo<std::pair<V, V>>& i) {
        return "From" + std::to_string(int(i.param.first.x)) + std::to_string(int(i.param.first.z));
    });

// A refused polygon drops the whole build: an error, the floor kept.
TEST_F(RectUVRecord, RefusedWriteRemovesNothing) {
    mesh.Select(floor, true);
    Activate();
    mesh.refusePolys = true;
    EXPECT_NE(Build(), nullptr);
    EXPECT_FALSE(mesh.PolOf(floor)->removed);
    EXPECT_EQ(Live(), (std::vector<st_GCorePolygon*>{floor, wall}));
    EXPECT_EQ(m_draw_pol.Count(), 0);
}

// "Apply" gives the written floor the host's current surface; projection
// mode within the angle (with back faces) maps the floor and not the wall;
// without a selection nothing is written.
TEST_F(RectUVRecord, ApplySurfaceProjectionAndNoSelection) {
    Activate();
    EXPECT_EQ(Build(), nullptr);
    EXPECT_EQ(Live().size(), 2u);
    EXPECT_EQ(mesh.VMapCount(), 0);
    EXPECT_EQ(m_draw_pol.Count(), 0);

    // A shelf above the floor, parallel to it: off the plane, within the angle.
    st_GCorePolygon* shelf = mesh.AddPol(
        HOST_ID_FACE,
        {mesh.AddPnt(0, 1, 0), mesh.AddPnt(1, 1, 0), mesh.AddPnt(1, 1, 1), mesh.AddPnt(0, 1, 1)}, "Wall");
    mesh.Select(shelf, true);
    mesh.Select(floor, true);
    mesh.Select(wall, true);
    mesh.currentSurface = "Tile";
    *OptSetTag(Opt::kUtilUV, UVUtilOpt::kApply)->IntM() = 1;
    *OptSetTag(Opt::kRectUV, RectUVOpt::k_UvMode)->IntM() = RectUVMapping::kModeProj;
    *DblMP(g_opt->At<RectUVOpt>(Opt::kRectUV), RectUVOpt::kAngle) = 0.1;
    // Nothing was read before, so the build reads the selection now.
    ASSERT_EQ(Build(), nullptr);
    EXPECT_TRUE(mesh.PolOf(floor)->removed);
    EXPECT_TRUE(mesh.PolOf(shelf)->removed);
    EXPECT_FALSE(mesh.PolOf(wall)->removed);
    const std::vector<st_GCorePolygon*> live = Live();
    ASSERT_EQ(live.size(), 3u);
    EXPECT_STREQ(mesh.PolOf(live[1])->surface, "Tile");
    EXPECT_STREQ(mesh.PolOf(live[2])->surface, "Tile");
    EXPECT_STREQ(mesh.PolOf(wall)->surface, "Wall");
}

}  // namespace PrimRectUVBuildTest
