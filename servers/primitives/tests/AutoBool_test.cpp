// The automatic-boolean buttons of the solid and drawn tools: which are
// shown for what the selection holds, how the stored modes are reset and
// limited, and what the drawn tools draw of a boolean's intermediate result.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_structures/cell/ValueCells.h"
#include "geometry/loops/Curs.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "servers/primitives/AutoBool.h"
#include "options/Opt.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/UcsBut.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace AutoBoolTest {

using gobjtest::CoreScene;
using V = Vec3<double>;

// What an edit object read: nothing, a box's volume, curves, or both.
struct Selection {
    // Declared before obj because members are built in this order and obj is constructed from the
    // scene.
    CoreScene scene;
    GObj obj;
    Selection(bool box, bool curve) : obj(scene) {
        if (box)
            scene.Box(V(0, 0, 0), V(1, 1, 1));
        if (curve) {
            // The curve runs from x = 3 to x = 4, clear of the box, so a selection with both holds
            // two separate objects.
            const int a = scene.AddPnt(V(3, 0, 0)), b = scene.AddPnt(V(4, 0, 0));
            scene.Elem({a, b}, true);
        }
        // Comes after the box and the curve are added, so that obj reads the finished scene.
        // Curves and volumes are both requested even when the scene is empty.
        scene.Users();
        obj.Alloc(f_ObjAlloc_Curs | f_ObjAlloc_Vols);
    }
};

// Joins the labels of the shown buttons with single spaces, in the order of the list and not of
// their position. Unset and hidden buttons are skipped: OFF and SUB shown give "OFF SUB", none
// shown gives an empty string.
std::string Shown(const std::vector<const SSlave<UcsBut>*>& buts) {
    std::string s;
    for (const SSlave<UcsBut>* b : buts)
        if (b->Get() && b->Get()->shown)
            s += (s.empty() ? "" : " ") + std::string(b->Get()->label.Data());
    return s;
}

// Gives each test a sketch view, a rectangle tool and short access to the options. The accessors
// look the options up in g_opt on each call, so they need the tree to be in place.
struct AutoBoolFixture : ::testing::Test {
    sketchtest::SketchView view;
    RectTool tool;

    PrimOpt& Prim() { return *g_opt->At<PrimOpt>(Opt::kPrim); }
    int PrimInt(int tag) { return Prim().GetTag(tag)->Int(); }
    // Writes into the cell in place, so buttons and areas bound to the same cell see the new
    // value.
    void SetPrim(int tag, int v) { *Prim().GetTagM(tag)->IntM() = v; }
    Tag& BoolMode() {
        BoolObjOpt* b = g_opt->At<BoolObjOpt>(Opt::kBoolOpt);
        return *b->GetTagTM(BoolObjOpt::kBoolMode);
    }
    // Sets the number directly in the depth cell, so a later refresh has to read the depth anew to
    // notice it.
    void SetDepth(double d) { static_cast<DblCell*>(tool.DepthTag()->GetM())->m_val = d; }
};

// ADD and SLC share column 2 and value 1: they are two faces of one mode, and the refresh test
// below expects at most one of them to be shown. Straight after initializing, all five are marked
// as shown.
TEST_F(AutoBoolFixture, SolidButtonsInOneRow) {
    AutoBool_pol pol;
    pol._Initialize(&tool, BoolMode(), SSlave<Tag>(tool.DepthTag()));
    const struct {
        const SSlave<UcsBut>* but;
        const char* label;
        int x, value;
    } rows[] = {{&pol.offBut, "OFF", 1, 0},
                {&pol.addBut, "ADD", 2, 1},
                {&pol.slcBut, "SLC", 2, 1},
                {&pol.subBut, "SUB", 3, 2},
                {&pol.intBut, "INT", 4, 3}};
    for (const auto& r : rows) {
        const UcsBut* b = r.but->Get();
        ASSERT_NE(b, nullptr) << r.label;
        EXPECT_STREQ(b->label.Data(), r.label);
        EXPECT_EQ(b->x, r.x);
        EXPECT_EQ(b->y, 1);
        EXPECT_EQ(b->value, r.value);
        EXPECT_EQ(b->type, 3);
        EXPECT_EQ(b->size, 0);
        EXPECT_EQ(b->shown, 1);
        // Compares addresses: each button must be bound to the mode tag itself, not to a tag with
        // an equal value.
        EXPECT_EQ(b->bound.Get(), &BoolMode());
    }
    EXPECT_EQ(tool.ToolButsM().buts.Count(), 5);
}

TEST_F(AutoBoolFixture, SolidButtonsFollowSelectionOutputAndDepth) {
    AutoBool_pol box, sphere;
    box._Initialize(&tool, BoolMode(), SSlave<Tag>(tool.DepthTag()));
    // The sphere gets an empty depth binding, which is what sets it apart from the box in the
    // cases below.
    sphere._Initialize(&tool, BoolMode(), SSlave<Tag>());
    // Lists all five buttons in a fixed order, so the expected strings also prove that the others
    // are hidden.
    auto shownOf = [](AutoBool_pol& p) {
        return Shown({&p.offBut, &p.addBut, &p.slcBut, &p.subBut, &p.intBut});
    };
    // The cases keep pointers into these selections, so they have to live as long as the table.
    Selection none(false, false), vol(true, false), curves(false, true);
    // Each row gives the selection, the output kind and the depth, then the mode before and after.
    // With nothing selected, mode 2 falls to 0; with a volume and polygon output it stays 2. At
    // depth 0 the box swaps ADD for SLC while mode 1 is kept.
    const struct {
        const GObj* edit;
        bool polygons;
        double depth;
        int modeIn, modeOut;
        const char *boxShown, *sphereShown;
    } cases[] = {
        // Nothing to combine with: the mode goes back to a plain write.
        {&none.obj, true, 1, 2, 0, "", ""},
        {nullptr, true, 1, 3, 0, "", ""},
        // NURBS output keeps the mode and hides every button.
        {&vol.obj, false, 1, 2, 2, "", ""},
        {&vol.obj, true, 1, 2, 2, "OFF ADD SUB INT", "OFF ADD SUB INT"},
        // A flat box slices; the sphere never is flat.
        {&vol.obj, true, 0, 1, 1, "OFF SLC SUB INT", "OFF ADD SUB INT"},
        {&curves.obj, true, 0, 4, 4, "OFF SLC SUB INT", "OFF ADD SUB INT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.modeIn) + " " + std::to_string(c.depth));
        SetDepth(c.depth);
        *BoolMode().IntM() = c.modeIn;
        box.RefreshButtons(c.edit, c.polygons);
        EXPECT_EQ(BoolMode().Int(), c.modeOut);
        EXPECT_EQ(shownOf(box), c.boxShown);
        *BoolMode().IntM() = c.modeIn;
        // Both button sets share one mode tag, so the mode was put back first; otherwise the
        // sphere would start from what the box's refresh left.
        sphere.RefreshButtons(c.edit, c.polygons);
        EXPECT_EQ(shownOf(sphere), c.sphereShown);
    }
}

// Checks the six buttons of the drawn tools, their binding to the stored mode and the link between
// the tool's area and the UCS polygon option, then the two ways that initializing fails.
TEST_F(AutoBoolFixture, DrawnButtonsBindTheOptionsAndTheArea) {
    AutoBool_cur cur;
    Tag& ucsPol = *Prim().GetTagTM(PrimOpt::kCurUcsPol);
    ASSERT_TRUE(cur.InitializeAutoBool_cur(&tool, nullptr, ucsPol));
    EXPECT_EQ(cur.tool, &tool);
    const char* labels[] = {"OFF", "ADD", "SLC", "SUB", "INT", "CUT"};
    const int xs[] = {1, 2, 2, 3, 4, 5}, values[] = {0, 1, 1, 2, 3, 4};
    const SSlave<UcsBut>* buts[] = {&cur.offBut, &cur.addBut, &cur.slcBut,
                                    &cur.subBut, &cur.intBut, &cur.cutBut};
    for (int i = 0; i < 6; ++i) {
        const UcsBut* b = buts[i]->Get();
        ASSERT_NE(b, nullptr) << labels[i];
        EXPECT_STREQ(b->label.Data(), labels[i]);
        EXPECT_EQ(b->x, xs[i]);
        EXPECT_EQ(b->value, values[i]);
        EXPECT_EQ(b->bound.Get(), Prim().GetTag(PrimOpt::kCurBoolean));
    }
    CsArea& area = *tool.AreaM();
    EXPECT_EQ(area.GetTag(CsArea::kEnabled)->Int(), 1);
    SetPrim(PrimOpt::kCurUcsPol, 1);
    // Compares the cells by address, so the area and the option share one cell and a change to the
    // option needs no copying.
    EXPECT_EQ(area.GetTag(CsArea::kPol)->Get(), ucsPol.Get());

    // Without the option tree nothing is made.
    AutoBool_cur none;
    RectTool other;
    // Holds the option tree while g_opt is empty.
    SObject<Opt> saved;
    saved.MoveObj(g_opt.ExcludeObj());
    // An EXPECT and not an ASSERT: an ASSERT that failed would leave the test before the tree is
    // put back on the next line.
    EXPECT_FALSE(none.InitializeAutoBool_cur(&other, nullptr, ucsPol));
    g_opt.MoveObj(saved.ExcludeObj());
    EXPECT_EQ(other.ToolButsM().buts.Count(), 0);
    // The tree is back by now, so the failure comes from the null tool alone.
    EXPECT_FALSE(none.InitializeAutoBool_cur(nullptr, nullptr, ucsPol));
}

TEST_F(AutoBoolFixture, DrawnModesFollowTheSelection) {
    AutoBool_cur cur;
    ASSERT_TRUE(cur.InitializeAutoBool_cur(&tool, nullptr, *Prim().GetTagTM(PrimOpt::kCurUcsPol)));
    Selection none(false, false), vol(true, false), curves(false, true), both(true, true);
    // Passed as the second object in each case, so the outcome depends on the first one only.
    Selection empty(false, false);
    // Curves alone turn the polygon flag to 0, polygons alone turn it to 1, and with both the
    // stored flag is kept. Negative modes come out as if 5 were added until they are in range: -1
    // gives 4 and -7 gives 3. Against polygons 4 is not offered, so it ends as 0, or as 1 in UCS
    // mode 0.
    const struct {
        const char* name;
        const GObj* edit;
        int ucsMode, axis, curPolIn, modeIn;
        int curPolOut, modeOut;
        bool choice;  // the user's choice is returned
        const char* shown;
    } cases[] = {
        {"nothing", &none.obj, 1, -1, 1, 3, 1, 0, false, ""},
        {"curves", &curves.obj, 1, -1, 1, 4, 0, 4, false, "OFF ADD SUB INT CUT"},
        {"curves, stored -1", &curves.obj, 1, -1, 0, -1, 0, 4, false, "OFF ADD SUB INT CUT"},
        {"curves, stored -7", &curves.obj, 0, -1, 0, -7, 0, 3, false, "OFF ADD SUB INT CUT"},
        {"polygons, free UCS", &vol.obj, 1, -1, 0, 3, 1, 3, false, "OFF SLC SUB INT"},
        {"polygons, cut", &vol.obj, 1, -1, 0, 4, 1, 0, false, "OFF SLC SUB INT"},
        {"polygons, stored -1", &vol.obj, 1, -1, 0, -1, 1, 0, false, "OFF SLC SUB INT"},
        {"polygons, UCS mode 0", &vol.obj, 0, -1, 0, 2, 1, 1, false, "OFF SLC"},
        {"polygons, UCS mode 0, cut", &vol.obj, 0, -1, 0, 4, 1, 1, false, "OFF SLC"},
        {"polygons, UCS mode 0, axis view", &vol.obj, 0, 2, 0, 3, 1, 1, false, "OFF SLC SUB INT"},
        {"both keep against curves", &both.obj, 1, -1, 0, 4, 0, 4, true, "OFF ADD SUB INT CUT"},
        {"both keep against polygons", &both.obj, 1, -1, 1, 2, 1, 2, true, "OFF SLC SUB INT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The snap mode, the axis and both stored options are set before the refresh, since it
        // works from them and earlier cases have changed them.
        view.tree.SetSnapInt(SnapOpt::kMode, c.ucsMode);
        tool.WorkUcsM()->SetPAxis(c.axis);
        SetPrim(PrimOpt::kCurPolBoolean, c.curPolIn);
        SetPrim(PrimOpt::kCurBoolean, c.modeIn);
        // Runs before RefreshButtons so that the buttons are chosen for the corrected modes.
        int* choice = cur.Refresh_curpol_mode(*c.edit, empty.obj);
        cur.RefreshButtons();
        EXPECT_EQ(PrimInt(PrimOpt::kCurPolBoolean), c.curPolOut);
        EXPECT_EQ(PrimInt(PrimOpt::kCurBoolean), c.modeOut);
        EXPECT_EQ(cur.noTargets, c.edit == &none.obj);
        // A pointer comes back only when the selection holds both kinds and the user has a real
        // choice; otherwise it is null.
        EXPECT_EQ(choice != nullptr, c.choice);
        if (choice) {
            EXPECT_EQ(*choice, c.curPolOut);
        }
        EXPECT_EQ(Shown({&cur.offBut, &cur.addBut, &cur.slcBut, &cur.subBut, &cur.intBut, &cur.cutBut}),
                  c.shown);
    }
}

TEST_F(AutoBoolFixture, IntermediateResultByMode) {
    Curs curs;
    ASSERT_EQ(curs.AddLine(V(0, 0, 0), V(1, 0, 0), 0, 4), 0);
    // Both cuts lie on the line, at a quarter and at half of its length, so a case draws either
    // two points or none.
    VectorArray<V, double> cuts;
    cuts.Add(V(0.25, 0, 0), 4);
    cuts.Add(V(0.5, 0, 0), 4);
    // Mode 3 shows the polygon flag at work: at 0 it draws the two points and no curve, at 1 the
    // curve in color 2 and no points. Negative modes wrap by five here too: -1 with flag 0 matches
    // the row for 4, and -4 with flag 1 matches the row for 1.
    const struct {
        int mode, curPol;
        int curveCol;  // -1 no curve
        int points;
    } cases[] = {
        {0, 0, -1, 0}, {0, 1, -1, 0}, {1, 0, -1, 0}, {1, 1, 2, 0}, {2, 0, 3, 0},  {2, 1, 3, 0},
        {3, 0, -1, 2}, {3, 1, 2, 0},  {4, 0, 2, 2},  {4, 1, 2, 2}, {-1, 0, 2, 2}, {-4, 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.curPol));
        SetPrim(PrimOpt::kCurBoolean, c.mode);
        SetPrim(PrimOpt::kCurPolBoolean, c.curPol);
        // A new recorder for each case, so that the counts do not include earlier drawing.
        RecordVpt vpt;
        DrawPrimCur_boolean_helpers(cuts, curs, vpt);
        int lines = 0, points = 0;
        bool curveFirst = true;
        for (const VptPrim& p : vpt.prims) {
            if (p.kind == e_VptPrim::Pnt) {
                ++points;
                EXPECT_EQ(p.brush, 3);
                EXPECT_EQ(p.col, 3);
            } else {
                ++lines;
                EXPECT_EQ(p.col, c.curveCol);
                // Turns false for good once a line follows a point, which checks that the points
                // are drawn last and so on top of the curve.
                curveFirst = curveFirst && points == 0;
            }
        }
        // Tests only whether lines were drawn, since one curve may be recorded as several of them.
        EXPECT_EQ(lines > 0, c.curveCol >= 0);
        EXPECT_EQ(points, c.points);
        EXPECT_TRUE(curveFirst);
    }
}

}  // namespace AutoBoolTest
