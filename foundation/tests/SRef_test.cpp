/*
 * Exercises links that reach an object through a counted block, objects carrying a link to
 * themselves, single owners that copy, and doubly linked chains built from owning links. When an
 * owning link lets go, the object is destroyed and the block stays behind, dead, so the other
 * links read null; the last link frees the block. Count() gives the links beyond the first, so an
 * owner with one weak link reads 1. The chain functions connect or remove elements through a link,
 * and the connecting ones return the link that holds the new element. Tallies of live objects and
 * their order of death check that nothing is destroyed twice or left over.
 */
#include "foundation/SRef.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/offset/curves/OSeg.h"

namespace SRefTest {

namespace {

// Counts live objects and records the order in which they die.
struct Tally {
    int alive = 0;
    // Ids in order of destruction. An object destroyed twice would appear twice, which the live
    // count alone might hide.
    std::vector<int> died;
};

struct Thing {
    Thing(Tally& t, int id) : tally(&t), id(id) { ++tally->alive; }
    // A copy keeps the id and counts as one more live object, so a copy and its source leave the
    // same id in the record.
    Thing(const Thing& src) : tally(src.tally), id(src.id) { ++tally->alive; }
    virtual ~Thing() {
        --tally->alive;
        tally->died.push_back(id);
    }
    Tally* tally;
    int id;
};

struct DerivedThing : Thing {
    using Thing::Thing;
};

// An object with its own link, from which weak links to it are made.
class Linkable {
public:
    explicit Linkable(int v = 0) : value(v) {}
    // The copy makes a fresh link to itself. Copying the source's link would put both objects on
    // one block, and links to the copy would lead to the source.
    Linkable(const Linkable& src) : m_this(kThisLink, this), value(src.value) {}
    virtual ~Linkable() = default;
    virtual const SMaster<Linkable>* ThisSLC() const { return &m_this; }
    virtual SMaster<Linkable>* ThisSL() { return &m_this; }

private:
    // The default initializer serves the constructor that takes a value. The link must be built
    // with the address of this very object, which it refers to but does not own.
    SMaster<Linkable> m_this{kThisLink, this};

public:
    int value;
};

class LinkableChild : public Linkable {
public:
    using Linkable::Linkable;
    int extra = 7;
};

// A class of a family without own links.
struct Unlinkable {
    // Null says the object has no link of its own, so a link made from such an object comes out
    // empty.
    const SMaster<Unlinkable>* ThisSLC() const { return nullptr; }
};

// The link must have a block, since the count is read through it without a check. The result is
// one less than the number of links.
int CountOf(const SSlave<Thing>& l) {
    return l.Ref()->Count();
}

// ---------------------------------------------------------------- blocks

TEST(SRefCounter, PlainResetDeletesThisResetForgets) {
    Tally t;
    auto* plain = new SRefCounter<Thing>(new Thing(t, 1));
    plain->ResetObj();
    EXPECT_EQ(t.alive, 0);
    EXPECT_EQ(plain->Obj(), nullptr);
    plain->ResetObj();  // empty: nothing happens
    delete plain;

    // This object lives on the stack, so the block must only forget it. Deleting it, as a plain
    // block does, would be invalid.
    Thing self(t, 2);
    auto* own = new ThisRefCounter<Thing>(&self);
    EXPECT_TRUE(own->IsThisObj());
    own->ResetObj();
    EXPECT_EQ(t.alive, 1);
    EXPECT_EQ(own->Obj(), nullptr);
    delete own;
    EXPECT_EQ(t.alive, 1);
}

TEST(SRefCounter, AllocObjKeepsPreviousAndDestructorDeletesHeld) {
    Tally t;
    Thing* first = new Thing(t, 1);
    auto* block = new SRefCounter<Thing>(first);
    // The new object replaces the first without deleting it, so both are alive and the caller
    // still has to delete the first through its own pointer.
    block->AllocObj(new Thing(t, 2));
    EXPECT_EQ(t.alive, 2);  // the first object is the caller's to delete
    delete first;
    delete block;  // still holds object 2
    EXPECT_EQ(t.alive, 0);
    EXPECT_EQ(t.died, (std::vector<int>{1, 2}));
}

// The object's destructor looks through a weak link at itself.
struct Watcher {
    explicit Watcher(SSlave<Watcher>* l) : link(l) {}
    ~Watcher() { seen = link->Get(); }
    SSlave<Watcher>* link;
    // The start value is a marker that is never dereferenced. It differs from null, so a null seen
    // afterwards proves that the destructor ran and read the cleared link.
    static inline Watcher* seen = reinterpret_cast<Watcher*>(1);
};

TEST(SRefCounter, ResetClearsPointerBeforeDeleting) {
    SSlave<Watcher> weak;
    SMaster<Watcher> owner;
    owner.MoveObj(new Watcher(&weak));
    // The watcher was built while the weak link was still empty. The link is filled here, before
    // the release whose destructor looks through it.
    weak = owner;
    owner.ReleaseFromRef();
    EXPECT_EQ(Watcher::seen, nullptr);
    EXPECT_EQ(weak.Get(), nullptr);
}

// ------------------------------------------------------------- own links

TEST(SRefOwnLink, WeakLinksReadNullAfterOwnerIsDestroyed) {
    SSlave<Linkable> a, b;
    {
        Linkable obj(5);
        a = obj;
        b = &obj;
        EXPECT_EQ(a.Get(), &obj);
        EXPECT_TRUE(a == b);
        // The object's own link and the two weak ones make three, so the count reads 2.
        EXPECT_EQ(a.Ref()->Count(), 2);
        EXPECT_TRUE(a.Ref()->IsThisObj());
    }
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Get(), nullptr);
    // Empty means having no block. These links still hold the dead block, so they read null
    // without being empty.
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_EQ(a.Ref()->Count(), 1);
    b.ReleaseFromRef();
    EXPECT_EQ(a.Ref()->Count(), 0);
    a.ReleaseFromRef();  // frees the this-block (the leak check watches)
    EXPECT_TRUE(a.IsEmpty());
}

TEST(SRefOwnLink, CopyGetsItsOwnBlock) {
    auto* src = new Linkable(3);
    SSlave<Linkable> toSrc(*src);
    Linkable copy(*src);
    EXPECT_EQ(copy.value, 3);
    // Separate blocks let the source die without affecting links to the copy.
    EXPECT_NE(copy.ThisSLC()->Ref(), src->ThisSLC()->Ref());
    EXPECT_EQ(toSrc.Get(), src);
    delete src;
    EXPECT_EQ(toSrc.Get(), nullptr);
    SSlave<Linkable> toCopy(copy);
    EXPECT_EQ(toCopy.Get(), &copy);
}

TEST(SRefOwnLink, DerivedLinkSharesTheBaseBlock) {
    LinkableChild child(4);
    SSlave<LinkableChild> toChild(child);
    SSlave<Linkable> toBase(child);
    EXPECT_TRUE(toChild == toBase);
    EXPECT_EQ(toChild.Ref(), child.ThisSLC()->Ref());
    EXPECT_EQ(toChild->extra, 7);
    SSlave<const Linkable> readOnly(toChild);
    EXPECT_EQ(readOnly.Get(), static_cast<const Linkable*>(&child));
    // The way back down to the derived type is an explicit cast, and it shares the same block as
    // well.
    SSlave<LinkableChild> back = SlaveCast<LinkableChild>(toBase);
    EXPECT_EQ(back.Get(), &child);
    // The own link and the four made here are five links on one block, so the count reads 4.
    EXPECT_EQ(child.ThisSLC()->Ref()->Count(), 4);
}

TEST(SRefOwnLink, ObjectWithoutOwnLinkGivesEmptyLink) {
    Unlinkable u;
    SSlave<Unlinkable> l(u);
    EXPECT_TRUE(l.IsEmpty());
}

// ------------------------------------------------------------------ links

TEST(SRefLinks, SelfAndSameBlockAssignmentKeepCounts) {
    Tally t;
    SMaster<Thing> owner;
    owner.MoveObj(new Thing(t, 1));
    SSlave<Thing> weak(owner);
    EXPECT_EQ(CountOf(weak), 1);
    // Self-assignment through second names, as aliased code meets it.
    SSlave<Thing>& sameWeak = weak;
    SMaster<Thing>& sameOwner = owner;
    weak = sameWeak;
    weak = owner;
    // An owner that let go before taking the new target would destroy the object it is being
    // assigned, so assigning to itself must leave things alone.
    owner = sameOwner;
    EXPECT_EQ(CountOf(weak), 1);
    EXPECT_EQ(t.alive, 1);
    SSlave<Thing> e1, e2;
    e1 = e2;
    EXPECT_TRUE(e1.IsEmpty());
}

// A linkable object whose death is counted.
class CountedLinkable : public Linkable {
public:
    explicit CountedLinkable(Tally& t) : tally(&t) { ++tally->alive; }
    ~CountedLinkable() override { --tally->alive; }
    Tally* tally;
};

TEST(SRefLinks, AssigningNothingEmptiesAndOwnerDestroysFormerTarget) {
    Tally t;
    SObject<Linkable> none;
    // The four ways of assigning nothing are an empty link, a null object pointer, an empty single
    // owner and a plain null pointer. They must act alike.
    for (int form = 0; form < 4; ++form) {
        SCOPED_TRACE(form);
        SMaster<Linkable> owner;
        owner.MoveObj(new CountedLinkable(t));
        SSlave<Linkable> weak(owner);
        SSlave<Linkable> weak2(owner);
        switch (form) {
            case 0:
                owner = SSlave<Linkable>();
                weak2 = SSlave<Linkable>();
                break;
            case 1:
                owner = static_cast<const Linkable*>(nullptr);
                weak2 = static_cast<const Linkable*>(nullptr);
                break;
            case 2:
                owner = none;
                weak2 = none;
                break;
            default:
                owner = nullptr;
                weak2 = nullptr;
                break;
        }
        EXPECT_TRUE(owner.IsEmpty());
        EXPECT_TRUE(weak2.IsEmpty());
        // Emptying the owner destroys the object even though a weak link remains; that one now
        // holds the dead block alone.
        EXPECT_EQ(t.alive, 0);
        EXPECT_EQ(weak.Get(), nullptr);
        EXPECT_EQ(weak.Ref()->Count(), 0);
    }
}

TEST(SRefLinks, AssigningFromOwnerTakesItsObjectsOwnLink) {
    SObject<Linkable> holder(new LinkableChild(2));
    SSlave<Linkable> l;
    l = holder;
    EXPECT_EQ(l.Get(), holder.Get());
    // The link joins the block the object carries itself, so it reads null once the single owner
    // deletes the object. No second block is made for it.
    EXPECT_EQ(l.Ref(), holder->ThisSLC()->Ref());
    holder.ResetObj();
    EXPECT_EQ(l.Get(), nullptr);
}

TEST(SRefLinks, OwnerWithTwoWeakLinks) {
    Tally t;
    SSlave<Thing> w1, w2;
    {
        SMaster<Thing> owner;
        owner.MoveObj(new Thing(t, 1));
        w1 = owner;
        w2 = w1;
        EXPECT_EQ(CountOf(owner), 2);
    }
    EXPECT_EQ(t.alive, 0);
    EXPECT_EQ(w1.Get(), nullptr);
    EXPECT_EQ(w2.Get(), nullptr);
    EXPECT_EQ(CountOf(w1), 1);
    w1.ReleaseFromRef();
    EXPECT_EQ(CountOf(w2), 0);
    w2.ReleaseFromRef();
    w2.ReleaseFromRef();  // twice is harmless
    EXPECT_TRUE(w2.IsEmpty());
}

TEST(SRefLinks, TwoOwnersDestroyTheObjectOnce) {
    Tally t;
    // The owners are on the heap so that the test decides which goes first.
    auto* a = new SMaster<Thing>;
    auto* b = new SMaster<Thing>;
    a->MoveObj(new Thing(t, 1));
    *b = *a;
    EXPECT_EQ(CountOf(*a), 1);
    delete a;
    EXPECT_EQ(t.alive, 0);
    // The first owner to go destroys the object even though another remains. The second then reads
    // null, and deleting it only frees the block.
    EXPECT_EQ(b->Get(), nullptr);
    delete b;
    EXPECT_EQ(t.died.size(), 1u);
}

TEST(SRefLinks, OwnerAssignmentDestroysOldTarget) {
    Tally t;
    SMaster<Thing> a, b;
    a.MoveObj(new Thing(t, 1));
    b.MoveObj(new Thing(t, 2));
    // The target changes for this owner alone: object 1 is destroyed with its only owner, and both
    // now own object 2.
    a = b;
    EXPECT_EQ(t.died, std::vector<int>{1});
    EXPECT_EQ(a.Get()->id, 2);
}

TEST(SRefLinks, MoveObjReplacesTargetForEveryLink) {
    Tally t;
    SMaster<Thing> owner;
    owner.MoveObj(nullptr);  // a shareable empty block (a cache slot)
    ASSERT_FALSE(owner.IsEmpty());
    // This link is made while the block has no object yet. Because the object is later put into
    // the same block, the link finds it without being assigned again.
    SSlave<Thing> early(owner);
    EXPECT_EQ(early.Get(), nullptr);
    Thing* first = new Thing(t, 1);
    owner.MoveObj(first);
    EXPECT_EQ(early.Get(), first);
    owner.MoveObj(new Thing(t, 2));
    EXPECT_EQ(t.alive, 2);  // replaced, not destroyed
    EXPECT_EQ(early->id, 2);
    delete first;
    owner.ReleaseFromRef();
    EXPECT_EQ(t.alive, 0);
    EXPECT_EQ(early.Get(), nullptr);
}

TEST(SRefLinks, LastWeakHolderOfPlainBlockDestroysObject) {
    Tally t;
    SSlave<Thing> w1;
    // With no owning link, the object lives as long as some weak link holds its block. Letting go
    // of the first of two leaves it alive.
    w1.MoveObj(new Thing(t, 1));
    SSlave<Thing> w2(w1);
    w1.ReleaseFromRef();
    EXPECT_EQ(t.alive, 1);
    w2.ReleaseFromRef();
    EXPECT_EQ(t.alive, 0);
}

TEST(SRefLinks, UpcastAndConstLinks) {
    Tally t;
    SMaster<DerivedThing> owner;
    owner.MoveObj(new DerivedThing(t, 9));
    SSlave<Thing> base(owner);
    SSlave<const Thing> ro(base);
    EXPECT_EQ(ro->id, 9);
    EXPECT_TRUE(ro == owner);
}

// ------------------------------------------------------------ UnifyLegacy

TEST(SRefUnifyLegacy, Table) {
    // Each side is: 0 no block, 1 dead block, 2 live block.
    struct Row {
        int a, b;
        bool result;
        // The value -1 marks the pair with two different live targets, which cannot be united and
        // must be left as it was.
        int winner;  // 0: a's block, 1: b's block, 2: a new block
    };
    // A live block wins over a dead one, a dead one over none, and a tie between dead ones goes to
    // the first side. For {1, 2} the second side is live, so both end up on its block.
    const Row rows[] = {
        {2, 2, false, -1}, {2, 0, true, 0}, {2, 1, true, 0}, {1, 0, true, 0}, {1, 1, true, 0},
        {0, 2, true, 1},   {1, 2, true, 1}, {0, 1, true, 1}, {0, 0, true, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "a=" << r.a << " b=" << r.b);
        Tally t;
        SSlave<Thing> a, b;
        SMaster<Thing> oa, ob;  // keep blocks alive and targets owned
        if (r.a > 0) {
            // Giving an owner a null object makes a block that holds nothing, which stands for the
            // dead state here.
            oa.MoveObj(r.a == 2 ? new Thing(t, 1) : nullptr);
            a = oa;
        }
        if (r.b > 0) {
            ob.MoveObj(r.b == 2 ? new Thing(t, 2) : nullptr);
            b = ob;
        }
        // The blocks are noted before the call, since a side that loses is moved to the other's
        // block.
        SRefCounterBase* ra = a.Ref();
        SRefCounterBase* rb = b.Ref();
        EXPECT_EQ(SSlave<Thing>::UnifyLegacy(a, b), r.result);
        if (r.winner < 0) {
            EXPECT_EQ(a.Ref(), ra);
            EXPECT_EQ(b.Ref(), rb);
            continue;
        }
        EXPECT_TRUE(a == b);
        if (r.winner == 0) {
            EXPECT_EQ(a.Ref(), ra);
        }
        if (r.winner == 1) {
            EXPECT_EQ(a.Ref(), rb);
        }
        if (r.winner == 2) {
            ASSERT_NE(a.Ref(), nullptr);
            // The new block is held by just these two links, so the count reads 1.
            EXPECT_EQ(a.Ref()->Count(), 1);
            EXPECT_EQ(a.Get(), nullptr);
        }
        // Moving a weak link to another block must not destroy what it pointed at, because the
        // owners above still hold it.
        EXPECT_EQ(t.alive, (r.a == 2) + (r.b == 2));
    }
}

TEST(SRefUnifyLegacy, SameLiveTargetIsTrue) {
    Tally t;
    SMaster<Thing> o;
    o.MoveObj(new Thing(t, 1));
    SSlave<Thing> a(o), b(o);
    EXPECT_TRUE(SSlave<Thing>::UnifyLegacy(a, b));
}

// --------------------------------------------------------------- SObject

TEST(SObject, OwnsCopiesAndHandsOut) {
    Tally t;
    {
        SObject<Thing> a(new Thing(t, 1));
        SObject<Thing> b(a);  // copy builds a new object
        EXPECT_NE(a.Get(), b.Get());
        EXPECT_EQ(b->id, 1);
        EXPECT_EQ(t.alive, 2);
        Thing* out = b.ExcludeObj();
        EXPECT_TRUE(b.IsNull());
        EXPECT_EQ(t.alive, 2);
        delete out;
        a.MoveObj(new Thing(t, 2));  // giving another object deletes the first
        // The first 1 is the copy deleted by hand above, the second is the original, deleted when
        // this holder was given another object.
        EXPECT_EQ(t.died, (std::vector<int>{1, 1}));
        a.ResetObj();
        EXPECT_TRUE(a.IsNull());
        a.MoveObj(new Thing(t, 3));
    }
    EXPECT_EQ(t.alive, 0);
}

TEST(SObject, CopyFromEmptyEmptiesTarget) {
    Tally t;
    SObject<Thing> empty;
    SObject<Thing> full(new Thing(t, 1));
    // Copying from an empty holder deletes the object held, so the target ends up as empty as the
    // source.
    full.CopyObj(empty);
    EXPECT_TRUE(full.IsNull());
    EXPECT_EQ(t.alive, 0);
    SObject<Thing>& sameFull = full;
    full = sameFull;  // self-assignment keeps nothing broken
    EXPECT_TRUE(full.IsNull());
}

TEST(SObject, CopyUsesStaticType) {
    Tally t;
    SObject<Thing> a(new DerivedThing(t, 1));
    SObject<Thing> b;
    b.CopyObj(a);
    // The copy is built by the copy constructor of the declared type, so the derived part is not
    // carried over.
    EXPECT_EQ(dynamic_cast<DerivedThing*>(b.GetM()), nullptr);
}

// ---------------------------------------------------------------- chains

struct Node {
    Node(Tally& t, int id) : tally(&t), id(id) { ++tally->alive; }
    ~Node() {
        // The body runs before the links below are destroyed, so an element records its own id
        // before the neighbours it takes along.
        --tally->alive;
        tally->died.push_back(id);
    }
    Tally* tally;
    int id;
    // Both links own their neighbour, so destroying one element sets off the destruction of those
    // it reaches in either direction.
    SMaster<Node> prev;
    SMaster<Node> next;
};

// Ids by next from head until null or back at the start.
std::vector<int> Walk(const SSlave<Node>& head) {
    std::vector<int> ids;
    // The limit of 100 ends the walk if a damaged chain loops without coming back to the start. In
    // a ring the check below stops before the first id is repeated.
    for (Node* n = head.Get(); n != nullptr && ids.size() < 100; n = n->next.Get()) {
        ids.push_back(n->id);
        if (n->next.Get() == head.Get())
            break;
    }
    return ids;
}

std::vector<int> WalkBack(Node* from) {
    std::vector<int> ids;
    for (Node* n = from; n != nullptr && ids.size() < 100; n = n->prev.Get()) {
        ids.push_back(n->id);
        if (n->prev.Get() == from)
            break;
    }
    return ids;
}

TEST(SRefChain, RingOfOneAndTwo) {
    Tally t;
    {
        SMaster<Node> head;
        Node* a = new Node(t, 1);
        // With true the single element becomes a ring, its prev and next both linking to itself.
        // With the head link that makes three links and a count of 2.
        EXPECT_EQ(&PREV_NEXT_ConnectFirst(head, a, true), &head);
        EXPECT_EQ(a->prev.Get(), a);
        EXPECT_EQ(a->next.Get(), a);
        EXPECT_EQ(head.Ref()->Count(), 2);

        Node* b = new Node(t, 2);
        // The link returned is the one inside the first element that now holds the new one, so its
        // address can be compared directly.
        SMaster<Node>& holder = PREV_NEXT_ConnectNext(SSlave<Node>(head), b);
        EXPECT_EQ(&holder, &a->next);
        EXPECT_EQ(a->next.Get(), b);
        EXPECT_EQ(a->prev.Get(), b);
        EXPECT_EQ(b->next.Get(), a);
        EXPECT_EQ(b->prev.Get(), a);
        EXPECT_EQ(head.Ref()->Count(), 2);  // head, b.prev, b.next
        // Element 2 is held by the next and prev of element 1, two links, so the count reads 1.
        EXPECT_EQ(a->next.Ref()->Count(), 1);
    }
    EXPECT_EQ(t.alive, 0);
    EXPECT_EQ(t.died.size(), 2u);
}

TEST(SRefChain, OpenChainInsertsAfterAndBefore) {
    Tally t;
    {
        SMaster<Node> head;
        Node* a = new Node(t, 1);
        PREV_NEXT_ConnectFirst(head, a, false);
        EXPECT_TRUE(a->prev.IsEmpty());
        // Element 3 is appended first so that 2 can then be inserted between two existing
        // elements.
        SSlave<Node> last(PREV_NEXT_ConnectNext(SSlave<Node>(head), new Node(t, 3)));
        PREV_NEXT_ConnectNext(SSlave<Node>(head), new Node(t, 2));  // between 1 and 3
        last = PREV_NEXT_ConnectNext(last, new Node(t, 4));
        EXPECT_EQ(Walk(head), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(WalkBack(last.Get()), (std::vector<int>{4, 3, 2, 1}));

        // Before the middle, then before the first: the new first is the head's
        // to take over.
        Node* n3 = a->next->next.Get();
        // The link passed is element 2's next, which leads to 3 before the call and to 25
        // afterwards. That is why 3 was kept in a plain pointer above.
        PREV_NEXT_ConnectPrev(a->next->next, new Node(t, 25));
        EXPECT_EQ(n3->prev->id, 25);
        SSlave<Node> newFirst(PREV_NEXT_ConnectPrev(SSlave<Node>(head), new Node(t, 0)));
        // The head is an owning link, so an ordinary release would destroy element 1 and the rest
        // of the chain with it. The weak release only gives up the head's hold, after which it can
        // take the new first element.
        PREV_NEXT_WeakRelease(head);
        head = newFirst;
        EXPECT_EQ(Walk(head), (std::vector<int>{0, 1, 2, 25, 3, 4}));
        EXPECT_EQ(WalkBack(last.Get()), (std::vector<int>{4, 3, 25, 2, 1, 0}));
        EXPECT_EQ(t.alive, 6);
    }
    EXPECT_EQ(t.alive, 0);
    EXPECT_EQ(t.died.size(), 6u);  // each element exactly once
}

TEST(SRefChain, AppendAfterLastOfRingGoesBeforeFirst) {
    Tally t;
    SMaster<Node> head;
    PREV_NEXT_ConnectFirst(head, new Node(t, 1), true);
    SSlave<Node> last(head);
    // Inserting after the last element of a ring is inserting before the first, so ids 2 to 4 end
    // up in order and the head's prev leads to 4.
    for (int id = 2; id <= 4; ++id)
        last = PREV_NEXT_ConnectNext(last, new Node(t, id));
    EXPECT_EQ(Walk(head), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(head->prev->id, 4);
    EXPECT_EQ(WalkBack(head.Get()), (std::vector<int>{1, 4, 3, 2}));
    // The weak link goes first without effect on the elements; releasing the owning head then
    // takes the whole ring down.
    last.ReleaseFromRef();
    head.ReleaseFromRef();
    EXPECT_EQ(t.alive, 0);
    EXPECT_EQ(t.died.size(), 4u);
}

TEST(SRefChain, RemoveMiddleOfRingOfThree) {
    Tally t;
    SMaster<Node> head;
    PREV_NEXT_ConnectFirst(head, new Node(t, 1), true);
    SSlave<Node> l2(PREV_NEXT_ConnectNext(SSlave<Node>(head), new Node(t, 2)));
    PREV_NEXT_ConnectNext(l2, new Node(t, 3));
    SSlave<Node> weak(l2);
    // Neighbours 1 and 3 are joined to each other before the walk below, and element 2 is
    // destroyed although weak links to it remain.
    PREV_NEXT_RemoveObj(l2);
    EXPECT_EQ(t.died, std::vector<int>{2});
    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_EQ(Walk(head), (std::vector<int>{1, 3}));
    EXPECT_EQ(head->prev->id, 3);
    EXPECT_EQ(head->next->prev.Get(), head.Get());
    head.ReleaseFromRef();
    EXPECT_EQ(t.alive, 0);
}

TEST(SRefChain, RemoveOnlyElementAndRingOfTwo) {
    Tally t;
    SMaster<Node> head;
    PREV_NEXT_ConnectFirst(head, new Node(t, 1), true);
    PREV_NEXT_RemoveObj(head);
    EXPECT_EQ(head.Get(), nullptr);
    EXPECT_EQ(t.alive, 0);
    EXPECT_EQ(head.Ref()->Count(), 0);  // the dead block, held by the head alone
    head.ReleaseFromRef();

    // Ring of two: the survivor refers to itself; the caller re-points the
    // head to the neighbour it took before the removal.
    PREV_NEXT_ConnectFirst(head, new Node(t, 1), true);
    PREV_NEXT_ConnectNext(SSlave<Node>(head), new Node(t, 2));
    // The neighbour must be taken before the removal, because afterwards the head's element is
    // gone and its next can no longer be followed.
    SSlave<Node> nb(head->next);
    PREV_NEXT_RemoveObj(head);
    ASSERT_EQ(nb->id, 2);
    EXPECT_EQ(nb->next.Get(), nb.Get());
    EXPECT_EQ(nb->prev.Get(), nb.Get());
    // The head reads null but still holds the dead block. It lets go of that and then takes over
    // the survivor, now a ring of one.
    if (head.IsNull()) {
        PREV_NEXT_WeakRelease(head);
        head = nb;
    }
    nb.ReleaseFromRef();
    head.ReleaseFromRef();
    EXPECT_EQ(t.alive, 0);
}

TEST(SRefChain, RemoveFirstOfOpenChainKeepsRestThroughNeighbourLink) {
    Tally t;
    SMaster<Node> head;
    PREV_NEXT_ConnectFirst(head, new Node(t, 1), false);
    SSlave<Node> last(head);
    for (int id = 2; id <= 3; ++id)
        last = PREV_NEXT_ConnectNext(last, new Node(t, id));
    // Without this link the rest of the chain could not be reached once the first element is gone,
    // as the head would hold only a dead block.
    SSlave<Node> nb(head->next);
    PREV_NEXT_RemoveObj(head);
    EXPECT_EQ(t.died, std::vector<int>{1});
    PREV_NEXT_WeakRelease(head);
    head = nb;
    nb.ReleaseFromRef();
    // The new first element must not keep a link to the removed one, or it would not count as the
    // start of an open chain.
    EXPECT_TRUE(head->prev.IsEmpty());
    EXPECT_EQ(Walk(head), (std::vector<int>{2, 3}));
    last.ReleaseFromRef();
    head.ReleaseFromRef();
    EXPECT_EQ(t.alive, 0);
}

// Releasing or reassigning a link that belongs to an element which the
// cascade itself destroys must not touch the link afterwards.
TEST(SRefChain, DestroyingAnyElementTakesTheWholeOpenChain) {
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        Tally t;
        SMaster<Node> head;
        PREV_NEXT_ConnectFirst(head, new Node(t, 1), false);
        SSlave<Node> last(head);
        for (int id = 2; id <= 5; ++id)
            last = PREV_NEXT_ConnectNext(last, new Node(t, id));
        SSlave<Node> watch(head);
        // The reference is to a link stored inside element 3. Letting go of element 4 sets off a
        // cascade that destroys 3 as well, so the reference is dangling afterwards and is not used
        // again.
        SMaster<Node>& link = head->next->next->next;  // element 3's next
        if (form == 0)
            link.ReleaseFromRef();
        if (form == 1)
            link = SSlave<Node>();
        if (form == 2) {
            SMaster<Node> other;
            other.MoveObj(new Node(t, 9));
            link = other;
            // The link went with element 3 and, as an owner, took 9 along.
            EXPECT_EQ(other.Get(), nullptr);
            // Only the local owner still holds the block of element 9, whose object has already
            // gone with the cascade.
            EXPECT_EQ(other.Ref()->Count(), 0);
        }
        EXPECT_EQ(t.alive, 0);
        // The five elements of the chain die in the first two forms. The third adds element 9,
        // which makes six.
        EXPECT_EQ(t.died.size(), form == 2 ? 6u : 5u);
        EXPECT_EQ(watch.Get(), nullptr);
        EXPECT_EQ(last.Get(), nullptr);
    }
}

TEST(SRefChain, OffsetSegmentRing) {
    SMaster<OSeg<double>> head;
    OSeg<double>* a = new OSeg<double>;
    // Segments carry no link of their own, so the links in this ring have to share the blocks made
    // while connecting.
    EXPECT_EQ(a->ThisSLC(), nullptr);
    PREV_NEXT_ConnectFirst(head, a, true);
    SSlave<OSeg<double>> cur(head);
    for (int i = 0; i < 4; ++i)
        cur = PREV_NEXT_ConnectNext(cur, new OSeg<double>);
    int n = 0;
    OSeg<double>* s = head.Get();
    // The body runs before the test because the walk starts at the head, which is also where it
    // ends. One segment plus the four added gives 5, and the prev of the following segment must
    // lead back at every step.
    do {
        ++n;
        EXPECT_EQ(s->next->prev.Get(), s);
        s = s->next.Get();
    } while (s != head.Get());
    EXPECT_EQ(n, 5);
    // Removing the last segment must close the ring again, so that the head's new prev leads on to
    // the head.
    PREV_NEXT_RemoveObj(cur);  // the last one, cur re-pointed nowhere
    EXPECT_EQ(head->prev->next.Get(), head.Get());
    cur.ReleaseFromRef();
    head.ReleaseFromRef();  // the leak check confirms every segment went
}

}  // namespace

}  // namespace SRefTest
