// The edit tool's gestures over a scene object that answers fixed picks: a
// click adds or removes, a box adds only what is new and is rebuilt from the
// mouse-down state at every move, an emptied zone goes with the others kept
// in order; the edge tool's pick masks; the selection messages and buttons
// over a model.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data_structures/cell/CellRegistry.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/CurPick.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/faces/Quad.h"
#include "tools/framework/EdgTool.h"
#include "tools/framework/EditToolMsg.h"
#include "tools/framework/FrameworkCells.h"
#include "tools/framework/zones/SegZone.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/framework/tests/HndTestUtil.h"
#include "view/BScene.h"
#include "view/Wrap.h"
#include "options/PresetOpt.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"

namespace EditToolZonesTest {

namespace {

using Key = std::tuple<int, int, int>;
constexpr double kNoT = std::numeric_limits<double>::max();

// A scene object whose picks under the cursor are set by the test; it
// records the masks it was asked with.
class FixedPickObj : public GObj {
public:
    std::vector<std::shared_ptr<GeomPick<double>>> under;
    uint32_t lastMask = 0;
    bool lastAll = false;

    bool PickGeom(Container<GeomPick<double>>& picks, f_SnapMask mask, const Event<double>&) override {
        lastMask = mask;
        lastAll = false;
        for (const auto& p : under)
            picks.Add(p->Clone(), 8);
        return !under.empty();
    }
    bool PickGeomAll(Container<GeomPick<double>>& picks, f_SnapMask mask, const Event<double>& ev) override {
        PickGeom(picks, mask, ev);
        lastAll = true;
        return !under.empty();
    }
    bool PickGeomArea(Container<GeomPick<double>>& picks, f_SnapMask mask, const Event<double>& ev) override {
        return PickGeom(picks, mask, ev);
    }
};

std::shared_ptr<GeomPick<double>> Seg(int cur, int seg) {
    return std::make_shared<CurPick<double>>(cur, seg, -1, 0.5);
}

std::vector<Key> ZoneKeys(const EditTool& tool, int zone) {
    std::vector<Key> out;
    const auto& z = static_cast<const EdgZone&>(*tool.Group(0)[zone]);
    for (const EdgTopo& e : z.Edges())
        out.emplace_back(e.elem, e.loop, e.edge);
    return out;
}

// One segment zone per pick.
class SegTool : public EditTool {
public:
    explicit SegTool(GObj& obj) : EditTool(obj) {}
    int AddPickToZones(int group, const GeomPick<double>& pick, e_Bool&, int) override {
        GroupM(group).Add(new SegZone(*this, group, pick), 8);
        return GroupM(group).Count() - 1;
    }
    uint32_t PickMask() const override { return f_SnapMask_CurSeg; }
};

struct Gesture {
    explicit Gesture(EditTool& t) : tool(t) {}
    EditTool& tool;
    BScene scene;
    BEvent ev;
    int Click(int keys = 0) {
        ev.selMode = e_MouseSelect_Single;
        ev.keys = keys;
        ev.phase = 0;
        const int r = tool.MouseDown(ev, scene);
        tool.MouseUp(ev, scene);
        return r;
    }
};

}  // namespace

// A click on a zoned edge removes it, on a new one adds it; a box over old
// and new edges adds only the new ones, and a move that shrinks the box
// starts again from the zones at the mouse-down.
TEST(EditToolGesture, ClickTogglesAndBoxAddsOnlyNew) {
    FixedPickObj obj;
    EdgTool tool(obj);
    Gesture g(tool);
    obj.under = {Seg(0, 1)};
    EXPECT_EQ(g.Click(), 6);
    ASSERT_EQ(tool.Group(0).Count(), 1);
    EXPECT_EQ(ZoneKeys(tool, 0), (std::vector<Key>{{0, 0, 1}}));
    obj.under = {Seg(0, 2)};
    g.Click();
    EXPECT_EQ(ZoneKeys(tool, 0), (std::vector<Key>{{0, 0, 1}, {0, 0, 2}}));
    obj.under = {Seg(0, 1)};
    g.ev.phase = 0;
    g.ev.selMode = e_MouseSelect_Single;
    tool.MouseDown(g.ev, g.scene);
    EXPECT_EQ(tool.PickMarker(), EditTool::kPickRemove);
    EXPECT_EQ(tool.ChangedCount(), 1);
    tool.MouseUp(g.ev, g.scene);
    EXPECT_EQ(ZoneKeys(tool, 0), (std::vector<Key>{{0, 0, 2}}));

    // The box: one old edge, two new ones.
    obj.under = {Seg(0, 0), Seg(0, 2), std::make_shared<PolPick<double>>(3, 0, 1, -1, kNoT)};
    g.ev.selMode = e_MouseSelect_Box;
    g.ev.phase = 0;
    tool.MouseDown(g.ev, g.scene);
    EXPECT_EQ(tool.PickMarker(), EditTool::kPickAdd);
    EXPECT_EQ(tool.ChangedCount(), 2);
    EXPECT_EQ(ZoneKeys(tool, 0), (std::vector<Key>{{0, 0, 2}, {0, 0, 0}, {3, 0, 1}}));
    // The box shrinks to the old edge and one new one: the other new one
    // is undone, and the gesture keeps adding.
    obj.under = {Seg(0, 2), Seg(0, 0)};
    g.ev.phase = 2;
    EXPECT_EQ(tool.MouseMove(g.ev, g.scene), 8);
    EXPECT_EQ(tool.PickMarker(), EditTool::kPickAdd);
    EXPECT_EQ(ZoneKeys(tool, 0), (std::vector<Key>{{0, 0, 2}, {0, 0, 0}}));
    // A box over nothing new at the down removes.
    tool.MouseUp(g.ev, g.scene);
    g.ev.phase = 0;
    tool.MouseDown(g.ev, g.scene);
    EXPECT_EQ(tool.PickMarker(), EditTool::kPickRemove);
    EXPECT_EQ(tool.Group(0).Count(), 0) << "the emptied zone is deleted";
    tool.MouseUp(g.ev, g.scene);

    // The adjust key drags values and picks nothing; a hover decides
    // nothing either.
    obj.under = {Seg(5, 5)};
    g.Click(1);
    EXPECT_EQ(tool.Group(0).Count(), 0);
    g.ev.phase = 3;
    g.ev.keys = 0;
    g.ev.selMode = e_MouseSelect_Single;
    tool.MouseDown(g.ev, g.scene);
    EXPECT_EQ(tool.PickMarker(), EditTool::kPickAdd);
    EXPECT_EQ(tool.Group(0).Count(), 0) << "phase 3 decides but does not apply";
}

// Removing the last pick of a zone deletes that zone; the others keep their
// order. A pick on no zone's edge adds a zone at the end.
TEST(EditToolGesture, EmptiedZoneGoesOrderKept) {
    FixedPickObj obj;
    SegTool tool(obj);
    Gesture g(tool);
    for (int s = 0; s < 4; ++s) {
        obj.under = {Seg(1, s)};
        g.Click();
    }
    ASSERT_EQ(tool.Group(0).Count(), 4);
    obj.under = {Seg(1, 1)};
    g.Click();
    ASSERT_EQ(tool.Group(0).Count(), 3);
    const int expect[] = {0, 2, 3};
    for (int z = 0; z < 3; ++z)
        EXPECT_EQ(static_cast<const SegZone&>(*tool.Group(0)[z]).Pick()->EdgI(), expect[z]);
    obj.under = {Seg(1, 3), Seg(1, 0)};
    g.Click();
    ASSERT_EQ(tool.Group(0).Count(), 1);
    EXPECT_EQ(static_cast<const SegZone&>(*tool.Group(0)[0]).Pick()->EdgI(), 2);
    EXPECT_TRUE(tool.IsSel() == false) << "a segment zone is not a selection";
}

// The edge tool's masks from its "Select" switches: an unbound switch is
// on. The object is asked with the pick mask, through PickGeomAll with the
// constraint key.
TEST(EdgToolMasks, FromTheSwitches) {
    // The option set's tag passes its marks up only to a registered kind.
    RegisterCellModelClasses();
    RegisterFrameworkCellClasses();
    struct Case {
        int cur;  // -1 unbound, else the bound option's value
        int sur;
        uint32_t mask;
        uint32_t ctrl;
    };
    const Case cases[] = {
        {0, -1, 3072, 96}, {-1, -1, 7168, 96}, {1, 0, 4096, 0}, {0, 0, 0, 0}, {-1, 1, 7168, 96},
    };
    for (const Case& c : cases) {
        FixedPickObj obj;
        EdgTool tool(obj);
        ASSERT_EQ(tool.TagCount(), 7);
        EXPECT_TRUE(tool.GetTag(EdgTool::kTagSelect)->IsName("Select"));
        HCell opt;
        Tag* cur = opt.AddTag("CurEdg", new IntCell(c.cur));
        Tag* sur = opt.AddTag("SurEdg", new IntCell(c.sur));
        if (c.cur >= 0)
            tool.SelectM()->SetCurEdg(*cur);
        if (c.sur >= 0)
            tool.SelectM()->SetSurEdg(*sur);
        EXPECT_EQ(tool.PickMask(), c.mask) << c.cur << " " << c.sur;
        EXPECT_EQ(tool.PickMaskCtrl(), c.ctrl) << c.cur << " " << c.sur;
        Gesture g(tool);
        g.Click(2);
        EXPECT_EQ(obj.lastMask, c.mask);
        EXPECT_TRUE(obj.lastAll);
        // Releasing unbinds and drops the registration.
        if (c.cur >= 0) {
            EXPECT_EQ(cur->Syn()->Count(), 1);
            tool.SelectM()->ReleaseCurEdg();
            EXPECT_EQ(cur->Syn()->Count(), 0);
            EXPECT_TRUE(tool.Select()->IsCurEdg());
        }
    }
    // A binding reaches the tool: the option's change marks it dirty.
    FixedPickObj obj;
    EdgTool tool(obj);
    HCell opt;
    Tag* cur = opt.AddTag("CurEdg", new IntCell(1));
    tool.SelectM()->SetCurEdg(*cur);
    tool.SelectM()->SetCurEdg(*cur);
    EXPECT_EQ(cur->Syn()->Count(), 1) << "a second binding replaces the first";
    tool.Refresh();
    EXPECT_FALSE(tool.IsDirty());
    EXPECT_FALSE(tool.Select()->IsDirty());
    *cur->IntDirt() = 0;
    EXPECT_TRUE(tool.Select()->IsDirty());
    EXPECT_TRUE(tool.GetTag(EdgTool::kTagSelect)->IsDirty());
    EXPECT_TRUE(tool.IsDirty());
    EXPECT_EQ(tool.PickMask(), 3072u);
}

// Over a model: select all picks every edge of the mask's kinds; invert
// twice restores; grow through its message adds both neighbours of an open
// chain's middle edge; "EditTool_IsSel" answers the tool while something is
// selected.
TEST(EditToolMessages, OverAModel) {
    Nurbs<double> m;
    for (int i = 0; i < 8; ++i)
        m.pnts.AddPoint(Vec3<double>(i, i * i * 0.1, 0), 8);
    DynamicArray<int> idx;
    for (int i = 0; i < 5; ++i)
        idx.Add(i, 8);
    auto* c = new NurbsCurve<double>(m.pnts, idx, false);
    c->elemIndex = 0;
    m.elems.Add(c, 4);
    const int q[4] = {4, 5, 6, 7};
    auto* quad = new Quad<double>(m.pnts, nullptr, q);
    quad->elemIndex = 1;
    m.elems.Add(quad, 4);

    EdgTool tool(m);
    EXPECT_TRUE(tool.ProcessObj(EditTool_IsSel::MsgCellC()).IsNull());
    tool.ProcessObj(EditTool_Sel_All::MsgCellC());
    ASSERT_EQ(tool.Group(0).Count(), 1);
    EXPECT_EQ(ZoneKeys(tool, 0).size(), 4u + 4u);
    EXPECT_EQ(tool.ProcessObj(EditTool_IsSel::MsgCellC()).Get(), &tool);
    // Select all again: everything is picked already, so it removes.
    tool.ProcessObj(EditTool_Sel_All::MsgCellC());
    EXPECT_EQ(tool.Group(0).Count(), 0);

    BScene scene;
    BEvent ev;
    tool.ProcessObj(EditTool_Sel_Inv::MsgCellC());
    EXPECT_EQ(ZoneKeys(tool, 0).size(), 8u) << "a group without zones inverts from nothing";
    tool.Group(0)[0]->Invert();
    EXPECT_EQ(ZoneKeys(tool, 0).size(), 0u);
    static_cast<EdgZone*>(tool.GroupM(0)[0])->EdgesM().Add(EdgTopo{0, 0, 2}, 8);
    static_cast<EdgZone*>(tool.GroupM(0)[0])->EdgesM().Add(EdgTopo{1, 0, 3}, 8);
    const std::vector<Key> before = ZoneKeys(tool, 0);
    tool.ProcessObj(EditTool_Sel_Inv::MsgCellC());
    EXPECT_EQ(ZoneKeys(tool, 0).size(), 6u);
    tool.ProcessObj(EditTool_Sel_Inv::MsgCellC());
    EXPECT_EQ(ZoneKeys(tool, 0), before);
    tool.ProcessObj(EditTool_Sel_Grow::MsgCellC());
    EXPECT_EQ(ZoneKeys(tool, 0), (std::vector<Key>{{0, 0, 2}, {1, 0, 3}, {0, 0, 1}, {0, 0, 3}}));
    tool.ProcessObj(EditTool_Sel_Shrink::MsgCellC());
    EXPECT_EQ(ZoneKeys(tool, 0).size(), 2u);
    tool.ProcessObj(EditTool_Sel_Connect::MsgCellC());
    EXPECT_EQ(ZoneKeys(tool, 0).size(), 8u);
    // Switching curve edges off drops the curve's records at the refresh.
    HCell sw;
    Tag* cur = sw.AddTag("CurEdg", new IntCell(0));
    tool.SelectM()->SetCurEdg(*cur);
    tool.Dirty();
    tool.Refresh();
    EXPECT_EQ(ZoneKeys(tool, 0), (std::vector<Key>{{1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}}));
    tool.SelectM()->ReleaseCurEdg();
    EXPECT_TRUE(tool.ProcessObj(EditTool_Sel_All::MsgCellC()).IsNull());

    // Over an object the topology messages do nothing.
    FixedPickObj obj;
    EdgTool objTool(obj);
    obj.under = {Seg(0, 1)};
    Gesture g(objTool);
    g.Click();
    objTool.ProcessObj(EditTool_Sel_Grow::MsgCellC());
    objTool.ProcessObj(EditTool_Sel_Inv::MsgCellC());
    EXPECT_EQ(ZoneKeys(objTool, 0), (std::vector<Key>{{0, 0, 1}}));
}

// The selection buttons: five message buttons of size (2, 1) in column 0
// sending their messages to the tool; "Select All" is the menu root of the
// other four.
TEST(EditToolMessages, SelectionButtons) {
    Nurbs<double> m;
    EditTool tool(m);
    tool.AllocToolButtons();
    ASSERT_EQ(tool.ButtonsM().groups.Count(), 1);
    const ButGroup<double>& grp = *tool.ButtonsM().groups[0];
    ASSERT_EQ(grp.Count(), 5);
    const char* labels[] = {"Select All", "Invert", "Connected", "Expand", "Contract"};
    const uint64_t keys[] = {EditTool_Sel_All::kCellKey, EditTool_Sel_Inv::kCellKey,
                             EditTool_Sel_Connect::kCellKey, EditTool_Sel_Grow::kCellKey,
                             EditTool_Sel_Shrink::kCellKey};
    for (int i = 0; i < 5; ++i) {
        const But<double>& b = *grp[i];
        EXPECT_EQ(std::string(b.label.GetString()), labels[i]);
        EXPECT_EQ(b.layout.min, Vec2<int>(0, i));
        EXPECT_EQ(b.layout.max - b.layout.min, Vec2<int>(2, 1));
        EXPECT_EQ(b.msgTarget.Get(), &tool);
        ASSERT_NE(b.msg.Get(), nullptr);
        EXPECT_EQ(b.msg.Get()->CellSKey(), keys[i]);
        EXPECT_EQ(b.menuRoot.Get(), i == 0 ? nullptr : grp[0]);
    }
}

namespace {

// A wrap over a model, so that event candidates name it.
class ModelWrap : public Wrap<double> {
public:
    Nurbs<double>* model = nullptr;
    SSlave<PickModel<double>> SnapNurbsDefer() override {
        return model ? SSlave<PickModel<double>>(*model) : SSlave<PickModel<double>>();
    }
};

// A curve element (0,0,0) (2,0,0) (2,2,0) in a model.
void AddPolyCurve(Nurbs<double>& m) {
    DynamicArray<int> idx;
    for (const Vec3<double>& p : {Vec3<double>(0, 0, 0), Vec3<double>(2, 0, 0), Vec3<double>(2, 2, 0)})
        idx.Add(m.pnts.AddPoint(p, 4), 4);
    auto* c = new NurbsCurve<double>(m.pnts, idx, false);
    c->elemIndex = m.elems.Count();
    m.elems.Add(c, 4);
}

}  // namespace

// Over a model: the event's candidates on the model come first (a single
// pick takes the nearest, another model's are ignored); without any, the
// elements are asked at the cursor; Ctrl takes a hit element's every edge.
TEST(EditToolModelPicks, EventCandidatesThenElements) {
    fwtest::ScopedOptTree tree;
    Nurbs<double> m, other;
    AddPolyCurve(m);
    AddPolyCurve(other);
    ModelWrap wrap, otherWrap;
    wrap.model = &m;
    otherWrap.model = &other;
    EdgTool tool(m);
    fwtest::ViewEvent view;
    view.View(e_PAxis_Back, 0.01, fwtest::kWorld);
    BEvent& ev = view.ev;
    auto candidate = [](ModelWrap& w, int seg, double dist) {
        auto* e = new GeomEventPick<double>(new CurPick<double>(0, seg, -1, 0.5), f_SnapMask_CurSeg,
                                            Vec3<double>(), Vec3<double>(), dist, 0);
        e->AllocWrap(w.WrapSL());
        return e;
    };
    ev.AllocSnaps().AddSnap(candidate(wrap, 0, 0.3), 0);
    ev.AllocSnaps().AddSnap(candidate(wrap, 1, 0.1), 0);
    ev.AllocSnaps().AddSnap(candidate(otherWrap, 0, 0.0), 0);
    ASSERT_NE(EditTool::EventPicks(ev), nullptr);
    Container<GeomPick<double>> picks;
    EXPECT_EQ(tool.CalcNurbsPicks(picks, m, ev), Interval(0, 1));
    ASSERT_EQ(picks.Count(), 1);
    EXPECT_EQ(picks[0]->EdgI(), 1);
    ev.keys = 2;
    EXPECT_EQ(tool.CalcNurbsPicks(picks, m, ev), Interval(1, 2)) << "the whole curve";
    ev.keys = 0;

    // No candidates: the cursor on the first line picks it.
    ev.snaps.ResetObj();
    EXPECT_EQ(EditTool::EventPicks(ev), nullptr);
    ev.eventRay = BRay3<double>(Vec3<double>(0.7, 0.001, 5), Vec3<double>(0, 0, -1));
    ASSERT_TRUE(ev.CalcPntVpt(ev.eventVpt, ev.eventRay.o));
    picks.Reset();
    tool.CalcNurbsPicks(picks, m, ev);
    ASSERT_EQ(picks.Count(), 1);
    EXPECT_TRUE(picks[0]->IsCurSegI());
    EXPECT_EQ(picks[0]->EdgI(), 0);
    // Far from the curve nothing is picked; Ctrl there takes every edge.
    ev.eventRay.o = Vec3<double>(-3, 5, 5);
    ASSERT_TRUE(ev.CalcPntVpt(ev.eventVpt, ev.eventRay.o));
    picks.Reset();
    tool.CalcNurbsPicks(picks, m, ev);
    EXPECT_EQ(picks.Count(), 0);
    ev.keys = 2;
    tool.CalcNurbsPicks(picks, m, ev);
    EXPECT_EQ(picks.Count(), 2);
}

namespace {

// A zone of one sketch colour with one value handle on its own "Value".
class ColorZone : public Zone {
public:
    ColorZone(const EditTool& tool, int color, Tag& option) : Zone(tool, 0), m_color(color) {
        Tag* v = AddTag("Value", new DblCell(0));
        m_hnd = std::make_unique<HndLeg>(Vec3<double>(color, 0, 0), *v, option);
        AddHnd(*m_hnd, 4);
    }
    int RemPick(const GeomPick<double>&) override { return -1; }
    int CalcPickUsability(const GeomPick<double>&, e_Bool&) const override { return e_ZoneUse_Other; }
    bool ExportCP(VectorArray<Vec3<double>, double>& out) const override {
        out.Add(m_hnd->pos, 4);
        return true;
    }
    void Draw(Vpt<double>&, f_DrawZoneFlag, int) const override {}
    int CalcSketchColor() const override { return m_color; }
    double Value() const {
        double v = -1;
        m_hnd->val.Value(v);
        return v;
    }

private:
    int m_color;
    std::unique_ptr<HndLeg> m_hnd;
};

}  // namespace

// "EditAllSketch" on with a selected colour: SetValues reaches only that
// colour's zones, and ValueP is the first such zone's value. With the
// ordinal beyond the present colours every zone changes while the selected
// index reports the lowest colour. The handles are listed as (handle, zone,
// group) and the zones box holds their points.
TEST(EditToolValues, SketchColourFilter) {
    RegisterCellModelClasses();
    Nurbs<double> m;
    EditTool tool(m);
    HCell owner;
    Tag* option = owner.AddTag("Opt", new ValType);
    const int colors[] = {5, 2, 5, 9};
    for (int c : colors)
        tool.GroupM(0).Add(new ColorZone(tool, c, *option), 4);
    auto value = [&](int z) { return static_cast<const ColorZone&>(*tool.Group(0)[z]).Value(); };
    EXPECT_EQ(tool.CalcSketchColor(), (1u << 2) | (1u << 5) | (1u << 9));
    EXPECT_EQ(tool.CalcSketchColorI(), 2);
    tool.SetColorOrdinal(1);
    EXPECT_EQ(tool.CalcSketchColorI(), 5);

    // Unbound "EditAllSketch": every zone.
    tool.SetValues(1);
    for (int z = 0; z < 4; ++z)
        EXPECT_EQ(value(z), 1);
    HCell opt;
    opt.AddTag("EditAllSketch", new IntCell(1));
    tool.ConnectExTagsOpt(opt);
    tool.SetValues(3);
    const double expect[] = {3, 1, 3, 1};
    for (int z = 0; z < 4; ++z)
        EXPECT_EQ(value(z), expect[z]) << z;
    ASSERT_NE(tool.ValueP(), nullptr);
    EXPECT_EQ(*tool.ValueP(), 3);
    tool.SetColorOrdinal(2);
    EXPECT_EQ(*tool.ValueP(), 1) << "colour 9's zone";
    tool.SetColorOrdinal(7);
    EXPECT_EQ(tool.CalcSketchColorI(), 2);
    tool.SetValues(4);
    for (int z = 0; z < 4; ++z)
        EXPECT_EQ(value(z), 4);
    tool.AddValues(0.5);
    EXPECT_EQ(value(3), 4.5);

    SSlave<HndLeg> link;
    Vec3<int> id;
    int n = 0;
    while (tool.IterHnd(link, id, 0)) {
        ASSERT_NE(link.Get(), nullptr);
        EXPECT_EQ(link.Get()->pos.x, colors[n]);
        ++n;
    }
    EXPECT_EQ(n, 4);
    const Box3<double>& box = tool.ZonesBoxDefer();
    ASSERT_TRUE(box.set);
    EXPECT_EQ(box.min.x, 2);
    EXPECT_EQ(box.max.x, 9);
    // A box gesture over zones that cannot copy themselves keeps them.
    BScene scene;
    BEvent ev;
    ev.selMode = e_MouseSelect_Box;
    ev.phase = 0;
    tool.MouseDown(ev, scene);
    ev.phase = 2;
    tool.MouseMove(ev, scene);
    EXPECT_EQ(tool.ZoneCount(), 4);
    tool.MouseUp(ev, scene);
    tool.Reset();
    EXPECT_EQ(tool.ZoneCount(), 0);
    EXPECT_EQ(tool.ZoneGroupCount(), 1) << "the group stays";
    EXPECT_EQ(tool.ValueP(), nullptr);
}

}  // namespace EditToolZonesTest
