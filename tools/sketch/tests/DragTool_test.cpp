// The drag-and-weight pick tool over a snap engine: where its handle lands,
// the direction it is held to, the weight value of rational control points,
// picks naming geometry the snap object lacks, and the idle state after
// mouse-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/CurPick.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "servers/table/CellClasses.h"
#include "options/drawing/ModifyOpt.h"
#include "options/PresetOpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/DragTool.h"
#include "tools/snap/tests/SnapTestFix.h"
#include "view/BScene.h"
#include "view/ESurPick.h"
#include "view/GSurPick.h"
#include "view/PolPick.h"

namespace DragToolTest {

using snaptest::V3;

namespace {

class NoScene : public BScene {};

// A snap engine over its own geometry, the option tree and the tool.
struct DragFix : snaptest::SnapFix {
    fwtest::ScopedOptTree tree;
    NoScene scene;
    std::unique_ptr<DragToolLeg> tool;

    DragFix() { tool = std::make_unique<DragToolLeg>(*snap); }
    void Ctrl(int v) { *g_opt->At<ModifyOpt>(Opt::kModify)->GetTagM(ModifyOpt::kDragCtrl)->IntM() = v; }
    int ValType(int i) const {
        const auto* vt = static_cast<const ::ValType*>(tool->GetTag(DragToolLeg::kDragValType)->Get());
        return vt->GetTag(i)->Int();
    }
    const Constr<double>* Constraint() const { return tool->Hnd() ? tool->Hnd()->ConstrC() : nullptr; }
    // The constraint's line direction (unit), zero without one.
    V3 Axis() const {
        const Constr<double>* c = Constraint();
        if (!c)
            return V3();
        const auto r = c->_CalcRay(BRay3<double>(V3(), V3(0, 0, -1)), nullptr);
        return r ? r->d.Normalized() : V3();
    }
    void Down(const V3& p, uint32_t keys = 0) {
        At(p);
        ev.keys = keys;
        ASSERT_EQ(tool->MouseDown(ev, scene), 6);
    }
};

bool Near(const V3& a, const V3& b, double tol = 1e-9) {
    return (a - b).Length() <= tol;
}
bool Parallel(const V3& a, const V3& b) {
    return std::abs(std::abs(a.Normalized().Dot(b.Normalized())) - 1) < 1e-9;
}

}  // namespace

TEST(DragToolLeg, TagsDefaultsAndRegistry) {
    DragFix f;
    DragToolLeg& t = *f.tool;
    ASSERT_EQ(t.TagCount(), 3);
    EXPECT_STREQ(t.GetTag(0)->Name().GetString(), "Fix");
    EXPECT_STREQ(t.GetTag(1)->Name().GetString(), "DragVal");
    EXPECT_STREQ(t.GetTag(2)->Name().GetString(), "DragValType");
    t.AllocTags();
    EXPECT_EQ(t.TagCount(), 3);
    // The value survives the defaults; "Fix" does not.
    static_cast<DblCell*>(t.GetTagM(DragToolLeg::kDragVal)->GetM())->m_val = 4;
    *t.GetTagM(0)->IntM() = 1;
    t.DefaultTags();
    EXPECT_EQ(t.DragVal(), 4);
    EXPECT_EQ(t.GetTag(0)->Int(), 0);
    CSys<double> cs;
    EXPECT_FALSE(t.CalcToolRCSys(cs));
    EXPECT_TRUE(Near(cs.I, V3(1, 0, 0)) && Near(cs.J, V3(0, 0, 1)) && Near(cs.K, V3(0, 1, 0)) &&
                Near(cs.O, V3()));
    RegisterCellClasses();
    EXPECT_STREQ(Cell::FindDesc(DragToolLeg::kCellKey)->name(), "DragToolLeg");
    EXPECT_TRUE(t.IsInherited(BTool::kCellKey));
}

// A corner of a face: the handle sits on the corner and each mode holds it
// to its direction; "ortho Z" drags only along z.
TEST(DragToolLeg, CornerPickByMode) {
    const struct {
        int ctrl;
        V3 axis;  // zero: no constraint
    } cases[] = {{DragToolLeg::kPerp, V3()},
                 {DragToolLeg::kTan, V3()},
                 {DragToolLeg::kOrthoX, V3(1, 0, 0)},
                 {DragToolLeg::kOrthoY, V3(0, 1, 0)},
                 {DragToolLeg::kOrthoZ, V3(0, 0, 1)}};
    for (const auto& c : cases) {
        DragFix f;
        f.View(e_PAxis_Back);
        f.AddFace({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)});
        f.Ctrl(c.ctrl);
        f.Down(V3(2.02, 1.99, 0));
        ASSERT_NE(f.tool->Hnd(), nullptr);
        EXPECT_TRUE(f.tool->IsPhased());
        ASSERT_EQ(f.tool->PolPicks().Count(), 1);
        EXPECT_TRUE(Near(f.tool->Hnd()->Pos(), V3(2, 2, 0))) << c.ctrl;
        EXPECT_EQ(f.Constraint() != nullptr, !c.axis.IsZero()) << c.ctrl;
        if (!c.axis.IsZero()) {
            EXPECT_TRUE(Parallel(f.Axis(), c.axis)) << c.ctrl;
        }
        EXPECT_EQ(f.ValType(0), -1);
        EXPECT_EQ(f.ValType(1), -1);
        EXPECT_EQ(f.ValType(2), -1);
    }
    // The move along z: x and y stay the corner's wherever the cursor goes.
    DragFix f;
    f.AddFace({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)});
    f.Ctrl(DragToolLeg::kOrthoZ);
    f.Down(V3(2, 2, 0));
    f.O().SNAP = 0;
    f.View(e_PAxis_Right);  // z lies in this view's plane
    double zMoved = 0;
    std::mt19937 g(52);
    std::uniform_real_distribution<double> u(-50, 50);
    for (int k = 0; k < 20; ++k) {
        f.At(V3(u(g), u(g), u(g)));
        EXPECT_EQ(f.tool->MouseMove(f.ev, f.scene), 0);
        const V3 p = f.tool->Hnd()->Pos();
        EXPECT_NEAR(p.x, 2, 1e-9);
        EXPECT_NEAR(p.y, 2, 1e-9);
        zMoved = std::max(zMoved, std::abs(p.z));
    }
    EXPECT_GT(zMoved, 1);
}

// "perp" on edges: a face edge gives the outward perpendicular in any view;
// a curve's parameter pick only in an axis view, in the perspective the
// handle just lands on the curve.
TEST(DragToolLeg, PerpendicularOnEdges) {
    const struct {
        int view;
        bool curve;
        V3 cursor, at, axis;  // axis zero: no constraint
    } cases[] = {{e_PAxis_Back, false, V3(1, -0.01, 0), V3(1, 0, 0), V3(0, -1, 0)},
                 {e_PAxis_Back, false, V3(2.01, 1.5, 0), V3(2, 1.5, 0), V3(1, 0, 0)},
                 {e_PAxis_Back, true, V3(5.5, 3.01, 0), V3(5.5, 3, 0), V3(0, 1, 0)},
                 {e_PAxis_Persp, true, V3(5.5, 3.0, 0), V3(5.5, 3, 0), V3()}};
    for (const auto& c : cases) {
        DragFix f;
        f.View(c.view);
        f.Ctrl(DragToolLeg::kPerp);
        if (c.curve)
            f.C().AddLine(V3(5, 3, 0), V3(6, 3, 0), -1, 4);
        else
            f.AddFace({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)});
        f.Down(c.cursor);
        EXPECT_TRUE(Near(f.tool->Hnd()->Pos(), c.at, 1e-6)) << c.view << c.curve;
        EXPECT_EQ(f.Constraint() != nullptr, !c.axis.IsZero()) << c.view << c.curve;
        if (!c.axis.IsZero()) {
            const auto r = f.Constraint()->_CalcRay(BRay3<double>(c.at + c.axis, V3(0, 0, -1)), nullptr);
            ASSERT_TRUE(r.has_value());
            EXPECT_TRUE(Parallel(r->d, c.axis)) << c.view << c.curve;
        }
    }
}

// A rational curve: its control point gives the weight value (0, 1, 1),
// and the adjust key then drags the weight, not the point; "tan" at the
// last control point holds the end tangent, at an inner one nothing.
TEST(DragToolLeg, RationalControlPointAndEndTangent) {
    DragFix f;
    VectorArray<V3, double> pts;
    for (const V3& p : {V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)})
        pts.Add(p, 4);
    DynamicArray<double> w;
    for (double x : {1.0, 2.5, 0.75})
        w.Add(x, 4);
    ASSERT_EQ(f.C().AddNCur2(pts, &w, 2, false, -1, 4), 0);
    f.Ctrl(DragToolLeg::kTan);

    f.Down(V3(1, 1.01, 0));
    ASSERT_EQ(f.tool->CurPicks().Count(), 1);
    EXPECT_TRUE(Near(f.tool->Hnd()->Pos(), V3(1, 1, 0)));
    EXPECT_EQ(f.ValType(0), 0);
    EXPECT_EQ(f.ValType(1), 1);
    EXPECT_EQ(f.ValType(2), 1);
    EXPECT_EQ(f.tool->DragVal(), 2.5);
    EXPECT_EQ(f.Constraint(), nullptr);  // inner control point: free
    f.ev.downVpt = Vec2<double>(0, 0);
    f.ev.eventVpt = Vec2<double>(40, 0);
    f.ev.keys = 1;
    f.tool->MouseMove(f.ev, f.scene);
    EXPECT_NE(f.tool->DragVal(), 2.5);
    EXPECT_TRUE(Near(f.tool->Hnd()->Pos(), V3(1, 1, 0)));
    f.tool->MouseUp(f.ev, f.scene);
    EXPECT_FALSE(f.tool->IsPhased());
    EXPECT_EQ(f.tool->CurPicks().Count(), 0);

    f.Down(V3(2.01, 0, 0));
    EXPECT_TRUE(Near(f.tool->Hnd()->Pos(), V3(2, 0, 0)));
    EXPECT_EQ(f.tool->DragVal(), 0.75);
    EXPECT_TRUE(Parallel(f.Axis(), V3(1, -1, 0)));
}

// A NURBS surface's control point gives its weight; "ortho Y" still holds
// the handle to y.
TEST(DragToolLeg, SurfaceControlPointWeight) {
    DragFix f;
    f.P().surfs.Add(nsurftest::Make(
                        f.P().pnts, 1, 1, 2, 2, [](int u, int v) { return V3(3 * u, 3 * v, 0); },
                        [](int u, int v) { return 1 + u + 2 * v; }),
                    4);
    f.Ctrl(DragToolLeg::kOrthoY);
    f.Down(V3(3.01, 3, 0));
    ASSERT_EQ(f.tool->NurbPicks().Count(), 1);
    bool cp = false;
    for (int k = 0; k < (*f.tool->NurbPicks()[0]).Count(); ++k)
        cp = cp || (*f.tool->NurbPicks()[0])[k]->IsSurfCP() || (*f.tool->NurbPicks()[0])[k]->IsSurfEdgPntI();
    ASSERT_TRUE(cp);
    EXPECT_TRUE(Near(f.tool->Hnd()->Pos(), V3(3, 3, 0)));
    EXPECT_EQ(f.ValType(0), 0);
    EXPECT_EQ(f.tool->DragVal(), 4.0);
    EXPECT_TRUE(Parallel(f.Axis(), V3(0, 1, 0)));
}

namespace {

// A snap object handing out fixed picks over its own geometry.
class CannedSnap : public SnapLw {
public:
    Container<GeomPick<double>> canned;
    explicit CannedSnap(Elements& e) : SnapLw(e) { AllocObjectTopo(false); }
    bool PickGeom(Container<GeomPick<double>>& picks, f_SnapMask /*mask*/,
                  const Event<double>& /*ev*/) override {
        for (int k = 0; k < canned.Count(); ++k)
            picks.Add(canned[k]->Clone(), 4);
        return canned.Count() > 0;
    }
};

}  // namespace

// Picks naming a curve, segment, face, corner or surface the object lacks,
// and corners of an empty face, leave the handle at the cursor.
TEST(DragToolLeg, PicksOfMissingItemsAreSkipped) {
    fwtest::ScopedOptTree tree;
    meshtest::NoElems elems;
    CannedSnap snap(elems);
    snap.Geom()->polys.pols.Add(new Pol(snap.Geom()->polys.pnts, nullptr, 0), 4);  // empty face 0
    snap.canned.Add(new CurPick<double>(3, 0, 0, CurPick<double>::kUnsetT), 4);
    snap.canned.Add(new CurPick<double>(0, 7, -1, 0.5), 4);
    snap.canned.Add(new PolPick<double>(0, 0, 2, 0, PolPick<double>::kUnsetT), 4);
    snap.canned.Add(new PolPick<double>(0, 0, 1, -1, 0.5), 4);
    snap.canned.Add(new PolPick<double>(9, 0, 1, 0, PolPick<double>::kUnsetT), 4);
    snap.canned.Add(new ESurPick<double>(4, 0, 0, 1, ESurPick<double>::kUnsetT), 4);
    NoScene scene;
    BEvent ev;
    ev.snapOutLeg = V3(7, 8, 9);
    for (int ctrl = 0; ctrl < 5; ++ctrl) {
        *g_opt->At<ModifyOpt>(Opt::kModify)->GetTagM(ModifyOpt::kDragCtrl)->IntM() = ctrl;
        DragToolLeg tool(snap);
        EXPECT_EQ(tool.MouseDown(ev, scene), 6);
        EXPECT_TRUE(Near(tool.Hnd()->Pos(), V3(7, 8, 9))) << ctrl;
        EXPECT_EQ(tool.CurPicks().Count(), 1);
        EXPECT_EQ(tool.Hnd()->ConstrC() != nullptr, ctrl >= DragToolLeg::kOrthoX);
    }
}

// A surface control point pick names its surface, not its point: the handle
// goes to the point's own table position with its weight.
TEST(DragToolLeg, SurfaceControlPointAtItsTablePosition) {
    fwtest::ScopedOptTree tree;
    meshtest::NoElems elems;
    CannedSnap snap(elems);
    Points<double>& t = snap.Geom()->polys.pnts;
    for (int k = 0; k < 3; ++k)
        t.AddPoint(V3(-5, -5, k), 8);  // the table does not start at the surface
    snap.Geom()->polys.surfs.Add(nsurftest::Make(
                                     t, 1, 1, 2, 2, [](int u, int v) { return V3(2 * u, 2 * v, 1); },
                                     [](int u, int v) { return 1 + u + 2 * v; }),
                                 4);
    constexpr double kU = GSurPick<double>::kUnsetT;
    struct Case {
        int cpU, cpV;
        V3 at;
        double weight;
    };
    NoScene scene;
    BEvent ev;
    ev.snapOutLeg = V3(7, 8, 9);
    for (const Case& c :
         {Case{1, 0, V3(2, 0, 1), 2.0}, Case{1, 1, V3(2, 2, 1), 4.0}, Case{5, 0, V3(7, 8, 9), 0}}) {
        snap.canned.Reset();
        snap.canned.Add(new GSurPick<double>(0, c.cpU, c.cpV, -1, -1, kU, kU), 4);
        DragToolLeg tool(snap);
        EXPECT_EQ(tool.MouseDown(ev, scene), 6);
        EXPECT_TRUE(Near(tool.Hnd()->Pos(), c.at)) << c.cpU << " " << c.cpV;
        if (c.weight > 0) {
            EXPECT_EQ(tool.DragVal(), c.weight);
        }
    }
}

// Without its snap object the tool picks nothing but still places the
// handle at the snapped point, held to the named axis.
TEST(DragToolLeg, SnapObjectGone) {
    fwtest::ScopedOptTree tree;
    *g_opt->At<ModifyOpt>(Opt::kModify)->GetTagM(ModifyOpt::kDragCtrl)->IntM() = DragToolLeg::kOrthoX;
    auto elems = std::make_unique<meshtest::NoElems>();
    auto snap = std::make_unique<CannedSnap>(*elems);
    DragToolLeg tool(*snap);
    snap.reset();
    NoScene scene;
    BEvent ev;
    ev.snapOutLeg = V3(1, 2, 3);
    EXPECT_EQ(tool.MouseDown(ev, scene), 6);
    EXPECT_EQ(tool.CurPicks().Count() + tool.PolPicks().Count() + tool.NurbPicks().Count(), 0);
    EXPECT_TRUE(Near(tool.Hnd()->Pos(), V3(1, 2, 3)));
    EXPECT_NE(tool.Hnd()->ConstrC(), nullptr);
    SSlave<HndLeg> link;
    Vec3<int> id;
    EXPECT_FALSE(tool.IterHnd(link, id, 1));
    EXPECT_TRUE(tool.IterHnd(link, id, 0));
    EXPECT_EQ(link.Get(), tool.Hnd());
    EXPECT_FALSE(tool.IterHnd(link, id, 0));
    tool.Reset();
    EXPECT_FALSE(tool.IsPhased());
}

// The in-plane perpendicular of rational curves with uneven weights: unit,
// square to the tangent and the plane normal, the two sides opposite.
TEST(DragToolLeg, SegmentPerpendicularInvariants) {
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(-1, 1), wt(0.2, 5);
    for (const double scale : {1e-4, 1.0, 1e5}) {
        Curs curs;
        VectorArray<V3, double> pts;
        DynamicArray<double> w;
        for (int k = 0; k < 5; ++k) {
            pts.Add(V3(k + 0.3 * u(g), u(g), 0.2 * u(g)) * scale, 4);
            w.Add(wt(g), 4);
        }
        pts.Add(pts[4], 4);  // a repeated point
        w.Add(1, 4);
        ASSERT_EQ(curs.AddNCur2(pts, &w, 3, false, -1, 4), 0);
        const BaseSeg<double>& s = *curs.CurAt(0)->SegAt(0);
        const V3 n = V3(u(g), u(g), 1).Normalized();
        for (int k = 0; k <= 20; ++k) {
            const double t = s.StartT() + (s.EndT() - s.StartT()) * k / 20;
            BRay3<double> a, b;
            V3 tan, p;
            s.CalcPerp(a, t, n, e_CwAcw_Cw);
            s.CalcPerp(b, t, n, e_CwAcw_Acw);
            s.CalcTan(tan, t);
            s.CalcPnt(p, t);
            EXPECT_TRUE(Near(a.o, p, 1e-9 * scale));
            if (tan.Cross(n).Length() < 1e-6) {
                EXPECT_TRUE(a.d.IsZero() || std::abs(a.d.Length() - 1) < 1e-9);
                continue;
            }
            EXPECT_NEAR(a.d.Length(), 1, 1e-9);
            EXPECT_NEAR(a.d.Dot(tan), 0, 1e-9);
            EXPECT_NEAR(a.d.Dot(n), 0, 1e-9);
            EXPECT_TRUE(Near(a.d, b.d * -1.0));
        }
    }
}

}  // namespace DragToolTest
