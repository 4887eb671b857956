// The extrusion and rounding pick tools' cells: their tags in order, their
// defaults, and their registry entries.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "servers/table/CellClasses.h"
#include "options/drawing/OffsetOpt.h"
#include "options/PresetOpt.h"
#include "tools/sketch/ExtrSurfTool.h"
#include "tools/sketch/RoundTool.h"

namespace ExtrSurfToolTest {

namespace {

// Copies each name into its own string in tag index order, so a whole tag list can be compared in
// one check and a mismatch prints both lists.
std::vector<std::string> Names(const HCell& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.TagCount(); ++i)
        out.push_back(c.GetTag(i)->Name().GetString());
    return out;
}

}  // namespace

TEST(SketchPickTools, TagsInOrderAndOnlyOnce) {
    ExtrSurfTool e;
    RoundTool r;
    const std::vector<std::string> all = Names(e);
    // The six leading tags come from the extrusion tool itself, not from literals: the check on
    // the rounding tool then shows that both tools start with the same six. The range needs at
    // least six tags to be valid.
    const std::vector<std::string> base(all.begin(), all.begin() + 6);
    std::vector<std::string> want = base;
    want.insert(want.end(), {"Grouping", "HndValType"});
    EXPECT_EQ(Names(e), want);
    want = base;
    want.insert(want.end(), {"Data", "RoundValType", "RayValType"});
    EXPECT_EQ(Names(r), want);
    EXPECT_TRUE(r.GetTag(RoundTool::kData)->Get()->IsInherited(RoundObjOpt::kCellKey));
    // The constructors have already made the tags, so a second call must append nothing: 6 + 2
    // stays 8 and 6 + 3 stays 9.
    e.AllocTags();
    r.AllocTags();
    EXPECT_EQ(e.TagCount(), 8);
    EXPECT_EQ(r.TagCount(), 9);
    EXPECT_EQ(e.GetTag(ExtrSurfTool::kGrouping)->Int(), 1);
}

TEST(SketchPickTools, DefaultsTouchTheirOwnTagsAndFix) {
    ExtrSurfTool e;
    *e.GetTagM(0)->IntM() = 1;
    *e.GetTagM(ExtrSurfTool::kGrouping)->IntM() = 0;
    // Both tags now hold the opposite of their defaults, so a reset that skipped either one would
    // fail below.
    e.DefaultTags();
    EXPECT_EQ(e.GetTag(0)->Int(), 0);
    EXPECT_EQ(e.GetTag(ExtrSurfTool::kGrouping)->Int(), 1);

    // The rounding data gets its set's defaults; "Fix" goes back to 0.
    RoundTool r;
    // This pointer is read again after DefaultTags, so the reset has to work on this cell in
    // place, not swap in another.
    auto* data = static_cast<RoundObjOpt*>(r.GetTagM(RoundTool::kData)->GetM());
    *data->GetTagM(RoundObjOpt::kShowHnd)->IntM() = 0;
    static_cast<DblCell*>(data->GetTagM(RoundObjOpt::kAngleThresh)->GetM())->m_val = 1.0;
    *r.GetTagM(0)->IntM() = 1;
    r.DefaultTags();
    EXPECT_EQ(data->GetTag(RoundObjOpt::kShowHnd)->Int(), 1);
    // The comparison is exact, without tolerance, so the default must be the same double as this
    // literal.
    EXPECT_EQ(static_cast<const DblCell*>(data->GetTag(RoundObjOpt::kAngleThresh)->Get())->m_val, 0.0349);
    EXPECT_EQ(r.GetTag(0)->Int(), 0);
    r.RayValTypeDefault();  // a set of kept rows: nothing to reset, nothing breaks
    EXPECT_EQ(r.TagCount(), 9);
}

TEST(SketchPickTools, MadeByKeyUnderTheEditTool) {
    RegisterCellClasses();
    for (const uint64_t key : {ExtrSurfTool::kCellKey, RoundTool::kCellKey}) {
        std::unique_ptr<Cell> made(Cell::CreateByKey(key));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->CellSKey(), key);
        EXPECT_TRUE(made->IsInherited(EditTool::kCellKey));
    }
    // Reached only if both keys produced a cell, because ASSERT_NE leaves the test on a null.
    EXPECT_STREQ(Cell::FindDesc(RoundTool::kCellKey)->name(), "RoundTool");
}

}  // namespace ExtrSurfToolTest
