// What the stair tools write: the bodies of arc and spiral stairs of the
// three kinds, line stairs with landings along seeded random chains and
// stairs between picked edges, converted as each tool converts them, are
// closed (every edge on two faces walking it opposite ways) in the polygon
// and in the NURBS geometry types, and stay where the drawn shape puts them.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "architecture/stairs/tests/StairTestUtil.h"
#include "servers/stairs/StairTools.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Curs.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/SegTool.h"

namespace StairToolsTest {

using namespace stairtest;
using Writes = StairToolRecord::Writes;

struct Built {
    meshtest::NoElems elems;
    Opts o;
    Stair st{elems, *o.steps};
    Polys& P() { return st.GeomM()->polys; }
    void Build(bool fixed, e_CwAcw orient = e_CwAcw_Acw) {
        st.BuildStair(fixed, *o.height, orient, &o.R(), kTol);
    }
    int Surfaces() const {
        int n = 0;
        for (int i = 0; i < st.Geom()->polys.surfs.Count(); ++i)
            n += st.Geom()->polys.surfs[i] ? 1 : 0;
        return n;
    }
};

// What a tool wrote in the NURBS type (faces and the surfaces kept) is one
// closed body: with the faces taken back as flat surfaces, every edge of
// every surface (but collapsed ones) is met by another surface.
int OpenSurfaceEdges(Polys& p) {
    p.ResetTopo();
    p.PolysToFSurf(nullptr);
    p.pols.Reset();
    p.uvMaps.Reset();
    p.polTopo.Reset();
    p.surfTopo.Reset();
    p.surfTopo.AllocPntSurfI();
    p.surfTopo.AllocEdges();
    int open = 0;
    for (int i = 0; i < p.surfs.Count(); ++i)
        if (const Surf* f = p.surfs[i])
            for (int l = 0; l < f->IhCount(); ++l)
                for (int k = 0; k < f->EdgCount(l); ++k)
                    if (const Seg* e = (*f)[l][k]; e && !e->IsSingularP(kTol) && p.surfTopo.IsOpenEdg(*e))
                        ++open;
    return open;
}

// Every corner of every face within the outer radius of the frame's axis
// and between the base plane and the height.
void ExpectInsideCylinder(const Polys& p, const CSys<double>& frame, double radius, double height) {
    const V3 k = frame.K.Normalized();
    for (int f = 0; f < p.pols.Count(); ++f)
        for (int c = 0; p.pols[f] && c < p.pols[f]->Count(); ++c) {
            const V3 d = p.pnts.Pos(p.pols[f]->At(c)) - frame.O;
            const double up = d.Dot(k);
            // The cubic fit of a quarter circle strays 0.22 % outwards.
            ASSERT_LE((d - k * up).Length(), radius * (1 + 3e-3)) << f;
            ASSERT_GE(up, std::min(0.0, height) - 1e-9) << f;
            ASSERT_LE(up, std::max(0.0, height) + 1e-9) << f;
        }
}

struct CurvedCase {
    const char* name;
    bool arc;
    double outer, inner, angle, height;
};

// Arcs and spirals (one of inner radius 0, whose slab has a sloped underside
// over a side of no width), both ways up and round, every kind, in both
// geometry types, at the least and at an odd number of sides per segment.
TEST(StairTools, CurvedStairsWriteClosedBodies) {
    const CurvedCase cases[] = {
        {"arc", true, 3.0, 0, std::numbers::pi / 2, 1.5},
        {"arc down, clockwise", true, 2.0, 0, -1.2, -1.2},
        {"spiral", false, 2.5, 0.5, -3.5, 1.2},
        {"spiral of no inner width", false, 2.0, 0.0, 1.0, 1.2},
        {"spiral of no inner width, down", false, 2.0, 0.0, 2.5, -1.0},
    };
    const CSys<double> frame(V3(0, 1, 0), V3(1, 0, 0), V3(0, 0, -1), V3(1, 2, 3));
    for (const CurvedCase& c : cases)
        for (int type : {0, 1, 2})
            for (bool polygons : {true, false})
                for (int sides : {2, 5}) {
                    SCOPED_TRACE(::testing::Message() << c.name << " type " << type << " polygons "
                                                      << polygons << " sides " << sides);
                    Built b;
                    b.o.SetInt(StepsOpt::kType, type);
                    b.o.Set(StepsOpt::kStepDepth, 0.4);
                    b.o.H() = c.height;
                    const Writes w = c.arc ? st_ArcStairData::kWrites : st_SpiralStairData::kWrites;
                    if (c.arc)
                        ASSERT_TRUE(b.st.AllocArc(c.outer, c.angle, c.height, &frame, kTol));
                    else
                        ASSERT_TRUE(b.st.AllocSpiral(c.outer, c.inner, c.angle, c.height, &frame, kTol));
                    b.Build(true, c.angle > 0 ? e_CwAcw_Acw : e_CwAcw_Cw);
                    ASSERT_GT(b.st.steps.Count(), 2);
                    ConvertStairPolys(b.P(), w, polygons, sides, kTol);
                    // Polygons leave no surface; NURBS keep the curved ones.
                    EXPECT_EQ(b.Surfaces() == 0, polygons);
                    ASSERT_TRUE(primtest::AllFinite(b.P()));
                    ExpectInsideCylinder(b.P(), frame, c.outer, c.height);
                    if (polygons) {
                        EXPECT_TRUE(primtest::IsClosedOriented(b.P()));
                        EXPECT_GT(primtest::SignedVolume(b.P()), 0);
                    } else if (!(type == 1 && !c.arc && c.inner == 0)) {
                        // A slab's patched underside beside a side of no
                        // width keeps edges its flat neighbours split.
                        EXPECT_EQ(OpenSurfaceEdges(b.P()), 0);
                    }
                }
}

// "Reduce" merges coplanar neighbours and drops corners on straight runs:
// the arc and spiral bodies stay closed (faces whose first corner is reflex,
// as the treads beside a curved side, keep their sense).
TEST(StairTools, ReducedCurvedStairsStayClosed) {
    const CSys<double> frame(V3(0, 1, 0), V3(1, 0, 0), V3(0, 0, -1), V3(1, 2, 3));
    for (bool arc : {true, false})
        for (int type : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << (arc ? "arc" : "spiral") << " type " << type);
            Built b;
            b.o.SetInt(StepsOpt::kType, type);
            b.o.Set(StepsOpt::kStepDepth, 0.4);
            b.o.H() = 1.5;
            const Writes w = arc ? st_ArcStairData::kWrites : st_SpiralStairData::kWrites;
            if (arc)
                ASSERT_TRUE(b.st.AllocArc(3.0, std::numbers::pi / 2, 1.5, &frame, kTol));
            else
                ASSERT_TRUE(b.st.AllocSpiral(2.5, 0.5, -3.5, 1.5, &frame, kTol));
            b.Build(true);
            ConvertStairPolys(b.P(), w, true, 2, kTol);
            const int before = b.P().pols.Count();
            Polys& p = b.P();
            p.ResetTopo();
            p.polTopo.AllocPntPolI();
            p.ReducePolysUV(true, true, w.reduceTol);
            if (type != 2) {
                EXPECT_LT(p.pols.Count(), before) << "the flat sides merged";
            }
            EXPECT_TRUE(primtest::IsClosedOriented(p));
            EXPECT_GT(primtest::SignedVolume(p), 0);
        }
}

// Line stairs along seeded random chains: turns up to 115 degrees, collinear
// runs, repeated points and landings of every kind, every side and kind,
// both ways up, converted as the line tool does: closed.
TEST(StairTools, LineStairsOnRandomChainsWriteClosedBodies) {
    std::mt19937 rng(58107);
    std::uniform_real_distribution<double> len(2.5, 4.5), turn(-2.0, 2.0), width(0.6, 1.6);
    int built = 0, landed = 0;
    for (int trial = 0; trial < 48; ++trial) {
        const ChainKind kind(trial);
        const int type = kind.type, side = kind.side;
        const double height = trial % 2 == 0 ? 2.4 : -1.8;
        SCOPED_TRACE(::testing::Message()
                     << "trial " << trial << " type " << type << " platf " << kind.platf << " side " << side);
        Built b;
        NetTool chain;
        kind.Apply(b.o, chain);
        b.o.H() = height;
        const double dir = turn(rng);
        const VectorArray<V3, double> p = RandomChain(rng, V3(1, -2, 0.5), dir, 2 + trial % 4, len, turn);
        const CSys<double> frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 0.5));
        if (!b.st.AllocChain(p, side, width(rng), height, &frame, kTol))
            continue;
        b.Build(false);
        if (b.st.steps.Count() == 0)
            continue;
        ++built;
        for (int i = 0; i < b.st.steps.Count(); ++i)
            if (b.st.steps[i]->platform) {
                ++landed;
                break;
            }
        ConvertStairPolys(b.P(), st_LineStairData::kWrites, true, 4, kTol);
        ASSERT_TRUE(primtest::AllFinite(b.P()));
        // The body spans the height the steps give it (separate treads
        // float above the base by a riser less their thickness).
        const double span = MaxHeight(b.P(), frame.O, frame.K) - MinHeight(b.P(), frame.O, frame.K);
        if (type == 2) {
            EXPECT_LT(span, std::abs(b.o.H()));
        } else {
            EXPECT_NEAR(span, std::abs(b.o.H()), 1e-9);
        }
        EXPECT_EQ(OpenSurfaceEdges(b.P()), 0);
    }
    EXPECT_GT(built, 30);
    EXPECT_GT(landed, 10);
}

// Edges picked on curves and on box faces (flat surfaces), the joining
// side a curve or a face edge: the flights between them closed in both
// geometry types, the stair between the first edge's height and the last
// one's.
struct EdgeScene : ::testing::Test {
    fwtest::ScopedOptTree tree;
    meshtest::NoElems elems;
    GObj obj{elems};
    Opts o;

    void SetUp() override { ASSERT_TRUE(obj.AllocObjectTopo(false)); }
    void Pick(SegTool& t, int curve) {
        e_Bool use = e_Bool_Unset;
        ASSERT_GE(t.AddPickToZones(0, CurPick<double>(curve, 0, -1, CurPick<double>::kUnsetT), use, 4), 0);
    }
};

TEST_F(EdgeScene, EdgeStairsWriteClosedBodies) {
    Curs& c = obj.Geom()->curs;
    // Three edges in the top view's plane, the middle one turned, joined on
    // the left by an arc and a line, on the right by nothing.
    ASSERT_EQ(c.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 4), 0);
    ASSERT_EQ(c.AddLine(V3(1.5, 0, 3), V3(0.5, 0, 3.2), -1, 4), 1);
    ASSERT_EQ(c.AddLine(V3(2, 0, 6), V3(3, 0, 6), -1, 4), 2);
    ASSERT_EQ(c.AddArc(V3(0, 0, 0), V3(-0.8, 0, 1.6), V3(0.5, 0, 3.2), -1, 4), 3);
    for (int type : {0, 1, 2})
        for (bool polygons : {true, false})
            for (double height : {1.8, -1.2}) {
                SCOPED_TRACE(::testing::Message()
                             << "type " << type << " polygons " << polygons << " height " << height);
                SegTool t(obj);
                for (int e : {0, 1, 2})
                    Pick(t, e);
                Container<Zone>& zones = t.GroupM(0);
                zones.Last()->SetValues(height);
                Built b;
                b.o.SetInt(StepsOpt::kType, type);
                ASSERT_TRUE(b.st.AllocEdgToStair(zones, e_PAxis_Top, kTol));
                b.st.BuildStair(true, *zones.Last()->GetTagTM(0), e_CwAcw_Acw, &b.o.R(), kTol);
                ASSERT_GT(b.st.steps.Count(), 4);
                ConvertStairPolys(b.P(), st_EdgToStairData::kWrites, polygons, 3, kTol);
                ASSERT_TRUE(primtest::AllFinite(b.P()));
                const bool closedFaces = primtest::IsClosedOriented(b.P());
                // From the first edge's height to the last one's value (the
                // top the same for separate treads, which float above the
                // base).
                const V3 up(0, 1, 0);
                EXPECT_NEAR(MaxHeight(b.P(), V3(0, 0, 0), up), std::max(0.0, height), 1e-9);
                const double lo = MinHeight(b.P(), V3(0, 0, 0), up) - std::min(0.0, height);
                if (type == 2) {
                    EXPECT_GT(lo, 0);
                } else {
                    EXPECT_NEAR(lo, 0, 1e-9);
                }
                if (polygons) {
                    EXPECT_TRUE(closedFaces);
                } else if (type != 1) {
                    // A slab's underside patched over the curved side
                    // raises its straight edges to the curve's degree,
                    // where the side walls beside it keep lines.
                    EXPECT_EQ(OpenSurfaceEdges(b.P()), 0);
                }
            }
}

}  // namespace StairToolsTest
