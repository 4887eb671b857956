#pragma once
// Two surfaces of the current object for the library tools' tests:
// "Brick" with a "BaseColor", "Plain" without one; and a layer of two
// selected faces on them, joined along an edge (one volume, open).

#include <gtest/gtest.h>

#include <cstring>

#include "host/mesh/tests/FakeMeshEdit.h"
#include "library/Shape3D.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "sdk/HostSdk.h"

namespace libsurf {

inline double g_brick[3] = {0.8, 0.2, 0.1};
inline double g_plain[1] = {0};

inline HostSurfaceID Id(double* a) {
    return reinterpret_cast<HostSurfaceID>(a);
}

inline HostSurfaceID* ByName(const char* name, const char* /*object*/) {
    static HostSurfaceID found[2] = {nullptr, nullptr};
    found[0] = !name                             ? nullptr
               : std::strcmp(name, "Brick") == 0 ? Id(g_brick)
               : std::strcmp(name, "Plain") == 0 ? Id(g_plain)
                                                 : nullptr;
    return found;
}

inline double* Flt(HostSurfaceID id, const char* channel) {
    return id == Id(g_brick) && std::strcmp(channel, HOST_SURF_BASE_COLOR) == 0 ? g_brick : nullptr;
}

// The surface service; null for every other.
inline void* Global(const char* name, int /*use*/) {
    static HostSurfaceFuncs surf{nullptr, nullptr, nullptr, &ByName, nullptr, &Flt};
    return name && std::strcmp(name, HOST_SVC_SURFACE) == 0 ? &surf : nullptr;
}

// A floor on "Brick" and a wall on "Plain" sharing the edge y = 0.
inline void TwoSurfaceFaces(FakeMeshEdit& mesh) {
    st_GCoreVertex* a = mesh.AddPnt(0, 0, 0);
    st_GCoreVertex* b = mesh.AddPnt(1, 0, 0);
    st_GCoreVertex* c = mesh.AddPnt(1, 1, 0);
    st_GCoreVertex* d = mesh.AddPnt(0, 1, 0);
    st_GCoreVertex* e = mesh.AddPnt(1, 0, 1);
    st_GCoreVertex* f = mesh.AddPnt(0, 0, 1);
    mesh.Select(mesh.AddPol(HOST_ID_FACE, {a, b, c, d}, "Brick"), true);
    mesh.Select(mesh.AddPol(HOST_ID_FACE, {a, f, e, b}, "Plain"), true);
}

// Every face of the model and of the volumes carries its surface's
// material: the floor 0, the wall 1, the second index -1.
inline void ExpectFaceMaterials(const GObj& o) {
    const GObjGeom* g = o.Geom();
    ASSERT_NE(g, nullptr);
    const auto check = [](const Polys& set, const char* what) {
        ASSERT_EQ(set.pols.Count(), 2) << what;
        for (int i = 0; i < 2; ++i) {
            const Pol* f = set.pols[i];
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->mat, f->elem) << what << " face " << i;
            EXPECT_EQ(f->fourth, -1) << what;
        }
    };
    check(g->polys, "model");
    ASSERT_EQ(g->vols.Count(), 1);
    check(*g->vols.objects[0], "volume");
}

// The stored shape's faces keep both surfaces: "Brick" its colour, "Plain"
// a new material's grey.
inline void ExpectStoredMaterials(const Shape3D& back) {
    ASSERT_EQ(back.materials.Count(), 2);
    EXPECT_STREQ(back.materials[0]->m_val.GetString(), "Brick");
    EXPECT_EQ(back.materials[0]->m_color, Vec3<double>(0.8, 0.2, 0.1));
    EXPECT_STREQ(back.materials[1]->m_val.GetString(), "Plain");
    EXPECT_EQ(back.materials[1]->m_color, Vec3<double>(0.7, 0.7, 0.7));
    ASSERT_EQ(back.polys.pols.Count(), 2);
    int seen[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const int m = back.polys.pols[i]->mat;
        ASSERT_TRUE(m == 0 || m == 1) << m;
        ++seen[m];
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 1);
}

}  // namespace libsurf
