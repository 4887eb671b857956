// The mirror copy of the clone object over a small host mesh: corner order,
// positions across the upright plane, the refusals, and invariants of random
// selections.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "host/mesh/LwElements.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "modify/clone/Clone.h"
#include "servers/table/CellClasses.h"
#include "view/Ucs.h"

namespace CloneTest {

namespace {

using V3 = Vec3<double>;

// A work UCS whose K is k.
struct Ucs : BUcs {
    explicit Ucs(const V3& k) { RCSysM().K = k; }
};

struct MirrorCase : ::testing::Test {
    FakeMeshEdit mesh;
    LwElements elems;
    std::vector<st_GCoreVertex*> pnts;

    void SetUp() override { ASSERT_TRUE(RegisterCellClasses()); }
    st_GCoreVertex* Pnt(double x, double y, double z) {
        pnts.push_back(mesh.AddPnt(x, y, z));
        return pnts.back();
    }
    // Reads the mesh, mirrors across the plane through pivot along dir
    // (upright on the plane of K) and answers Mirror's result.
    int Run(const V3& pivot, const V3& dir, const V3& k = V3(0, 0, 1)) {
        elems.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, mesh.Op());
        Clone obj(elems);
        obj.Alloc(f_ObjAlloc_Curs | f_ObjAlloc_Polys);
        elems.BuildBegin(nullptr);
        return obj.Mirror(pivot, dir, Ucs(k));
    }
    // The corners of live polygon i as points.
    std::vector<V3> Corners(size_t i) const {
        std::vector<V3> out;
        const auto* p = mesh.PolOf(mesh.Pols()[i]);
        for (st_GCoreVertex* v : p->pnts) {
            const auto* q = mesh.PntOf(v);
            out.emplace_back(q->pos[0], q->pos[1], q->pos[2]);
        }
        return out;
    }
};

// Across the plane x = 1 (the line along y through (1, 0, 0), K along z).
V3 AcrossX1(const V3& p) {
    return V3(2 - p.x, p.y, p.z);
}

}  // namespace

// A face keeps its first corner and reverses the rest; a curve keeps its
// order. Every mirrored point is a new point, one on the plane too.
TEST_F(MirrorCase, FacesReverseAfterTheFirstCornerCurvesKeepTheirOrder) {
    st_GCoreVertex* a = Pnt(0, 0, 0);
    st_GCoreVertex* b = Pnt(1, 0, 0);  // on the plane
    st_GCoreVertex* c = Pnt(1, 1, 0);
    st_GCoreVertex* d = Pnt(0, 1, 0);
    mesh.AddPol(HOST_ID_FACE, {a, b, c, d});
    mesh.AddPol(HOST_ID_FACE, {a, b, c});
    mesh.AddPol(HOST_ID_CURV, {a, b, c});
    ASSERT_EQ(Run(V3(1, 0, 0), V3(1, 5, 0)), 0);
    ASSERT_EQ(mesh.Pnts().size(), 8u);
    ASSERT_EQ(mesh.Pols().size(), 6u);
    const V3 src[4] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)};
    const std::vector<V3> quad = Corners(3), tri = Corners(4), cur = Corners(5);
    EXPECT_EQ(quad,
              (std::vector<V3>{AcrossX1(src[0]), AcrossX1(src[3]), AcrossX1(src[2]), AcrossX1(src[1])}));
    EXPECT_EQ(tri, (std::vector<V3>{AcrossX1(src[0]), AcrossX1(src[2]), AcrossX1(src[1])}));
    EXPECT_EQ(cur, (std::vector<V3>{AcrossX1(src[0]), AcrossX1(src[1]), AcrossX1(src[2])}));
    EXPECT_EQ(mesh.PolOf(mesh.Pols()[5])->type, HOST_ID_CURV);
    // The point on the plane was written again, as a new point.
    EXPECT_NE(mesh.PolOf(mesh.Pols()[3])->pnts[3], b);
    EXPECT_EQ(elems.refusedWrites, 0);
}

// A line along the work plane's normal spans no plane: nothing is written
// (not every point at its negative); an empty set writes nothing.
TEST_F(MirrorCase, NoPlaneOrNothingReadWritesNothing) {
    mesh.AddPol(HOST_ID_FACE, {Pnt(0, 0, 0), Pnt(1, 0, 0), Pnt(1, 1, 0)});
    EXPECT_EQ(Run(V3(0, 0, 0), V3(0, 0, 3)), -1);
    EXPECT_EQ(Run(V3(0, 0, 0), V3(0, 0, 0)), -1);
    EXPECT_EQ(Run(V3(std::nan(""), 0, 0), V3(1, 0, 0)), -1);
    EXPECT_EQ(mesh.Pnts().size(), 3u);
    EXPECT_EQ(mesh.Pols().size(), 1u);

    FakeMeshEdit empty;
    LwElements none;
    none.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, empty.Op());
    Clone obj(none);
    none.BuildBegin(nullptr);
    EXPECT_EQ(obj.Mirror(V3(0, 0, 0), V3(1, 0, 0), Ucs(V3(0, 0, 1))), 0);
    EXPECT_TRUE(empty.Pols().empty());
}

// Points and polygons the host refuses are counted, so the tool can drop
// its edit.
TEST_F(MirrorCase, RefusedWritesAreCounted) {
    mesh.AddPol(HOST_ID_FACE, {Pnt(0, 0, 0), Pnt(1, 0, 0), Pnt(1, 1, 0)});
    // Three points, then the face that lost its corners.
    mesh.refusePoints = true;
    EXPECT_EQ(Run(V3(2, 0, 0), V3(2, 1, 0)), 4);
    mesh.refusePoints = false;
    mesh.refusePolys = true;
    EXPECT_EQ(Run(V3(2, 0, 0), V3(2, 1, 0)), 1);
}

// Random boxes and planes: the copy of a closed outward box is a closed
// outward box of the same volume, every corner at the mirror of its source
// (distances to the plane kept, sides swapped), and mirroring the copy back
// gives the source.
TEST_F(MirrorCase, RandomBoxesStayClosedOutwardAndMirrorBack) {
    std::mt19937 rng(78);
    std::uniform_real_distribution<double> u(-5, 5);
    std::uniform_real_distribution<double> s(0.1, 3);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        FakeMeshEdit m;
        const double x0 = u(rng), y0 = u(rng), z0 = u(rng), side = s(rng);
        std::vector<st_GCoreVertex*> p;
        for (int i = 0; i < 8; ++i)
            p.push_back(
                m.AddPnt(x0 + side * (i & 1), y0 + side * ((i >> 1) & 1), z0 + side * ((i >> 2) & 1)));
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces)
            m.AddPol(HOST_ID_FACE, {p[f[0]], p[f[1]], p[f[2]], p[f[3]]});
        const V3 pivot(u(rng), u(rng), u(rng));
        const V3 dir(u(rng), u(rng), u(rng));
        const V3 k(u(rng), u(rng), u(rng));
        LwElements es;
        es.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, m.Op());
        Clone obj(es);
        obj.Alloc(f_ObjAlloc_Polys);
        es.BuildBegin(nullptr);
        ASSERT_EQ(obj.Mirror(pivot, pivot + dir, Ucs(k)), 0);
        const auto all = m.FaceCorners();
        ASSERT_EQ(all.size(), 12u);
        auto volume = [](const std::vector<std::vector<V3>>& fs, size_t from, size_t to) {
            double v = 0;
            for (size_t i = from; i < to; ++i)
                for (size_t c = 1; c + 1 < fs[i].size(); ++c)
                    v += fs[i][0].Dot(fs[i][c].Cross(fs[i][c + 1]));
            return v / 6;
        };
        const double v0 = side * side * side;
        EXPECT_NEAR(volume(all, 0, 6), v0, 1e-9 * (1 + v0));
        EXPECT_NEAR(volume(all, 6, 12), v0, 1e-7 * (1 + v0));
        const V3 n = dir.Cross(k);
        const double q = n.Dot(n);
        for (size_t f = 0; f < 6; ++f)
            for (size_t c = 0; c < 4; ++c) {
                const size_t from = c == 0 ? 0 : 4 - c;
                const V3& a = all[f][from];
                const V3& b = all[6 + f][c];
                EXPECT_LT((Clone::MirrorPnt(a, pivot, n, q) - b).Length(), 1e-9 * (1 + a.Length()));
                EXPECT_NEAR((a - pivot).Dot(n), -(b - pivot).Dot(n), 1e-8 * (1 + q));
                EXPECT_LT((Clone::MirrorPnt(b, pivot, n, q) - a).Length(), 1e-8 * (1 + a.Length()));
            }
    }
}

TEST(Clone, ResetGeomClearsThePickState) {
    ASSERT_TRUE(RegisterCellClasses());
    FakeMeshEdit m;
    LwElements es;
    Clone obj(es);
    obj.pickIndex = 3;
    obj.values.Add(1.5, 4);
    obj.triples.Add(Vec3<int>(1, 2, 3), 4);
    obj.ResetGeom();
    EXPECT_EQ(obj.pickIndex, -1);
    EXPECT_EQ(obj.values.Count(), 0);
    EXPECT_EQ(obj.triples.Count(), 0);
    EXPECT_EQ(obj.Geom(), nullptr);
    const s_CellDesc* d = Cell::FindDesc(Clone::kCellKey);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->base_key, GObj::kCellKey);
}

}  // namespace CloneTest
