// The smart edge operations over small models: the refine angle, the
// topology display, the curve offset, the corner round, the flat patch,
// the loft and the net patch, and their guards against selections that
// name what the model lacks.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <utility>
#include <set>
#include <vector>

#include "data_structures/cell/Tag.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/offset/round/tests/RoundSolidModel.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "modify/smart/FlatPatchNurbs.h"
#include "modify/smart/OffsetCurNurbs.h"
#include "modify/smart/PatchNurbs.h"
#include "modify/smart/RoundCornNurbs.h"
#include "modify/smart/SmartOpt.h"
#include "modify/smart/TopologyNurbs.h"
#include "modify/smart/tests/SmartTestModel.h"
#include "options/drawing/OffsetOpt.h"
#include "options/drawing/PatchOpt.h"

namespace SmartOpsTest {

namespace {

using V = Vec3<double>;
using Cur = NurbsCurve<double>;
// The value makes a round trip through float, so it is the nearest float to 1e-5 widened to
// double, not the double literal 1e-5. The operations here get it as their tolerance, through Feed
// or the PatchNurbs constructor.
constexpr double kTol = double(float(1e-5));

using smarttest::AddLine;
using smarttest::Feed;

// A flat quad face over four new store points.
Element<double>* AddQuad(Nurbs<double>& m, const std::vector<V>& pts) {
    // Needs at least four points, since r[0] to r[3] are read without a check. Each call appends
    // points of its own even where a position is already in the store, so two quads side by side
    // touch without being welded.
    std::vector<PntPos<double>> r;
    for (const V& p : pts) {
        r.emplace_back(p, m.pnts.AddPoint(p, 16));
        r.back().state = -1;
    }
    Element<double>* e = Element<double>::CreateQuadTri(m.pnts, nullptr, r[0], r[1], r[2], r[3]);
    // Read before the Add, the count is the slot the element is about to take. EdgTopo names
    // elements by that slot, so the two have to agree.
    e->elemIndex = m.elems.Count();
    m.elems.Add(e, 4);
    return e;
}

void SetInt(OptSet& o, int tag, int v) {
    *o.GetTagM(tag)->IntM() = v;
}
// The cast is unchecked: the tag has to exist and hold a DblCell. SetInt likewise writes straight
// through the cell's int pointer.
void SetDbl(HCell& o, int tag, double v) {
    static_cast<DblCell*>(o.GetTagM(tag)->GetM())->m_val = v;
}

// Edges with d at their n iso points each, as the offset tool exports them.
EtpParamSel<double> EdgesAt(const std::vector<EdgTopo>& es, double d, int n = 2) {
    // Builds three containers that refer to each other by index. Two edges with n = 2 give entries
    // (etp 0, run from 0 of 2) and (etp 1, run from 2 of 2) over four values, all equal to d.
    EtpParamSel<double> sel;
    for (const EdgTopo& e : es) {
        EtpParamEntry entry;
        // Both counts are taken before anything is added for this edge, so etp is the edge's own
        // index and the run starts at its first value. Moving the Adds up would shift each by one
        // edge.
        entry.etp = sel.edges.Count();
        entry.run = Interval(sel.values.Count(), n);
        sel.edges.Add(e, 4);
        sel.entries.Add(entry, 4);
        for (int k = 0; k < n; ++k)
            sel.values.Add(d, 8);
    }
    return sel;
}

// The edge is passed on unchecked, which lets the guard tests name elements, loops and edges that
// the model does not have.
EtpParamSel<double> OneEdge(const EdgTopo& e, double d, int n = 2) {
    return EdgesAt({e}, d, n);
}

int CurveCount(const Nurbs<double>& m) {
    // Null slots count as zero, so a result with gaps can still be counted.
    int n = 0;
    for (const Element<double>* e : m.elems)
        n += e && e->Type() == e_ElemType_Curve;
    return n;
}

V Cp(const BaseSeg<double>& s, int i) {
    V p;
    s.CalcCp(p, i);
    return p;
}

// Edges two element edges run along the same way (a face turned over);
// an element of orientation 1 runs its edges backwards.
int SameWayEdgeCount(const Container<Element<double>>& out) {
    // The key is a directed pair of point indices. Where two faces meet along points 3 and 5, one
    // should run 3 to 5 and the other 5 to 3, giving two keys used once each; with one face turned
    // over, a single key is used twice. Neighbours must share point indices, as coinciding but
    // separate points never match.
    std::map<std::pair<int, int>, int> uses;
    for (int i = 0; i < out.Count(); ++i) {
        const Element<double>* el = out[i];
        const bool back = el != nullptr && el->IsOrient() && el->Orient() != 0;
        for (int l = 0; el != nullptr && l < el->IhCount(); ++l)
            for (int k = 0; k < el->EdgCount(l); ++k) {
                const EdgTopo et{i, l, k};
                const int a = el->PC(el->EdgPT(et, 0)).pnt;
                const int z = el->EtpEndP(et).pnt;
                // An edge collapsed to one point reads the same in both directions, so two of them
                // at one point would be counted as a turned face.
                if (a != z)
                    ++uses[back ? std::pair{z, a} : std::pair{a, z}];
            }
    }
    // Counts the directed edges used more than once, not the surplus uses: a key used three times
    // adds one.
    int bad = 0;
    for (const auto& [k, n] : uses)
        bad += n > 1;
    return bad;
}

}  // namespace

// TEST_F takes the suite name from the fixture class, so each group of tests has an empty class of
// its own. The inherited SetUp registers the cell classes and element kinds before every test, and
// the option sets need those to make their tags' cells.
class FlatPatchNurbsAlloc : public smarttest::Registered {};
class GrpNewPntCntMerge : public smarttest::Registered {};
class OffsetCurNurbsAlloc : public smarttest::Registered {};
class PatchNurbsBuild : public smarttest::Registered {};
class RoundEdgNurbsOp : public smarttest::Registered {};
class RoundCornNurbsAlloc : public smarttest::Registered {};
class SmartRefineAngle : public smarttest::Registered {};
class TopologyNurbsAlloc : public smarttest::Registered {};

TEST_F(SmartRefineAngle, LevelsGiveTheirStepsOffGivesNone) {
    struct Case {
        bool on;
        int type;
        double deg;
    };
    // Levels 0 to 4 have steps of their own, types outside them (7 and -1) get the 10 degrees of
    // level 2, and switched off the angle is 0 whatever the type.
    const Case cases[] = {{true, 0, 45}, {true, 1, 20}, {true, 2, 10},  {true, 3, 5},
                          {true, 4, 2},  {true, 7, 10}, {true, -1, 10}, {false, 4, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(smart::RefineAngle(c.on, c.type), c.deg * std::numbers::pi / 180) << c.type;
    // An exact comparison with pi / 4, where EXPECT_DOUBLE_EQ above allows a few units in the last
    // place.
    EXPECT_EQ(smart::RefineAngle(true, 0), 0.7853981633974483);
}

// ---- topology

TEST_F(TopologyNurbsAlloc, SharedEdgeOncePerSurfaceOpenEdgesElsewhere) {
    Nurbs<double> m;
    AddQuad(m, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)});
    AddQuad(m, {V(1, 0, 0), V(2, 0, 0), V(2, 1, 0), V(1, 1, 0)});
    // The second face shares the first's points along x = 1.
    Nurbs<double> shared;
    shared.CopyNurbs(m);
    // The point topology is built once the last element is in and before the model is handed over.
    // The curve offset, corner round, flat patch and edge round tests keep the same order.
    m.AllocPntTopo();
    TopologyOpt o;
    TopologyNurbs t;
    t.ProcessObj(m).ReleaseFromRef();
    // The options are handed over once and their mode is changed afterwards, so the test relies on
    // each Alloc reading the current mode.
    t.ProcessObj(o).ReleaseFromRef();
    SetInt(o, TopologyOpt::kMode, e_TopoSel_None);
    t.Alloc();
    EXPECT_EQ(t.result.m_arr.Count(), 0);
    // Faces over points of their own share nothing: all eight edges open.
    SetInt(o, TopologyOpt::kMode, e_TopoSel_OpenSurfEdg);
    t.Alloc();
    EXPECT_EQ(t.result.m_arr.Count(), 8);
    SetInt(o, TopologyOpt::kMode, e_TopoSel_SharedSurfEdg);
    t.Alloc();
    // Zero after a run that found eight also shows that Alloc starts from an empty result instead
    // of adding to the last one.
    EXPECT_EQ(t.result.m_arr.Count(), 0);

    // Welded: the common edge is shared, once per face.
    Nurbs<double> w;
    DynamicArray<int> idx;
    for (const V& p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(2, 0, 0), V(2, 1, 0)})
        w.pnts.AddPoint(p, 8);
    // Both faces name points 1 and 2: the first runs that edge 1 to 2, the second 2 to 1. Of the
    // eight edge uses two are therefore shared, which leaves the six open ones expected at the
    // end.
    for (const std::vector<int>& f : std::vector<std::vector<int>>{{0, 1, 2, 3}, {1, 4, 5, 2}}) {
        std::vector<PntPos<double>> r;
        for (int i : f) {
            r.emplace_back(w.pnts[i].pos, i);
            r.back().state = -1;
        }
        Element<double>* e = Element<double>::CreateQuadTri(w.pnts, nullptr, r[0], r[1], r[2], r[3]);
        e->elemIndex = w.elems.Count();
        w.elems.Add(e, 2);
    }
    w.AllocPntTopo();
    TopologyNurbs tw;
    tw.ProcessObj(w).ReleaseFromRef();
    // The options still ask for shared surface edges, as set for the unwelded faces above.
    tw.ProcessObj(o).ReleaseFromRef();
    tw.Alloc();
    ASSERT_EQ(tw.result.m_arr.Count(), 2);
    EXPECT_NE(tw.result.m_arr[0].elem, tw.result.m_arr[1].elem);
    EXPECT_EQ(tw.result.m_arr[0].point, -1);
    SetInt(o, TopologyOpt::kMode, e_TopoSel_OpenSurfEdg);
    tw.Alloc();
    EXPECT_EQ(tw.result.m_arr.Count(), 6);
}

TEST_F(TopologyNurbsAlloc, CurveEndsFreeAndConnected) {
    // Two open lines meeting at (1, 0, 0), and a closed triangle.
    Nurbs<double> m;
    // The curves are built over chosen indices because AddLine would give each one points of its
    // own. Here point 1 ends the first line and starts the second, and that common index is what
    // connects them.
    for (const V& p : {V(0, 0, 0), V(1, 0, 0), V(2, 1, 0)})
        m.pnts.AddPoint(p, 8);
    DynamicArray<int> a, b;
    a.Add(0, 2);
    a.Add(1, 2);
    b.Add(1, 2);
    b.Add(2, 2);
    for (DynamicArray<int>* idx : {&a, &b}) {
        auto* c = new Cur(m.pnts, *idx, false);
        c->elemIndex = m.elems.Count();
        m.elems.Add(c, 4);
    }
    // This is element 2. Being closed it has no ends, so it must not appear in any of the lists
    // below.
    AddLine(m, {V(5, 0, 0), V(6, 0, 0), V(5, 1, 0)}, true);
    m.AllocPntTopo();
    TopologyOpt o;
    TopologyNurbs t;
    t.ProcessObj(o).ReleaseFromRef();
    t.ProcessObj(m).ReleaseFromRef();
    struct Case {
        int mode;
        std::vector<std::pair<int, int>> want;  // (element, edge) of each end
    };
    // The two lines have four ends in all. Points 0 and 2 belong to one line each and are free;
    // point 1 is reached from both lines and so is reported twice as connected, once per element.
    const Case cases[] = {
        {e_TopoSel_CurEnds, {{0, 0}, {0, 0}, {1, 0}, {1, 0}}},
        {e_TopoSel_FreeCurEnds, {{0, 0}, {1, 0}}},
        {e_TopoSel_LinkedCurEnds, {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SetInt(o, TopologyOpt::kMode, c.mode);
        t.Alloc();
        // Has to be an ASSERT: the loop below indexes the result by the expected size.
        ASSERT_EQ(t.result.m_arr.Count(), int(c.want.size())) << c.mode;
        for (size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(t.result.m_arr[i].elem, c.want[i].first) << c.mode;
            EXPECT_EQ(t.result.m_arr[i].point, -1);
        }
    }
    // The connected ends are the first line's end and the second's start.
    SetInt(o, TopologyOpt::kMode, e_TopoSel_LinkedCurEnds);
    t.Alloc();
    EXPECT_EQ(t.result.m_arr[0].pnt, 1);
    EXPECT_EQ(t.result.m_arr[1].pnt, 0);
    // Without a model nothing is found or drawn.
    TopologyNurbs none;
    // Only the options are handed over, so Alloc runs with no model at all.
    none.ProcessObj(o).ReleaseFromRef();
    none.Alloc();
    EXPECT_EQ(none.result.m_arr.Count(), 0);
}

// ---- curve offset

TEST_F(OffsetCurNurbsAlloc, SingleGivesOneOffsetDoubleTwo) {
    Nurbs<double> m;
    AddLine(m, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0)}, false);
    m.AllocPntTopo();
    for (int side : {0, 1}) {
        OCurOpt o;
        SetInt(o, OCurOpt::kAxis, 2);  // front: the x-y plane
        SetInt(o, OCurOpt::kSide, side);
        const EtpParamSel<double> sel = OneEdge(EdgTopo{0, 0, 0}, 0.5);
        OffsetCurNurbs c;
        Feed(c, kTol, sel, m, o);
        EXPECT_EQ(CurveCount(c), side == 0 ? 1 : 2) << side;
        EXPECT_EQ(c.delSrcElems.Count(), 0);
        EXPECT_FALSE(c.IsRemoveEditElemI());
        // Each offset runs 0.5 from the picked line y = 0.
        for (const Element<double>* e : c.elems) {
            const auto* cur = dynamic_cast<const BaseCurve<double>*>(e);
            ASSERT_NE(cur, nullptr);
            // The absolute value leaves open which side a single offset falls on: y = 0.5 and y =
            // -0.5 both pass. Only the distance from the picked line is pinned.
            EXPECT_NEAR(std::fabs(Cp(*cur->SegAt(0), 0).y), 0.5, 1e-9);
        }
    }
}

TEST_F(OffsetCurNurbsAlloc, RemovingTheBaseCurveKeepsItsUnpickedSegments) {
    Nurbs<double> m;
    AddLine(m, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(8, 4, 0)}, false);
    m.AllocPntTopo();
    OCurOpt o;
    SetInt(o, OCurOpt::kAxis, 2);
    SetInt(o, OCurOpt::kDelete, 1);
    // The middle one of three segments is picked, so what is left of the curve falls into two
    // separate pieces.
    const EtpParamSel<double> sel = OneEdge(EdgTopo{0, 0, 1}, 0.5);
    OffsetCurNurbs c;
    // The cells go in here as options, model, selection, the reverse of the test above: the
    // operation has to take its inputs in either order.
    Feed(c, kTol, o, m, sel);
    // The offset, then the two unpicked segments as curves of their own.
    EXPECT_EQ(CurveCount(c), 3);
    // The whole source curve is listed for removal though only one of its segments was picked.
    // That is why the two other segments have to come back as new curves, or they would be lost.
    ASSERT_EQ(c.delSrcElems.Count(), 1);
    EXPECT_EQ(c.delSrcElems[0], 0);
    EXPECT_TRUE(c.IsRemoveEditElemI());
    EXPECT_EQ(c.outEtp.Count() > 0, true);
}

TEST_F(OffsetCurNurbsAlloc, SelectionNamingNoEdgeOfTheModelGivesNothing) {
    Nurbs<double> m;
    AddLine(m, {V(0, 0, 0), V(4, 0, 0)}, false);
    m.AllocPntTopo();
    OCurOpt o;
    SetInt(o, OCurOpt::kAxis, 2);
    // The model has one curve with one segment, so these miss by element, loop, edge and a
    // negative element in turn. The distance stays valid, which leaves the bad index as the only
    // reason for an empty result.
    for (const EdgTopo& e : {EdgTopo{5, 0, 0}, EdgTopo{0, 3, 0}, EdgTopo{0, 0, 9}, EdgTopo{-1, 0, 0}}) {
        const EtpParamSel<double> sel = OneEdge(e, 0.5);
        OffsetCurNurbs c;
        Feed(c, kTol, sel, m, o);
        EXPECT_EQ(c.elems.Count(), 0) << e.elem << " " << e.loop << " " << e.edge;
    }
}

// ---- corner round

namespace {

// The rounded copy of an open right-angled polyline (0,0) (4,0) (4,4), its
// corner at (4,0) rounded by v in mode.
std::unique_ptr<RoundCornNurbs> RoundRightAngle(Nurbs<double>& m, int mode, double v, double scale = 0.7) {
    // The model must come in empty: the selection below names element 0, which is this polyline
    // only if nothing was added before it.
    AddLine(m, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0)}, false);
    m.AllocPntTopo();
    // Static, so the options are still alive while the caller uses the returned operation. All
    // calls share them, so mode and scale are written on every call and nothing carries over from
    // the last one.
    static RCornOpt o;
    auto* r = o.At<RoundOpt>(RCornOpt::kRound);
    SetInt(*r, RoundOpt::kMode, mode);
    SetDbl(*r, RoundOpt::kBlendScale, scale);
    Pt0ParamSel<double> sel;
    sel.pts.Add(PtParam<double>{PntTopo{0, 0, 1, 0, 0, 0, -1}, v}, 1);
    auto c = std::make_unique<RoundCornNurbs>();
    Feed(*c, kTol, sel, m, o);
    return c;
}

}  // namespace

TEST_F(RoundCornNurbsAlloc, SquareCornerSetBackByTheModesRule) {
    struct Case {
        int mode;
        double setback;
        bool line;  // the corner segment is a line
    };
    // In mode 0 the value is a radius: an arc of radius 1 in a right angle touches both sides 1
    // from the corner. In mode 1 it is the length of the cut: setbacks of 1 / (2 sin 45°), about
    // 0.7071, on both sides are joined by a line of length 1.
    const Case cases[] = {{0, 1.0, false}, {1, 1.0 / (2 * std::sin(std::numbers::pi / 4)), true}};
    for (const Case& c : cases) {
        Nurbs<double> m;
        auto op = RoundRightAngle(m, c.mode, 1.0);
        ASSERT_EQ(op->elems.Count(), 1) << c.mode;
        const auto* cur = dynamic_cast<const BaseCurve<double>*>(op->elems[0]);
        ASSERT_NE(cur, nullptr);
        // The shortened first side, the corner segment and the shortened second side, in that
        // order; the checks below index them as 0, 1 and 2.
        ASSERT_EQ(cur->SegCount(), 3) << c.mode;
        // The first side now ends the setback before the corner.
        EXPECT_NEAR(Cp(*cur->SegAt(0), cur->SegAt(0)->Count() - 1).x, 4 - c.setback, 1e-6) << c.mode;
        EXPECT_NEAR(Cp(*cur->SegAt(2), 0).y, c.setback, 1e-6) << c.mode;
        const BaseSeg<double>& r = *cur->SegAt(1);
        if (c.line) {
            EXPECT_EQ(r.Count(), 2);
        } else {
            // The fillet is the arc of radius 1 about (3, 1).
            for (const double t : {r.StartT(), r.MidT(), r.EndT()}) {
                V p;
                r.CalcPnt(p, t);
                EXPECT_NEAR((p - V(3, 1, 0)).Length(), 1, 1e-6);
            }
        }
        ASSERT_EQ(op->delSrcElems.Count(), 1);
        EXPECT_EQ(op->roundEdges.Count(), 1);
    }
}

TEST_F(RoundCornNurbsAlloc, BlendIsQuadraticThroughTheCornerOnlyAtScaleOne) {
    for (const double scale : {1.0, 0.7}) {
        Nurbs<double> m;
        auto op = RoundRightAngle(m, 2, 1.0, scale);
        ASSERT_EQ(op->elems.Count(), 1);
        const auto* cur = dynamic_cast<const BaseCurve<double>*>(op->elems[0]);
        ASSERT_NE(cur, nullptr);
        ASSERT_EQ(cur->SegCount(), 3);
        const BaseSeg<double>& b = *cur->SegAt(1);
        // The exact comparison is sound because scale comes unchanged from the list above. At 1.0
        // the segment has three control points with the middle one on the corner; at 0.7 it has
        // four, and only their number is checked.
        if (scale == 1.0) {
            ASSERT_EQ(b.Count(), 3);
            EXPECT_NEAR((Cp(b, 1) - V(4, 0, 0)).Length(), 0, 1e-9);
        } else {
            EXPECT_EQ(b.Count(), 4);
        }
    }
}

TEST_F(RoundCornNurbsAlloc, CornersTheModelLacksAreDropped) {
    Nurbs<double> m;
    AddLine(m, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0)}, false);
    m.AllocPntTopo();
    RCornOpt o;
    Pt0ParamSel<double> sel;
    // The curve has one loop and three points, so these miss by element (7), loop (2) and corner
    // (40).
    for (const PntTopo& p :
         {PntTopo{7, 0, 1, 0, 0, 0, -1}, PntTopo{0, 2, 1, 0, 0, 0, -1}, PntTopo{0, 0, 40, 0, 0, 0, -1}})
        sel.pts.Add(PtParam<double>{p, 1.0}, 4);
    RoundCornNurbs c;
    Feed(c, kTol, sel, m, o);
    EXPECT_EQ(c.elems.Count(), 0);
    // The bad corners must also leave the operation's own selection, not merely be passed over
    // while building.
    EXPECT_EQ(c.sel.pts.Count(), 0);
    EXPECT_EQ(c.delSrcElems.Count(), 0);
}

// ---- point groups

TEST_F(GrpNewPntCntMerge, GroupedAndUngroupedShareOneGroup) {
    GrpNewPntCnt cnt;
    const int a = cnt.TakeGrp(), b = cnt.TakeGrp();
    cnt.MergeGroups(a, b);
    EXPECT_EQ(cnt.Group(a), cnt.Group(b));
    // A point handed out without a group entry joins the group too.
    const int c = cnt.Take();
    // A point without a group entry answers with its own index, so Group can be asked of any point
    // handed out.
    EXPECT_EQ(cnt.Group(c), c);
    cnt.MergeGroups(b, c);
    // b was merged with a before c joined b, so this checks that a merge reaches the whole group
    // and not just the two points named.
    EXPECT_EQ(cnt.Group(c), cnt.Group(a));
    // Two points without groups each, merged, keep one group.
    const int d = cnt.Take(), e = cnt.Take();
    cnt.MergeGroups(d, e);
    EXPECT_EQ(cnt.Group(d), cnt.Group(e));
    EXPECT_NE(cnt.Group(d), cnt.Group(a));
    // A negative index stands for no point: the merge must do nothing and leave the existing group
    // whole.
    cnt.MergeGroups(-1, a);
    EXPECT_EQ(cnt.Group(a), cnt.Group(b));
}

// ---- flat patch

namespace {

std::unique_ptr<FlatPatchNurbs> FlatPatchOfSquares(Nurbs<double>& m, FlatPatchOpt& o, bool holes) {
    AddLine(m, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0)}, true);
    AddLine(m, {V(1, 1, 0), V(3, 1, 0), V(3, 3, 0), V(1, 3, 0)}, true);
    m.AllocPntTopo();
    SetInt(o, FlatPatchOpt::kAxis, 2);
    SetInt(o, FlatPatchOpt::kHoles, holes ? 1 : 0);
    DArEtpCell sel;
    // The selection is computed from the model, so both squares have to be in it by now. Model and
    // options belong to the caller and outlive the returned operation, which was fed both.
    EtpNurbs_CalcAllEtpFnc(sel.m_arr, m);
    auto f = std::make_unique<FlatPatchNurbs>();
    Feed(*f, kTol, sel, m, o);
    return f;
}

}  // namespace

TEST_F(FlatPatchNurbsAlloc, MakeHolesPutsTheInnerLoopIntoTheOuterSurface) {
    {
        Nurbs<double> m;
        FlatPatchOpt o;
        auto f = FlatPatchOfSquares(m, o, true);
        ASSERT_EQ(f->elems.Count(), 1);
        EXPECT_EQ(f->elems[0]->IhCount(), 2);
        EXPECT_EQ(f->elems[0]->Type(), e_ElemType_FlatSurface);
    }
    {
        Nurbs<double> m;
        FlatPatchOpt o;
        auto f = FlatPatchOfSquares(m, o, false);
        // Without holes only a lower bound is pinned: some surface has to come out, however many
        // there are.
        EXPECT_GE(f->elems.Count(), 1);
    }
}

TEST_F(FlatPatchNurbsAlloc, EmptySelectionAndOpenChainsGiveNoSurface) {
    Nurbs<double> m;
    AddLine(m, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0)}, false);
    m.AllocPntTopo();
    FlatPatchOpt o;
    SetInt(o, FlatPatchOpt::kAxis, 2);
    // Gets a model and options but no selection. The second operation below selects the polyline's
    // edges, whose chain ends at (4, 4) and never returns to (0, 0).
    FlatPatchNurbs empty;
    empty.ProcessObj(m).ReleaseFromRef();
    empty.ProcessObj(o).ReleaseFromRef();
    empty.Alloc();
    EXPECT_EQ(empty.elems.Count(), 0);
    DArEtpCell sel;
    EtpNurbs_CalcAllEtpFnc(sel.m_arr, m);
    FlatPatchNurbs open;
    Feed(open, kTol, sel, m, o);
    EXPECT_EQ(open.elems.Count(), 0);
}

TEST_F(FlatPatchNurbsAlloc, SurfacesStandOnTheSourcePointsOncePerCorner) {
    struct Case {
        const char* what;
        bool holes;
        int points;  // distinct corners of the surfaces
        int surfaces;
    };
    // Two open curves meeting at two corners, each with points of its own
    // there; a square with a square hole on eight shared points.
    const std::vector<Case> cases = {{"two halves", false, 4, 1}, {"square with a hole", true, 8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Nurbs<double> m;
        if (c.holes) {
            AddLine(m, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0)}, true);
            AddLine(m, {V(1, 1, 0), V(3, 1, 0), V(3, 3, 0), V(1, 3, 0)}, true);
        } else {
            AddLine(m, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0)}, false);
            AddLine(m, {V(4, 4, 0), V(0, 4, 0), V(0, 0, 0)}, false);
        }
        // The host links are what ExpectSourcePoints recognises source points by, so they are set
        // before the operation reads the model.
        smarttest::LinkLikeHost(m);
        m.AllocPntTopo();
        FlatPatchOpt o;
        SetInt(o, FlatPatchOpt::kAxis, 2);
        SetInt(o, FlatPatchOpt::kHoles, c.holes ? 1 : 0);
        DArEtpCell sel;
        EtpNurbs_CalcAllEtpFnc(sel.m_arr, m);
        FlatPatchNurbs f;
        Feed(f, kTol, sel, m, o);
        ASSERT_EQ(f.elems.Count(), c.surfaces);
        EXPECT_EQ(f.pnts.Count(), c.points);
        // A linked count equal to the point count means that every point of the result stands for
        // a source point, with none made new.
        EXPECT_EQ(smarttest::ExpectSourcePoints(f.pnts, m), c.points);
        // Every corner of every loop names one of those points.
        std::set<int> used;
        for (const Element<double>* e : f.elems)
            for (int l = 0; l < e->IhCount(); ++l)
                for (int k = 0; k < e->EdgCount(l); ++k) {
                    const int p = e->PC(e->EdgPT(EdgTopo{e->elemIndex, l, k}, 0)).pnt;
                    EXPECT_TRUE(p >= 0 && p < f.pnts.Count()) << p;
                    used.insert(p);
                }
        // Together with the point count above this shows that no point is left over: each one is
        // named by a corner of some loop.
        EXPECT_EQ(int(used.size()), c.points);
        EXPECT_TRUE(f.IsValidUv());
    }
}

TEST_F(FlatPatchNurbsAlloc, RemoveCurvesTakesThePickedAndKeepsTheRestOfAPartlyPickedCurve) {
    // A closed square picked whole and the first of an L's two lines.
    Nurbs<double> m;
    AddLine(m, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0)}, true);
    AddLine(m, {V(5, 0, 0), V(6, 0, 0), V(6, 1, 0)}, false);
    smarttest::LinkLikeHost(m);
    m.AllocPntTopo();
    DArEtpCell sel;
    for (int k = 0; k < 4; ++k)
        sel.m_arr.Add(EdgTopo{0, 0, k}, 8);
    // Element 1 is picked only in part. Its single line closes no loop, so it adds no surface, but
    // it does decide what has to be kept when curves are removed.
    sel.m_arr.Add(EdgTopo{1, 0, 0}, 8);
    for (const int remove : {0, 1}) {
        SCOPED_TRACE(remove);
        FlatPatchOpt o;
        SetInt(o, FlatPatchOpt::kAxis, 2);
        SetInt(o, FlatPatchOpt::kRemCur, remove);
        FlatPatchNurbs f;
        Feed(f, kTol, sel, m, o);
        ASSERT_GE(f.elems.Count(), 1);
        EXPECT_EQ(f.elems[0]->Type(), e_ElemType_FlatSurface);
        EXPECT_EQ(f.IsRemoveEditElemI(), remove != 0);
        if (remove == 0) {
            EXPECT_EQ(f.elems.Count(), 1);
            EXPECT_EQ(f.delSrcElems.Count(), 0);
            continue;
        }
        // The surface and the L's second line, on the source's points.
        ASSERT_EQ(f.elems.Count(), 2);
        EXPECT_EQ(f.elems[1]->Type(), e_ElemType_Curve);
        EXPECT_EQ(f.delSrcElems.Count(), 2);
        // Four corners of the square and the two ends of the L's second line. Of the seven source
        // points only (5, 0) is gone, as nothing kept uses it.
        EXPECT_EQ(smarttest::ExpectSourcePoints(f.pnts, m), 6);
    }
}

// ---- patch

TEST_F(PatchNurbsBuild, LoftThroughThreeSectionsAndClosedU) {
    Nurbs<double> m;
    Container<BaseSeg<double>> u;
    for (double x : {0.0, 1.0, 2.0}) {
        Cur* c = AddLine(m, {V(x, 0, x == 1 ? 0.5 : 0), V(x, 2, x == 1 ? 0.5 : 0)}, false);
        // Cloned because the model owns the curve's own segment and the container needs sections
        // of its own.
        u.Add(c->SegAt(0)->Clone(), 3);
    }
    PatchOpt o;
    PatchNurbs open(m, u, o, kTol);
    ASSERT_TRUE(open.HasSurface());
    EXPECT_EQ(open.elems[0]->Type(), e_ElemType_NurbsSurface);
    SetInt(o, PatchOpt::kClosed, 1);
    PatchNurbs closed(m, u, o, kTol);
    EXPECT_TRUE(closed.HasSurface());
    // One section is no loft.
    Container<BaseSeg<double>> one;
    // The options still ask for a closed loft here, and a single section must be refused even so.
    one.Add(u[0]->Clone(), 1);
    PatchNurbs none(m, one, o, kTol);
    EXPECT_FALSE(none.HasSurface());
}

TEST_F(PatchNurbsBuild, NetWithAGridOfTheWrongSizeGivesNoSurface) {
    Nurbs<double> m;
    Container<BaseSeg<double>> u, v;
    for (double x : {0.0, 2.0})
        u.Add(AddLine(m, {V(x, 0, 0), V(x, 2, 0)}, false)->SegAt(0)->Clone(), 2);
    for (double y : {0.0, 2.0})
        v.Add(AddLine(m, {V(0, y, 0), V(2, y, 0)}, false)->SegAt(0)->Clone(), 2);
    DynamicGrid<Vec3<double>> small;
    // Two U and two V curves cross in four places, but this grid holds only two points.
    small.Alloc(1, 2);
    PatchNurbs a(m, u, v, small, kTol);
    EXPECT_FALSE(a.HasSurface());
    Container<BaseSeg<double>> none;
    DynamicGrid<Vec3<double>> grid;
    grid.Alloc(2, 2);
    // The V curves alone make no net, whatever the size of the grid.
    PatchNurbs b(m, none, v, grid, kTol);
    EXPECT_FALSE(b.HasSurface());
}

// ---- edge rounds and offsets as operations

TEST_F(RoundEdgNurbsOp, BoxEdgeReplacesTheTouchedFacesAndForeignEdgesGiveNothing) {
    roundsolid::Box b;
    b.m.AllocPntTopo();
    REdgOpt o;
    SetInt(*o.At<RoundOpt>(REdgOpt::kRound), RoundOpt::kMode, 0);
    {
        const EtpParamSel<double> sel = OneEdge(b.Pick(7, 6), 0.2);
        RoundEdgNurbs<double> r;
        Feed(r, kTol, sel, b.m, o);
        // The six faces rebuilt (the two beside the edge trimmed) and the strip.
        EXPECT_EQ(r.elems.Count(), 7);
        // All six source faces are listed for removal, not only those the round trims, because the
        // result holds a rebuilt copy of each.
        EXPECT_EQ(r.delSrcElems.Count(), 6);
        EXPECT_TRUE(r.IsRemoveEditElemI());
        // The source model is left as it was.
        EXPECT_EQ(b.m.elems.Count(), 6);
        // Vault returns a cell that the caller has to delete; the unique_ptr takes it over.
        const std::unique_ptr<const Cell> vault(r.Vault());
        EXPECT_NE(vault, nullptr);
    }
    for (const EdgTopo& e : {EdgTopo{40, 0, 0}, EdgTopo{0, 5, 0}, EdgTopo{0, 0, 17}}) {
        const EtpParamSel<double> sel = OneEdge(e, 0.2);
        RoundEdgNurbs<double> r;
        Feed(r, kTol, sel, b.m, o);
        EXPECT_EQ(r.elems.Count(), 0) << e.elem << " " << e.loop << " " << e.edge;
        EXPECT_EQ(r.delSrcElems.Count(), 0);
    }
    // Without options nothing is built.
    const EtpParamSel<double> sel = OneEdge(b.Pick(7, 6), 0.2);
    // The selection is valid and the model is given, so the missing options are the only reason to
    // build nothing.
    RoundEdgNurbs<double> none;
    Feed(none, kTol, sel, b.m);
    EXPECT_EQ(none.elems.Count(), 0);
}

TEST_F(RoundEdgNurbsOp, RoundedBoxKeepsTheUntouchedPointsAndStaysClosedAndOutward) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> edges;
        int kept;  // box corners on no rounded edge
    };
    // The corners kept are eight less those on a picked edge. Three edges at corner 7 touch 7, 6,
    // 5 and 3 and leave four; two of them touch 7, 6 and 5 and leave five.
    const std::vector<Case> cases = {
        {"one top edge", {{7, 6}}, 6},
        {"three edges at a corner", {{7, 6}, {7, 5}, {7, 3}}, 4},
        {"two edges beside a sharp one", {{7, 6}, {7, 5}}, 5},
        {"all twelve",
         {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}},
         0},
    };
    for (const Case& c : cases)
        for (const int mode : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.what << " mode " << mode);
            // The box rounded beside a second box left alone.
            roundsolid::Box b;
            std::vector<EdgTopo> picks;
            for (const auto& [from, to] : c.edges)
                picks.push_back(b.Pick(from, to));
            const EtpParamSel<double> sel = EdgesAt(picks, 0.2);
            std::vector<V> far;
            for (int k = 0; k < 8; ++k)
                far.push_back(roundsolid::BoxCorner(k, 1) + V(3, 0, 0));
            // The second box goes in after the first, so its faces start at index 6. The check
            // that every removed element is below 6 relies on that.
            b.Faces(far, roundsolid::kBoxFaces);
            smarttest::LinkLikeHost(b.m);
            b.m.AllocPntTopo();
            REdgOpt o;
            SetInt(*o.At<RoundOpt>(REdgOpt::kRound), RoundOpt::kMode, mode);
            RoundEdgNurbs<double> r;
            Feed(r, kTol, sel, b.m, o);
            ASSERT_GT(r.elems.Count(), 6);
            for (int i = 0; i < r.delSrcElems.Count(); ++i)
                EXPECT_LT(r.delSrcElems[i], 6);
            // Stops at a null element before the checks below look through the elements' edges.
            for (const Element<double>* e : r.elems)
                ASSERT_NE(e, nullptr);
            // The corners no round reaches stay the source's points.
            EXPECT_EQ(smarttest::ExpectSourcePoints(r.pnts, b.m), c.kept);
            EXPECT_TRUE(r.IsValidUv());
            EXPECT_EQ(roundsolid::OpenEdgeCount(r.elems), 0);
            // Outward as the source was: the two uses of every edge run
            // against each other.
            EXPECT_EQ(SameWayEdgeCount(r.elems), 0);
        }
}

TEST_F(RoundEdgNurbsOp, OffsetEdgeCutsTheFacesBesideTheEdge) {
    roundsolid::Box b;
    b.m.AllocPntTopo();
    OEdgOpt o;
    SetInt(o, OEdgOpt::kSide, 1);
    const EtpParamSel<double> sel = OneEdge(b.Pick(7, 6), 0.25);
    OffsetEdgNurbs<double> e;
    Feed(e, kTol, sel, b.m, o);
    EXPECT_GT(e.elems.Count(), 0);
    // Each face the offset touches is replaced, so the removal list is as long as the touched
    // list.
    EXPECT_EQ(e.delSrcElems.Count(), e.touched.Count());
    // A zero distance offsets nothing: the faces come back as they were.
    const EtpParamSel<double> zero = OneEdge(b.Pick(7, 6), 0);
    OffsetEdgNurbs<double> z;
    Feed(z, kTol, zero, b.m, o);
    // One element per touched face means that no strip or extra face was added for the zero
    // distance.
    EXPECT_EQ(z.elems.Count(), z.touched.Count());
}

}  // namespace SmartOpsTest
