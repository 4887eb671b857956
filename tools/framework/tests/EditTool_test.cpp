// The tool base and the edit tool as the host adapter sees them: tags, the
// handle queries, the gesture bookkeeping and the pending-operation marker.

#include "tools/framework/EditTool.h"

#include <gtest/gtest.h>

#include <string>

#include "data_structures/cell/ValueCells.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "view/BScene.h"

namespace EditToolTest {

namespace {

// A tool that reports itself phased and lets a test set its current handle.
class PhasedTool : public BTool {
public:
    bool IsPhased() const override { return phased; }
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>&, int) const override {
        link.ReleaseFromRef();
        return false;
    }
    bool phased = false;
};

int CountText(const RecordVpt& v, const std::string& text) {
    int n = 0;
    for (const VptPrim& p : v.prims)
        n += (p.kind == e_VptPrim::Text || p.kind == e_VptPrim::TextPix) && p.text == text;
    return n;
}

}  // namespace

// "Fix" is tag 0 and the five forwarding tags follow it; a second AllocTags
// adds nothing. Binding forwards only the tags the option set has.
TEST(EditTool, TagsAndBinding) {
    Nurbs<double> model;
    EditTool tool(model);
    ASSERT_EQ(tool.TagCount(), 6);
    const char* names[] = {"Fix", "AngleThresh", "EditAllSketch", "ShowZone", "ShowHnd", "ShowHndVal"};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(tool.GetTag(i)->IsName(names[i])) << i;
    EXPECT_TRUE(tool.GetTag(0)->IsTag());
    EXPECT_TRUE(tool.GetTag(5)->IsExTag());
    tool.AllocTags();
    EXPECT_EQ(tool.TagCount(), 6);
    EXPECT_EQ(tool.Model(), &model);
    EXPECT_TRUE(tool.IsPhased());
    EXPECT_FALSE(EditTool().IsPhased());

    HCell opt;
    opt.AddTag("ShowHnd", new IntCell(1));
    opt.AddTag("Other", new IntCell(1));
    tool.ConnectExTagsOpt(opt);
    EXPECT_TRUE(tool.GetTag(EditTool::kTagShowHnd)->IsData());
    EXPECT_EQ(tool.GetTag(EditTool::kTagShowHnd)->Int(), 1);
    EXPECT_FALSE(tool.GetTag(EditTool::kTagShowHndVal)->IsData());
}

// Count 1 without a current handle; with one, 1 for a phased tool and 0
// otherwise. The position is the event ray's origin and the result the
// handle's number plus 1; a dead handle counts as none.
TEST(BTool, HandleQueries) {
    PhasedTool tool;
    BEvent ev;
    ev.eventRay.o = Vec3<double>(1, 2, 3);
    Vec3<double> pos(9, 9, 9);
    EXPECT_EQ(tool.HndCount(), 1);
    EXPECT_EQ(tool.Handle(ev, pos, 0), 0);
    fwtest::ExpectV3(pos, Vec3<double>(9, 9, 9));
    {
        HndLeg hnd(Vec3<double>(5, 5, 5), 0);
        tool.SetCurHnd(&hnd);
        EXPECT_EQ(tool.HndCount(), 0);
        tool.phased = true;
        EXPECT_EQ(tool.HndCount(), 1);
        EXPECT_EQ(tool.Handle(ev, pos, 3), 1);
        fwtest::ExpectV3(pos, Vec3<double>(1, 2, 3));
        hnd.number = 4;
        EXPECT_EQ(tool.Handle(ev, pos, 0), 5);
    }
    EXPECT_EQ(tool.CurHnd(), nullptr);
    EXPECT_EQ(tool.Handle(ev, pos, 0), 0);
    EXPECT_EQ(tool.HndCount(), 1);
}

// The cage is drawn only by a phased tool and emptied by Reset.
TEST(BTool, GizmoCage) {
    PhasedTool tool;
    tool.AddGizmoCageLine(Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0));
    tool.AddGizmoCageLine(Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0));
    RecordVpt v;
    tool.Draw(v, f_ToolDraw_All);
    EXPECT_TRUE(v.prims.empty());
    tool.phased = true;
    tool.Draw(v, f_ToolDraw_All);
    ASSERT_EQ(v.prims.size(), 2u);
    EXPECT_EQ(v.prims[1].kind, e_VptPrim::Line);
    EXPECT_EQ(v.prims[1].col, 2);
    tool.Reset();
    EXPECT_EQ(tool.GizmoCageCount(), 0);
    BScene scene;
    BEvent ev;
    EXPECT_EQ(tool.MouseUp(ev, scene), 0);
}

// A gesture: down keeps the event and starts the undecided marker (" ?",
// " ??" with the constraint key, drawn only in the event's view), a drag
// keeps it, the release ends it.
TEST(EditTool, GestureMarker) {
    Nurbs<double> model;
    EditTool tool(model);
    BScene scene;
    BEvent ev;
    ev.axis = e_PAxis_Persp;
    ev.snapOutLeg = Vec3<double>(1, 2, 0);
    EXPECT_EQ(tool.PickMarker(), EditTool::kPickNone);
    EXPECT_EQ(tool.MouseDown(ev, scene), 6);
    EXPECT_EQ(tool.PickMarker(), EditTool::kPickUndecided);
    EXPECT_EQ(tool.EventLink(), &ev);
    RecordVpt v;
    tool.Draw(v, f_ToolDraw_All);
    EXPECT_EQ(CountText(v, " ?"), 1);
    ev.keys = 2;
    tool.Draw(v, f_ToolDraw_All);
    EXPECT_EQ(CountText(v, " ??"), 1);
    v.prims.clear();
    v.axis = e_PAxis_3D;
    tool.Draw(v, f_ToolDraw_All);
    EXPECT_EQ(CountText(v, " ??"), 0);
    EXPECT_EQ(tool.MouseMove(ev, scene), 8);
    EXPECT_EQ(tool.PickMarker(), EditTool::kPickUndecided);
    EXPECT_EQ(tool.MouseUp(ev, scene), 0);
    EXPECT_EQ(tool.PickMarker(), EditTool::kPickNone);
    EXPECT_EQ(tool.EventLink(), nullptr);
    v.prims.clear();
    v.axis = e_PAxis_Persp;
    tool.Draw(v, f_ToolDraw_All);
    EXPECT_TRUE(v.prims.empty());

    struct Case {
        int32_t marker;
        bool constraint;
        const char* text;
    };
    const Case cases[] = {{0, false, " ?"},    {1, false, " +"},   {3, false, " -"},
                          {0, true, " ??"},    {1, true, " ++"},   {3, true, " --"},
                          {2, false, nullptr}, {4, true, nullptr}, {-1, false, nullptr}};
    for (const Case& c : cases) {
        const char* t = EditTool::MarkerText(c.marker, c.constraint);
        EXPECT_EQ(t ? std::string(t) : "", c.text ? std::string(c.text) : "") << c.marker;
    }
}

}  // namespace EditToolTest
