// Tool booleans: the sorting into tool and other elements (stored tool
// lists outside the model ignored), the division by cut mode (a factory
// cell drops every curve), the new points on crossings, the side test's
// fallback and the connection of undecided pieces.

#include "modify/edit/TBoolNurbs.h"

#include <gtest/gtest.h>

#include <memory>

#include "modify/edit/tests/EditTestModel.h"
#include "servers/table/CellClasses.h"

namespace TBoolNurbsTest {

namespace {

using namespace edittest;
constexpr double kTol = double(float(1e-5));

class TBoolNurbsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterCellClasses()); }
};

// Two lines crossing at the origin (0 along x, 1 along y), and a quad.
void CrossAndQuad(Nurbs<double>& m) {
    AddCrossingLines(m);
    const int q0 = AddPnt(m, V(5, 0, 0)), q1 = AddPnt(m, V(6, 0, 0)), q2 = AddPnt(m, V(6, 1, 0)),
              q3 = AddPnt(m, V(5, 1, 0));
    AddQuad(m, q0, q1, q2, q3);
    m.AllocPntTopo();
}

DynamicArray<int> List(std::initializer_list<int> v) {
    DynamicArray<int> out;
    for (int i : v)
        out.Add(i, 4);
    return out;
}

}  // namespace

TEST_F(TBoolNurbsTest, SortsToolAndOtherElementsAndIgnoresIndicesOutsideTheModel) {
    Nurbs<double> m;
    CrossAndQuad(m);
    TBoolNurbs<double> op(m, List({2, 7, -1, 2}));
    op.Alloc();
    ASSERT_EQ(op.srcFlags.Count(), 3);
    EXPECT_EQ(op.srcFlags[0], e_IntSrcElemType_Other);
    EXPECT_EQ(op.srcFlags[1], e_IntSrcElemType_Other);
    EXPECT_EQ(op.srcFlags[2], e_IntSrcElemType_Tool);
    ASSERT_EQ(op.otherIdx.Count(), 2);
    EXPECT_EQ(op.otherIdx[0], 0);
    EXPECT_EQ(op.otherIdx[1], 1);
}

// Per cut mode with curve 1 the tool: the curves the result holds and the
// source curves it replaces (the quad is never touched).
TEST_F(TBoolNurbsTest, CutModesDivideOrDropTheCurves) {
    struct Case {
        int mode;
        int curves;   // result curves
        int onCross;  // result curve ends at the crossing
    };
    const Case cases[] = {{e_IntCutMode_All, 4, 4}, {e_IntCutMode_Other, 2, 2}, {-1, 0, 0}, {7, 0, 0}};
    for (const Case& c : cases) {
        Nurbs<double> m;
        CrossAndQuad(m);
        IntTooNurbs<double> op(m, List({1}), e_IntCutMode(c.mode), e_PAxis_Back, kTol);
        const auto curves = Curves(op);
        EXPECT_EQ(int(curves.size()), c.curves) << "mode " << c.mode;
        EXPECT_EQ(op.elems.Count(), c.curves) << "the quad stays out of the result";
        ASSERT_EQ(op.delSrcElems.Count(), 2) << "mode " << c.mode;
        EXPECT_EQ(op.delSrcElems[0], 0);
        EXPECT_EQ(op.delSrcElems[1], 1);
        int onCross = 0;
        for (const BaseCurve<double>* cur : curves) {
            onCross += First(*cur).Length() < 1e-9;
            onCross += Last(*cur).Length() < 1e-9;
        }
        EXPECT_EQ(onCross, c.onCross) << "mode " << c.mode;
        if (c.mode == e_IntCutMode_All) {
            EXPECT_GE(op.newPnts.Count(), 1) << "the crossing is a new point";
        }
    }
}

TEST_F(TBoolNurbsTest, AnEmptyToolListGivesTheCurvesBackUndivided) {
    Nurbs<double> m;
    CrossAndQuad(m);
    IntTooNurbs<double> op(m, DynamicArray<int>(), e_IntCutMode_All, e_PAxis_Back, kTol);
    const auto curves = Curves(op);
    ASSERT_EQ(curves.size(), 2u);
    for (const BaseCurve<double>* cur : curves)
        EXPECT_EQ(cur->SegCount(), 1);
    EXPECT_EQ(op.newPnts.Count(), 0);
}

// Made by class key as a stored cell would be: cut mode -1 drops every
// curve; the tool boolean add without a side to test gives the division.
TEST_F(TBoolNurbsTest, FactoryCellsRunWithTheirDefaults) {
    Nurbs<double> m;
    CrossAndQuad(m);
    std::unique_ptr<Cell> c(Cell::CreateByKey(IntTooNurbs<double>::kCellKey));
    auto* inter = dynamic_cast<IntTooNurbs<double>*>(c.get());
    ASSERT_NE(inter, nullptr);
    EXPECT_EQ(inter->cutMode, -1);
    inter->ProcessObj(m).ReleaseFromRef();
    inter->Alloc();
    EXPECT_EQ(inter->elems.Count(), 0);
    EXPECT_EQ(inter->delSrcElems.Count(), 2);

    std::unique_ptr<Cell> a(Cell::CreateByKey(AddToolNurbs<double>::kCellKey));
    auto* add = dynamic_cast<AddToolNurbs<double>*>(a.get());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->mode, -1);
    add->ProcessObj(m).ReleaseFromRef();
    add->Alloc();
    ASSERT_NE(add->division, nullptr);
    // No piece has a host polygon: every piece of the division comes back.
    EXPECT_EQ(add->newLoops, nullptr);
    EXPECT_EQ(add->elems.Count(), add->division->elems.Count());
    EXPECT_EQ(add->elems.Count(), 2);
    EXPECT_TRUE(Cell::IsKeyInherited(AddToolNurbs<double>::kCellKey, EditNurbs<double>::kCellKey));
}

// A square of the layer (a host polygon) and a new line from its middle to
// beyond it: the square's pieces all stay (the line forms no loop), of the
// line's pieces mode 0 keeps the outer one and mode 1 the inner one.
TEST_F(TBoolNurbsTest, ModesKeepTheNewPiecesOnTheirSide) {
    for (int mode : {0, 1}) {
        Nurbs<double> m;
        const int s0 = AddPnt(m, V(-2, -2, 0)), s1 = AddPnt(m, V(2, -2, 0)), s2 = AddPnt(m, V(2, 2, 0)),
                  s3 = AddPnt(m, V(-2, 2, 0)), l0 = AddPnt(m, V(0, 0.5, 0)), l1 = AddPnt(m, V(4, 0.5, 0));
        NurbsCurve<double>* sq = AddCur(m, {s0, s3, s2, s1}, true);
        // Never read through: only its presence marks the layer's elements.
        sq->hostPol = reinterpret_cast<st_GCorePolygon*>(sq);
        AddCur(m, {l0, l1});
        m.AllocPntTopo();
        AddToolNurbs<double> op;
        op.ProcessObj(m).ReleaseFromRef();
        op.toolIdx = List({1});
        op.mode = mode;
        op.axis = e_PAxis_Back;
        op.tol = kTol;
        op.Alloc();
        ASSERT_NE(op.division, nullptr);
        int lineParts = 0, inner = 0, squareParts = 0;
        for (const BaseCurve<double>* cur : Curves(op)) {
            if (cur->hostPol) {
                ++squareParts;
                continue;
            }
            ++lineParts;
            inner +=
                (First(*cur) - V(0, 0.5, 0)).Length() < 1e-9 || (Last(*cur) - V(0, 0.5, 0)).Length() < 1e-9;
        }
        EXPECT_EQ(lineParts, 1) << "mode " << mode;
        EXPECT_EQ(squareParts, op.division->elems.Count() - 2) << "every piece of the square stays";
        EXPECT_EQ(inner, mode) << "mode " << mode;
    }
}

// Ends match on the same point index and state; a closed piece never does,
// nor does an empty list.
TEST_F(TBoolNurbsTest, PiecesConnectThroughSharedEndsOnly) {
    Nurbs<double> m;
    const int a = AddPnt(m, V(0, 0, 0)), b = AddPnt(m, V(1, 0, 0)), c = AddPnt(m, V(2, 0, 0)),
              d = AddPnt(m, V(5, 5, 0)), e = AddPnt(m, V(6, 5, 0)), f = AddPnt(m, V(6, 6, 0));
    AddCur(m, {a, b});
    AddCur(m, {b, c});
    AddCur(m, {d, e});
    AddCur(m, {a, d, e, f}, true);
    AddToolNurbs<double> op;
    EXPECT_TRUE(op.IsPieceConnected(m, 0, List({1})));
    EXPECT_TRUE(op.IsPieceConnected(m, 1, List({2, 0})));
    EXPECT_FALSE(op.IsPieceConnected(m, 0, List({2})));
    EXPECT_FALSE(op.IsPieceConnected(m, 0, DynamicArray<int>()));
    EXPECT_FALSE(op.IsPieceConnected(m, 3, List({0, 2})));
    EXPECT_FALSE(op.IsPieceConnected(m, 9, List({0})));
}

}  // namespace TBoolNurbsTest
