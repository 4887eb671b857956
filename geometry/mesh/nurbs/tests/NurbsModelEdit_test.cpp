// The edit operations' model classes: keys, registration and what creating
// them by key gives, and the link to the model they edit.

#include <gtest/gtest.h>

#include <memory>

#include "geometry/mesh/nurbs/EditNurbs.h"
#include "servers/table/CellClasses.h"

namespace NurbsModelEditTest {

namespace {

// The rows form one inheritance chain: each base is the key of the row above, starting from
// Cell::kCellKey, so a wrong link at any level shows up under its own name.
TEST(NurbsModelEdit, KeysNamesAndBases) {
    ASSERT_TRUE(RegisterCellClasses());
    const struct {
        uint64_t key;
        const char* name;
        uint64_t base;
    } rows[] = {
        {0xa60fca82838ba996ull, "BNURBSD", Cell::kCellKey},
        {0xd6da80de5521ebb2ull, "NURBSD", 0xa60fca82838ba996ull},
        {0xf265fbe10cfc1ee2ull, "EDITNURBD", 0xd6da80de5521ebb2ull},
        {0xe1809068f90edce3ull, "ETPNURBD", 0xf265fbe10cfc1ee2ull},
    };
    for (const auto& row : rows) {
        const s_CellDesc* d = Cell::FindDesc(row.key);
        // Stops the test here, since the next checks dereference the descriptor.
        ASSERT_NE(d, nullptr) << row.name;
        EXPECT_STREQ(d->name(), row.name);
        EXPECT_EQ(d->base_key, row.base) << row.name;
    }
    EtpNurbs<double> e;
    EXPECT_EQ(e.DataVer(), 2020.0);
    // EDITNURBD is the direct base and BNURBSD lies three steps up, so the lookup has to follow
    // the whole chain.
    EXPECT_TRUE(e.IsInherited(CellKeyOf("EDITNURBD")));
    EXPECT_TRUE(e.IsInherited(CellKeyOf("BNURBSD")));
}

TEST(NurbsModelEdit, OperationsAreMadeByTheirKeysModelsAreNot) {
    ASSERT_TRUE(RegisterCellClasses());
    std::unique_ptr<Cell> edit(Cell::CreateByKey(CellKeyOf("EDITNURBD")));
    ASSERT_NE(dynamic_cast<EditNurbs<double>*>(edit.get()), nullptr);
    EXPECT_EQ(edit->CellSKey(), EditNurbs<double>::kCellKey);
    std::unique_ptr<Cell> etp(Cell::CreateByKey(CellKeyOf("ETPNURBD")));
    auto* op = dynamic_cast<EtpNurbs<double>*>(etp.get());
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->IsSrcNurbs());
    EXPECT_EQ(op->SrcNurbs(), nullptr);
    // With no source linked, the operation still has an output model, which is the operation
    // object itself.
    EXPECT_EQ(op->OutNurbs(), op);
    EXPECT_EQ(op->OutSelP(), nullptr);
    EXPECT_TRUE(op->IsRemoveEditElemI());
    EXPECT_EQ(op->elemFilter, 0u);
    EXPECT_EQ(op->pickEtp.Count(), 0);
    EXPECT_EQ(op->etpI.Count(), 0);
    EXPECT_EQ(op->shaGroupCount, 0);
    EXPECT_EQ(op->chainCount, 0);
    EXPECT_EQ(op->params.IntrCount(), 0);
    EXPECT_EQ(op->outEtp.Count(), 0);
    EXPECT_EQ(op->elems.Count(), 0);
    std::unique_ptr<Cell> model(Cell::CreateByKey(CellKeyOf("NURBSD")));
    // The cast gives null both for a null cell and for one of another class, so either result
    // passes.
    EXPECT_EQ(dynamic_cast<Nurbs<double>*>(model.get()), nullptr);
}

TEST(NurbsModelEdit, SourceLinkFollowsTheEditedModel) {
    // Held by a raw pointer because it is deleted midway, while op still refers to it.
    auto* src = new Nurbs<double>;
    src->pnts.AddPoint(Vec3<double>(1, 2, 3), 1);
    EtpNurbs<double> op(*src);
    EXPECT_TRUE(op.IsSrcNurbs());
    EXPECT_EQ(op.SrcNurbs(), src);
    op.DeleteSrcElemI(4, 0);
    ASSERT_EQ(op.delSrcElems.Count(), 1);
    // The source has a point but no elements, so index 4 is recorded without being checked against
    // its element count.
    EXPECT_EQ(op.delSrcElems[0], 4);

    // A live source is not replaced by a message; a gone one is.
    Nurbs<double> other;
    EXPECT_EQ(op.ProcessObj(other).Get(), nullptr);
    EXPECT_EQ(op.SrcNurbs(), src);
    delete src;
    // Deleting the source must clear the link by itself; nothing is called on op in between.
    EXPECT_FALSE(op.IsSrcNurbs());
    EXPECT_EQ(op.SrcNurbs(), nullptr);
    // Tried while the link is empty, because a live source would hide a wrong replacement.
    op.ProcessObj(Cell());  // not a model
    EXPECT_EQ(op.SrcNurbs(), nullptr);
    op.ProcessObj(other);
    EXPECT_EQ(op.SrcNurbs(), &other);
    // An operation's result is itself a model.
    EditNurbs<double> edit(static_cast<const Nurbs<double>&>(op));
    // The cast selects the constructor taking a source model; passing op directly would prefer
    // EditNurbs's copy constructor.
    EXPECT_EQ(edit.SrcNurbs(), &op);
}

}  // namespace

}  // namespace NurbsModelEditTest
