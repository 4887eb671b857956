// The clone contract of every registered cell class: a cell read from a
// payload that fills its stored form, cloned (made by key, then Copy),
// writes the same bytes as the cell it was cloned from. Payloads are made by
// class: values and lists get values of their own, models a model of every
// stored kind, hierarchical cells every tag's cell filled in turn. A class
// whose stored form cannot be made to hold anything says why in the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "data_structures/cell/BMaterial.h"
#include "data_structures/cell/MathFltBox2.h"
#include "data_structures/cell/MsgCells.h"
#include "data_structures/cell/cell.h"
#include "data_structures/cell/tests/CellTestUtil.h"
#include "geometry/mesh/CacheParam.h"
#include "geometry/mesh/nurbs/EtpParamSel.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "geometry/offset/curves/Pt0ParamSel.h"
#include "modify/edit/RefineDataCell.h"
#include "modify/edit/VaultObj.h"
#include "options/building/RoadLanes.h"
#include "options/library/LibOpt.h"
#include "servers/table/CellClasses.h"
#include "tools/sketch/net/NetPnt.h"

namespace CellClassesCloneTest {
namespace {

// Classes made as themselves whose stored form holds nothing a payload could
// set, and why.
struct Trivial {
    // Compared with the name under which the class is registered, so the spelling must match
    // exactly.
    const char* name;
    // Quoted in the failure message when the class turns out to store something after all.
    const char* why;
};

constexpr const char* kMessage = "a message: its class key is all it says";
constexpr const char* kNoTags = "a hierarchical cell of no stored tag: its form is an empty tag list";
constexpr const char* kOwnFile = "a library file: it is stored in a file of its own, not as a cell";

// The # turns the class name into a string, so the message lists that declare these classes also
// supply their rows here. A message added to one of the lists gets its row without an edit to this
// table.
#define STAVORA_TRIVIAL_MSG(Name) {#Name, kMessage},
const Trivial kTrivial[] = {
    {"Cell", "the root class stores nothing"},
    // clang-format off
    STAVORA_FOCUS_MSG_LIST(STAVORA_TRIVIAL_MSG)
    STAVORA_SCENE_MSG_LIST(STAVORA_TRIVIAL_MSG)
    STAVORA_OBJ_MSG_LIST(STAVORA_TRIVIAL_MSG)
    // clang-format on
    {"DivEdgOpt_IsDistMode_msg", kMessage},
    {"EditTool_IsSel", kMessage},
    {"EditTool_Sel_All", kMessage},
    {"EditTool_Sel_Connect", kMessage},
    {"EditTool_Sel_Grow", kMessage},
    {"EditTool_Sel_Inv", kMessage},
    {"EditTool_Sel_Shrink", kMessage},
    {"IS_ENUMCELL_ITEM_0", kMessage},
    {"IS_ENUMCELL_ITEM_1", kMessage},
    {"IS_ENUMCELL_ITEM_2", kMessage},
    {"NetTool_Close", kMessage},
    {"NetTool_DeleteLast", kMessage},
    {"Opt_SetDefault", kMessage},
    {"Opt_SetPresetPathUser", kMessage},
    {"PipeObj_Close", kMessage},
    {"PipeObj_DeleteLast", kMessage},
    {"StairsClr", kMessage},
    {"StairsObjRefresh", kMessage},
    {"HCell", kNoTags},
    {"GCell", kNoTags},
    {"HCell_AddChild_Act", kNoTags},
    {"HCell_Replace_Act", kNoTags},
    {"Lib", "its one tag forwards to the option tree and is not stored"},
    {"EdgSelect", "its two tags forward to option tags and are not stored"},
    {"Shape1D", kOwnFile},
    {"Shape2D", kOwnFile},
    {"Shape3D", kOwnFile},
    {"ShinglesPreset", kOwnFile},
    {"ROADSELD", "a road's picks: rebuilt from its tool, never stored"},
};
#undef STAVORA_TRIVIAL_MSG

// Null means that the class is not listed, and the test then expects its payload to hold
// something.
const char* TrivialWhy(const std::string& name) {
    for (const Trivial& t : kTrivial)
        if (name == t.name)
            return t.why;
    return nullptr;
}

// Declared ahead because filling is recursive: FillTags and the ContNetPnt rule call Fill for the
// cells they hold.
void Fill(Cell& c);

template <class C>
C& As(Cell& c) {
    // The cast is not checked at run time. It relies on Fill having matched the cell's class key
    // before the rule runs.
    return static_cast<C&>(c);
}

// Every stored tag's cell filled, nested sets through.
void FillTags(HCell& h) {
    // Tags without an object and tags that hold no cell are passed over. A held cell that is
    // itself hierarchical comes back here through its own rule, which is how nested sets get
    // filled.
    for (int i = 0; i < h.TagCount(); ++i)
        if (Tag* t = h.GetTagTM(i))
            if (Cell* held = t->GetM())
                Fill(*held);
}

template <class C, class... R>
void FillArray(Cell& c, const R&... records) {
    // The fold adds the records from left to right, each with the number of records as second
    // argument. FillArray<DArPntICell>(c, 4, 1, 7) adds 4, 1 and 7, each with 3.
    C& a = As<C>(c);
    (a.m_arr.Add(records, int(sizeof...(R))), ...);
}

template <class C, class V>
void FillCont(Cell& c, const V& a, const V& b) {
    // Both values have to be of the same type V, and each is copied into a new item of the
    // container's own item type.
    for (const V& v : {a, b})
        As<C>(c).m_cont.Add(new typename C::item_type(v), 2);
}

using V2D = Vec2<double>;
using V3D = Vec3<double>;

// The fillers by class, the most derived first: the first whose class the
// cell's is or derives from fills it.
struct FillRule {
    // Tested with IsInherited, so a rule also serves classes derived from the one it names.
    uint64_t key;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*fill)(Cell&);
};

// Order matters because Fill stops at the first match. Vec3DIoCell stands above HCell because its
// rule sets the value and then fills the tags, while the HCell rule would fill the tags alone. A
// rule for a derived class placed below its base would never be reached.
const FillRule kFill[] = {
    {Nurbs<double>::kCellKey, [](Cell& c) { nurbsmodeltest::FillFourKinds(As<Nurbs<double>>(c)); }},
    {StairsCacheParam::kCellKey,
     [](Cell& c) {
         auto& s = As<StairsCacheParam>(c);
         // The two values differ, so a copy that repeats one or swaps them changes the bytes.
         s.values.Add(0.5, 2);
         s.values.Add(1.75, 2);
         s.etps.Add(IdEtp{EdgTopo{1, 0, 2}, 3}, 1);
     }},
    {CacheParam::kCellKey,
     [](Cell& c) {
         As<CacheParam>(c).etps.Add(IdEtp{EdgTopo{2, 1, 0}, 5}, 1);
     }},
    {EtpParamSel<double>::kCellKey,
     [](Cell& c) {
         auto& s = As<EtpParamSel<double>>(c);
         s.edges.Add(EdgTopo{0, 0, 1}, 1);
         s.entries.Add(EtpParamEntry{0, -1, Interval(0, 2)}, 1);
         s.values.Add(0.25, 2);
         s.values.Add(0.75, 2);
     }},
    {Pt0ParamSel<double>::kCellKey,
     [](Cell& c) {
         PtParam<double> p;
         p.pt.elem = 2;
         p.pt.loop = 1;
         p.val = 0.5;
         As<Pt0ParamSel<double>>(c).pts.Add(p, 1);
     }},
    {RefineDataCell<double>::kCellKey,
     [](Cell& c) {
         auto& d = As<RefineDataCell<double>>(c);
         d.etps.Add(SurfEtp{1, 0, 2, -1}, 1);
         d.knots.Add(0.25, 1);
         d.recs.Add(RefineEdg{Interval(0, 1), Interval(0, 1), Interval(-1, 0)}, 1);
     }},
    {VaultObj::kCellKey,
     [](Cell& c) {
         auto& v = As<VaultObj>(c);
         v.tol = 0.25;
         // The eight bytes of each key all differ, and the three keys have no byte in common. A
         // shortened copy, a changed byte order or one key written in place of another therefore
         // shows in the payload.
         v.classKey = 0x0102030405060708ull;
         v.selKey = 0x1112131415161718ull;
         v.outSelKey = 0x2122232425262728ull;
     }},
    {HddGateKey::kCellKey, [](Cell& c) { As<HddGateKey>(c).SetPath(DynamicString<char>("dir/file.kemdo")); }},
    {TagPathCell::kCellKey,
     [](Cell& c) {
         auto& p = As<TagPathCell>(c).m_path;
         p.Add(new s_TagPathItem(HCell::kCellKey, 3, "Snap"), 2);
         p.Add(new s_TagPathItem(IntCell::kCellKey, 1, "Grid"), 2);
         // Names the same two items as the lines above, in the same order and with the same class
         // keys.
         p.SetStringPath("Snap", HCell::kCellKey, "Grid", IntCell::kCellKey);
     }},
    {BMaterial::kCellKey,
     [](Cell& c) {
         As<BMaterial>(c).m_val.SetString("oak");
         As<BMaterial>(c).m_color = V3D(0.1, 0.2, 0.3);
     }},
    {StringCell::kCellKey, [](Cell& c) { As<StringCell>(c).m_val.SetString("a text"); }},
    {PathCell::kCellKey, [](Cell& c) { As<PathCell>(c).m_val.SetString("dir/file"); }},
    {IdxCell::kCellKey, [](Cell& c) { As<IdxCell>(c).m_val.Set(3); }},
    {IntCell::kCellKey, [](Cell& c) { As<IntCell>(c).m_val = 12345; }},
    {U64Cell::kCellKey, [](Cell& c) { As<U64Cell>(c).m_val = 0x0102030405060708ull; }},
    {FloatCell::kCellKey, [](Cell& c) { As<FloatCell>(c).m_val = 2.5f; }},
    {DblCell::kCellKey, [](Cell& c) { As<DblCell>(c).m_val = 12345.5; }},
    {BoolCell::kCellKey, [](Cell& c) { As<BoolCell>(c).m_val = As<BoolCell>(c).m_val ? 0 : 1; }},
    {EnumICell::kCellKey, [](Cell& c) { As<EnumICell>(c).m_val += 1; }},
    {Vec2FCell::kCellKey, [](Cell& c) { As<Vec2FCell>(c).m_val = Vec2<float>(1.5f, -2.5f); }},
    {Vec2DCell::kCellKey, [](Cell& c) { As<Vec2DCell>(c).m_val = V2D(1234.5, -2345.5); }},
    {Vec2ICell::kCellKey, [](Cell& c) { As<Vec2ICell>(c).m_val = Vec2<int>(7, -9); }},
    {Vec3DCell::kCellKey, [](Cell& c) { As<Vec3DCell>(c).m_val = V3D(1.5, -2.5, 3.5); }},
    {Vec4DCell::kCellKey, [](Cell& c) { As<Vec4DCell>(c).m_val = Vec4<double>(1.5, -2.5, 3.5, 0.5); }},
    {CSysDCell::kCellKey,
     [](Cell& c) {
         CSys<double>& s = As<CSysDCell>(c).m_val;
         // The axes are a quarter turn about Z and stay right-handed: I (0, 1, 0) cross J (-1, 0,
         // 0) gives K (0, 0, 1). The origin is moved as well, so no part of the system is that of
         // a plain identity.
         s.O = V3D(1, 2, 3);
         s.I = V3D(0, 1, 0);
         s.J = V3D(-1, 0, 0);
         s.K = V3D(0, 0, 1);
     }},
    {RayDCell::kCellKey,
     [](Cell& c) {
         As<RayDCell>(c).m_val.o = V3D(1, 2, 3);
         As<RayDCell>(c).m_val.d = V3D(0, 0, -1);
     }},
    {FltBox2::kCellKey,
     [](Cell& c) {
         auto& b = As<FltBox2>(c);
         // The corners are kept in order on both axes, with -1 below 3 and -2 below 4.
         b.min = Vec2<float>(-1, -2);
         b.max = Vec2<float>(3, 4);
         b.set = 1;
     }},
    {DArPntICell::kCellKey, [](Cell& c) { FillArray<DArPntICell>(c, 4, 1, 7); }},
    {DArElemICell::kCellKey, [](Cell& c) { FillArray<DArElemICell>(c, 2, 0); }},
    {DArEtpCell::kCellKey,
     [](Cell& c) {
         FillArray<DArEtpCell>(c, EdgTopo{1, 0, 2}, EdgTopo{3, 1, 0});
     }},
    {DArEtpTDCell::kCellKey,
     [](Cell& c) {
         FillArray<DArEtpTDCell>(c, EdgTopoT<double>{EdgTopo{1, 0, 2}, 0, 0.25});
     }},
    {DArSEtpCell::kCellKey,
     [](Cell& c) {
         FillArray<DArSEtpCell>(c, SurfEtp{1, 0, 2, 1});
     }},
    {EtpsCell::kCellKey,
     [](Cell& c) {
         FillArray<EtpsCell>(c, SurfEtp{2, 1, 0, -1}, SurfEtp{0, 0, 3, 0});
     }},
    {DArPtCell::kCellKey,
     [](Cell& c) {
         PntTopo p;
         p.elem = 1;
         p.point = 4;
         FillArray<DArPtCell>(c, p);
     }},
    {DAV3DCell::kCellKey, [](Cell& c) { FillArray<DAV3DCell>(c, V3D(1, 2, 3), V3D(-4, 5, 6)); }},
    {ContVec2FCell::kCellKey,
     [](Cell& c) { FillCont<ContVec2FCell>(c, Vec2<float>(1, 2), Vec2<float>(3, -4)); }},
    {ContVec2DCell::kCellKey, [](Cell& c) { FillCont<ContVec2DCell>(c, V2D(1, 2), V2D(3, -4)); }},
    {ContVec3DCell::kCellKey, [](Cell& c) { FillCont<ContVec3DCell>(c, V3D(1, 2, 3), V3D(3, -4, 5)); }},
    {ContVec4DCell::kCellKey,
     [](Cell& c) { FillCont<ContVec4DCell>(c, Vec4<double>(1, 2, 3, 1), Vec4<double>(3, -4, 5, 2)); }},
    {StringContCell::kCellKey,
     [](Cell& c) {
         As<StringContCell>(c).m_cont.Add(new DynamicString<char>("one"), 2);
         As<StringContCell>(c).m_cont.Add(new DynamicString<char>("two"), 2);
     }},
    {PFileContCell::kCellKey,
     [](Cell& c) { As<PFileContCell>(c).m_list.Add(new PFile("dir", "file", 3), 1); }},
    {LibOptContCell::kCellKey,
     [](Cell& c) {
         // A null entry goes in before the real one, so export, import and clone all have to cope
         // with an empty place in the list.
         As<LibOptContCell>(c).m_list.Add(nullptr, 2);
         auto* o = new LibOpt;
         o->SetDirName("Chairs");
         o->SetFileName("chair.s3d");
         As<LibOptContCell>(c).m_list.Add(o, 2);
     }},
    {RoadLanesCell::kCellKey,
     [](Cell& c) {
         // If there is no lane 2 the cell stays as it was made, and the test reports a payload
         // that sets nothing.
         if (RoadLane* l = As<RoadLanesCell>(c).Lane(2)) {
             l->count = 3;
             l->width = 0.45;
         }
     }},
    {ContNetPnt::kCellKey,
     [](Cell& c) {
         auto* p = new NetPnt;
         // The point is filled by whichever rule matches its own class, before it goes into the
         // container.
         Fill(*p);
         As<ContNetPnt>(c).InsertDirt(p, 0, 1);
     }},
    {Vec3DIoCell::kCellKey,
     [](Cell& c) {
         // The cell has a value of its own beside its tags, and both need filling for the payload
         // to cover its whole form.
         As<Vec3DIoCell>(c).m_val = V3D(7, 8, 9);
         FillTags(As<HCell>(c));
     }},
    {HCell::kCellKey, [](Cell& c) { FillTags(As<HCell>(c)); }},
};

void Fill(Cell& c) {
    // A linear search in table order. A cell that no rule matches is left as it was made, which
    // suits the classes in kTrivial and makes the test fail for any other.
    for (const FillRule& r : kFill)
        if (c.IsInherited(r.key)) {
            r.fill(c);
            return;
        }
}

class CellClassesClone : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration has to come first, since the test walks the class table and makes its cells
        // by key. A failed ASSERT in SetUp keeps the test body from running on a partly filled
        // table.
        ASSERT_TRUE(RegisterCellClasses());
        ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
    }
};

// Classes made by key as themselves, by name; tests' own classes left out.
std::map<std::string, uint64_t> RegisteredClasses() {
    // The map sorts by name, so classes are visited in the same order whatever the order of the
    // class table. Names are taken to be unique: a second key under the same name would replace
    // the first.
    std::map<std::string, uint64_t> out;
    for (const auto& [key, d] : Cell::s_cell_table)
        if (std::strncmp(d.name(), "Test", 4) != 0)
            out[d.name()] = key;
    return out;
}

TEST_F(CellClassesClone, EveryClassClonesWhatItWasReadFrom) {
    // The trivial count is compared with the size of kTrivial at the end. A row that names an
    // unregistered class, or one listed twice, leaves the count short, because each name is
    // visited once.
    int checked = 0, trivial = 0;
    for (const auto& [name, key] : RegisteredClasses()) {
        // Adds the class name to every failure reported in this turn of the loop.
        SCOPED_TRACE(name);
        // Kept untouched as the measure of an empty cell: its bytes show later whether the payload
        // set anything.
        SObject<Cell> blank(Cell::CreateByKey(key));
        // Built only by their owners, or made as a base: what a clone of
        // theirs makes is the base's contract.
        if (blank.IsNull() || blank->CellSKey() != key) {
            // A class that cannot be made as itself must not be listed in kTrivial either, since
            // it is skipped here and its row would never be counted.
            EXPECT_EQ(TrivialWhy(name), nullptr) << "made by key as itself only";
            continue;
        }
        // Three cells are made from the same key: the blank one, this one to produce the payload,
        // and one that reads it back.
        SObject<Cell> filled(Cell::CreateByKey(key));
        Fill(*filled.GetM());
        const std::vector<unsigned char> payload = ExportBytes(*filled.Get());

        SObject<Cell> read(Cell::CreateByKey(key));
        // An ASSERT ends the whole test, so after a payload that cannot be read the classes later
        // in the alphabet are not checked in that run.
        ASSERT_TRUE(ImportBytes(*read.GetM(), payload, kCellDataVersion)) << "the payload reads back";
        // The clone is measured against what the read cell writes, not against the payload, so a
        // value that is written but not read back does not count. For an IntCell the payload
        // carries 12345, and these bytes must differ from those of the blank cell.
        const std::vector<unsigned char> bytes = ExportBytes(*read.Get());
        const bool holdsNothing = bytes == ExportBytes(*blank.Get());
        // Listed classes go through filling and reading like the others, so a class that later
        // gains stored data is caught here even though its row still says it has none.
        if (const char* why = TrivialWhy(name)) {
            EXPECT_TRUE(holdsNothing)
                << "listed as holding nothing (" << why << "), yet its payload held something";
            ++trivial;
            // An empty stored form gives the clone nothing to lose, so the comparison below is
            // left out.
            continue;
        }
        EXPECT_FALSE(holdsNothing) << "the payload sets nothing: give the class a filler or a reason";

        // The clone is made from the cell that was read, so it has to carry over the state that
        // import leaves behind.
        SObject<Cell> clone(read->Clone());
        // Has to stop the test, because the lines below use the clone.
        ASSERT_FALSE(clone.IsNull());
        // A class that inherits its base's way of cloning would come back with the base's key.
        EXPECT_EQ(clone->CellSKey(), key);
        EXPECT_EQ(ExportBytes(*clone.Get()), bytes) << "the clone lost what the cell was read from";
        // Asks the class's own comparison as well, which has to agree with the equal bytes.
        EXPECT_TRUE(clone->IsEqual(*read.Get()));
        ++checked;
    }
    // Every row of the table was met, and the contract held for the rest.
    EXPECT_EQ(trivial, int(std::size(kTrivial)));
    // Guards against a run in which every class was skipped or trivial, and no clone was compared
    // at all.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace CellClassesCloneTest
