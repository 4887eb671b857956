// Offset loop sets: built from the region loops of a set by side, from wall
// sides and from the outline and holes of a flat surface; connected,
// exported and drawn as a preview.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/offset/loops/tests/OffsetLoopTestUtil.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/Loops.h"
#include "geometry/offset/loops/OLoops.h"
#include "geometry/offset/loops/OffsetLoopParam.h"
#include "geometry/offset/ShaEdg.h"
#include "tools/framework/RecordVpt.h"

#include <gtest/gtest.h>

namespace OLoopsTest {

namespace {

using namespace oltest;
using Set = OLoops<double>;
using Cur = NurbsCurve<double>;

constexpr double kTol = 1e-9;

// A model of a 6 x 4 rectangle (element 0, edges 0 to 3) and an open
// polyline (element 1, edges 0 and 1), with a region loop set over them:
// source branches 0 to 3 the rectangle's sides, 4 and 5 the polyline's.
// Loop 0 is the polyline (open), loop 1 the rectangle anticlockwise, loop 2
// the rectangle clockwise.
struct Model {
    Points<double> table;
    Container<Element<double>> elems;
    Loops<double> set;

    Model() {
        for (const V3& p :
             {V3(0, 0, 0), V3(6, 0, 0), V3(6, 4, 0), V3(0, 4, 0), V3(10, 0, 0), V3(14, 0, 0), V3(14, 3, 0)})
            table.AddPoint(p, 8);
        DynamicArray<int> rect, poly;
        for (int i : {0, 1, 2, 3})
            rect.Add(i, 4);
        for (int i : {4, 5, 6})
            poly.Add(i, 4);
        elems.Add(new Cur(table, rect, true), 2);
        elems.Add(new Cur(table, poly, false), 2);
        for (int k = 0; k < 6; ++k) {
            SrcBranch<double> sb;
            sb.index = k;
            sb.edge = k < 4 ? EdgTopo{0, 0, k} : EdgTopo{1, 0, k - 4};
            sb.flags = k < 4 ? f_SrcBranch_OnAcw | f_SrcBranch_OnCw : 0;
            set.branches.Add(sb, 8);
        }
        AddLoop({4, 5}, e_FwdRev(0), -1, true);
        AddLoop({0, 1, 2, 3}, e_FwdRev(0), 1, false);
        AddLoop({3, 2, 1, 0}, e_FwdRev(1), 0, false);
        set.openLoops.Add(0, 1);
        set.acwLoops.Add(1, 1);
        set.otherLoops.Add(2, 1);
    }
    Loop<double>* AddLoop(std::initializer_list<int> branches, e_FwdRev dir, int orient, bool open) {
        auto* l = new Loop<double>();
        for (int k : branches) {
            LoopBranch<double> lb;
            lb.index = k;
            lb.edge = set.branches[k].edge;
            lb.reversed = dir;
            l->branches.Add(lb, 4);
        }
        l->orient = orient;
        l->open = open ? 1 : 0;
        l->index = set.loops.Count();
        set.loops.Add(l, 4);
        return l;
    }
    Loop<double>& L(int i) { return *set.loops[i]; }
};

// One run of two values for every source branch.
ArrIntrArr<double> Values(double v, int n) {
    ArrIntrArr<double> vals;
    for (int k = 0; k < n; ++k)
        vals.AddIntr2Item(v, v, 2 * n, n);
    return vals;
}

struct LoopSeen {
    int closed;
    double d;  // the first sample's offset
    uint32_t flags;
};

std::vector<LoopSeen> Seen(const Set& s) {
    std::vector<LoopSeen> v;
    for (const OLoop* l : s.loops)
        v.push_back({l->closed, l->First()->isos[0].d, l->First()->offset->flags});
    return v;
}

TEST(OLoopsAlloc, FromRegionLoopsBySide) {
    Model m;
    const ArrIntrArr<double> vals = Values(-1.5, 6);
    struct Case {
        int side;
        std::vector<LoopSeen> want;
    };
    // Open loops first, then anticlockwise, then clockwise ones.
    const Case cases[] = {
        // Side 0: open values kept; anticlockwise -e of e <= 0; clockwise
        // only e >= 0 (0 here).
        {0, {{0, -1.5, 0x90}, {1, 1.5, 0x310}, {1, 0, 0x690}}},
        // Side 1: two loops for an open loop, |e| and -|e|; closed ones |e|.
        {1, {{0, 1.5, 0x90}, {0, -1.5, 0x90}, {1, 1.5, 0x310}, {1, 1.5, 0x690}}},
        // Any other side: closed loops only, values as they are.
        {2, {{1, -1.5, 0x310}, {1, -1.5, 0x690}}},
    };
    for (const Case& c : cases) {
        Set s(&m.elems);
        s.AllocFromLoops(m.set, vals, c.side, false, 0, kTol, World());
        const auto got = Seen(s);
        ASSERT_EQ(got.size(), c.want.size()) << c.side;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].closed, c.want[i].closed) << c.side << " " << i;
            EXPECT_EQ(got[i].d, c.want[i].d) << c.side << " " << i;
            EXPECT_EQ(got[i].flags, c.want[i].flags) << c.side << " " << i;
        }
    }
    // Without the model's elements nothing is made.
    Set none(nullptr);
    none.AllocFromLoops(m.set, vals, 0, false, 0, kTol, World());
    EXPECT_EQ(none.loops.Count(), 0);
}

TEST(OLoopsAlloc, WallSidesSkipOnlyScratchLoopsOfWidthZero) {
    struct Case {
        const char* name;
        double w1, w2;
        bool acwAllScratch, cwAllScratch;
        int want;
    };
    const Case cases[] = {
        {"both widths", 1, 0.5, true, true, 2},
        {"w2 0, anticlockwise all scratch", 1, 0, true, false, 1},
        {"w2 0, one anticlockwise branch kept", 1, 0, false, false, 2},
        {"w1 0, clockwise all scratch", 0, 1, false, true, 1},
        {"w1 0, anticlockwise scratch does not matter", 0, 1, true, false, 2},
    };
    for (const Case& c : cases) {
        Model m;
        for (int j = 0; j < 4; ++j) {
            const bool keep = j == 2;
            if (c.acwAllScratch || !keep)
                m.L(1).branches[j].loopFlags = f_LoopBranch_Scratch;
            if (c.cwAllScratch || !keep)
                m.L(2).branches[j].loopFlags = f_LoopBranch_Scratch;
        }
        // A loop without branches is never offset.
        m.AddLoop({}, e_FwdRev(0), 1, false);
        m.set.acwLoops.Add(3, 2);
        Set s(&m.elems);
        s.AllocWallFromLoops(m.set, c.w1, c.w2, 0, kTol, World());
        ASSERT_EQ(s.loops.Count(), c.want) << c.name;
        // Anticlockwise loops come first; the widths follow the branch sides.
        for (const OLoop* l : s.loops) {
            const bool acw = (l->First()->offset->flags & 0x100) != 0;
            const DualOffsetLoopParam<double> p(acw ? 0 : 1, c.w1, c.w2);
            const Loop<double>& rl = m.L(acw ? 1 : 2);
            EXPECT_EQ(l->First()->isos[0].d, p.CalcWidth(*rl.Branch(0), m.set.branches[rl.Branch(0)->index]))
                << c.name;
        }
        if (c.want == 2) {
            EXPECT_NE(s.loops[0]->First()->offset->flags & 0x100, 0u) << c.name;
        }
    }
}

// A curve element that reports an outline of three edges and one hole.
class OutlineAndHole : public Cur {
public:
    using Cur::Cur;
    int IhCount() const override { return 2; }
    int EdgCount(int loop) const override { return loop == 0 ? 3 : loop == 1 ? 1 : 0; }
    int Orient() const override { return 1; }
};

TEST(OLoopsAlloc, FromFlatSurfaceOutlineAndHoles) {
    DynamicArray<double> values;
    for (int k = 0; k < 4; ++k)
        for (double v : {0.5, 0.5, -0.5, -0.5})
            values.Add(v, 16);
    // A triangle outline and a square hole's one edge, each an offset edge.
    const V3 tri[3] = {V3(0, 0, 0), V3(8, 0, 0), V3(4, 6, 0)};
    Container<ShaEdg<double>> oedgs;
    for (int k = 0; k < 4; ++k) {
        auto* oe = new OEdge<double>(&values);
        oe->index = k;
        const V3 a = k < 3 ? tri[k] : V3(3, 2, 0), b = k < 3 ? tri[(k + 1) % 3] : V3(5, 2, 0);
        oe->base.MoveObj(new LineSegment<double>(a, b));
        oe->posOffsets = Interval(4 * k, 2);
        oe->negOffsets = Interval(4 * k + 2, 2);
        oedgs.Add(oe, 4);
    }
    DynamicArray<FwdEdgI> edges;
    for (int k = 0; k < 4; ++k)
        edges.Add(FwdEdgI{k, 0}, 4);
    Points<double> table;
    const OutlineAndHole sur(&table);
    const CSys<double> cs = World(V3(1, 1, 0));
    Set s(nullptr);
    s.AllocFromFOsurOEdg<Element<double>>(sur, edges, oedgs, false, cs, 0, kTol);
    ASSERT_EQ(s.loops.Count(), 2);
    const std::vector<int> counts = {3, 1};
    for (int j = 0; j < 2; ++j) {
        const OLoop& l = *s.loops[j];
        EXPECT_EQ(l.closed, 1);
        EXPECT_TRUE(CSys<double>::IsEqual(l.cs, cs));
        const auto e = Elems(l);
        ASSERT_EQ(int(e.size()), counts[j]);
        for (int i = 0; i < counts[j]; ++i) {
            EXPECT_EQ(e[i]->offset->id, (j == 0 ? 0 : 3) + i) << "ids run on across the loops";
            EXPECT_EQ(e[i]->offset->flags, 0x20u);
            EXPECT_EQ(e[i]->isos[0].d, 0.5) << "forwards on an anticlockwise surface: the first slice";
        }
    }
    // A hole none of whose edges has an offset edge is left out.
    edges[3].index = -1;
    Set outline(nullptr);
    outline.AllocFromFOsurOEdg<Element<double>>(sur, edges, oedgs, false, cs, 0, kTol);
    ASSERT_EQ(outline.loops.Count(), 1);
    EXPECT_EQ(outline.loops[0]->Count(), 3);
}

// A closed square (anticlockwise, offset inwards) and an open L offset
// outwards, each a loop of the set.
void SquareAndL(Set& s) {
    Container<Seg> sq, el;
    Poly(sq, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}, true);
    Poly(el, {V3(20, 0, 0), V3(24, 0, 0), V3(24, 4, 0)}, false);
    s.loops.Add(OLoop::CreateFromCur(sq, true, 1.0, false, 0, kTol, World()), 2);
    s.loops.Add(OLoop::CreateFromCur(el, false, -1.0, false, 0, kTol, World()), 2);
}

TEST(OLoopsExport, ConnectThenExportEveryLoop) {
    for (bool intersect : {false, true}) {
        Set s(nullptr);
        SquareAndL(s);
        NewPntCnt cnt;
        s.ConnectOSeg(cnt, e_OSegExtend_Line, intersect, kTol);
        EXPECT_EQ(s.loops[0]->records.Count(), intersect ? 4 : 0);
        Points<double> table;
        Container<Element<double>> out;
        // Closed curves only for closed loops: the open loop's curve stays.
        s.ExportOloopsCurs(table, out, false, false, true, nullptr);
        // The square's inner corners cross: only the intersection pass joins
        // them, else the square broke open and is left out.
        ASSERT_EQ(out.Count(), intersect ? 2 : 1) << intersect;
        const auto& last = *dynamic_cast<const Cur*>(out[out.Count() - 1]);
        EXPECT_FALSE(last.closed);
        EXPECT_EQ(last.SegCount(), 2);
        if (intersect) {
            const auto& sq = *dynamic_cast<const Cur*>(out[0]);
            EXPECT_TRUE(sq.closed);
            EXPECT_EQ(sq.SegCount(), 4);
        }
        // Without closedOnly the broken square comes as its four sides.
        Container<Element<double>> all;
        s.ExportOloopsCurs(table, all, false, false, false, nullptr);
        EXPECT_EQ(all.Count(), intersect ? 2 : 5);
    }
}

TEST(OLoopsExport, PreviewDrawsOneHairPerSample) {
    // A line, then a clockwise quarter arc leaving it at a right angle to
    // the left: offset outwards, the arc keeps its start and gets an
    // extension line, which has no samples.
    Container<Seg> chain;
    chain.Add(new LineSegment<double>(V3(0, 0, 0), V3(4, 0, 0)), 2);
    chain.Add(MakeArc(V3(6, 0, 0), 2, std::numbers::pi, -std::numbers::pi / 2), 2);
    Set s(nullptr);
    const CSys<double> loopCs = World(V3(1, 2, 0));
    s.loops.Add(OLoop::CreateFromCur(chain, false, -1.0, false, 0, kTol, loopCs), 1);
    NewPntCnt cnt;
    s.ConnectOSeg(cnt, e_OSegExtend_Line, false, kTol);
    ASSERT_EQ(Kinds(*s.loops[0]),
              (std::vector<int>{e_OSegKind_Offset, e_OSegKind_ExtStart, e_OSegKind_Offset}));
    int samples = 0;
    for (const OS* o : Elems(*s.loops[0]))
        samples += o->isos.Count();
    EXPECT_EQ(samples, 5);

    RecordVpt plain;
    s.DrawIsoOffset(plain, nullptr);
    const auto lines = plain.Of(e_VptPrim::Line);
    ASSERT_EQ(int(lines.size()), samples);
    EXPECT_EQ(plain.prims.size(), lines.size());
    for (const VptPrim& p : lines)
        EXPECT_EQ(p.col, 2);
    // From the source start to the offset start, in world coordinates.
    ExpectNearV(lines[0].a, V3(0, 0, 0));
    ExpectNearV(lines[0].b, V3(0, -1, 0));
    // The arc's last hair: from (6, 2) towards the centre.
    ExpectNearV(lines[4].a, V3(6, 2, 0));
    ExpectNearV(lines[4].b, V3(6, 1, 0));

    // With a frame: drawn in it times the loop's frame.
    RecordVpt framed;
    const CSys<double> up = World(V3(0, 0, 5));
    s.DrawIsoOffset(framed, &up);
    const auto fl = framed.Of(e_VptPrim::Line);
    ASSERT_EQ(fl.size(), lines.size());
    ExpectNearV(fl[0].a, V3(0, 0, 5));
    ExpectNearV(fl[0].b, V3(0, -1, 5));
}

TEST(OLoopsExport, MoveContToContEmptiesTheSource) {
    Points<double> table;
    Container<Element<double>> a, b;
    DynamicArray<int> idx;
    idx.Add(0, 2);
    idx.Add(1, 2);
    table.AddPoint(V3(0, 0, 0), 2);
    table.AddPoint(V3(1, 0, 0), 2);
    a.Add(new Cur(table, idx, false), 2);
    b.Add(new Cur(table, idx, false), 2);
    b.Add(new Cur(table, idx, false), 2);
    Element<double>* first = b[0];
    MoveContToCont(a, b);
    EXPECT_EQ(a.Count(), 3);
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(a[1], first);
}

}  // namespace

}  // namespace OLoopsTest
