// The snap query: the order of the modes, their fallbacks and what each
// mode finds on curves and faces.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/framework/HndLeg.h"
#include "tools/framework/UcsConstr.h"
#include "tools/snap/tests/SnapTestFix.h"

namespace SnapQueryTest {

using snaptest::SnapFix;
using snaptest::V3;

struct QueryCase {
    const char* name;
    int view;
    uint32_t on;  // mode switches, bits in the order of kBits
    bool prev;    // a previous point at (0.5, 1, 0)
    bool ucs;     // the XY work plane
    V3 at;
    const char* label;
    V3 want;
};

// SNAP_OPTIONS fields set from QueryCase::on.
constexpr int32_t SNAP_OPTIONS::*kBits[] = {&SNAP_OPTIONS::INT,  &SNAP_OPTIONS::END,  &SNAP_OPTIONS::PERP,
                                            &SNAP_OPTIONS::TAN,  &SNAP_OPTIONS::CENT, &SNAP_OPTIONS::PNT,
                                            &SNAP_OPTIONS::AXIS, &SNAP_OPTIONS::NEAR};
constexpr uint32_t INT = 1, END = 2, PERP = 4, CENT = 16, AXIS = 64, NEAR = 128;

// Two lines crossing at (1, 0, 0): one from (0, 0, 0) to (1, 0, 0) ends
// there, the other runs from (1, -1, 0) to (1, 1, 0); a triangle beside.
TEST(CSnap, ModesInOrder) {
    const QueryCase cases[] = {
        {"int before end", e_PAxis_Back, INT | END, false, false, V3(1.02, 0.01, 0), "int", V3(1, 0, 0)},
        {"end alone", e_PAxis_Back, END, false, false, V3(0.02, 0.01, 0), "end", V3(0, 0, 0)},
        {"perp without previous falls through", e_PAxis_Back, PERP | NEAR, false, false, V3(0.5, 0.03, 0),
         "near", V3(0.5, 0, 0)},
        {"perp from the previous point", e_PAxis_Back, PERP | NEAR, true, false, V3(0.48, 0.03, 0), "perp",
         V3(0.5, 0, 0)},
        {"axis without ucs falls to near", e_PAxis_Back, AXIS | NEAR, false, false, V3(0.3, 0.02, 0), "near",
         V3(0.3, 0, 0)},
        {"axis on the ucs", e_PAxis_Back, AXIS | NEAR, false, true, V3(-0.3, 0.02, 0), "axis",
         V3(-0.3, 0, 0)},
        {"centre of a straight segment", e_PAxis_Back, CENT, false, false, V3(0.3, 0.02, 0), "cent",
         V3(0.5, 0, 0)},
        {"centre of a triangle", e_PAxis_Back, CENT, false, false, V3(3.5, 0.01, 0), "cent",
         V3(4, 1.0 / 3, 0)},
        {"int in 3D without ucs fails", e_PAxis_Persp, INT | NEAR, false, false, V3(1.0, 0.5, 0), "near",
         V3(1, 0.5, 0)},
        {"int in 3D on the ucs", e_PAxis_Persp, INT, false, true, V3(1.02, 0.01, 0), "int", V3(1, 0, 0)},
        {"near on a face edge in 3D", e_PAxis_Persp, NEAR, false, false, V3(4, -0.02, 0), "near",
         V3(4, 0, 0)},
    };
    const CSys<double> ucs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    const V3 prev(0.5, 1, 0);
    for (const QueryCase& c : cases) {
        SnapFix f;
        f.View(c.view);
        for (int b = 0; b < 8; ++b)
            f.O().*kBits[b] = (c.on >> b) & 1u;
        f.O().INST = 0;
        f.C().AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 4);
        f.C().AddLine(V3(1, -1, 0), V3(1, 1, 0), -1, 4);
        f.AddFace({V3(3, 0, 0), V3(5, 0, 0), V3(4, 1, 0)});
        f.At(c.at);
        EXPECT_TRUE(f.snap->SnapPoint(f.ev, c.ucs ? &ucs : nullptr, c.prev ? &prev : nullptr)) << c.name;
        EXPECT_STREQ(f.R().Comment(), c.label) << c.name;
        EXPECT_NEAR((f.ev.snapOutLeg - c.want).Length(), 0, 1e-9) << c.name;
    }
}

// Snapping off stores nothing from geometry; on a UCS with the grid mode 2
// the event still lands on the grid, and a grid step of 0 leaves it.
TEST(CSnap, SnapOffStillRoundsToTheUcsGrid) {
    SnapFix f;
    f.O().SNAP = 0;
    f.O().GRID_MODE = 2;
    f.O().GRID_VALUE = 0.5;
    f.C().AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 4);
    const CSys<double> ucs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    f.At(V3(0.3, 0.01, 0));
    EXPECT_FALSE(f.snap->SnapPoint(f.ev, nullptr));
    EXPECT_EQ(f.R().Count(), 0);
    EXPECT_EQ(f.ev.snapOutLeg, V3(0.3, 0.01, 0));
    f.At(V3(0.3, 0.01, 0));
    f.snap->SnapPoint(f.ev, &ucs);
    EXPECT_EQ(f.ev.snapOutLeg, V3(0.5, 0, 0));
    for (int k = 0; k < f.R().Count(); ++k)
        EXPECT_EQ(f.R().At(k).Pick(), nullptr);
    double len = 0;
    EXPECT_TRUE(f.snap->SnapLength(len, 1.3));
    EXPECT_EQ(len, 1.5);
    f.O().GRID_VALUE = 0;
    f.At(V3(0.3, 0.01, 0));
    f.snap->SnapPoint(f.ev, &ucs);
    EXPECT_EQ(f.ev.snapOutLeg, V3(0.3, 0.01, 0));
}

// The near mode on a UCS grid crosses the snapped curve with the grid line.
TEST(CSnap, NearOnTheUcsGridCrossesTheCurve) {
    SnapFix f;
    f.O().END = 0;
    f.O().GRID_MODE = 2;
    f.O().GRID_VALUE = 0.25;
    f.C().AddLine(V3(0, 0, 0), V3(1, 1, 0), -1, 4);
    const CSys<double> ucs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    f.At(V3(0.26, 0.27, 0));
    ASSERT_TRUE(f.snap->SnapPoint(f.ev, &ucs));
    EXPECT_STREQ(f.R().Comment(), "near");
    EXPECT_NEAR((f.ev.snapOutLeg - V3(0.25, 0.25, 0)).Length(), 0, 1e-9);
}

// Two ends become projection points; where the J ray of the first meets
// the I ray of the second, the intersection names both rays and is drawn
// with them.
TEST(CSnap, IntersectionOfProjectionRaysNamesTheRays) {
    SnapFix f;
    f.O().PROJ = 1;
    f.O().PROJ_ORTHO = 1;
    f.O().PROJ_COUNT = 2;
    f.O().INT = 1;
    f.C().AddLine(V3(0, 0, 0), V3(1, 1, 0), -1, 4);
    const CSys<double> ucs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    for (const V3& p : {V3(0, 0, 0), V3(1, 1, 0)}) {
        f.At(p + V3(0.01, 0.01, 0));
        ASSERT_TRUE(f.snap->SnapPoint(f.ev, &ucs));
        EXPECT_STREQ(f.R().Comment(), "end");
    }
    ASSERT_EQ(f.R().ProjPntCount(), 2);
    f.At(V3(-0.01, 1.01, 0));
    ASSERT_TRUE(f.snap->SnapPoint(f.ev, &ucs));
    EXPECT_STREQ(f.R().Comment(), "int");
    EXPECT_NEAR((f.ev.snapOutLeg - V3(0, 1, 0)).Length(), 0, 1e-9);
    ASSERT_EQ(f.R().ProjRayCount(), 2);
    const DynamicArray<int>& refs = f.R().Best()->refs;
    ASSERT_EQ(refs.Count(), 2);
    EXPECT_EQ(refs[0] + refs[1], 1);
    RecordVpt v;
    f.R().Draw(v, *f.snap);
    const std::vector<std::string> texts = v.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "ortho"), 2);
}

// Projection snapping on a ray: the foot of the cursor, labelled "proj";
// with the ruler on in absolute mode the foot moves to a step ("rul").
TEST(CSnap, ProjectionFootAndRulerStep) {
    for (int ruler : {0, 1}) {
        SnapFix f;
        f.O().PROJ = 1;
        f.O().PROJ_ORTHO = 1;
        f.O().RULER = ruler;
        f.O().RULER_ABS = 0.5;
        f.O().NEAR = 0;
        f.C().AddLine(V3(0, 0, 0), V3(0, -1, 0), -1, 4);
        f.At(V3(0.01, 0.01, 0));
        ASSERT_TRUE(f.snap->SnapPoint(f.ev, nullptr));
        f.At(V3(0.97, 0.02, 0));
        ASSERT_TRUE(f.snap->SnapPoint(f.ev, nullptr)) << ruler;
        EXPECT_STREQ(f.R().Comment(), ruler ? "rul" : "proj");
        EXPECT_NEAR((f.ev.snapOutLeg - V3(ruler ? 1.0 : 0.97, 0, 0)).Length(), 0, 1e-9) << ruler;
    }
}

// A handle's constraint gives the query its previous point (a pivot) and,
// with the constraint key held, its ray: off the geometry the point lands
// on the ray.
TEST(CSnap, HandleConstraintGivesPivotAndRay) {
    SnapFix f;
    f.O().PERP = 1;
    f.C().AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 4);
    BUcs ucs;
    ucs.RCSysM() = CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    HndLeg pivot(V3(0.5, 1, 0));
    HndLeg h(V3(0, 0, 0));
    h.constr.MoveObj(new PivUcsConstr(ucs, &ucs.RCSysC(), SSlave<HndLeg>(pivot)));
    SSlave<HndLeg> link(h);
    f.At(V3(0.48, 0.03, 0));
    ASSERT_TRUE(f.snap->SnapPoint(f.ev, link, nullptr));
    EXPECT_STREQ(f.R().Comment(), "perp");
    EXPECT_NEAR((f.ev.snapOutLeg - V3(0.5, 0, 0)).Length(), 0, 1e-9);

    HndLeg r(V3(0, 0, 0));
    r.constr.MoveObj(new RayConstr_leg(BRay3<double>(V3(0, 3, 0), V3(1, 1, 0))));
    SSlave<HndLeg> rl(r);
    f.ev.keys = 2;
    f.At(V3(2, 4.9, 0));
    ASSERT_TRUE(f.snap->SnapPoint(f.ev, rl, nullptr));
    EXPECT_STREQ(f.R().Comment(), "");
    EXPECT_NEAR((f.ev.snapOutLeg - V3(1.95, 4.95, 0)).Length(), 0, 1e-9);
    // Without the key the ray is not kept: nothing near, the cursor stays.
    f.ev.keys = 0;
    f.At(V3(2, 4.9, 0));
    EXPECT_FALSE(f.snap->SnapPoint(f.ev, rl, nullptr));
    EXPECT_EQ(f.ev.snapOutLeg, V3(2, 4.9, 0));
}

}  // namespace SnapQueryTest
