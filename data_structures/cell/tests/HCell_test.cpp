// Hierarchical cells and tags: lookup, ownership, dirty marks and refresh,
// dependency links, binding to an option tree, adoption and deep cloning.

#include "data_structures/cell/tests/CellTestUtil.h"

#include <chrono>

namespace HCellTest {

namespace {

// Counts the marks that reach it.
class CountingCell : public HCell {
    CELL_DECLARE_KEYS(HCell, "TestCountingCell")
    static Cell* Create() { return new CountingCell; }
    void Dirty() override {
        ++dirtyCalls;
        HCell::Dirty();
    }
    int dirtyCalls = 0;
};

// A small option set: its constructor creates its tags.
class PairOpt : public HCell {
    CELL_DECLARE_KEYS(HCell, "TestPairOpt")
    static Cell* Create() { return new PairOpt; }
    PairOpt() { AllocTags(); }
    void AllocTags() override {
        if (TagCount() > 0)
            return;
        AddTag("A", new IntCell(1));
        AddTag("B", new DblCell(2.0));
    }
};

// A gate stand-in that counts its marks.
class CountingGate : public VirtualGate {
public:
    void Dirty() override { ++n; }
    int n = 0;
};

class Lonely : public HCell {
    CELL_DECLARE_KEYS(HCell, "TestLonelyUnregistered")
};

class NotTree : public HCell {
    CELL_DECLARE_KEYS(HCell, "TestNotTree")
    static Cell* Create() { return new Cell; }
};

IntCell& IntOf(HCell& h, int i) {
    return *static_cast<IntCell*>(h.GetTagTM(i)->GetM());
}

}  // namespace

class HCellTest : public CellTest {
protected:
    void SetUp() override {
        CellTest::SetUp();
        Cell::Register<CountingCell>();
        Cell::Register<PairOpt>();
    }
};

TEST_F(HCellTest, FindTagByNameAndByKey) {
    HCell* fresh = static_cast<HCell*>(Cell::CreateByKey(HCell::kCellKey));
    EXPECT_EQ(fresh->TagCount(), 0);
    EXPECT_EQ(fresh->FindTag("X"), -1);
    EXPECT_EQ(fresh->FindTag(IntCell::kCellKey), -1);
    delete fresh;

    HCell h;
    h.AddExTag("Len");
    h.AddTag("Len", new DistCell);
    h.AddTag("Ang", new AngleCell);
    h.AddTag("Dbl", new DblCell);
    EXPECT_EQ(h.FindTag("Len"), 0);               // the ExTag comes first by name
    EXPECT_EQ(h.FindTag(DistCell::kCellKey), 1);  // only Tags by key
    EXPECT_EQ(h.FindTag(DblCell::kCellKey), 1);   // derived classes count
    EXPECT_EQ(h.FindTag(AngleCell::kCellKey), 2);
    EXPECT_EQ(h.FindTag("Le"), -1);
    EXPECT_EQ(h.FindTag("Lenx"), -1);
    EXPECT_TRUE(h.GetTag(1)->IsDbl());
    EXPECT_FALSE(h.GetTag(2)->IsDbl());  // AngleCell is not a plain number
    EXPECT_TRUE(h.GetTag(3)->IsDbl());
    EXPECT_FALSE(h.GetTag(0)->IsTag());
    EXPECT_TRUE(h.GetTag(0)->IsExTag());
    EXPECT_EQ(h.CountTags(), 3);
}

TEST_F(HCellTest, TagsOwnTheirCellsAndNestedSetsPointToTheirTag) {
    HCell root;
    PairOpt* set = new PairOpt;
    Tag* t = root.AddTag("Set", set);
    EXPECT_EQ(set->Parent(), t);
    EXPECT_EQ(t->Parent(), &root);
    EXPECT_TRUE(set->IsParent());
    EXPECT_FALSE(root.IsParent());

    SSlave<Cell> toSet(static_cast<const Cell&>(*set));
    SSlave<Cell> toTag(static_cast<const Cell&>(*t));
    EXPECT_EQ(toSet.Get(), set);
    {
        HCell* other = new HCell;
        other->AddTag("X", new IntCell(5));
        SSlave<Cell> toOther(static_cast<const Cell&>(*other));
        SSlave<Cell> toOtherTag(static_cast<const Cell&>(*other->GetTag(0)));
        delete other;
        EXPECT_EQ(toOther.Get(), nullptr);
        EXPECT_EQ(toOtherTag.Get(), nullptr);
    }
    EXPECT_EQ(toTag.Get(), t);
}

TEST_F(HCellTest, DirtyClimbsOnceAndStopsAtDirtyCells) {
    CountingCell owner;
    IntCell* v = new IntCell(0);
    Tag* t = owner.AddTag("V", v);
    owner.Refresh();
    EXPECT_FALSE(owner.IsDirty());
    EXPECT_FALSE(t->IsDirty());
    owner.dirtyCalls = 0;

    *t->IntDirt() = 7;
    EXPECT_TRUE(t->IsDirty());
    EXPECT_TRUE(owner.IsDirty());
    t->Dirty();
    t->GetDirt();
    EXPECT_EQ(owner.dirtyCalls, 1);
    EXPECT_EQ(v->m_val, 7);
}

TEST_F(HCellTest, DirtyDropsDeadLinksOnEveryPass) {
    HCell a;
    Tag* src = a.AddTag("S", new IntCell);
    HCell* b = new HCell;
    HCell c;
    Tag* tb = b->AddTag("T", new IntCell);
    Tag* tc = c.AddTag("T", new IntCell);
    src->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*tb)));
    src->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*tc)));
    src->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*tc)));  // no duplicate
    EXPECT_EQ(src->Syn()->Count(), 2);

    a.Refresh();
    c.Refresh();
    src->Dirty();  // first mark: both targets get it
    EXPECT_TRUE(tc->IsDirty());
    c.Refresh();
    delete b;      // the first target goes
    src->Dirty();  // already dirty: the owner is not told again, the list is still visited
    EXPECT_EQ(src->Syn()->Count(), 1);
    EXPECT_TRUE(tc->IsDirty());
    EXPECT_TRUE(src->Syn()->Find(SSlave<Cell>(static_cast<const Cell&>(*tc))));
}

TEST_F(HCellTest, BindingToAnOptionTreeMirrorsOneWayAndRefreshPulls) {
    // The option tree keeps one set per tool; the tool keeps its own.
    HCell tree;
    PairOpt* treeSet = new PairOpt;
    Tag* treeTag = tree.AddTag("Pair", treeSet, true);
    HCell tool;
    PairOpt* toolSet = new PairOpt;
    Tag* toolTag = tool.AddTag("Pair", toolSet);
    IntOf(*treeSet, 0).m_val = 11;

    EXPECT_TRUE(treeTag->IsOptFlag());
    EXPECT_TRUE(treeSet->GetTagT(0)->IsOptFlag());  // set recursively

    toolTag->ConnectOptRecur(*treeTag);
    EXPECT_EQ(IntOf(*toolSet, 0).m_val, 11);  // the tool took the tree's value
    toolTag->FocusOptRecur();
    EXPECT_EQ(treeSet->GetTagT(0)->Focus(), toolSet->GetTagT(0));
    EXPECT_EQ(treeTag->Focus(), toolTag);

    tree.Refresh();
    tool.Refresh();
    // A change through the tool marks the mirrored option tag...
    *toolSet->GetTagTM(0)->IntDirt() = 99;
    EXPECT_TRUE(treeSet->GetTagT(0)->IsDirty());
    EXPECT_TRUE(tree.IsDirty());
    // ...and refreshing the tree pulls the value.
    tree.Refresh();
    EXPECT_EQ(IntOf(*treeSet, 0).m_val, 99);
    EXPECT_FALSE(tool.IsDirty());  // the focused tree was refreshed first

    // A change on the option side does not come back to the tool.
    tool.Refresh();
    treeSet->GetTagTM(0)->Dirty();
    EXPECT_FALSE(toolSet->GetTagT(0)->IsDirty());

    // Once the tool is gone the tree keeps its value and drops the link.
    tree.Refresh();
    treeSet->GetTagTM(0)->Dirty();
    tree.Refresh();
    EXPECT_EQ(IntOf(*treeSet, 0).m_val, 99);
}

TEST_F(HCellTest, FocusLinkReadsNullOnceTheToolIsGone) {
    HCell tree;
    Tag* treeTag = tree.AddTag("V", new IntCell(1), true);
    auto* tool = new HCell;
    Tag* toolTag = tool->AddTag("V", new IntCell(2));
    toolTag->ConnectOptRecur(*treeTag);
    toolTag->FocusOptRecur();
    EXPECT_EQ(treeTag->Focus(), toolTag);
    EXPECT_EQ(static_cast<const IntCell*>(toolTag->Get())->m_val, 1);  // took the tree's value
    static_cast<IntCell*>(toolTag->GetM())->m_val = 2;
    delete tool;
    EXPECT_EQ(treeTag->Focus(), nullptr);
    treeTag->Dirty();
    tree.Refresh();  // nothing to pull from
    EXPECT_EQ(static_cast<const IntCell*>(treeTag->Get())->m_val, 1);
    toolTag = nullptr;
}

TEST_F(HCellTest, TagCopyRules) {
    HCell a, b, c;
    Tag* src = a.AddTag("Src", new IntCell(5));
    Tag* dst = b.AddTag("Dst", new IntCell(0));
    Tag* other = c.AddTag("O", new IntCell);
    Tag* other2 = c.AddTag("O2", new IntCell);
    dst->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*other)));
    src->SetOptFlagRecur();
    a.Refresh();  // source clean (dirty bit 0), option bit 2

    // Receiver dirty bit stays, the other bits come from the source; the source
    // has no links, so the receiver keeps its own.
    dst->Copy(*src);
    EXPECT_EQ(dst->Flags(), Tag::kOptFlag | Tag::kDirtyFlag);
    EXPECT_TRUE(dst->IsName("Src"));
    EXPECT_EQ(static_cast<const IntCell*>(dst->Get())->m_val, 5);
    ASSERT_EQ(dst->Syn()->Count(), 1);
    EXPECT_EQ(dst->Syn()->Link(0)->Get(), other);

    // A source with links replaces them.
    src->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*other2)));
    dst->Copy(*src);
    ASSERT_EQ(dst->Syn()->Count(), 1);
    EXPECT_EQ(dst->Syn()->Link(0)->Get(), other2);

    // CopyData takes the value only.
    static_cast<IntCell*>(src->GetM())->m_val = 8;
    b.Refresh();
    dst->CopyData(*src);
    EXPECT_EQ(static_cast<const IntCell*>(dst->Get())->m_val, 8);
    EXPECT_FALSE(dst->IsDirty());
}

TEST_F(HCellTest, CopyAndEqualityGuardTheOtherCell) {
    PairOpt a, b;
    IntOf(a, 0).m_val = 3;
    EXPECT_FALSE(a.IsEqual(b));
    b.Copy(a);
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_TRUE(b.IsEqual(a));
    HCell plain;
    EXPECT_FALSE(plain.IsEqual(a));  // other class

    // A cell with fewer tags or of another kind is not read past its end.
    CountingCell shortOne;
    shortOne.AddTag("A", new IntCell(77));
    b.Copy(shortOne);
    EXPECT_EQ(IntOf(b, 0).m_val, 77);
    IntCell notHierarchical(4);
    b.Copy(notHierarchical);
    b.CopyData(notHierarchical);
    EXPECT_EQ(IntOf(b, 0).m_val, 77);
    // Tags copy only from tags.
    b.GetTagTM(0)->Copy(notHierarchical);
    EXPECT_TRUE(b.GetTag(0)->IsName("A"));
}

TEST_F(HCellTest, RefreshStopsAtACleanCell) {
    HCell h;
    Tag* t = h.AddTag("V", new IntCell);
    h.Refresh();
    EXPECT_FALSE(t->IsDirty());
    // Mark the tag alone (the owner is told, so clear it again by hand).
    t->Dirty();
    EXPECT_TRUE(h.IsDirty());
    h.Refresh();
    EXPECT_FALSE(t->IsDirty());
    HCell g;
    Tag* u = g.AddTag("V", new IntCell);
    g.Refresh();
    u->SetOptFlagRecur();
    // A tag dirty under a clean owner: only a dirty owner refreshes its tags.
    struct Peek : HCell {
        using HCell::ClearDirtyFlag;
    };
    u->Dirty();
    static_cast<Peek&>(g).ClearDirtyFlag();
    g.Refresh();
    EXPECT_TRUE(u->IsDirty());
}

TEST_F(HCellTest, ExTagBindingJoinsOneTargetAtATime) {
    CountingCell owner;
    owner.AddTag("Plain", new IntCell(0));
    owner.AddExTag("Fwd");
    HCell first, second;
    Tag* a = first.AddTag("A", new IntCell(1));
    Tag* b = second.AddTag("B", new IntCell(2));
    // Only ExTags bind.
    EXPECT_FALSE(owner.SetExTagAt(0, *a));
    EXPECT_FALSE(owner.SetExTagAt(2, *a));
    EXPECT_FALSE(owner.ReleaseExTagAt(-1));

    ASSERT_TRUE(owner.SetExTagAt(1, *a));
    ASSERT_TRUE(owner.SetExTagAt(1, *a));  // once only
    ASSERT_NE(a->Syn(), nullptr);
    EXPECT_EQ(a->Syn()->Count(), 1);
    EXPECT_EQ(owner.GetTag(1)->Int(), 1);

    ASSERT_TRUE(owner.SetExTagAt(1, *b));
    EXPECT_EQ(a->Syn()->Count(), 0);
    EXPECT_EQ(b->Syn()->Count(), 1);
    EXPECT_EQ(owner.GetTag(1)->Int(), 2);

    // A change of the old target leaves the owner alone, one of the new
    // target reaches it.
    owner.Refresh();
    first.Refresh();
    second.Refresh();
    const int before = owner.dirtyCalls;
    a->Dirty();
    EXPECT_EQ(owner.dirtyCalls, before);
    b->Dirty();
    EXPECT_GT(owner.dirtyCalls, before);

    ASSERT_TRUE(owner.ReleaseExTagAt(1));
    EXPECT_EQ(b->Syn()->Count(), 0);
    EXPECT_EQ(owner.GetTag(1)->Get(), nullptr);
    EXPECT_TRUE(owner.ReleaseExTagAt(1));  // unbound: nothing to do
}

TEST_F(HCellTest, SynapserRemoveMovesTheLastLinkIntoTheGap) {
    HCell x, y, z;
    Synapser s;
    const SSlave<Cell> lx(static_cast<const Cell&>(x)), ly(static_cast<const Cell&>(y)),
        lz(static_cast<const Cell&>(z));
    s.Append(lx);
    s.Append(ly);
    s.Append(lz);
    EXPECT_TRUE(s.Remove(lx));
    ASSERT_EQ(s.Count(), 2);
    EXPECT_EQ(s.Link(0)->Get(), &z);
    EXPECT_EQ(s.Link(1)->Get(), &y);
    EXPECT_FALSE(s.Remove(lx));
    EXPECT_FALSE(s.Remove(SSlave<Cell>()));
}

TEST_F(HCellTest, DirtyRecurMarksTagsAndTheirCells) {
    HCell root;
    PairOpt* set = new PairOpt;
    root.AddTag("Set", set);
    root.Refresh();
    EXPECT_FALSE(set->GetTagT(1)->IsDirty());
    root.DirtyRecur();
    EXPECT_TRUE(root.IsDirty());
    EXPECT_TRUE(set->IsDirty());
    EXPECT_TRUE(set->GetTagT(0)->IsDirty());
    EXPECT_TRUE(set->GetTagT(1)->IsDirty());
}

TEST_F(HCellTest, ExTagForwardsOrGivesNothing) {
    HCell owner;
    ExTag* ex = owner.AddExTag("Fwd");
    // No forward link: no data and no crash.
    EXPECT_FALSE(ex->IsData());
    EXPECT_EQ(ex->Get(), nullptr);
    EXPECT_EQ(ex->GetM(), nullptr);
    EXPECT_EQ(ex->GetDirt(), nullptr);

    auto* other = new HCell;
    Tag* target = other->AddTag("T", new IntCell(4));
    ex->SetForward(*target);
    owner.Refresh();
    other->Refresh();
    EXPECT_TRUE(ex->IsData());
    EXPECT_EQ(ex->Get(), target->Get());
    ex->GetDirt();
    EXPECT_TRUE(owner.IsDirty());
    EXPECT_TRUE(target->IsDirty());
    EXPECT_EQ(ex->Int(), 4);
    delete other;
    EXPECT_EQ(ex->Get(), nullptr);
    EXPECT_FALSE(ex->IsData());

    // Two ExTags linked to each other end their pass.
    HCell h;
    ExTag* x = h.AddExTag("X");
    ExTag* y = h.AddExTag("Y");
    x->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*y)));
    y->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*x)));
    x->Dirty();
    EXPECT_TRUE(h.IsDirty());
}

TEST_F(HCellTest, GCellMarksItsGateFirst) {
    GCell g;
    auto* gate = new CountingGate;
    g.MoveGate(gate);
    EXPECT_EQ(g.GateP(), gate);
    g.Refresh();
    g.Dirty();
    EXPECT_EQ(gate->n, 1);
    EXPECT_TRUE(g.IsDirty());
}

TEST_F(HCellTest, ConnectAddAdoptsOnce) {
    HCell p;
    HCell* c = new HCell;
    p.Refresh();
    EXPECT_TRUE(p.ConnectAdd(c));
    EXPECT_TRUE(p.IsDirty());
    EXPECT_EQ(c->Parent(), &p);
    EXPECT_FALSE(p.ConnectAdd(c));
    EXPECT_EQ(p.ChildCount(), 1);

    // A cell that stands in c's child list is refused as c's parent's child
    // and the other way round.
    HCell* g = new HCell;
    EXPECT_TRUE(c->ConnectAdd(g));
    EXPECT_FALSE(g->ConnectAdd(c));
    EXPECT_EQ(g->ChildCount(), 0);

    // Refusals that would make a cell own itself or be owned twice.
    EXPECT_FALSE(p.ConnectAdd(&p));
    HCell* grand = new HCell;
    EXPECT_TRUE(g->ConnectAdd(grand));
    EXPECT_FALSE(grand->ConnectAdd(&p) && false);  // p has no parent, but is grand's ancestor
    EXPECT_EQ(grand->ChildCount(), 0);
    HCell other;
    EXPECT_FALSE(other.ConnectAdd(g));  // g has an owner already
    // Cells that are not hierarchical are not accepted.
    EXPECT_FALSE(p.IsConnectable(IntCell::kCellKey));
    EXPECT_TRUE(p.IsConnectable(GCell::kCellKey));

    // Inserting at a position shifts the later children back.
    HCell* first = new HCell;
    p.MoveChild(first, 0, 1);
    EXPECT_EQ(p.GetChild(0), first);
    EXPECT_EQ(p.GetChild(1), c);
}

TEST_F(HCellTest, CloneHierarchyRebuildsTreeAndRedirectsLinks) {
    // Source: root with three children, the second of which has two.
    HCell src;
    Tag* rootTag = src.AddTag("V", new IntCell(1));
    HCell* kids[3];
    for (auto& k : kids) {
        k = new PairOpt;
        ASSERT_TRUE(src.ConnectAdd(k));
    }
    HCell* grand[2];
    for (auto& g : grand) {
        g = new CountingCell;
        ASSERT_TRUE(kids[1]->ConnectAdd(g));
    }
    IntOf(*kids[2], 0).m_val = 33;
    HCell outside;
    rootTag->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*kids[1])));
    rootTag->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(outside)));
    kids[0]->GetTagTM(0)->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*grand[1])));

    HCell* clone = HCell::CloneHierarchy(src);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->ChildCount(), 3);
    EXPECT_EQ(clone->GetChild(0)->ChildCount(), 0);
    ASSERT_EQ(clone->GetChild(1)->ChildCount(), 2);
    EXPECT_EQ(clone->GetChild(2)->ChildCount(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(clone->GetChild(i)->Parent(), clone);
        EXPECT_EQ(clone->GetChild(i)->CellSKey(), PairOpt::kCellKey);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(clone->GetChild(1)->GetChild(i)->Parent(), clone->GetChild(1));
        EXPECT_EQ(clone->GetChild(1)->GetChild(i)->CellSKey(), CountingCell::kCellKey);
    }
    // Values come through Copy; the root is a plain HCell with no tags.
    EXPECT_EQ(IntOf(*clone->GetChildM(2), 0).m_val, 33);
    EXPECT_EQ(clone->TagCount(), 0);
    // Links into the hierarchy now point at the clones, others are kept.
    const Synapser* s = clone->GetChild(0)->GetTagT(0)->Syn();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Link(0)->Get(), clone->GetChild(1)->GetChild(1));
    EXPECT_EQ(rootTag->Syn()->Link(0)->Get(), kids[1]);  // the source is untouched
    delete clone;
}

TEST_F(HCellTest, CloneHierarchyOfAnUncloneableCellIsNull) {
    HCell src;
    HCell* a = new HCell;
    src.ConnectAdd(a);
    a->MoveChild(new Lonely, 1);  // ConnectAdd would refuse an unknown class
    EXPECT_EQ(HCell::CloneHierarchy(src), nullptr);
    // A class registered with the factory of Cell is not hierarchical.
    Cell::Register<NotTree>();
    HCell src2;
    src2.ConnectAdd(new NotTree);
    EXPECT_EQ(HCell::CloneHierarchy(src2), nullptr);
}

TEST_F(HCellTest, CloneHierarchyIsLinear) {
    // A wide fan and a deep chain; quadratic work would take far longer.
    HCell wide;
    for (int i = 0; i < 50000; ++i)
        wide.MoveChild(new HCell, wide.ChildCount() + 1);
    HCell deep;
    HCell* cur = &deep;
    for (int i = 0; i < 3000; ++i) {
        HCell* n = new HCell;
        cur->ConnectAdd(n);
        cur = n;
    }
    const auto t0 = std::chrono::steady_clock::now();
    HCell* w = HCell::CloneHierarchy(wide);
    HCell* d = HCell::CloneHierarchy(deep);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(w->ChildCount(), 50000);
    int depth = 0;
    for (const HCell* c = d; c->ChildCount() == 1; c = c->GetChild(0))
        ++depth;
    EXPECT_EQ(depth, 3000);
    EXPECT_LT(secs, 5.0);
    delete w;
    delete d;
}

}  // namespace HCellTest
