/*
 * Pins down identity of cut sources: two records match when they hold the same point address and
 * are of the same kind. The first test checks this on bare records and a clone; the second relies
 * on it through a unified cut, whose copying, lookup and unique adding all work on a list of such
 * records.
 */
#include "geometry/intersect/OPolSrcObj.h"

#include <gtest/gtest.h>

#include <memory>

#include "geometry/base/UniCut.h"

namespace OPolSrcObjTest {

namespace {

// A cut source of another kind, to show that records are never misread.
struct OtherSrc : CutSrcObj {
    const SPnt* src = nullptr;
    CutSrcObj* Clone() const override { return new OtherSrc(*this); }
    bool IsEqual(const CutSrcObj&) const override { return false; }
};

// Stand-ins for two shared points: only their addresses are read.
const SPnt* At(const int& slot) {
    // The slot comes in by reference so the address is the caller's variable, stable for the whole
    // test; the result must not be dereferenced.
    return reinterpret_cast<const SPnt*>(&slot);
}

}  // namespace

TEST(OPolSrcObj, EqualByTheSharedPoint) {
    int a = 0, b = 0;
    const OPolSrcObj x(At(a)), y(At(a)), z(At(b));
    EXPECT_TRUE(x.IsEqual(y));
    EXPECT_TRUE(y.IsEqual(x));
    EXPECT_FALSE(x.IsEqual(z));
    EXPECT_FALSE(z.IsEqual(x));

    std::unique_ptr<CutSrcObj> c(x.Clone());
    EXPECT_NE(c.get(), &x);
    EXPECT_TRUE(c->IsEqual(x));
    EXPECT_TRUE(x.IsEqual(*c));
    EXPECT_EQ(static_cast<const OPolSrcObj&>(*c).src, At(a)) << "the source is not copied";

    OtherSrc other;
    // Same address as x, so only the record's kind can make the comparison fail.
    other.src = At(a);
    EXPECT_FALSE(x.IsEqual(other)) << "another kind of record is never equal";
}

TEST(OPolSrcObj, AUnifiedCutOwnsItsSourcesAndClonesAList) {
    int a = 0, b = 0;
    UniCut<double> u(0.5, new OPolSrcObj(At(a)));
    u.srcs.Add(new OPolSrcObj(At(b)), 4);
    const UniCut<double> copy(0.25, u.srcs);
    ASSERT_EQ(copy.srcs.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        // Distinct pointers matter because each cut owns its list; a shared record would be
        // deleted twice.
        EXPECT_NE(copy.srcs[i], u.srcs[i]);
        EXPECT_TRUE(copy.srcs[i]->IsEqual(*u.srcs[i]));
    }
    // A shared point names the cut once, however often it asks.
    int c = 0;
    EXPECT_TRUE(u.HasSrc(OPolSrcObj(At(b))));
    EXPECT_FALSE(u.HasSrc(OPolSrcObj(At(c))));
    // The source for a is already listed, so the count stays 2; c is new and makes it 3.
    EXPECT_FALSE(u.AddSrcUnique(OPolSrcObj(At(a))));
    EXPECT_EQ(u.srcs.Count(), 2);
    const OPolSrcObj third(At(c));
    EXPECT_TRUE(u.AddSrcUnique(third));
    ASSERT_EQ(u.srcs.Count(), 3);
    EXPECT_NE(u.srcs[2], &third) << "a clone joins";
    EXPECT_TRUE(u.HasSrc(third));
    OtherSrc other;
    other.src = At(a);
    EXPECT_FALSE(u.HasSrc(other));
    // The cast selects the single-source constructor, and a null source must leave the list empty
    // rather than hold a null entry.
    const UniCut<double> none(0.75, static_cast<CutSrcObj*>(nullptr));
    EXPECT_EQ(none.srcs.Count(), 0);
}

}  // namespace OPolSrcObjTest
