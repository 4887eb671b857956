// The parametric pipe: its tags after the bases', the class table's entries
// (no object by name, both messages made), a build from its chain and
// options matching the generator, the messages handed to the chain, the
// chain's value kind following the rail mode, and the write of faces.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PipeObj.h"
#include "objects/primitives/PrimObj.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "options/OptLeg.h"
#include "options/PresetOpt.h"
#include "options/drawing/PrimOpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/net/NetTool.h"

namespace PipeObjTest {

using V = Vec3<double>;

struct PipeFix : ::testing::Test {
    fwtest::ScopedOptTree tree;
    gobjtest::CoreScene scene;
    std::unique_ptr<PipeObj> pipe;

    void SetUp() override {
        pipe = std::make_unique<PipeObj>(scene);
        NetTool* net = Net();
        ASSERT_NE(net, nullptr);
        BUcs* u = net->WorkUcsM();
        u->SetPAxis(e_PAxis_Top);
        u->RCSysM() = fwtest::kWorld;
    }
    NetTool* Net() {
        Cell* c = pipe->ToolM();
        return c && c->IsInherited(NetTool::kCellKey) ? static_cast<NetTool*>(c) : nullptr;
    }
    void Chain(std::initializer_list<V> pts) {
        NetTool& t = *Net();
        t.DirtyRecur();
        t.SetIntDirt(NetTool::kPhase, 1);
        t.SetIntDirt(NetTool::kLocked, 0);
        // As the first click does: the first point refreshed, then the rest.
        bool first = true;
        for (const V& p : pts) {
            t.AddPnt(p);
            if (first)
                t.Refresh();
            first = false;
        }
        t.Refresh();
    }
    int Faces() { return pipe->Geom() ? pipe->GeomM()->polys.pols.Count() : 0; }
};

TEST_F(PipeFix, TagsAndClassTable) {
    const char* names[] = {"UV", "BoolOpt", "NetT", "Pipe"};
    ASSERT_EQ(pipe->TagCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pipe->GetTag(i)->IsName(names[i])) << names[i];
    EXPECT_STREQ(pipe->CellName(), "PipeObj");
    EXPECT_STREQ(pipe->ChoiceName(), "Pipe");
    EXPECT_TRUE(pipe->IsTool());
    EXPECT_EQ(pipe->CSysOwner(), 0);
    EXPECT_EQ(pipe->ToolC(), pipe->GetTag(PipeObj::kTagNet)->Get());
    ASSERT_NE(Cell::FindDesc(PipeObj::kCellKey), nullptr);
    EXPECT_EQ(Cell::CreateByKey(PipeObj::kCellKey), nullptr);
    for (uint64_t key : {PipeObj_Close::kCellKey, PipeObj_DeleteLast::kCellKey}) {
        std::unique_ptr<Cell> m(Cell::CreateByKey(key));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->CellSKey(), key);
        EXPECT_NE(m->ThisSL(), nullptr);
    }
    // A second allocation adds nothing.
    pipe->AllocTags();
    EXPECT_EQ(pipe->TagCount(), 4);
}

TEST_F(PipeFix, BuildsTheGeneratorsFacesFromItsChain) {
    EXPECT_FALSE(pipe->AllocPipe());  // no chain yet
    Chain({V(0, 0, 0), V(2, 0, 0), V(2, 3, 0)});
    PipeObjOpt& opt = *pipe->PipeOptM();
    *opt.GetTagM(PipeObjOpt::kShapeType)->IntM() = 1;
    *opt.GetTagM(PipeObjOpt::kSides)->IntM() = 2;
    opt.At<DblCell>(PipeObjOpt::kWidth)->m_val = 0.25;
    pipe->ResetGeom();
    ASSERT_TRUE(pipe->AllocPipe());
    // The generator with the points and values the chain exports.
    _PrimObj gen(scene);
    VectorArray<V, double> pts, unused;
    DynamicArray<double> vals;
    ASSERT_TRUE(Net()->ExportChainOffsetCS(pts, vals, unused, 0.0, false));
    ASSERT_EQ(pts.Count(), 3);
    st_UV_OPTIONS uv;
    ASSERT_TRUE(gen.AllocPipe(0, 1, 0.25, 2, 0, 4, pts, vals, V(0, 1, 0), false, -1, nullptr, uv, 1e-6));
    const Polys &a = pipe->GeomM()->polys, &b = gen.GeomM()->polys;
    ASSERT_EQ(a.pols.Count(), b.pols.Count());
    ASSERT_EQ(a.pnts.Count(), b.pnts.Count());
    for (int i = 0; i < a.pnts.Count(); ++i)
        EXPECT_NEAR((a.pnts.Pos(i) - b.pnts.Pos(i)).Length(), 0.0, 1e-9);
    // Faces out in the host's frame as the tool's build writes them: the
    // mitred round pipe holds its section times the rail's length.
    double vol = 0;
    for (const Pol* f : a.pols)
        for (int k = 1; k + 1 < f->Count(); ++k)
            vol += f->CornerPos(0).Dot(f->CornerPos(k).Cross(f->CornerPos(k + 1))) / 6;
    EXPECT_NEAR(vol, 0.5 * 8 * 0.125 * 0.125 * std::sin(2 * M_PI / 8) * 5, 1e-9);
    // Written plainly: every face reaches the set.
    pipe->Write();
    EXPECT_EQ(int(scene.written.size()), a.pols.Count());
}

TEST_F(PipeFix, MessagesReachTheChain) {
    Chain({V(0, 0, 0), V(2, 0, 0), V(2, 3, 0), V(0, 3, 0)});
    ASSERT_EQ(Net()->PntCount(), 4);
    EXPECT_EQ(pipe->ProcessObj(PipeObj_DeleteLast::MsgCellC()).Get(), nullptr);
    EXPECT_EQ(Net()->PntCount(), 3);
    pipe->ProcessObj(PipeObj_Close::MsgCellC());
    EXPECT_NE(Net()->Int(NetTool::kLocked), 0);
    // Other messages change nothing.
    pipe->ProcessObj(NetTool_DeleteLast());
    EXPECT_EQ(Net()->PntCount(), 3);
    // Closed, the pipe has no caps.
    pipe->DirtyRecur();
    pipe->Refresh();
    EXPECT_EQ(Faces(), 3 * 4);
}

TEST_F(PipeFix, RailModeSetsTheChainsValueKind) {
    Chain({V(0, 0, 0), V(2, 0, 0), V(2, 3, 0)});
    struct Case {
        int mode, type, range;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{2, 1, 1}, Case{0, -1, -1}}) {
        *pipe->PipeOptM()->GetTagM(PipeObjOpt::kMode)->IntDirt() = c.mode;
        pipe->DirtyRecur();
        pipe->Refresh();
        const HCell& net = *Net();
        const Cell* vt = net.GetTag(net.FindTag("ToolValType"))->Get();
        ASSERT_TRUE(vt && vt->IsInherited(ValType::kCellKey));
        const auto& v = *static_cast<const ValType*>(vt);
        EXPECT_EQ(v.GetTag(ValType::kType)->Int(), c.type) << c.mode;
        EXPECT_EQ(v.GetTag(ValType::kAdjust)->Int(), c.range) << c.mode;
        EXPECT_EQ(v.GetTag(ValType::kRange)->Int(), c.range) << c.mode;
        EXPECT_GT(Faces(), 0) << c.mode;
    }
}

}  // namespace PipeObjTest
