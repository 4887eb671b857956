// The readers and the line offsets make segments default-initialised in
// their blocks (no zero-fill first): every member must then come out as a
// value-initialised segment's, whatever the slot held before.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "foundation/ObjBlock.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"

namespace SegDefaultMadeTest {

namespace {

template <class T>
void ExpectSameRef(const PRef<T>& got, const PRef<T>& want) {
    EXPECT_EQ(got.state, want.state);
    EXPECT_EQ(got.pnt, want.pnt);
    EXPECT_EQ(got.uv.start, want.uv.start);
    EXPECT_EQ(got.uv.count, want.uv.count);
}

template <class T>
void ExpectSameVec(const Vec3<T>& got, const Vec3<T>& want) {
    EXPECT_EQ(std::memcmp(&got, &want, sizeof(Vec3<T>)), 0);
}

template <class T>
void ExpectSameBase(const BaseSeg<T>& got, const BaseSeg<T>& want) {
    EXPECT_EQ(got.closed, want.closed);
    EXPECT_EQ(got.flags, want.flags);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.uniqId, want.uniqId);
    EXPECT_EQ(got.interpT, nullptr);
    EXPECT_EQ(got.box.set, want.box.set);
    ExpectSameVec(got.box.min, want.box.min);
    ExpectSameVec(got.box.max, want.box.max);
    EXPECT_EQ(got.bubble.axis, want.bubble.axis);
    ExpectSameVec(got.bubble.cent, want.bubble.cent);
    EXPECT_EQ(got.bubble.rad, want.bubble.rad);
    EXPECT_EQ(got.bubble.rad2, want.bubble.rad2);
}

template <class T>
void ExpectSame(const LineSegment<T>& got, const LineSegment<T>& want) {
    ExpectSameBase<T>(got, want);
    ExpectSameRef<T>(got.a, want.a);
    ExpectSameRef<T>(got.b, want.b);
    ExpectSameVec(got.a.pos, want.a.pos);
    ExpectSameVec(got.b.pos, want.b.pos);
}

template <class T, class CP>
void ExpectSame(const SplineSeg<T, CP>& got, const SplineSeg<T, CP>& want) {
    ExpectSameBase<T>(got, want);
    EXPECT_EQ(got.cp.Count(), 0);
    EXPECT_EQ(got.cp.data, nullptr);
    EXPECT_EQ(got.knot.Count(), 0);
    EXPECT_EQ(got.knot.data, nullptr);
    EXPECT_EQ(got.knot.p, want.knot.p);
}

// K default-initialised on a slot full of 0xa5 bytes, beside K().
template <class K>
void CheckKind() {
    alignas(K) unsigned char slot[sizeof(K)];
    std::memset(slot, 0xa5, sizeof slot);
    K* made = ::new (slot) K;
    const K want{};
    ExpectSame(*made, want);
    EXPECT_EQ(made->blockLink.block, nullptr);
    made->~K();
}

}  // namespace

TEST(SegDefaultMade, EveryKindStartsAsAValueInitialisedOne) {
    CheckKind<LineSegment<double>>();
    CheckKind<LineSegment<float>>();
    CheckKind<BSplineSegment<double>>();
    CheckKind<NurbsSegment<double>>();
    CheckKind<NurbsSegment<float>>();
}

// Made in a kept block whose slots held lines before: the block maker's
// default make gives fresh lines on the old memory.
TEST(SegDefaultMade, KeptBlocksGiveFreshLines) {
    const LineSegment<double> want{};
    const void* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        ObjBlockMaker<1> m;
        m.keep = true;
        LineSegment<double>* s = m.MakeDefault<LineSegment<double>>(0, 16);
        ASSERT_NE(s->blockLink.block, nullptr);
        if (round == 0) {
            first = s;
            s->AllocLine(Vec3<double>(1, 2, 3), Vec3<double>(4, 5, 6));
            s->id = 9;
            s->flags = 5;
        } else {
            EXPECT_EQ(static_cast<const void*>(s), first);
            ExpectSame(*s, want);
        }
        delete s;
    }
}

}  // namespace SegDefaultMadeTest
