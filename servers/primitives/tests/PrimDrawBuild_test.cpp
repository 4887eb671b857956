// The drawn tools' builds through their records over a small host mesh: the
// sketch written as curves (corners and radii as drawn), combined with the
// selected curves, slicing the selected floor, the polygon with the faces it
// overlaps, the closing rule, and refused writes that remove nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwElements.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "objects/gobj/tests/GObjCurScene.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "servers/primitives/PrimDrawTools.h"
#include "options/Opt.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace PrimDrawBuildTest {

using V = Vec3<double>;
using VH = std::vector<st_GCoreVertex*>;

constexpr double kTol = 1e-9;

// The ground plane the top view sketches on: local x along X, y along -Z.
const CSys<double> kGround = gobjcurtest::Frame(V(0, 0, 0), V(0, 1, 0));

double FaceArea(const std::vector<V>& c) {
    V n(0, 0, 0);
    for (size_t i = 0; i < c.size(); ++i)
        n = n + c[i].Cross(c[(i + 1) % c.size()]);
    return n.Length() / 2;
}

class DrawBuild : public ToolRecordTest {
protected:
    // The floor square [0, 4] x [0, 4] in y = 0.
    st_GCorePolygon* Floor(bool selected) {
        VH p = {mesh.AddPnt(0, 0, 0), mesh.AddPnt(4, 0, 0), mesh.AddPnt(4, 0, 4), mesh.AddPnt(0, 0, 4)};
        st_GCorePolygon* f = mesh.AddPol(HOST_ID_FACE, p, mesh.Intern("Floor"));
        mesh.Select(f, selected);
        return f;
    }
    // A closed curve square [x0, x1] x [z0, z1] in y = 0 written as the
    // plug-in writes curves; selected.
    st_GCorePolygon* CurveSquare(double x0, double z0, double x1, double z1) {
        Curs c;
        VectorArray<V, double> pts;
        for (const V& p : {V(x0, 0, z0), V(x1, 0, z0), V(x1, 0, z1), V(x0, 0, z1)})
            pts.Add(p, 4);
        c.AddPolyLine(pts, true, -1, 1);
        const size_t before = mesh.Pols().size();
        LwElements es;
        es.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, mesh.Op());
        es.BuildBegin(nullptr);
        EXPECT_EQ(es.WriteCurs(c.CurList, *c.PntStore, nullptr), 0);
        EXPECT_EQ(mesh.Pols().size(), before + 1);
        st_GCorePolygon* h = mesh.Pols().back();
        mesh.Select(h, true);
        return h;
    }
    // The live curves of the mesh, read back. As a host does when an edit
    // ends, removed points that live polygons still use stay (the fake
    // removes them at once).
    void ReadCurves(Curs& out) {
        for (st_GCorePolygon* h : mesh.Pols())
            for (st_GCoreVertex* v : mesh.PolOf(h)->pnts)
                mesh.PntOf(v)->removed = false;
        LwElements es;
        es.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, mesh.Op());
        out.AllocCurs(es);
    }
    // The arc from the origin through (1, 0, 0) and (0, 0, 1), built: its
    // first curve, null when none (a failure then reported).
    const Cur* BuildQuarterArc(st_ArcData& arc) {
        Click(arc.Arc(), {V(0, 0, 0), V(1, 0, 0), V(0, 0, 1)});
        EXPECT_TRUE(arc.Arc().IsValidArc());
        EXPECT_EQ(arc.Build(mesh.Op()), nullptr);
        return arc.curs->CurAt(0);
    }
    static void SetPrim(int tag, int v) { *OptSetTag(Opt::kPrim, tag)->IntM() = v; }
    static int PrimInt(int tag) { return OptSetTag(Opt::kPrim, tag)->Int(); }
};

bool Near(const V& a, const V& b, double tol = 1e-9) {
    return (a - b).Length() < tol;
}

// The control positions of a curve's segments (joints once).
std::vector<V> Corners(const Cur& c) {
    std::vector<V> out;
    for (int j = 0; j < c.SegCount(); ++j) {
        V p;
        c.SegAt(j)->CalcStartPos(p);
        out.push_back(p);
    }
    return out;
}

bool HasNear(const std::vector<V>& list, const V& p) {
    for (const V& q : list)
        if (Near(p, q, 1e-7))
            return true;
    return false;
}

// Without a selection the buttons leave the mode off: the rectangle is
// written as one closed curve through the drawn corners, the circle as one
// closed curve at its radius about the centre, in the ground plane.
TEST_F(DrawBuild, RectangleAndCircleWrittenAsCurvesWhereDrawn) {
    SetPrim(PrimOpt::kCurBoolean, 2);
    auto& rect = Activate<st_RectangleData>(Activate_q_RectangleTool);
    Click(rect.Rect(), {V(0, 0, 0), V(2, 0, 1)});
    EXPECT_EQ(rect.Build(mesh.Op()), nullptr);
    EXPECT_EQ(PrimInt(PrimOpt::kCurBoolean), 0);
    auto& circ = Activate<st_CircleData>(Activate_q_CircleTool);
    Click(circ.Circ(), {V(1, 0, 3), V(2.5, 0, 3)});
    EXPECT_EQ(circ.Build(mesh.Op()), nullptr);

    Curs got;
    ReadCurves(got);
    ASSERT_EQ(got.CurCount(), 2);
    const Cur& r = *got.CurAt(0);
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.SegCount(), 4);
    for (const V& p : {V(0, 0, 0), V(2, 0, 0), V(2, 0, 1), V(0, 0, 1)})
        EXPECT_TRUE(HasNear(Corners(r), p)) << p.x << " " << p.z;
    const Cur& c = *got.CurAt(1);
    EXPECT_TRUE(c.closed);
    EXPECT_EQ(c.SegCount(), 4);
    for (const V& s : gobjcurtest::Samples(c, kGround, 16)) {
        EXPECT_NEAR(std::hypot(s.x - 1, s.y + 3), 1.5, 1e-9);
        EXPECT_NEAR(s.z, 0, 1e-12);
    }
    EXPECT_NEAR(gobjcurtest::LoopArea(c, kGround), M_PI * 2.25, 1e-3);
}

// "ADD" over a selected curve square: the written curves bound the union
// of the square and the rectangle, and the square's curve is gone; "SUB"
// leaves the square less the rectangle; a stored -1 is a cut.
TEST_F(DrawBuild, RectangleCombinedWithSelectedCurves) {
    struct Case {
        int stored, acting;
        std::vector<double> areas;
    } cases[] = {
        {1, 1, {4 + 2 - 0.25}},
        {2, 2, {4 - 0.25}},
        {-1, 4, {4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        for (st_GCorePolygon* h : mesh.Pols())
            mesh.PolOf(h)->removed = true;
        st_GCorePolygon* square = CurveSquare(0, 0, 2, 2);
        SetPrim(PrimOpt::kCurBoolean, k.stored);
        auto& rect = Activate<st_RectangleData>(Activate_q_RectangleTool);
        Click(rect.Rect(), {V(1.5, 0, 1.5), V(3.5, 0, 2.5)});
        EXPECT_EQ(rect.Build(mesh.Op()), nullptr);
        EXPECT_EQ(PrimInt(PrimOpt::kCurPolBoolean), 0);
        EXPECT_EQ(PrimInt(PrimOpt::kCurBoolean), k.acting);
        // Every mode replaces the square by its combination.
        EXPECT_TRUE(mesh.PolOf(square)->removed);
        Curs got;
        ReadCurves(got);
        EXPECT_EQ(gobjcurtest::RegionAreas(got, kGround, 1e-7), k.areas);
    }
}

// Fault: the same rectangle drawn again over the selected one left two
// coincident outlines on "ADD" and lost it as pieces otherwise. Drawn from
// either corner, "ADD" leaves the one outline and "SUB" none.
TEST_F(DrawBuild, RectangleDrawnOverTheSameSelectedRectangle) {
    struct Case {
        int mode;
        V from, to;
        size_t curves;
    } cases[] = {
        {1, V(0, 0, 0), V(2, 0, 2), 1},
        {1, V(2, 0, 2), V(0, 0, 0), 1},
        {2, V(0, 0, 0), V(2, 0, 2), 0},
        {2, V(0, 0, 2), V(2, 0, 0), 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << k.mode << " from " << k.from.x << " " << k.from.z);
        for (st_GCorePolygon* h : mesh.Pols())
            mesh.PolOf(h)->removed = true;
        CurveSquare(0, 0, 2, 2);
        SetPrim(PrimOpt::kCurBoolean, k.mode);
        auto& rect = Activate<st_RectangleData>(Activate_q_RectangleTool);
        Click(rect.Rect(), {k.from, k.to});
        EXPECT_EQ(rect.Build(mesh.Op()), nullptr);
        Curs got;
        ReadCurves(got);
        EXPECT_EQ(size_t(got.CurCount()), k.curves);
        if (k.curves == 1) {
            EXPECT_EQ(gobjcurtest::RegionAreas(got, kGround, 1e-7), std::vector<double>{4});
        }
    }
}

// "SLC" with the floor selected: the floor is replaced by faces covering
// it whole, one of them the drawn rectangle.
TEST_F(DrawBuild, RectangleSlicesTheSelectedFloor) {
    st_GCorePolygon* floor = Floor(true);
    SetPrim(PrimOpt::kCurBoolean, 1);
    auto& rect = Activate<st_RectangleData>(Activate_q_RectangleTool);
    Click(rect.Rect(), {V(1, 0, 1), V(3, 0, 2)});
    EXPECT_EQ(rect.Build(mesh.Op()), nullptr);
    EXPECT_EQ(PrimInt(PrimOpt::kCurPolBoolean), 1);
    EXPECT_EQ(PrimInt(PrimOpt::kCurBoolean), 1);
    EXPECT_TRUE(mesh.PolOf(floor)->removed);
    const auto faces = Faces();
    ASSERT_GE(faces.size(), 2u);
    double total = 0;
    int inner = 0;
    for (const auto& f : faces) {
        total += FaceArea(f);
        bool inside = true;
        for (const V& p : f) {
            EXPECT_NEAR(p.y, 0, 1e-12);
            inside = inside && p.x > 1 - kTol && p.x < 3 + kTol && p.z > 1 - kTol && p.z < 2 + kTol;
        }
        inner += inside ? 1 : 0;
        if (inside) {
            EXPECT_NEAR(FaceArea(f), 2, 1e-9);
        }
    }
    EXPECT_NEAR(total, 16, 1e-9);
    EXPECT_EQ(inner, 1);
}

// A mesh that refuses every polygon: the slice, the curve boolean and the
// polygon report an error and remove nothing.
TEST_F(DrawBuild, RefusedWritesReportAnErrorAndRemoveNothing) {
    st_GCorePolygon* floor = Floor(true);
    SetPrim(PrimOpt::kCurBoolean, 1);
    mesh.refusePolys = true;
    auto& rect = Activate<st_RectangleData>(Activate_q_RectangleTool);
    Click(rect.Rect(), {V(1, 0, 1), V(3, 0, 2)});
    const char* error = rect.Build(mesh.Op());
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, kDrawnWriteError);
    EXPECT_FALSE(mesh.PolOf(floor)->removed);

    auto& poly = Activate<st_PolygonData>(Activate_q_PolygonTool);
    Click(poly.Net(), {V(1, 0, 1), V(3, 0, 1), V(3, 0, 3)});
    EXPECT_STREQ(poly.Build(mesh.Op()), kDrawnWriteError);
    EXPECT_FALSE(mesh.PolOf(floor)->removed);
    EXPECT_EQ(mesh.Pols().size(), 1u);

    mesh.refusePolys = false;
    st_GCorePolygon* square = CurveSquare(5, 0, 7, 2);
    mesh.refusePolys = true;
    mesh.Select(floor, false);
    auto& add = Activate<st_RectangleData>(Activate_q_RectangleTool);
    Click(add.Rect(), {V(6, 0, 1), V(8, 0, 3)});
    EXPECT_STREQ(add.Build(mesh.Op()), kDrawnWriteError);
    EXPECT_FALSE(mesh.PolOf(square)->removed);
}

// The polygon: three clicks over the selected floor with "Join" 0 write
// the floor again unchanged (its surface kept) and the new face; the old
// floor goes.
TEST_F(DrawBuild, PolygonRewritesTheOverlappedFacesAndAddsItsFace) {
    st_GCorePolygon* floor = Floor(true);
    auto& poly = Activate<st_PolygonData>(Activate_q_PolygonTool);
    Click(poly.Net(), {V(1, 0, 1), V(3, 0, 1), V(3, 0, 3)});
    EXPECT_EQ(poly.Build(mesh.Op()), nullptr);
    EXPECT_EQ(chain.Count(), 3);
    EXPECT_TRUE(mesh.PolOf(floor)->removed);
    const auto faces = Faces();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0], (std::vector<V>{V(0, 0, 0), V(4, 0, 0), V(4, 0, 4), V(0, 0, 4)}));
    EXPECT_EQ(std::string(mesh.PolOf(mesh.Pols()[0])->surface), "Floor");
    ASSERT_EQ(faces[1].size(), 3u);
    for (const V& p : {V(1, 0, 1), V(3, 0, 1), V(3, 0, 3)})
        EXPECT_TRUE(HasNear(faces[1], p));
    // Away from the floor the floor stays and only the face is written.
    auto& far = Activate<st_PolygonData>(Activate_q_PolygonTool);
    Click(far.Net(), {V(10, 0, 10), V(11, 0, 10), V(11, 0, 11)});
    const size_t before = mesh.Pols().size();
    EXPECT_EQ(far.Build(mesh.Op()), nullptr);
    EXPECT_EQ(mesh.Pols().size(), before + 1);
    // Two points make no face.
    auto& two = Activate<st_PolygonData>(Activate_q_PolygonTool);
    Click(two.Net(), {V(1, 0, 1), V(2, 0, 1)});
    EXPECT_EQ(two.Build(mesh.Op()), nullptr);
    EXPECT_EQ(mesh.Pols().size(), before + 1);
    EXPECT_EQ(chain.Count(), 2);
}

// The closing rule over a selected curve (so the mode stays): two points
// stay open with "SUB", three close, "OFF" leaves them open; a locked chain
// is closed whatever the mode. A polyline closes by a line to its start.
TEST_F(DrawBuild, LineClosesByTheModeWithThreePointsOrMore) {
    struct Case {
        int mode;
        int points;
        bool closed;
    } cases[] = {{2, 2, false}, {2, 3, true}, {0, 3, false}, {1, 3, true}, {3, 3, false}, {4, 3, false}};
    const V pts[] = {V(5, 0, 5), V(7, 0, 5), V(7, 0, 7)};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + " " + std::to_string(k.points));
        CurveSquare(0, 0, 1, 1);
        SetPrim(PrimOpt::kCurBoolean, k.mode);
        auto& line = Activate<st_LineData>(Activate_q_LineTool);
        for (int i = 0; i < k.points; ++i)
            Click(line.Net(), {pts[i]});
        EXPECT_EQ(line.Build(mesh.Op()), nullptr);
        const Cur* c = line.curs->CurAt(0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->closed != 0, k.closed);
        EXPECT_EQ(c->SegCount(), k.points - 1 + (k.closed ? 1 : 0));
        if (k.closed) {
            V end;
            c->SegAt(c->SegCount() - 1)->CalcEndPos(end);
            EXPECT_TRUE(Near(end, pts[0]));
        }
    }
}

// A locked chain is written closed with the mode off; open, the same
// chain stays open.
TEST_F(DrawBuild, LockedLineIsClosedWhateverTheMode) {
    for (bool lock : {true, false}) {
        SCOPED_TRACE(lock);
        auto& line = Activate<st_LineData>(Activate_q_LineTool);
        Click(line.Net(), {V(0, 0, 0), V(2, 0, 0), V(2, 0, 2), V(0, 0, 2)});
        if (lock)
            line.Net().Close();
        EXPECT_EQ(IntOf(line.Net(), NetTool::kLocked), lock ? 1 : 0);
        EXPECT_EQ(line.Build(mesh.Op()), nullptr);
        EXPECT_EQ(PrimInt(PrimOpt::kCurBoolean), 0);
        const Cur* c = line.curs->CurAt(0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->closed != 0, lock);
        EXPECT_EQ(c->SegCount(), lock ? 4 : 3);
    }
}

// "Cur" of three points is one segment: dots at its three test points,
// from its start to its end, until the next build; the written curve
// passes through the first and last clicks.
TEST_F(DrawBuild, CurveLineLeavesDotsOfItsOneSegment) {
    *OptSetTag(Opt::kLine, ChainToolOpt::kLineType)->IntM() = 1;
    auto& line = Activate<st_LineData>(Activate_q_LineTool);
    Click(line.Net(), {V(0, 0, 0), V(1, 0, 2), V(2, 0, 0)});
    EXPECT_EQ(line.Build(mesh.Op()), nullptr);
    ASSERT_EQ(newton_iso.Count(), 3);
    EXPECT_TRUE(Near(newton_iso[0], V(0, 0, 0)));
    EXPECT_TRUE(Near(newton_iso[2], V(2, 0, 0)));
    EXPECT_NEAR(newton_iso[1].x, 1, 1e-7);
    Curs got;
    ReadCurves(got);
    ASSERT_EQ(got.CurCount(), 1);
    EXPECT_EQ(got.CurAt(0)->SegCount(), 1);
    // A spline of the same points writes a curve through all three.
    *OptSetTag(Opt::kLine, ChainToolOpt::kLineType)->IntM() = 2;
    auto& spl = Activate<st_LineData>(Activate_q_LineTool);
    Click(spl.Net(), {V(0, 0, 0), V(1, 0, 2), V(2, 0, 0)});
    EXPECT_EQ(spl.Build(mesh.Op()), nullptr);
    EXPECT_EQ(newton_iso.Count(), 0);
    Curs both;
    ReadCurves(both);
    ASSERT_EQ(both.CurCount(), 2);
    const std::vector<V> s = gobjcurtest::Samples(*both.CurAt(1), kGround, 256);
    double nearMid = 1e9;
    for (const V& p : s)
        nearMid = std::min(nearMid, std::hypot(p.x - 1, p.y + 2));
    EXPECT_LT(nearMid, 1e-6);
}

// An arc with "SUB" over a selected curve is a sector: closed, through the
// pivot (its centre); without a region mode it stays an open arc.
TEST_F(DrawBuild, ArcClosesAsASectorThroughThePivot) {
    for (int mode : {2, 0}) {
        SCOPED_TRACE(mode);
        CurveSquare(-5, -5, -4, -4);
        SetPrim(PrimOpt::kCurBoolean, mode);
        auto& arc = Activate<st_ArcData>(Activate_q_ArcTool);
        const Cur* c = BuildQuarterArc(arc);
        ASSERT_NE(c, nullptr);
        const HndLeg* pivot = arc.Arc().PivotHnd();
        ASSERT_NE(pivot, nullptr);
        EXPECT_EQ(c->closed != 0, mode == 2);
        bool atPivot = false;
        for (const V& p : Corners(*c))
            atPivot = atPivot || Near(p, pivot->Pos(), 1e-9);
        EXPECT_EQ(atPivot, mode == 2);
    }
}

// "Spiral" 0 with a depth: a helix of the arc's radius about the pivot,
// rising by the depth along the sketch's normal.
TEST_F(DrawBuild, ArcWithDepthIsAHelixOfConstantRadius) {
    *OptSetTag(Opt::kArc, ArcToolOpt::kDepthType)->IntM() = 1;
    *DblMP(g_opt->At<ArcToolOpt>(Opt::kArc), ArcToolOpt::kDepth) = 2;
    auto& arc = Activate<st_ArcData>(Activate_q_ArcTool);
    const Cur* c = BuildQuarterArc(arc);
    ASSERT_NE(c, nullptr);
    CSys<double> cs;
    ASSERT_TRUE(arc.Arc().CalcToolRCSys(cs));
    const double r = arc.Arc().Radius();
    const std::vector<V> s = gobjcurtest::Samples(*c, cs, 32);
    ASSERT_GT(s.size(), 2u);
    for (const V& p : s)
        EXPECT_NEAR(std::hypot(p.x, p.y), r, 2e-3 * r);
    EXPECT_NEAR(s.front().z, 0, 1e-9);
    EXPECT_NEAR(std::fabs(s.back().z), 2, 1e-9);
    Curs got;
    ReadCurves(got);
    EXPECT_EQ(got.CurCount(), 1);
}

// Random rectangles over the floor, some across its edges: "SLC" replaces
// the floor by faces of its whole area, one of them the overlap.
TEST_F(DrawBuild, RandomRectanglesSliceTheFloorKeepingItsArea) {
    std::mt19937 rng(105);
    std::uniform_real_distribution<double> centre(0.2, 3.8), side(0.3, 3.0);
    for (int i = 0; i < 20; ++i) {
        for (st_GCorePolygon* h : mesh.Pols())
            mesh.PolOf(h)->removed = true;
        st_GCorePolygon* floor = Floor(true);
        const double cx = centre(rng), cz = centre(rng), w = side(rng), h = side(rng);
        const V a(cx - w / 2, 0, cz - h / 2), b(cx + w / 2, 0, cz + h / 2);
        SCOPED_TRACE(std::to_string(a.x) + " " + std::to_string(a.z) + " " + std::to_string(b.x) + " " +
                     std::to_string(b.z));
        SetPrim(PrimOpt::kCurBoolean, 1);
        auto& rect = Activate<st_RectangleData>(Activate_q_RectangleTool);
        Click(rect.Rect(), {a, b});
        ASSERT_EQ(rect.Build(mesh.Op()), nullptr);
        EXPECT_TRUE(mesh.PolOf(floor)->removed);
        const double overlap =
            (std::min(b.x, 4.0) - std::max(a.x, 0.0)) * (std::min(b.z, 4.0) - std::max(a.z, 0.0));
        double total = 0, inner = 0;
        for (const auto& f : Faces()) {
            total += FaceArea(f);
            bool inside = true;
            for (const V& p : f)
                inside =
                    inside && p.x > a.x - kTol && p.x < b.x + kTol && p.z > a.z - kTol && p.z < b.z + kTol;
            if (inside)
                inner += FaceArea(f);
        }
        EXPECT_NEAR(total, 16, 1e-9);
        EXPECT_NEAR(inner, overlap, 1e-9);
    }
}

// An ellipse needs both radii; a circle only the first.
TEST_F(DrawBuild, EllipseWithoutItsSecondRadiusWritesNothing) {
    auto& circ = Activate<st_CircleData>(Activate_q_CircleTool);
    Click(circ.Circ(), {V(1, 0, 1), V(2, 0, 1)});
    circ.Circ().ChangeMode(CircTool::kModeElps);
    *DblMP(circ.Circ().SizeM(), CircToolSize::kRadiusB) = 0;
    EXPECT_EQ(circ.Build(mesh.Op()), nullptr);
    EXPECT_EQ(mesh.Pols().size(), 0u);
    *DblMP(circ.Circ().SizeM(), CircToolSize::kRadiusB) = 0.5;
    EXPECT_EQ(circ.Build(mesh.Op()), nullptr);
    Curs got;
    ReadCurves(got);
    ASSERT_EQ(got.CurCount(), 1);
    EXPECT_NEAR(gobjcurtest::LoopArea(*got.CurAt(0), kGround), M_PI * circ.Circ().RadiusA() * 0.5, 1e-3);
}

TEST(DrawnRegionMode, AddSubtractAndIntersectWithPolygonsAskForARegion) {
    struct Case {
        int curPol, mode;
        bool region;
    } cases[] = {{0, 0, false}, {0, 1, true},  {0, 2, true},  {0, 3, false}, {0, 4, false},
                 {1, 0, false}, {1, 1, false}, {1, 2, true},  {1, 3, true},  {1, 4, false},
                 {0, -3, true}, {0, -4, true}, {1, -2, true}, {0, 7, true},  {0, -1, false}};
    for (const Case& k : cases)
        EXPECT_EQ(IsDrawnRegionMode(k.curPol, k.mode), k.region) << k.curPol << " " << k.mode;
}

}  // namespace PrimDrawBuildTest
