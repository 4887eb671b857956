// The mesh edit commands over a small host mesh: the pieces they write,
// the flipped face, the one-layer refusal, and a refused
// write that drops the edit and keeps every selected face.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/adapters/HostGlobals.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/FakeMeshMessages.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "servers/modify/meshedit/MeshCmds.h"
#include "servers/modify/meshedit/MeshEditShared.h"

namespace MeshCmdsTest {

using VH = std::vector<st_GCoreVertex*>;

constexpr auto Global = fakemesh::MessagesGlobal;
constexpr auto EditBegin = fakemesh::CmdEditBegin;

// Each test gets its own fake mesh and command block. The commands reach the mesh through the
// shared pointer CmdMesh and the fake edit begin, so the assertions can look straight at the mesh
// afterwards.
class MeshCmds : public ToolRecordTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, then the global lookup and the mesh pointer are
        // directed to the fakes. The message log is shared by all tests and has to be emptied
        // here, or the counts of errors would include those of an earlier test.
        ToolRecordTest::SetUp();
        globalm = Global;
        fakemesh::SaidLog().clear();
        fakemesh::CmdMesh() = &mesh;
        cmd.editBegin = EditBegin;
    }
    // A selected convex pentagon in the XY plane.
    st_GCorePolygon* Pentagon() {
        // The corners run counterclockwise seen from +Z and no three lie on a line, so the face
        // has one clear side and can be split from any corner.
        VH p = {mesh.AddPnt(0, 0, 0), mesh.AddPnt(2, 0, 0), mesh.AddPnt(2.6, 1.5, 0), mesh.AddPnt(1, 2.5, 0),
                mesh.AddPnt(-0.6, 1.5, 0)};
        st_GCorePolygon* f = mesh.AddPol(HOST_ID_FACE, p);
        mesh.Select(f, true);
        return f;
    }
    // Corner counts of the live faces.
    std::vector<size_t> Counts() const {
        std::vector<size_t> out;
        for (st_GCorePolygon* h : mesh.Pols())
            out.push_back(mesh.PolOf(h)->pnts.size());
        return out;
    }
    int Run(int (*activate)(int, HostGlobalFunc*, void*, void*)) {
        return activate(HOST_VERSION_COMMAND_SEQUENCE, Global, &cmd, nullptr);
    }
    HostModCommand cmd{};
};

TEST_F(MeshCmds, ConvertsThePentagonByKind) {
    struct Case {
        int (*activate)(int, HostGlobalFunc*, void*, void*);
        std::vector<size_t> counts;
    };
    // Five corners split into 5 - 2 = 3 triangles, or into one quad and one triangle. The convex
    // command has nothing to split, so the five corners stay together.
    for (const Case& c : {Case{Activate_q_MakeTriple, {3, 3, 3}}, Case{Activate_q_MakeQuad, {4, 3}},
                          Case{Activate_q_MakeConvex, {5}}}) {
        // Faces left by the case before are marked removed, so that Counts sees only what this
        // command made of the new pentagon.
        for (st_GCorePolygon* h : mesh.Pols())
            mesh.PolOf(h)->removed = true;
        Pentagon();
        EXPECT_EQ(Run(c.activate), HOST_AFUNC_OK);
        std::vector<size_t> got = Counts();
        // Both lists are sorted because the test fixes which pieces appear, not the order in which
        // they are written.
        std::sort(got.begin(), got.end());
        std::vector<size_t> want = c.counts;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        EXPECT_EQ(mesh.doneError, 0);
    }
    // Two more commands run on what the loop left behind, and must finish without a message.
    EXPECT_EQ(Run(Activate_q_MakeTriple), HOST_AFUNC_OK);
    EXPECT_EQ(Run(Activate_q_MakeQuad), HOST_AFUNC_OK);
    EXPECT_TRUE(fakemesh::Errors().empty());
    // Only version 3.
    EXPECT_EQ(Activate_q_Flip(4, Global, &cmd, nullptr), HOST_AFUNC_BADVERSION);
}

TEST_F(MeshCmds, ARefusedWriteDropsTheEditAndKeepsTheSelection) {
    st_GCorePolygon* f = Pentagon();
    mesh.refusePolys = true;
    // All five commands run on the same face, which works only while each refused edit leaves it
    // live and selected for the next.
    for (auto activate : {Activate_q_MakeTriple, Activate_q_MakeQuad, Activate_q_MakeConvex, Activate_q_Flip,
                          Activate_q_SurfaceToEdges}) {
        fakemesh::SaidLog().clear();
        EXPECT_EQ(Run(activate), HOST_AFUNC_OK);
        EXPECT_NE(mesh.doneError, 0);
        ASSERT_EQ(mesh.Pols().size(), 1u);
        EXPECT_FALSE(mesh.PolOf(f)->removed);
        EXPECT_TRUE(mesh.PolOf(f)->selected);
        // This stops the test when the count is wrong, since the next line reads the first entry.
        // The log was emptied at the top of the pass, so the one message belongs to this command.
        ASSERT_EQ(fakemesh::Errors().size(), 1u);
        EXPECT_EQ(fakemesh::Errors()[0], meshedit::kNotWritten);
    }
}

// The corner positions of the one live face, as (x, y) pairs.
std::vector<std::pair<double, double>> CornersOf(const FakeMeshEdit& mesh) {
    // The list stays empty unless exactly one face is live, so a flip that left two faces or none
    // fails the ring comparison.
    std::vector<std::pair<double, double>> out;
    if (mesh.Pols().size() == 1)
        for (st_GCoreVertex* v : mesh.PolOf(mesh.Pols()[0])->pnts)
            out.push_back({mesh.PntOf(v)->pos[0], mesh.PntOf(v)->pos[1]});
    return out;
}

// a and b the same ring, from any start.
bool SameRing(std::vector<std::pair<double, double>> a, const std::vector<std::pair<double, double>>& b) {
    // The copy is turned one corner at a time through all its starts: (A, B, C) matches (B, C, A)
    // after one turn but never (C, B, A). Rings of different length never match, and an empty ring
    // matches only another empty one.
    for (size_t r = 0; r < a.size(); ++r) {
        if (a == b)
            return true;
        std::rotate(a.begin(), a.begin() + 1, a.end());
    }
    return a.empty() && b.empty();
}

// The flip writes the face turned over (the meshedit session flips twice).
TEST_F(MeshCmds, FlipTurnsTheFaceOver) {
    Pentagon();
    const auto before = CornersOf(mesh);
    auto reversed = before;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(Run(Activate_q_Flip), HOST_AFUNC_OK);
    EXPECT_EQ(mesh.doneError, 0);
    const auto once = CornersOf(mesh);
    // A flipped face may start at any corner, so rings are compared rather than lists. The second
    // check rules out a command that wrote the face back unchanged.
    EXPECT_TRUE(SameRing(once, reversed));
    EXPECT_FALSE(SameRing(once, before));
}

TEST_F(MeshCmds, TwoForegroundLayersOnlySaySo) {
    Pentagon();
    mesh.fgLayers = {1, 2};
    for (auto activate : {Activate_q_MakeTriple, Activate_q_MakeQuad, Activate_q_MakeConvex, Activate_q_Flip,
                          Activate_q_SurfaceToEdges}) {
        // The value -1 is a marker: it survives only if no edit is finished during the command.
        mesh.doneError = -1;
        EXPECT_EQ(Run(activate), HOST_AFUNC_OK);
        EXPECT_EQ(mesh.doneError, -1) << "no edit";
    }
    // The log is not emptied between passes, so it must hold exactly one message from each of the
    // five commands.
    EXPECT_EQ(fakemesh::Errors(), std::vector<std::string>(5, meshedit::kOneLayer));
    EXPECT_EQ(Counts(), std::vector<size_t>({5}));
}

}  // namespace MeshCmdsTest
