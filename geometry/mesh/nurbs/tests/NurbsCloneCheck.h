#pragma once
// What every edit operation's clone keeps. Cell::Clone (made by key, then
// Copy) of an operation that was given its source and messages builds what
// the operation builds; a clone of the built operation holds the same
// model, source and deleted source elements.

#include <gtest/gtest.h>

#include <memory>

#include "data_structures/cell/ContCells.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

// op is ready to build; it is built here (again, when it was: its build
// must then start from nothing).
template <class Op>
void ExpectCloneBuildsAlike(Op& op) {
    std::unique_ptr<Cell> given(static_cast<const Cell&>(op).Clone());
    Op* before = dynamic_cast<Op*>(given.get());
    ASSERT_NE(before, nullptr) << "a clone of the operation's own class";
    op.Alloc();
    before->Alloc();
    const Bytes bytes = RecordBytes(op);
    EXPECT_EQ(RecordBytes(*before), bytes) << "built from what the clone carried";
    EXPECT_TRUE(IsEqualOpArray(before->delSrcElems, op.delSrcElems, EqInt()));

    std::unique_ptr<Cell> made(static_cast<const Cell&>(op).Clone());
    const Op* built = dynamic_cast<const Op*>(made.get());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(RecordBytes(*built), bytes) << "the model came along";
    ASSERT_EQ(built->IsSrcNurbs(), op.IsSrcNurbs());
    if (op.IsSrcNurbs()) {
        EXPECT_EQ(built->SrcNurbs()->elems.Count(), op.SrcNurbs()->elems.Count());
    }
    EXPECT_TRUE(IsEqualOpArray(built->delSrcElems, op.delSrcElems, EqInt()));
}
