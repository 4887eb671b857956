/*
 * Drives table-described option sets through small probe classes and checks what creation, reset,
 * import and binding do to their tags. Each probe hands out an OptTable from Table(), and its
 * constructor runs AllocTags() to turn the rows into tags, so enum places, table rows and expected
 * rows must keep one order. The fixture registers the probes first, because the shared checks
 * build sets from a class key. Many tests then follow one pattern: change values, call Refresh()
 * to clear the dirty marks, act, and look at both values and marks.
 */
#include "options/OptSet.h"

#include <gtest/gtest-spi.h>

#include "options/GlobalOpt.h"
#include "options/drawing/SketchOpt.h"
#include "options/tests/OptTestUtil.h"

namespace OptSetTest {

namespace {

// One row of every form. Its table can be cut short to stand for a set built
// by an older release with fewer tags.
class ProbeOpt : public OptSet {
    CELL_DECLARE_KEYS(HCell, "ProbeOpt")
    static ProbeOpt* Create() { return new ProbeOpt; }
    // m_upto has to be set before AllocTags(), which reads the table through Table(). A virtual
    // call made here reaches ProbeOpt's own Table(), also while a LegacyProbeOpt is being built.
    explicit ProbeOpt(int upto = -1) : m_upto(upto) { AllocTags(); }
    // Passes the cut on, so that a blank made from a shortened set is cut at the same row.
    OptSet* NewBlank() const override { return new ProbeOpt(m_upto); }

    // The places follow the rows of Table(), and kCount doubles as the row count given to the
    // OptTable. A new row needs its enum entry at the same place.
    enum { kInt, kBool, kDist, kAngle, kItem, kWrap1, kWrap4, kUnits, kAxis, kText, kOptFlag, kCount };

    // Starts again from the full table on each call, so a later SetUpto() can lengthen the table
    // as well as shorten it. With m_upto 4 the count is 4, which leaves Int, Bool, Dist and Angle;
    // with -1 all 11 rows stand.
    const OptTable& Table() const override {
        static constexpr OptRow kRows[] = {
            OptVal<IntCell>("Int", 3),
            OptVal<BoolCell>("Bool", 1),
            OptVal<DistCell>("Dist", 2.5),
            OptVal<AngleCell>("Angle", 0.5).Def(0.25),
            OptItem<ec_TArcMode>("Item", 2),
            OptWrapItem<ec_TArcMode>("Wrap1", 0, 1),
            OptWrapItem<ec_TArcMode>("Wrap4", 0, 4),
            OptNested<UnitsData>("Units"),
            OptNestedValue<PortAxisOpt, IntCell>("Axis", 0, 5, 7),
            OptKeep<StringCell>("Text"),
            OptVal<IntCell>("Flagged", 0).Opt(),
        };
        static const OptTable full{kRows, kCount};
        m_table = full;
        // Zero is a real cut and gives an empty table, while a negative number or one from kCount
        // up means no cut.
        if (m_upto >= 0 && m_upto < kCount)
            m_table.count = m_upto;
        return m_table;
    }
    // Moves the cut but leaves the tags alone; the set grows when AllocTags() is next called.
    void SetUpto(int n) { m_upto = n; }

private:
    int m_upto;
    // Held per object because two probes may be cut differently, and mutable because the const
    // Table() rewrites it before returning a reference to it.
    mutable OptTable m_table{nullptr, 0};
};

// A set whose "Int" was stored as "OldInt" up to version 2020, and whose
// dropped "Gone" is read and thrown away up to 2019.
class LegacyProbeOpt : public ProbeOpt {
    CELL_DECLARE_KEYS(HCell, "LegacyProbeOpt")
    static LegacyProbeOpt* Create() { return new LegacyProbeOpt; }
    OptSet* NewBlank() const override { return new LegacyProbeOpt; }
    // An old record is looked up by name, class and data version. "OldInt" names "Int" as its new
    // place, while "Gone" names no target at all, so its value has nowhere to go.
    LegacyList Legacy() const override {
        static const s_LegacyEntry kEntries[] = {
            {"OldInt",
             IntCell::kCellKey,
             &OptMakeCell<IntCell>,
             2020.0,
             2020.0,
             {"Int", nullptr, nullptr, nullptr}},
            {"Gone",
             DblCell::kCellKey,
             &OptMakeCell<DblCell>,
             2019.0,
             0.0,
             {nullptr, nullptr, nullptr, nullptr}},
        };
        // The count must equal the number of entries above, since the list is handed over as a
        // bare pointer and a length.
        return {kEntries, 2};
    }
};

// A pivot vector and a nested set that the class writes on creation and on
// a reset, both told truly by the table.
void AxisSetup(PortAxisOpt& a) {
    a.At<IntCell>(PortAxisOpt::kPortAxis)->Ini(5);
}

class VecProbeOpt : public OptSet {
    CELL_DECLARE_KEYS(HCell, "VecProbeOpt")
    static VecProbeOpt* Create() { return new VecProbeOpt; }
    // The call belongs in this constructor: during the base constructor a virtual Table() would
    // not yet reach this class.
    VecProbeOpt() { AllocTags(); }
    OptSet* NewBlank() const override { return new VecProbeOpt; }
    enum { kPivot, kPlane, kKeptPos, kAxis, kCount };
    const OptTable& Table() const override {
        static constexpr OptRow kRows[] = {
            OptVec<Vec3DCell>("Pivot", 0.5, 0.5, 0.0),
            OptVec<Vec2DCell>("Plane", 0.25, -1.0),
            OptKeep<Vec3DCell>("KeptPos"),
            OptNestedSetup<PortAxisOpt, AxisSetup>("Axis"),
        };
        static const OptTable kTable{kRows, kCount};
        return kTable;
    }
};

// The rows stand in table order, since they are compared with the tags by place. The number 5
// inside the axis set is not spelled out here; the first test looks at it directly.
const OptCase kVecProbeCase = {VecProbeOpt::kCellKey,
                               {{"Pivot", Vec3DCell::kCellKey, 0, false, false, {0.5, 0.5, 0.0}},
                                {"Plane", Vec2DCell::kCellKey, 0, false, false, {0.25, -1.0}},
                                {"KeptPos", Vec3DCell::kCellKey, 0, false, true},
                                {"Axis", PortAxisOpt::kCellKey, 0}}};

// The same tags, but the table says "keep" for the pivot and plain nested
// for the axis while the class writes both itself: the table lies.
class LyingProbeOpt : public OptSet {
    CELL_DECLARE_KEYS(HCell, "LyingProbeOpt")
    static LyingProbeOpt* Create() { return new LyingProbeOpt; }
    // Reaches the override below, as the object already counts as a LyingProbeOpt in its own
    // constructor body, so the class's own values are written on creation.
    LyingProbeOpt() { AllocTags(); }
    OptSet* NewBlank() const override { return new LyingProbeOpt; }
    enum { kPivot, kPlane, kKeptPos, kAxis, kCount };
    const OptTable& Table() const override {
        static constexpr OptRow kRows[] = {
            OptKeep<Vec3DCell>("Pivot"),
            OptVec<Vec2DCell>("Plane", 0.25, -1.0),
            OptKeep<Vec3DCell>("KeptPos"),
            OptNested<PortAxisOpt>("Axis"),
        };
        static const OptTable kTable{kRows, kCount};
        return kTable;
    }
    // The count is taken before the base call adds tags. A new set has 0 and gets its own values;
    // a complete one has 4, so a repeated call does not overwrite values changed since.
    void AllocTags() override {
        const int had = TagCount();
        OptSet::AllocTags();
        if (had <= kPivot)
            WriteOwn(false);
    }
    // The base reset goes first, so that the values the class writes itself are the last to land.
    void DefaultTags() override {
        OptSet::DefaultTags();
        WriteOwn(true);
    }

private:
    void WriteOwn(bool mark) {
        if (Vec3DCell* v = At<Vec3DCell>(kPivot))
            v->Ini(Vec3<double>(0.5, 0.5, 0.0));
        if (PortAxisOpt* a = At<PortAxisOpt>(kAxis))
            AxisSetup(*a);
        // kAxis is the higher of the two places, so this one test covers both tags before they are
        // marked.
        if (mark && TagCount() > kAxis) {
            GetTagTM(kPivot)->Dirty();
            GetTagTM(kAxis)->Dirty();
        }
    }
};

// The failure messages a check reports, without failing the test.
std::string FailuresOf(const std::function<void()>& check) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // The reporter catches failures raised on this thread while it lives. It goes out of scope
        // before the results are read, so later failures reach the real test again, and results
        // has to outlive it.
        check();
    }
    std::string all;
    // Each caught failure adds at least a line end, so an empty string means that the check
    // reported nothing.
    for (int i = 0; i < results.size(); ++i)
        all += std::string(results.GetTestPartResult(i).message()) + "\n";
    return all;
}

class OptSetTest : public OptTest {
protected:
    // CheckOptCase builds its sets with Cell::CreateByKey, which needs the class to be registered
    // beforehand.
    void SetUp() override {
        OptTest::SetUp();
        Cell::Register<ProbeOpt>();
        Cell::Register<LegacyProbeOpt>();
        Cell::Register<VecProbeOpt>();
        Cell::Register<LyingProbeOpt>();
    }
};

TEST_F(OptSetTest, VectorAndSetupRowsAreWrittenOnCreationAndOnEveryReset) {
    CheckOptCase(kVecProbeCase);
    VecProbeOpt p;
    EXPECT_EQ(p.At<PortAxisOpt>(VecProbeOpt::kAxis)->At<IntCell>(0)->m_val, 5) << "set up on creation";
    p.At<Vec3DCell>(VecProbeOpt::kPivot)->m_val = Vec3<double>(1, 2, 3);
    p.At<Vec2DCell>(VecProbeOpt::kPlane)->m_val = Vec2<double>(4, 5);
    // Clears the marks left from creation, so that a mark seen below comes from DefaultAt.
    p.Refresh();
    p.DefaultAt(VecProbeOpt::kPivot);
    EXPECT_EQ(p.At<Vec3DCell>(VecProbeOpt::kPivot)->m_val.x, 0.5);
    EXPECT_EQ(p.At<Vec2DCell>(VecProbeOpt::kPlane)->m_val.x, 4.0) << "one setter, one tag";
    EXPECT_TRUE(p.GetTagT(VecProbeOpt::kPivot)->IsDirty());
    EXPECT_FALSE(p.GetTagT(VecProbeOpt::kPlane)->IsDirty());
}

TEST_F(OptSetTest, TheContractCheckCatchesATableThatLies) {
    // Both sets behave the same; only the honest one's table says so.
    EXPECT_EQ(FailuresOf([] { CheckOptCase(kVecProbeCase); }), "");
    // The copy keeps the honest rows and swaps the class key, so a difference found comes from the
    // class and its table, not from the expectations.
    OptCase lying = kVecProbeCase;
    lying.key = LyingProbeOpt::kCellKey;
    // Expectations that tell what the set does: the table's forms differ.
    const std::string told = FailuresOf([&] { CheckOptCase(lying); });
    EXPECT_NE(told.find("the table's keep form against the tag's own"), std::string::npos) << told;
    EXPECT_NE(told.find("a keep row is not written"), std::string::npos) << told;
    EXPECT_NE(told.find("nested set after the reset"), std::string::npos) << told;
    // Expectations copied from the table: the reset gives it away.
    lying.rows[VecProbeOpt::kPivot].keep = true;
    const std::string copied = FailuresOf([&] { CheckOptCase(lying); });
    EXPECT_NE(copied.find("a keep row is not written"), std::string::npos) << copied;
    EXPECT_NE(copied.find("a keep row is not marked"), std::string::npos) << copied;
}

TEST_F(OptSetTest, CreationWritesEveryInitialValueAndResetEveryForm) {
    // Must come before the set is built, because the distance is scaled when it is written: 2.5 /
    // 2.0 = 1.25.
    UseScale(2.0);
    ProbeOpt p;
    const std::vector<OptExpect> created = {
        {"Int", IntCell::kCellKey, 3},           {"Bool", BoolCell::kCellKey, 1},
        {"Dist", DistCell::kCellKey, 2.5},       {"Angle", AngleCell::kCellKey, 0.5},
        {"Item", ec_TArcMode::kCellKey, 2},      {"Wrap1", ec_TArcMode::kCellKey, 0},
        {"Wrap4", ec_TArcMode::kCellKey, 0},     {"Units", UnitsData::kCellKey, 0, false, true},
        {"Axis", PortAxisOpt::kCellKey, 0},      {"Text", StringCell::kCellKey, 0, false, true},
        {"Flagged", IntCell::kCellKey, 0, true},
    };
    ExpectTags(p, created);
    EXPECT_DOUBLE_EQ(p.At<DistCell>(ProbeOpt::kDist)->m_val, 1.25) << "metres over the host scale";
    EXPECT_EQ(p.At<PortAxisOpt>(ProbeOpt::kAxis)->At<IntCell>(0)->m_val, 5) << "nested initial value";

    // Moves the values away from both the initial and the default ones, so that a tag the reset
    // failed to write would show.
    Scramble(p);
    p.Refresh();
    p.DefaultTags();
    EXPECT_EQ(p.At<IntCell>(ProbeOpt::kInt)->m_val, 3);
    EXPECT_EQ(p.At<BoolCell>(ProbeOpt::kBool)->m_val, 1);
    EXPECT_DOUBLE_EQ(p.At<DistCell>(ProbeOpt::kDist)->m_val, 1.25);
    EXPECT_DOUBLE_EQ(p.At<AngleCell>(ProbeOpt::kAngle)->m_val, 0.25)
        << "a default apart from the initial value";
    EXPECT_EQ(p.At<EnumICell>(ProbeOpt::kItem)->m_val, 2);
    EXPECT_EQ(p.At<EnumICell>(ProbeOpt::kWrap1)->m_val, 1);
    EXPECT_EQ(p.At<EnumICell>(ProbeOpt::kWrap4)->m_val, 1) << "4 wraps to 1 over 3 items";
    EXPECT_TRUE(p.At<UnitsData>(ProbeOpt::kUnits)->IsEqual(UnitsData()));
    // The row gives nested tag 0 the initial value 5 and the default 7, so seeing 7 shows that the
    // reset used the second number and that the nested set's own reset did not win.
    EXPECT_EQ(p.At<PortAxisOpt>(ProbeOpt::kAxis)->At<IntCell>(0)->m_val, 7) << "nested default stands";
    EXPECT_STREQ(p.At<StringCell>(ProbeOpt::kText)->m_val.GetString(), "scrambled");
    EXPECT_FALSE(p.GetTagT(ProbeOpt::kText)->IsDirty());
    for (int i : {ProbeOpt::kInt, ProbeOpt::kWrap4, ProbeOpt::kUnits, ProbeOpt::kAxis})
        EXPECT_TRUE(p.GetTagT(i)->IsDirty()) << i;
}

TEST_F(OptSetTest, AllocTagsAddsOnlyTheMissingPlaces) {
    ProbeOpt p(4);
    ASSERT_EQ(p.TagCount(), 4);
    p.At<IntCell>(ProbeOpt::kInt)->m_val = 42;
    // The address is remembered, not just the value, so a tag that was replaced by an equal one
    // would be noticed.
    const Tag* second = p.GetTagT(1);

    // Lifts the cut: the next AllocTags() sees 11 rows against 4 tags and has 7 to add.
    p.SetUpto(-1);
    p.AllocTags();
    ASSERT_EQ(p.TagCount(), ProbeOpt::kCount);
    EXPECT_EQ(p.GetTagT(1), second) << "tags held are kept";
    EXPECT_EQ(p.At<IntCell>(ProbeOpt::kInt)->m_val, 42) << "values held are kept";
    EXPECT_EQ(p.CountTags(), ProbeOpt::kCount);
    // If two tags shared a name, FindTag would give the same index for both and one of the two
    // comparisons would fail.
    for (int i = 0; i < ProbeOpt::kCount; ++i)
        EXPECT_EQ(p.FindTag(p.GetTagT(i)->Name().GetString()), i) << "no name twice";

    p.AllocTags();
    EXPECT_EQ(p.TagCount(), ProbeOpt::kCount);
}

TEST_F(OptSetTest, FailedImportLeavesTheSetAsItWas) {
    ProbeOpt src;
    Scramble(src);
    const std::vector<unsigned char> bytes = OptBytes(src);

    // Every cut of the block fails and leaves a live set untouched, also when
    // the cut falls inside a nested set.
    ProbeOpt live;
    live.At<IntCell>(ProbeOpt::kInt)->m_val = 9;
    // Without this the marks from creation would still stand, and the checks for a clean set after
    // the failed imports would mean nothing.
    live.Refresh();
    const std::vector<unsigned char> before = OptBytes(live);
    // Starts with an empty block and stays below the full size, so the complete block is never
    // among the cuts. The step of 7 bytes spreads the cuts over different parts of the records.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        std::vector<unsigned char> part(bytes.begin(), bytes.begin() + long(cut));
        ASSERT_FALSE(ImportBytes(live, part)) << cut;
        // Comparing the exported bytes covers the nested sets too, which a look at single tags
        // would miss.
        ASSERT_EQ(OptBytes(live), before) << cut;
    }
    EXPECT_FALSE(live.IsDirty());
    EXPECT_FALSE(live.GetTagT(ProbeOpt::kInt)->IsDirty());

    // The whole block is taken, and marks the tags it reached.
    ASSERT_TRUE(ImportBytes(live, bytes));
    EXPECT_TRUE(live.IsEqual(src));
    EXPECT_TRUE(live.IsDirty());
    EXPECT_TRUE(live.GetTagT(ProbeOpt::kInt)->IsDirty());
    EXPECT_TRUE(live.At<UnitsData>(ProbeOpt::kUnits)->GetTagT(0)->IsDirty());
}

TEST_F(OptSetTest, CurrentDataWithOneTagFewerIsRefused) {
    // Holds 10 tags, lacking just "Flagged", the last row.
    ProbeOpt shorter(ProbeOpt::kCount - 1);
    Scramble(shorter);
    ProbeOpt p;
    const std::vector<unsigned char> before = OptBytes(p);
    EXPECT_FALSE(ImportBytes(p, OptBytes(shorter)));
    EXPECT_EQ(OptBytes(p), before);
    // Older data is matched by name: the tags it names are read, the new
    // one keeps its value.
    EXPECT_TRUE(ImportBytes(p, OptBytes(shorter), 2023.0));
    EXPECT_EQ(p.At<IntCell>(ProbeOpt::kInt)->m_val, 12345);
    EXPECT_EQ(p.At<IntCell>(ProbeOpt::kOptFlag)->m_val, 0);
}

TEST_F(OptSetTest, ImportSkipsARecordOfAnotherClassAtItsPlace) {
    // A current block whose first record carries the right name but a double.
    HCell other;
    other.AddTag("Mode", new DblCell(5.0));
    other.AddTag("OrientHV", new ec_HV);
    other.AddTag("ShowDim", new IntCell(1));
    static_cast<ec_HV*>(other.GetTagTM(1)->GetM())->m_val = 1;
    RectToolOpt r;
    ASSERT_TRUE(ImportBytes(r, OptBytes(other)));
    // The stream carried 5.0 under this name, so 1 is the value the set was created with. The two
    // tags after it are still filled, which shows that the reader stepped over the whole refused
    // record.
    EXPECT_EQ(r.At<EnumICell>(RectToolOpt::kMode)->m_val, 1) << "kept";
    EXPECT_EQ(r.At<EnumICell>(RectToolOpt::kOrientHV)->m_val, 1);
    EXPECT_EQ(r.At<IntCell>(RectToolOpt::kShowDim)->m_val, 1);
}

TEST_F(OptSetTest, OlderDataReachesRenamedTagsWithinTheThreshold) {
    HCell old;
    old.AddTag("OldInt", new IntCell(77));
    old.AddTag("Gone", new DblCell(1.5));
    // The probe creates "Bool" as 1, so finding 0 later proves that the record was read.
    old.AddTag("Bool", new BoolCell(false));
    const std::vector<unsigned char> bytes = OptBytes(old);

    struct Case {
        double version;
        int expected;
    };
    // At 2021 the entry no longer applies and the record is skipped.
    const Case cases[] = {{2018.0, 77}, {2020.0, 77}, {2021.0, 3}};
    for (const Case& c : cases) {
        LegacyProbeOpt p;
        ASSERT_TRUE(ImportBytes(p, bytes, c.version)) << c.version;
        EXPECT_EQ(p.At<IntCell>(ProbeOpt::kInt)->m_val, c.expected) << c.version;
        EXPECT_EQ(p.At<BoolCell>(ProbeOpt::kBool)->m_val, 0) << "matched by name";
    }
    LegacyProbeOpt p;
    EXPECT_EQ(p.LegacyTagFindByVerName(2020.0, "OldInt", kLegacyBestStart), 0);
    // The name fits but the class does not: the entry is for an IntCell, so asking with the
    // DblCell key finds nothing.
    EXPECT_EQ(p.LegacyTagFindByVerNameKey(2020.0, "OldInt", DblCell::kCellKey, kLegacyBestStart), -1);
    // 2019.5 is already past the 2019.0 limit of "Gone".
    EXPECT_EQ(p.LegacyTagFindByVerName(2019.5, "Gone", kLegacyBestStart), -1);
    // The entries belong to LegacyProbeOpt; the plain probe does not know the old name even for
    // old data.
    EXPECT_EQ(ProbeOpt().LegacyTagFindByVerName(2018.0, "OldInt", kLegacyBestStart), -1);
    SObject<LegacyTag> holder;
    p.AllocLegacyTag(0, holder);
    ASSERT_FALSE(holder.IsNull());
    EXPECT_TRUE(holder->IsName("OldInt"));
    SObject<LegacyTag> none;
    // The list has 2 entries, so place 5 is out of range and the holder stays null.
    p.AllocLegacyTag(5, none);
    EXPECT_TRUE(none.IsNull());
}

// A stand-in for the global option tree: one tag per set, created with the
// option flag.
struct TestTree {
    HCell root;
    Tag* units;
    // The returned pointer refers to a tag inside root, so units is usable just as long as the
    // tree lives.
    TestTree() { units = root.AddTag("Units", new UnitsData, true); }
};

TEST_F(OptSetTest, ToolTagBindsToTheTreeAndTheTreeFollowsTheFocusedTool) {
    TestTree tree;
    static_cast<UnitsData*>(tree.units->GetM())->At<IntCell>(UnitsData::kDigits)->m_val = 5;
    HCell tool;
    Tag* mine = tool.AddTag("Units", new UnitsData);

    mine->ConnectOptRecur(*tree.units);
    UnitsData* tu = static_cast<UnitsData*>(mine->GetM());
    UnitsData* gu = static_cast<UnitsData*>(tree.units->GetM());
    EXPECT_EQ(tu->At<IntCell>(UnitsData::kDigits)->m_val, 5) << "the tool starts with the tree's values";
    // Focus is taken first and both sides are refreshed after it, so that the marks checked below
    // come from the edits that follow.
    tool.FocusOptTags();
    tree.root.Refresh();
    tool.Refresh();

    // A change of the tool reaches the tree on its refresh.
    *tu->GetTagTM(UnitsData::kKnotDigits)->IntDirt() = 7;
    EXPECT_TRUE(gu->GetTagT(UnitsData::kKnotDigits)->IsDirty());
    tree.root.Refresh();
    EXPECT_EQ(gu->At<IntCell>(UnitsData::kKnotDigits)->m_val, 7);

    // A change of the tree does not reach the tool.
    *gu->GetTagTM(UnitsData::kDigits)->IntDirt() = 1;
    EXPECT_FALSE(tu->GetTagT(UnitsData::kDigits)->IsDirty());
    EXPECT_EQ(tu->At<IntCell>(UnitsData::kDigits)->m_val, 5);

    // A reset of the tool's set reaches the tree the same way.
    tu->DefaultTags();
    tree.root.Refresh();
    EXPECT_EQ(gu->At<IntCell>(UnitsData::kKnotDigits)->m_val, 2);
}

TEST_F(OptSetTest, NestedTagsPairOnlyByNameAndClass) {
    HCell tree;
    Tag* treeTag = tree.AddTag("Size", new RectToolSize, true);
    HCell toolHolder;
    // A set of another class with one name in common of another class.
    HCell* odd = new HCell;
    // "X" shares just the name with its partner in RectToolSize, while "SignY" shares name and
    // class, so one pair must stay apart and the other must be joined.
    odd->AddTag("X", new IntCell(3));
    odd->AddTag("SignY", new DblCell(-1.0));
    Tag* toolTag = toolHolder.AddTag("Size", odd);
    toolTag->ConnectOptRecur(*treeTag);
    const RectToolSize* ts = static_cast<const RectToolSize*>(treeTag->Get());
    EXPECT_EQ(odd->GetTagT(0)->Syn(), nullptr) << "X of another class stays unbound";
    ASSERT_NE(odd->GetTagT(1)->Syn(), nullptr);
    // Being bound to something is not enough: the link must contain the very "SignY" tag of the
    // tree's set.
    EXPECT_TRUE(odd->GetTagT(1)->Syn()->Find(
        SSlave<Cell>(static_cast<const Cell&>(*ts->GetTagT(RectToolSize::kSignY)))));
}

TEST_F(OptSetTest, TreeMessagesAreRegisteredCellsWithTheirOwnLink) {
    for (uint64_t key : {Opt_SetDefault::kCellKey, Opt_SetPresetPathUser::kCellKey}) {
        SObject<Cell> m(Cell::CreateByKey(key));
        ASSERT_FALSE(m.IsNull());
        EXPECT_EQ(m->BaseCellSKey(), Cell::kCellKey);
        SSlave<Cell> link(*m.Get());
        EXPECT_EQ(link.Get(), m.Get());
        // Releasing the object must clear the link as well, so that it does not point at a dead
        // cell.
        m.ResetObj();
        EXPECT_EQ(link.Get(), nullptr);
    }
    EXPECT_EQ(Opt_SetDefault::kCellKey, CellKeyOf("Opt_SetDefault"));
}

}  // namespace

}  // namespace OptSetTest
