// Enumeration cells: the class table, items and their texts, item questions,
// stored item and the tag shortcuts that reach an item.

#include "data_structures/cell/tests/CellTestUtil.h"

#include <memory>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace EnumCellsTest {

namespace {

// The lists are independent of cnt: ec_StairBeam has 3 items but 4 popup texts. An empty list
// means that no such texts are expected.
struct EnumRow {
    const char* name;
    int cnt;
    std::vector<const char*> own;    // texts of Name()
    std::vector<const char*> shrt;   // texts of StdNamesShort()
    std::vector<const char*> panel;  // popup texts by item number
};

// Rows are matched to EnumCellDescs() by index, so a new class needs its row at the same position
// as in that table, and the total of 122 asserted below has to grow with it. A row in the wrong
// place fails the name and key checks.
const EnumRow kRows[] = {
    {"e_MouseSelect", 3, {}, {}, {}},
    {"e_SceneSnap", 3, {}, {}, {}},
    {"e_Shape1dType", 3, {}, {}, {}},
    {"e_WinFramesMode", 3, {}, {}, {}},
    {"ec_2D3D", 2, {}, {}, {"2D", "3D"}},
    {"ec_AlignRailTo", 3, {}, {}, {}},
    {"ec_ArcToolPrim", 2, {}, {"Arc", "Stairs"}, {}},
    {"ec_Attach", 2, {}, {}, {}},
    {"ec_BoolMode", 5, {}, {}, {"off", "add", "sub", "int"}},
    {"ec_BoxPrim", 4, {}, {}, {"Box", "Pyr", "LIB2D", "LIB3D"}},
    {"ec_Cage9", 9, {}, {}, {}},
    {"ec_CircleToolPrim", 2, {}, {"Circle", "Stairs"}, {}},
    {"ec_CloneAlign", 2, {}, {}, {"Rail", "Ucs"}},
    {"ec_CloneColl", 2, {}, {}, {"None", "Del"}},
    {"ec_CloneLibType", 3, {}, {}, {}},
    {"ec_ClonePriority", 2, {}, {}, {"Count", "Spacing"}},
    {"ec_CloneSpacing", 2, {}, {}, {"Pivot", "Bound"}},
    {"ec_CloneSurCount", 2, {}, {}, {"absolute", "per sq.unit"}},
    {"ec_CollType", 4, {}, {}, {"Off", "Bubb", "Box", "Cyl"}},
    {"ec_Corn4", 4, {}, {}, {"Left Down", "Right Down", "Right Up", "Left Up"}},
    {"ec_CutMode", 3, {}, {}, {}},
    {"ec_CylPrim", 3, {}, {}, {"Cylinder", "Cone", "Tube"}},
    {"ec_DistUnits",
     13,
     {},
     {},
     {"SI", "English", "Mm", "km", "m", "dm", "cm", "mm", "um", "nm", "mi", "ft", "in"}},
    {"ec_DivEdgMode", 2, {}, {}, {"Count", "Distance"}},
    {"ec_DivPivEdg", 4, {}, {}, {}},
    {"ec_DragCtrl", 5, {}, {}, {"perp", "tan", "ortho X", "ortho Y", "ortho Z"}},
    {"ec_DragRefine", 2, {}, {}, {"Single", "Dual"}},
    {"ec_DrillMode", 3, {}, {}, {"Off", "Wall", "User"}},
    {"ec_DUC", 3, {}, {}, {}},
    {"ec_Edg4", 4, {}, {}, {}},
    {"ec_ExplCurTo", 4, {}, {}, {"Segments", "Curves"}},
    {"ec_ExplFrom", 3, {}, {}, {}},
    {"ec_FloorLoops", 2, {}, {}, {}},
    {"ec_FloorMode", 2, {}, {}, {"Floor", "Ceiling"}},
    {"ec_FloorType", 2, {}, {}, {}},
    {"ec_FrameOffsetMode", 3, {}, {}, {}},
    {"ec_FrameProfile", 2, {}, {}, {}},
    {"ec_FreezeMode", 2, {}, {}, {"Fixed", "Adaptive"}},
    {"ec_GlassType", 2, {}, {}, {}},
    {"ec_GridMode", 2, {}, {}, {}},
    {"ec_HipGable", 2, {}, {}, {}},
    {"ec_HV", 2, {"%-", "%|"}, {}, {}},
    {"ec_InFrameSizeMode", 2, {}, {}, {}},
    {"ec_IterTestType", 7, {}, {}, {}},
    {"ec_LibType", 11, {}, {}, {}},
    {"ec_LineToolPrim", 2, {}, {"Line", "Stairs"}, {}},
    {"ec_LineType", 3, {}, {}, {"Line", "Curve", "Spline"}},
    {"ec_LRC", 3, {}, {}, {}},
    {"ec_MergeThresh", 2, {}, {}, {"Default", "Custom"}},
    {"ec_OSide", 2, {}, {}, {"Single", "Double"}},
    {"ec_PipeOffset", 3, {}, {}, {"off", "Offset", "Handle"}},
    {"ec_PipePrim", 3, {}, {}, {"Line", "Curve", "Round"}},
    {"ec_PipeShape", 2, {}, {}, {"Square", "Circle"}},
    {"ec_PntBoolMode", 3, {}, {}, {}},
    {"ec_PolInst", 2, {}, {}, {}},
    {"ec_PolysType", 2, {}, {}, {"polygons", "nurbs"}},
    {"ec_PresetPath", 2, {}, {}, {}},
    {"ec_ProfEndMode", 3, {}, {}, {"Start", "End", "Both"}},
    {"ec_ProfHndPlace", 3, {}, {}, {"Segment Ends", "Corner Ends", "Rail Ends"}},
    {"ec_ProfPrim", 2, {}, {}, {}},
    {"ec_RadAngMode", 2, {}, {}, {"Diameter", "Angle"}},
    {"ec_RailFillingH",
     5,
     {},
     {},
     {"Along Segment", "Along Rail", "Between Posts", "Between Sub-Posts", "Between Posts & Sub-Posts"}},
    {"ec_RailFillingV", 2, {}, {}, {"Low To High", "Between Sub-Rail"}},
    {"ec_RailPostPlace", 3, {}, {}, {"Segment Ends", "Corner Ends", "Rail Ends"}},
    {"ec_RailProfile", 4, {}, {}, {"None", "Curve", "Rect", "Circ"}},
    {"ec_RailSubPostDiv", 2, {}, {}, {"Absolute", "Relative"}},
    {"ec_RailSubPostPlace",
     6,
     {},
     {},
     {"Inside Segments", "Inside Corners", "Inside Rail", "Along Segments", "Along Corners", "Along Rail"}},
    {"ec_RandUvMode", 2, {}, {}, {}},
    {"ec_RectToolPrim", 3, {}, {"Rect", "Lib1D", "Lib2D"}, {"RECT", "LIB1D", "LIB2D"}},
    {"ec_Refine", 5, {}, {}, {"Minimal", "Low", "Medium", "High", "Ultra"}},
    {"ec_RefMode", 2, {}, {}, {"Manual", "Adaptive"}},
    {"ec_RefToolMode", 3, {"edg", "add", "rem"}, {}, {"Select Edge", "Add Knot", "Remove Knot"}},
    {"ec_RiserType", 2, {}, {}, {}},
    {"ec_RoadGeomType", 3, {}, {}, {"None", "Curves", "Surface"}},
    {"ec_RoofAutoEdge", 2, {}, {}, {}},
    {"ec_RoofGableMode", 2, {}, {}, {}},
    {"ec_RoofTipEdge", 2, {}, {}, {"Tip", "Edge"}},
    {"ec_RoofType", 3, {}, {}, {"gabled", "hipped", "side"}},
    {"ec_RoundLimit", 2, {}, {}, {"Center", "Weighted"}},
    {"ec_RoundMode", 3, {}, {}, {"Fillet", "Chamfer", "Blend"}},
    {"ec_RulMode", 2, {}, {}, {}},
    {"ec_ScaleType", 3, {}, {}, {"1D", "2D", "3D"}},
    {"ec_SceneLib", 2, {}, {}, {"Scene", "Lib"}},
    {"ec_SegFull", 2, {}, {}, {"Segment", "Full"}},
    {"ec_SelMode", 3, {}, {}, {"Point", "Edge", "Surface"}},
    {"ec_SillExtrudeType", 2, {}, {}, {}},
    {"ec_SingleAll", 2, {}, {}, {}},
    {"ec_Slope", 2, {}, {}, {}},
    {"ec_SnapAngle", 3, {}, {}, {}},
    {"ec_StairBeam", 3, {}, {}, {"None", "Curve", "Surface", "Preset"}},
    {"ec_StairPlatf", 4, {}, {}, {"none", "corner", "even", "odd"}},
    {"ec_StairRail", 5, {}, {}, {"None", "Curve", "Surface", "Preset"}},
    {"ec_Stairs", 3, {}, {}, {"box", "slab", "steps"}},
    {"ec_StepDeptMode", 2, {}, {}, {}},
    {"ec_StepHeightMode", 2, {}, {}, {}},
    {"ec_TAngleMode", 3, {}, {}, {}},
    {"ec_TArcMode", 3, {}, {}, {"3point", "tangent", "angle"}},
    {"ec_TCirGeom", 2, {}, {}, {}},
    {"ec_TCirMode", 4, {}, {}, {"Radius", "Diameter", "3point", "Elliptic"}},
    {"ec_TerProjMode", 2, {}, {}, {}},
    {"ec_Top", 3, {}, {}, {}},
    {"ec_TopoSelMode",
     6,
     {},
     {},
     {"None", "Open Surface Edge", "Shared Surface Edge", "Curve Ends", "Disconnected Curve Ends",
      "Connected Curve Ends"}},
    {"ec_TQuadMode", 2, {}, {}, {}},
    {"ec_TRectMode", 3, {}, {}, {"Center", "Corner", "Rotate"}},
    {"ec_TVecMode", 5, {}, {}, {}},
    {"ec_UcsHudMode", 2, {}, {}, {}},
    {"ec_UcsMode", 3, {}, {}, {"off", "auto", "fixed"}},
    {"ec_UcsType", 4, {}, {}, {}},
    {"ec_UV", 2, {"U", "V"}, {}, {"U", "V"}},
    {"ec_UvMode", 2, {}, {}, {}},
    {"ec_UVRectMode", 4, {}, {}, {"Polygon", "Plane", "Proj"}},
    {"ec_UVStretchMode", 6, {}, {}, {}},
    {"ec_ValAdjust", 2, {}, {}, {}},
    {"ec_ValRange", 4, {}, {}, {}},
    {"ec_ValType", 3, {}, {}, {}},
    {"ec_WallParentType", 2, {}, {}, {}},
    {"ec_WallsType", 3, {}, {}, {"Out", "In", "Out+In"}},
    {"ec_WinAlign", 2, {}, {}, {"Window", "Wall"}},
    {"ec_WinDoorType", 2, {}, {}, {}},
    {"ec_WindowTopType",
     7,
     {},
     {},
     {"Flat", "Triangle", "Arch", "Triangle Right", "Triangle Left", "Arch Right", "Arch Left"}},
    {"ec_WinDrill", 3, {}, {}, {}},
    {"ec_WinGeom", 3, {}, {}, {"Curves", "Polygons", "Nurbs"}},
};

// StdNamesShort() is called on the class itself, so the names are mapped by hand here. Null means
// that no short texts are expected; a row with a filled shrt list needs a branch here, or the
// class table test stops at that row.
const std::vector<const char*>* ShortNamesOf(const std::string& name) {
    if (name == "ec_RectToolPrim")
        return &ec_RectToolPrim::StdNamesShort();
    if (name == "ec_LineToolPrim")
        return &ec_LineToolPrim::StdNamesShort();
    if (name == "ec_CircleToolPrim")
        return &ec_CircleToolPrim::StdNamesShort();
    if (name == "ec_ArcToolPrim")
        return &ec_ArcToolPrim::StdNamesShort();
    return nullptr;
}

// The key must belong to an enumeration class, since the downcast is unchecked. A key that creates
// nothing gives null. The item goes straight into m_val without a range check, which lets the
// tests build items such as -1 or 7.
std::unique_ptr<EnumICell> MakeEnum(uint64_t key, int item) {
    std::unique_ptr<EnumICell> e(static_cast<EnumICell*>(Cell::CreateByKey(key)));
    if (e)
        e->m_val = item;
    return e;
}

}  // namespace

TEST_F(CellTest, EnumerationClassTable) {
    EXPECT_EQ(EnumICell::kCellKey, 0x4DBAE6439C1E6CABull);
    const s_CellDesc* base = Cell::FindDesc(EnumICell::kCellKey);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->base_key, Cell::kCellKey);
    // The base has a descriptor for the derived classes to refer to, but no cell can be created
    // from its key.
    EXPECT_EQ(Cell::CreateByKey(EnumICell::kCellKey), nullptr);

    int count = 0;
    const s_EnumCellDesc* descs = EnumCellDescs(count);
    // Both sizes are asserted before the loop, which indexes the two tables with the same i and
    // would run past the end of a shorter one.
    ASSERT_EQ(count, 122);
    ASSERT_EQ(std::size(kRows), 122u);
    std::set<uint64_t> keys;
    for (int i = 0; i < count; ++i) {
        const EnumRow& row = kRows[i];
        const s_EnumCellDesc& d = descs[i];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(d.name, row.name);
        // The key is computed from the class name, so renaming a class changes its key.
        EXPECT_EQ(d.key, Crc64WeText(row.name, std::strlen(row.name)));
        EXPECT_TRUE(keys.insert(d.key).second);
        // Addresses are compared: the lookup has to return the table's own entry, not a copy of
        // it.
        EXPECT_EQ(FindEnumCellDesc(d.key), &d);
        EXPECT_EQ(d.cnt, row.cnt);

        // Registered under its own key with EnumICell as base.
        const s_CellDesc* rec = Cell::FindDesc(d.key);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->base_key, EnumICell::kCellKey);
        EXPECT_STREQ(rec->name(), row.name);

        std::unique_ptr<Cell> c(Cell::CreateByKey(d.key));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsInherited(EnumICell::kCellKey));
        EXPECT_EQ(c->CellSKey(), d.key);
        EXPECT_EQ(c->BaseCellSKey(), EnumICell::kCellKey);
        EXPECT_STREQ(c->CellName(), row.name);
        auto* e = static_cast<EnumICell*>(c.get());
        EXPECT_EQ(e->Cnt(), row.cnt);
        // A new cell starts at -1, before the first item, and so has no name even in a class with
        // own texts.
        EXPECT_EQ(e->Int(), -1);
        EXPECT_EQ(e->Name(), nullptr);

        // Own texts by item, null past the last one.
        for (int item = -1; item <= row.cnt; ++item) {
            e->m_val = item;
            // The loop goes one item beyond each end. For ec_HV the items -1, 0, 1 and 2 must give
            // null, "%-", "%|" and null; a class without own texts must give null for each item.
            const bool named = item >= 0 && item < int(row.own.size());
            if (named)
                EXPECT_STREQ(e->Name(), row.own[size_t(item)]) << item;
            else
                EXPECT_EQ(e->Name(), nullptr) << item;
        }

        const std::vector<const char*>* shrt = ShortNamesOf(row.name);
        // This fails both for a row with short texts but no branch in ShortNamesOf() and for a
        // branch whose row lists none.
        ASSERT_EQ(shrt != nullptr, !row.shrt.empty());
        if (shrt) {
            ASSERT_EQ(shrt->size(), row.shrt.size());
            for (size_t k = 0; k < shrt->size(); ++k)
                EXPECT_STREQ((*shrt)[k], row.shrt[k]);
        }

        // The count is checked against the row's list and not against cnt: ec_BoolMode has 5 items
        // and 4 popup texts. It must be asserted before the loop, which uses panelCnt to index the
        // row.
        ASSERT_EQ(d.panelCnt, int(row.panel.size()));
        for (int k = 0; k < d.panelCnt; ++k)
            EXPECT_STREQ(d.panel[k], row.panel[size_t(k)]);
    }
}

TEST_F(CellTest, EnumerationShortNamesAreBuiltOnce) {
    // Equal addresses show that both calls return the same vector. ShortNamesOf() depends on this,
    // since it hands out the address of the returned reference.
    EXPECT_EQ(&ec_RectToolPrim::StdNamesShort(), &ec_RectToolPrim::StdNamesShort());
    EXPECT_EQ(ec_ArcToolPrim::StdNamesShort().size(), size_t(ec_ArcToolPrim::kCnt));
}

TEST_F(CellTest, EnumerationItemQuestions) {
    const uint64_t questions[3] = {IS_ENUMCELL_ITEM_0::kCellKey, IS_ENUMCELL_ITEM_1::kCellKey,
                                   IS_ENUMCELL_ITEM_2::kCellKey};
    EXPECT_EQ(questions[0], 0xDA536B1B00D8BC42ull);
    EXPECT_EQ(questions[1], 0x98A38AF0A9328AD1ull);
    EXPECT_EQ(questions[2], 0x5FB2A8CC530CD164ull);
    // ec_LRC has the items 0 to 2, so -1 and 3 get a no to all three questions. For item 1 the
    // answers are no, yes, no, because the index of a question is the item it asks about.
    for (int item : {-1, 0, 1, 2, 3}) {
        auto e = MakeEnum(ec_LRC::kCellKey, item);
        for (int q = 0; q < 3; ++q)
            EXPECT_EQ(e->ProcessCheck(questions[q]), item == q) << item << " " << q;
        // A key that is no item question gets a no, even the cell's own class key, so
        // ProcessCheck() can't be used to test for the class.
        EXPECT_FALSE(e->ProcessCheck(ec_LRC::kCellKey));
        EXPECT_FALSE(e->ProcessCheck(0));
    }

    // The tag forwards the question to its enumeration; an IntCell of 1 answers no.
    HCell h;
    // release() is needed because the tree keeps the raw pointer; with get() the cell would be
    // deleted together with the temporary unique_ptr.
    h.AddTag("Side", MakeEnum(ec_LRC::kCellKey, 1).release());
    h.AddTag("Count", new IntCell(1));
    EXPECT_TRUE(h.GetTag(0)->ProcessCheck(questions[1]));
    EXPECT_FALSE(h.GetTag(0)->ProcessCheck(questions[0]));
    EXPECT_FALSE(h.GetTag(0)->ProcessCheck(questions[2]));
    // The number 1 matches the item that questions[1] asks about, so a no shows that the kind of
    // cell counts and not just its value.
    for (uint64_t q : questions)
        EXPECT_FALSE(h.GetTag(1)->ProcessCheck(q));
}

TEST_F(CellTest, EnumerationStoredItemKeepsAnyNumber) {
    struct Case {
        int item;
        std::vector<unsigned char> bytes;
    };
    // An item is stored as four bytes, lowest first: 0x01020304 becomes 4, 3, 2, 1, and -1 becomes
    // four times 0xFF. Nothing is clamped to the two items of ec_HV, neither on export nor on
    // import.
    const Case cases[] = {
        {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
        {0, {0, 0, 0, 0}},
        {7, {7, 0, 0, 0}},  // past the end of a two-item class
        {0x01020304, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        auto e = MakeEnum(ec_HV::kCellKey, c.item);
        EXPECT_EQ(ExportBytes(*e), c.bytes);
        auto back = MakeEnum(ec_HV::kCellKey, 0);
        // Starts at a wrong value, so the 0 expected below has to be set by the import.
        uint64_t left = 99;
        EXPECT_TRUE(ImportBytes(*back, c.bytes, 2025.2031, &left));
        EXPECT_EQ(back->Int(), c.item);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(ExportBytes(*back), c.bytes);
    }

    // Data ending early fails and leaves the item alone.
    for (size_t n = 0; n < 4; ++n) {
        // The data is 0 to 3 bytes of 0xAB, so a partly stored item would show up as something
        // other than 1.
        auto e = MakeEnum(ec_HV::kCellKey, 1);
        EXPECT_FALSE(ImportBytes(*e, std::vector<unsigned char>(n, 0xAB), 2025.2031)) << n;
        EXPECT_EQ(e->Int(), 1);
    }
}

TEST_F(CellTest, EnumerationInATreeRoundTrips) {
    HCell src;
    src.AddTag("Side", MakeEnum(ec_LRC::kCellKey, 7).release());
    src.AddTag("Mode", MakeEnum(ec_RoundMode::kCellKey, 2).release());
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(src.Export(w));

    HCell dst;
    // The target has the same tag names and classes but items of 0, so the 7 and the 2 found
    // afterwards come from the stream. The 7 also shows that an item outside the three of ec_LRC
    // survives.
    dst.AddTag("Side", MakeEnum(ec_LRC::kCellKey, 0).release());
    dst.AddTag("Mode", MakeEnum(ec_RoundMode::kCellKey, 0).release());
    MemBlockR r(m);
    ASSERT_TRUE(dst.Import(r, 2025.2031));
    EXPECT_EQ(dst.GetTag(0)->Int(), 7);
    EXPECT_EQ(dst.GetTag(1)->Int(), 2);
    EXPECT_TRUE(dst.IsEqual(src));
}

TEST_F(CellTest, EnumerationCopyAndCompare) {
    auto mode = MakeEnum(ec_RoundMode::kCellKey, 1);
    // Both cells hold item 1 and differ in class alone. The comparison is tried from each side,
    // since either cell may be the one that is asked.
    auto limit = MakeEnum(ec_RoundLimit::kCellKey, 1);
    EXPECT_FALSE(mode->IsEqual(*limit));
    EXPECT_FALSE(limit->IsEqual(*mode));

    // Items take part in the comparison.
    auto other = MakeEnum(ec_RoundMode::kCellKey, 2);
    EXPECT_FALSE(mode->IsEqual(*other));
    other->Copy(*mode);
    EXPECT_EQ(other->Int(), 1);
    EXPECT_TRUE(mode->IsEqual(*other));

    // A clone keeps the item, out of range included.
    mode->m_val = 9;
    // The caller owns the raw pointer that Clone() returns. The earlier copy in other is separate
    // from mode and still holds 1, which the next check relies on.
    std::unique_ptr<Cell> clone(mode->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->CellSKey(), ec_RoundMode::kCellKey);
    EXPECT_EQ(static_cast<EnumICell*>(clone.get())->Int(), 9);
    EXPECT_TRUE(clone->IsEqual(*mode));

    // A cell that is no enumeration has no item to give.
    IntCell i(5);
    // 5 differs from the 1 held by other, so taking over the number of a foreign cell would be
    // noticed.
    other->Copy(i);
    EXPECT_EQ(other->Int(), 1);

    // Messages change nothing and get an empty answer.
    EXPECT_TRUE(mode->ProcessObj(*other).IsNull());
    EXPECT_EQ(mode->Int(), 9);
}

TEST_F(CellTest, EnumerationNamesAndStepping) {
    auto hv = MakeEnum(ec_HV::kCellKey, 1);
    EXPECT_STREQ(hv->Name(), "%|");
    hv->m_val = 2;
    EXPECT_EQ(hv->Name(), nullptr);

    // The viewport button's step: 0, 1, 0; an unknown item starts over.
    auto uv = MakeEnum(ec_UV::kCellKey, 0);
    std::vector<std::string> seen;
    // The name is read before the step, so the loop sees items 0, 1, 0 and leaves the cell at item
    // 1. Name() must not be null here, as a std::string can't be built from a null pointer; ec_UV
    // has texts for both of its items.
    for (int i = 0; i < 3; ++i) {
        seen.push_back(uv->Name());
        uv->Step();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"U", "V", "U"}));
    // Items below and above the range both step to the first item, so a newly created cell at -1
    // reaches item 0 with its first step.
    uv->m_val = -1;
    uv->Step();
    EXPECT_EQ(uv->Int(), 0);
    uv->m_val = 7;
    uv->Step();
    EXPECT_EQ(uv->Int(), 0);

    auto ref = MakeEnum(ec_RefToolMode::kCellKey, 2);
    // Name() gives the own text, not the popup text "Remove Knot" that belongs to the same item.
    EXPECT_STREQ(ref->Name(), "rem");
}

TEST_F(CellTest, TagShortcutsReachEnumerationItems) {
    HCell h;
    h.AddTag("Side", MakeEnum(ec_LRC::kCellKey, 2).release());
    h.AddTag("Count", new IntCell(4));
    h.AddTag("Dist", new DblCell(1.0));
    h.Refresh();
    BTag* side = h.GetTagM(0);
    BTag* count = h.GetTagM(1);
    BTag* dist = h.GetTagM(2);

    EXPECT_TRUE(side->IsEnumI());
    EXPECT_FALSE(count->IsEnumI());
    EXPECT_EQ(side->Int(), 2);
    EXPECT_EQ(count->Int(), 4);
    // The cell holds 1.0, but a cell without an integer answers 0. Int() alone can't tell this
    // from a real item 0; the null from IntM() at the end of the test can.
    EXPECT_EQ(dist->Int(), 0);

    auto* cell = static_cast<EnumICell*>(side->GetM());
    // The tag passes on what the cell itself returns, so a write through IntM() lands directly in
    // the cell's item.
    EXPECT_EQ(side->IntM(), cell->IntM());
    EXPECT_EQ(side->IntMP(), cell->IntMP());
    *side->IntM() = 0;
    EXPECT_EQ(cell->Int(), 0);
    // The item has changed, yet neither the tag nor the tree is marked. Code that needs the change
    // to be noticed has to go through IntDirt().
    EXPECT_FALSE(side->IsDirty());
    EXPECT_FALSE(h.IsDirty());

    *side->IntDirt() = 1;
    EXPECT_EQ(cell->Int(), 1);
    // IntDirt() reaches the same item but also marks the tag and the tree that holds it.
    EXPECT_TRUE(side->IsDirty());
    EXPECT_TRUE(h.IsDirty());

    *count->IntDirt() = 6;
    EXPECT_EQ(count->Int(), 6);
    // A DblCell has no integer to point at, so callers must check for null before they write
    // through the pointer.
    EXPECT_EQ(dist->IntM(), nullptr);
    EXPECT_EQ(dist->IntMP(), nullptr);
}

}  // namespace EnumCellsTest
