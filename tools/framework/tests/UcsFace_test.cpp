// The system of a picked face: its corner seen from the view, the box of its
// corners on the plane and the system built on it, for a quad, a triangle, a
// polygon with a hole and a surface, read through the wrap of the object.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/GObjWrap.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"
#include "view/Ucs.h"

namespace UcsFaceTest {

namespace {

using V3 = Vec3<double>;
using CS = CSys<double>;
using fwtest::ExpectV3;
using fwtest::kWorld;
constexpr double kU = PolPick<double>::kUnsetT;

// A model whose every picked edge has one fixed tangent.
class TanModel : public PickModel<double> {
public:
    V3 tan;
    TanModel() : m_this(kThisLink, this) {}
    ~TanModel() override { m_this.ReleaseFromRef(); }
    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }
    bool CalcPickEdgTan(V3& t, const GeomPick<double>& pick) const override {
        t = tan;
        return pick.IsEdgI();
    }

private:
    SMaster<Cell> m_this;
};

// The wrap of an object: faces 0 a quad in z 0, 1 a triangle in y 0, 2 a
// square with a square hole in z 1; surface 0 a bilinear patch in x 3.
class FaceWrap : public GObjWrap {
public:
    meshtest::NoElems elems;
    GObj obj{elems};
    TanModel model;
    FaceWrap() : GObjWrap(nullptr) {
        obj.AllocObjectTopo(false);
        Face({V3(0, 0, 0), V3(4, 0, 0), V3(4, 2, 0), V3(0, 2, 0)});
        Face({V3(0, 0, 0), V3(2, 0, 0), V3(0, 0, 2)});
        Points<double>& t = obj.Geom()->polys.pnts;
        Container<DynamicArray<int>> loops;
        for (const auto& ring : {std::vector<V3>{V3(0, 0, 1), V3(6, 0, 1), V3(6, 6, 1), V3(0, 6, 1)},
                                 std::vector<V3>{V3(2, 2, 1), V3(2, 4, 1), V3(4, 4, 1), V3(4, 2, 1)}}) {
            auto* l = new DynamicArray<int>;
            for (const V3& p : ring)
                l->Add(t.AddPoint(p, 16), 4);
            loops.Add(l, 2);
        }
        obj.Geom()->polys.pols.Add(new Pol(t, loops, 1e-9), 4);
        obj.Geom()->polys.surfs.Add(nsurftest::Make(t, 1, 1, 2, 2, [](int u, int v) { return V3(3, u, v); }),
                                    4);
    }
    const GObj* WrapNObjC() const override { return &obj; }
    SSlave<PickModel<double>> SnapNurbsDefer() override { return SSlave<PickModel<double>>(model); }

private:
    void Face(const std::vector<V3>& corners) {
        DynamicArray<int> idx;
        for (const V3& p : corners)
            idx.Add(obj.Geom()->polys.pnts.AddPoint(p, 16), 4);
        obj.Geom()->polys.AddPol(idx, 4);
    }
};

struct UcsFace : ::testing::Test {
    fwtest::ScopedOptTree tree;
    RecordVpt vpt;
    BEvent ev;
    FaceWrap wrap;
    BUcs ucs;

    void View(const CS& rcs) {
        vpt.SetView(e_PAxis_Persp, 0.01, rcs);
        ev.ChangeViewport(vpt);
        ev.axis = e_PAxis_Persp;
    }
    // The UCS's picked item: pick on the wrap, mask, the face normal.
    void Pick(GeomPick<double>* pick, f_SnapMask mask, const V3& normal, bool bind = true) {
        auto* p = new GeomEventPick<double>(pick, mask, V3(), normal, 0, 0);
        if (bind)
            p->AllocWrap(wrap.WrapSL());
        ucs.MovePick(p);
    }
};

void ExpectOrthonormal(const CS& cs) {
    for (const V3* a : {&cs.I, &cs.J, &cs.K})
        EXPECT_NEAR(a->Length(), 1, 1e-12);
    EXPECT_NEAR(cs.I.Dot(cs.J), 0, 1e-12);
    EXPECT_NEAR(cs.J.Dot(cs.K), 0, 1e-12);
    EXPECT_NEAR(cs.K.Dot(cs.I), 0, 1e-12);
}

}  // namespace

// The corner nearest each corner of the extremes, seen from the view: a
// turned view picks other corners; the hole's corners never compete.
TEST_F(UcsFace, CornerOfThePickedFaceByView) {
    const CS turned(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3());  // x up the screen
    struct Case {
        int face;
        const CS* view;
        int corner;
        V3 want;
    };
    const Case cases[] = {
        {0, &kWorld, 0, V3(0, 0, 0)}, {0, &kWorld, 1, V3(4, 0, 0)},  {0, &kWorld, 2, V3(4, 2, 0)},
        {0, &kWorld, 3, V3(0, 2, 0)}, {0, &kWorld, -1, V3(0, 2, 0)}, {0, &kWorld, 6, V3(4, 2, 0)},
        {0, &turned, 0, V3(4, 0, 0)}, {0, &turned, 2, V3(0, 2, 0)},  {1, &kWorld, 1, V3(2, 0, 0)},
        {2, &kWorld, 2, V3(6, 6, 1)}, {2, &kWorld, 0, V3(0, 0, 1)},
    };
    for (const Case& c : cases) {
        Pick(new PolPick<double>(c.face, -1, -1, -1, kU), f_SnapMask_Pol, V3(0, 0, 1));
        V3 out(9, 9, 9);
        ASSERT_TRUE(ucs.CalcPolPickCorner(out, c.corner, *c.view)) << c.face << " " << c.corner;
        ExpectV3(out, c.want);
    }
}

// Every face pick kind asks for the whole face; picks off a face, without a
// wrap or on a face the object lacks give nothing.
TEST_F(UcsFace, CornerNeedsAFaceOnAWrap) {
    V3 out;
    Pick(new PolPick<double>(0, 0, 1, 1, kU), f_SnapMask_Pol, V3(0, 0, 1));  // a corner of face 0
    ASSERT_TRUE(ucs.CalcPolPickCorner(out, 2, kWorld));
    ExpectV3(out, V3(4, 2, 0));
    Pick(new ESurPick<double>(0, -1, -1, -1, kU), f_SnapMask_Surf, V3(1, 0, 0));
    ASSERT_TRUE(ucs.CalcPolPickCorner(out, 0, CS(V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0), V3())));
    ExpectV3(out, V3(3, 0, 0));
    Pick(new ESurPick<double>(0, 0, 1, -1, kU), f_SnapMask_SurfEdg, V3(1, 0, 0));
    EXPECT_FALSE(ucs.CalcPolPickCorner(out, 0, kWorld));  // an edge pick is no face
    Pick(new PolPick<double>(0, -1, -1, -1, kU), f_SnapMask_Pol, V3(0, 0, 1), false);
    EXPECT_FALSE(ucs.CalcPolPickCorner(out, 0, kWorld));
    Pick(new PolPick<double>(7, -1, -1, -1, kU), f_SnapMask_Pol, V3(0, 0, 1));
    EXPECT_FALSE(ucs.CalcPolPickCorner(out, 0, kWorld));
    ucs.ResetPick();
    EXPECT_FALSE(ucs.CalcPolPickCorner(out, 0, kWorld));
    EXPECT_FALSE(ucs.CalcAreaBoxCS().set);
}

// The box of the corners in plane coordinates: the hole's corners lie inside
// the outline and leave it as it is.
TEST_F(UcsFace, AreaBoxInPlaneCoordinates) {
    ucs.RCSysM() = CS(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(1, 1, 0));
    Pick(new PolPick<double>(2, -1, -1, -1, kU), f_SnapMask_Pol, V3(0, 0, 1));
    const Box2<double> b = ucs.CalcAreaBoxCS();
    ASSERT_TRUE(b.set);
    EXPECT_EQ(b.min, Vec2<double>(-1, -5));
    EXPECT_EQ(b.max, Vec2<double>(5, 1));
}

// Systems on a quad, a triangle, a polygon with a hole: the origin at the
// "AutoCorner" corner, K the face normal, the view's dominant up direction as
// J, or its right direction as I when up runs along the normal.
TEST_F(UcsFace, SystemOnAPickedFace) {
    const CS tilted(V3(1, 0, 0), V3(0, 0.8, 0.6), V3(0, -0.6, 0.8), V3());  // up mostly +y
    struct Case {
        const char* what;
        int face;
        V3 normal;
        const CS* view;
        int corner;
        V3 origin;
        V3 j;  // zero: i instead
        V3 i;
    };
    const Case cases[] = {
        {"quad, top corner", 0, V3(0, 0, 1), &kWorld, 2, V3(4, 2, 0), V3(0, 1, 0), V3()},
        {"quad, tilted view", 0, V3(0, 0, 1), &tilted, 0, V3(0, 0, 0), V3(0, 1, 0), V3()},
        {"triangle along the view's up", 1, V3(0, 1, 0), &kWorld, 1, V3(2, 0, 0), V3(), V3(1, 0, 0)},
        {"polygon with a hole", 2, V3(0, 0, -1), &kWorld, 3, V3(0, 6, 1), V3(0, 1, 0), V3()},
    };
    for (const Case& c : cases) {
        tree.SetSnapInt(SnapOpt::kAutoCorner, c.corner);
        View(*c.view);
        Pick(new PolPick<double>(c.face, -1, -1, -1, kU), f_SnapMask_Pol, c.normal);
        CS out;
        ASSERT_TRUE(ucs._CalcRCSys(out, ev)) << c.what;
        ExpectV3(out.O, c.origin);
        ExpectV3(out.K, c.normal);
        if (c.j.IsZero())
            ExpectV3(out.I, c.i);
        else
            ExpectV3(out.J, c.j);
        ExpectOrthonormal(out);
    }
}

// A picked edge becomes the axis nearer its direction on screen, turned to
// point right or up.
TEST_F(UcsFace, EdgeTangentTakesTheNearerAxis) {
    View(kWorld);
    struct Case {
        V3 tan;
        bool alongI;
        V3 want;
    };
    const double s = std::sqrt(0.5);
    const Case cases[] = {
        {V3(1, 0, 0), true, V3(1, 0, 0)},           {V3(-1, 0, 0), true, V3(1, 0, 0)},
        {V3(0, -1, 0), false, V3(0, 1, 0)},         {V3(-0.6, 0.8, 0), false, V3(-0.6, 0.8, 0)},
        {V3(-0.8, -0.6, 0), true, V3(0.8, 0.6, 0)}, {V3(s, s, 0), false, V3(s, s, 0)},
    };
    for (const Case& c : cases) {
        wrap.model.tan = c.tan;
        Pick(new PolPick<double>(0, 0, 1, -1, 0.5), f_SnapMask_Pol, V3(0, 0, 1));
        CS out;
        ASSERT_TRUE(ucs._CalcRCSys(out, ev));
        ExpectV3(c.alongI ? out.I : out.J, c.want);
        ExpectV3(out.K, V3(0, 0, 1));
        ExpectOrthonormal(out);
    }
}

// No system without a corner, or for a normal no up or right axis leaves.
TEST_F(UcsFace, NoSystemWithoutCornerOrAxis) {
    View(kWorld);
    CS out;
    EXPECT_FALSE(ucs._CalcRCSys(out, ev));
    Pick(new PolPick<double>(0, -1, -1, -1, kU), f_SnapMask_Pol, V3());  // no normal
    EXPECT_FALSE(ucs._CalcRCSys(out, ev));
    Pick(new PolPick<double>(0, -1, -1, -1, kU), f_SnapMask_Pol, V3(0, 0, 1), false);
    EXPECT_FALSE(ucs._CalcRCSys(out, ev));
}

}  // namespace UcsFaceTest
