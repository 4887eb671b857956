// The edit tools' stair parameter buttons over scene objects: which buttons
// the wraps' stair data gives, and where their messages go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "architecture/stairs/StairsMsg.h"
#include "architecture/stairs/StairsParamSel.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/mesh/nurbs/NurbsCache.h"
#include "servers/table/CellClasses.h"
#include "objects/NObj.h"
#include "objects/tests/TreeWrap.h"
#include "tools/framework/EdgTool.h"
#include "tools/framework/EditToolMsg.h"
#include "tools/framework/ParamButMsgs.h"

namespace StairsParamButsTest {

namespace {

// A scene object that records the messages it gets (their key and index).
struct RecObj : NObj {
    std::vector<std::pair<uint64_t, int>> got;
    SSlave<Cell> ProcessObj(const Cell& m) override {
        int idx = -1;
        if (const auto* s = dynamic_cast<const StairsParamSel*>(&m))
            idx = s->index;
        if (const auto* s = dynamic_cast<const StairsParamSelPlus*>(&m))
            idx = s->index;
        got.emplace_back(m.CellSKey(), idx);
        return SSlave<Cell>();
    }
};

using objtest::TreeWrap;

// A parameter kind of the cache: the stairs' level marks (each record's id
// a parameter set) or another kind.
struct FlagParam : CacheParam {
    uint32_t flag = 0;
    uint32_t ParamFlag() const override { return flag; }
};

// A stair under a plain object, and a second wrap with the cache.
struct Scene {
    RecObj top, stair;
    TreeWrap topW, stairW, cacheW;
    Wraps wraps;
    Scene(int topFlags, int childFlags, std::vector<int> ids, uint32_t paramFlag = f_CacheParam_StairLevels) {
        topW.Bind(top);
        stairW.Bind(stair);
        topW.kids = {&stairW};
        top.flags = topFlags;
        stair.flags = childFlags;
        auto* cache = new NurbsCache<double>;
        auto* p = new FlagParam;
        p->flag = paramFlag;
        for (int id : ids) {
            IdEtp e;
            e.id = id;
            p->etps.Add(e, 4);
        }
        cache->params.Add(p, 1);
        cacheW.SetNurbsCacheCell(cache);
        wraps.Add(topW);
        wraps.Add(cacheW);
    }
};

struct ButRow {
    std::string label;
    Vec2<int> pos, size;
    uint64_t key;
    int index;
};

std::vector<ButRow> ParamButs(EditTool& tool) {
    std::vector<ButRow> out;
    const ButGroup<double>* grp = tool.ButtonsM().grpD.Get();
    for (int i = 5; grp && i < grp->Count(); ++i) {  // after the selection buttons
        const But<double>& b = *(*grp)[i];
        EXPECT_EQ(b.msgTarget.Get(), &tool);
        const Cell* m = b.msg.Get();
        int idx = -1;
        if (const auto* s = dynamic_cast<const StairsParamSel*>(m))
            idx = s->index;
        if (const auto* s = dynamic_cast<const StairsParamSelPlus*>(m))
            idx = s->index;
        out.push_back(
            {b.label.GetString(), b.layout.min, b.layout.max - b.layout.min, m ? m->CellSKey() : 0, idx});
    }
    return out;
}

}  // namespace

// No stair data adds nothing; an object alone adds "Stairs"; a stair child
// adds n numbered pairs and "Clr", n the highest set of the caches plus 2,
// from 2 to 10.
TEST(StairsParamButs, ButtonsFollowTheStairData) {
    ASSERT_TRUE(RegisterCellClasses());
    struct Case {
        int topFlags, childFlags;
        std::vector<int> ids;
        uint32_t paramFlag;
        int buttons;  // -1: none; 0: "Stairs" only; else n
    };
    const Case cases[] = {
        {0, 0, {5}, f_CacheParam_StairLevels, -1},
        {2, 2, {5}, f_CacheParam_StairLevels, -1},  // other bits say nothing
        {1, 0, {5}, f_CacheParam_StairLevels, 0},
        {0, 1, {}, f_CacheParam_StairLevels, 2},
        {0, 1, {-1, 0}, f_CacheParam_StairLevels, 2},
        {1, 1, {3, 1}, f_CacheParam_StairLevels, 5},
        {0, 1, {8}, f_CacheParam_StairLevels, 10},
        {0, 1, {40}, f_CacheParam_StairLevels, 10},
        {0, 1, {40}, 4, 2},  // not a stair cache
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topFlags << "/" << c.childFlags << " n " << c.buttons);
        Scene s(c.topFlags, c.childFlags, c.ids, c.paramFlag);
        Nurbs<double> m;
        EdgTool tool(m);
        tool.AllocToolButtons(&s.wraps);
        ASSERT_EQ(tool.ButtonsM().groups.Count(), 1);
        const std::vector<ButRow> got = ParamButs(tool);
        if (c.buttons < 0) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        const int n = c.buttons;
        std::vector<ButRow> want = {{"Stairs", {2, 0}, {2, 1}, StairsObjRefresh::kCellKey, -1}};
        if (n > 0) {
            for (int j = 0; j < n; ++j) {
                want.push_back({std::to_string(j), {2, j + 1}, {1, 1}, StairsParamSel::kCellKey, j});
                want.push_back(
                    {std::to_string(j) + "+", {3, j + 1}, {1, 1}, StairsParamSelPlus::kCellKey, j});
            }
            want.push_back({"Clr", {2, n + 1}, {1, 1}, StairsClr::kCellKey, -1});
        }
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].label, want[i].label) << i;
            EXPECT_EQ(got[i].pos, want[i].pos) << want[i].label;
            EXPECT_EQ(got[i].size, want[i].size) << want[i].label;
            EXPECT_EQ(got[i].key, want[i].key) << want[i].label;
            EXPECT_EQ(got[i].index, want[i].index) << want[i].label;
        }
    }
}

// A pressed parameter button's message reaches the stair objects, with its
// index; the selection messages and other cells do not, and nothing is
// sent once the wraps are gone.
TEST(StairsParamButs, MessagesReachTheStairObjects) {
    ASSERT_TRUE(RegisterCellClasses());
    auto s = std::make_unique<Scene>(1, 1, std::vector<int>{2});
    Nurbs<double> m;
    EdgTool tool(m);
    tool.AllocToolButtons(&s->wraps);
    const ParamButMsgs& msgs = *ParamButMsgsC();
    tool.ProcessObj(msgs.SelPlusMsg(3));
    tool.ProcessObj(msgs.RefreshMsg());
    tool.ProcessObj(EditTool_Sel_All::MsgCellC());
    tool.ProcessObj(IntCell(4));
    const std::vector<std::pair<uint64_t, int>> want = {{StairsParamSelPlus::kCellKey, 3},
                                                        {StairsObjRefresh::kCellKey, -1}};
    EXPECT_EQ(s->top.got, want);
    EXPECT_EQ(s->stair.got, want);
    s.reset();
    tool.ProcessObj(msgs.ClrMsg());  // a dead list: nothing to reach
}

// Without the stairs' messages no parameter button is made.
TEST(StairsParamButs, NoMessagesNoButtons) {
    ASSERT_TRUE(RegisterCellClasses());
    const ParamButMsgs* installed = ParamButMsgsC();
    SetParamButMsgs(nullptr);
    Scene s(1, 1, {3});
    Nurbs<double> m;
    EdgTool tool(m);
    tool.AllocToolButtons(&s.wraps);
    EXPECT_TRUE(ParamButs(tool).empty());
    SetParamButMsgs(installed);
    // The parameter buttons alone make the default group.
    EditTool bare(m);
    bare.AllocParamButtons(&s.wraps);
    ASSERT_EQ(bare.ButtonsM().groups.Count(), 1);
    EXPECT_EQ(bare.ButtonsM().grpD.Get()->Count(), 1 + 2 * 5 + 1);
}

}  // namespace StairsParamButsTest
