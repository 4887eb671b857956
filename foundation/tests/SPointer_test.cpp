/*
 * Exercises groups of pointers sharing one object, containers whose slots are members of such
 * groups, and scratch buffers kept per thread. The members of a group meet in one holder, which
 * lists free-standing pointers and container slots separately; whoever leaves last deletes the
 * object. A group starts with MoveObj on one member and grows with JoinGroup on others. A slot is
 * first put into the container's array and then joins with its container and index. A counter of
 * live items shows when an object is really deleted.
 */
#include "foundation/SPointer.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace SPointerTest {

namespace {

struct Item {
    // Inside the constructor the name means the parameter, so the address taken and the count
    // raised are those of the test's counter. In the destructor the same name is the member
    // pointer. The counter must outlive the items, so tests declare it first.
    explicit Item(int& alive, int id = 0) : alive(&alive), id(id) { ++alive; }
    virtual ~Item() { --*alive; }
    int* alive;
    int id;
};

// A group of n free-standing members built around one object.
struct Group {
    // The vector starts with n null pointers that the loop fills. At least one member is needed,
    // since the first takes the object and the others join through it.
    explicit Group(int n, Item* obj) : ptrs(n) {
        for (auto& p : ptrs)
            p = new SPointer<Item>;
        ptrs[0]->MoveObj(obj);
        for (int i = 1; i < n; ++i)
            ptrs[i]->JoinGroup(*ptrs[0]);
    }
    // Members leave one by one, and the last deletes the object unless a container slot is still
    // in the group.
    ~Group() {
        for (auto* p : ptrs)
            delete p;
    }
    std::vector<SPointer<Item>*> ptrs;
};

TEST(SPointer, SoleMemberReleasesAndDeletes) {
    int alive = 0;
    SPointer<Item> p;
    EXPECT_FALSE(p.ReleaseObj());  // empty
    EXPECT_EQ(p.ExcludeObj(), nullptr);
    p.MoveObj(new Item(alive));
    EXPECT_EQ(p.Holder()->Size(), 1);
    EXPECT_TRUE(p.IsListItem());
    // True tells that the object was deleted, here because this was the only member. An empty
    // pointer, or one with others left in its group, gives false.
    EXPECT_TRUE(p.ReleaseObj());
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(p.IsNull());
    EXPECT_EQ(p.Holder(), nullptr);

    {
        SPointer<Item> scoped;
        scoped.MoveObj(new Item(alive));
    }
    EXPECT_EQ(alive, 0);  // the destructor released the last member
}

TEST(SPointer, ExcludeHandsOutOnlyFromTheLastMember) {
    int alive = 0;
    Item* obj = new Item(alive);
    Group g(3, obj);
    EXPECT_EQ(g.ptrs[1]->ExcludeObj(), nullptr);  // others still hold it
    EXPECT_TRUE(g.ptrs[1]->IsNull());
    EXPECT_EQ(g.ptrs[0]->Get(), obj);
    EXPECT_FALSE(g.ptrs[2]->ReleaseObj());
    EXPECT_EQ(alive, 1);
    // The other two have left, so this member is the last and the object comes out undeleted. The
    // caller must delete it.
    Item* out = g.ptrs[0]->ExcludeObj();
    EXPECT_EQ(out, obj);
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(g.ptrs[0]->IsNull());
    delete out;
}

TEST(SRefHolder, ReleaseMovesLastMemberAndCountsBothLists) {
    int alive = 0;
    Group g(4, new Item(alive));
    SRefHolder<Item>* h = g.ptrs[0]->Holder();
    SContainer<Item> c;
    auto* slot = new SPointer<Item>;
    // The slot goes into the array before it joins, so that index 0 of the container already names
    // it.
    AddItemToArray(c.data, c.count, c.capacity, slot, 1u);
    slot->JoinGroup(*g.ptrs[0], &c, 0);
    // Four free-standing members and one container slot make five. Releasing one below leaves 3 +
    // 1 = 4.
    EXPECT_EQ(h->Size(), 5);

    EXPECT_EQ(h->Release(g.ptrs[1]), 4);
    ASSERT_EQ(h->members.count, 3);
    EXPECT_EQ(h->members.data[0], g.ptrs[0]);
    EXPECT_EQ(h->members.data[1], g.ptrs[3]);  // the last moved into the gap
    EXPECT_EQ(h->members.data[2], g.ptrs[2]);
    EXPECT_EQ(h->refs.count, 1);
    // ptrs[1] was only taken off the list and still names the group.
    AddItemToArray(h->members.data, h->members.count, h->members.capacity, g.ptrs[1], 4u);
}

TEST(SContainer, DeletingSlotsLeavesGroupsAndRewritesIndices) {
    // Removing slot 1 of 0, 1, 2, 3 either moves the last into the gap, giving 0, 3, 2, or shifts
    // the rest down, giving 0, 2, 3.
    for (bool swapLast : {true, false}) {
        SCOPED_TRACE(swapLast);
        int alive = 0;
        {
            SContainer<Item> c;
            for (int i = 0; i < 4; ++i)
                c.AddObj(new Item(alive, i), 4);
            EXPECT_EQ(c.capacity, 4);
            c.Delete(1, swapLast);
            EXPECT_EQ(alive, 3);
            ASSERT_EQ(c.count, 3);
            const std::vector<int> order = swapLast ? std::vector<int>{0, 3, 2} : std::vector<int>{0, 2, 3};
            for (int i = 0; i < 3; ++i) {
                SPointer<Item>* p = c.data[i];
                EXPECT_EQ(p->Get()->id, order[i]);
                ASSERT_EQ(p->Holder()->refs.count, 1);
                // A slot that moved must have its index rewritten in its holder, or the holder
                // would lead to the wrong slot. With the swap, item 3 goes from index 3 to 1.
                EXPECT_EQ(p->Holder()->refs.items[0]->index, i);
                EXPECT_EQ(p->Holder()->refs.items[0]->Slot(), p);
            }
            c.Delete(2, swapLast);  // the last slot
            EXPECT_EQ(c.count, 2);
            EXPECT_EQ(alive, 2);
        }
        EXPECT_EQ(alive, 0);
    }
}

TEST(SContainer, ResetDeletesMembersAndRawFormsAreRefused) {
    int alive = 0;
    SContainer<Item> c;
    for (int i = 0; i < 3; ++i)
        c.AddObj(new Item(alive, i), 1);
    EXPECT_EQ(c.capacity, 3);
    MemBlock stream;
    MemBlockW w(stream);
    // The array's elements are pointers, so writing it out as raw bytes is refused, and so is
    // reading below, even though the stream does hold a count and a pointer.
    EXPECT_FALSE(c.Export(w));
    int32_t n = 1;
    w.WriteNextRaw(&n, sizeof(n));
    SPointer<Item>* bogus = nullptr;
    w.WriteNextRaw(&bogus, sizeof(bogus));
    MemBlockR r(stream);
    EXPECT_FALSE(c.Import(r, 0));
    EXPECT_EQ(c.count, 3);
    SContainer<Item> other;
    // The cast picks the base array's assignment, which would otherwise get around the container's
    // own rules. Sharing slots would have two containers delete the same pointers.
    static_cast<DynamicArray<SPointer<Item>*>&>(other) = c;  // nothing shared
    EXPECT_EQ(other.count, 0);
    // The slots and their objects go, but the allocated room for 3 stays for reuse.
    c.Reset();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.capacity, 3);
}

TEST(SPointer, ReplaceReachesEveryMemberAndSlot) {
    int alive = 0;
    Group g(2, new Item(alive, 1));
    SContainer<Item> c;
    c.AddObj(nullptr, 2);  // slot 0 of another group
    auto* slot = new SPointer<Item>;
    AddItemToArray(c.data, c.count, c.capacity, slot, 2u);
    slot->JoinGroup(*g.ptrs[0], &c, 1);
    Item* fresh = new Item(alive, 2);
    // Called on the second member, the replacement must still reach the first member and the
    // container slot, since the old object is deleted and would leave them dangling.
    g.ptrs[1]->ReplaceObj(fresh);
    EXPECT_EQ(alive, 1);  // the old object went once
    EXPECT_EQ(g.ptrs[0]->Get(), fresh);
    EXPECT_EQ(g.ptrs[1]->Get(), fresh);
    EXPECT_EQ(slot->Get(), fresh);
    EXPECT_EQ(c.data[0]->Get(), nullptr);
    g.ptrs[0]->ReplaceObj(fresh);  // the current object is kept
    EXPECT_EQ(alive, 1);
    g.ptrs[0]->ReleaseObj();
    g.ptrs[1]->ReleaseObj();
    // Both free-standing members have let go, so this slot is the last in the group and deleting
    // it deletes the object.
    c.Delete(1, true);
    EXPECT_EQ(alive, 0);
}

TEST(SPointer, ReleaseAllFromAContainerSlot) {
    for (bool swapLast : {true, false}) {
        SCOPED_TRACE(swapLast);
        int alive = 0;
        Item* obj = new Item(alive);
        SContainer<Item> a, b;
        SPointer<Item>* keep = nullptr;
        // a: slots 0 and 2 in the group, 1 in a group of its own; b: slot 0.
        for (int i = 0; i < 3; ++i) {
            auto* p = new SPointer<Item>;
            AddItemToArray(a.data, a.count, a.capacity, p, 4u);
            if (i == 0) {
                p->MoveObj(obj, &a, 0);
                keep = p;
            } else if (i == 1) {
                p->MoveObj(new Item(alive), &a, 1);
            } else {
                p->JoinGroup(*keep, &a, 2);
            }
        }
        auto* pb = new SPointer<Item>;
        AddItemToArray(b.data, b.count, b.capacity, pb, 1u);
        pb->JoinGroup(*keep, &b, 0);
        // This group starts with an object of its own. As its two members join the other group,
        // the second to leave deletes it, which brings the live count back to 2.
        Group free(2, new Item(alive));
        for (auto* f : free.ptrs)
            f->JoinGroup(*keep);
        // Slots 0 and 2 of the first container, one slot of the second and two free-standing
        // members make five.
        EXPECT_EQ(keep->Holder()->Size(), 5);
        EXPECT_EQ(alive, 2);  // obj and the lone slot's; joining dropped the other

        keep->ReleaseObjAll(swapLast);
        EXPECT_EQ(keep->Holder()->Size(), 1);
        EXPECT_EQ(keep->Get(), obj);
        EXPECT_EQ(a.count, 2);
        EXPECT_EQ(b.count, 0);
        // Container slots of the group are deleted, while free-standing members are only emptied,
        // as they belong to the test and are deleted by it.
        EXPECT_TRUE(free.ptrs[0]->IsNull());
        EXPECT_EQ(a.data[1]->Holder()->refs.items[0]->index, 1);
        EXPECT_EQ(alive, 2);
    }
}

// A free-standing member keeps reaching its holder while it releases the
// members listed before and after it.
TEST(SPointer, ReleaseAllFromAFreeStandingMember) {
    int alive = 0;
    Item* obj = new Item(alive);
    Group g(4, obj);
    SContainer<Item> c;
    auto* slot = new SPointer<Item>;
    AddItemToArray(c.data, c.count, c.capacity, slot, 1u);
    slot->JoinGroup(*g.ptrs[0], &c, 0);
    // The third of four is chosen so that members stand on both sides of it in the list while that
    // list is being shortened.
    SPointer<Item>* me = g.ptrs[2];
    me->ReleaseObjAll(true);
    EXPECT_EQ(me->Holder()->Size(), 1);
    EXPECT_EQ(me->Holder()->members.data[0], me);
    EXPECT_EQ(c.count, 0);
    for (int i : {0, 1, 3})
        EXPECT_TRUE(g.ptrs[i]->IsNull());
    EXPECT_EQ(me->Get(), obj);
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(me->ReleaseObj());
    EXPECT_EQ(alive, 0);
    SPointer<Item> empty;
    empty.ReleaseObjAll(false);  // nothing to do
}

// ------------------------------------------------------ scratch buffers

struct Kernel {
    // The two functions use the same buffer type yet lead to separate buffers, so one kernel can
    // use both at once.
    SMBUFF_SCOPE_SL(IntBuff_GetScopeSL, DynamicArray<int>)
    SMBUFF_SCOPE_SL(Int2Buff_GetScopeSL, DynamicArray<int>)
};

TEST(SMBuff, SameThreadReachesSameBufferWithItsContents) {
    SMBuff<DynamicArray<int>>* first = nullptr;
    {
        auto sl = Kernel::IntBuff_GetScopeSL();
        first = sl.Get();
        ASSERT_NE(first, nullptr);
        sl->buff.Reset();
        for (int i = 0; i < 10; ++i)
            sl->buff.Add(i, 16);
        EXPECT_EQ(sl.Ref()->Count(), 1);  // own link plus this one
        auto again = Kernel::IntBuff_GetScopeSL();
        EXPECT_EQ(sl.Ref()->Count(), 2);
    }
    // The earlier links are gone, but the thread keeps the buffer itself, with its 10 values and
    // the room for 16. Code that needs it empty must reset it first.
    auto sl = Kernel::IntBuff_GetScopeSL();
    EXPECT_EQ(sl.Get(), first);
    EXPECT_EQ(sl->Buff().count, 10);
    EXPECT_EQ(sl->Buff().capacity, 16);
    EXPECT_EQ(sl.Ref()->Count(), 1);  // earlier holds were let go
    EXPECT_NE(Kernel::Int2Buff_GetScopeSL().Get(), first);
}

TEST(SMBuff, ThreadsGetDistinctBuffersAndDeadOnesReadNull) {
    auto main = Kernel::IntBuff_GetScopeSL();
    main->buff.Reset();
    main->buff.Add(-1, 1);
    constexpr int kThreads = 4;
    // The vectors get their full size up front, so a worker writes only to its own element and
    // nothing is reallocated.
    std::vector<SSlave<SMBuff<DynamicArray<int>>>> kept(kThreads);
    std::vector<const void*> seen(kThreads);
    std::vector<int> counts(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            auto sl = Kernel::IntBuff_GetScopeSL();
            seen[t] = sl.Get();
            counts[t] = sl->buff.count;  // a fresh buffer in a new thread
            for (int i = 0; i <= t; ++i)
                sl->buff.Add(t, 4);
            kept[t] = sl;  // outlives the thread (the list is this thread's now)
        });
        workers.back().join();  // one at a time: blocks are not shared
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(counts[t], 0);
        // The comparison is only with the main thread's buffer, which is alive throughout. Buffers
        // of workers that ran one after another may get the same address.
        EXPECT_NE(seen[t], static_cast<const void*>(main.Get()));
        EXPECT_EQ(kept[t].Get(), nullptr);  // its thread ended
        EXPECT_EQ(kept[t].Ref()->Count(), 0);
    }
    EXPECT_EQ(main->buff.count, 1);
}

TEST(SMBuff, ConcurrentWorkersNeverShare) {
    constexpr int kThreads = 4;
    std::vector<const void*> seen(kThreads);
    std::vector<int> sums(kThreads);
    std::latch together(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            // The temporary link goes at the end of this statement, but the address stays valid
            // for the later comparison because the thread holds the buffer.
            seen[t] = Kernel::IntBuff_GetScopeSL().Get();
            together.arrive_and_wait();  // every worker's buffer exists at once
            for (int round = 0; round < 200; ++round) {
                auto sl = Kernel::IntBuff_GetScopeSL();
                EXPECT_EQ(sl.Get(), seen[t]);
                sl->buff.Reset();
                for (int i = 0; i < 50; ++i)
                    sl->buff.Add(t, 64);
                int s = 0;
                for (int i = 0; i < sl->buff.count; ++i)
                    s += sl->buff.data[i];
                // Fifty copies of the worker's number give 50 * t, for example 150 for worker 3.
                // Values from another worker would change the sum.
                sums[t] = s;
            }
        });
    }
    for (auto& w : workers)
        w.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(sums[t], 50 * t);
        for (int u = 0; u < t; ++u)
            EXPECT_NE(seen[t], seen[u]);
    }
}

}  // namespace

}  // namespace SPointerTest
