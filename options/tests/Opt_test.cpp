/*
 * Checks the whole option tree against one table of expected rows: name, child class, initial
 * value and option flag for 104 positions. ExpectNewTree walks a tree and the table side by side.
 * The tests then change values and check that a reset message, DefaultTags or an import brings
 * back what it should. A fixture with recording system services lets them count the messages a
 * reset gives. Stored bytes serve as the strictest comparison, since two trees with equal bytes
 * hold the same stored values.
 */
#include "options/Opt.h"

#include <string>

#include "foundation/system/tests/SystemTestSysIO.h"
#include "host/adapters/LwSysIO.h"
#include "options/tests/OptTestUtil.h"

namespace OptTests {

namespace {

// One row of the expected tree; its position in the table is the tag's index. How value is read
// depends on cls: metres for a DistCell, the item or number for other value cells, and the library
// kind for a LibOpt, although that is a nested set.
struct TreeExpect {
    const char* name;
    const char* cls;
    double value;  // value cells: the value (metres), enumerations: the item
    bool opt;
};

// Fills the value column of rows that hold a nested set. ExpectNewTree does not compare it there,
// LibOpt rows being the exception, and those give a real number instead.
constexpr double kSet = 0.0;

// The whole tree, position by position.
const TreeExpect kTree[] = {
    {"NurbsObj", "NurbsObjOpt", kSet, false},
    {"Global", "GlobalOpt", kSet, false},
    {"Vault", "VaultOpt", kSet, false},
    {"Snap", "SnapOpt", kSet, false},
    {"AutoLock", "IntCell", 1, false},
    {"Fix", "IntCell", 0, true},
    {"ShapeEnabled", "IntCell", 0, false},
    {"ShapeObjI", "IntCell", 0, false},
    {"PntBoolMode", "ec_PntBoolMode", 0, false},
    {"BoolMode", "ec_BoolMode", 0, false},
    {"Recognize", "IntCell", 1, false},
    {"CreateButtons", "IntCell", 1, false},
    {"ToolButtons", "IntCell", 1, false},
    {"LinePrim", "ec_LineToolPrim", 0, false},
    {"Line", "ChainToolOpt", kSet, true},
    {"RectPrim", "ec_RectToolPrim", 0, false},
    {"Rect", "RectToolOpt", kSet, true},
    {"RectSize", "PopupRectToolSize", kSet, true},
    {"ArcPrim", "ec_ArcToolPrim", 0, false},
    {"Arc", "ArcToolOpt", kSet, true},
    {"ArcSize", "ArcToolSize", kSet, true},
    {"CircPrim", "ec_CircleToolPrim", 0, false},
    {"Circ", "CircToolOpt", kSet, true},
    {"CircSize", "CircToolSize", kSet, true},
    {"Modify", "ModifyOpt", kSet, false},
    {"RmbSel", "e_MouseSelect", 2, false},
    {"SelButtons", "IntCell", 1, false},
    {"CpButtons", "IntCell", 1, false},
    {"EditButtons", "IntCell", 1, false},
    {"Join", "JoinOpt", kSet, false},
    {"Explode", "ExplodeOpt", kSet, false},
    {"Refine", "RefineOpt", kSet, false},
    {"DivEdg", "DivEdgOpt", kSet, false},
    {"ReduceEdg", "OptimizeOpt", kSet, false},
    {"Freeze", "FreezeOpt", kSet, false},
    {"OffsetCur", "OCurOpt", kSet, false},
    {"OffsetEdg", "OEdgOpt", kSet, false},
    {"RoundCorn", "RCornOpt", kSet, false},
    {"RoundEdg", "REdgOpt", kSet, false},
    {"PolygonsNurbs", "ec_PolysType", 0, true},
    {"FreezeErr", "DistCell", 0.05, true},
    {"SketchColor", "IntCell", 12, false},
    {"Prim", "PrimOpt", kSet, true},
    {"BoolOpt", "BoolObjOpt", kSet, true},
    {"PrimUV", "UVOpt", kSet, true},
    {"Pol", "PolObjOpt", kSet, true},
    {"Box", "BoxObjOpt", kSet, true},
    {"Cyl", "CylObjOpt", kSet, true},
    {"Sph", "SphObjOpt", kSet, true},
    {"Arcsec", "ArcsecObjOpt", kSet, true},
    {"Pipe", "PipeObjOpt", kSet, true},
    {"UtilUV", "UVUtilOpt", kSet, true},
    {"RectUV", "RectUVOpt", kSet, true},
    {"RandUV", "RandUVOpt", kSet, true},
    {"Cut", "CutUtilOpt", kSet, true},
    {"CloneBoolean", "IntCell", 0, true},
    {"CloneSrc", "CloneSrcOpt", kSet, true},
    {"CloneRail", "CloneRailOpt", kSet, true},
    {"CloneRand", "CloneRandOpt", kSet, true},
    {"CloneColl", "CloneCollOpt", kSet, true},
    {"VectorCloneCount", "IntCell", 2, true},
    {"PointClone", "PointCloneOpt", kSet, true},
    {"LineClone", "LineCloneOpt", kSet, true},
    {"ArrayClone", "ArrayCloneOpt", kSet, true},
    {"RadialClone", "RadialCloneOpt", kSet, true},
    {"SurfaceClone", "SurfaceCloneOpt", kSet, true},
    {"ModifySegFull", "ec_SegFull", 0, false},
    {"ArrayCloneCountX", "IntCell", 2, false},
    {"ArrayCloneCountY", "IntCell", 2, false},
    {"ArrayCloneCountZ", "IntCell", 0, false},
    {"ArrayCloneShowDist", "IntCell", 0, false},
    {"Patch", "PatchOpt", kSet, true},
    {"FlatPatch", "FlatPatchOpt", kSet, true},
    {"TerPatch", "TerPatchOpt", kSet, true},
    {"SoftEdg", "SoftOpt", kSet, true},
    {"QuadPatch", "QuadsPatchOpt", kSet, true},
    {"Round", "RoundObjOpt", kSet, true},
    {"Profile", "ProfileObjOpt", kSet, true},
    {"Extrude", "ExtrudeOpt", kSet, true},
    {"ProfileAlign", "IntCell", 0, true},
    {"Wall", "WallObjOpt", kSet, true},
    {"Walls", "WallsOpt", kSet, true},
    {"WallUV", "UVOpt", kSet, true},
    {"Floor", "FloorObjOpt", kSet, true},
    {"FloorUV", "UVOpt", kSet, true},
    {"Window", "WindowObjOpt", kSet, true},
    {"WinDoor", "WinDoorObjOpt", kSet, true},
    {"ElemPolInst", "ec_PolInst", 0, true},
    {"ElementLOpt", "LibOpt", 8, true},
    {"Stairs", "StairsOpt", kSet, true},
    {"Steps", "StepsOpt", kSet, true},
    {"Roof", "RoofOpt", kSet, true},
    {"RoofUV", "UVOpt", kSet, true},
    {"AutoRoof", "AutoRoofObjOpt", kSet, true},
    {"ExtendRoof", "ExtendRoofObjOpt", kSet, true},
    {"LineRoof", "LineRoofObjOpt", kSet, true},
    {"NGonRoof", "NGonRoofObjOpt", kSet, true},
    {"RectRoof", "RectRoofObjOpt", kSet, true},
    {"ShinglesLibOpt", "LibOpt", 10, true},
    {"Railing", "PopupRailingObjOpt", kSet, true},
    {"LineRailing", "LineRailingOpt", kSet, true},
    {"Fence", "FenceObjOpt", kSet, true},
    {"Road", "RoadOpt", kSet, true},
    {"Topology", "TopologyOpt", kSet, false},
};
// The loops below index this table with 0 to 103 and have no bounds check of their own, so a row
// added or removed must stop the build here.
static_assert(sizeof(kTree) / sizeof(kTree[0]) == 104);

// Class keys are the CRC-64 of the class name, which lets the table hold readable names. A
// misspelt name gives a key that FindDesc does not know, and ExpectNewTree reports it as not
// registered.
uint64_t KeyOfName(const char* name) {
    return Crc64WeText(name, std::strlen(name));
}

// The library kind of a library choice (its first tag's item).
int LibKind(const Cell* c) {
    // Neither cast is checked. The caller must know that c is a LibOpt, whose first tag holds an
    // enumeration cell.
    const HCell* h = static_cast<const HCell*>(c);
    return static_cast<const EnumICell*>(h->GetTagT(0)->Get())->m_val;
}

// Built on the recording system services, so that a test can tell both that a message was given
// and that nothing else was logged.
class OptTreeTest : public OptSysTest {
protected:
    // Counts log entries equal to the whole line; an entry that merely contains it does not count.
    int Messages(const std::string& line) const {
        int n = 0;
        for (const std::string& l : m_sys->log)
            n += l == line;
        return n;
    }
};

// A failed ASSERT here leaves just this helper, and the calling test goes on. The row number and
// name are put in the trace, because the same checks run 104 times.
void ExpectNewTree(const Opt& tree) {
    ASSERT_EQ(tree.TagCount(), 104);
    int flagged = 0;
    for (int i = 0; i < 104; ++i) {
        const TreeExpect& e = kTree[i];
        SCOPED_TRACE(std::to_string(i) + " " + e.name);
        const Tag* t = tree.GetTagT(i);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->IsName(e.name));
        // The static name table and the names held by the tags are separate data, so both are
        // compared with the row. A tag inserted in one of them would shift the indexes of the
        // rest.
        EXPECT_STREQ(Opt::kTagNames[i], e.name);
        // This is the class the tree declares for the position. The key of the cell really made is
        // compared further down, so a tag filled with another class shows up there.
        EXPECT_EQ(Opt::TagClassKey(i), KeyOfName(e.cls));
        EXPECT_EQ(t->IsOptFlag(), e.opt);
        flagged += t->IsOptFlag();
        const Cell* c = t->Get();
        // Checked before the null test on c, so that a class left out of registration is reported
        // by name and not as a bare null cell.
        ASSERT_NE(Cell::FindDesc(KeyOfName(e.cls)), nullptr) << e.cls << " is not registered";
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->CellSKey(), KeyOfName(e.cls));
        // The HCell check has to come before the static_cast, as value cells such as IntCell have
        // no tags to walk.
        if (c->IsInherited(HCell::kCellKey)) {
            EXPECT_EQ(c->Parent(), t) << "a held set's parent is its tag";
            const HCell* h = static_cast<const HCell*>(c);
            for (int k = 0; k < h->TagCount(); ++k) {
                const Tag* st = h->GetTagT(k);
                if (st && e.opt) {
                    // An option tag passes its flag down: with Line flagged, the tags inside its
                    // ChainToolOpt must be flagged too. Rows without the flag make no claim about
                    // their nested tags.
                    EXPECT_TRUE(st->IsOptFlag()) << "tag " << k << " of the set";
                }
            }
        }
        // Tested ahead of the number cells because a LibOpt carries its value one level down, in
        // its first tag.
        if (c->CellSKey() == CellKeyOf("LibOpt")) {
            EXPECT_EQ(LibKind(c), int(e.value));
        } else if (IsNumberKey(c->CellSKey())) {
            // Lengths are stored in host units while the table is in metres. At a scale of 2 the
            // 0.05 of FreezeErr is expected as 0.05 / 2 = 0.025; other numbers are compared as
            // they stand.
            EXPECT_DOUBLE_EQ(CellNumber(c),
                             c->CellSKey() == DistCell::kCellKey ? e.value / HostScale() : e.value);
        }
    }
    // A flag changed both in the tree and in the table would pass row by row, but it still has to
    // change this sum.
    EXPECT_EQ(flagged, 66);
}

// Pins the order as well as the content. The index constants are compared with literal positions,
// so moving a tag fails here even if the table is moved along with it.
TEST_F(OptTreeTest, NewTreeHoldsTheTagsInOrderWithTheirInitialValues) {
    Opt tree;
    ExpectNewTree(tree);
    // Building a tree does not count as loading it; the default message and a successful import
    // raise this flag, as later tests check.
    EXPECT_FALSE(tree.IsLoaded());
    EXPECT_EQ(Opt::kFreezeErr, 40);
    EXPECT_EQ(Opt::kArc, 19);
    EXPECT_EQ(Opt::kTopology, 103);
    EXPECT_EQ(tree.CellSKey(), CellKeyOf("Opt"));
    EXPECT_EQ(tree.BaseCellSKey(), CellKeyOf("GCell"));
    EXPECT_STREQ(tree.CellName(), "Opt");
    EXPECT_EQ(tree.Gate(), nullptr);

    // Each UV and library tag holds its own set.
    EXPECT_NE(tree.CellAt(Opt::kPrimUV), tree.CellAt(Opt::kWallUV));
    EXPECT_NE(tree.CellAt(Opt::kElementLOpt), tree.CellAt(Opt::kShinglesLibOpt));
    // Both ends of the range are tried: -1 and 104 lie just outside 0 to 103 and give null.
    EXPECT_EQ(tree.CellAt(-1), nullptr);
    EXPECT_EQ(tree.CellAt(104), nullptr);

    // A finished tree gains nothing.
    tree.AllocTags();
    EXPECT_EQ(tree.TagCount(), 104);
}

TEST_F(OptTreeTest, FreezeToleranceIsGivenInMetres) {
    // The scale must be in place before the tree is built, because the initial 0.05 m is divided
    // by it then, giving 0.025.
    UseScale(2.0);
    Opt tree;
    EXPECT_DOUBLE_EQ(tree.FreezeErr(), 0.025);
}

// The tolerance becomes size / 10 if that is larger than what it holds. From 0.05, size 1.0 gives
// 0.1, size 0.5 gives the same 0.05, size 0.2 would give 0.02 and is ignored, and -3.0 cannot
// lower it.
TEST_F(OptTreeTest, FreezeErrFixRaisesOnlyToATenthOfALargerSize) {
    struct Case {
        double size;
        double expect;
    };
    for (const Case& c : {Case{1.0, 0.1}, Case{0.5, 0.05}, Case{0.2, 0.05}, Case{-3.0, 0.05}}) {
        SCOPED_TRACE(c.size);
        Opt tree;
        // A new tree is dirty throughout. Clearing that first makes the IsDirty check below speak
        // for FreezeErrFix alone.
        tree.Refresh();
        tree.FreezeErrFix(c.size);
        EXPECT_DOUBLE_EQ(tree.FreezeErr(), c.expect);
        EXPECT_FALSE(tree.GetTagT(Opt::kFreezeErr)->IsDirty()) << "the fix marks nothing";
        EXPECT_EQ(tree.CellAt(Opt::kFreezeErr)->CellSKey(), DistCell::kCellKey);
    }
    // The size is taken as it is, without the host-unit division.
    UseScale(2.0);
    Opt tree;
    // The tolerance starts at 0.025 here. Size 1.0 gives 1.0 / 10 = 0.1, where a division by the
    // scale would have given 0.05.
    tree.FreezeErrFix(1.0);
    EXPECT_DOUBLE_EQ(tree.FreezeErr(), 0.1);
}

// Three kinds of value are changed first: a plain number, an enumeration inside a nested set, and
// a library kind. A reset that skipped one of these levels would leave its value behind.
TEST_F(OptTreeTest, DefaultMessageRestoresEveryValueOnceAndSetsTheLoadedFlag) {
    Opt tree;
    static_cast<IntCell*>(tree.CellAt(Opt::kSketchColor))->m_val = 5;
    HCell* arc = tree.At<HCell>(Opt::kArc);
    ASSERT_NE(arc, nullptr);
    // This pointer is kept across the reset on purpose: finding the same address afterwards shows
    // that the cell was not replaced by a new one.
    EnumICell* mode = static_cast<EnumICell*>(arc->GetTagTM(0)->GetM());
    const int arcMode = mode->m_val;
    mode->m_val = arcMode + 1;
    static_cast<EnumICell*>(tree.At<HCell>(Opt::kElementLOpt)->GetTagTM(0)->GetM())->m_val = 3;
    // Clears the dirty marks, so that the IsDirty check after the message shows what the message
    // did.
    tree.Refresh();

    Opt_SetDefault msg;
    const SSlave<Cell> answer = tree.ProcessObj(msg);
    EXPECT_EQ(answer.Get(), nullptr);
    EXPECT_EQ(tree.TagCount(), 104);
    EXPECT_EQ(static_cast<IntCell*>(tree.CellAt(Opt::kSketchColor))->m_val, 12);
    EXPECT_EQ(mode, tree.At<HCell>(Opt::kArc)->GetTagTM(0)->GetM()) << "cells are kept, values replaced";
    EXPECT_EQ(mode->m_val, arcMode);
    EXPECT_EQ(LibKind(tree.CellAt(Opt::kElementLOpt)), 8);
    EXPECT_TRUE(tree.IsDirty());
    EXPECT_TRUE(tree.IsLoaded());
    // The size shows that nothing else was logged, and the count below shows that the one entry is
    // the expected line.
    EXPECT_EQ(m_sys->log.size(), 1u);
    EXPECT_EQ(Messages("info:Default options loaded!|"), 1);

    // The whole tree equals a new one.
    Opt fresh;
    // This tree has its loaded flag set and the new one does not, so equal bytes also require that
    // the flag is not part of the stored data.
    EXPECT_EQ(OptBytes(tree), OptBytes(fresh));
}

// A number cell, another message class and a text cell are sent. The changed colour, the clean
// state and the lowered loaded flag must all survive, and nothing may be logged.
TEST_F(OptTreeTest, OtherMessagesChangeNothing) {
    Opt tree;
    static_cast<IntCell*>(tree.CellAt(Opt::kSketchColor))->m_val = 5;
    tree.Refresh();
    const Cell* messages[] = {new IntCell(3), new Opt_SetPresetPathUser, new StringCell};
    for (const Cell* m : messages) {
        // ProcessObj gets a reference and the test keeps ownership, hence the delete straight
        // after the call.
        EXPECT_EQ(tree.ProcessObj(*m).Get(), nullptr);
        delete m;
    }
    EXPECT_EQ(static_cast<IntCell*>(tree.CellAt(Opt::kSketchColor))->m_val, 5);
    EXPECT_FALSE(tree.IsDirty());
    EXPECT_FALSE(tree.IsLoaded());
    EXPECT_TRUE(m_sys->log.empty());
}

// Calls DefaultTags directly, without the message around it, on a tree whose values were all
// scrambled and then marked clean.
TEST_F(OptTreeTest, DefaultTagsRestoresValuesAndLibraryKinds) {
    Opt tree;
    Scramble(tree);
    tree.Refresh();
    tree.DefaultTags();
    Opt fresh;
    for (int i = 0; i < 104; ++i) {
        SCOPED_TRACE(kTree[i].name);
        const Cell* c = tree.CellAt(i);
        if (!c)
            continue;
        if (IsNumberKey(c->CellSKey())) {
            EXPECT_DOUBLE_EQ(CellNumber(c), CellNumber(fresh.CellAt(i)));
            // The Refresh above cleared the marks, so a dirty tag here was marked by the reset
            // itself.
            EXPECT_TRUE(tree.GetTagT(i)->IsDirty());
        }
    }
    // The two tags share a class but need different kinds, 8 and 10, so a single default of the
    // class could not satisfy both checks.
    EXPECT_EQ(LibKind(tree.CellAt(Opt::kElementLOpt)), 8);
    EXPECT_EQ(LibKind(tree.CellAt(Opt::kShinglesLibOpt)), 10);
    EXPECT_TRUE(tree.GetTagT(Opt::kElementLOpt)->IsDirty());
    // A held set is back at its own defaults.
    const HCell* arc = tree.At<HCell>(Opt::kArc);
    EXPECT_DOUBLE_EQ(CellNumber(arc->GetTagT(0)->Get()),
                     CellNumber(fresh.At<HCell>(Opt::kArc)->GetTagT(0)->Get()));

    // One setter restores one tag.
    static_cast<IntCell*>(tree.CellAt(Opt::kArrayCloneCountX))->m_val = 9;
    // The single setter must work without a reset of the tree: 9 goes back to the table's 2.
    tree.ArrayCloneCountXDefault();
    EXPECT_EQ(static_cast<IntCell*>(tree.CellAt(Opt::kArrayCloneCountX))->m_val, 2);
}

TEST_F(OptTreeTest, ImportSetsTheLoadedFlagOnlyOnSuccess) {
    Opt src;
    // Both values differ from the defaults, 12 and 2, so finding them in another tree proves that
    // they came out of the bytes.
    static_cast<IntCell*>(src.CellAt(Opt::kSketchColor))->m_val = 7;
    static_cast<EnumICell*>(src.CellAt(Opt::kRmbSel))->m_val = 0;
    const std::vector<unsigned char> bytes = OptBytes(src);

    Opt newer;
    // The bytes themselves are good; the claimed data version, one above the current one, is what
    // makes the import fail.
    EXPECT_FALSE(ImportBytes(newer, bytes, kCellDataVersion + 1.0));
    EXPECT_FALSE(newer.IsLoaded());

    Opt cut;
    // Half of the bytes start out well and then end, so the import fails partway. The loaded flag
    // must stay down even though reading had begun.
    EXPECT_FALSE(
        ImportBytes(cut, std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 2)));
    EXPECT_FALSE(cut.IsLoaded());

    Opt back;
    ASSERT_TRUE(ImportBytes(back, bytes));
    EXPECT_TRUE(back.IsLoaded());
    EXPECT_EQ(static_cast<IntCell*>(back.CellAt(Opt::kSketchColor))->m_val, 7);
    EXPECT_EQ(static_cast<EnumICell*>(back.CellAt(Opt::kRmbSel))->m_val, 0);
    // Exporting the imported tree must give the same bytes again, which covers the values not
    // checked one by one.
    EXPECT_EQ(OptBytes(back), bytes);
}

}  // namespace

namespace {

// A tree whose set class was missing when it was stored still reads back:
// the empty tag's record is skipped, the set keeps its values.
TEST_F(OptTreeTest, TagWithoutCellIsStoredAndSkipped) {
    Opt src;
    // Leaves the tag in place without a cell, so the tree still has its 104 positions but nothing
    // to store for this one.
    src.GetTagTM(Opt::kArc)->MoveCell(nullptr);
    ASSERT_EQ(src.CellAt(Opt::kArc), nullptr);
    static_cast<IntCell*>(src.CellAt(Opt::kSketchColor))->m_val = 3;
    const std::vector<unsigned char> bytes = OptBytes(src);

    Opt full;
    const std::vector<unsigned char> arcBefore = OptBytes(*full.CellAt(Opt::kArc));
    ASSERT_TRUE(ImportBytes(full, bytes));
    // SketchColor comes after Arc in the tree. Reading its 3 correctly shows that the reader was
    // still in step after the empty record.
    EXPECT_EQ(static_cast<IntCell*>(full.CellAt(Opt::kSketchColor))->m_val, 3);
    EXPECT_EQ(OptBytes(*full.CellAt(Opt::kArc)), arcBefore);

    // And the other way round.
    Opt partial;
    partial.GetTagTM(Opt::kArc)->MoveCell(nullptr);
    ASSERT_TRUE(ImportBytes(partial, OptBytes(full)));
    // The stored set is passed over and not created, so the tag stays empty while the values after
    // it arrive.
    EXPECT_EQ(partial.CellAt(Opt::kArc), nullptr);
    EXPECT_EQ(static_cast<IntCell*>(partial.CellAt(Opt::kSketchColor))->m_val, 3);
}

}  // namespace

}  // namespace OptTests
