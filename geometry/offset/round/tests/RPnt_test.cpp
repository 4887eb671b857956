// Round points at the corner of three faces: the shared edges around the
// corner, and the rail ends across an unrounded edge made one point.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/offset/surfaces/tests/EdgeOpModel.h"
#include "geometry/offset/round/tests/RCornTestUtil.h"
#include "geometry/base/Remap.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/surfaces/FOSur.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/offset/round/RPnt.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"

namespace RPntTest {

namespace {

using V = Vec3<double>;
using Edg = REdg<double>;
using namespace fsuretest;

// Three 4 x 4 faces meeting at the origin (z = 0, y = 0, x = 0); the edges
// along x and z are rounded, the one along y is not.
struct Corner : edgeop::RoundModel {
    // Indexed by store point, so pnts[origin + k] is corner k of the model.
    Container<RPnt<double>> pnts;
    // Edge removals the merge asks for. The constructor only collects them; a test applies them to
    // out with EditElemEdg.
    DynamicArray<RemEdgTopo> rem;
    int origin = -1;

    explicit Corner(double r) {
        const int f = AddPnts(
            m.pnts, {V(0, 0, 0), V(4, 0, 0), V(0, 4, 0), V(0, 0, 4), V(4, 4, 0), V(4, 0, 4), V(0, 4, 4)});
        origin = f;
        const int O = f, X = f + 1, Y = f + 2, Z = f + 3, XY = f + 4, XZ = f + 5, YZ = f + 6;
        // The windings run each shared edge in opposite directions in its two faces: the first
        // face goes O to X and the second closes X to O. The same holds for Z between the second
        // and third faces, and for Y between the third and first.
        edgeop::AddFlat(m, {O, X, XY, Y});
        edgeop::AddFlat(m, {O, Z, XZ, X});
        edgeop::AddFlat(m, {O, Y, YZ, Z});
        m.AllocPntTopo();
        // Picks the first edge of the first two faces, O to X and O to Z. The y edge is left out.
        const auto loops = Records({EdgTopo{0, 0, 0}, EdgTopo{1, 0, 0}});
        RPnt<double>::CreateRPnt(pnts, op.shaEdgs, op.records, m);
        // The radius is chosen per shared edge. Null entries, edges with isoRight.count of 0 and
        // the y edge get 0, which leaves them unrounded.
        Round([&](Edg* e) { return e != nullptr && e->isoRight.count > 0 && !AlongY(*e) ? r : 0.0; },
              e_RoundMode_Fillet);
        // Must follow Round, since it joins the ends of rails that the rounding lays down.
        RPnt<double>::MergeRailSegEndP_ShaEdg(rem, op.shaEdgs, out, pnts);
    }
    // True when both ends of the base segment have x and z at zero, so O to Y passes and O to X
    // fails on b.x = 4. The y values are not looked at.
    static bool AlongY(const Edg& e) {
        const BaseSeg<double>& s = *e.base.Get();
        V a, b;
        s.CalcCp(a, 0);
        s.CalcCp(b, s.Count() - 1);
        return std::abs(a.x) < 1e-12 && std::abs(b.x) < 1e-12 && std::abs(a.z) < 1e-12 &&
               std::abs(b.z) < 1e-12;
    }
};

}  // namespace

TEST(RPntCorner, TheCornerListsItsThreeEdgesOnceEach) {
    Corner c(1);
    ASSERT_GT(c.pnts.Count(), c.origin);
    const RPnt<double>* P = c.pnts[c.origin];
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->pntI, c.origin);
    ASSERT_EQ(P->incidEdgs.Count(), 3);
    int along[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const FwdEdgI f = P->incidEdgs[i];
        ASSERT_GE(f.index, 0);
        for (int j = 0; j < i; ++j)
            EXPECT_NE(P->incidEdgs[j].index, f.index);
        // The direction names the edge's end at the corner.
        const auto& e = dynamic_cast<const Edg&>(*c.op.shaEdgs[f.index]);
        const BaseSeg<double>& s = *e.base.Get();
        V at, far;
        s.CalcCp(at, f.reversed == 0 ? 0 : s.Count() - 1);
        s.CalcCp(far, f.reversed == 0 ? s.Count() - 1 : 0);
        EXPECT_LT(at.Dist(V(0, 0, 0)), 1e-12) << i;
        const double fk[3] = {far.x, far.y, far.z};
        // The far end of an axis edge has one coordinate of 4 and two of 0, so (0, 0, 4) raises
        // only along[2]. One count per axis proves the three edges differ in direction.
        for (int k = 0; k < 3; ++k)
            along[k] += std::abs(fk[k]) > 1 ? 1 : 0;
    }
    EXPECT_EQ(along[0], 1);
    EXPECT_EQ(along[1], 1);
    EXPECT_EQ(along[2], 1);
    EXPECT_FALSE(P->HasCornRound());
    // Every corner of the faces ends a shared edge (free edges too).
    for (int k = 0; k < 7; ++k)
        EXPECT_NE(c.pnts[c.origin + k], nullptr) << k;
}

TEST(RPntCorner, RailEndsAcrossTheUnroundedEdgeAreOnePoint) {
    for (const double r : {0.5, 1.0, 1.75}) {
        Corner c(r);
        const RPnt<double>& P = *c.pnts[c.origin];
        const int n = P.incidEdgs.Count();
        ASSERT_EQ(n, 3);
        int welds = 0;
        for (int i = 0; i < n; ++i) {
            // Three neighbouring entries of the cyclic list, wrapping at the end; B lies between A
            // and C.
            const FwdEdgI fa = P.incidEdgs[i], fb = P.incidEdgs[(i + 1) % n], fc = P.incidEdgs[(i + 2) % n];
            auto* A = dynamic_cast<Edg*>(c.op.shaEdgs[fa.index]);
            auto* B = dynamic_cast<Edg*>(c.op.shaEdgs[fb.index]);
            auto* C = dynamic_cast<Edg*>(c.op.shaEdgs[fc.index]);
            ASSERT_TRUE(A && B && C);
            // With one unrounded edge among three, just one rotation puts it in the middle, which
            // is why welds must end at 1.
            if (!A->IsRounded() || B->IsRounded() || !C->IsRounded())
                continue;
            ++welds;
            EXPECT_TRUE(Corner::AlongY(*B));
            // The last argument selects the rail on the side of B: 1 for A, 0 for C. At a right
            // angle the fillet setback equals the radius, so for r = 0.5 both rails run at y = 0.5
            // and meet at (0, 0.5, 0).
            const EdgRail* ra = A->FindAcwEdgRailMP(fa.reversed, 1);
            const EdgRail* rc = C->FindAcwEdgRailMP(fc.reversed, 0);
            ASSERT_NE(ra, nullptr);
            ASSERT_NE(rc, nullptr);
            const BaseSeg<double>& sa = *A->railSegs[ra->segI];
            const BaseSeg<double>& sc = *C->railSegs[rc->segI];
            const PRef<double>& ea = sa.PC(fa.reversed == 0 ? 0 : sa.Count() - 1);
            const PRef<double>& ec = sc.PC(fc.reversed == 0 ? 0 : sc.Count() - 1);
            // Without this check, two ends that both lack a store point could pass the equality
            // below.
            EXPECT_GE(ea.pnt, 0);
            EXPECT_EQ(ea.pnt, ec.pnt) << r;
            EXPECT_EQ(ea.state, ec.state) << r;
            // Both ends sit on the unrounded edge, the radius out.
            V pa, pc;
            sa.CalcCp(pa, fa.reversed == 0 ? 0 : sa.Count() - 1);
            sc.CalcCp(pc, fc.reversed == 0 ? 0 : sc.Count() - 1);
            EXPECT_NEAR(pa.Dist(V(0, r, 0)), 0, 1e-9) << r;
            EXPECT_NEAR(pc.Dist(V(0, r, 0)), 0, 1e-9) << r;
        }
        // Guards against an empty pass: if the filter above skipped every rotation, none of the
        // rail checks would have run.
        EXPECT_EQ(welds, 1) << r;
        // Removals name output elements and are applied without fault.
        for (int i = 0; i < c.rem.Count(); ++i)
            EXPECT_LT(c.rem[i].elem, c.out.Count());
        EditElemEdg(c.out, c.rem);
    }
}

TEST(RPntEdits, SeveralRemovalsOfOneFaceApplyBeforeItDropsItsEdges) {
    // A pentagon loses edge 1 (the next edge starts at its start) and
    // edge 3 (the previous edge ends at its end): three edges, still closed.
    Nurbs<double> m;
    const int f = AddPnts(m.pnts, {V(0, 0, 0), V(2, 0, 0), V(3, 1, 0), V(1, 3, 0), V(-1, 1, 0)});
    Container<Element<double>> out;
    auto s = LoopSurf(m.pnts, {LineLoop(m.pnts, {f, f + 1, f + 2, f + 3, f + 4})}, 0, 0);
    s->loopOrient = GeomOrient(*s);
    out.Add(s.release(), 2);
    DynamicArray<RemEdgTopo> rem;
    // The third number is the edge, counted in the untouched loop; the fourth says which neighbour
    // takes over the corner. Edge 2 starts as point 2 to point 3; this removal moves its start to
    // point 1 and the next moves its end to point 4. Dropping edge 1 at once would shift the
    // numbering, and 3 would then name the edge from point 4 to point 0.
    rem.Add(RemEdgTopo{0, 0, 1, 1}, 4);
    rem.Add(RemEdgTopo{0, 0, 3, 2}, 4);
    rem.Add(RemEdgTopo{4, 0, 0, 0}, 4);  // no such element: skipped
    EditElemEdg(out, rem);
    const Element<double>& e = *out[0];
    ASSERT_EQ(e.EdgCount(0), 3);
    for (int k = 0; k < 3; ++k) {
        // Compares the end of edge k with the start of the next one; the modulo also checks that
        // the last edge returns to the first.
        const EdgTopo a{0, 0, k}, b{0, 0, (k + 1) % 3};
        EXPECT_LT(e.PC(e.EdgPT(b, 0)).CalcCp().Dist(e.EtpEndP(a).CalcCp()), 1e-12) << k;
    }
}

TEST(RPntEdits, ScratchListsComeBackEmpty) {
    DynamicArray<RemEdgTopo>& rem = RoundEdgNurbs<double>::EditEtpBuffM_Reset();
    rem.Add(RemEdgTopo{0, 0, 0, 0}, 2);
    // Each reset hands back the same shared list, so this second call also empties what rem refers
    // to. A caller must be done with the list before anything resets it again.
    EXPECT_EQ(&RoundEdgNurbs<double>::EditEtpBuffM_Reset(), &rem);
    EXPECT_EQ(rem.Count(), 0);
    Container<BaseSeg<double>>& segs = RPnt<double>::SegBuffM_Reset();
    segs.Add(rctest::Line(V(0, 0, 0), V(1, 0, 0)), 2);
    EXPECT_EQ(RPnt<double>::SegBuffM_Reset().Count(), 0);
}

}  // namespace RPntTest
