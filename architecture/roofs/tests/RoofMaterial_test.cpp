/*
 * Checks ApplyRoofMaterial on a two-face mesh that already carries a material. A call is expected
 * to forget the old list. With a non-zero switch it then adds one material and gives index 0 to
 * the faces; with the switch zero or absent the faces get -1 and the list stays empty. An unnamed
 * or missing option falls back to the name roof and a grey, and neither is written back to the
 * option.
 */
#include "architecture/roofs/RoofMaterial.h"

#include <gtest/gtest.h>

#include "data_structures/cell/BMaterial.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"

namespace {

using V = Vec3<double>;

// Two triangles over four points, and a material the set held before.
struct Scene {
    // Declared before p because p is constructed from it, and members are initialised in
    // declaration order.
    meshtest::NoElems es;
    Polys p{es};
    Scene() {
        for (const V& v : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)})
            p.pnts.AddPoint(v, 4);
        const int a[3] = {0, 1, 2}, b[3] = {0, 2, 3};
        p.AddPol(a, 3, 2);
        p.AddPol(b, 3, 2);
        es.AddMatNameUniq("old", V(1, 0, 0), 1);
        // The faces start at index 0, so the cases that expect -1 show that the call really resets
        // them.
        p.SetMaterial(0);
    }
};

TEST(RoofMaterial, FollowsTheCustomSwitchAndTheName) {
    struct Case {
        const char* what;
        bool hasSwitch;
        int custom;
        const char* name;
        int index;          // given to every face
        const char* made;   // the one material of the set, null for none
        const char* after;  // the option's name afterwards
        V colour;
    };
    const V grey(0.5, 0.51171875, 0.63671875), own(0.2, 0.3, 0.4);
    const Case cases[] = {
        {"switch off", true, 0, "tiles", -1, nullptr, "", own},
        {"no switch", false, 0, "tiles", -1, nullptr, "", own},
        {"custom, named", true, 1, "tiles", 0, "tiles", "tiles", own},
        {"custom, any non-zero", true, 7, "slate", 0, "slate", "slate", own},
        {"custom, unnamed", true, 1, "", 0, "roof", "", grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        IntCell cust;
        cust.m_val = c.custom;
        BMaterial mat;
        mat.m_val.SetString(c.name);
        mat.m_color = own;
        EXPECT_EQ(ApplyRoofMaterial(s.p, s.es, c.hasSwitch ? &cust : nullptr, &mat), c.index);
        for (const Pol* f : s.p.pols)
            EXPECT_EQ(f->mat, c.index);
        EXPECT_STREQ(mat.m_val.GetString(), c.after);
        EXPECT_EQ(mat.m_color, own) << "the option's colour stays";
        if (!c.made) {
            EXPECT_EQ(s.es.materials.Count(), 0) << "the old list is forgotten";
            continue;
        }
        ASSERT_EQ(s.es.materials.Count(), 1);
        EXPECT_STREQ(s.es.materials[0]->m_val.GetString(), c.made);
        EXPECT_EQ(s.es.materials[0]->m_color, c.colour);
    }
}

TEST(RoofMaterial, AMissingMaterialGivesTheRoofGrey) {
    Scene s;
    IntCell cust;
    cust.m_val = 1;
    EXPECT_EQ(ApplyRoofMaterial(s.p, s.es, &cust, nullptr), 0);
    ASSERT_EQ(s.es.materials.Count(), 1);
    EXPECT_STREQ(s.es.materials[0]->m_val.GetString(), "roof");
    // Same scene again: switching off must also clear the roof material the first call made, even
    // with no option to read.
    cust.m_val = 0;
    EXPECT_EQ(ApplyRoofMaterial(s.p, s.es, &cust, nullptr), -1);
    EXPECT_EQ(s.es.materials.Count(), 0);
}

}  // namespace
