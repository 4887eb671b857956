/*
 * Builds event picks with and without a geometry pick, clones them and checks what the copy holds
 * and who owns it. Clone hands back a raw pointer that the caller must delete, so each test puts
 * it straight into a unique_ptr. The last test follows weak SSlave links while source and clone
 * are destroyed one after the other.
 */
#include <gtest/gtest.h>

#include <memory>

#include "view/ESurPick.h"
#include "view/EventPick.h"

namespace EventPickTest {

namespace {

using V3 = Vec3<double>;

TEST(GeomEventPick, CloneOwnsItsOwnGeometryPick) {
    // The candidate takes over the raw ESurPick and deletes it with itself. Of its arguments, 3 is
    // read back below as ItemI, 1 as Ih, 0 as EdgPntI and 0.75 as EdgT.
    auto src = std::make_unique<GeomEventPick<double>>(
        new ESurPick<double>(3, 1, 2, 0, 0.75), f_SnapMask_SurfEdg, V3(1, 2, 3), V3(0, 0, 1), 0.5, 12.0);
    std::unique_ptr<EventPick<double>> clone(src->Clone());
    ASSERT_TRUE(clone->IsGPick());
    // Borrowed from the clone, so g is valid only while the clone lives.
    const GeomPick<double>* g = clone->GPick();
    ASSERT_NE(g, nullptr);
    // A copy of the pick, not the same object.
    EXPECT_NE(g, src->GPick());
    EXPECT_TRUE(g->IsESurfPick());
    EXPECT_TRUE(g->IsEqualItemEdg(*src->GPick()));
    EXPECT_EQ(g->EdgPntI(), 0);
    EXPECT_EQ(g->EdgT(), 0.75);
    EXPECT_EQ(clone->mask, f_SnapMask_SurfEdg);
    EXPECT_EQ(clone->p, V3(1, 2, 3));
    EXPECT_EQ(clone->second, V3(0, 0, 1));
    EXPECT_EQ(clone->dist, 0.5);
    EXPECT_EQ(clone->depth, 12.0);
    // The source goes with its pick; the clone's stays readable (the sanitizer
    // would report a shared or twice-freed pick).
    src.reset();
    EXPECT_EQ(g->ItemI(), 3);
    EXPECT_EQ(g->Ih(), 1);
}

TEST(GeomEventPick, PivotWithoutGeometryPickClonesWithoutOne) {
    GeomEventPick<double> pivot(nullptr, f_SnapMask_Pivot, V3(4, 5, 6), V3(), 1.0, 2.0);
    EXPECT_FALSE(pivot.IsGPick());
    EXPECT_EQ(pivot.GPick(), nullptr);
    // Clone of a GeomEventPick returns that derived type, so no cast is needed here, and a null
    // geometry pick must pass through the copy.
    std::unique_ptr<GeomEventPick<double>> clone(pivot.Clone());
    EXPECT_FALSE(clone->IsGPick());
    EXPECT_EQ(clone->GPick(), nullptr);
    EXPECT_EQ(clone->mask, f_SnapMask_Pivot);
    EXPECT_EQ(clone->p, V3(4, 5, 6));
}

TEST(EventPick, PlainCandidateHasNoGeometry) {
    EventPick<double> pick(f_SnapMask_FreePnt, V3(1, 1, 1), V3(), 2.0, 3.0);
    EXPECT_FALSE(pick.IsGPick());
    EXPECT_EQ(pick.GPick(), nullptr);
    std::unique_ptr<EventPick<double>> clone(pick.Clone());
    EXPECT_EQ(clone->mask, f_SnapMask_FreePnt);
    EXPECT_EQ(clone->dist, 2.0);
    EXPECT_EQ(clone->depth, 3.0);
    // A default candidate starts with an empty mask and a zero second vector.
    EventPick<double> empty;
    EXPECT_EQ(empty.mask, f_SnapMask_None);
    EXPECT_EQ(empty.second, V3());
}

TEST(EventPick, WeakLinksReadNullOnceThePickIsGone) {
    // Both links are declared outside the block so that they outlive the picks they point to.
    SSlave<EventPick<double>> link;
    SSlave<EventPick<double>> toClone;
    {
        auto pick = std::make_unique<GeomEventPick<double>>(new ESurPick<double>(), f_SnapMask_Surf, V3(),
                                                            V3(), 0.0, 0.0);
        link = *pick;
        EXPECT_EQ(link.Get(), pick.get());
        // A clone has its own link; the source's does not follow it.
        std::unique_ptr<EventPick<double>> clone(pick->Clone());
        toClone = *clone;
        EXPECT_EQ(link.Get(), pick.get());
        EXPECT_EQ(toClone.Get(), clone.get());
        // Only the source dies here, so its link reads null while the clone's link still resolves;
        // the clone follows at the block's end.
        pick.reset();
        EXPECT_TRUE(link.IsNull());
        EXPECT_EQ(toClone.Get(), clone.get());
    }
    EXPECT_TRUE(toClone.IsNull());
}

}  // namespace

}  // namespace EventPickTest
