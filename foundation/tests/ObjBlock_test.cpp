#include "foundation/ObjBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/Container.h"

namespace ObjBlockTest {

namespace {

std::atomic<int> g_alive{0};

// A small class tree as the readers' segments and elements are: the base
// declares the destroying delete, kinds differ in size.
struct Item {
    ObjBlockLink blockLink;
    int value = 0;

    explicit Item(int v) : value(v) { ++g_alive; }
    Item(const Item& o) : value(o.value) { ++g_alive; }
    Item& operator=(const Item&) = default;
    virtual ~Item() { --g_alive; }
    static void operator delete(Item* p, std::destroying_delete_t) { ObjBlockDelete(p); }
    virtual int Get() const { return value; }
};

struct Big : Item {
    double extra[20] = {};
    explicit Big(int v) : Item(v) { extra[19] = v; }
    int Get() const override { return value + int(extra[19]); }
};

struct Throws : Item {
    explicit Throws(int v) : Item(v) {
        if (v < 0)
            throw std::runtime_error("refused");
    }
};

using Maker = ObjBlockMaker<2>;

}  // namespace

TEST(ObjBlock, BlocksGrowPerKindAndGoWithTheirLastObject) {
    const long long blocks0 = ObjBlock::LiveCount();
    std::vector<Item*> made;
    {
        Maker m;
        // 16 + 32 + 64 + 128 + 256 + 256 small ones: six blocks of kind 0.
        for (int i = 0; i < 752; ++i)
            made.push_back(m.Make<Item>(0, 1 << 20, i));
        EXPECT_EQ(ObjBlock::LiveCount() - blocks0, 6);
        // Kind 1 has blocks of its own; the limit (this object included)
        // caps a block at what may still come.
        for (int i = 0; i < 3; ++i)
            made.push_back(m.Make<Big>(1, 3 - i, 1000 + i));
        EXPECT_EQ(ObjBlock::LiveCount() - blocks0, 7);
        const ObjBlock* bigs = made.back()->blockLink.block;
        EXPECT_EQ(bigs->Capacity(), 3);
        EXPECT_EQ(bigs->Used(), 3);
        // A full block starts another; a larger object than a block's slots
        // starts one its slots hold.
        made.push_back(m.Make<Item>(1, 100, 7));
        made.push_back(m.Make<Big>(1, 100, 8));
        const ObjBlock* small = made[made.size() - 2]->blockLink.block;
        EXPECT_NE(small, bigs);
        EXPECT_NE(made.back()->blockLink.block, small);
        EXPECT_EQ(ObjBlock::LiveCount() - blocks0, 9);
    }
    EXPECT_EQ(g_alive.load(), int(made.size()));
    for (size_t i = 0; i < made.size(); ++i) {
        const int want =
            i < 752 ? int(i) : made[i]->value + (dynamic_cast<Big*>(made[i]) ? made[i]->value : 0);
        EXPECT_EQ(made[i]->Get(), want) << i;
    }

    // Deleted in any order, some moved through a container, the rest on
    // another thread: every object is destroyed once and every block goes.
    std::mt19937 rnd(3);
    std::shuffle(made.begin(), made.end(), rnd);
    Container<Item> held;
    for (size_t i = 0; i < made.size() / 3; ++i)
        held.Add(made[i], 8);
    std::vector<Item*> rest(made.begin() + long(made.size() / 3), made.end());
    std::thread t([&rest] {
        for (Item* p : rest)
            delete p;
    });
    t.join();
    EXPECT_GT(ObjBlock::LiveCount(), blocks0);
    held.Reset();
    EXPECT_EQ(g_alive.load(), 0);
    EXPECT_EQ(ObjBlock::LiveCount(), blocks0);
}

TEST(ObjBlock, CopiesAndPlainObjectsAreHeapObjects) {
    const long long blocks0 = ObjBlock::LiveCount();
    Item* inBlock = nullptr;
    {
        Maker m;
        inBlock = m.Make<Big>(0, 4, 5);
    }
    ASSERT_NE(inBlock->blockLink.block, nullptr);
    // A copy never takes the block; assignment keeps the target's own.
    std::unique_ptr<Item> copy(new Big(*static_cast<Big*>(inBlock)));
    EXPECT_EQ(copy->blockLink.block, nullptr);
    EXPECT_EQ(copy->Get(), 10);
    Item plain(1);
    plain = *inBlock;
    EXPECT_EQ(plain.blockLink.block, nullptr);
    delete inBlock;
    EXPECT_EQ(ObjBlock::LiveCount(), blocks0);
    copy.reset();
    EXPECT_EQ(g_alive.load(), 1);  // plain, on the stack
    Item* none = nullptr;
    delete none;
}

TEST(ObjBlock, AThrowingConstructorGivesItsRoomBack) {
    const long long blocks0 = ObjBlock::LiveCount();
    Item* kept = nullptr;
    {
        Maker m;
        kept = m.Make<Throws>(0, 10, 1);
        EXPECT_THROW(m.Make<Throws>(0, 10, -1), std::runtime_error);
        // The failed slot is used up, the block carries on.
        Item* next = m.Make<Throws>(0, 10, 2);
        EXPECT_EQ(next->blockLink.block, kept->blockLink.block);
        EXPECT_EQ(kept->blockLink.block->Used(), 3);
        delete next;
    }
    EXPECT_EQ(ObjBlock::LiveCount(), blocks0 + 1);
    delete kept;
    EXPECT_EQ(ObjBlock::LiveCount(), blocks0);
    EXPECT_EQ(g_alive.load(), 0);
}

TEST(ObjBlock, ScopesSetTheThreadsMakersAndRestoreTheOnesBefore) {
    thread_local Maker* slot = nullptr;
    {
        ObjBlockScope<Maker> outer(slot);
        EXPECT_EQ(slot, &outer.Makers());
        {
            ObjBlockScope<Maker> inner(slot);
            EXPECT_EQ(slot, &inner.Makers());
            std::thread t([] { EXPECT_EQ(slot, nullptr); });
            t.join();
        }
        EXPECT_EQ(slot, &outer.Makers());
    }
    EXPECT_EQ(slot, nullptr);
}

// Kept blocks: the memory of a block whose last object went is taken again
// by the next kept block of its size on that thread, never by a plain one;
// objects deleted on another thread leave the memory there, and a thread's
// kept memory goes with it (the sanitizer's leak check sees it).
TEST(ObjBlock, KeptBlocksReuseTheirMemoryOnTheDeletingThread) {
    const long long blocks0 = ObjBlock::LiveCount();
    auto makeSome = [](bool keep, std::vector<Item*>& out) {
        Maker m;
        m.keep = keep;
        for (int i = 0; i < 16; ++i)
            out.push_back(m.Make<Item>(0, 16, i));
    };
    std::vector<Item*> a, b, c;
    makeSome(true, a);
    const Item* first = a[0];
    for (Item* p : a)
        delete p;
    EXPECT_EQ(ObjBlock::LiveCount(), blocks0);
    makeSome(false, b);
    EXPECT_NE(b[0], first);
    makeSome(true, c);
    EXPECT_EQ(c[0], first);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(c[size_t(i)]->Get(), i);
    for (Item* p : b)
        delete p;
    // Deleted on another thread: that thread keeps the memory and frees it
    // at its end (the leak check would see it otherwise).
    std::thread t([&c] {
        for (Item* p : c)
            delete p;
    });
    t.join();
    EXPECT_EQ(ObjBlock::LiveCount(), blocks0);
    EXPECT_EQ(g_alive.load(), 0);
}

}  // namespace ObjBlockTest
