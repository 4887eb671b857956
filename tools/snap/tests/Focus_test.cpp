// The scene focus: button sets by tool kind, the snap group's show tag and
// enabling questions, the focus questions and projection commands, the
// object in focus and the heads-up texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_structures/cell/MsgCells.h"
#include "objects/NTool.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/ButKinds.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/snap/Focus.h"

namespace FocusTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

class GridScene : public BScene {
public:
    CSys<double> grid = fwtest::kWorld;
    void ReadGridCSys(CSys<double>& out) override { out = grid; }
};

// An object in focus that counts its focus calls.
class FocusedObj : public Choice {
    CELL_DECLARE_KEYS(Choice, "FocusTestObj")
    int begins = 0;
    int ends = 0;
    int refreshes = 0;
    void BeginFocus() override { ++begins; }
    void EndFocus() override { ++ends; }
    const char* ChoiceName() const override { return "FocusTestObj"; }
    void Refresh() override { ++refreshes; }
};

struct FocusFixture : ::testing::Test {
    fwtest::ScopedOptTree tree;
    GridScene scene;
    BEvent* ev = new BEvent;
    RecordVpt* vpt = new RecordVpt;
    Focus focus{ev, vpt};

    void SetUp() override {
        vpt->boxPix.Set2Pnt(V2(0, 0), V2(800, 600));
        ev->ChangeViewport(*vpt);
        EventSnaps<double>::ProjPnts().Reset();
    }
    void TearDown() override {
        But<double>::s_menu_hover_last.ReleaseFromRef();
        EventSnaps<double>::ProjPnts().Reset();
    }
    // The labels of a group, in order; empty without the group.
    static std::vector<std::string> Labels(const SSlave<ButGroup<double>>& g) {
        std::vector<std::string> out;
        if (const ButGroup<double>* grp = g.Get())
            for (int i = 0; i < grp->Count(); ++i)
                out.push_back((*grp)[i]->label.Count() ? (*grp)[i]->label.Data() : "");
        return out;
    }
    But<double>* Find(const SSlave<ButGroup<double>>& g, const std::string& label) {
        ButGroup<double>* grp = g.Get();
        for (int i = 0; grp && i < grp->Count(); ++i)
            if ((*grp)[i]->label.Count() && label == (*grp)[i]->label.Data())
                return (*grp)[i];
        return nullptr;
    }
    void AddCandidate(uint32_t mask) {
        ev->AllocSnaps().AddSnap(
            new GeomEventPick<double>(nullptr, f_SnapMask(mask), V3(1, 2, 3), V3(0, 0, 1), 0.5, 0), 0);
    }
};

const uint64_t kSnapQuestions[] = {
    Focus_IsGridSnap::kCellKey, Focus_IsAngleSnap::kCellKey, Focus_IsEdgSnap::kCellKey,
    Focus_IsSurfSnap::kCellKey, Focus_IsPntSnap::kCellKey,   Focus_IsPerpSnap::kCellKey,
    Focus_IsTanSnap::kCellKey,  Focus_IsIntSnap::kCellKey,   Focus_IsPivSnap::kCellKey,
    Focus_IsRulSnap::kCellKey,  Focus_IsProjSnap::kCellKey,
};

}  // namespace

// Each kind gets its own sets; a kind that neither modifies nor creates gets
// no UCS or snap buttons, and a point kind only "Add" and "Cut".
TEST_F(FocusFixture, ButtonSetsFollowTheToolKind) {
    struct Case {
        uint64_t key;
        bool ucsAndSnap;
        std::vector<std::string> right;  // group R (creation or editing)
        bool sel;
    };
    const std::vector<std::string> boolSet = {"Reco", "Bool", "Add", "Sub", "Int", "Cut"};
    std::vector<std::string> rect = boolSet;
    for (const char* s : {"", "Rect", "Stairs"})
        rect.push_back(s);
    const Case cases[] = {
        {NTool::kCellKey, false, {}, false},
        {SelNTool::kCellKey, false, {"Con", "Sep", "Div", "Min", "Off", "Fill"}, true},
        {ModifyNTool::kCellKey, true, {}, false},
        {DragNTool::kCellKey, true, {}, false},
        {CreateNTool::kCellKey, true, boolSet, false},
        {PointNTool::kCellKey, true, {"Add", "Cut"}, false},
        {RectNTool::kCellKey, true, rect, false},
        {CellKeyOf("not a registered class"), false, {}, false},
    };
    for (const Case& c : cases) {
        focus.AllocChoiceSKey(c.key, scene);
        const Buttons<double, Tool<double>>& b = focus.ButtonsM();
        EXPECT_EQ(Labels(b.grpLD), c.ucsAndSnap ? (std::vector<std::string>{"Off", "Auto", "Fix", "ObjW"})
                                                : std::vector<std::string>{})
            << c.key;
        EXPECT_EQ(Labels(b.grpD).size(), c.ucsAndSnap ? 25u : 0u) << c.key;
        EXPECT_EQ(Labels(b.grpR), c.right) << c.key;
        EXPECT_EQ(Labels(b.grpRD), c.sel ? (std::vector<std::string>{"Copy", "Cut", "Paste", "Del"})
                                         : std::vector<std::string>{})
            << c.key;
    }
    focus.ResetChoiceSKey();
    EXPECT_EQ(focus.ChoiceSKey(), 0u);
    EXPECT_FALSE(focus.IsChoiceSKeyInherited(NTool::kCellKey));
}

// With "SnapButtons" 0 the snap group takes no hover; with 1 "Grid" does.
TEST_F(FocusFixture, SnapButtonsTagGatesTheSnapGroup) {
    focus.AllocChoiceSKey(ModifyNTool::kCellKey, scene);
    ButGroup<double>& grp = *focus.ButtonsM().grpD.Get();
    Box2<double> box, cell;
    ASSERT_TRUE(grp.CalcPixBox(box, *vpt, focus.ButtonsM().size));
    ASSERT_TRUE(Find(focus.ButtonsM().grpD, "Grid")->CalcBoxPix(cell, box, focus.ButtonsM().size, false));
    ev->eventPix = V2((cell.min.x + cell.max.x) / 2, (cell.min.y + cell.max.y) / 2);
    for (int shown : {0, 1}) {
        tree.SetSnapInt(SnapOpt::kSnapButtons, shown);
        EXPECT_EQ(focus.ButtonsM().MouseHover(*ev), shown ? 4 : 0) << shown;
        focus.ButtonsM().UnHover();
    }
}

// The step fields ask the focus whether their mode is on.
TEST_F(FocusFixture, StepFieldsAreEnabledOnlyInTheirMode) {
    focus.AllocChoiceSKey(CreateNTool::kCellKey, scene);
    const ButGroup<double>& grp = *focus.ButtonsM().grpD.Get();
    struct Case {
        int butIndex;
        int modeTag;
        int onValue;
    };
    for (const Case c :
         {Case{2, SnapOpt::kGridMode, 1}, Case{6, SnapOpt::kRulMode, 0}, Case{13, SnapOpt::kAngleMode, 2}}) {
        const But<double>* field = grp[c.butIndex];
        ASSERT_EQ(field->enableCell.Get(), &focus);
        for (int v = 0; v < 3; ++v) {
            tree.SetSnapInt(c.modeTag, v);
            EXPECT_EQ(focus.ProcessCheck(field->enableKey), v == c.onValue) << c.butIndex << " " << v;
        }
    }
}

// The questions read the best candidate's mask: 0x8000 is a point kind only.
TEST_F(FocusFixture, SnapQuestionsReadTheBestCandidate) {
    for (uint64_t q : kSnapQuestions)
        EXPECT_FALSE(focus.ProcessCheck(q)) << "no snaps";
    AddCandidate(0x8000);
    for (uint64_t q : kSnapQuestions)
        EXPECT_EQ(focus.ProcessCheck(q), q == Focus_IsPntSnap::kCellKey) << q;
    EXPECT_FALSE(focus.ProcessCheck(Scene_ReAllocUcs::kCellKey)) << "not a focus question";
    // A nearer candidate of another kind answers instead.
    ev->AllocSnaps().AddSnap(new GeomEventPick<double>(nullptr, f_SnapMask(0x1000000), V3(), V3(), 0.1, 0),
                             0);
    EXPECT_TRUE(focus.ProcessCheck(Focus_IsIntSnap::kCellKey));
    EXPECT_FALSE(focus.ProcessCheck(Focus_IsPntSnap::kCellKey));
}

// Without event snaps the commands still set "Proj"; with them "Clr" empties
// the shared list, and a second "Clr" finds it empty.
TEST_F(FocusFixture, ProjectionCommands) {
    EventSnaps<double>::ProjPnts().Add(new ProjPnt<double>(V3(1, 1, 1)), 4);
    tree.SetSnapInt(SnapOpt::kProj, 1);
    focus.ProcessObj(Focus_ClrProjPnts::MsgCellC());
    EXPECT_EQ(SnapOptOfTree().Int(SnapOpt::kProj), 0);
    EXPECT_EQ(EventSnaps<double>::ProjPnts().Count(), 1) << "no snaps: the points stay";
    EXPECT_FALSE(focus.ProcessCheck(Focus_IsProjPntCnt::kCellKey));

    focus.ProcessObj(Focus_AddProjPnt::MsgCellC());
    EXPECT_EQ(SnapOptOfTree().Int(SnapOpt::kProj), 1);
    EXPECT_FALSE(focus.ProcessCheck(Focus_IsProjPntCnt::kCellKey)) << "no snaps";
    AddCandidate(0x200);
    EXPECT_TRUE(focus.ProcessCheck(Focus_IsProjPntCnt::kCellKey));
    tree.SetSnapInt(SnapOpt::kProj, 0);
    EXPECT_FALSE(focus.ProcessCheck(Focus_IsProjPntCnt::kCellKey)) << "\"Proj\" off";

    for (int k = 0; k < 2; ++k) {
        EXPECT_FALSE(focus.ProcessObj(Focus_ClrProjPnts::MsgCellC()).Get());
        EXPECT_EQ(EventSnaps<double>::ProjPnts().Count(), 0);
        EXPECT_EQ(SnapOptOfTree().Int(SnapOpt::kProj), 0);
    }
    // Another message changes nothing.
    tree.SetSnapInt(SnapOpt::kProj, 1);
    focus.ProcessObj(Focus_IsPntSnap::MsgCellC());
    EXPECT_EQ(SnapOptOfTree().Int(SnapOpt::kProj), 1);
}

// The focus begins and ends its object, forwards refreshes, and answers the
// object questions also once the object is gone.
TEST_F(FocusFixture, ObjectInFocus) {
    focus.AllocChoiceSKey(ModifyNTool::kCellKey, scene);
    EXPECT_TRUE(focus.IsUcsHoverPhase()) << "no object";
    {
        FocusedObj obj;
        focus.BeginChoiceObj(obj);
        EXPECT_EQ(obj.begins, 1);
        EXPECT_TRUE(focus.ProcessCheck(Focus_IsChoicObj::kCellKey));
        EXPECT_FALSE(focus.ProcessCheck(Focus_IsNotChoicObj::kCellKey));
        EXPECT_FALSE(focus.IsUcsHoverPhase()) << "a modifying kind with an object";
        focus.Refresh();
        EXPECT_EQ(obj.refreshes, 1);
        focus.EndChoiceObj();
        EXPECT_EQ(obj.ends, 1);
        focus.EndChoiceObj();
        EXPECT_EQ(obj.ends, 1) << "nothing in focus any more";
        focus.BeginChoiceObj(obj);
    }
    EXPECT_FALSE(focus.ProcessCheck(Focus_IsChoicObj::kCellKey)) << "the object is gone";
    EXPECT_TRUE(focus.ProcessCheck(Focus_IsNotChoicObj::kCellKey));
    focus.AllocChoiceSKey(DragNTool::kCellKey, scene);
    FocusedObj obj;
    focus.BeginChoiceObj(obj);
    EXPECT_TRUE(focus.IsUcsHoverPhase()) << "dragging keeps the hover phase";
    focus.EndChoiceObj();
}

// The status line by kind and options; the read-out only with a candidate.
TEST_F(FocusFixture, HeadsUpTexts) {
    tree.SetSnapInt(SnapOpt::kShowGridHud, 1);
    tree.SetSnapInt(SnapOpt::kUcsHudPos, 1);
    struct Case {
        uint64_t kind;
        int grid, rul, rulMode;
        const char* head;  // null: no status line
    };
    const Case cases[] = {
        {CreateNTool::kCellKey, 1, 0, 0, "Grid Snap: "},
        {CreateNTool::kCellKey, 0, 1, 1, "Ruler Snap: "},
        {ModifyNTool::kCellKey, 1, 1, 1, "Grid-Ruler Snap: "},
        {CreateNTool::kCellKey, 0, 1, 0, nullptr},
        {EditNTool::kCellKey, 0, 0, 0, "Value Snap: "},
        {SelNTool::kCellKey, 1, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        focus.AllocChoiceSKey(c.kind, scene);
        tree.SetSnapInt(SnapOpt::kGrid, c.grid);
        tree.SetSnapInt(SnapOpt::kRul, c.rul);
        tree.SetSnapInt(SnapOpt::kRulMode, c.rulMode);
        vpt->prims.clear();
        focus.DrawHudText(*vpt, scene);
        const std::vector<std::string> texts = vpt->Texts();
        if (!c.head) {
            EXPECT_TRUE(texts.empty()) << c.kind;
            continue;
        }
        ASSERT_EQ(texts.size(), 1u) << "no candidate, no read-out";
        EXPECT_EQ(texts[0].rfind(c.head, 0), 0u) << texts[0];
    }
    // A top view with "UcsHudMode" 0 shows the grid system's x as U, z as V.
    tree.SetSnapInt(SnapOpt::kShowGridHud, 0);
    tree.SetSnapInt(SnapOpt::kUcsHudMode, 0);
    vpt->SetView(e_PAxis_Top, 1, fwtest::kWorld);
    scene.grid.O = V3(10, 20, 30);
    AddCandidate(0x40000);
    vpt->prims.clear();
    focus.DrawHudText(*vpt, scene);
    const std::vector<std::string> texts = vpt->Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::string("U:   ") + vpt->CalcDimStr(1 - 10));
    EXPECT_EQ(texts[1], std::string("V:   ") + vpt->CalcDimStr(3 - 30));
}

}  // namespace FocusTest
