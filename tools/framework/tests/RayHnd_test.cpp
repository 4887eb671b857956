// Ray handles: the ray out of an open curve end, a face edge and a surface
// edge, checked against the geometry; the position from the value; the drag
// along the ray with its limits; the value drag and the drawing.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data_structures/cell/HCell.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "options/PresetOpt.h"
#include "tools/framework/RayHnd.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/framework/tests/HndTestUtil.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"

namespace RayHndTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using fwtest::ExpectV3;
using fwtest::kWorld;
constexpr double kU = PolPick<double>::kUnsetT;

const std::vector<V3> kOutline{V3(0, 0, 1), V3(6, 0, 1), V3(6, 6, 1), V3(0, 6, 1)};
const std::vector<V3> kHole{V3(2, 2, 1), V3(2, 4, 1), V3(4, 4, 1), V3(4, 2, 1)};

// Crossing count in x-y.
bool Inside(const std::vector<V3>& ring, const V3& p) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const V3 &a = ring[i], &b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Curves 0 an open polyline (0,0,0) (2,0,0) (2,1,0), 1 a closed square.
// Faces 0 a quad listed anticlockwise from +z, 1 the same clockwise, 2 a
// square with a square hole. Surface 0 a flat patch over (0..1)² at z 0.
struct RayFixture : ::testing::Test {
    fwtest::ScopedOptTree tree;
    fwtest::ScopedOptLeg leg;
    fwtest::ViewEvent view;
    meshtest::NoElems elems;
    GObj obj{elems};
    HCell owner;
    Tag* value = nullptr;
    Tag* option = nullptr;

    void SetUp() override {
        value = owner.AddTag("RayVal", new DblCell(0));
        option = owner.AddTag("Option", new ValType);
        Kind(1, 0, 0);
        view.View(e_PAxis_Persp, 1.0, kWorld);
        ASSERT_TRUE(obj.AllocObjectTopo(false));
        GObjGeom& g = *obj.Geom();
        Line({V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0)}, false);
        Line({V3(5, 0, 0), V3(6, 0, 0), V3(6, 1, 0), V3(5, 1, 0)}, true);
        Face({V3(0, 0, 0), V3(4, 0, 0), V3(4, 2, 0), V3(0, 2, 0)});
        Face({V3(0, 0, 0), V3(0, 2, 0), V3(4, 2, 0), V3(4, 0, 0)});
        Container<DynamicArray<int>> loops;
        for (const auto* ring : {&kOutline, &kHole}) {
            auto* l = new DynamicArray<int>;
            for (const V3& p : *ring)
                l->Add(g.polys.pnts.AddPoint(p, 16), 4);
            loops.Add(l, 2);
        }
        g.polys.pols.Add(new Pol(g.polys.pnts, loops, 1e-9), 4);
        g.polys.surfs.Add(nsurftest::MakePlane(g.polys.pnts, 1, 1, 2, 2), 4);
    }
    void Line(const std::vector<V3>& pts, bool closed) {
        VectorArray<V3, double> a;
        for (const V3& p : pts)
            a.Add(p, 4);
        obj.Geom()->curs.AddPolyLine(a, closed, -1, 4);
    }
    void Face(const std::vector<V3>& pts) {
        DynamicArray<int> idx;
        for (const V3& p : pts)
            idx.Add(obj.Geom()->polys.pnts.AddPoint(p, 16), 4);
        obj.Geom()->polys.AddPol(idx, 4);
    }
    void Kind(int type, int adjust, int range) {
        HCell* set = static_cast<HCell*>(option->GetM());
        *set->GetTagM(0)->IntDirt() = type;
        *set->GetTagM(1)->IntDirt() = adjust;
        *set->GetTagM(2)->IntDirt() = range;
    }
    double Val() const { return static_cast<const DblCell*>(value->Get())->m_val; }
    void SetVal(double v) { static_cast<DblCell*>(value->GetM())->m_val = v; }
    RayHnd Make(const GeomPick<double>& pick) { return RayHnd(pick, obj, *value, *option); }
};

}  // namespace

// Open curve ends point out of the curve; other curve picks, points and
// faces give no ray, and the handle sits at the origin then.
TEST_F(RayFixture, RaysOutOfOpenEndsAndFaceEdges) {
    struct Case {
        const char* what;
        std::unique_ptr<GeomPick<double>> pick;
        V3 o, d;  // d zero: no ray
    };
    std::vector<Case> cases;
    auto add = [&](const char* w, GeomPick<double>* p, V3 o, V3 d) {
        cases.push_back(Case{w, std::unique_ptr<GeomPick<double>>(p), o, d});
    };
    add("curve start", new CurPick<double>(0, 0, 0, kU), V3(0, 0, 0), V3(-1, 0, 0));
    add("curve end", new CurPick<double>(0, 1, 1, kU), V3(2, 1, 0), V3(0, 1, 0));
    add("curve corner", new CurPick<double>(0, 0, 1, kU), V3(), V3());
    add("closed curve's seam", new CurPick<double>(1, 0, 0, kU), V3(), V3());
    add("whole curve", new CurPick<double>(0, -1, -1, kU), V3(), V3());
    add("anticlockwise quad's edge", new PolPick<double>(0, 0, 0, -1, 0.2), V3(2, 0, 0), V3(0, -1, 0));
    add("clockwise quad's edge", new PolPick<double>(1, 0, 0, -1, kU), V3(0, 1, 0), V3(-1, 0, 0));
    add("quad's third edge", new PolPick<double>(0, 0, 2, -1, kU), V3(2, 2, 0), V3(0, 1, 0));
    add("face without edge", new PolPick<double>(0, -1, -1, -1, kU), V3(), V3());
    add("face the object lacks", new PolPick<double>(9, 0, 0, -1, kU), V3(), V3());
    add("surface face", new ESurPick<double>(0, -1, -1, -1, kU), V3(), V3());
    SetVal(0.5);
    for (const Case& c : cases) {
        const RayHnd h = Make(*c.pick);
        EXPECT_TRUE(h.IsRayHnd());
        ExpectV3(h.ray.o, c.o);
        ExpectV3(h.ray.d, c.d);
        ExpectV3(h.pos, c.o + c.d * 0.5);
        ExpectV3(h.downPos, h.pos);
        if (HasFailure())
            FAIL() << c.what;
    }
}

// Every edge of a face with a hole, bridges aside: the ray starts at the
// edge's middle, lies in the face's plane across the edge, and leaves the
// face's material (into the hole for the hole's edges).
TEST_F(RayFixture, FaceWithAHoleOpensOutwardAndIntoTheHole) {
    const Pol& p = *obj.Geom()->polys.pols[2];
    int holeEdges = 0;
    for (int e = 0; e < p.Count(); ++e) {
        if (p.IsJumperEdg(e))
            continue;
        const RayHnd h = Make(PolPick<double>(2, 0, e, -1, kU));
        const V3 a = p.CornerPos(e), b = p.CornerPos((e + 1) % p.Count());
        ExpectV3(h.ray.o, (a + b) * 0.5);
        EXPECT_NEAR(h.ray.d.Length(), 1, 1e-12) << e;
        EXPECT_NEAR(h.ray.d.z, 0, 1e-12) << e;
        EXPECT_NEAR(h.ray.d.Dot(b - a), 0, 1e-12) << e;
        auto material = [](const V3& q) { return Inside(kOutline, q) && !Inside(kHole, q); };
        EXPECT_TRUE(material(h.ray.o - h.ray.d * 0.01)) << e;
        EXPECT_FALSE(material(h.ray.o + h.ray.d * 0.01)) << e;
        holeEdges += Inside(kHole, h.ray.o + h.ray.d * 0.01);
    }
    EXPECT_EQ(holeEdges, 4);
}

// Surface edges: the middle of the edge, out of the patch in its plane.
TEST_F(RayFixture, SurfaceEdgesOpenOutOfThePatch) {
    const Surf& s = *obj.Geom()->polys.surfs[0];
    ASSERT_EQ(s.EdgCount(0), 4);
    for (int e = 0; e < 4; ++e) {
        const RayHnd h = Make(ESurPick<double>(0, 0, e, -1, 0.1));
        const BaseSeg<double>& seg = *s[0][e];
        ExpectV3(h.ray.o, (seg.PC(0).CalcCp() + seg.PC(seg.Count() - 1).CalcCp()) * 0.5);
        EXPECT_NEAR(h.ray.d.Length(), 1, 1e-12) << e;
        EXPECT_NEAR(h.ray.d.z, 0, 1e-12) << e;
        EXPECT_GT(h.ray.d.Dot(h.ray.o - V3(0.5, 0.5, 0)), 0.4) << e;
    }
}

// The drag takes the ray point nearest the cursor ray: behind the start of
// the curve the value goes negative, and a not-negative range cuts it to 0.
TEST_F(RayFixture, DragAlongTheRayWithinTheLimits) {
    RayHnd h = Make(CurPick<double>(0, 0, 0, kU));  // from (0,0,0) along -x
    struct Case {
        int range;
        double x;  // the cursor ray runs down through (x, 0.3, 5)
        double val;
    };
    const Case cases[] = {{0, -1.5, 1.5}, {0, 0.75, -0.75}, {1, 0.75, 0}, {2, -2, 0}, {1, -2, 2}};
    for (const Case& c : cases) {
        Kind(1, 0, c.range);
        view.Ray(V3(c.x, 0.3, 5), V3(0, 0, -1));
        h.MoveHnd_leg(view.ev);
        EXPECT_NEAR(Val(), c.val, 1e-12) << c.x;
        ExpectV3(h.pos, V3(-c.val, 0, 0));
    }
    // A cursor ray along the handle's changes nothing.
    view.Ray(V3(7, 0, 0), V3(1, 0, 0));
    h.MoveHnd_leg(view.ev);
    EXPECT_NEAR(Val(), 2, 1e-12);
    ExpectV3(h.pos, V3(-2, 0, 0));
    // A handle without a ray stays at its origin.
    RayHnd none = Make(CurPick<double>(0, 0, 1, kU));
    view.Ray(V3(3, 0, 5), V3(0, 0, -1));
    none.MoveHnd_leg(view.ev);
    ExpectV3(none.pos, V3());
}

// A value drag moves the handle and its drag start to the new value.
TEST_F(RayFixture, ValueDragPlacesTheHandle) {
    RayHnd h = Make(PolPick<double>(0, 0, 0, -1, kU));  // from (2,0,0) along -y
    h.DownHnd();
    view.ev.downVpt = V2(0, 0);
    view.ev.eventVpt = V2(1.25, 0);
    EXPECT_TRUE(h.AdjustValue(view.ev));
    EXPECT_NEAR(Val(), 1.25, 1e-12);
    ExpectV3(h.pos, V3(2, -1.25, 0));
    ExpectV3(h.downPos, h.pos);
}

TEST_F(RayFixture, DrawsTheLineBackToTheOriginAndThePoint) {
    SetVal(2);
    RayHnd h = Make(CurPick<double>(0, 1, 1, kU));
    view.vpt.prims.clear();
    EXPECT_TRUE(h.Draw(view.vpt));
    ASSERT_EQ(view.vpt.prims.size(), 2u);
    const VptPrim& line = view.vpt.prims[0];
    EXPECT_EQ(line.kind, e_VptPrim::Line);
    ExpectV3(line.a, V3(2, 3, 0));
    ExpectV3(line.b, V3(2, 1, 0));
    EXPECT_EQ(line.col, 2);
    EXPECT_EQ(view.vpt.prims[1].kind, e_VptPrim::Pnt);
    EXPECT_EQ(view.vpt.prims[1].col, 3);
    EXPECT_EQ(view.vpt.prims[1].brush, 3);
    h.enabled = false;
    EXPECT_FALSE(h.Draw(view.vpt));
}

}  // namespace RayHndTest
