// The scene and its wraps: wrap ids, types, undo levels, flat axes, the
// wrap hierarchy and lists, the objects' owner wraps, and the scene's
// messages, question and clipboard operation.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data_structures/cell/MsgCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "servers/table/CellClasses.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjWrap.h"
#include "objects/NObj.h"
#include "objects/NTool.h"
#include "objects/ObjWrap.h"
#include "objects/tests/SnapNurbsScene.h"
#include "options/OptLeg.h"
#include "tools/snap/CSnap.h"
#include "view/BScene.h"
#include "view/SceneClipboard.h"

namespace SceneWrapTest {

namespace {

using snapnurbstest::NurbsObjWrap;
using snapnurbstest::V3;

// A kind of the NURBS object.
class NObjKind : public NObj {
    // NObj is named as the base key, so this class counts as derived from NObj without being NObj
    // itself. TypeFollowsTheObjectsClassAndTheWrapOwnsIt registers it and expects wrap type 5 for
    // it, against 6 for an exact NObj.
    CELL_DECLARE_KEYS(NObj, "SceneWrapTestNObjKind")
};

// A wrap whose validity, object, host frame, parent and children the test
// sets; it counts its dirty notices, keeps the frames it is given and the
// children attached to it, and reads its cache from source.
struct TestWrap : BWrap {
    explicit TestWrap(BScene* scene = nullptr, bool valid = true) : BWrap(scene), valid(valid) {}
    // Counts this wrap's deletion in a counter the test owns, which must outlive the wrap. With
    // gone left null the deletion goes uncounted.
    ~TestWrap() override {
        if (gone)
            ++*gone;
    }

    bool valid;
    int* gone = nullptr;
    int dirtyNotices = 0;
    const HCell* obj = nullptr;
    // The parent and kids are plain pointers set by hand and not owned. ParentSL and ChildrenSL
    // turn them into links when asked, so the wraps pointed to must still be alive then.
    TestWrap* parent = nullptr;
    std::vector<TestWrap*> kids;
    // Filled by AttachChild and kept apart from kids, so attaching a wrap here changes neither
    // kids nor the child's parent. A test that needs such a relation sets it itself.
    std::vector<BWrap*> attached;
    // The origin (4, 5, 6) is deliberately not zero: it tells this host frame from the ground
    // frame, whose origin is (0, 0, 0).
    CSys<double> top{V3(0, 1, 0), V3(1, 0, 0), V3(0, 0, -1), V3(4, 5, 6)};
    Nurbs<double> source;
    bool makeCache = true;

    bool IsValidGeom() const override { return valid; }
    void DirtyPlatfData() override { ++dirtyNotices; }
    const HCell* WrapNObjC() const override { return obj; }
    CSys<double> GetPlatfObjTopRCSys() const override { return top; }
    void SetPlatfObjTopRCSys(const CSys<double>& cs, bool /*flag*/) override { top = cs; }
    // Leaves out untouched when there is no parent, so callers must go by the returned flag.
    bool ParentSL(SSlave<BWrap>& out) const override {
        if (parent)
            out = SSlave<BWrap>(static_cast<const BWrap&>(*parent));
        return parent != nullptr;
    }
    void ChildrenSL(Container<SSlave<BWrap>>& out) const override {
        for (TestWrap* k : kids)
            out.Add(new SSlave<BWrap>(static_cast<const BWrap&>(*k)), 4);
    }
    // The base class decides first and just the accepted children are noted, so a refused
    // attachment leaves attached as it was.
    bool AttachChild(BWrap& child) override {
        const bool ok = BWrap::AttachChild(child);
        if (ok)
            attached.push_back(&child);
        return ok;
    }
    // Builds the cache when it is asked for. The model gets a clone, so source stays with the
    // wrap; points or elements added to source after this call do not reach the cache built here.
    // With makeCache false no cache is set and the read reports failure.
    bool ReadNurbsCacheDefer() override {
        if (!makeCache)
            return false;
        auto* c = new NurbsCache<double>;
        c->model.MoveObj(source.Clone());
        SetNurbsCacheCell(c);
        return true;
    }
};

// An object with tag 7 (the flat axis of a NURBS object) of value axis.
struct AxisTagObj : HCell {
    // Adds eight tags, T0 to T7, so that the axis lands at index 7. The other seven hold 0, so
    // reading a wrong index would give 0 instead of the expected axis.
    explicit AxisTagObj(int axis) {
        for (int i = 0; i < 8; ++i)
            AddTag(("T" + std::to_string(i)).c_str(), new IntCell(i == 7 ? axis : 0));
    }
};

// A scene that logs its undo steps and node tools and answers the
// selection, the choice and the clipboard as the test sets them.
struct LogScene : BScene {
    int selMode = -1;
    bool undoActive = false;
    bool sel2d = false;
    uint64_t choiceKey = 0;
    Choice* choice = nullptr;
    SceneClipboard* clipboard = nullptr;
    BWrap* selWrap = nullptr;
    std::vector<BWrap*> selWraps;
    int listsGone = 0;
    int ucsReallocs = 0;
    std::vector<std::string> log;
    std::vector<uint64_t> ntools;
    std::vector<std::string> fullChanges;
    std::vector<Choice*> restarted;

    // A selected list that counts its deletion.
    struct OwnedWraps : Wraps {
        // Points at the scene's listsGone, so the scene must outlive the lists it hands out.
        int* gone;
        explicit OwnedWraps(int* g) : gone(g) {}
        ~OwnedWraps() override { ++*gone; }
    };

    int GetSelMode() override { return selMode; }
    bool IsUndoActive() override { return undoActive; }
    bool IsSel2dNObjM() override { return sel2d; }
    // Begin and end go into one log in call order, so comparing the whole vector checks both the
    // names and the pairing of the steps.
    void UndoBegin(const char* name, const char* /*text*/) override {
        log.push_back(std::string("begin ") + name);
    }
    void UndoEnd(const char* name, const char* /*text*/) override {
        log.push_back(std::string("end ") + name);
    }
    // Wraps are noted by id in the order they are reported, which lets the hierarchy test tell
    // parent first from child first.
    void UndoFullChange(BWrap& wrap) override { fullChanges.push_back(std::to_string(wrap.Id())); }
    void SetNTool(uint64_t key) override { ntools.push_back(key); }
    SSlave<BWrap> GetSelWrap() override { return selWrap ? SSlave<BWrap>(*selWrap) : SSlave<BWrap>(); }
    // Allocates a new list on each call and keeps no pointer to it: the caller has to delete it,
    // and listsGone shows whether it did. An empty selection gives an empty list, not null.
    Wraps* GetSelWraps(int /*flag*/) override {
        auto* list = new OwnedWraps(&listsGone);
        for (BWrap* w : selWraps)
            list->Add(*w);
        return list;
    }
    uint64_t ChoiceSKey() const override { return choiceKey; }
    Choice* FocusedChoiceM() const override { return choice; }
    bool RestartTool(Choice& c) override {
        restarted.push_back(&c);
        return true;
    }
    SceneClipboard* ClipboardP() override { return clipboard; }
    void ReAllocUcs() override { ++ucsReallocs; }
};

// A clipboard that logs what it is asked.
struct LogClipboard : SceneClipboard {
    // The cases build this with braces, so the member order matters: {1, 1, 2, nullptr} is
    // operation 1 on kind 1 over two wraps with no paste target.
    struct Call {
        int op;
        int kind;
        int wraps;  // the list's count; -1 for a paste
        BWrap* target;
    };
    std::vector<Call> calls;
    bool change = false;
    int result = 1;

    // Logs the request, then answers with the preset change flag and result. The two are
    // independent, so a test can report a change together with result 0.
    int WriteCopyCutDel(bool& changed, Wraps& wraps, e_ClipboardSel kind, e_ClipboardOp op) override {
        calls.push_back({op, kind, wraps.Count(), nullptr});
        changed = change;
        return result;
    }
    int WritePaste(bool& changed, BWrap& wrap, e_ClipboardSel kind) override {
        calls.push_back({e_ClipboardOp_Paste, kind, -1, &wrap});
        changed = change;
        return result;
    }
};

// The step names the scene passes to UndoBegin and UndoEnd. They are compared as whole strings, so
// renaming a step in the scene means changing them here too.
const std::string kClip = "Scene::WriteClipboard()";
const std::string kNTool = "Scene::ProcessObj()";

}  // namespace

// The first wrap of a process takes id 0, the next 1: checked in a process
// of its own (the threadsafe style runs the binary afresh for the statement).
TEST(SceneWrapIds, FirstWrapsOfAProcessAreZeroAndOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process reports through its exit code: 0 if a and b got ids 0 and 1, otherwise 1,
    // which fails the expectation.
    EXPECT_EXIT(
        {
            BWrap a(nullptr);
            BWrap b(nullptr);
            std::exit(a.Id() == 0 && b.Id() == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Other wraps may already have taken ids in this process, so only the step of one between
    // neighbours can be checked here.
    BWrap c(nullptr);
    BWrap d(nullptr);
    EXPECT_EQ(d.Id(), c.Id() + 1);
}

// The type comes from the object's class, and the wrap becomes its owner.
TEST(SceneWrap, TypeFollowsTheObjectsClassAndTheWrapOwnsIt) {
    ASSERT_TRUE(RegisterCellClasses());
    // The local kind is not among the classes RegisterCellClasses knows, so it is registered
    // separately before its type is asked for.
    Cell::Register<NObjKind>();
    GObj plain;
    NObj nurbs;
    NObjKind kind;
    meshtest::NoElems elems;
    OptLeg leg;
    CSnap snap(elems, leg.Snap());
    // The snap engine's own wrap is its owner wrap.
    EXPECT_EQ(snap.WrapSL().Get(), static_cast<const BWrap*>(snap.WrapC()));
    EXPECT_EQ(snap.WrapC()->kind, -1);
    struct Case {
        const char* what;
        Obj* obj;
        int type;
    };
    // Type 0 stands for no object, 6 for exactly NObj, 5 for a class derived from it and -1 for
    // the other objects, the snap engine included.
    const Case cases[] = {
        {"none", nullptr, 0},    {"GObj", &plain, -1}, {"NObj", &nurbs, 6},
        {"NObj kind", &kind, 5}, {"CSnap", &snap, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new wrap for each case, destroyed at the end of the pass. Binding the snap engine here
        // moves its owner link from its own wrap to this one.
        BWrap wrap(nullptr);
        EXPECT_EQ(wrap.kind, 0);
        BindWrapObj(wrap, c.obj);
        EXPECT_EQ(wrap.kind, c.type);
        EXPECT_EQ(WrapTypeOf(c.obj), c.type);
        if (c.obj) {
            EXPECT_EQ(c.obj->WrapSL().Get(), &wrap);
        }
        EXPECT_EQ(wrap.UndoLevel(), -1);
    }
    {
        // Here the constructor does the binding that BindWrapObj did above. The block ends the
        // wrap's life while plain lives on, which the check after it needs.
        GObjWrap wrap(nullptr, plain);
        EXPECT_EQ(wrap.kind, -1);
        EXPECT_EQ(plain.WrapSL().Get(), &wrap);
        EXPECT_EQ(wrap.SnapNurbsDefer().Get(), nullptr) << "type -1 has no snap model";
    }
    EXPECT_EQ(plain.WrapSL().Get(), nullptr) << "the link reads empty once the wrap goes";
}

TEST(SceneWrap, UndoChangeOnlyRaisesTheLevel) {
    BWrap wrap(nullptr);
    // The rows run in order on one wrap, so each starts from the level the last one left. From -1,
    // level 3 is taken; 2, 3 and -5 are refused because they are not above 3; then 4 is taken.
    const struct {
        int level;
        bool changed;
        int after;
    } steps[] = {{3, true, 3}, {2, false, 3}, {3, false, 3}, {-5, false, 3}, {4, true, 4}};
    for (const auto& s : steps) {
        EXPECT_EQ(wrap.UndoChange(s.level), s.changed) << s.level;
        EXPECT_EQ(wrap.UndoLevel(), s.after);
    }
}

// Types 5 and 6 answer tag 7 of their object (reduced to 0..7); the others,
// and an object wrap without valid geometry, the first coordinate along which
// the cache's point box is thinner than 1e-5 in single precision.
TEST(SceneWrap, GroundAxisFromTheObjectsTagOrTheCacheBox) {
    // The limit as single precision holds it, widened again, which is not quite the double 1e-5. A
    // thickness of exactly this value must fail and 0.999 of it must pass, so the comparison is
    // strictly less than.
    const double flat = double(1e-5f);
    // Reducing to 0..7 wraps negative values upward: -1 gives 7, 13 gives 13 - 8 = 5 and -9 gives
    // -9 + 16 = 7. A plain C++ remainder would leave -1 for -1.
    AxisTagObj tag2(2), tagMinus1(-1), tag13(13), tagMinus9(-9);
    // Has no tag at all. Paired with thinY below it shows that a missing tag 7 ends in failure and
    // does not fall back to the box, which would have answered 1.
    HCell untagged;
    struct Case {
        const char* what;
        int type;
        bool valid;
        const HCell* obj;
        std::vector<V3> pnts;  // the cache model's points; none: no model
        bool cache;
        bool found;
        int axis;
    };
    // The box of these points measures 2 by 5e-6 by 3, so y is the one thin coordinate and the box
    // answer is axis 1. The tag cases reuse it, because their expected axes 2, 7 and 5 then cannot
    // have come from the box.
    const std::vector<V3> thinY = {V3(0, 0, 0), V3(1, 5e-6, 0), V3(2, 0, 3)};
    const Case cases[] = {
        {"thin along y", -1, true, nullptr, thinY, true, true, 1},
        {"no object", 0, false, nullptr, thinY, true, true, 1},
        {"thin along x and z: x first", -1, true, nullptr, {V3(0, 0, 0), V3(1e-6, 4, 1e-6)}, true, true, 0},
        {"one point: x", -1, true, nullptr, {V3(7, 8, 9)}, true, true, 0},
        {"thin along z", -1, true, nullptr, {V3(0, 0, 0), V3(1, 1, flat * 0.999)}, true, true, 2},
        {"exactly the limit is not flat", -1, true, nullptr, {V3(0, 0, 0), V3(1, 1, flat)}, true, false, -1},
        {"solid box", -1, true, nullptr, {V3(0, 0, 0), V3(1, 1, 1)}, true, false, -1},
        {"empty model", -1, true, nullptr, {}, true, false, -1},
        {"no cache", -1, true, nullptr, thinY, false, false, -1},
        {"NObj tag 2", 6, true, &tag2, thinY, true, true, 2},
        {"NObj kind tag -1", 5, true, &tagMinus1, thinY, true, true, 7},
        {"NObj tag 13", 6, true, &tag13, thinY, true, true, 5},
        {"NObj tag -9", 6, true, &tagMinus9, thinY, true, true, 7},
        {"NObj without tag 7", 6, true, &untagged, thinY, true, false, -1},
        {"NObj without geometry: the box", 6, false, &tag2, thinY, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWrap wrap(nullptr, c.valid);
        // Type and object are set directly instead of through BindWrapObj, so the cases can
        // combine them freely, such as type 6 with an object that is no NObj.
        wrap.kind = c.type;
        wrap.obj = c.obj;
        wrap.makeCache = c.cache;
        for (const V3& p : c.pnts)
            wrap.source.pnts.AddPoint(p, 4);
        // Every failing case expects -1 to be read back, so a failed call must not leave some
        // half-found axis in the output.
        e_PAxis axis = e_PAxis_None;
        EXPECT_EQ(wrap.CalcGroundAxis(axis), c.found);
        EXPECT_EQ(int(axis), c.axis);
    }
    // A model of elements only still counts, and its box is kept.
    TestWrap wrap;
    // The line runs along x at y = 2, so its box has thickness 3, 0 and 0. Both y and z are flat,
    // and y wins by coming first.
    snapnurbstest::AddLine(wrap.source, V3(0, 2, 0), V3(3, 2, 0));
    e_PAxis axis = e_PAxis_None;
    ASSERT_TRUE(wrap.CalcGroundAxis(axis));
    EXPECT_EQ(axis, e_PAxis_Top);
    EXPECT_TRUE(WrapNurbsCacheP(wrap)->model->pntBox.set);
    CSys<double> cs;
    EXPECT_FALSE(wrap.CalcGroundRCSys(cs, axis, true));
}

TEST(SceneWrap, NObjTypeCellNeedsGeometryTypeAndKey) {
    ASSERT_TRUE(RegisterCellClasses());
    NObj nurbs;
    // The first two rows satisfy everything. Each later row breaks a single condition in turn: the
    // key, the type, the geometry and the object. GObj fails as a key because NObj does not derive
    // from it.
    const struct {
        int type;
        bool valid;
        bool obj;
        uint64_t key;
        bool want;
    } cases[] = {
        {6, true, true, NObj::kCellKey, true},   {5, true, true, NObj::kCellKey, true},
        {6, true, true, GObj::kCellKey, false},  {-1, true, true, NObj::kCellKey, false},
        {6, false, true, NObj::kCellKey, false}, {6, true, false, NObj::kCellKey, false},
    };
    for (const auto& c : cases) {
        TestWrap wrap(nullptr, c.valid);
        wrap.kind = c.type;
        wrap.obj = c.obj ? &nurbs : nullptr;
        EXPECT_EQ(wrap.IsNObjTypeCell(c.key), c.want) << c.type << " " << c.valid << " " << c.obj;
    }
}

// Attaching and detaching record a full change of both wraps with valid
// geometry; a reconnection moves the parent and children over, each keeping
// its host frame.
TEST(SceneWrap, HierarchyChangesNeedValidGeometry) {
    LogScene scene;
    // The wraps share one scene so that their undo records end up in the same log. The last one
    // has no valid geometry and is tried both as child and as parent.
    TestWrap a(&scene), b(&scene), bad(&scene, false);
    EXPECT_TRUE(a.AttachChild(b));
    EXPECT_FALSE(a.AttachChild(bad));
    EXPECT_FALSE(bad.AttachChild(a));
    // Attaching records the parent before the child. The two refused calls must add nothing, or
    // the list would be longer than two.
    EXPECT_EQ(scene.fullChanges, (std::vector<std::string>{std::to_string(a.Id()), std::to_string(b.Id())}));
    scene.fullChanges.clear();
    EXPECT_FALSE(a.DetachFromParent()) << "no parent";
    // AttachChild did not set this pointer, as TestWrap only notes the child. The test sets the
    // link so that DetachFromParent finds a parent.
    b.parent = &a;
    EXPECT_TRUE(b.DetachFromParent());
    // Detaching records in the opposite order to attaching: the child first, then its former
    // parent.
    EXPECT_EQ(scene.fullChanges, (std::vector<std::string>{std::to_string(b.Id()), std::to_string(a.Id())}));
    // With a parent in place, the refusal can only come from the missing geometry.
    bad.parent = &a;
    EXPECT_FALSE(bad.DetachFromParent());

    // b under p with children c1 and c2: a takes its place.
    TestWrap p(&scene), newA(&scene), old(&scene), c1(&scene), c2(&scene);
    old.parent = &p;
    old.kids = {&c1, &c2};
    // Three different origins, none of them the default (4, 5, 6), so a frame that was overwritten
    // or swapped during the reconnection would show.
    c1.top.O = V3(1, 1, 1);
    c2.top.O = V3(2, 2, 2);
    newA.top.O = V3(9, 9, 9);
    TestWrap invalid(&scene, false);
    // An invalid replacement must leave the hierarchy alone. This runs first, while p has no
    // attached children, so the empty list proves that nothing was moved.
    BWrap::ReconnectLeg(invalid, old);
    EXPECT_TRUE(p.attached.empty());
    BWrap::ReconnectLeg(newA, old);
    EXPECT_EQ(p.attached, (std::vector<BWrap*>{&newA}));
    EXPECT_EQ(newA.attached, (std::vector<BWrap*>{&c1, &c2}));
    EXPECT_EQ(newA.top.O, V3(9, 9, 9));
    EXPECT_EQ(c1.top.O, V3(1, 1, 1));
    EXPECT_EQ(c2.top.O, V3(2, 2, 2));
    EXPECT_EQ(a.CalcWrapRCSysLeg().K, V3(0, 1, 0));
}

// The scene's list is cleaned from its end: empty entries go, invalid wraps
// are deleted, the last entry fills each gap.
TEST(SceneWrap, AllWrapsRefCleansTheScenesList) {
    BScene scene;
    int gone = 0;
    // Wraps for the scene's list come from the heap because the scene deletes them. All share one
    // counter, so gone is the total number deleted.
    auto make = [&](bool valid) {
        auto* w = new TestWrap(&scene, valid);
        w->gone = &gone;
        return w;
    };
    TestWrap* a = make(true);
    TestWrap* c = make(true);
    Container<BWrap>& list = scene.WrapListM();
    // The list becomes a, empty, invalid, c, invalid. Cleaning from the end drops the last entry,
    // keeps c, deletes the invalid third and moves c into its place, then moves c again into the
    // empty second place. That leaves a, c with two wraps deleted.
    list.Add(a, 4);
    list.Add(nullptr, 4);
    list.Add(make(false), 4);
    list.Add(c, 4);
    list.Add(make(false), 4);
    // Constructing the reference is what cleans the list; nothing else is called before the counts
    // are checked.
    AllWrapsRef all(scene);
    EXPECT_EQ(gone, 2);
    ASSERT_EQ(all.Count(), 2);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(all.GetC(0), a);
    EXPECT_EQ(all.GetC(1), c);
    EXPECT_EQ(all.FindI(*c), 1);
    // Belongs to the scene but was not put in its list, so it cannot be found.
    TestWrap stranger(&scene);
    EXPECT_EQ(all.FindI(stranger), -1);
    SSlave<BWrap> link;
    EXPECT_TRUE(all.GetSL(link, 1));
    EXPECT_EQ(link.Get(), c);
    EXPECT_TRUE(all.IsValidBuffering(scene));
    EXPECT_EQ(all.NoneSelected(), -1);
    EXPECT_EQ(all.RefreshGeomSelected(e_SelMode_Elem), 1) << "no focus buffers";

    // Deletes the two remaining wraps, taking gone from 2 to 4. The reference then counts 0
    // without being rebuilt, as it reads the scene's list, and the link to c reads null.
    scene.RefreshWraps();
    EXPECT_EQ(gone, 4);
    EXPECT_EQ(scene.Counter(), 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(all.Count(), 0);
    EXPECT_TRUE(link.IsNull());
}

// The flag is 0 when a wrap's NURBS focus buffer holds a selection of the
// mode's kind, else 1 (an empty list too).
TEST(SceneWrap, SelectionFlagReadsTheFocusBuffers) {
    struct SelWrap : NurbsObjWrap {
        int elems = 0, edges = 0, pnts = 0;
        // The base call comes first because it makes the cache whose selection arrays are filled
        // afterwards. The counts are read at this moment, so they must be set before the cache is
        // read.
        bool ReadNurbsCacheDefer() override {
            NurbsObjWrap::ReadNurbsCacheDefer();
            NurbsCache<double>* c = WrapNurbsCacheP(*this);
            for (int i = 0; i < elems; ++i)
                c->selElem.m_arr.Add(i, 4);
            for (int i = 0; i < edges; ++i)
                c->selEtp.m_arr.Add(EdgTopo{i, 0, 0}, 4);
            for (int i = 0; i < pnts; ++i)
                c->selPnt.m_arr.Add(i, 4);
            return true;
        }
    };
    // A list that was never refreshed answers -1, which is neither of the two flags. The refresh
    // then gives 1, as there is nothing selected.
    Wraps empty;
    EXPECT_EQ(empty.NoneSelected(), -1);
    EXPECT_EQ(empty.RefreshGeomSelected(e_SelMode_Pnt), 1);

    const struct {
        int kind, elems, edges, pnts;
        e_SelMode mode;
        int flag;
    } cases[] = {
        {6, 1, 0, 0, e_SelMode_Elem, 0}, {6, 1, 0, 0, e_SelMode_Edg, 1}, {6, 0, 2, 0, e_SelMode_Edg, 0},
        {6, 0, 0, 3, e_SelMode_Pnt, 0},  {6, 0, 0, 0, e_SelMode_Pnt, 1}, {1, 1, 1, 1, e_SelMode_Elem, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode);
        // The wrap without a selection goes into the list first, so a flag of 0 shows that the
        // search continues past it.
        SelWrap plain, sel;
        snapnurbstest::AddLine(plain.source, V3(0, 0, 0), V3(1, 0, 0));
        snapnurbstest::AddLine(sel.source, V3(0, 0, 0), V3(1, 0, 0));
        sel.kind = c.kind;
        sel.elems = c.elems;
        sel.edges = c.edges;
        sel.pnts = c.pnts;
        plain.BeginWrapFocus();
        sel.BeginWrapFocus();
        Wraps list;
        list.Add(plain);
        list.Add(sel);
        EXPECT_EQ(list.RefreshGeomSelected(c.mode), c.flag);
        // The plain question repeats the flag the last refresh worked out.
        EXPECT_EQ(list.NoneSelected(), c.flag);
    }
}

// An object tells its owner wrap of changes and focus; without a wrap it
// sits in the ground frame.
TEST(SceneWrap, ObjectsReachTheirOwnerWrap) {
    HCell parent;
    GObj obj;
    obj.ConnectParentCell(parent);
    // Both cells start clean, so a dirty parent afterwards can only be the work of the Dirty call
    // below.
    parent.Refresh();
    obj.Refresh();
    obj.Dirty();  // no wrap: the parent still hears of it
    EXPECT_TRUE(parent.IsDirty());
    EXPECT_EQ(obj.ParentRCSys().K, V3(0, 1, 0));
    EXPECT_EQ(obj.ParentRCSys().J, V3(0, 0, 1));
    // Without an owner wrap there is no focus to begin or end, and both calls must simply return.
    obj.BeginFocus();
    obj.EndFocus();

    auto wrap = std::make_unique<TestWrap>();
    BindWrapObj(*wrap, &obj);
    parent.Refresh();
    obj.Refresh();
    obj.Dirty();
    obj.Dirty();
    EXPECT_TRUE(parent.IsDirty());
    EXPECT_EQ(wrap->dirtyNotices, 2) << "the wrap hears of every change";
    EXPECT_EQ(obj.ParentRCSys().O, V3(4, 5, 6)) << "the wrap's host frame";
    TestWrap up;
    wrap->parent = &up;
    EXPECT_EQ(obj.ParentRCSys().K, V3(0, 1, 0)) << "the parent wrap's frame";
    // The parent wrap's host frame also has its origin at (4, 5, 6), so the zero origin shows that
    // this host frame is not what the object gets.
    EXPECT_EQ(obj.ParentRCSys().O, V3());

    obj.BeginFocus();
    EXPECT_NE(wrap->FocusBuffP(), nullptr);
    EXPECT_NE(up.FocusBuffP(), nullptr) << "the parent's focus begins too";
    obj.EndFocus();
    EXPECT_EQ(wrap->FocusBuffP(), nullptr);
    EXPECT_EQ(up.FocusBuffP(), nullptr);

    // The object outlives its wrap. Its link then reads empty, so it falls back to the ground
    // frame, and the Dirty call that follows must not reach the deleted wrap.
    wrap.reset();
    EXPECT_EQ(obj.ParentRCSys().O, V3());
    obj.Dirty();
}

// Each clipboard message runs the clipboard operation of its kind in one
// undo step over the selection of the scene's mode; the node-tool messages
// close an undo step and set their tool; others do nothing.
TEST(SceneMessages, ClipboardAndNodeToolMessages) {
    ASSERT_TRUE(RegisterCellClasses());
    TestWrap w1, w2;
    const std::vector<std::string> step = {"begin " + kClip, "end " + kClip};
    struct Case {
        const char* what;
        const Cell& msg;
        int selMode;
        bool undoActive;
        bool withSelWrap;
        int selCount;
        std::vector<std::string> log;
        std::vector<LogClipboard::Call> calls;
    };
    // Selection modes 1, 2 and 3 reach the clipboard as kinds 0, 1 and 2, one less each, and any
    // other mode stops before a step begins. With nothing selected the step is still opened and
    // closed, but the clipboard is not asked. If a step is already open, no second begin is
    // logged, just the end.
    const Case cases[] = {
        {"copy edges", Scene_Copy_msg::MsgCellC(), 2, false, true, 2, step, {{1, 1, 2, nullptr}}},
        {"cut points", Scene_Cut_msg::MsgCellC(), 3, false, true, 1, step, {{2, 2, 1, nullptr}}},
        {"delete elements", Scene_Del_msg::MsgCellC(), 1, false, true, 2, step, {{0, 0, 2, nullptr}}},
        {"paste", Scene_Paste_msg::MsgCellC(), 1, false, true, 2, step, {{3, 0, -1, &w1}}},
        {"paste, nothing selected", Scene_Paste_msg::MsgCellC(), 1, false, false, 0, step, {}},
        {"copy, nothing selected", Scene_Copy_msg::MsgCellC(), 2, false, true, 0, step, {}},
        {"copy in an open step",
         Scene_Copy_msg::MsgCellC(),
         2,
         true,
         true,
         1,
         {"end " + kClip},
         {{1, 1, 1, nullptr}}},
        {"no selection mode", Scene_Copy_msg::MsgCellC(), -1, false, true, 2, {}, {}},
        {"mode 0", Scene_Del_msg::MsgCellC(), 0, false, true, 2, {}, {}},
        {"mode 4", Scene_Paste_msg::MsgCellC(), 4, false, true, 2, {}, {}},
        {"node tool", Scene_SetOffsetNTool::MsgCellC(), 2, false, true, 2, {"end " + kNTool}, {}},
        {"UCS", Scene_ReAllocUcs::MsgCellC(), 2, false, true, 2, {}, {}},
        {"a focus message", Focus_AddProjPnt::MsgCellC(), 2, false, true, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogScene scene;
        LogClipboard clip;
        scene.clipboard = &clip;
        scene.selMode = c.selMode;
        scene.undoActive = c.undoActive;
        // Paste takes this single wrap as its target, while copy, cut and delete work on the list
        // filled below.
        scene.selWrap = c.withSelWrap ? &w1 : nullptr;
        for (int i = 0; i < c.selCount; ++i)
            scene.selWraps.push_back(i == 0 ? &w1 : &w2);
        EXPECT_EQ(scene.ProcessObj(c.msg).Get(), nullptr);
        EXPECT_EQ(scene.log, c.log);
        // Must stop the test on a mismatch, since the loop below indexes both vectors by the
        // expected size.
        ASSERT_EQ(clip.calls.size(), c.calls.size());
        for (size_t i = 0; i < c.calls.size(); ++i) {
            EXPECT_EQ(clip.calls[i].op, c.calls[i].op);
            EXPECT_EQ(clip.calls[i].kind, c.calls[i].kind);
            EXPECT_EQ(clip.calls[i].wraps, c.calls[i].wraps);
            EXPECT_EQ(clip.calls[i].target, c.calls[i].target);
        }
        // A list is fetched just for copy, cut and delete in a valid mode. An empty log rules out
        // the bad modes and the messages without a step; paste and the node tool do log but use no
        // list.
        const bool listed = !c.log.empty() && c.msg.CellSKey() != Scene_Paste_msg::kCellKey &&
                            c.msg.CellSKey() != Scene_SetOffsetNTool::kCellKey;
        EXPECT_EQ(scene.listsGone, listed ? 1 : 0) << "the selected list is deleted after use";
        EXPECT_EQ(scene.ucsReallocs, c.msg.CellSKey() == Scene_ReAllocUcs::kCellKey ? 1 : 0);
        EXPECT_TRUE(scene.restarted.empty()) << "the clipboard changed nothing";
    }

    // Each node-tool message sets its own tool, after closing a step.
    const Cell* msgs[] = {&Scene_SetJoinNTool::MsgCellC(),   &Scene_SetExplodeNTool::MsgCellC(),
                          &Scene_SetDivideNTool::MsgCellC(), &Scene_SetMinimizeNTool::MsgCellC(),
                          &Scene_SetOffsetNTool::MsgCellC(), &Scene_SetFilletNTool::MsgCellC()};
    // Runs parallel to msgs: the tool at an index is the one the message at the same index must
    // set, so the two arrays have to be kept in the same order.
    const uint64_t tools[] = {JoinNTool::kCellKey,     ExplodeNTool::kCellKey, DivideNTool::kCellKey,
                              MinimizeNTool::kCellKey, OffsetNTool::kCellKey,  FilletNTool::kCellKey};
    LogScene scene;
    for (const Cell* m : msgs)
        scene.ProcessObj(*m);
    EXPECT_EQ(scene.ntools, std::vector<uint64_t>(std::begin(tools), std::end(tools)));
    // The scene has no open step, yet each of the six messages still logs an end and none logs a
    // begin.
    EXPECT_EQ(scene.log, std::vector<std::string>(6, "end " + kNTool));
    for (uint64_t key : tools) {
        ASSERT_NE(Cell::FindDesc(key), nullptr);
        EXPECT_TRUE(Cell::IsKeyInherited(key, NTool::kCellKey));
        // The tool classes are registered and can be looked up, but the registry does not build
        // them by key.
        EXPECT_EQ(Cell::CreateByKey(key), nullptr);
    }
}

// A change restarts the current choice; the result is the clipboard's.
TEST(SceneMessages, ClipboardChangeRestartsTheCurrentChoice) {
    TestWrap w;
    GObj current;
    // A restart needs a clipboard, a reported change and a current choice together. The fourth row
    // shows that it does not depend on the result: a change with result 0 still restarts. Without
    // a clipboard the result is 0.
    const struct {
        bool change;
        bool choice;
        bool clipboard;
        int result;
        bool restart;
    } cases[] = {
        {true, true, true, 1, true}, {true, false, true, 1, false}, {false, true, true, 1, false},
        {true, true, true, 0, true}, {true, true, false, 0, false},
    };
    for (const auto& c : cases) {
        LogScene scene;
        LogClipboard clip;
        clip.change = c.change;
        clip.result = c.result;
        scene.clipboard = c.clipboard ? &clip : nullptr;
        scene.choice = c.choice ? &current : nullptr;
        scene.selMode = 1;
        // One selected wrap is enough for the operation to reach the clipboard; an empty selection
        // would end the step without asking it.
        scene.selWraps = {&w};
        EXPECT_EQ(scene.WriteClipboard(e_ClipboardOp_Cut), c.result);
        EXPECT_EQ(scene.restarted.size(), c.restart ? 1u : 0u);
        EXPECT_EQ(scene.log.size(), 2u) << "one step, clipboard or not";
        // Comes after the log has been checked, so the two entries counted there belong to the cut
        // alone.
        EXPECT_EQ(scene.WriteClipboard(e_ClipboardOp_None), 0);
    }
}

// The UCS toggle shows while a flat NURBS object is selected and nothing is
// in focus or the current choice drags; every other question is false.
TEST(SceneMessages, ShowUcsAuto2dQuestion) {
    GObj obj;
    // The third row has a choice key but no choice in focus, so the key does not matter and the
    // toggle shows. With a choice, the drag tool's key lets it show and the edit tool's hides it.
    // Without a flat object even the drag tool does not help.
    const struct {
        uint64_t key;
        bool sel2d;
        bool choice;
        uint64_t choiceKey;
        bool want;
    } cases[] = {
        {Scene_IsShowUcsAuto2dBut::kCellKey, false, false, 0, false},
        {Scene_IsShowUcsAuto2dBut::kCellKey, true, false, 0, true},
        {Scene_IsShowUcsAuto2dBut::kCellKey, true, false, RectNTool::kCellKey, true},
        {Scene_IsShowUcsAuto2dBut::kCellKey, true, true, DragNTool::kCellKey, true},
        {Scene_IsShowUcsAuto2dBut::kCellKey, true, true, EditNTool::kCellKey, false},
        {Scene_IsShowUcsAuto2dBut::kCellKey, false, true, DragNTool::kCellKey, false},
        {Focus_IsChoicObj::kCellKey, true, false, 0, false},
        {Scene_Copy_msg::kCellKey, true, false, 0, false},
    };
    for (const auto& c : cases) {
        LogScene scene;
        scene.sel2d = c.sel2d;
        scene.choice = c.choice ? &obj : nullptr;
        scene.choiceKey = c.choiceKey;
        EXPECT_EQ(scene.ProcessCheck(c.key), c.want) << c.sel2d << " " << c.choice << " " << c.choiceKey;
    }
}

}  // namespace SceneWrapTest
